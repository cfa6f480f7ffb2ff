// The detail base: the master asset handed over or taken from the selection,
// the rows limited to it, the two refusals and the master told after a save;
// and the fiscal configurations of an asset read in their order.

#include "EnErro.h"
#include "EnField.h"
#include "Nutildb.h"
#include "Nutilform.h"
#include "TVexaDMPatBemDetalhe.h"
#include "TVexaRepositorioConfiguracao.h"
#include "TnClientDataSet.h"
#include "TnControleConfiguracaoPat.h"
#include "TnDefinicaoCampo.h"
#include "TnSelecao.h"
#include "VexaTestBens.h"
#include "VexaTestEsquema.h"
#include "VexaTestKit.h"

#include <gtest/gtest.h>

// Texts shown as texts in failures.
inline void PrintTo(const QString &s, std::ostream *os) { *os << '"' << s.toStdString() << '"'; }

using VexaTest::D;
using VexaTest::Sql;
using VexaTest::Valor;

namespace {

// A detail over the configurations, as the register's details derive from the base.
class TTesteDetalhe : public TVexaDMPatBemDetalhe {
public:
    // The detail covers PATCFGBEM, ordered by CODIGOCFGBEM. The code of each new row is drawn from
    // GEN_CODIGOCFGBEM, which SetUp sets to 100, past the fixed codes 4 to 8.
    TTesteDetalhe()
        : TVexaDMPatBemDetalhe({.Tabela = QStringLiteral("PATCFGBEM"),
                                .Ordem = QStringLiteral("CODIGOCFGBEM"),
                                .Campos = {{.Campo = QStringLiteral("CODIGOCFGBEM"),
                                            .PadraoGerador = QStringLiteral("GEN_CODIGOCFGBEM")}}})
    {
    }
    // Clears the detail's own date rule. After this, Recusas accepts a start of 02/01/2024, which
    // is before the acquisition on 10/03/2024.
    void SemRegraDaData() { FRecusarDataAnteriorAquisicao = false; }
    // With true, Recusas accepts a start of 01/01/2024; with false, the same rule applies again.
    void Importando(bool sim) { FImportacao = sim; }
};

class DetalheBem : public VexaTest::TesteEsquema {
protected:
    void SetUp() override
    {
        TesteEsquema::SetUp();
        // Company 1 refuses retroactive depreciation ('0') and company 2 allows it ('1'). Asset 30
        // is the only one in company 2.
        Sql("insert into CFGEMPRESAPAT (CODIGOEMPRESA, DATAINICIALEXERC, DATAFINALEXERC, DEPRECIACAORETROATIVA) "
                 "values (1, :I, :F, '0'), (2, :I, :F, '1')",
                 {D(1, 1, 2024), D(31, 12, 2024)});
        // Assets 10, 20 and 30 get the numbers 11, 21 and 31, and all are acquired on 10/03/2024.
        for (int bem : {10, 20, 30})
            VexaTest::TBemTeste(bem, {{"CODIGOEMPRESA", bem == 30 ? 2 : 1}, {"NUMEROBEM", bem + 1}, {"ADICAO", 1},
                                      {"DATAAQUISICAO", D(10, 3, 2024)}, {"DATAINCORPORACAO", D(10, 3, 2024)},
                                      {"QUANTIDADE", 3}, {"VALOR", 900}, {"DESCRISAO", "Bem"}});
        // Asset 10: fiscal rows out of code order, a corporate row; asset 20: one fiscal row.
        Cfg(7, 10, 1, D(1, 6, 2024));
        Cfg(5, 10, 1, D(1, 4, 2024));
        Cfg(6, 10, 1, D(1, 4, 2024));
        // Row 4 is the only one of kind 2. It counts among asset 10's four rows in the detail but
        // is left out of the fiscal list, which expects 5, 6 and 7.
        Cfg(4, 10, 2, D(1, 3, 2024));
        Cfg(8, 20, 1, D(1, 3, 2024));
        Nutildb::DefinirValorGerador(QStringLiteral("GEN_CODIGOCFGBEM"), 100);
        ControleConfiguracaoPat().IniciarVariaveis();
        FPtr.reset(new TTesteDetalhe);
        FPtr->Criar();
    }
    void TearDown() override
    {
        // The detail is released first, while the schema it reads still exists.
        FPtr.reset();
        // Clearing the selected asset and company keeps one test's selection from opening the
        // detail on that asset in the tests that follow.
        Selecao().GetParams().Remove(QStringLiteral("CODIGOBEM"));
        Selecao().LimparEmpresa();
        TesteEsquema::TearDown();
    }
    static void Cfg(qint64 codigo, qint64 bem, int tipo, const QDate &inicio)
    {
        VexaTest::TBemTeste::Gravado(bem).Livro(codigo, {{"TIPODEPRECIACAO", tipo}, {"TIPOCONFIGURACAO", 1},
                                                         {"DATAINICIAL", inicio}, {"PERCENTUALENCARGO", 10},
                                                         {"VIDAUTIL", 60}, {"VALORSOCIETARIO", 900}});
    }
    // The cast holds because SetUp always fills FPtr with a TTesteDetalhe.
    TTesteDetalhe &Dm() { return *static_cast<TTesteDetalhe *>(FPtr.get()); }
    TnClientDataSet *Cds() { return Dm().nClientDataSet(); }
    void NovaLinha(const QDate &inicio)
    {
        // The new row leaves CODIGOBEM and CODIGOEMPRESA empty; the first test shows that the
        // detail fills them from the master asset.
        Cds()->Append();
        Cds()->FieldByName(QStringLiteral("TIPODEPRECIACAO"))->SetAsInteger(1);
        Cds()->FieldByName(QStringLiteral("TIPOCONFIGURACAO"))->SetAsInteger(1);
        Cds()->FieldByName(QStringLiteral("DATAINICIAL"))->SetAsDate(inicio);
        Cds()->FieldByName(QStringLiteral("PERCENTUALENCARGO"))->SetAsFloat(10);
    }
    // The refusal's text of posting the current row; empty when it was posted.
    QString Postar()
    {
        try {
            Cds()->Post();
            return QString();
        } catch (const EnErro &e) {
            // Cancelling takes the dataset out of insert state, so the next NovaLinha can append
            // again.
            Cds()->Cancel();
            return e.Mensagem();
        }
    }

    TnDMPtr FPtr;
};

} // namespace

TEST_F(DetalheBem, BemDoMestreLimitaAsLinhasEPreencheAsNovas)
{
    Dm().Abrir();
    // The arguments are company 1, asset 10, number 11, addition 1, acquisition date, quantity 3
    // and value 900, which match asset 10 in SetUp. The 4 rows are codes 4 to 7, the corporate row
    // among them.
    Dm().PrepararDetalhe(1, 10, 11, 1, D(10, 3, 2024), 3, 900);
    EXPECT_EQ(Cds()->RecordCount(), 4);
    int avisos = 0;
    // Called once for each row that posts successfully.
    Dm().AoGravarDetalhe = [&avisos] { ++avisos; };
    NovaLinha(D(1, 9, 2024));
    EXPECT_TRUE(Dm().EstaInserindoOuAlterando());
    EXPECT_EQ(Cds()->FieldByName(QStringLiteral("CODIGOBEM"))->AsLargeInt(), 10);
    EXPECT_EQ(Cds()->FieldByName(QStringLiteral("CODIGOEMPRESA"))->AsInteger(), 1);
    EXPECT_EQ(Postar(), QString());
    EXPECT_FALSE(Dm().EstaInserindoOuAlterando());
    EXPECT_EQ(avisos, 1);
    // The 4 seeded rows plus the one just posted make 5.
    EXPECT_EQ(Nutildb::ConsultarSQL(QStringLiteral("select count(*) from PATCFGBEM where CODIGOBEM = 10"))
                  .Linhas[0][0].toInt(), 5);

    // Another master asset: its rows only; the stored values of an asset by code.
    Dm().CarregarInfoLancamentoBemBanco(20);
    // Asset 20 has only row 8.
    EXPECT_EQ(Cds()->RecordCount(), 1);
    EXPECT_EQ(Dm().NumeroBem(), 21);
    EXPECT_EQ(Dm().Adicao(), 1);
    EXPECT_EQ(Dm().DataAquisicao(), D(10, 3, 2024));
    EXPECT_DOUBLE_EQ(Dm().Quantidade(), 3);
    EXPECT_DOUBLE_EQ(Dm().ValorTotalBem(), 900);
    // An unknown code leaves no master: CodigoBem is 0 and no row is shown.
    Dm().CarregarInfoLancamentoBemBanco(999);
    EXPECT_EQ(Dm().CodigoBem(), 0);
    EXPECT_EQ(Cds()->RecordCount(), 0);
}

TEST_F(DetalheBem, AbertoPeloNomeComUmBemSelecionado)
{
    Selecao().SetCodigoEmpresa(1);
    // Abrir with no asset prepared takes its master, asset 20, from the CODIGOBEM parameter of the
    // selection.
    Selecao().GetParams().Add(QStringLiteral("CODIGOBEM"), 20);
    Dm().Abrir();
    EXPECT_EQ(Dm().CodigoBem(), 20);
    EXPECT_EQ(Dm().CodigoEmpresaBem(), 1);
    EXPECT_EQ(Cds()->RecordCount(), 1);
}

TEST_F(DetalheBem, Recusas)
{
    Dm().Abrir();
    // No master asset.
    NovaLinha(D(1, 9, 2024));
    // Setting the asset and company by hand does not give a master, because PrepararDetalhe has
    // not been called.
    Cds()->FieldByName(QStringLiteral("CODIGOBEM"))->SetAsLargeInt(10);
    Cds()->FieldByName(QStringLiteral("CODIGOEMPRESA"))->SetAsInteger(1);
    EXPECT_EQ(Postar(), QStringLiteral("Salve o bem antes de informar os detalhes!"));

    // A start before the acquisition date: refused on the field unless the company
    // allows retroactive depreciation, the detail has a rule of its own, or it imports.
    const QString recusa = QStringLiteral("A data inicial não pode ser anterior à data de aquisição do bem!");
    Dm().PrepararDetalhe(1, 10, 11, 1, D(10, 3, 2024), 3, 900);
    // The start is one day before the 10/03 acquisition, and company 1 refuses retroactive
    // depreciation, so the refusal is raised on the field.
    NovaLinha(D(9, 3, 2024));
    try {
        Cds()->Post();
        ADD_FAILURE() << "data anterior à aquisição aceita";
    } catch (const EnField &e) {
        EXPECT_EQ(e.NomeCampo(), QStringLiteral("DATAINICIAL"));
        EXPECT_EQ(e.Mensagem(), recusa);
        Cds()->Cancel();
    }
    // A start equal to the acquisition date is accepted; only an earlier start is refused.
    NovaLinha(D(10, 3, 2024));
    EXPECT_EQ(Postar(), QString());

    Dm().Importando(true);
    NovaLinha(D(1, 1, 2024));
    EXPECT_EQ(Postar(), QString());
    Dm().Importando(false);

    Dm().SemRegraDaData();
    NovaLinha(D(2, 1, 2024));
    EXPECT_EQ(Postar(), QString());

    // The master becomes asset 30 of company 2, the company that allows retroactive depreciation.
    Dm().PrepararDetalhe(2, 30, 31, 1, D(10, 3, 2024), 3, 900);
    NovaLinha(D(1, 1, 2024));
    EXPECT_EQ(Postar(), QString());
}

TEST_F(DetalheBem, ConfiguracoesFiscaisNaOrdemDaDataEDoCodigo)
{
    QList<qint64> codigos;
    // Only the kind-1 rows 5, 6 and 7 come back. Rows 5 and 6 share 01/04 and come by code; row 7
    // starts on 01/06, after them.
    for (const IConfiguracao &c : TVexaRepositorioConfiguracao::ConfiguracoesFiscaisBem(10)) {
        codigos << c.Configuracao.CodigoCfgBem;
        EXPECT_EQ(c.Configuracao.TipoDepreciacao, 1);
        EXPECT_EQ(c.DataAquisicao, D(10, 3, 2024));
        EXPECT_DOUBLE_EQ(c.Configuracao.PercentualEncargo, 10);
    }
    EXPECT_EQ(codigos, (QList<qint64>{5, 6, 7}));
    // An unknown asset gives an empty list.
    EXPECT_TRUE(TVexaRepositorioConfiguracao::ConfiguracoesFiscaisBem(999).empty());
}
