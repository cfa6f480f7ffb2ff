/*
 * Builds the physical-location transfer query. The constructor hands the base class its captions,
 * order and dimension columns. Both SQL strings come from the inherited SqlAlocacao with one
 * location allocation description, and they differ only in the flag passed.
 */
#include "VexaDPConsultaTransLFisico_U.h"

#include "TnDeclaracaoProcesso.h"

VEXA_REGISTRAR_PROCESSO(TVexaDPConsultaTransLFisico);

namespace
{

// The table and column names of the location allocations and their origin, passed unchanged to
// SqlAlocacao.
const TVexaDPConsultaTransferencia::TAlocacao AlocacaoLFisico{"PATRIMONIOOBJLFISICO", "CODIGOLOCALFISICO", "CODIGOLOCALFISICOORIG", "LOCALFISICO",
                                                          "DESCRLOCALFISICO"};

} // namespace

// Like the cost-centre query, the establishment column uses the alias I; Ordem 20 falls between
// the ledger-account query (10) and the cost-centre query (30).
TVexaDPConsultaTransLFisico::TVexaDPConsultaTransLFisico(QObject *parent)
    : TVexaDPConsultaTransferencia({.Caption = QStringLiteral("Consulta das Transferências Local Fisico"),
                                    .CaptionAcao = QStringLiteral("Local Físico"),
                                    .Ordem = 20,
                                    .AliasDimensao = QStringLiteral("pCODIGOLOCALFISICO"),
                                    .CaptionDimensao = QStringLiteral("Local Físico"),
                                    .DicionarioDimensao = QStringLiteral("CODIGOLOCALFISICO"),
                                    .ColunaEstab = QStringLiteral("I.CODIGOESTAB"),
                                    .ColunaObjeto = QStringLiteral("P.CODIGOLOCALFISICO")},
                                   parent)
{
}

// The same name as DicionarioDimensao.
QString TVexaDPConsultaTransLFisico::GetNomeCampoCodigo() const
{
    return QStringLiteral("CODIGOLOCALFISICO");
}

// The same allocation as GetSqlTransferencia, with the flag set to true.
QString TVexaDPConsultaTransLFisico::GetSqlCarregarObjeto() const
{
    return SqlAlocacao(AlocacaoLFisico, true);
}

// The flag is false here, which is the only difference from GetSqlCarregarObjeto.
QString TVexaDPConsultaTransLFisico::GetSqlTransferencia() const
{
    return SqlAlocacao(AlocacaoLFisico, false);
}
