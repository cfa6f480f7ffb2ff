// The period lists of the grid queries: the allocations of the assets active at
// a date with their books (shares, write-offs, transfers, filters), and the
// chart tree that totals values under the synthetic entries.

#include "TPlanoServicos.h"
#include "TVexaServicos.h"
#include "VexaTestBens.h"
#include "VexaTestEsquema.h"

#include <gtest/gtest.h>

#include <functional>

namespace
{

using namespace VexaTest;

// Every test of the fixture starts from the same four assets, their allocations, one write-off,
// book configurations and charges stored here; the expected rows below are traced from these
// figures.
class ListasPeriodo : public TesteEsquema
{
protected:
    void SetUp() override
    {
        // The base setup runs first so the schema exists before any row is inserted.
        TesteEsquema::SetUp();
        // Asset 1: two allocations, the second partly written off in January; asset 2
        // transferred on 15/01, with a fiscal configuration only and posted the normal
        // way (its fiscal figures are its corporate ones); asset 3 incorporated after
        // January; asset 4 lost in February.
        // code, number, incorporation, situation, situation date
        const QList<QVariantList> bens = {{1, 1, D(1, 3, 2025), 0, NuloData},
                                          {2, 2, D(1, 3, 2025), 0, NuloData},
                                          {3, 3, D(1, 2, 2026), 0, NuloData},
                                          {4, 4, D(1, 3, 2025), 1, D(20, 2, 2026)}};
        // Every asset takes the same acquisition date; only incorporation and situation vary, and
        // these decide which assets a period includes.
        for (const QVariantList &b : bens)
            TBemTeste(b[0].toLongLong(), {{"NUMEROBEM", b[1]},
                                          {"DESCRISAO", QStringLiteral("Bem %1").arg(b[0].toInt())},
                                          {"DATAAQUISICAO", D(1, 3, 2025)},
                                          {"DATAINCORPORACAO", b[2]},
                                          {"SITUACAO", b[3]},
                                          {"DATASITUACAO", b[4]}});
        // allocation, asset, branch, account, quantity, value, start, end
        const QList<QVariantList> alocacoes = {{11, 1, 1, 100, 6.0, 600.0, D(1, 3, 2025), NuloData},
                                               {12, 1, 2, 200, 4.0, 400.0, D(1, 3, 2025), NuloData},
                                               {21, 2, 1, 100, 1.0, 300.0, D(1, 3, 2025), D(15, 1, 2026)},
                                               {22, 2, 1, 200, 1.0, 300.0, D(16, 1, 2026), NuloData},
                                               {31, 3, 1, 100, 1.0, 50.0, D(1, 2, 2026), NuloData},
                                               {41, 4, 1, 100, 1.0, 70.0, D(1, 3, 2025), NuloData}};
        // Allocations 21 and 22 split asset 2's history at the transfer: 21 ends on 15/01/2026 and
        // 22 starts the next day, so any date picks one of them.
        for (const QVariantList &a : alocacoes)
            TBemTeste::Gravado(a[1].toLongLong())
                .Alocacao(a[0].toLongLong(), {{"CODIGOESTAB", a[2]},
                                              {"CONTACTB", a[3]},
                                              {"QUANTIDADE", a[4]},
                                              {"VALOR", a[5]},
                                              {"DATAINICIAL", a[6]},
                                              {"DATAFINAL", a[7]}});
        // One unit worth 100 leaves allocation 12 on 10/01/2026, so from then on it counts 3 units
        // and 300, and its book shares shrink by the same quarter.
        Inserir("PATBAIXABEMCONTACONTABIL", {{"CODIGOBAIXABEMCONTACONTABIL", 1},
                                             {"CODIGOBEMCONTACONTABIL", 12},
                                             {"DATABAIXA", D(10, 1, 2026)},
                                             {"QUANTIDADE", 1.0},
                                             {"VALOR", 100.0},
                                             {"TIPOBAIXA", 2}});
        // configuration, asset, depreciation kind, configuration kind, start, value, rate
        const QList<QVariantList> cfgs = {{1, 1, 1, 1, D(1, 3, 2025), NuloReal, 10.0},
                                          {2, 1, 2, 1, D(1, 3, 2025), 900.0, NuloReal},
                                          {3, 1, 2, 2, D(1, 3, 2025), -200.0, NuloReal},
                                          // A later fiscal rate, and one not started by January.
                                          {4, 1, 1, 1, D(1, 1, 2026), NuloReal, 12.5},
                                          {5, 1, 1, 1, D(1, 2, 2026), NuloReal, 20.0},
                                          {6, 2, 1, 1, D(1, 3, 2025), NuloReal, 10.0}};
        // Asset 1's fiscal rate has three configurations, 10 from 03/2025, 12.5 from 01/2026 and
        // 20 from 02/2026, so the rate column reads 10, 12.5 or 20 by date.
        for (const QVariantList &c : cfgs)
            TBemTeste::Gravado(c[1].toLongLong())
                .Livro(c[0].toLongLong(), {{"TIPODEPRECIACAO", c[2]},
                                           {"TIPOCONFIGURACAO", c[3]},
                                           {"DATAINICIAL", c[4]},
                                           {"VALORSOCIETARIO", c[5]},
                                           {"PERCENTUALENCARGO", c[6]}});
        // asset, branch, account, from, to, value, kind, depreciation kind, configuration kind
        const QList<QVariantList> encargos = {
            {1, 1, 100, D(1, 1, 2026), D(31, 1, 2026), 5.0, 1, 1, 1},
            {1, 2, 200, D(1, 12, 2025), D(31, 12, 2025), 10.0, 1, 1, 1},
            {1, 2, 200, D(1, 1, 2026), D(31, 1, 2026), 3.33, 1, 1, 1},
            {1, 2, 200, D(10, 1, 2026), D(10, 1, 2026), 2.0, 2, 1, 1},
            {1, 2, 200, D(1, 1, 2026), D(31, 1, 2026), 6.0, 1, 2, 1},
            {1, 1, 100, D(1, 1, 2026), D(31, 1, 2026), 1.5, 1, 3, 2},
            {1, 1, 100, D(1, 2, 2026), D(28, 2, 2026), 5.0, 1, 1, 1},
            {2, 1, 100, D(1, 12, 2025), D(31, 12, 2025), 10.0, 1, 1, 1},
            {2, 1, 100, D(1, 1, 2026), D(15, 1, 2026), 5.0, 1, 1, 1},
            {2, 1, 100, D(15, 1, 2026), D(15, 1, 2026), 15.0, 4, 1, 1},
            {2, 1, 200, D(16, 1, 2026), D(16, 1, 2026), 15.0, 5, 1, 1},
            {2, 1, 200, D(16, 1, 2026), D(31, 1, 2026), 5.0, 1, 1, 1},
        };
        // The pre-increment gives the first charge code 1, and codes follow the list order.
        int codigo = 0;
        for (const QVariantList &e : encargos)
            TBemTeste::Gravado(e[0].toLongLong())
                .Encargo(++codigo, {{"CODIGOESTAB", e[1]},
                                    {"CONTACTB", e[2]},
                                    {"DATAINICIAL", e[3]},
                                    {"DATAFINAL", e[4]},
                                    {"VALOR", e[5]},
                                    {"TIPOENCARGO", e[6]},
                                    {"TIPODEPRECIACAO", e[7]},
                                    {"TIPOCONFIGURACAO", e[8]}});
    }

    // allocation | branch | account | quantity | value, month and accumulated per book | rate | situation
    static QStringList Texto(const std::vector<TBemAtivoPeriodo> &bens)
    {
        QStringList linhas;
        // Columns follow the header comment above and are joined with '|', so one string
        // comparison checks a whole row.
        for (const TBemAtivoPeriodo &b : bens)
            linhas << QStringList{QString::number(b.CodigoBemContaContabil), QString::number(b.CodigoEstab),
                                  QString::number(b.ContaCtb), VexaTest::Texto(b.Quantidade),
                                  VexaTest::Texto(b.Valor), VexaTest::Texto(b.EncargoFiscalMes),
                                  VexaTest::Texto(b.EncargoFiscal), VexaTest::Texto(b.ValorSocietario),
                                  VexaTest::Texto(b.EncargoSocietarioMes), VexaTest::Texto(b.EncargoSocietario),
                                  VexaTest::Texto(b.ValorJusto), VexaTest::Texto(b.EncargoJustoMes),
                                  VexaTest::Texto(b.EncargoJusto), VexaTest::Texto(b.PercentualEncargo),
                                  QString::number(b.Situacao)}
                          .join(QLatin1Char('|'));
        return linhas;
    }
};

TEST_F(ListasPeriodo, AlocacoesEmVigorComSeusLivros)
{
    // Allocation 11 at 31/01: the corporate 900 split by value 600 to 400 gives 540, and the fair
    // -200 gives -120; the January fiscal charge is 5, with nothing earlier.
    const QString a11 = QStringLiteral("11|1|100|6|600|5|5|540|0|0|-120|1.5|1.5|12.5|0");
    // Allocation 12 after the write-off keeps 3 of 4 units, so it holds 3/4 of 360 (270) and of
    // -80 (-60); the accumulated 11.33 is 10 + 3.33 - 2, with the kind-2 charge of the write-off
    // day counting against the total.
    const QString a12 = QStringLiteral("12|2|200|3|300|3.33|11.33|270|6|6|-60|0|0|12.5|0");
    // Asset 2 has only a fiscal configuration, so its corporate columns repeat the fiscal ones;
    // the accumulated 20 is the 15 that the kind-5 row brings on 16/01 plus January's 5.
    const QString a22 = QStringLiteral("22|1|200|1|300|5|20|300|5|20|0|0|0|10|0");
    // Asset 4 has no configurations or charges, so every book column and the rate are 0; its
    // situation column reads 1.
    const QString a41 = QStringLiteral("41|1|100|1|70|0|0|0|0|0|0|0|0|0|1");
    // Each case gives the date, the branch and account filters as text, the asset number (0 for
    // none, as the first case shows) and the rows expected in order.
    const struct {
        QDate Data;
        const char *Estab, *Conta;
        qint64 Numero;
        QStringList Linhas;
    } casos[] = {
        {D(31, 1, 2026), "", "", 0, {a11, a12, a22, a41}},
        {D(31, 1, 2026), "2", "", 0, {a12}},
        {D(31, 1, 2026), "", "200", 0, {a12, a22}},
        {D(31, 1, 2026), "", "", 2, {a22}},
        // Before the transfer and the write-off: the first allocations, the month's charges only.
        {D(31, 12, 2025), "1", "100", 0,
         {QStringLiteral("11|1|100|6|600|0|0|540|0|0|-120|0|0|10|0"), QStringLiteral("21|1|100|1|300|10|10|300|10|10|0|0|0|10|0"),
          QStringLiteral("41|1|100|1|70|0|0|0|0|0|0|0|0|0|1")}},
        // Asset 4 lost in February, asset 3 incorporated then.
        {D(28, 2, 2026), "", "100", 0,
         {QStringLiteral("11|1|100|6|600|5|10|540|0|0|-120|0|1.5|20|0"), QStringLiteral("31|1|100|1|50|0|0|0|0|0|0|0|0|0|0")}},
    };
    for (const auto &c : casos) {
        // The trace carries the date and both filters, so a failure names its case.
        SCOPED_TRACE(c.Data.toString().toStdString() + c.Estab + c.Conta);
        // Rows are compared as one newline-joined string, so their order must match as well as
        // their content.
        EXPECT_EQ(Texto(TVexaServicos::ListaBensAtivosPeriodo(c.Data, QStringLiteral("1"), QLatin1String(c.Estab),
                                                              QLatin1String(c.Conta), QString(), QString(), c.Numero))
                      .join(QLatin1Char('\n'))
                      .toStdString(),
                  c.Linhas.join(QLatin1Char('\n')).toStdString());
    }
    // Another company's text, or none that is a code, lists nothing; a filter that does not parse is refused.
    for (const char *empresa : {"2", "x", ""})
        EXPECT_TRUE(TVexaServicos::ListaBensAtivosPeriodo(D(31, 1, 2026), QLatin1String(empresa), {}, {}, {}, {}, 0)
                        .empty());
    // The branch filter "1;x" is refused with an error that names the part that does not parse.
    EXPECT_EQ(ErroDe([] { TVexaServicos::ListaBensAtivosPeriodo(D(31, 1, 2026), QStringLiteral("1"),
                                                                 QStringLiteral("1;x"), {}, {}, {}, 0); }),
              Erro(QStringLiteral("Filtro inválido: x")));
}

// An allocation its write-offs empty (allocation 12: a loss, then the sale of
// the rest) is in the situation of the last of them; its asset, which keeps
// allocation 11, stays in its own.
TEST_F(ListasPeriodo, AlocacaoEsvaziadaNaSituacaoDaUltimaBaixa)
{
    // A second write-off of the 3 remaining units on 20/01/2026 brings allocation 12 to 0 units.
    Inserir("PATBAIXABEMCONTACONTABIL", {{"CODIGOBAIXABEMCONTACONTABIL", 2},
                                         {"CODIGOBEMCONTACONTABIL", 12},
                                         {"DATABAIXA", D(20, 1, 2026)},
                                         {"QUANTIDADE", 3.0},
                                         {"VALOR", 300.0},
                                         {"TIPOBAIXA", 3}});
    // Lists code:quantity:situation for every allocation of asset number 1 at the given date.
    const auto situacoes = [](const QDate &data) {
        QStringList r;
        for (const TBemAtivoPeriodo &b : TVexaServicos::ListaBensAtivosPeriodo(data, QStringLiteral("1"), {}, {}, {},
                                                                                {}, 1))
            r << QStringLiteral("%1:%2:%3").arg(b.CodigoBemContaContabil).arg(b.Quantidade).arg(b.Situacao);
        return r.join(QLatin1Char(' ')).toStdString();
    };
    // Between the two write-offs allocation 12 still has 3 units and situation 0.
    EXPECT_EQ(situacoes(D(15, 1, 2026)), "11:6:0 12:3:0");
    // Once empty, allocation 12 reads situation 2, while allocation 11 still holds 6 units and
    // keeps 0.
    EXPECT_EQ(situacoes(D(31, 1, 2026)), "11:6:0 12:0:2");
}

TEST_F(ListasPeriodo, DocumentosDeCompraDosBensListados)
{
    // Two suppliers, whose names appear in the expected rows.
    Inserir("PESSOA", {"CODIGOPESSOA", "NOMEPESSOA"}, {{1, "Fornecedor A"}, {2, "Fornecedor B"}});
    // document, person, number, asset, kind (1: a sale, left out)
    for (const QVariantList &d : QList<QVariantList>{{7, 2, 700, 1, 0}, {5, 1, 500, 1, 0}, {6, 1, 600, 3, 0},
                                                      {8, 2, 800, 2, 1}}) {
        // Each document gets a fiscal note row and a link to its asset; the link's kind is what
        // separates the sale (document 8) from the purchases.
        Inserir("LCTODOCUMENTOFISCAL",
                {{"CODIGODOCUMENTOFISCAL", d[0]}, {"CODIGOPESSOA", d[1]}, {"NUMERONF", d[2]}, {"ESPECIENF", "NF"}});
        Inserir("PATBEMDOCUMENTOFISCAL", {{"CODIGOBEM", d[3]}, {"CODIGODOCUMENTOFISCAL", d[0]}, {"TIPODOCUMENTO", d[4]}});
    }
    QStringList docs;
    // The documents are asked for the assets listed at 31/01/2026, so asset 3, incorporated on
    // 01/02/2026, and its document 600 are left out.
    for (const TDocumentoBemAtivo &d : TVexaServicos::ListaDocumentoFisBensAtivosPeriodo(
             QStringLiteral("1"),
             TVexaServicos::ListaBensAtivosPeriodo(D(31, 1, 2026), QStringLiteral("1"), {}, {}, {}, {}, 0)))
        docs << QStringLiteral("%1|%2|%3").arg(d.CodigoBem).arg(d.NumeroNF).arg(d.NomePessoa);
    // Asset 1's two documents come in order of number, 500 before 700, though 700 was stored
    // first; asset 2 has only the sale and gives none.
    EXPECT_EQ(docs, (QStringList{"1|500|Fornecedor A", "1|700|Fornecedor B"}));
}

// The chart: "1" > "1.2" > accounts, "2" over "2.1.1.05"; "1.1" holds "1" and "1" only as text.
TEST(PlanoServicos, ValoresSobOsSinteticosPorPrefixo)
{
    // Each entry gives code, classification text, description and type; in the expected listing
    // the type 1 entries carry the totals of the type 2 entries under them.
    TPlanoServicos plano({{1, "1", "Ativo", 1},
                          {2, "1.1", "Circulante", 1},
                          {3, "1.2", "Imobilizado", 1},
                          {100, "1.2.01", "Máquinas", 2},
                          {200, "1.2.02", "Veículos", 2},
                          {210, "1.2.03", "Móveis", 2},
                          {5, "2", "Compensação", 1},
                          {400, "2.1.1.05", "Bens de terceiros", 2}});
    // Values are added by account code and classification, and an account can receive several.
    plano.Adicionar({200, "1.2.02", 20.0});
    plano.Adicionar({100, "1.2.01", 10.0});
    // A second value on account 100 adds to the first, giving 10.5.
    plano.Adicionar({100, "1.2.01", 0.5});
    plano.Adicionar({400, "2.1.1.05", 5.0});
    // A zero value leaves 1.2.03, like the empty 1.1, out of the expected listing.
    plano.Adicionar({210, "1.2.03", 0.0});
    // A code the chart lacks stays on its own.
    plano.Adicionar({999, "3.9", 1.25});
    QStringList linhas;
    // A std::function, unlike a plain lambda, can call itself for each child; each level indents
    // two more spaces.
    const std::function<void(const TNoPlano *, int)> listar = [&](const TNoPlano *no, int nivel) {
        linhas << QString(nivel * 2, QLatin1Char(' ')) +
                      QStringLiteral("%1 %2 %3 %4").arg(no->Tipo()).arg(no->DescricaoCompleta()).arg(no->Codigo())
                          .arg(VexaTest::Texto(no->Valor()));
        for (const TNoPlano *f : no->Filhos())
            listar(f, nivel + 1);
    };
    // Only the top-level nodes are walked here; their children come through the recursion.
    for (const TNoPlano *no : plano.Nos())
        listar(no, 0);
    // 1.2 totals 10.5 + 20 + 0 = 30.5 and passes it up to 1; the unknown 3.9 stands at top level
    // with an empty description after the dash.
    EXPECT_EQ(linhas, (QStringList{"1 1 - Ativo 1 30.5", "  1 1.2 - Imobilizado 3 30.5", "    2 1.2.01 - Máquinas 100 10.5",
                                   "    2 1.2.02 - Veículos 200 20", "1 2 - Compensação 5 5",
                                   "  2 2.1.1.05 - Bens de terceiros 400 5", "2 3.9 -  999 1.25"}));
    // More values after a listing: the totals follow.
    plano.Adicionar({400, "2.1.1.05", 1.0});
    // Entry 1 of the list is the "2" node, and its 5 plus the new 1 gives 6, so totals take in
    // values added after a listing.
    EXPECT_EQ(plano.Nos().at(1)->Valor(), 6.0);
}

} // namespace
