/*
 * Declares the accounting-history maintenance over HISTORICOCTB at order 30 under "20 Cadastros\92
 * Contabilidade", paired with the lookup CorvoDCHistoricoCtb, with no validation beyond the base
 * class's.
 */
#include "TCorvoDMHistoricoCtb.h"

TCorvoDMHistoricoCtb::TCorvoDMHistoricoCtb(QObject *parent)
    : TnDMTabelaSuite({.Tabela = QStringLiteral("HISTORICOCTB"),
                       .Caption = QStringLiteral("Históricos Contábeis"),
                       .Parceiro = QStringLiteral("CorvoDCHistoricoCtb"),
                       .Acoes = {{.Categoria = QStringLiteral("20 Cadastros\\92 Contabilidade"),
                                  .Caption = QStringLiteral("Históricos Contábeis"),
                                  .Ordem = 30}}},
                      parent)
{
}

VEXA_REGISTRAR_SUITE(TCorvoDMHistoricoCtb);
