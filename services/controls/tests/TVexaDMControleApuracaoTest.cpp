/*
 * Tests TVexaDMControleApuracao against a schema whose PERIODOAPURADOPAT holds January and March
 * 2026 for company 1 and February for company 2. Each test walks a table of cases covering lookup
 * of calculated periods, overlap with a range, clearing by mode with insertion, and validation of
 * a dataset date field. Cases that change rows run inside a transaction rolled back afterwards, so
 * every case starts from the same fixture.
 */
#include "ErroServico.h"
#include "TVexaDMControleApuracao.h"
#include "TnClientDataSet.h"
#include "TnField.h"
#include "VexaTestKit.h"
#include "VexaTestEsquema.h"

using namespace VexaTest;

namespace {

class ControleApuracaoTeste : public VexaTest::TesteEsquema {
protected:
    void SetUp() override
    {
        TesteEsquema::SetUp();
        // Company 1: January and March calculated; company 2: February.
        Periodo(1, D(1, 1, 2026), D(31, 1, 2026));
        Periodo(1, D(1, 3, 2026), D(31, 3, 2026));
        Periodo(2, D(1, 2, 2026), D(28, 2, 2026));
    }
    // Inserts one period with a fixed user 1 and timestamp.
    static void Periodo(int empresa, const QDate &inicio, const QDate &fim)
    {
        Inserir("PERIODOAPURADOPAT", {"CODIGOEMPRESA", "DATAINICIAL", "DATAFINAL", "CODIGOUSUARIO", "DATAHORAUSUARIO"},
                {{empresa, inicio, fim, 1, DH(1, 4, 2026, 9, 0)}});
    }
    // Turns '|' into '..' and newlines into spaces, giving text such as "2026-01-01..2026-01-31
    // 2026-03-01..2026-03-31".
    static QString Periodos(int empresa)
    {
        return Linhas("SELECT DATAINICIAL, DATAFINAL FROM PERIODOAPURADOPAT WHERE CODIGOEMPRESA = :E "
                      "ORDER BY DATAINICIAL",
                      {empresa})
            .replace(QLatin1Char('|'), QLatin1String(".."))
            .replace(QLatin1Char('\n'), QLatin1Char(' '));
    }
};

} // namespace

TEST_F(ControleApuracaoTeste, ProcurarECarregarPosterior)
{
    TVexaDMControleApuracao &c = ControleApuracao();
    // With true, ProcurarApuracao checks whether a period contains the date, and with false
    // whether a period lies after it. CarregarPosterior with true also accepts a period ending on
    // that day.
    const struct {
        QDate Data;
        bool Contem, Posterior, PosteriorOuNoDia;
    } casos[] = {
        {D(15, 1, 2026), true, true, true},
        {D(31, 1, 2026), true, true, true},
        {D(10, 2, 2026), false, true, true},
        {D(31, 3, 2026), true, false, true},   // ends on the day: not after it
        {D(1, 4, 2026), false, false, false},
        {D(31, 12, 2025), false, true, true},
    };
    for (const auto &k : casos) {
        SCOPED_TRACE(k.Data.toString(Qt::ISODate).toStdString());
        EXPECT_EQ(c.ProcurarApuracao(1, k.Data, true), k.Contem);
        EXPECT_EQ(c.ProcurarApuracao(1, k.Data, false), k.Posterior);
        EXPECT_EQ(c.CarregarPosterior(1, k.Data, false), k.Posterior);
        EXPECT_EQ(c.CarregarPosterior(1, k.Data, true), k.PosteriorOuNoDia);
    }
    // After 10 February the next period is March, so the loaded period starts on 1 March.
    ASSERT_TRUE(c.CarregarPosterior(1, D(10, 2, 2026), false));
    EXPECT_EQ(c.DataInicial(), D(1, 3, 2026));
    // Company 3 has no periods at all.
    EXPECT_FALSE(c.ProcurarApuracao(3, D(15, 1, 2026), true));
}

TEST_F(ControleApuracaoTeste, TemAlgumaApuracaoNoIntervaloSemiAberto)
{
    // The range end is exclusive: 1 February up to 1 March misses March, while 2 March reaches it.
    // An invalid bound leaves that side open.
    const struct {
        QDate D1, D2;
        bool Esperado;
    } casos[] = {
        {D(1, 2, 2026), D(1, 3, 2026), false},    // February alone
        {D(1, 2, 2026), D(2, 3, 2026), true},     // reaches 1 March
        {D(31, 1, 2026), D(28, 2, 2026), true},   // last day of January
        {D(1, 12, 2025), D(1, 1, 2026), false},   // the month before the first: not calculated
        {D(1, 4, 2026), QDate(), false},
        {QDate(), D(2, 1, 2026), true},
    };
    for (const auto &k : casos)
        EXPECT_EQ(ControleApuracao().TemAlgumaApuracao(1, k.D1, k.D2), k.Esperado)
            << k.D1.toString(Qt::ISODate).toStdString() << " " << k.D2.toString(Qt::ISODate).toStdString();
}

TEST_F(ControleApuracaoTeste, LimparPorModoEInserirSubstituindo)
{
    // Expected outcomes per mode: mode 3 removes only periods lying fully inside the range. Mode 1
    // from 1 February removes March and keeps January. Mode 2 over February removes January and
    // keeps March.
    const struct {
        int Modo;
        QDate Primeiro, Ultimo;
        const char *Resta;
    } casos[] = {
        {3, D(1, 1, 2026), D(28, 2, 2026), "2026-03-01..2026-03-31"},
        {3, D(15, 1, 2026), D(31, 3, 2026), "2026-01-01..2026-01-31"},   // January starts before: kept
        {1, D(1, 2, 2026), D(1, 2, 2026), "2026-01-01..2026-01-31"},
        {2, D(1, 2, 2026), D(28, 2, 2026), "2026-03-01..2026-03-31"},
    };
    for (const auto &k : casos) {
        SCOPED_TRACE(k.Resta);
        // Each case is rolled back, and company 2's February row is checked every time to show
        // that clearing stays within company 1.
        Conexao().StartTransaction(1);
        ControleApuracao().LimparApuracaoBD(1, k.Primeiro, k.Ultimo, k.Modo);
        EXPECT_EQ(Periodos(1), QString::fromLatin1(k.Resta));
        EXPECT_EQ(Periodos(2), QStringLiteral("2026-02-01..2026-02-28"));
        Conexao().RollBack(1);
    }
    // March to April replaces the overlapping March row, leaving a single row from 1 March to 30
    // April. May is added as its own row, and a reversed range throws.
    ControleApuracao().InserirPeriodoApuradoBD(1, D(1, 3, 2026), D(30, 4, 2026));
    ControleApuracao().InserirPeriodoApuradoBD(1, D(1, 5, 2026), D(31, 5, 2026));
    EXPECT_EQ(Periodos(1), QStringLiteral("2026-01-01..2026-01-31 2026-03-01..2026-04-30 2026-05-01..2026-05-31"));
    EXPECT_THROW(ControleApuracao().InserirPeriodoApuradoBD(1, D(30, 6, 2026), D(1, 6, 2026)), ErroServico);
}

TEST_F(ControleApuracaoTeste, ValidarDataDoCampo)
{
    // The field is defined as DATALCTOPAT but passed as "DataLctoPat", so the lookup is expected
    // to ignore case.
    TnClientDataSet ds;
    ds.FieldDefs()->Add(QStringLiteral("CODIGOEMPRESA"), ftInteger);
    ds.FieldDefs()->Add(QStringLiteral("DATALCTOPAT"), ftDate);
    ds.CreateDataSet();
    const struct {
        int Empresa;
        QDate Data;
        bool Flag, Esperado;
    } casos[] = {
        {1, D(10, 1, 2026), true, false},
        {1, D(10, 2, 2026), true, true},
        {2, D(10, 2, 2026), true, false},
        {1, D(10, 1, 2026), false, true},
        {1, QDate(), true, true},
    };
    for (const auto &k : casos) {
        // Each case appends and posts a new row, which becomes the current row that the validation
        // reads.
        ds.Append();
        ds.FieldByName(QStringLiteral("CODIGOEMPRESA"))->SetAsInteger(k.Empresa);
        if (k.Data.isValid())
            ds.FieldByName(QStringLiteral("DATALCTOPAT"))->SetAsDate(k.Data);
        ds.Post();
        EXPECT_EQ(ControleApuracao().ValidarDataApuracao(ds, QStringLiteral("DataLctoPat"), k.Flag), k.Esperado)
            << k.Empresa << " " << k.Data.toString(Qt::ISODate).toStdString();
    }
}
