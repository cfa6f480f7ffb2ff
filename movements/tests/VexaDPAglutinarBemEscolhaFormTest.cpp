// The merge's source list on the desktop: the column "Chave do Lançamento"
// opens the eligible assets of the new asset's branch by F2, the asset chosen
// shows in the cell with its description at once, and a code that is no
// eligible asset, typed in the cell or in the chooser, is refused.

#include "Nutilform.h"
#include "Nutilformprocesso.h"
#include "Nutilformqt.h"
#include "RoteiroJanelas.h"
#include "TnClientDataSet.h"
#include "TnDMPowerParamTab.h"
#include "TnFrmPowerParam.h"
#include "TnGradeDataSet.h"
#include "TnPowerParam.h"
#include "TnResponderQt.h"
#include "VexaMovimentoNoDesktop.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <gtest/gtest.h>

using namespace VexaTest;

namespace {

class FontesNoDesktop : public MovimentoNoDesktop {
protected:
    void SetUp() override
    {
        MovimentoNoDesktop::SetUp();
        Nutilformqt::InstalarFormsModais();
        Instalado = std::make_unique<TnResponderInstalado>(&Responder);
        // A new asset of branch 1, the panel filled and run; the list holds the
        // office fittings 321, added as the list's dataset allows.
        Dm = qobject_cast<TnDMPowerParamTab *>(Nutilform::CriarDM(QStringLiteral("TVexaDPAglutinarBem")));
        ASSERT_NE(Dm, nullptr);
        for (const auto &[alias, valor] : {std::pair{"pCodigoEmpresa", "1"}, {"pDataAglutinacao", "15/03/2026"},
                                           {"pCodigoEstab", "1"}, {"pContaContabil", "202"}, {"pCentroCusto", "11"},
                                           {"pLocalFisico", "3"}, {"pTipoDaconCredito", "1"},
                                           {"pDataGarantia", "15/03/2027"}, {"pDescrisao", "Instalações"}})
            Dm->Param(QLatin1String(alias))->SetAsString(QString::fromUtf8(valor));
        Form.reset(Nutilformprocesso::CriarFormProcesso(Dm));
        Form->show();
        ASSERT_TRUE(Form->Executar());
        TnClientDataSet *lista = Dm->nClientDataSet;
        lista->Append();
        lista->FieldByName(QStringLiteral("CodigoBem"))->SetAsLargeInt(321);
        lista->Post();
        Form->Atualizar();
        Visao = Form->Grades().value(0);
        Modelo = Form->ModeloGrade(0);
        ASSERT_EQ(Modelo->rowCount(), 1);
        Celula = Modelo->index(0, int(Modelo->Campos().indexOf(QStringLiteral("CodigoBem"))));
        Visao->setFocus();
        Visao->setCurrentIndex(Celula);
    }
    void TearDown() override
    {
        if (Dm)
            Dm->SetTemAlteracao(false);
        Form.reset();
        Instalado.reset();
        MovimentoNoDesktop::TearDown();
    }
    // The list as the grid shows it: code and description of each row.
    QString Lista() const
    {
        QStringList linhas;
        const int descricao = int(Modelo->Campos().indexOf(QStringLiteral("Descricao")));
        for (int i = 0; i < Modelo->rowCount(); ++i)
            linhas << Modelo->index(i, Celula.column()).data().toString() + QLatin1Char('|')
                          + Modelo->index(i, descricao).data().toString();
        return linhas.join(QLatin1Char('\n'));
    }
    // The refusal box's text, closed with its button.
    static std::function<void(QWidget *)> LerRecusa(QString *texto)
    {
        return [texto](QWidget *caixa) {
            *texto = caixa->findChild<QLabel *>(QStringLiteral("lblTexto"))->text();
            caixa->findChild<QPushButton *>(QStringLiteral("btn0"))->click();
        };
    }

    TnResponderQt Responder;
    std::unique_ptr<TnResponderInstalado> Instalado;
    TnDMPowerParamTab *Dm = nullptr;
    std::unique_ptr<TnFrmPowerParam> Form;
    QTableView *Visao = nullptr;
    TnGradeDataSet *Modelo = nullptr;
    QModelIndex Celula;
};

} // namespace

TEST_F(FontesNoDesktop, F2EscolheUmBemElegivelDaFilialQueApareceNaCelula)
{
    QStringList oferecidos;
    {
        RoteiroJanelas roteiro(8000);
        roteiro.Em(QStringLiteral("frmEscolha"), [&](QWidget *janela) {
            EXPECT_EQ(janela->windowTitle(), QStringLiteral("Bens para Aglutinação"));
            auto *grade = janela->findChild<QTableView *>(QStringLiteral("nGrid"));
            for (int i = 0; i < grade->model()->rowCount(); ++i)
                for (int c = 0; c < grade->model()->columnCount(); ++c)
                    if (grade->model()->headerData(c, Qt::Horizontal).toString() == QStringLiteral("Chave do Lançamento"))
                        oferecidos << grade->model()->index(i, c).data().toString();
            auto *pesquisa = janela->findChild<QLineEdit *>(QStringLiteral("edPesquisa"));
            QTest::keyClicks(pesquisa, QStringLiteral("322"));
            QTest::keyClick(pesquisa, Qt::Key_Return);
        });
        QTest::keyClick(Visao, Qt::Key_F2);
    }
    // Only the eligible assets of branch 1: no depreciating asset, none merged.
    oferecidos.sort();
    EXPECT_EQ(oferecidos.join(QLatin1Char(',')), QStringLiteral("20,321,322"));
    EXPECT_EQ(Lista(), QStringLiteral("322|Persianas do escritório"));
    EXPECT_TRUE(Form->windowTitle().endsWith(QStringLiteral(" *")));
}

// The chooser opens on the cell's asset, not on the first one listed; Esc
// leaves the list as it was.
TEST_F(FontesNoDesktop, F2AbreNoBemDaCelula)
{
    const QString lista = Lista();
    QString destacado;
    {
        RoteiroJanelas roteiro(8000);
        roteiro.Em(QStringLiteral("frmEscolha"), [&](QWidget *janela) {
            auto *grade = janela->findChild<QTableView *>(QStringLiteral("nGrid"));
            const QModelIndexList linhas = grade->selectionModel()->selectedRows();
            for (int c = 0; c < grade->model()->columnCount() && !linhas.isEmpty(); ++c)
                if (grade->model()->headerData(c, Qt::Horizontal).toString() == QStringLiteral("Chave do Lançamento"))
                    destacado = grade->model()->index(linhas.first().row(), c).data().toString();
            QTest::keyClick(janela->focusWidget(), Qt::Key_Escape);
        });
        QTest::keyClick(Visao, Qt::Key_F2);
    }
    EXPECT_EQ(destacado, QStringLiteral("321"));
    EXPECT_EQ(Lista(), lista);
}

TEST_F(FontesNoDesktop, UmCodigoForaDosElegiveisERecusadoENadaEntraNaLista)
{
    // Asset 1 depreciates; 99999 is no asset. Typed in the cell, or in the
    // chooser opened by F2.
    for (const bool noEscolhedor : {false, true}) {
        QString recusa;
        RoteiroJanelas roteiro(8000);
        if (noEscolhedor) {
            roteiro.Em(QStringLiteral("frmEscolha"), [](QWidget *janela) {
                auto *pesquisa = janela->findChild<QLineEdit *>(QStringLiteral("edPesquisa"));
                QTest::keyClicks(pesquisa, QStringLiteral("99999"));
                QTest::keyClick(pesquisa, Qt::Key_Return);
            });
            roteiro.Em(QStringLiteral("frmPergunta"), LerRecusa(&recusa));
            QTest::keyClick(Visao, Qt::Key_F2);
        } else {
            roteiro.Em(QStringLiteral("frmPergunta"), LerRecusa(&recusa));
            Visao->edit(Celula);
            auto *editor = Visao->viewport()->findChild<QLineEdit *>();
            ASSERT_NE(editor, nullptr);
            editor->selectAll();
            QTest::keyClicks(editor, QStringLiteral("1"));
            QTest::keyClick(editor, Qt::Key_Return);
            // The editor hands its text over from the event loop.
            QTest::qWaitFor([&] { return !recusa.isEmpty(); }, 5000);
        }
        EXPECT_EQ(recusa, QStringLiteral("Bem selecionado não pertence a empresa!")) << noEscolhedor;
        EXPECT_EQ(Lista(), QStringLiteral("321|Divisórias do escritório")) << noEscolhedor;
        EXPECT_EQ(Dm->nClientDataSet->RecordCount(), 1);
    }
}
