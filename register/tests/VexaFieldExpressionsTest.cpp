// The module's functions for field rules, called by name as the evaluator does.

#include "EnErro.h"
#include "Nutildb.h"
#include "TVexaServicos.h"
#include "TnExpressao.h"
#include "TnFieldExpressionFunctions.h"
#include "VexaFieldExpressions_U.h"
#include "VexaTestBens.h"
#include "VexaTestEsquema.h"
#include "VexaTestKit.h"

#include <gtest/gtest.h>

using VexaTest::D;
using VexaTest::Sql;

namespace {

// Calls a field function the way a rule's text does: by its name, with every argument as a string,
// through the table FieldExpressionFunctions() returns. The result comes back as a QVariant, and
// several tests check whether it is null or empty.
QVariant F(const char *nome, const QStringList &args)
{
    return FieldExpressionFunctions().Chamar(QString::fromLatin1(nome), args);
}

// Test set-up on the test schema. Company 1 uses locations and has chart masks; company 2 uses no
// locations and has no group masks. Assets 10 and 20 (company 1) and 30 (company 2) exist before
// each test, and the helpers below add books, credit rules and instalments.
class FuncoesCampo : public VexaTest::TesteEsquema {
protected:
    void SetUp() override
    {
        // The base set-up runs first, so the schema exists before these rows are inserted.
        TesteEsquema::SetUp();
        // Company 1 uses locations; company 2 does not; only company 1 has charts' masks.
        Sql("insert into CFGEMPRESAPAT (CODIGOEMPRESA, DATAINICIALEXERC, DATAFINALEXERC, UTILLOCALFISICO) "
            "values (1, :I, :F, '1'), (2, :I, :F, '0')",
            {D(1, 1, 2024), D(31, 12, 2024)});
        // Only company 1 gets group masks, so PEGARMASCARACFGGRUPO gives an empty text for company
        // 2.
        Sql("insert into PATCFGGRUPO (CODIGOEMPRESA, MASCGRUPO1, MASCGRUPO2, MASCGRUPO3, MASCGRUPO4, MASCGRUPO5, "
            "MASCGRUPO6, MASCGRUPO7, MASCGRUPO8, MASCGRUPO9) "
            "values (1, 'G1', 'G2', 'G3', 'G4', 'G5', 'G6', 'G7', 'G8', 'G9')");
        // Company 2 has location masks too, but its UTILLOCALFISICO is '0', so the tests expect
        // its classification back instead of an M mask.
        Sql("insert into CFGLOCALFISICO (CODIGOEMPRESA, MASCGRUPO1, MASCGRUPO2, MASCGRUPO3, MASCGRUPO4, "
            "MASCGRUPO5, MASCGRUPO6, MASCGRUPO7, MASCGRUPO8, MASCGRUPO9) "
            "values (1, 'L1', 'L2', 'L3', 'L4', 'L5', 'L6', 'L7', 'L8', 'L9'), "
            "(2, 'M1', 'M2', 'M3', 'M4', 'M5', 'M6', 'M7', 'M8', 'M9')");
        // Asset 10 is acquired on 15/01/2024 for 12,000.00. It is the same-day boundary for
        // PEGAVALORPATBEM and CALCULARENCARGOACUMULADO, and its value is returned when it has no
        // credit rule.
        Bem(10, 1, D(15, 1, 2024), 12000, "Torno");
        Bem(20, 1, D(1, 3, 2024), 5000, "Mesa");
        // Asset 30 belongs to company 2 and is the only asset outside company 1.
        Bem(30, 2, D(1, 3, 2024), 800, "Cadeira");
    }

    // Acquisition and incorporation dates are set equal and the quantity to 1, so the value given
    // is the asset's whole value.
    static void Bem(qint64 codigo, int empresa, const QDate &aquisicao, double valor, const char *descricao)
    {
        VexaTest::TBemTeste(codigo, {{"CODIGOEMPRESA", empresa}, {"DATAAQUISICAO", aquisicao},
                                     {"DATAINCORPORACAO", aquisicao}, {"QUANTIDADE", 1}, {"VALOR", valor},
                                     {"DESCRISAO", QString::fromUtf8(descricao)}});
    }

    // Adds a depreciation book to the stored asset, starting on 01/02/2024 at 10%, with the given
    // type, configuration kind and accumulated charge.
    static void Configuracao(qint64 codigo, qint64 bem, int tipo, int tipoConfiguracao, double acumulado)
    {
        VexaTest::TBemTeste::Gravado(bem).Livro(codigo, {{"TIPODEPRECIACAO", tipo},
                                                         {"TIPOCONFIGURACAO", tipoConfiguracao},
                                                         {"DATAINICIAL", D(1, 2, 2024)},
                                                         {"PERCENTUALENCARGO", 10},
                                                         {"ENCARGOACUMULADO", acumulado}});
    }

    // Inserts a credit rule; an invalid date, as QDate() gives, is stored as a null end of use.
    static void Regra(qint64 bem, int seq, int tipo, double operacao, double base, const QDate &fimAproveitamento)
    {
        Sql("insert into PATCFGDACON (CODIGOBEM, SEQ, TIPODACONCREDITO, VALOROPERACAO, BASECALCULO, "
            "DATAFINALAPROVEITAMENTO) values (:B, :S, :T, :O, :BC, :F)",
            {bem, seq, tipo, operacao, base,
             fimAproveitamento.isValid() ? QVariant(fimAproveitamento) : VexaTest::NuloData});
    }

    // Inserts an instalment of establishment 1 whose period is the first day of month number
    // parcela in 2024, so parcela has to lie in 1 to 12 for the date to be valid.
    static void Parcela(qint64 bem, int seq, int parcela, double operacao, double quota)
    {
        Sql("insert into PATCREDITODACON (CODIGOBEM, SEQ, CODIGOESTAB, PARCELA, PERIODO, VALOROPERACAO, "
            "QUOTAMENSAL, VALORPIS, VALORCOFINS, CDSITUATRIBUTPIS, CDSITUATRIBUTCOFINS) "
            "values (:B, :S, 1, :P, :D, :O, :Q, 0, 0, 50, 50)",
            {bem, seq, parcela, D(1, parcela, 2024), operacao, quota});
    }
};

} // namespace

TEST_F(FuncoesCampo, RegistroTemAsTrezeFuncoesEPodeSerRepetido)
{
    const QStringList nomes = TVexaFieldExpressions::NomesFuncoes();
    // Stops here if the count differs, since the loop below would then check the wrong set.
    ASSERT_EQ(nomes.size(), 13);
    RegistrarVexaFieldExpressions();
    for (const QString &n : nomes)
        EXPECT_TRUE(FieldExpressionFunctions().Existe(n.toLower())) << n.toStdString();
    // Two calls give one address, so every caller shares one instance.
    EXPECT_EQ(&VexaFieldExpressions(), &VexaFieldExpressions());

    // Through the evaluator, as a form's rule calls it.
    TnResolvedorMapa valores;
    valores.Definir(QStringLiteral("MASCGRUPO1"), QStringLiteral("9,99,999"));
    // MASCGRUPO1 is not empty, so the IF takes its second branch and EXTERNO passes the field's
    // value to REPLICARCFGGRUPO, which turns 9,99,999 into 9.99.999.
    const TnExpressao e(QStringLiteral("IF(VAZIO(MASCGRUPO1), \"\", EXTERNO(\"REPLICARCFGGRUPO\" , [MASCGRUPO1]))"));
    EXPECT_EQ(e.Avaliar(valores).toString(), QStringLiteral("9.99.999"));
}

TEST_F(FuncoesCampo, TextosEMascaras)
{
    EXPECT_EQ(F("REPLICARCFGGRUPO", {QStringLiteral("9,99,999")}).toString(), QStringLiteral("9.99.999"));
    EXPECT_EQ(F("REPLICARCFGGRUPO", {QStringLiteral("9.99")}).toString(), QStringLiteral("9.99"));
    // With no argument the result is a QVariant holding a null QString, not an invalid QVariant.
    EXPECT_EQ(F("REPLICARCFGGRUPO", {}), QVariant(QString()));

    struct Caso {
        const char *Funcao;
        const char *Empresa;
        const char *Classificacao;
        const char *Esperado;
    };
    // The group comes from the classification's first character: 3.01 gives mask 3, an empty or
    // non-digit start gives mask 1, and 0 gives nothing. The location function returns the
    // classification itself when no mask applies.
    const Caso casos[] = {
        {"PEGARMASCARACFGGRUPO", "1", "", "G1"},         // empty: group 1
        {"PEGARMASCARACFGGRUPO", "1", "3.01", "G3"},
        {"PEGARMASCARACFGGRUPO", "1", "0.1", ""},        // no group 0
        {"PEGARMASCARACFGGRUPO", "1", "A.1", "G1"},      // not a digit: group 1
        {"PEGARMASCARACFGGRUPO", "2", "3.01", ""},       // company without masks
        {"PEGARMASCARACFGLOCALFISICO", "1", "3.01", "L3"},
        {"PEGARMASCARACFGLOCALFISICO", "1", "0.5", "0.5"},
        {"PEGARMASCARACFGLOCALFISICO", "2", "3.01", "3.01"},   // company not using locations
        {"PEGARMASCARACFGLOCALFISICO", "9", "3.01", "3.01"},   // company without settings
    };
    for (const Caso &c : casos)
        EXPECT_EQ(F(c.Funcao, {QString::fromLatin1(c.Empresa), QString::fromLatin1(c.Classificacao)}).toString(),
                  QString::fromLatin1(c.Esperado))
            << c.Funcao << " " << c.Empresa << " " << c.Classificacao;
}

TEST_F(FuncoesCampo, PredicadosSobreBensEConfiguracoes)
{
    // Asset 10 gets book type 1 with kind 1 and type 2 with kind 2, so the triple 10, 2, 1 finds
    // no match.
    Configuracao(100, 10, 1, 1, 0);
    Configuracao(101, 10, 2, 2, 0);
    // An item of company 2 with one allocation, so the company check is true for 2 and false for 1
    // and for a non-number.
    VexaTest::TItemTeste(1, {{"CODIGOEMPRESA", 2}})
        .Alocacao(1, {{"CODIGOESTAB", 1}, {"CONTACTB", 1000}, {"NUMEROITEM", 1}, {"DATALCTOPAT", D(1, 1, 2020)},
                      {"QUANTIDADE", 1}, {"VALORPATRIMONIO", 100}, {"PERCENTENCARGO", 10}, {"CODIGOUSUARIO", 1},
                      {"DATAHORAUSUARIO", VexaTest::DH(1, 1, 2020, 8)}, {"ORIGEMDADO", 1}});

    struct Caso {
        const char *Funcao;
        QStringList Args;
        bool Esperado;
    };
    // PEGAVALORPATBEM is true when the given date falls after the stored one. 16/01 after 15/01 is
    // true; the same day, an earlier day or an empty date is false; a null stored date is true.
    // VALIDARPARAMETROSINSERCAO wants both arguments filled and the first one non-zero.
    const Caso casos[] = {
        {"PATRIMONIOOBJCTBTEMREGISTRO", {"2"}, true},
        {"PATRIMONIOOBJCTBTEMREGISTRO", {"1"}, false},
        {"PATRIMONIOOBJCTBTEMREGISTRO", {"x"}, false},
        {"POSSUICFGTIPODEPRECIACAO", {"10", "1", "1"}, true},
        {"POSSUICFGTIPODEPRECIACAO", {"10", "2", "2"}, true},
        {"POSSUICFGTIPODEPRECIACAO", {"10", "2", "1"}, false},
        {"POSSUICFGTIPODEPRECIACAO", {"20", "1", "1"}, false},
        {"PEGAVALORPATBEM", {"DATAAQUISICAO", "10", "16/01/2024"}, true},
        {"PEGAVALORPATBEM", {"dataaquisicao", "10", "15/01/2024"}, false},   // same day is not later
        {"PEGAVALORPATBEM", {"DATAAQUISICAO", "10", "01/01/2024"}, false},
        {"PEGAVALORPATBEM", {"DATAAQUISICAO", "10", ""}, false},
        {"PEGAVALORPATBEM", {"DATAGARANTIA", "10", "01/01/2024"}, true},     // no stored date
        {"VALIDARPARAMETROSINSERCAO", {"2", "1"}, true},
        {"VALIDARPARAMETROSINSERCAO", {"0", "1"}, false},
        {"VALIDARPARAMETROSINSERCAO", {"2", ""}, false},
        {"VALIDARPARAMETROSINSERCAO", {"", ""}, false},
    };
    for (const Caso &c : casos)
        EXPECT_EQ(F(c.Funcao, c.Args).toBool(), c.Esperado) << c.Funcao << " " << c.Args.join(' ').toStdString();

    // The column name comes from a rule's text: nothing but a date column of PATBEM is read.
    EXPECT_THROW(F("PEGAVALORPATBEM", {QStringLiteral("DESCRISAO"), QStringLiteral("10"), QStringLiteral("01/01/2024")}),
                 EnErro);
    // Text appended after a column name is refused with EnErro, like any other column that is not
    // a date.
    EXPECT_THROW(F("PEGAVALORPATBEM", {QStringLiteral("DATAAQUISICAO from PATBEM; --"), QStringLiteral("10"),
                                       QStringLiteral("01/01/2024")}),
                 EnErro);
}

TEST_F(FuncoesCampo, DescricaoEValorAlocadoDoBem)
{
    // Arguments are company then asset: asset 20 belongs to company 1, so company 2 gets null.
    EXPECT_EQ(F("PEGADESCRICAODOCODIGOBEM", {QStringLiteral("1"), QStringLiteral("20")}).toString(),
              QStringLiteral("Mesa"));
    EXPECT_TRUE(F("PEGADESCRICAODOCODIGOBEM", {QStringLiteral("2"), QStringLiteral("20")}).isNull());
    EXPECT_TRUE(F("PEGADESCRICAODOCODIGOBEM", {QString(), QString()}).isNull());
    // Codes are read as numbers, never pasted into the statement.
    EXPECT_TRUE(F("PEGADESCRICAODOCODIGOBEM", {QStringLiteral("1"), QStringLiteral("20 OR 1=1")}).isNull());

    // Adds an allocation of 12,000.00 for asset 10; asset 20 has none, so it sums to 0.
    VexaTest::TBemTeste::Gravado(10).Alocacao(1, {{"CODIGOESTAB", 1}, {"CONTACTB", 1000}, {"VALOR", 12000}});
    EXPECT_DOUBLE_EQ(F("PEGARVALORPATBEMCONTACONTABIL", {QStringLiteral("10"), QStringLiteral("1")}).toDouble(), 12000);
    EXPECT_DOUBLE_EQ(F("PEGARVALORPATBEMCONTACONTABIL", {QStringLiteral("20"), QStringLiteral("1")}).toDouble(), 0);
}

// The asset's value at a configuration's start is every allocation in force on
// that day, whichever row the database gives first.
TEST_F(FuncoesCampo, ValorAlocadoDoBemNoInicio)
{
    // Asset 10 (acquired 15/01/2024) transferred on 31/05/2024 into two
    // allocations, after a write-off of 2,000.00 had left 10,000.00.
    VexaTest::TBemTeste::Gravado(10).Alocacoes(
        {"CODIGOBEMCONTACONTABIL", "CODIGOESTAB", "CONTACTB", "DATAINICIAL", "DATAFINAL", "VALOR"},
        {{1, 1, 1000, D(15, 1, 2024), D(31, 5, 2024), 12000},
         {2, 1, 1000, D(1, 6, 2024), VexaTest::NuloData, 7000},
         {3, 2, 1000, D(1, 6, 2024), VexaTest::NuloData, 3000}});
    // Traced over the three allocations: on 01/03 and on the final day 31/05 only the first is in
    // force, giving 12,000. From 01/06 the two open ones give 7,000 + 3,000 = 10,000, even though
    // the second lies at establishment 2. Before 15/01 the first counts, and an empty start takes
    // the open ones. Company 2 and asset 20 give 0.
    struct Caso {
        const char *bem, *empresa, *inicio;
        double valor;
    } casos[] = {
        {"10", "1", "01/03/2024", 12000}, {"10", "1", "31/05/2024", 12000}, {"10", "1", "01/06/2024", 10000},
        {"10", "1", "01/06/2025", 10000},
        // Before the first allocation: the first; without a start: the current ones.
        {"10", "1", "01/01/2024", 12000}, {"10", "1", "", 10000},
        {"10", "2", "01/06/2024", 0},     {"20", "1", "01/06/2024", 0},
    };
    for (const Caso &c : casos)
        EXPECT_DOUBLE_EQ(F("PEGARVALORPATBEMCONTACONTABIL",
                           {QLatin1String(c.bem), QLatin1String(c.empresa), QLatin1String(c.inicio)})
                             .toDouble(),
                         c.valor)
            << c.bem << " " << c.empresa << " " << c.inicio;
}

TEST_F(FuncoesCampo, ValoresDeUmaNovaRegraDeCredito)
{
    // Asset 10: no rule yet. Asset 20: latest rule (SEQ 2) with two instalments.
    // Asset 30: one rule of kind 6 (depreciation), SEQ 1, without instalments.
    Regra(20, 1, 2, 3000, 3000, D(31, 12, 2020));
    // Asset 20's latest rule is SEQ 2: operation 5,000 less two instalments of 1,000.10 leaves
    // 2,999.80, and base 4,000 less two quotas of 166.67 leaves 3,666.66.
    Regra(20, 2, 3, 5000, 4000, D(30, 6, 2021));
    Parcela(20, 2, 1, 1000.10, 166.67);
    Parcela(20, 2, 2, 1000.10, 166.67);
    Bem(40, 1, D(1, 3, 2024), 900, "Prensa");
    // A kind-6 rule with SEQ 1 and no end date. Its value of 900 less book 400's accumulated 125.5
    // gives the expected operation of 774.5, while book 401's 99 is not taken.
    Regra(40, 1, 6, 900, 900, QDate());
    Configuracao(400, 40, 1, 1, 125.5);
    Configuracao(401, 40, 2, 1, 99);
    Bem(50, 1, D(1, 3, 2024), 700, "Furadeira");
    // With base 0, both results are expected at 0, though the instalment would leave 600 of the
    // operation.
    Regra(50, 1, 2, 700, 0, QDate());
    Parcela(50, 1, 1, 100, 0);
    // Asset 60: thousandths are kept; money is rounded where it is stored.
    Bem(60, 1, D(1, 3, 2024), 1000.667, "Torno");
    // Asset 60: 1,000.667 less 334 gives 666.667 for both values, with the thousandth kept.
    Regra(60, 1, 2, 1000.667, 1000.667, QDate());
    Parcela(60, 1, 1, 334, 334);

    struct Caso {
        const char *Bem;
        double Operacao;
        double Base;
    };
    const Caso casos[] = {
        {"10", 12000, 12000},               // no rule: the asset's value
        {"20", 2999.80, 3666.66},           // previous rule less what its instalments took
        {"40", 774.5, -125.5},              // SEQ 1 of kind 6: less the first configuration's accumulated charge
        {"50", 0, 0},                       // base 0: nothing left to apportion
        {"60", 666.667, 666.667},           // not rounded
        {"999", 0, 0},                      // unknown asset
    };
    for (const Caso &c : casos) {
        // Operation and base are checked for the same asset on each pass; asset 999 exists nowhere
        // and gives 0 for both.
        EXPECT_DOUBLE_EQ(F("PEGARVALOROPERACAO", {QString::fromLatin1(c.Bem)}).toDouble(), c.Operacao) << c.Bem;
        EXPECT_DOUBLE_EQ(F("PEGARVALORBASECALCULO", {QString::fromLatin1(c.Bem)}).toDouble(), c.Base) << c.Bem;
    }
    // After all these calls, the shared instance is expected to hold no rule sequence.
    EXPECT_EQ(VexaFieldExpressions().DadosPatCFG().Seq, 0);

    // The new rule starts the day after the latest rule's end of 30/06/2021, so on 01/07/2021.
    EXPECT_EQ(F("PEGARDATAINICIALDACON", {QStringLiteral("20")}).toDate(), D(1, 7, 2021));
    EXPECT_EQ(F("PEGARDATAINICIALDACON", {QStringLiteral("10")}), QVariant(QString()));
    // Asset 40's rule has a null end and asset 10 has no rule at all; both give a null string.
    EXPECT_EQ(F("PEGARDATAINICIALDACON", {QStringLiteral("40")}), QVariant(QString()));
}

TEST_F(FuncoesCampo, EncargoAcumuladoDeUmaConfiguracaoNaoGravada)
{
    // Only kind, asset and start vary; the third argument is fixed at 10 and the rest at zero or
    // empty.
    auto calcular = [](const QString &tipo, const QString &bem, const QString &inicio) {
        return F("CALCULARENCARGOACUMULADO", {tipo, bem, QStringLiteral("10"), inicio, QStringLiteral("0"),
                                              QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("0"), QString(),
                                              QStringLiteral("0"), QStringLiteral("0")})
            .toDouble();
    };
    // A configuration of asset 10 built in memory, acquired 15/01/2024 and starting 01/07/2024.
    // The service's own charge for it is the expected value.
    const IConfiguracao cfg = TVexaServicos::PegarObjetoConfiguracaoFake(1, 10, 10, 0, 0, 0, 0, 0, 0, D(15, 1, 2024),
                                                                          D(1, 7, 2024), QDate());
    const double esperado = TVexaServicos::PegarEncargoAcumuladoParaConfiguracao(cfg, D(1, 7, 2024));
    // A zero here would let the equality pass trivially, just like the zero cases below.
    ASSERT_GT(esperado, 0);
    EXPECT_DOUBLE_EQ(calcular(QStringLiteral("1"), QStringLiteral("10"), QStringLiteral("01/07/2024")), esperado);

    // No charge accrues when the start is on or before acquisition, when the kind is 0 or empty,
    // or when the asset is empty or unknown.
    EXPECT_EQ(calcular(QStringLiteral("1"), QStringLiteral("10"), QStringLiteral("15/01/2024")), 0);  // on acquisition
    EXPECT_EQ(calcular(QStringLiteral("1"), QStringLiteral("10"), QStringLiteral("01/01/2024")), 0);  // before it
    EXPECT_EQ(calcular(QStringLiteral("0"), QStringLiteral("10"), QStringLiteral("01/07/2024")), 0);
    EXPECT_EQ(calcular(QString(), QStringLiteral("10"), QStringLiteral("01/07/2024")), 0);
    EXPECT_EQ(calcular(QStringLiteral("1"), QString(), QStringLiteral("01/07/2024")), 0);
    EXPECT_EQ(calcular(QStringLiteral("1"), QStringLiteral("999"), QStringLiteral("01/07/2024")), 0);  // no asset
}
