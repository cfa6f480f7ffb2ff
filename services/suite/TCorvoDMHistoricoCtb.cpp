#include "TCorvoDMHistoricoCtb.h"

TCorvoDMHistoricoCtb::TCorvoDMHistoricoCtb(QObject *parent)
    : TnDMTabelaSuite({.Tabela = QStringLiteral("HISTORICOCTB"),
                       .Caption = QStringLiteral("Históricos Contábeis"),
                       .Parceiro = QStringLiteral("CorvoDCHistoricoCtb"),
                       .Categoria = QStringLiteral("20 Cadastros\\92 Contabilidade"),
                       .Ordem = 30,
                       .Requeridos = {QStringLiteral("CODIGOHISTCTB"), QStringLiteral("DESCRHISTCTB")},
                       .Padroes = {{QStringLiteral("ATIVO"), QStringLiteral("1")}}},
                      parent)
{
}

VEXA_REGISTRAR_SUITE(TCorvoDMHistoricoCtb);
