#include "TVexaServicosEncargo.h"

#include "EnErro.h"
#include "Nutil.h"
#include "Nutildb.h"
#include "Nutilinclusao.h"
#include "TLeitorSQL.h"
#include "TnClientDataSet.h"
#include "TnField.h"
#include "VexaAlocacaoMantida.h"
#include "VexaValorLivroAlocacao.h"

#include <tuple>

namespace
{

using namespace VexaValorLivroAlocacao;

// The condition that the asset of `coluna` has one of the numbers (`numeros`, a
// FilterInterval condition on NUMEROBEM; empty: any), empty when it is empty.
QString BensDosNumeros(const QString &coluna, const QString &numeros)
{
    return numeros.isEmpty()
               ? QString()
               : QStringLiteral("%1 in (select CODIGOBEM from PATBEM where 1 = 1 %2)").arg(coluna, numeros);
}

// Of the company `e` (a literal), the allocations holding its assets (of the
// numbers `numeros` selects, BensDosNumeros) at the end of :FIM, of the assets
// incorporated by then and not written off or merged by then, each valued in
// the three books as the ledgers value it then: in the fiscal book its own
// value, for an asset with a fiscal configuration; in the others its part of
// the book's configuration in force (SqlValores); each less what write-offs up
// to then took of it. SEL: whether the branch and account filters (`filtros`,
// on ALO) select it; PESO: its own value held.
QString AlocacoesNoFim(const QString &e, const QString &numeros, const QString &filtros)
{
    const QString bens = BensDosNumeros(QStringLiteral("A.CODIGOBEM"), numeros);
    const QString baixado = QStringLiteral(" left join (select CODIGOBEMCONTACONTABIL, sum(VALOR) V, sum(QUANTIDADE) Q "
                                           "from PATBAIXABEMCONTACONTABIL where DATABAIXA <= :FIM group by "
                                           "CODIGOBEMCONTACONTABIL) BX on BX.CODIGOBEMCONTACONTABIL = "
                                           "ALO.CODIGOBEMCONTACONTABIL ");
    const auto livro = [&](int tipoConfiguracao, const QString &r) {
        return QStringLiteral(" left join %1 %2 on %2.CODIGOBEMCONTACONTABIL = ALO.CODIGOBEMCONTACONTABIL and %3 ")
            .arg(SqlValores(e, tipoConfiguracao, bens), r, EmVigor(r, QStringLiteral(":FIM")));
    };
    const auto valorDe = [](const QString &r) {
        return QStringLiteral("%1.VALOR - %2")
            .arg(r, ValorDe(r, QStringLiteral("ALO"), QStringLiteral("BX.V"), QStringLiteral("BX.Q")));
    };
    return QStringLiteral("select ALO.CODIGOBEM, ALO.CODIGOBEMCONTACONTABIL, ALO.CODIGOESTAB, ALO.CONTACTB, "
                          "PB.DESCRISAO, PB.NUMEROBEM, PB.ADICAO, PB.DATAAQUISICAO, "
                          "case when 1 = 1 %1 then 1 else 0 end SEL, coalesce(ALO.VALOR, 0) - coalesce(BX.V, 0) PESO, "
                          "case when exists (select 1 from PATCFGBEM C where C.CODIGOBEM = ALO.CODIGOBEM %2) then "
                          "coalesce(ALO.VALOR, 0) - coalesce(BX.V, 0) end FISCAL, %3 SOCIETARIO, %4 JUSTO "
                          "from PATBEMCONTACONTABIL ALO join PATBEM PB on PB.CODIGOBEM = ALO.CODIGOBEM ")
               .arg(filtros, CondicaoEncargos(QStringLiteral("C."), true, e, 1), valorDe(QStringLiteral("SOC")),
                    valorDe(QStringLiteral("JUS"))) +
           baixado + livro(1, QStringLiteral("SOC")) + livro(2, QStringLiteral("JUS")) +
           QStringLiteral(" where ALO.CODIGOEMPRESA = %1 and PB.DATAINCORPORACAO <= :FIM and (coalesce(PB.SITUACAO, 0) "
                          "not in (1, 2, 3, 7) or PB.DATASITUACAO > :FIM) and %2 ")
               .arg(e, VexaAlocacaoMantida::Sql(QStringLiteral("ALO"), QStringLiteral(":FIM"),
                                                QStringLiteral(":SEGUINTE"))) +
           (numeros.isEmpty() ? QString()
                              : QStringLiteral(" and ") + BensDosNumeros(QStringLiteral("ALO.CODIGOBEM"), numeros));
}

// Of the company `e`, per asset, each book's charges counted by the end of :FIM
// with their signs, as the ledgers take them. Each book's charges are read
// apart, their condition in the WHERE clause (within a CASE, PostgreSQL ran the
// subquery of the assets that hold their fiscal figures in the book once per
// charge row).
QString EncargosNoFim(const QString &e, const QString &numeros)
{
    const QString ate =
        VexaAlocacaoMantida::SqlEncargoAte(QStringLiteral("E."), QStringLiteral(":FIM"), QStringLiteral(":SEGUINTE"));
    const QString bens = numeros.isEmpty()
                             ? QString()
                             : QStringLiteral(" and ") + BensDosNumeros(QStringLiteral("E.CODIGOBEM"), numeros);
    QStringList livros;
    for (const auto &[livro, fiscal, tipoConfiguracao] :
         {std::tuple{0, true, 1}, std::tuple{1, false, 1}, std::tuple{2, false, 2}})
        livros << QStringLiteral("select E.CODIGOBEM, %1 LIVRO, %2 V from PATENCCONTACONTABIL E where E.CODIGOBEM in "
                                 "(select CODIGOBEM from PATBEM where CODIGOEMPRESA = %3) and %4 %5 %6")
                      .arg(QString::number(livro), EncargoAssinado(QStringLiteral("E.")), e, ate, bens,
                           CondicaoEncargos(QStringLiteral("E."), fiscal, e, tipoConfiguracao));
    return QStringLiteral("select CODIGOBEM, sum(case when LIVRO = 0 then V else 0 end) FISCAL, sum(case when LIVRO = "
                          "1 then V else 0 end) SOCIETARIO, sum(case when LIVRO = 2 then V else 0 end) JUSTO from (%1) "
                          "X group by CODIGOBEM")
        .arg(livros.join(QStringLiteral(" union all ")));
}

} // namespace

TnClientDataSet *TVexaServicosEncargo::ListarEncargoComparativoDepreciacao(const QString &codigoEmpresa,
                                                                         const QString &codigoEstab,
                                                                         const QString &contaContabil,
                                                                         const QDate &periodoInicial,
                                                                         const QDate &periodoFinal,
                                                                         const QString &numeroBem)
{
    Q_UNUSED(periodoInicial);
    QString empresas;
    try {
        empresas = Nutilinclusao::FilterInterval(QStringLiteral("CODIGOEMPRESA"), codigoEmpresa);
    } catch (const EnErro &) {
        // Not a company code: nothing is selected.
        empresas = QStringLiteral(" AND (1 = 0) ");
    }
    const QString filtros = Nutilinclusao::FilterInterval(QStringLiteral("ALO.CODIGOESTAB"), codigoEstab) +
                            Nutilinclusao::FilterInterval(QStringLiteral("ALO.CONTACTB"), contaContabil);
    const QString numeros = Nutilinclusao::FilterInterval(QStringLiteral("NUMEROBEM"), numeroBem);
    // Each company's statements read its literal code: the book values are shared
    // among an asset's allocations company by company.
    QStringList alocacoes, encargos;
    for (TLeitorSQL l(QStringLiteral("select distinct CODIGOEMPRESA from PATBEM where 1 = 1 ") + empresas + numeros,
                      QVariantMap());
         l.Proxima();) {
        const QString e = QString::number(l.Inteiro(0));
        alocacoes << AlocacoesNoFim(e, numeros, filtros);
        encargos << EncargosNoFim(e, numeros);
    }
    // No company: statements of the same columns that select nothing.
    if (alocacoes.isEmpty()) {
        alocacoes << AlocacoesNoFim(QStringLiteral("null"), QString(), filtros);
        encargos << EncargosNoFim(QStringLiteral("null"), QString());
    }
    const QString uniao = QStringLiteral(" union all ");
    // One row per asset held at the end of the period that the filters select (an
    // allocation of it in the branches and accounts chosen), under its allocation
    // so selected with the largest value held, of equal ones the lowest code; its
    // figures are the whole asset's. The charges are joined to every allocation
    // and the row chosen only then: a filter on a window's result leaves both
    // engines guessing its rows, and PostgreSQL then joined the rest in nested
    // loops.
    const QString sql =
        QStringLiteral("select CODIGOBEM, CODIGOESTAB, DESCRICAO, NUMEROBEM, ADICAO, DATAAQUISICAO, VALOR, "
                       "VALORSOCIETARIO, VALORJUSTO, CONTACTB, ENCARGOFISCAL, ENCARGOSOCIETARIO, ENCARGOJUSTO from ("
                       "select A.CODIGOBEM, A.CODIGOESTAB, A.DESCRISAO DESCRICAO, A.NUMEROBEM, A.ADICAO, "
                       "A.DATAAQUISICAO, sum(A.FISCAL) over (partition by A.CODIGOBEM) VALOR, sum(A.SOCIETARIO) over "
                       "(partition by A.CODIGOBEM) VALORSOCIETARIO, sum(A.JUSTO) over (partition by A.CODIGOBEM) "
                       "VALORJUSTO, A.CONTACTB, coalesce(ENC.FISCAL, 0.0) ENCARGOFISCAL, coalesce(ENC.SOCIETARIO, 0.0) "
                       "ENCARGOSOCIETARIO, coalesce(ENC.JUSTO, 0.0) ENCARGOJUSTO, max(A.SEL) over (partition by "
                       "A.CODIGOBEM) SELECIONADO, row_number() over (partition by A.CODIGOBEM order by A.SEL desc, "
                       "A.PESO desc, A.CODIGOBEMCONTACONTABIL) ORDEM from (") +
        alocacoes.join(uniao) + QStringLiteral(") A left join (") + encargos.join(uniao) +
        QStringLiteral(") ENC on ENC.CODIGOBEM = A.CODIGOBEM) X where ORDEM = 1 and SELECIONADO = 1 order by "
                       "CODIGOESTAB, CODIGOBEM");
    const QDate fim = Nutil::EndOfTheMonth(periodoFinal);
    TnClientDataSet *ds = Nutildb::ExecutarSQL(
        sql, QVariantMap{{QStringLiteral("FIM"), fim}, {QStringLiteral("SEGUINTE"), fim.addDays(1)}});
    // Sums of stored cents and the values' shares, rounded back to cents (a
    // book without configuration stays empty).
    try {
        const QStringList somas{QStringLiteral("VALOR"), QStringLiteral("VALORSOCIETARIO"), QStringLiteral("VALORJUSTO"),
                                QStringLiteral("ENCARGOFISCAL"), QStringLiteral("ENCARGOSOCIETARIO"),
                                QStringLiteral("ENCARGOJUSTO")};
        for (ds->First(); !ds->Eof(); ds->Next()) {
            ds->Edit();
            for (const QString &c : somas)
                if (!ds->FieldByName(c)->IsNull())
                    ds->FieldByName(c)->SetAsFloat(Nutil::RoundValor(ds->FieldByName(c)->AsFloat(), 2));
            ds->Post();
        }
        ds->First();
    } catch (...) {
        Nutildb::DestruirSQL(ds);
        throw;
    }
    return ds;
}
