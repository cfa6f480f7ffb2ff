// The desktop as a user drives it by keyboard and mouse, on offscreen windows:
// the focus back where it was after a run, typing into a masked field after a
// click, Enter and the arrows in a chooser's search box, and a process panel
// that starts from the session's company and branch with the codes' names.

#include "Nutildb.h"
#include "Nutildicionario.h"
#include "Nutilform.h"
#include "Nutilformprocesso.h"
#include "Nutilformqt.h"
#include "Nutilprojeto.h"
#include "TnDMClientDataSet.h"
#include "TnDMPowerParam.h"
#include "TnFrmMenuOstrane.h"
#include "TnFrmPowerParam.h"
#include "TnPainelParametros.h"
#include "TnParametro.h"
#include "TnPowerParam.h"
#include "TnProgresso.h"
#include "TnProgressoQt.h"
#include "TnResponderQt.h"
#include "TnSelecao.h"
#include "RoteiroJanelas.h"
#include "VexaTestBanco.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {

class TTecladoDCEmpresa : public TnDMClientDataSet {
public:
    void DataModuleCreate() override
    {
        TnDMClientDataSet::DataModuleCreate();
        Tabela = QStringLiteral("EMPRESA");
    }
    int PegarTipoObjeto() const override { return 2; }
};
VEXA_REGISTRAR_CLASSE(TTecladoDCEmpresa);

// A monthly routine's panel: company and branch, a kind with a declared
// default, a text, a date and a month; the run shows a progress window.
class TTecladoProcesso : public TnDMPowerParam {
public:
    TTecladoProcesso()
    {
        npqPowerParam->Caption = QStringLiteral("Rotina Mensal");
        Nparametros::Declarar(
            *npqPowerParam,
            {{.Alias = QStringLiteral("pCodigoEmpresa"), .Caption = QStringLiteral("Empresa"),
              .Tipo = TnTipoParam::Lookup, .Dicionario = QStringLiteral("CODIGOEMPRESA")},
             {.Alias = QStringLiteral("pCodigoEstab"), .Caption = QStringLiteral("Filial"), .Tipo = TnTipoParam::Lookup,
              .Dicionario = QStringLiteral("CODIGOESTAB")},
             {.Alias = QStringLiteral("pTipo"), .Caption = QStringLiteral("Tipo"), .Tipo = TnTipoParam::Combo,
              .Lista = QStringLiteral("Integração=0;Arquivo=1"), .Padrao = QStringLiteral("1")},
             {.Alias = QStringLiteral("pTexto"), .Caption = QStringLiteral("Texto")},
             {.Alias = QStringLiteral("pData"), .Caption = QStringLiteral("Data"), .Tipo = TnTipoParam::Data},
             {.Alias = QStringLiteral("pPeriodo"), .Caption = QStringLiteral("Período"), .Tipo = TnTipoParam::MesAno}});
    }
    void Executar() override
    {
        TnDMPowerParam::Executar();
        std::unique_ptr<TnProgresso> p = TnProgresso::Criar();
        p->ConfigurarProgressoTotal(2, QStringLiteral("Processando"));
        p->IncProgressoTotal(QStringLiteral("Mês 1"));
        p->IncProgressoTotal(QStringLiteral("Mês 2"));
    }
};
VEXA_REGISTRAR_CLASSE(TTecladoProcesso);

class Teclado : public VexaTest::TesteCatalogo {
protected:
    void SetUp() override
    {
        TesteCatalogo::SetUp();
        for (const auto &[codigo, nome] : {std::pair{1, "Matriz"}, std::pair{2, "Comercial Sul"},
                                           std::pair{3, "Indústria Norte"}, std::pair{4, "Comercial Leste"}})
            Nutildb::ExecutarSQLDireto(QStringLiteral("INSERT INTO EMPRESA (CODIGOEMPRESA, NOMEEMPRESA) VALUES (:C, :N)"),
                                       {codigo, QString::fromUtf8(nome)});
        for (const auto &[codigo, nome] : {std::pair{1, "Loja Centro"}, std::pair{2, "Depósito"}})
            Nutildb::ExecutarSQLDireto(
                QStringLiteral("INSERT INTO ESTAB (CODIGOEMPRESA, CODIGOESTAB, NOMEESTAB, APELIDOESTAB, ATIVO) "
                               "VALUES (2, :C, :N, :N, '1')"),
                {codigo, QString::fromUtf8(nome)});
        Selecao().SetCodigoEmpresa(2);
        Selecao().SetCodigoEstab(2);
        TnFrmMenuOstrane::SetArquivoConfiguracao(FPasta.filePath(QStringLiteral("vexa.ini")));
        Nutilformqt::InstalarFormsModais();
        Nutilformprocesso::InstalarFormsProcesso();
    }
    void TearDown() override
    {
        TnFrmMenuOstrane::SetArquivoConfiguracao(QString());
        Nutilform::DestruirTodosDM();
        Selecao().LimparEmpresa();
        TesteCatalogo::TearDown();
    }
    // The routine's form inside the main window, the window active.
    TnFrmPowerParam *AbrirRotina(TnFrmMenuOstrane &menu)
    {
        menu.Exibir();
        menu.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&menu));
        auto *dm = qobject_cast<TnDMPowerParam *>(Nutilform::CriarDM(QStringLiteral("TTecladoProcesso")));
        TnFrmPowerParam *form = Nutilformprocesso::CriarFormProcesso(dm);
        menu.AbrirJanela(form);
        return form;
    }
    QTemporaryDir FPasta;
    TnResponderQt FResponder;
    TnResponderInstalado FInstalado{&FResponder};
};

} // namespace

TEST_F(Teclado, AfterARunTheFocusIsBackInTheEditorTheUserLeft)
{
    TnProgressoQt::Instalar();
    TnFrmMenuOstrane menu;
    TnFrmPowerParam *form = AbrirRotina(menu);
    QWidget *texto = form->Parametros()->Editor(QStringLiteral("pTexto"));
    texto->setFocus(Qt::MouseFocusReason);
    ASSERT_TRUE(texto->hasFocus());
    ASSERT_TRUE(form->Executar());
    // Once the window system has given the main window back its activation.
    QTest::qWaitFor([texto] { return QApplication::focusWidget() == texto; });
    EXPECT_EQ(QApplication::focusWidget(), texto);
    TnProgresso::InstalarFabrica(nullptr);
}

// A click anywhere in an empty masked field, then the digits: all of them land.
TEST_F(Teclado, AClickInAnEmptyMaskedFieldThenTypingFillsIt)
{
    TnFrmMenuOstrane menu;
    TnFrmPowerParam *form = AbrirRotina(menu);
    struct Caso {
        const char *Alias, *Digitos, *Esperado;
    } casos[] = {{"pData", "05092025", "05/09/2025"}, {"pPeriodo", "092025", "09/2025"}};
    for (const Caso &c : casos) {
        auto *editor = qobject_cast<QLineEdit *>(form->Parametros()->Editor(QLatin1String(c.Alias)));
        ASSERT_NE(editor, nullptr) << c.Alias;
        QTest::mouseClick(editor, Qt::LeftButton, {}, QPoint(editor->width() - 4, editor->height() / 2));
        QApplication::processEvents();
        QTest::keyClicks(editor, QLatin1String(c.Digitos));
        EXPECT_EQ(editor->text(), QLatin1String(c.Esperado)) << c.Alias;
    }
}

// In the company and branch choosers the keys go to the search box: arrows
// move the highlight, Enter takes the highlighted row, also when the typing
// dropped the row the cursor was on.
TEST_F(Teclado, ChoosersTakeTheHighlightedRowOnEnterFromTheSearchBox)
{
    struct Caso {
        const char *Nome, *Digitado;
        int Descidas;
        qint64 Empresa, Estab;
    } casos[] = {
        {"seta e Enter", "", 1, 2, 2},
        {"a linha atual saiu da pesquisa", "Comercial", 0, 2, 1},
        {"seta sobre o que a pesquisa deixou", "Comercial", 1, 4, 1},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.Nome);
        VexaTest::RoteiroJanelas roteiro;
        auto teclar = [&](QWidget *janela) {
            QWidget *foco = QApplication::focusWidget();
            ASSERT_NE(foco, nullptr);
            EXPECT_EQ(foco->objectName(), QStringLiteral("edPesquisa"));
            EXPECT_EQ(foco->window(), janela);
            QTest::keyClicks(foco, QString::fromUtf8(c.Digitado));
            for (int i = 0; i < c.Descidas; ++i)
                QTest::keyClick(foco, Qt::Key_Down);
            QTest::keyClick(foco, Qt::Key_Return);
        };
        roteiro.Em(QStringLiteral("frmEscolha"), teclar);
        ASSERT_TRUE(Nutilprojeto::EscolherEmpresa());
        EXPECT_EQ(Selecao().CodigoEmpresa(), c.Empresa);
        if (c.Empresa != 2)
            continue;
        // The branches of the company: only "seta e Enter" reaches the second.
        VexaTest::RoteiroJanelas filiais;
        filiais.Em(QStringLiteral("frmEscolha"), [&](QWidget *janela) {
            QWidget *foco = QApplication::focusWidget();
            ASSERT_NE(foco, nullptr);
            EXPECT_EQ(foco->window(), janela);
            for (int i = 0; i < c.Descidas; ++i)
                QTest::keyClick(foco, Qt::Key_Down);
            QTest::keyClick(foco, Qt::Key_Return);
        });
        Nutilprojeto::EscolherEstab();
        EXPECT_EQ(Selecao().CodigoEstab(), c.Descidas == 1 ? 2 : 1);
    }
}

// A code chosen in a lookup's search window with Enter: the keys typed next go
// to the field the search filled, wherever the focus stood before.
TEST_F(Teclado, AfterALookupTheFocusIsInTheFieldItFilled)
{
    const TnRegistroDicionario dicionario(
        {{.Nome = QStringLiteral("CODIGOEMPRESA"), .Tipo = ftLargeint, .Rotulo = QStringLiteral("Empresa"),
          .ClasseLookup = QStringLiteral("TTecladoDCEmpresa"), .CamposChaveLookup = QStringLiteral("CODIGOEMPRESA"),
          .CampoResultadoLookup = QStringLiteral("NOMEEMPRESA")}});
    TnFrmMenuOstrane menu;
    TnFrmPowerParam *form = AbrirRotina(menu);
    TnPainelParametros *painel = form->Parametros();
    auto *empresa = qobject_cast<QLineEdit *>(painel->Editor(QStringLiteral("pCodigoEmpresa")));
    ASSERT_NE(empresa, nullptr);
    painel->Editor(QStringLiteral("pTexto"))->setFocus(Qt::MouseFocusReason);
    VexaTest::RoteiroJanelas roteiro;
    roteiro.Em(QStringLiteral("frmEscolha"), [](QWidget *) {
        QWidget *foco = QApplication::focusWidget();
        ASSERT_NE(foco, nullptr);
        QTest::keyClicks(foco, QStringLiteral("Leste"));
        QTest::keyClick(foco, Qt::Key_Return);
    });
    auto *botao = painel->findChild<QToolButton *>(QStringLiteral("btnpCodigoEmpresa"));
    ASSERT_NE(botao, nullptr);
    QTest::mouseClick(botao, Qt::LeftButton);
    EXPECT_FALSE(roteiro.Abandonou());
    EXPECT_EQ(empresa->text(), QStringLiteral("4"));
    QTest::qWaitFor([empresa] { return QApplication::focusWidget() == empresa; });
    ASSERT_EQ(QApplication::focusWidget(), empresa);
    // The next keys land there.
    empresa->selectAll();
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("3"));
    EXPECT_EQ(empresa->text(), QStringLiteral("3"));
    // F2 there opens the same search.
    VexaTest::RoteiroJanelas f2;
    f2.Em(QStringLiteral("frmEscolha"), [](QWidget *) {
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("Sul"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    });
    QTest::keyClick(empresa, Qt::Key_F2);
    EXPECT_FALSE(f2.Abandonou());
    EXPECT_EQ(empresa->text(), QStringLiteral("2"));
}

// The panel opens on the session's company and branch and the kind's declared
// default; a code shows its name beside it, also after the user types another.
TEST_F(Teclado, APanelStartsFromTheSessionAndNamesItsCodes)
{
    const TnRegistroDicionario dicionario(
        {{.Nome = QStringLiteral("CODIGOEMPRESA"), .Tipo = ftLargeint, .Rotulo = QStringLiteral("Empresa"),
          .ClasseLookup = QStringLiteral("TTecladoDCEmpresa"), .CamposChaveLookup = QStringLiteral("CODIGOEMPRESA"),
          .CampoResultadoLookup = QStringLiteral("NOMEEMPRESA")}});
    TnFrmMenuOstrane menu;
    TnFrmPowerParam *form = AbrirRotina(menu);
    TnPainelParametros *painel = form->Parametros();
    auto *empresa = qobject_cast<QLineEdit *>(painel->Editor(QStringLiteral("pCodigoEmpresa")));
    ASSERT_NE(empresa, nullptr);
    EXPECT_EQ(empresa->text(), QStringLiteral("2"));
    EXPECT_EQ(qobject_cast<QLineEdit *>(painel->Editor(QStringLiteral("pCodigoEstab")))->text(), QStringLiteral("2"));
    EXPECT_EQ(qobject_cast<QComboBox *>(painel->Editor(QStringLiteral("pTipo")))->currentData().toString(),
              QStringLiteral("1"));
    EXPECT_TRUE(qobject_cast<QLineEdit *>(painel->Editor(QStringLiteral("pPeriodo")))->text().remove(u'/').trimmed().isEmpty());
    auto *nome = painel->findChild<QLabel *>(QStringLiteral("lblDescricaopCodigoEmpresa"));
    ASSERT_NE(nome, nullptr);
    EXPECT_EQ(nome->text(), QStringLiteral("Comercial Sul"));
    empresa->selectAll();
    QTest::keyClicks(empresa, QStringLiteral("3"));
    QTest::keyClick(empresa, Qt::Key_Return);
    EXPECT_EQ(nome->text(), QStringLiteral("Indústria Norte"));
}
