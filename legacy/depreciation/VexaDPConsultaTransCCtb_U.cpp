/*
 * Builds the ledger-account transfer query on top of TVexaDPConsultaTransferencia. The constructor
 * hands the base its captions, order, dimension alias, dictionary entry and the establishment and
 * object columns. The two SQL overrides both start from SqlItens, one company's item records
 * joined to their account and item descriptions, and differ only in the conditions appended.
 */
#include "VexaDPConsultaTransCCtb_U.h"

#include "TnDeclaracaoProcesso.h"

VEXA_REGISTRAR_PROCESSO(TVexaDPConsultaTransCCtb);

namespace
{

// The inner joins drop any item row whose account has no PLANOESPEC entry or whose object has no
// PATRIMONIOOBJ entry for the same company; :pCodigoEmpresa must be bound before execution.
const QString SqlItens = QStringLiteral(
    "select P.CODIGOPATRIMONIOOBJCTB, P.CODIGOPATRIMONIOOBJCTBORI, P.CONTACTB, P.VALORPATRIMONIO, P.QUANTIDADE, "
    "P.PERCENTENCARGO, P.DATALCTOPAT, P.CODIGOESTAB, P.NUMEROITEM, P.NUMEROADICAO, PE.DESCRCONTA as DESCR, "
    "O.DESCRPATRIMONIO from PATRIMONIOOBJCTB P "
    "join PLANOESPEC PE on PE.CODIGOEMPRESA = P.CODIGOEMPRESA and PE.CONTACTB = P.CONTACTB "
    "join PATRIMONIOOBJ O on O.CODIGOEMPRESA = P.CODIGOEMPRESA and O.CODIGOPATRIMONIOOBJ = P.CODIGOPATRIMONIOOBJ "
    "where P.CODIGOEMPRESA = :pCodigoEmpresa");

} // namespace

// Both column names use the alias P, which is the alias SqlItens gives PATRIMONIOOBJCTB.
TVexaDPConsultaTransCCtb::TVexaDPConsultaTransCCtb(QObject *parent)
    : TVexaDPConsultaTransferencia({.Caption = QStringLiteral("Consulta das Transferências Conta Contábil"),
                                    .CaptionAcao = QStringLiteral("Conta Contábil"),
                                    .Ordem = 10,
                                    .AliasDimensao = QStringLiteral("pContaCtb"),
                                    .CaptionDimensao = QStringLiteral("Conta Contábil"),
                                    .DicionarioDimensao = QStringLiteral("CONTACTB"),
                                    .ColunaEstab = QStringLiteral("P.CODIGOESTAB"),
                                    .ColunaObjeto = QStringLiteral("P.CODIGOPATRIMONIOOBJCTB")},
                                   parent)
{
}

// Mixed case here, unlike the upper-case code names of the cost-centre and location queries.
QString TVexaDPConsultaTransCCtb::GetNomeCampoCodigo() const
{
    return QStringLiteral("ContaCtb");
}

// The string ends in an open %1 placeholder, so it is only valid SQL once a condition is
// substituted for it.
QString TVexaDPConsultaTransCCtb::GetSqlCarregarObjeto() const
{
    // The items asked for, whatever their date or origin.
    return SqlItens + QStringLiteral(" and %1");
}

// A row counts as a transfer only when it records an origin item; between includes both dates.
QString TVexaDPConsultaTransCCtb::GetSqlTransferencia() const
{
    // Remainders of partial write-offs are no transfers.
    return SqlItens + QStringLiteral(" and P.CODIGOPATRIMONIOOBJCTBORI is not null "
                                     "and P.DATALCTOPAT between :pDataInicial and :pDataFinal and P.TIPOENTRADA <> 2");
}
