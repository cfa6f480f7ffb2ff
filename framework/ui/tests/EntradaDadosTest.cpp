// Data entry on real widgets, driven as a user does (keys, clicks, focus):
// the editor holding the focus counts when a tool button runs; money, dates
// and months typed the pt-BR way or without separators; a suggested value
// replaced by what is typed; the delete question answered by Enter; the
// parameter panel's month and its dictionary captions.

#include "Nutildicionario.h"
#include "TnClientDataSet.h"
#include "TnFormModelo.h"
#include "TnFrmVisDataSet.h"
#include "TnPainelParametros.h"
#include "TnPowerParam.h"
#include "TnResponderQt.h"
#include "RoteiroJanelas.h"
#include "VexaTestRespostas.h"

#include <QAction>
#include <QDate>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolBar>
#include <gtest/gtest.h>

namespace {

// A register of machines: a required description, a value shown as money, an
// acquisition date, a month and a plate suggested on entry while inserting.
class Maquinas {
public:
    Maquinas()
    {
        ds.AddField(QStringLiteral("DESCRICAO"), ftString, 60)->Required = true;
        ds.AddField(QStringLiteral("VALOR"), ftFloat)->DisplayFormat = QStringLiteral("#,##0.00");
        ds.AddField(QStringLiteral("AQUISICAO"), ftDate);
        ds.AddField(QStringLiteral("COMPETENCIA"), ftDate)->DisplayFormat = QStringLiteral("mm/yyyy");
        ds.AddField(QStringLiteral("PLACA"), ftString, 10);
        ds.CreateDataSet();
        ds.Append();
        ds.FieldByName(QStringLiteral("DESCRICAO"))->SetAsString(QStringLiteral("Torno"));
        ds.Post();
        ligacao.Entrar = [this](const QString &campo) {
            TnField *placa = ds.FieldByName(QStringLiteral("PLACA"));
            if (campo == QLatin1String("PLACA") && ds.State() == dsInsert && placa->IsNull())
                placa->SetAsString(QStringLiteral("000027"));
        };
    }
    TnClientDataSet ds;
    TnLigacaoModulo ligacao;
};

// The form on screen, active, so that focus and keys reach its editors.
struct Janela {
    explicit Janela(Maquinas &m) : modelo(&m.ds, m.ligacao), form(&modelo)
    {
        form.show();
        form.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&form));
    }
    QLineEdit *Editor(const char *campo) const
    {
        return qobject_cast<QLineEdit *>(form.EditorCampo(QString::fromLatin1(campo)));
    }
    // Focus on the editor, everything in it selected, the text typed.
    void Digitar(const char *campo, const QString &texto) const
    {
        QLineEdit *ed = Editor(campo);
        ed->setFocus(Qt::TabFocusReason);
        QApplication::processEvents();
        ed->selectAll();
        QTest::keyClicks(ed, texto);
    }
    // A click on the tool bar's button of the action: the focus stays where it is.
    void Clicar(const char *acao) const
    {
        auto *a = form.findChild<QAction *>(QString::fromLatin1(acao));
        ASSERT_NE(a, nullptr) << acao;
        QWidget *botao = form.BarraFerramentas()->widgetForAction(a);
        ASSERT_NE(botao, nullptr) << acao;
        QTest::mouseClick(botao, Qt::LeftButton);
    }
    TnFormModelo modelo;
    TnFrmCadScrollBox form;
};

} // namespace

TEST(EntradaDados, GravarTakesWhatIsTypedInTheEditorStillHoldingTheFocus)
{
    Maquinas m;
    Janela j(m);
    j.Clicar("nActFInserir");
    j.Digitar("DESCRICAO", QStringLiteral("Prensa hidraulica"));
    ASSERT_TRUE(j.Editor("DESCRICAO")->hasFocus());
    j.Clicar("nActFGravar");
    EXPECT_EQ(m.ds.State(), dsBrowse) << j.modelo.UltimoErro().toStdString();
    EXPECT_EQ(m.ds.RecordCount(), 2);
    EXPECT_EQ(m.ds.FieldByName(QStringLiteral("DESCRICAO"))->AsString(), QStringLiteral("Prensa hidraulica"));
}

TEST(EntradaDados, MoneyDatesAndMonthsAreReadWhenLeavingTheEditor)
{
    struct Caso {
        const char *campo;
        QString digitado;
        QVariant valor;
        QString mostrado;
    };
    const QList<Caso> casos = {
        {"VALOR", QStringLiteral("142.000,50"), 142000.50, QStringLiteral("142.000,50")},
        {"VALOR", QStringLiteral("385000"), 385000.0, QStringLiteral("385.000,00")},
        {"AQUISICAO", QStringLiteral("05092025"), QDate(2025, 9, 5), QStringLiteral("05/09/2025")},
        {"AQUISICAO", QStringLiteral("05/09/2025"), QDate(2025, 9, 5), QStringLiteral("05/09/2025")},
        {"COMPETENCIA", QStringLiteral("012019"), QDate(2019, 1, 1), QStringLiteral("01/2019")},
    };
    for (const Caso &c : casos) {
        Maquinas m;
        Janela j(m);
        j.Digitar(c.campo, c.digitado);
        // Tab leaves the editor: the text is read there, not at the save.
        QTest::keyClick(j.Editor(c.campo), Qt::Key_Tab);
        EXPECT_EQ(m.ds.State(), dsEdit) << c.campo;
        EXPECT_EQ(m.ds.FieldByName(QString::fromLatin1(c.campo))->Value(), c.valor) << c.campo << " " << c.digitado.toStdString();
        EXPECT_EQ(j.Editor(c.campo)->text(), c.mostrado) << c.campo;
        j.Clicar("nActFGravar");
        EXPECT_EQ(m.ds.State(), dsBrowse);
    }

    // A date that does not exist is refused on leaving, the focus kept on it.
    Maquinas m;
    Janela j(m);
    VexaTest::Respostas r;
    r.EsperarContendo(QStringLiteral("31/02/2025"), 0);
    j.Digitar("AQUISICAO", QStringLiteral("31022025"));
    QTest::keyClick(j.Editor("AQUISICAO"), Qt::Key_Tab);
    EXPECT_TRUE(m.ds.FieldByName(QStringLiteral("AQUISICAO"))->IsNull());
    EXPECT_EQ(j.modelo.FocoCampo(), QStringLiteral("AQUISICAO"));
}

TEST(EntradaDados, ASuggestedValueIsReplacedByWhatIsTyped)
{
    Maquinas m;
    Janela j(m);
    j.Clicar("nActFInserir");
    j.Digitar("DESCRICAO", QStringLiteral("Empilhadeira"));
    // Entering the plate suggests one; typing replaces it, it is not mixed in.
    QLineEdit *placa = j.Editor("PLACA");
    QTest::mouseClick(placa, Qt::LeftButton, {}, QPoint(placa->width() / 2, placa->height() / 2));
    QApplication::processEvents();
    EXPECT_EQ(placa->text(), QStringLiteral("000027"));
    QTest::keyClicks(placa, QStringLiteral("000028"));
    j.Clicar("nActFGravar");
    EXPECT_EQ(m.ds.State(), dsBrowse) << j.modelo.UltimoErro().toStdString();
    EXPECT_EQ(m.ds.FieldByName(QStringLiteral("PLACA"))->AsString(), QStringLiteral("000028"));
}

TEST(EntradaDados, EnterOnTheDeleteQuestionKeepsTheRow)
{
    Maquinas m;
    TnResponderQt responder;
    TnResponderInstalado instalado(&responder);
    Janela j(m);
    QString padrao;
    VexaTest::RoteiroJanelas roteiro;
    roteiro.Em(QStringLiteral("frmPergunta"), [&](QWidget *w) {
        for (QPushButton *b : w->findChildren<QPushButton *>())
            if (b->isDefault())
                padrao = b->text();
        QTest::keyClick(w->focusWidget() ? w->focusWidget() : w, Qt::Key_Return);
    });
    j.Clicar("nActFExcluir");
    EXPECT_FALSE(roteiro.Abandonou());
    EXPECT_EQ(padrao, QStringLiteral("Não"));
    EXPECT_EQ(m.ds.RecordCount(), 1);
}

TEST(EntradaDados, PanelKeepsAMonthTypedWithoutSeparatorAndTakesTheDictionarysCaption)
{
    // An entry of the dictionary as a package brings it.
    const TnRegistroDicionario dicionario(
        {{.Nome = QStringLiteral("CODIGOEMPRESA"), .Tipo = ftLargeint, .Rotulo = QStringLiteral("Empresa")}});
    TnPowerParam painel;
    TnPowerParamItem *empresa = painel.Add(QStringLiteral("pCodigoEmpresa"), QString(), TnTipoParam::Lookup);
    empresa->Dicionario = QStringLiteral("CODIGOEMPRESA");
    empresa->SetRequired(true);
    TnPowerParamItem *mes = painel.Add(QStringLiteral("pPeriodo"), QStringLiteral("Período Inicial"), TnTipoParam::MesAno);
    mes->Dicionario = QStringLiteral("DICDATAMESANO");
    TnPowerParamItem *data = painel.Add(QStringLiteral("pData"), QStringLiteral("Data"), TnTipoParam::Data);
    TnPainelParametros w(&painel);
    w.show();
    w.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));

    EXPECT_EQ(w.Rotulo(QStringLiteral("pCodigoEmpresa"))->text(),
              QStringLiteral("Empresa *"));
    EXPECT_EQ(w.Rotulo(QStringLiteral("pPeriodo"))->text(), QStringLiteral("Período Inicial"));

    for (const auto &[editor, digitado] : {std::pair{"edpPeriodo", "012019"}, std::pair{"edpData", "05092025"}}) {
        auto *ed = w.findChild<QLineEdit *>(QString::fromLatin1(editor));
        ASSERT_NE(ed, nullptr) << editor;
        ed->setFocus(Qt::TabFocusReason);
        ed->selectAll();
        QTest::keyClicks(ed, QString::fromLatin1(digitado));
        QTest::keyClick(ed, Qt::Key_Tab);
    }
    EXPECT_EQ(mes->AsDate(), QDate(2019, 1, 1));
    EXPECT_EQ(w.TextoEditor(QStringLiteral("pPeriodo")), QStringLiteral("01/2019"));
    EXPECT_EQ(data->AsDate(), QDate(2025, 9, 5));
}
