/*
 * Declares the company lookup over EMPRESA, paired with CorvoDMEmpresa, the name without T under
 * which TCorvoDMEmpresa is also registered.
 */
#include "TCorvoDCEmpresa.h"

TCorvoDCEmpresa::TCorvoDCEmpresa(QObject *parent)
    : TnDMTabelaSuite({.Tabela = QStringLiteral("EMPRESA"),
                       .Caption = QStringLiteral("Empresas"),
                       .TipoObjeto = 2,
                       .Parceiro = QStringLiteral("CorvoDMEmpresa")},
                      parent)
{
}

VEXA_REGISTRAR_SUITE(TCorvoDCEmpresa);
