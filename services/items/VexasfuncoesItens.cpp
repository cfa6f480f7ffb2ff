/*
 * Reads and updates the state of one item, a PATRIMONIOOBJCTB row keyed by company and item code,
 * for the item register and its movements. LerItemNaData gathers in one statement everything a
 * movement must check and fills TItemNaData; ExigirItem then refuses a missing item. The other
 * functions each run one statement. They check a date against the item's DATALCTOPAT, recompute
 * BAIXADO from the write-off rows, and build the text that names the item in messages.
 */
#include "VexasfuncoesItens.h"

#include "Abort.h"
#include "EnParam.h"
#include "Nutil.h"
#include "Nutildb.h"
#include "TResultadoSQL.h"

namespace Vexasfuncoes_u {

TItemNaData LerItemNaData(int codigoEmpresa, qint64 codigoPatrimonioObjCtb, const QDate &data)
{
    // The same condition, with X as the alias, fills every %1 of the statement: the write-off
    // aggregate, the lowest-SEQ write-off date and the two checks for later rows.
    const QString doItem = QStringLiteral("X.CODIGOEMPRESA = :E and X.CODIGOPATRIMONIOOBJCTB = :I");
    // Every read finds its rows by the item's key (the write-offs' date only
    // counted, never searched: that index would read the company's), their
    // write-offs summed in one pass and the later rows only looked for. The
    // company's closed periods and posting window come with them, read even
    // for a missing item (the one row of the outer select).
    // Values in the order their names first appear: the company, the item, the date.
    const TResultadoSQL r = Nutildb::ConsultarSQL(
        QStringLiteral("select C.QUANTIDADE, C.VALORPATRIMONIO, C.DATALCTOPAT, C.BAIXADO, C.CONTACTB, C.CODIGOESTAB, "
                       "B.QUANTIDADE, B.VALOR, "
                       "(select X.DATABAIXA from PATRIMONIOOBJBAIXA X where %1 and X.SEQ = B.SEQ), "
                       "B.DESDE, "
                       "case when exists (select 1 from PATRIMONIOOBJCCUSTO X where %1 and X.DATALCTOPAT > :D) "
                       "then 1 else 0 end, "
                       "case when exists (select 1 from PATRIMONIOOBJLFISICO X where %1 and X.DATALCTOPAT > :D) "
                       "then 1 else 0 end, "
                       "C.CODIGOPATRIMONIOOBJCTB, "
                       "case when exists (select 1 from PERIODOAPURADOPAT P where P.CODIGOEMPRESA = :E and "
                       "P.DATAINICIAL <= :D and P.DATAFINAL >= :D) then 1 else 0 end, "
                       "F.DATAINICIALLCTOUSU, F.DATAFINALLCTOUSU "
                       "from (select 1) U left join PATRIMONIOOBJCTB C on C.CODIGOEMPRESA = :E and "
                       "C.CODIGOPATRIMONIOOBJCTB = :I "
                       "left join CFGEMPRESAPAT F on F.CODIGOEMPRESA = :E "
                       "cross join (select sum(X.QUANTIDADEBAIXA) QUANTIDADE, cast(sum(X.VALORBAIXA) as "
                       "numeric(15,2)) VALOR, count(case when X.DATABAIXA >= :D then 1 end) DESDE, min(X.SEQ) SEQ "
                       "from PATRIMONIOOBJBAIXA X where %1) B")
            .arg(doItem),
        {codigoEmpresa, codigoPatrimonioObjCtb, data});
    TItemNaData item;
    // value(0) on an empty result gives an empty list, and value(i) on that list gives null
    // variants, so every field keeps its default.
    const QVariantList l = r.Linhas.value(0);
    // An invalid date never counts as lying inside a closed period.
    item.PeriodoApurado = data.isValid() && l.value(13).toLongLong() > 0;
    item.InicioJanelaUsuario = l.value(14).toDate();
    item.FimJanelaUsuario = l.value(15).toDate();
    // Column 12 is the item's key from the left join. It is null when the company has no such
    // item, which leaves Existe false.
    if (l.value(12).isNull())
        return item;
    item.Existe = true;
    // The write-off sums are null when there are no write-offs and then read as 0. For example,
    // quantity 6 with write-offs of 2 and 1 gives 3.
    item.Quantidade = int(l.value(0).toLongLong() - l.value(6).toLongLong());
    item.Valor = Nutil::RoundValor(l.value(1).toDouble() - l.value(7).toDouble(), 2);
    item.DataLctoPat = l.value(2).toDate();
    item.Baixado = l.value(3).toString() == QLatin1String("1");
    item.ContaCtb = l.value(4).toLongLong();
    item.CodigoEstab = l.value(5).toInt();
    item.DataPrimeiraBaixa = l.value(8).toDate();
    // DESDE counts the write-offs dated on or after the given date.
    item.BaixaDesde = l.value(9).toLongLong() > 0;
    item.CentroCustoDepois = l.value(10).toLongLong() > 0;
    item.LocalFisicoDepois = l.value(11).toLongLong() > 0;
    return item;
}

void ExigirItem(const TItemNaData &item, int codigoEmpresa, qint64 codigoPatrimonioObjCtb)
{
    if (!item.Existe)
        throw EnParam(QStringLiteral("pCodigoPatrimonioObjCtb"),
                      QStringLiteral("Item número lançamento %1 não encontrado na empresa %2!")
                          .arg(codigoPatrimonioObjCtb)
                          .arg(codigoEmpresa));
}

bool VerificarDataObjeto(int codigoEmpresa, qint64 codigoPatrimonioObjCtb, const QDate &data)
{
    const TResultadoSQL r = Nutildb::ConsultarSQL(
        QStringLiteral("select DATALCTOPAT from PATRIMONIOOBJCTB where CODIGOEMPRESA = :E and "
                       "CODIGOPATRIMONIOOBJCTB = :I"),
        {codigoEmpresa, codigoPatrimonioObjCtb});
    // The date passes when it equals DATALCTOPAT or is later. An invalid date or a missing item
    // also passes.
    return r.Linhas.isEmpty() || !data.isValid() || data >= r.Linhas.first().value(0).toDate();
}

QString AtualizaBaixaObjCtb(int codigoEmpresa, qint64 codigoPatrimonioObjCtb)
{
    try {
        // BAIXADO is derived only from whether any write-off row exists, so once the last
        // write-off is removed, the same call sets it back to '0'.
        Nutildb::ExecutarSQLDireto(
            QStringLiteral("update PATRIMONIOOBJCTB set BAIXADO = case when exists (select 1 from PATRIMONIOOBJBAIXA B "
                           "where B.CODIGOEMPRESA = PATRIMONIOOBJCTB.CODIGOEMPRESA and B.CODIGOPATRIMONIOOBJCTB = "
                           "PATRIMONIOOBJCTB.CODIGOPATRIMONIOOBJCTB) then '1' else '0' end "
                           "where CODIGOEMPRESA = :E and CODIGOPATRIMONIOOBJCTB = :I"),
            {codigoEmpresa, codigoPatrimonioObjCtb});
    } catch (...) {
        // Any exception from the update is turned into the text TextoDoErro gives. The caller gets
        // an empty string only when the update succeeded.
        return TextoDoErro();
    }
    return QString();
}

QString IdentificacaoItem(int codigoEmpresa, qint64 codigoPatrimonioObjCtb)
{
    const TResultadoSQL r = Nutildb::ConsultarSQL(
        QStringLiteral("select C.NUMEROITEM, C.NUMEROADICAO, O.DESCRPATRIMONIO from PATRIMONIOOBJCTB C left join "
                       "PATRIMONIOOBJ O on O.CODIGOEMPRESA = C.CODIGOEMPRESA and O.CODIGOPATRIMONIOOBJ = "
                       "C.CODIGOPATRIMONIOOBJ where C.CODIGOEMPRESA = :E and C.CODIGOPATRIMONIOOBJCTB = :I"),
        {codigoEmpresa, codigoPatrimonioObjCtb});
    QString texto = QStringLiteral("Item: código %1").arg(codigoPatrimonioObjCtb);
    if (r.Linhas.isEmpty())
        return texto;
    const QVariantList &l = r.Linhas.first();
    // The left join gives a null description when the header row is missing, which shows as empty
    // text after the dash. The number and addition are printed as integers.
    return texto + QStringLiteral(", número %1, adição %2 - %3")
                       .arg(l.at(0).toLongLong())
                       .arg(l.at(1).toLongLong())
                       .arg(l.at(2).toString().trimmed());
}

} // namespace Vexasfuncoes_u
