/*
 * Looks up descriptions for posting histories and deletes the item model's journal entries for one
 * branch and period. PrimeiroTexto runs a query through Nutildb and gives the first column of the
 * first row, or an empty string when there is no row; both description lookups use it.
 * ExcluirLancamentosItens checks the origin letters, binds one LIKE pattern per distinct letter
 * and issues a single delete.
 */
#include "VexasfuncoesContabilizacaoItens.h"

#include "EnErro.h"
#include "Nutildb.h"
#include "TResultadoSQL.h"

namespace Vexasfuncoes_u {

namespace {

QString PrimeiroTexto(const QString &sql, const QVariantList &valores)
{
    const TResultadoSQL r = Nutildb::ConsultarSQL(sql, valores);
    return r.Linhas.isEmpty() ? QString() : r.Linhas.first().value(0).toString();
}

} // namespace

QString PegarDescrObj(int codigoEmpresa, qint64 codigoPatrimonioObjCtb)
{
    return PrimeiroTexto(QStringLiteral("select O.DESCRPATRIMONIO from PATRIMONIOOBJCTB P join PATRIMONIOOBJ O on "
                                        "O.CODIGOEMPRESA = P.CODIGOEMPRESA and O.CODIGOPATRIMONIOOBJ = "
                                        "P.CODIGOPATRIMONIOOBJ where P.CODIGOEMPRESA = :E and "
                                        "P.CODIGOPATRIMONIOOBJCTB = :I"),
                         {codigoEmpresa, codigoPatrimonioObjCtb});
}

QString PegarDescrConta(int codigoEmpresa, int, qint64 contaCtb)
{
    return PrimeiroTexto(
        QStringLiteral("select DESCRCONTA from PLANOESPEC where CODIGOEMPRESA = :E and CONTACTB = :C"),
        {codigoEmpresa, contaCtb});
}

void LimparLctoTemporario() {}

qint64 ExcluirLancamentosItens(int codigoEmpresa, int codigoEstab, const QDate &dataInicial, const QDate &dataFinal,
                               const QStringList &letras)
{
    QVariantMap valores{{QStringLiteral("pCodigoEmpresa"), codigoEmpresa},
                        {QStringLiteral("pCodigoEstab"), codigoEstab},
                        {QStringLiteral("pDataInicial"), dataInicial},
                        {QStringLiteral("pDataFinal"), dataFinal}};
    // The patterns are bound, never written into the statement.
    QStringList origens, baixas;
    // Each letter is trimmed and upper-cased, so " e " is taken as E. A blank, a longer text or a
    // letter outside R, E, V and P throws before anything is deleted.
    for (const QString &letra : letras) {
        const QString l = letra.trimmed().toUpper();
        if (l.size() != 1 || !QStringLiteral("REVP").contains(l))
            throw EnErro(QStringLiteral("Origem de lançamento inválida: \"%1\". Informe R, E, V ou P.").arg(letra));
        const QString nome = QStringLiteral("pOrigem") + l;
        // A repeated letter adds no second pattern or condition.
        if (valores.contains(nome))
            continue;
        // In LIKE each underscore matches any one character, so E binds pOrigemE to
        // "PAT________E%".
        valores.insert(nome, QString(QStringLiteral("PAT________") + l + QLatin1Char('%')));
        origens << QStringLiteral("CHAVEORIGEM like :") + nome;
        if (l == QLatin1String("V") || l == QLatin1String("P"))
            baixas << QStringLiteral("L.CHAVEORIGEM like :") + nome;
    }
    // With no letters no statement runs, and 0 entries are reported.
    if (origens.isEmpty())
        return 0;
    // %1 prefixes the branch, date and origin columns. The subquery passes "L." and writes "L."
    // before CODIGOEMPRESA itself; the outer delete passes nothing.
    const QString doPeriodo = QStringLiteral(
        "CODIGOEMPRESA = :pCodigoEmpresa and %1CODIGOESTAB = :pCodigoEstab and %1DATALCTOCTB between :pDataInicial and "
        ":pDataFinal and %1CODIGOORIGEM = 'IM'");
    QString condicao = origens.join(QStringLiteral(" or "));
    if (!baixas.isEmpty()) {
        valores.insert(QStringLiteral("pOrigemB"), QStringLiteral("PAT________B%"));
        // A B entry is deleted only when its transaction also holds a V or P entry of the same
        // branch and period that is being deleted with it.
        condicao += QStringLiteral(" or (CHAVEORIGEM like :pOrigemB and TRANSCTB in (select L.TRANSCTB from LCTOCTB L "
                                   "where L.")
                    + doPeriodo.arg(QStringLiteral("L.")) + QStringLiteral(" and (") + baixas.join(QStringLiteral(" or "))
                    + QStringLiteral(")))");
    }
    return Nutildb::ExecutarSQLDireto(QStringLiteral("delete from LCTOCTB where ") + doPeriodo.arg(QString())
                                          + QStringLiteral(" and (") + condicao + QLatin1Char(')'),
                                      valores);
}

} // namespace Vexasfuncoes_u
