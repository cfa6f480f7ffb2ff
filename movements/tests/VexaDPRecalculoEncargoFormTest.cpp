// The charge recalculation run from its form on the desktop, over the demo
// data: its progress window shows during the run with "Cancelar", a click on
// another window meanwhile is dropped, and Cancelar stops the run with nothing
// written and the message tree saying so.

#include "Npacotes.h"
#include "Nutildb.h"
#include "Nutilform.h"
#include "Nutilformprocesso.h"
#include "TnDMPowerParam.h"
#include "TnFrmPowerParam.h"
#include "TnMsgTreeLista.h"
#include "TnPowerParam.h"
#include "TnProgressoQt.h"
#include "TnSelecao.h"
#include "VexaTestEsquema.h"

#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace {

class RecalculoNoDesktop : public VexaTest::TesteEsquemaDemo {
protected:
    void SetUp() override
    {
        Npacotes::CarregarPacote(QStringLiteral("VexaPk"));
        TesteEsquemaDemo::SetUp();
        Selecao().SetCodigoEmpresa(1);
        TnProgressoQt::Instalar();
    }
    void TearDown() override
    {
        TnProgresso::InstalarFabrica({});
        Nutilform::DestruirTodosDM();
        Selecao().LimparEmpresa();
        TesteEsquemaDemo::TearDown();
    }
    static QString Encargos()
    {
        const TResultadoSQL r = Nutildb::ConsultarSQL(
            QStringLiteral("select count(*), sum(CAST(VALOR * 100 AS BIGINT)) from PATENCCONTACONTABIL"));
        return r.Linhas.value(0).value(0).toString() + QLatin1Char('/') + r.Linhas.value(0).value(1).toString();
    }
};

// Acts when the progress window's Cancelar appears: a click on another window
// first, then on Cancelar.
class AoMostrarCancelar : public QObject {
public:
    explicit AoMostrarCancelar(QPushButton *outro) : FOutro(outro) { qApp->installEventFilter(this); }
    ~AoMostrarCancelar() override { qApp->removeEventFilter(this); }
    bool Mostrou = false;

protected:
    bool eventFilter(QObject *obj, QEvent *ev) override
    {
        auto *botao = qobject_cast<QPushButton *>(obj);
        if (ev->type() == QEvent::Show && botao && botao->objectName() == QLatin1String("btnCancelar")
            && botao->window()->objectName() == QLatin1String("frmProgresso") && !Mostrou) {
            Mostrou = true;
            QTest::mouseClick(FOutro, Qt::LeftButton);
            QTest::mouseClick(botao, Qt::LeftButton);
        }
        return false;
    }

private:
    QPushButton *FOutro;
};

} // namespace

TEST_F(RecalculoNoDesktop, CancelarStopsTheRunWithNothingWritten)
{
    const QString antes = Encargos();
    auto *dm = qobject_cast<TnDMPowerParam *>(Nutilform::CriarDM(QStringLiteral("TVexaDPRecalculoEncargo")));
    ASSERT_NE(dm, nullptr);
    std::unique_ptr<TnFrmPowerParam> form(Nutilformprocesso::CriarFormProcesso(dm));
    form->show();
    TnPowerParam *p = dm->npqPowerParam;
    p->Param(QStringLiteral("pCodigoEmpresa"))->SetAsString(QStringLiteral("1"));
    p->Param(QStringLiteral("pCodigoBem"))->SetAsString(QStringLiteral("1..999"));
    p->Param(QStringLiteral("pPeriodoInicial"))->SetAsString(QStringLiteral("01/2019"));

    QPushButton outro(QStringLiteral("Outra janela"));
    int cliques = 0;
    QObject::connect(&outro, &QPushButton::clicked, [&] { ++cliques; });
    outro.show();
    AoMostrarCancelar acao(&outro);
    EXPECT_TRUE(form->Executar());
    EXPECT_TRUE(acao.Mostrou);
    EXPECT_EQ(cliques, 0);
    EXPECT_EQ(dm->GetMsgTreeLista()->Texto().toStdString(),
              "Aviso: Recálculo cancelado pelo usuário: nenhum encargo foi alterado.\n");
    EXPECT_EQ(Encargos(), antes);
    EXPECT_FALSE(Conexao().EmTransacao());
    // Input reaches the other window again once the run is over.
    QTest::mouseClick(&outro, Qt::LeftButton);
    EXPECT_EQ(cliques, 1);
}
