// The CIAP references of a converted company.

#include "EnErro.h"
#include "Nutildb.h"
#include "TVexaServicos.h"
#include "TnTransacao.h"

// Runs in one transaction. It refuses a company with no conversion history. It then sets each of
// the company's LCTOBEM rows that has a nonzero converted asset for the same
// CODIGOPATRIMONIOOBJCTB to the highest such asset code; rows without a match keep their
// CODIGOBEM.
void TVexaServicos::AtualizarBensCIAPFiscal(int codigoEmpresa)
{
    TnTransacao transacao;
    if (Nutildb::ConsultarSQL(QStringLiteral("select 1 from PATHISTORICOCONVERSAO where CODIGOEMPRESA = :E"),
                              QVariantList{codigoEmpresa})
            .Linhas.isEmpty())
        throw EnErro(QStringLiteral("A empresa selecionada não foi convertida!"));
    Nutildb::ExecutarSQLDireto(
        QStringLiteral("update LCTOBEM set CODIGOBEM = (select max(H.CODIGOBEM) from PATHISTORICOCONVERSAO H where "
                       "H.CODIGOEMPRESA = LCTOBEM.CODIGOEMPRESA and H.CODIGOPATRIMONIOOBJCTB = "
                       "LCTOBEM.CODIGOPATRIMONIOOBJCTB and H.CODIGOBEM <> 0) where CODIGOEMPRESA = :E and exists "
                       "(select 1 from PATHISTORICOCONVERSAO H where H.CODIGOEMPRESA = LCTOBEM.CODIGOEMPRESA and "
                       "H.CODIGOPATRIMONIOOBJCTB = LCTOBEM.CODIGOPATRIMONIOOBJCTB and H.CODIGOBEM <> 0)"),
        QVariantMap{{QStringLiteral("E"), codigoEmpresa}});
    // The refusal is thrown before the update runs; the update is committed only here.
    transacao.Commit();
}
