#include "ErroServico.h"
#include "TVexaDMControleApuracao.h"
#include "TnClientDataSet.h"
#include "TnField.h"
#include "VexaControlesTeste.h"
#include "VexaTestEsquema.h"

using namespace VexaControlesTeste;

namespace {

class ControleApuracaoTeste : public VexaTest::TesteEsquema {
protected:
    void SetUp() override
    {
        TesteEsquema::SetUp();
        // Company 1: January and March calculated; company 2: February.
        Periodo(1, D(2026, 1, 1), D(2026, 1, 31));
        Periodo(1, D(2026, 3, 1), D(2026, 3, 31));
        Periodo(2, D(2026, 2, 1), D(2026, 2, 28));
    }
    static void Periodo(int empresa, const QDate &inicio, const QDate &fim)
    {
        Inserir("PERIODOAPURADOPAT", {"CODIGOEMPRESA", "DATAINICIAL", "DATAFINAL", "CODIGOUSUARIO", "DATAHORAUSUARIO"},
                {empresa, inicio, fim, 1, QDateTime(D(2026, 4, 1), QTime(9, 0))});
    }
    static QString Periodos(int empresa)
    {
        QStringList partes;
        for (const QVariantList &l :
             Nutildb::ConsultarSQL(QStringLiteral("SELECT DATAINICIAL, DATAFINAL FROM PERIODOAPURADOPAT "
                                                  "WHERE CODIGOEMPRESA = :E ORDER BY DATAINICIAL"),
                                   QVariantList{empresa})
                 .Linhas)
            partes << l.at(0).toDate().toString(Qt::ISODate) + QStringLiteral("..") + l.at(1).toDate().toString(Qt::ISODate);
        return partes.join(QLatin1Char(' '));
    }
};

} // namespace

TEST_F(ControleApuracaoTeste, ProcurarECarregarPosterior)
{
    TVexaDMControleApuracao &c = ControleApuracao();
    const struct {
        QDate Data;
        bool Contem, Posterior, PosteriorOuNoDia;
    } casos[] = {
        {D(2026, 1, 15), true, true, true},
        {D(2026, 1, 31), true, true, true},
        {D(2026, 2, 10), false, true, true},
        {D(2026, 3, 31), true, false, true},   // ends on the day: not after it
        {D(2026, 4, 1), false, false, false},
        {D(2025, 12, 31), false, true, true},
    };
    for (const auto &k : casos) {
        SCOPED_TRACE(k.Data.toString(Qt::ISODate).toStdString());
        EXPECT_EQ(c.ProcurarApuracao(1, k.Data, true), k.Contem);
        EXPECT_EQ(c.ProcurarApuracao(1, k.Data, false), k.Posterior);
        EXPECT_EQ(c.CarregarPosterior(1, k.Data, false), k.Posterior);
        EXPECT_EQ(c.CarregarPosterior(1, k.Data, true), k.PosteriorOuNoDia);
    }
    ASSERT_TRUE(c.CarregarPosterior(1, D(2026, 2, 10), false));
    EXPECT_EQ(c.DataInicial(), D(2026, 3, 1));
    EXPECT_FALSE(c.ProcurarApuracao(3, D(2026, 1, 15), true));
}

TEST_F(ControleApuracaoTeste, TemAlgumaApuracaoNoIntervaloSemiAberto)
{
    const struct {
        QDate D1, D2;
        bool Esperado;
    } casos[] = {
        {D(2026, 2, 1), D(2026, 3, 1), false},    // February alone
        {D(2026, 2, 1), D(2026, 3, 2), true},     // reaches 1 March
        {D(2026, 1, 31), D(2026, 2, 28), true},   // last day of January
        {D(2025, 12, 1), D(2026, 1, 1), false},   // the month before the first: not calculated
        {D(2026, 4, 1), QDate(), false},
        {QDate(), D(2026, 1, 2), true},
    };
    for (const auto &k : casos)
        EXPECT_EQ(ControleApuracao().TemAlgumaApuracao(1, k.D1, k.D2), k.Esperado)
            << k.D1.toString(Qt::ISODate).toStdString() << " " << k.D2.toString(Qt::ISODate).toStdString();
}

TEST_F(ControleApuracaoTeste, LimparPorModoEInserirSubstituindo)
{
    const struct {
        int Modo;
        QDate Primeiro, Ultimo;
        const char *Resta;
    } casos[] = {
        {3, D(2026, 1, 1), D(2026, 2, 28), "2026-03-01..2026-03-31"},
        {3, D(2026, 1, 15), D(2026, 3, 31), "2026-01-01..2026-01-31"},   // January starts before: kept
        {1, D(2026, 2, 1), D(2026, 2, 1), "2026-01-01..2026-01-31"},
        {2, D(2026, 2, 1), D(2026, 2, 28), "2026-03-01..2026-03-31"},
    };
    for (const auto &k : casos) {
        SCOPED_TRACE(k.Resta);
        Conexao().StartTransaction(1);
        ControleApuracao().LimparApuracaoBD(1, k.Primeiro, k.Ultimo, k.Modo);
        EXPECT_EQ(Periodos(1), QString::fromLatin1(k.Resta));
        EXPECT_EQ(Periodos(2), QStringLiteral("2026-02-01..2026-02-28"));
        Conexao().RollBack(1);
    }
    ControleApuracao().InserirPeriodoApuradoBD(1, D(2026, 3, 1), D(2026, 4, 30));
    ControleApuracao().InserirPeriodoApuradoBD(1, D(2026, 5, 1), D(2026, 5, 31));
    EXPECT_EQ(Periodos(1), QStringLiteral("2026-01-01..2026-01-31 2026-03-01..2026-04-30 2026-05-01..2026-05-31"));
    EXPECT_THROW(ControleApuracao().InserirPeriodoApuradoBD(1, D(2026, 6, 30), D(2026, 6, 1)), ErroServico);
}

TEST_F(ControleApuracaoTeste, ValidarDataDoCampo)
{
    TnClientDataSet ds;
    ds.FieldDefs()->Add(QStringLiteral("CODIGOEMPRESA"), ftInteger);
    ds.FieldDefs()->Add(QStringLiteral("DATALCTOPAT"), ftDate);
    ds.CreateDataSet();
    const struct {
        int Empresa;
        QDate Data;
        bool Flag, Esperado;
    } casos[] = {
        {1, D(2026, 1, 10), true, false},
        {1, D(2026, 2, 10), true, true},
        {2, D(2026, 2, 10), true, false},
        {1, D(2026, 1, 10), false, true},
        {1, QDate(), true, true},
    };
    for (const auto &k : casos) {
        ds.Append();
        ds.FieldByName(QStringLiteral("CODIGOEMPRESA"))->SetAsInteger(k.Empresa);
        if (k.Data.isValid())
            ds.FieldByName(QStringLiteral("DATALCTOPAT"))->SetAsDate(k.Data);
        ds.Post();
        EXPECT_EQ(ControleApuracao().ValidarDataApuracao(ds, QStringLiteral("DataLctoPat"), k.Flag), k.Esperado)
            << k.Empresa << " " << k.Data.toString(Qt::ISODate).toStdString();
    }
}
