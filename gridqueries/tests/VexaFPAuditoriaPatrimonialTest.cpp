// The audit's view form on the demo data, offscreen: the six levels made on the
// first run and rebound on the next, the chosen kind's level alone, one band,
// the title rows' style, and "Abrir" on the finding under the cursor.

#include "Ndireito.h"
#include "NesquemaAdministrador.h"
#include "Npacotes.h"
#include "Nprocesso.h"
#include "Nutilform.h"
#include "Nutilformprocesso.h"
#include "TnAction.h"
#include "TnClientDataSet.h"
#include "TnDMClientDataSet.h"
#include "TnDMPowerParamcxGrid.h"
#include "TnField.h"
#include "TnGerentecxGrid.h"
#include "TnGradeDataSet.h"
#include "TnPowerParam.h"
#include "TnSelecao.h"
#include "VexaFPAuditoriaPatrimonial_U.h"
#include "VexaTestEsquema.h"
#include "VexaTestProcesso.h"

#include <QTabWidget>
#include <gtest/gtest.h>

namespace {

using namespace VexaTest;

class VisaoAuditoria : public TesteEsquemaDemo {
protected:
    void SetUp() override
    {
        for (const char *pacote : {"VexaPkPb", "VexaPk", "VexaPkDevExpress"})
            Npacotes::CarregarPacote(QLatin1String(pacote));
        TesteEsquemaDemo::SetUp();
        Selecao().SetCodigoEmpresa(1);
        // Opening a register goes through the user's rights.
        NesquemaAdministrador::CriarAdministrador(Conexao(), QStringLiteral("auditoria"), QStringLiteral("s3nha-Aud"));
        Ndireito::LoginLocal(QStringLiteral("auditoria"));
        TnActAbrirForm::SetExibidor([this](TnActAbrirForm &acao, TnDM *dm) {
            // The class opened, the key fields on its current row and how many rows it holds.
            TnClientDataSet *ds = qobject_cast<TnDMClientDataSet *>(dm)->nClientDataSet();
            QStringList chave;
            for (const auto &[mestre, detalhe] : acao.Mapeamento()) {
                const TnField *f = ds->FindField(detalhe);
                chave << (f && !ds->IsEmpty() ? Texto(f->Value()) : QStringLiteral("-"));
            }
            Abertos << QStringLiteral("%1:%2 (%3)").arg(acao.ClasseAbrir, chave.join('|')).arg(ds->RecordCount());
        });
        // A finding of "Saldos Anteriores" (asset 1) and of "Contas Contábeis dos Lançamentos" (account 201).
        Sql("update PATCFGBEM set ENCARGOACUMULADO = 999999 where CODIGOCFGBEM = 1");
        Sql("update PATTABELACTBLCTO set CONTACTBLCTO = 999 where CODIGOEMPRESA = 1 and CONTACTB = 201 and SEQ = 1");
        Dm = qobject_cast<TnDMPowerParamcxGrid *>(Nutilform::CriarDM(QStringLiteral("TVexaDPAuditoriaPatrimonial")));
        ASSERT_NE(Dm, nullptr);
        Form.reset(qobject_cast<TVexaFPAuditoriaPatrimonial *>(Nutilformprocesso::CriarFormProcesso(Dm)));
        ASSERT_NE(Form, nullptr);
    }
    void TearDown() override
    {
        Form.reset();
        TnActAbrirForm::SetExibidor(nullptr);
        Ndireito::Logout();
        Nutilform::DestruirTodosDM();
        Selecao().LimparEmpresa();
        TesteEsquemaDemo::TearDown();
    }
    void Executar(const QString &marcados)
    {
        Dm->Param(QStringLiteral("pCodigoEmpresa"))->SetAsString(QStringLiteral("1"));
        Dm->Param(QStringLiteral("pAuditoria"))->SetAsString(marcados);
        ASSERT_TRUE(Nprocesso::ExecutarProcesso(*Dm));
    }
    QStringList Abas() const
    {
        QStringList r;
        for (int i = 0; i < Form->Niveis()->count(); ++i)
            r << Form->Niveis()->tabText(i);
        return r;
    }
    TnDetalhecxGrid *View(const char *nome) const { return Dm->GetGerenteGrid()->GetDetalhes(QLatin1String(nome)); }
    void Abrir(const char *view, int linha)
    {
        Form->SelecionarLinha(View(view), linha);
        Form->nActAbrirCadastro->Execute();
    }

    TnDMPowerParamcxGrid *Dm = nullptr;
    std::unique_ptr<TVexaFPAuditoriaPatrimonial> Form;
    QStringList Abertos;
};

const QStringList TodasAsAbas{QStringLiteral("Alocação Por Centro de Custo"), QStringLiteral("Alocação Por Local Físico"),
                              QStringLiteral("Saldos Anteriores"), QStringLiteral("Contas Contábeis Débito Encargo no Bem"),
                              QStringLiteral("Documentos Fiscais Compra"), QStringLiteral("Contas Contábeis dos Lançamentos")};

TEST_F(VisaoAuditoria, NiveisCriadosUmaVezEReligados)
{
    // Before any run only the process's own grid is there.
    EXPECT_EQ(Abas(), QStringList{QStringLiteral("Dados")});

    Executar(QStringLiteral("2;3;5;6;7;8"));
    // One level per kind, in the kinds' order, those without findings too.
    EXPECT_EQ(Abas(), TodasAsAbas);
    EXPECT_EQ(Dm->GetGerenteGrid()->ViewsNivel().size(), 7);
    for (TnDetalhecxGrid *v : Dm->GetGerenteGrid()->ViewsNivel().mid(1)) {
        SCOPED_TRACE(v->Name().toStdString());
        EXPECT_EQ(v->CamposExibidos(), (QStringList{QStringLiteral("DataModule"), QStringLiteral("DescricaoAuditoria")}));
        ASSERT_EQ(v->Bandas().size(), 1u);
        EXPECT_EQ(v->Bandas().front().Nome, QString());
        EXPECT_EQ(v->CaminhoBandas(QStringLiteral("DescricaoAuditoria")), QStringList{QString()});
    }
    TnDetalhecxGrid *local = View("AlocacaoporLocalFisico");
    ASSERT_NE(local, nullptr);
    EXPECT_EQ(local->DataSet()->RecordCount(), 2);
    EXPECT_EQ(Form->Modelo(local)->Estilo(0), int(elTituloDestacado));
    EXPECT_EQ(Form->Modelo(local)->Estilo(1), int(elNormal));

    // One kind ticked: the same levels, only its own shown; several: all again.
    Executar(QStringLiteral("5"));
    EXPECT_EQ(Dm->GetGerenteGrid()->ViewsNivel().size(), 7);
    EXPECT_EQ(Abas(), QStringList{QStringLiteral("Saldos Anteriores")});
    EXPECT_EQ(local->DataSet()->RecordCount(), 0);
    Executar(QStringLiteral("3;5"));
    EXPECT_EQ(Dm->GetGerenteGrid()->ViewsNivel().size(), 7);
    EXPECT_EQ(Abas(), TodasAsAbas);
}

TEST_F(VisaoAuditoria, AbrirOCadastroDoAchado)
{
    Executar(QStringLiteral("5;8"));
    const QString bem = TextoDataSet(View("SaldosAnteriores")->DataSet());
    ASSERT_TRUE(bem.contains(QStringLiteral("TVexaDMPATBEM|1|Bem 1/0 - livro fiscal")));
    Abrir("SaldosAnteriores", 1);
    Abrir("ContasContabeisdosLancamentos", 1);
    // The title row has no key: the register opens on none.
    Abrir("SaldosAnteriores", 0);
    EXPECT_EQ(Abertos, (QStringList{QStringLiteral("TVexaDMPatBem:1 (1)"), QStringLiteral("TVexaDMPATTABELACTB:1|201 (1)"),
                                    QStringLiteral("TVexaDMPatBem:- (0)")}));
    // The process's own grid opens nothing.
    Abertos.clear();
    Dm->GetGerenteGrid()->SetFocusedView(Dm->GetGerenteGrid()->ActiveView());
    Form->nActAbrirCadastro->Execute();
    EXPECT_TRUE(Abertos.isEmpty());
}

} // namespace
