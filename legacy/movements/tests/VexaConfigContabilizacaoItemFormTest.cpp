// The per-item charge account grid on its form: an account typed into a row's
// cell and confirmed with Enter is kept and the cursor goes to the next row;
// Enter on a row nothing was typed in leaves the cursor there; Gravar stores
// what was typed.

#include "DigitarGrade.h"
#include "Nutilform.h"
#include "TnDMPowerParam.h"
#include "TnFrmPowerParam.h"
#include "TnGradeDataSet.h"
#include "TnPowerParam.h"
#include "VexaItensCabecalhoTeste.h"
#include "VexaTestRespostas.h"

#include <QAction>
#include <QTableView>
#include <QTest>
#include <gtest/gtest.h>

namespace {

using namespace VexaTest;

class ConfigContabilizacaoItemForm : public ItensCabecalho {};

} // namespace

TEST_F(ConfigContabilizacaoItemForm, EnterGuardaALinhaEVaiParaAProxima)
{
    // The grid's rows: Matriz's heading, 1 Torno, 2 Prensa, Sul's heading, 3 Terreno.
    const struct Caso {
        const char *Nome;
        int Linha;
        // Typed and confirmed with Enter (null: Enter alone).
        const char *Conta;
        int LinhaDepois;
        // The accounts stored after Gravar (the cases follow one another).
        const char *Contas;
    } casos[] = {
        {"an account typed on the first item", 1, "301", 2, "1|301\n2|501\n3|null"},
        {"an account typed on the last row", 4, "301", 4, "1|301\n2|501\n3|301"},
        {"Enter on a row nothing was typed in", 2, nullptr, 2, "1|301\n2|501\n3|301"},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.Nome);
        TnDMPtr dm = Nutilform::CriarDMNovo(QStringLiteral("TVexaDPConfigContabilizacaoItem"));
        auto *processo = qobject_cast<TnDMPowerParam *>(dm.get());
        processo->Param(QStringLiteral("pCodigoEmpresa"))->SetAsString(QStringLiteral("1"));
        TnFrmPowerParam form(processo);
        form.show();
        ASSERT_TRUE(form.Executar());
        QTableView *v = form.Grades().value(0);
        TnGradeDataSet *m = form.ModeloGrade(0);
        const int coluna = int(m->Campos().indexOf(QStringLiteral("ContaCtbEncargo")));
        ASSERT_GE(coluna, 0);
        v->setFocus();
        v->setCurrentIndex(m->index(c.Linha, coluna));
        if (c.Conta) {
            DigitarNaGrade(v, QLatin1String(c.Conta));
        } else {
            QTest::keyClick(v, Qt::Key_Return);
            QApplication::processEvents();
        }
        EXPECT_EQ(v->currentIndex().row(), c.LinhaDepois);
        EXPECT_EQ(v->currentIndex().column(), coluna);
        {
            Respostas r;
            r.Esperar(QStringLiteral("Tem certeza que deseja salvar este relacionamento?"), 0);
            form.Acao(QStringLiteral("actGravar"))->trigger();
        }
        EXPECT_EQ(Linhas("select CODIGOPATRIMONIOOBJCTB, CONTACTBENCARGO from PATRIMONIOOBJCTB order by 1"), c.Contas);
    }
}
