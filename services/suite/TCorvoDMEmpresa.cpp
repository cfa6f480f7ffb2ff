#include "TCorvoDMEmpresa.h"

TCorvoDMEmpresa::TCorvoDMEmpresa(QObject *parent)
    : TnDMTabelaSuite({.Tabela = QStringLiteral("EMPRESA"),
                       .Caption = QStringLiteral("Empresas"),
                       .Parceiro = QStringLiteral("CorvoDCEmpresa"),
                       .Categoria = QStringLiteral("20 Cadastros\\90 Empresas"),
                       .Ordem = 10,
                       .Requeridos = {QStringLiteral("CODIGOEMPRESA"), QStringLiteral("NOMEEMPRESA")}},
                      parent)
{
}

VEXA_REGISTRAR_SUITE(TCorvoDMEmpresa);
