/*
 * Declares the accounting-history lookup over HISTORICOCTB, paired with CorvoDMHistoricoCtb, the
 * T-less registration of the history maintenance module.
 */
#include "TCorvoDCHistoricoCtb.h"

TCorvoDCHistoricoCtb::TCorvoDCHistoricoCtb(QObject *parent)
    : TnDMTabelaSuite({.Tabela = QStringLiteral("HISTORICOCTB"),
                       .Caption = QStringLiteral("Históricos Contábeis"),
                       .TipoObjeto = 2,
                       .Parceiro = QStringLiteral("CorvoDMHistoricoCtb")},
                      parent)
{
}

VEXA_REGISTRAR_SUITE(TCorvoDCHistoricoCtb);
