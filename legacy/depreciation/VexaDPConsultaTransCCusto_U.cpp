/*
 * Builds the cost-centre transfer query. The constructor hands the base class its captions, order
 * and dimension columns. Both SQL strings come from the inherited SqlAlocacao with the same
 * cost-centre allocation description, and they differ only in the flag passed.
 */
#include "VexaDPConsultaTransCCusto_U.h"

#include "TnDeclaracaoProcesso.h"

VEXA_REGISTRAR_PROCESSO(TVexaDPConsultaTransCCusto);

namespace
{

// The table and column names of the cost-centre allocations and their origin, passed unchanged to
// SqlAlocacao.
const TVexaDPConsultaTransferencia::TAlocacao AlocacaoCCusto{"PATRIMONIOOBJCCUSTO", "CODIGOCENTROCUSTO", "CODIGOCENTROCUSTOORIG", "CENTROCUSTO",
                                                          "DESCRCENTROCUSTO"};

} // namespace

// The establishment column uses the alias I, not P as in the ledger-account query; Ordem is 30,
// against 10 and 20 for the sibling queries.
TVexaDPConsultaTransCCusto::TVexaDPConsultaTransCCusto(QObject *parent)
    : TVexaDPConsultaTransferencia({.Caption = QStringLiteral("Consulta das Transferências dos Itens"),
                                    .CaptionAcao = QStringLiteral("Centro de Custo"),
                                    .Ordem = 30,
                                    .AliasDimensao = QStringLiteral("pCODIGOCENTROCUSTO"),
                                    .CaptionDimensao = QStringLiteral("Centro de Custo"),
                                    .DicionarioDimensao = QStringLiteral("CODIGOCENTROCUSTO"),
                                    .ColunaEstab = QStringLiteral("I.CODIGOESTAB"),
                                    .ColunaObjeto = QStringLiteral("P.CODIGOCENTROCUSTO")},
                                   parent)
{
}

// The same name as DicionarioDimensao.
QString TVexaDPConsultaTransCCusto::GetNomeCampoCodigo() const
{
    return QStringLiteral("CODIGOCENTROCUSTO");
}

// The same allocation as GetSqlTransferencia, with the flag set to true.
QString TVexaDPConsultaTransCCusto::GetSqlCarregarObjeto() const
{
    return SqlAlocacao(AlocacaoCCusto, true);
}

QString TVexaDPConsultaTransCCusto::GetSqlTransferencia() const
{
    return SqlAlocacao(AlocacaoCCusto, false);
}
