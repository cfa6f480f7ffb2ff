// The desktop's boxes and progress window, on real (offscreen) windows.

#include "Nutilformqt.h"
#include "TnClientDataSet.h"
#include "TnProgressoQt.h"
#include "TnResponderQt.h"

#include <QApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTableView>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

enum class Gesto { Esc, Fechar, Clicar };

// One box to answer: the buttons it offers, the gesture that dismisses it, and the index
// nMessageDlg must return (Esperado); Botao is used only by Clicar.
struct CasoCaixa {
    QStringList Botoes;
    Gesto Acao;
    int Botao;      // the button clicked (Clicar)
    int Esperado;
};

// Acts on the box once it is shown (the question's exec() loop runs the timer).
void AoAbrir(Gesto gesto, int botao, QString *texto)
{
    QTimer::singleShot(0, [=] {
        QWidget *caixa = QApplication::activeModalWidget();
        // A failed ASSERT here returns only from this lambda, not from the test.
        ASSERT_NE(caixa, nullptr);
        // The question's text is read from the label named lblTexto; if no such label exists,
        // mostrado stays empty and the text check fails.
        if (auto *l = caixa->findChild<QLabel *>(QStringLiteral("lblTexto")))
            *texto = l->text();
        switch (gesto) {
        case Gesto::Esc: {
            // Escape reaches the box as a key press, the way the user's key would.
            QKeyEvent ev(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
            QCoreApplication::sendEvent(caixa, &ev);
            break;
        }
        case Gesto::Fechar:
            caixa->close();
            break;
        case Gesto::Clicar:
            // Buttons are found by the name btn plus their index, so Botao 2 of Abortar, Repetir,
            // Ignorar is Ignorar, and the box answers 2.
            caixa->findChild<QPushButton *>(QStringLiteral("btn%1").arg(botao))->click();
            break;
        }
    });
}

} // namespace

TEST(ResponderQt, BoxAnswersTheButtonIndexAndEscapeMeansNaoOrCancelar)
{
    // Escape picks the index of Não when present, even over Cancelar: Sim, Cancelar, Não gives 2.
    // Closing Ok, Cancelar gives Cancelar's 1. A box with only Ok gives -1.
    const QList<CasoCaixa> casos = {
        {{"Sim", "Não"}, Gesto::Esc, 0, 1},
        {{"Ok", "Cancelar"}, Gesto::Fechar, 0, 1},
        {{"Sim", "Cancelar", "Não"}, Gesto::Esc, 0, 2},
        {{"Ok"}, Gesto::Esc, 0, -1},
        {{"Sim", "Não"}, Gesto::Clicar, 0, 0},
        {{"Abortar", "Repetir", "Ignorar"}, Gesto::Clicar, 2, 2},
    };
    TnResponderQt responder;
    TnResponderInstalado instalado(&responder);
    for (const CasoCaixa &c : casos) {
        QString mostrado;
        // The timer is armed before nMessageDlg, which blocks until the box closes.
        AoAbrir(c.Acao, c.Botao, &mostrado);
        const int r = Ndialogs::nMessageDlg(QStringLiteral("Deseja continuar?"), TnTipoDialogo::Confirmacao, c.Botoes);
        EXPECT_EQ(r, c.Esperado) << c.Botoes.join(QLatin1Char(',')).toStdString();
        EXPECT_EQ(mostrado, QStringLiteral("Deseja continuar?"));
    }
}

TEST(ResponderQt, ModalFormsGoToTheInstalledBuilder)
{
    TnResponderQt responder;
    TnResponderInstalado instalado(&responder);
    // With no modal builder set, a modal request is answered mrCancel.
    EXPECT_EQ(Ndialogs::ExibirModal({QStringLiteral("Empresa"), nullptr}), mrCancel);
    QString titulo;
    // SetConstrutorModal returns the builder it replaces; it is put back at the end so later tests
    // find it unchanged.
    auto anterior = TnResponderQt::SetConstrutorModal([&](const TnPedidoModal &p, QWidget *) {
        titulo = p.Titulo;
        return int(mrOk);
    });
    EXPECT_EQ(Ndialogs::ExibirModal({QStringLiteral("Empresa"), nullptr}), mrOk);
    EXPECT_EQ(titulo, QStringLiteral("Empresa"));
    TnResponderQt::SetConstrutorModal(anterior);
}

TEST(ProgressoQt, WindowFollowsTheRunAndCancelSetsTheFlag)
{
    // After Instalar, TnProgresso::Criar yields a TnProgressoQt; the factory is cleared at the
    // end.
    TnProgressoQt::Instalar();
    {
        std::unique_ptr<TnProgresso> p = TnProgresso::Criar();
        auto *qt = dynamic_cast<TnProgressoQt *>(p.get());
        ASSERT_NE(qt, nullptr);
        p->MostrarMultiplo();
        p->ConfigurarProgressoTotal(3, QStringLiteral("Calculando"));
        p->IncProgressoTotal(QStringLiteral("Bem 1"));
        p->ConfigurarProgressoParcial(10);
        p->IncProgressoParcial(4);
        ASSERT_NE(qt->Janela(), nullptr);
        EXPECT_TRUE(qt->Janela()->isVisible());
        EXPECT_EQ(qt->Janela()->windowModality(), Qt::ApplicationModal);
        EXPECT_EQ(qt->Rotulo()->text(), QStringLiteral("Bem 1"));
        EXPECT_EQ(qt->BarraTotal()->maximum(), 3);
        EXPECT_EQ(qt->BarraTotal()->value(), 1);
        EXPECT_EQ(qt->BarraParcial()->maximum(), 10);
        EXPECT_EQ(qt->BarraParcial()->value(), 4);
        // The cancel button starts hidden. isVisibleTo judges it within the window, not by the
        // screen.
        EXPECT_FALSE(qt->BotaoCancelar()->isVisibleTo(qt->Janela()));

        p->SetbtnCancelarVisible(true);
        EXPECT_TRUE(qt->BotaoCancelar()->isVisibleTo(qt->Janela()));
        bool avisado = false;
        p->SetAoCancelar([&] { avisado = true; });
        // One click both sets Cancelado and calls the AoCancelar callback.
        qt->BotaoCancelar()->click();
        EXPECT_TRUE(p->Cancelado());
        EXPECT_TRUE(avisado);

        // ProgressoDestruir hides the window. Janela() must still be readable afterwards for the
        // check below.
        p->ProgressoDestruir();
        EXPECT_FALSE(qt->Janela()->isVisible());
    }
    TnProgresso::InstalarFabrica(nullptr);
}

TEST(ResponderQt, RowChooserMovesTheCursorToTheChosenRow)
{
    TnClientDataSet ds;
    ds.AddField(QStringLiteral("CODIGOEMPRESA"), ftLargeint);
    ds.AddField(QStringLiteral("NOMEEMPRESA"), ftString, 40);
    ds.CreateDataSet();
    for (const auto &[codigo, nome] : QList<QPair<int, QString>>{{1, "Matriz"}, {2, "Filial Sul"}, {3, "Filial Norte"}}) {
        ds.Append();
        ds.FieldByName(QStringLiteral("CODIGOEMPRESA"))->SetAsInteger(codigo);
        ds.FieldByName(QStringLiteral("NOMEEMPRESA"))->SetAsString(nome);
        ds.Post();
    }
    // The cursor starts on code 1.
    ds.First();
    TnResponderQt responder;
    TnResponderInstalado instalado(&responder);
    // InstalarFormsModais sets the builder that shows the row chooser; it is cleared to nullptr at
    // the end.
    Nutilformqt::InstalarFormsModais();
    struct Caso {
        int Linha;
        bool Confirmar;
        int Esperado;
    };
    // The cases run in sequence on the same cursor. Row 2, confirmed, moves it to code 3. Row 1,
    // cancelled, leaves it on 3. Row 1, confirmed, moves it to 2.
    for (const Caso &c : QList<Caso>{{2, true, 3}, {1, false, 3}, {1, true, 2}}) {
        QTimer::singleShot(0, [c] {
            QWidget *dlg = QApplication::activeModalWidget();
            ASSERT_NE(dlg, nullptr);
            auto *grade = dlg->findChild<QTableView *>(QStringLiteral("nGrid"));
            EXPECT_EQ(grade->model()->rowCount(), 3);
            // Grid rows are zero-based and in append order, so row 1 is code 2.
            grade->selectRow(c.Linha);
            dlg->findChild<QPushButton *>(c.Confirmar ? QStringLiteral("btnConfirmar") : QStringLiteral("btnCancelar"))->click();
        });
        // nEscolherRegistro returns true only when the choice is confirmed.
        EXPECT_EQ(Ndialogs::nEscolherRegistro(&ds, QStringLiteral("Escolha a empresa"), QStringLiteral("Confirmar"), {}),
                  c.Confirmar);
        EXPECT_EQ(ds.FieldByName(QStringLiteral("CODIGOEMPRESA"))->AsInteger(), c.Esperado);
    }
    TnResponderQt::SetConstrutorModal(nullptr);
}
