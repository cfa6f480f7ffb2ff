// The chart-of-accounts remap on the desktop: the new account of a row is
// chosen in the company's chart by a double-click, F2 or the cell's button, in
// a chooser that only reads the chart; the account chosen shows in the cell at
// once and a code the chart does not hold is refused.

#include "Npacotes.h"
#include "Nutildb.h"
#include "Nutilform.h"
#include "Nutilformprocesso.h"
#include "Nutilformqt.h"
#include "RoteiroJanelas.h"
#include "TnClientDataSet.h"
#include "TnDMPowerParamTab.h"
#include "TnFrmPowerParam.h"
#include "TnGradeDataSet.h"
#include "TnLigacoesGrade.h"
#include "TnPowerParam.h"
#include "TnResponderQt.h"
#include "VexaTestBens.h"
#include "VexaTestEsquema.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <gtest/gtest.h>

using namespace VexaTest;

namespace {

class TrocaContaNoDesktop : public TesteEsquema {
protected:
    void SetUp() override
    {
        Npacotes::CarregarPacote(QStringLiteral("VexaPk"));
        TesteEsquema::SetUp();
        Inserir("EMPRESA", {"CODIGOEMPRESA", "NOMEEMPRESA"}, {{1, "Um"}, {2, "Dois"}});
        Inserir("PLANOESPEC", {"CODIGOEMPRESA", "CONTACTB", "CLASSIFCONTA", "DESCRCONTA", "TIPOCONTA"},
                {{1, 1, "1", "ATIVO", 1},
                 {1, 111, "1.1.01", "Móveis", 2},
                 // Listed before 201, its code holding "201".
                 {1, 1201, "1.9", "Outros", 2},
                 {1, 2, "2", "NOVO", 1},
                 {1, 201, "2.01", "Mobiliário", 2},
                 {1, 202, "2.02", "Veículos", 2},
                 {2, 301, "3.01", "Outra empresa", 2}});
        TItemTeste(1).Alocacao(1, {{"CONTACTB", 111}});
        Nutilformqt::InstalarFormsModais();
    }
    void TearDown() override
    {
        Nutilform::DestruirTodosDM();
        TesteEsquema::TearDown();
    }
    static QString Plano()
    {
        QStringList linhas;
        for (const QVariantList &l :
             Nutildb::ConsultarSQL(QStringLiteral("select CODIGOEMPRESA, CONTACTB, CLASSIFCONTA, DESCRCONTA, TIPOCONTA "
                                                  "from PLANOESPEC order by CODIGOEMPRESA, CONTACTB"))
                 .Linhas) {
            QStringList campos;
            for (const QVariant &v : l)
                campos << v.toString().trimmed();
            linhas << campos.join(QLatin1Char('|'));
        }
        return linhas.join(QLatin1Char('\n'));
    }
};

// In the chooser: the rows offered, then the text typed and Enter.
std::function<void(QWidget *)> Digitar(const QString &texto, QStringList *oferecidas = nullptr)
{
    return [texto, oferecidas](QWidget *janela) {
        auto *grade = janela->findChild<QTableView *>(QStringLiteral("nGrid"));
        auto *pesquisa = janela->findChild<QLineEdit *>(QStringLiteral("edPesquisa"));
        ASSERT_NE(pesquisa, nullptr);
        if (oferecidas)
            for (int i = 0; i < grade->model()->rowCount(); ++i)
                *oferecidas << grade->model()->index(i, 1).data().toString();
        QTest::keyClicks(pesquisa, texto);
        QTest::keyClick(pesquisa, Qt::Key_Return);
    };
}

} // namespace

TEST_F(TrocaContaNoDesktop, ANovaContaEEscolhidaNoPlanoSemGravarOPlano)
{
    TnResponderQt responder;
    TnResponderInstalado instalado(&responder);
    const QString plano = Plano();
    auto *dm = qobject_cast<TnDMPowerParamTab *>(Nutilform::CriarDM(QStringLiteral("TVexaDPTrocarContaCtbPatrimonio")));
    ASSERT_NE(dm, nullptr);
    dm->Param(QStringLiteral("pCodigoEmpresa"))->SetAsString(QStringLiteral("1"));
    dm->Param(QStringLiteral("pGrupo"))->SetAsString(QStringLiteral("1"));
    std::unique_ptr<TnFrmPowerParam> form(Nutilformprocesso::CriarFormProcesso(dm));
    form->show();
    ASSERT_TRUE(form->Executar());
    QTableView *v = form->Grades().value(0);
    TnGradeDataSet *m = form->ModeloGrade(0);
    ASSERT_NE(v, nullptr);
    const int coluna = int(m->Campos().indexOf(QStringLiteral("ContaCtbNova")));
    ASSERT_GE(coluna, 0);
    int linha = -1;
    for (int i = 0; i < m->rowCount(); ++i)
        if (m->index(i, 0).data().toString() == QLatin1String("111"))
            linha = i;
    ASSERT_GE(linha, 0);
    const QModelIndex celula = m->index(linha, coluna);
    const auto conta = [&] {
        dm->nClientDataSet->Locate(QStringLiteral("ContaCtb"), 111);
        return dm->nClientDataSet->FieldByName(QStringLiteral("ContaCtbNova"))->AsString();
    };

    {   // a double-click, the account's code typed as in a cell, Enter: that account
        QStringList oferecidas;
        RoteiroJanelas roteiro(8000);
        roteiro.Em(QStringLiteral("frmEscolha"), Digitar(QStringLiteral("201"), &oferecidas));
        // A double-click as the platform delivers it: a click, then the double-click.
        const QPoint ponto = v->visualRect(celula).center();
        QTest::mouseClick(v->viewport(), Qt::LeftButton, {}, ponto);
        QTest::mouseDClick(v->viewport(), Qt::LeftButton, {}, ponto);
        EXPECT_EQ(oferecidas.join(QLatin1Char(',')), QStringLiteral("1,111,1201,2,201,202"));   // the company's chart
    }
    EXPECT_EQ(m->index(linha, coluna).data().toString(), QStringLiteral("201"));
    EXPECT_EQ(conta(), QStringLiteral("201"));
    EXPECT_TRUE(form->windowTitle().endsWith(QStringLiteral(" *")));

    {   // F2, a code the chart does not hold: refused, the cell keeps its account
        QString recusa;
        RoteiroJanelas roteiro(8000);
        roteiro.Em(QStringLiteral("frmEscolha"), Digitar(QStringLiteral("703")))
            .Em(QStringLiteral("frmPergunta"), [&](QWidget *caixa) {
                recusa = caixa->findChild<QLabel *>(QStringLiteral("lblTexto"))->text();
                caixa->findChild<QPushButton *>(QStringLiteral("btn0"))->click();
            });
        v->setFocus();
        v->setCurrentIndex(celula);
        QTest::keyClick(v, Qt::Key_F2);
        EXPECT_EQ(recusa, QStringLiteral("Conta contábil não encontrada: 703"));
    }
    EXPECT_EQ(m->index(linha, coluna).data().toString(), QStringLiteral("201"));

    {   // the cell's button, the account found by its description
        RoteiroJanelas roteiro(8000);
        roteiro.Em(QStringLiteral("frmEscolha"), Digitar(QStringLiteral("veiculos")));
        QTest::mouseClick(v->viewport(), Qt::LeftButton, {}, TnLigacoesGrade::Botao(v->visualRect(celula)).center());
    }
    EXPECT_EQ(m->index(linha, coluna).data().toString(), QStringLiteral("202"));
    EXPECT_EQ(conta(), QStringLiteral("202"));
    EXPECT_EQ(Plano(), plano);
    dm->SetTemAlteracao(false);
}
