/*
 * Declares the person maintenance over PESSOA at order 30 under "20 Cadastros\90 Empresas", after
 * companies and branches, paired with the lookup CorvoDCPessoa.
 */
#include "TCorvoDMPessoa.h"

TCorvoDMPessoa::TCorvoDMPessoa(QObject *parent)
    : TnDMTabelaSuite({.Tabela = QStringLiteral("PESSOA"),
                       .Caption = QStringLiteral("Pessoas"),
                       .Parceiro = QStringLiteral("CorvoDCPessoa"),
                       .Acoes = {{.Categoria = QStringLiteral("20 Cadastros\\90 Empresas"),
                                  .Caption = QStringLiteral("Pessoas"),
                                  .Ordem = 30}}},
                      parent)
{
}

VEXA_REGISTRAR_SUITE(TCorvoDMPessoa);
