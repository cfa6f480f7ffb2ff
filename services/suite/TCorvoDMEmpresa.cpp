/*
 * Declares the company maintenance module over EMPRESA, reached at order 10 under the menu
 * category "20 Cadastros\90 Empresas" and paired with the lookup CorvoDCEmpresa.
 */
#include "TCorvoDMEmpresa.h"

TCorvoDMEmpresa::TCorvoDMEmpresa(QObject *parent)
    : TnDMTabelaSuite({.Tabela = QStringLiteral("EMPRESA"),
                       .Caption = QStringLiteral("Empresas"),
                       .Parceiro = QStringLiteral("CorvoDCEmpresa"),
                       .Acoes = {{.Categoria = QStringLiteral("20 Cadastros\\90 Empresas"),
                                  .Caption = QStringLiteral("Empresas"),
                                  .Ordem = 10}}},
                      parent)
{
}

VEXA_REGISTRAR_SUITE(TCorvoDMEmpresa);
