#include "VexasfuncoesItens.h"

#include "Abort.h"
#include "Nutildb.h"
#include "TResultadoSQL.h"

namespace Vexasfuncoes_u {

bool VerificarDataObjeto(int codigoEmpresa, qint64 codigoPatrimonioObjCtb, const QDate &data)
{
    const TResultadoSQL r = Nutildb::ConsultarSQL(
        QStringLiteral("select DATALCTOPAT from PATRIMONIOOBJCTB where CODIGOEMPRESA = :E and "
                       "CODIGOPATRIMONIOOBJCTB = :I"),
        {codigoEmpresa, codigoPatrimonioObjCtb});
    return r.Linhas.isEmpty() || !data.isValid() || data >= r.Linhas.first().value(0).toDate();
}

QString AtualizaBaixaObjCtb(int codigoEmpresa, qint64 codigoPatrimonioObjCtb)
{
    try {
        Nutildb::ExecutarSQLDireto(
            QStringLiteral("update PATRIMONIOOBJCTB set BAIXADO = case when exists (select 1 from PATRIMONIOOBJBAIXA B "
                           "where B.CODIGOEMPRESA = PATRIMONIOOBJCTB.CODIGOEMPRESA and B.CODIGOPATRIMONIOOBJCTB = "
                           "PATRIMONIOOBJCTB.CODIGOPATRIMONIOOBJCTB) then '1' else '0' end "
                           "where CODIGOEMPRESA = :E and CODIGOPATRIMONIOOBJCTB = :I"),
            {codigoEmpresa, codigoPatrimonioObjCtb});
    } catch (...) {
        return TextoDoErro();
    }
    return QString();
}

} // namespace Vexasfuncoes_u
