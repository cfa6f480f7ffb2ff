// The comparison's view form on the demo data, offscreen: the bands and columns
// follow the form of the last run, and a new opening starts from the declared
// layout.

#include "Ndireito.h"
#include "NesquemaAdministrador.h"
#include "Npacotes.h"
#include "Nprocesso.h"
#include "Nutilform.h"
#include "Nutilformprocesso.h"
#include "TnDMPowerParamcxGrid.h"
#include "TnGerentecxGrid.h"
#include "TnPowerParam.h"
#include "TnSelecao.h"
#include "VexaFMComparativoDepreciacoes_U.h"
#include "VexaTestEsquema.h"

#include <gtest/gtest.h>

namespace
{

using namespace VexaTest;

// Fixture that opens the comparison's process and view form on the demo schema. Each test starts
// from the opening that SetUp makes.
class VisaoComparativo : public TesteEsquemaDemo
{
protected:
    void SetUp() override
    {
        for (const char *pacote : {"VexaPkPb", "VexaPk", "VexaPkDevExpress"})
            Npacotes::CarregarPacote(QLatin1String(pacote));
        TesteEsquemaDemo::SetUp();
        // Company 1 is selected here and is also passed as pCodigoEmpresa by Executar.
        Selecao().SetCodigoEmpresa(1);
        // A user logged in, whose grid layouts could be kept.
        NesquemaAdministrador::CriarAdministrador(Conexao(), QStringLiteral("comparativo"), QStringLiteral("s3nha-Cmp"));
        Ndireito::LoginLocal(QStringLiteral("comparativo"));
        Abrir();
    }
    void TearDown() override
    {
        // Undoes SetUp in reverse order: the form goes before the data modules it was built over,
        // then the login, then the company selection.
        Form.reset();
        Nutilform::DestruirTodosDM();
        Ndireito::Logout();
        Selecao().LimparEmpresa();
        TesteEsquemaDemo::TearDown();
    }
    // Each call is a new opening: the old form and every data module are dropped first, so nothing
    // from a previous run is reused in memory. A failing ASSERT here leaves only this helper, not
    // the test.
    void Abrir()
    {
        Form.reset();
        Nutilform::DestruirTodosDM();
        // Dm is not owned by the fixture; DestruirTodosDM releases it, while Form is released
        // through its unique_ptr.
        Dm = qobject_cast<TnDMPowerParamcxGrid *>(Nutilform::CriarDM(QStringLiteral("TVexaDPComparativoDepreciacoes")));
        ASSERT_NE(Dm, nullptr);
        Form.reset(qobject_cast<TVexaFMComparativoDepreciacoes *>(Nutilformprocesso::CriarFormProcesso(Dm)));
        ASSERT_NE(Form, nullptr);
    }
    void Executar(const char *forma)
    {
        // Runs the whole of 2025 for company 1. forma is the depreciation form as text, the only
        // value the tests vary ("0", "1", "4").
        for (const auto &[alias, valor] : {std::pair{"pCodigoEmpresa", "1"}, std::pair{"pPeriodoInicial", "01/2025"},
                                           std::pair{"pPeriodoFinal", "12/2025"}, std::pair{"pFormaDepreciacao", forma}})
            Dm->Param(QLatin1String(alias))->SetAsString(QLatin1String(valor));
        ASSERT_TRUE(Nprocesso::ExecutarProcesso(*Dm));
    }
    // The columns shown, each after the chain of its bands ("Fiscal/FiscalValor").
    QStringList Colunas() const
    {
        TnDetalhecxGrid *v = Dm->GetGerenteGrid()->ActiveView();
        QStringList r;
        for (const QString &c : v->CamposExibidos()) {
            // Only the first band of the chain is kept, and it is empty when the column has none,
            // so a column outside bands reads "/Campo".
            const QStringList bandas = v->CaminhoBandas(c);
            r << (bandas.isEmpty() ? QString() : bandas.first()) + QLatin1Char('/') + c;
        }
        return r;
    }

    TnDMPowerParamcxGrid *Dm = nullptr;
    std::unique_ptr<TVexaFMComparativoDepreciacoes> Form;
};

// The nine leading columns under the band "Vazio", expected first after every run whatever the
// form.
const QStringList Identidade{QStringLiteral("Vazio/CodigoEstab"),    QStringLiteral("Vazio/CodigoBem"),
                             QStringLiteral("Vazio/Descricao"),      QStringLiteral("Vazio/NumeroBem"),
                             QStringLiteral("Vazio/Adicao"),         QStringLiteral("Vazio/DataAquisicao"),
                             QStringLiteral("Vazio/PeriodoInicial"), QStringLiteral("Vazio/PeriodoFinal"),
                             QStringLiteral("Vazio/ContaCtb")};

} // namespace

TEST_F(VisaoComparativo, BandasSeguemAFormaDaUltimaExecucao)
{
    Executar("1");
    EXPECT_GT(Dm->nClientDataSet->RecordCount(), 0);
    EXPECT_EQ(Colunas(), (Identidade + QStringList{QStringLiteral("Fiscal/FiscalValor"),
                                                  QStringLiteral("Fiscal/FiscalDepreciacao"),
                                                  QStringLiteral("Fiscal/FiscalResidual")}));
    // This is a rerun on the same form with form "4". Only the residual columns and their pairwise
    // differences stay, so the bands follow the latest run.
    Executar("4");
    EXPECT_EQ(Colunas(), (Identidade + QStringList{QStringLiteral("Fiscal/FiscalResidual"),
                                                  QStringLiteral("Societaria/SocietarioResidual"),
                                                  QStringLiteral("ValorJusto/JustoResidual"),
                                                  QStringLiteral("FiscalSocietario/DifResidualFiscalSocietario"),
                                                  QStringLiteral("FiscalValorJusto/DifResidualFiscalJusto"),
                                                  QStringLiteral("SocietarioValorJusto/DifResidualSocietarioJusto")}));
    // The Fiscal band and its FiscalValor column from the form "1" run must not both still show.
    EXPECT_FALSE(Dm->GetGerenteGrid()->ActiveView()->BandaVisivel(QStringLiteral("Fiscal")) &&
                 Dm->GetGerenteGrid()->ActiveView()->Coluna(QStringLiteral("FiscalValor")) &&
                 Dm->GetGerenteGrid()->ActiveView()->Coluna(QStringLiteral("FiscalValor"))->Visivel);
}

TEST_F(VisaoComparativo, NovaAberturaComecaDoLayoutDeclarado)
{
    // No grid layout is saved here, so a reopening can only start from the declared one.
    EXPECT_FALSE(Dm->GetGerenteGrid()->GravarCfgGrid());
    Executar("0");
    TnDetalhecxGrid *v = Dm->GetGerenteGrid()->ActiveView();
    // The user moves and hides columns; the next opening does not bring them back.
    v->MoverColuna(QStringLiteral("ContaCtb"), QStringLiteral("CodigoEstab"));
    v->SetColunaVisivel(QStringLiteral("Descricao"), false);
    Form->close();
    Abrir();
    Executar("0");
    // After reopening, the moved ContaCtb and the hidden Descricao are back in place among the
    // first nine. A total of 21 leaves 12 columns after Identidade for form "0".
    EXPECT_EQ(Colunas().mid(0, 9), Identidade);
    EXPECT_EQ(Colunas().size(), 21);
}
