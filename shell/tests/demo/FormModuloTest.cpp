// Table-module forms over real tables: the form model of a module with a
// lookup searched in its lookup module, the modal module form, opening from
// the main menu with the user's rights and the selection, and the form kind.

#include "EnErro.h"
#include "Ndialogs.h"
#include "Ndireito.h"
#include "NesquemaAdministrador.h"
#include "Nmenu.h"
#include "Nsenha.h"
#include "Nutildb.h"
#include "Nutilform.h"
#include "Nutilformqt.h"
#include "TnAction.h"
#include "TnClientDataSet.h"
#include "TnDMClientDataSet.h"
#include "TnDefinicaoCampo.h"
#include "TnFormModelo.h"
#include "TnFrmCadastro.h"
#include "TnFrmMenuOstrane.h"
#include "TnFrmVisDataSet.h"
#include "TnResponderQt.h"
#include "TnSelecao.h"
#include "RoteiroJanelas.h"
#include "VexaTestEsquema.h"
#include "VexaTestRespostas.h"

#include <QAbstractButton>
#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>
#include <gtest/gtest.h>

namespace {

// The location chart's lookup.
class TAmostraDCLocal : public TnDMClientDataSet {
public:
    // The base creation runs first, then the table and caption are set. The lookup test expects
    // the lookup modal under this caption, "Locais Físicos".
    void DataModuleCreate() override
    {
        TnDMClientDataSet::DataModuleCreate();
        Tabela = QStringLiteral("LOCALFISICO");
        Caption = QStringLiteral("Locais Físicos");
    }
    int PegarTipoObjeto() const override { return 2; }
    // Requires a selected company; in the lookup test only that company's rows are offered.
    QString PegarVerificaSelecao() const override { return QStringLiteral("CodigoEmpresa"); }
};
VEXA_REGISTRAR_CLASSE(TAmostraDCLocal);

// Accounts per location, the location looked up in the chart; its menu action
// controls rights.
class TAmostraDMContaLocal : public TnDMClientDataSet {
public:
    void DataModuleCreate() override
    {
        TnDMClientDataSet::DataModuleCreate();
        Tabela = QStringLiteral("PATINFOCTBADICVANDRA");
        Caption = QStringLiteral("Contas por Local");
        // Definir returns the field's definition by reference. The location field gets a label, a
        // lookup class and its key field, which the lookup test sees as a Lookup editor.
        auto &local = Definir(QStringLiteral("CODIGOLOCALFISICO"));
        local.Rotulo = QStringLiteral("Local Físico");
        local.ClasseLookup = QStringLiteral("TAmostraDCLocal");
        local.CamposChaveLookup = QStringLiteral("CODIGOLOCALFISICO");
        // The company column stays in the table but is hidden in the form.
        Definir(QStringLiteral("CODIGOEMPRESA")).Visivel = false;
    }
    QString PegarVerificaSelecao() const override { return QStringLiteral("CodigoEmpresa"); }
    void GerarPrincAction(TnActionList &lista, const TnNotifyAction &onExecute,
                          const TnConjuntoModulos &modulos) const override
    {
        // Only with 12 in the module set does it add "Contas por Local" under "10 Cadastros". Its
        // object name, actTAmostraDMContaLocal, is what the menu test grants in USUARIODIREITO.
        if (!modulos.contains(12))
            return;
        TnAction *a = lista.NovaAction(this, onExecute);
        a->Category = QStringLiteral("10 Cadastros");
        a->Caption = QStringLiteral("Contas por Local");
    }
};
VEXA_REGISTRAR_CLASSE(TAmostraDMContaLocal);

// The same accounts, whose Ok is confirmed by the module and whose closing it
// may refuse (a distribution that must add up; totals that differ).
class TAmostraDMContaLocalConfirmada : public TAmostraDMContaLocal {
public:
    void ConfirmarFormModal() override
    {
        // Throws until the test sets Confirmada; the modal test expects the message to be shown
        // and the form to stay open.
        if (!Confirmada)
            throw EnErro(QStringLiteral("Distribuição incompleta."));
    }
    // Pre-increments, so the first close request gets false (1 > 1) and every later one gets true
    // (2 > 1).
    bool onCloseQueryEvent() override { return ++Fechamentos > 1; }
    bool Confirmada = false;
    int Fechamentos = 0;
};
VEXA_REGISTRAR_CLASSE(TAmostraDMContaLocalConfirmada);

class FormModulo : public VexaTest::TesteEsquemaDemo {
protected:
    void SetUp() override
    {
        TesteEsquemaDemo::SetUp();
        // The sample modules keep their own rows in the area accounts' table.
        Nutildb::ExecutarSQLDireto(QStringLiteral("DELETE FROM PATINFOCTBADICVANDRA"));
        Selecao().SetCodigoEmpresa(1);
    }
    void TearDown() override
    {
        // Logging out here keeps a login from one test from carrying over into the next.
        Ndireito::Logout();
        Nutilform::DestruirTodosDM();
        Selecao().LimparEmpresa();
        TesteEsquemaDemo::TearDown();
    }
    static QString Linhas()
    {
        QStringList r;
        // Lists the rows as "location=fiscal account", ordered by location and joined by commas.
        // With no rows it returns an empty string.
        for (const auto &l : Nutildb::ConsultarSQL(QStringLiteral(
                 "SELECT CODIGOLOCALFISICO, CONTACTBENCFISCAL FROM PATINFOCTBADICVANDRA ORDER BY 1")).Linhas)
            r << QStringLiteral("%1=%2").arg(l[0].toString(), l[1].toString());
        return r.join(QLatin1Char(','));
    }
    static void Preencher(TnFormModelo &m)
    {
        // Each of the three account fields gets 1101. ASSERT is allowed because this function
        // returns void, and the streamed name tells which field the model refused.
        for (const char *c : {"CONTACTBENCFISCAL", "CONTACTBENCSOCIETARIO", "CONTACTBENCJUSTO"})
            ASSERT_TRUE(m.DefinirTexto(QLatin1String(c), QStringLiteral("1101"))) << c;
    }
};

TEST_F(FormModulo, LookupSearchesItsModuleAndThePostIsWritten)
{
    // CriarDMNovo yields a new module held by dm; the form model is then built over that module.
    TnDMPtr dm = Nutilform::CriarDMNovo(QStringLiteral("TAmostraDMContaLocal"));
    auto *t = static_cast<TnDMClientDataSet *>(dm.get());
    std::unique_ptr<TnFormModelo> m = Nutilformqt::CriarFormModulo(t);
    // ASSERT here, because the next lines read more of this same editor.
    ASSERT_EQ(m->Editor(QStringLiteral("CODIGOLOCALFISICO"))->Tipo, TnTipoEditor::Lookup);
    EXPECT_EQ(m->Editor(QStringLiteral("CODIGOLOCALFISICO"))->Rotulo, QStringLiteral("Local Físico"));
    EXPECT_FALSE(m->Editor(QStringLiteral("CODIGOEMPRESA"))->Visivel);

    VexaTest::Respostas r;
    QStringList oferecidos;
    // The lookup modal is matched by the lookup module's caption. The callback lists every
    // classification offered, moves to 1.02.001 and confirms, and that row's code, 7, lands in the
    // field.
    r.EsperarModal(QStringLiteral("Locais Físicos"), [&](const TnPedidoModal &p) {
        auto *ds = qobject_cast<TnClientDataSet *>(p.Modelo);
        for (ds->First(); !ds->Eof(); ds->Next())
            oferecidos << ds->FieldByName(QStringLiteral("CLASSIFLOCALFISICO"))->AsString();
        ds->Locate(QStringLiteral("CLASSIFLOCALFISICO"), QStringLiteral("1.02.001"));
        return mrOk;
    });
    // A record is inserted before the search, so the lookup has a row to fill.
    EXPECT_TRUE(m->ExecutarAcao(QStringLiteral("nActFInserir")));
    QStringList focados;
    // Connected after the insert, so only focus moves caused by the search are recorded.
    QObject::connect(m.get(), &TnFormModelo::FocarCampo, [&](const QString &campo) { focados << campo; });
    EXPECT_TRUE(m->Pesquisar(QStringLiteral("CODIGOLOCALFISICO")));
    // Only the selected company's seventeen locations are offered.
    EXPECT_EQ(oferecidos.size(), 17);
    EXPECT_EQ(m->Texto(QStringLiteral("CODIGOLOCALFISICO")), QStringLiteral("7"));
    // The field searched takes the keys typed next.
    EXPECT_EQ(focados, QStringList{QStringLiteral("CODIGOLOCALFISICO")});
    EXPECT_EQ(m->FocoCampo(), QStringLiteral("CODIGOLOCALFISICO"));
    Preencher(*m);
    // If the post fails, the model's last error is printed.
    EXPECT_TRUE(m->Gravar()) << m->UltimoErro().toStdString();
    EXPECT_EQ(Linhas(), QStringLiteral("7=1101"));
    EXPECT_EQ(m->LinhaCount(), 1);
}

TEST_F(FormModulo, ModalFormOkWritesAndCancelDiscards)
{
    // Messages are answered through a Qt responder and forms are shown modally as widgets, so the
    // window script can find frmModal and frmPergunta.
    TnResponderQt responder;
    TnResponderInstalado instalado(&responder);
    Nutilformqt::InstalarFormsModais();
    // Imitates a user's edit: the text, the modified flag and the editingFinished signal together.
    auto digitar = [](QWidget *w, const char *campo, const QString &texto) {
        auto *e = w->findChild<QLineEdit *>(QStringLiteral("ed") + QLatin1String(campo));
        ASSERT_NE(e, nullptr) << campo;
        e->setText(texto);
        e->setModified(true);
        Q_EMIT e->editingFinished();
    };
    auto clicar = [](QWidget *w, const char *botao) {
        w->findChild<QAbstractButton *>(QLatin1String(botao))->click();
    };
    {
        // The script answers the windows in order: the form, the refusal, then the same form
        // again.
        VexaTest::RoteiroJanelas roteiro;
        roteiro.Em(QStringLiteral("frmModal"), [&](QWidget *w) {
            EXPECT_EQ(w->windowTitle(), QStringLiteral("Contas por Local"));
            // A post refused by a required field keeps the window open.
            digitar(w, "CODIGOLOCALFISICO", QStringLiteral("3"));
            clicar(w, "btnOk");
        });
        // The refusal question is closed with its first button, and the form comes back still
        // open.
        roteiro.Em(QStringLiteral("frmPergunta"), [&](QWidget *w) { clicar(w, "btn0"); });
        roteiro.Em(QStringLiteral("frmModal"), [&](QWidget *w) {
            for (const char *c : {"CONTACTBENCFISCAL", "CONTACTBENCSOCIETARIO", "CONTACTBENCJUSTO"})
                digitar(w, c, QStringLiteral("1101"));
            clicar(w, "btnOk");
        });
        // The module is opened and a row appended before the form is shown, so the form starts on
        // a new record.
        TnDMPtr dm = Nutilform::CriarDMNovo(QStringLiteral("TAmostraDMContaLocal"));
        static_cast<TnDMClientDataSet *>(dm.get())->Abrir();
        static_cast<TnDMClientDataSet *>(dm.get())->nClientDataSet()->Append();
        EXPECT_EQ(Ndialogs::ExibirFormModal(dm.get()), mrOk);
    }
    // Only location 3 with account 1101 was written.
    EXPECT_EQ(Linhas(), QStringLiteral("3=1101"));
    {
        VexaTest::RoteiroJanelas roteiro;
        roteiro.Em(QStringLiteral("frmModal"), [&](QWidget *w) {
            // An edit followed by Cancelar leaves the table as it was, so Linhas is unchanged.
            digitar(w, "CONTACTBENCFISCAL", QStringLiteral("2202"));
            clicar(w, "btnCancelar");
        });
        TnDMPtr dm = Nutilform::CriarDMNovo(QStringLiteral("TAmostraDMContaLocal"));
        EXPECT_EQ(Ndialogs::ExibirFormModal(dm.get()), mrCancel);
    }
    EXPECT_EQ(Linhas(), QStringLiteral("3=1101"));
}

// Ok asks the module to confirm, a refusal shown and the window kept; Cancelar
// and Ok both ask the module whether the window may close.
TEST_F(FormModulo, ModalFormOkConfirmedAndClosingAskedOfTheModule)
{
    TnResponderQt responder;
    TnResponderInstalado instalado(&responder);
    Nutilformqt::InstalarFormsModais();
    auto clicar = [](QWidget *w, const char *botao) {
        w->findChild<QAbstractButton *>(QLatin1String(botao))->click();
    };
    TnDMPtr dm = Nutilform::CriarDMNovo(QStringLiteral("TAmostraDMContaLocalConfirmada"));
    auto *modulo = static_cast<TAmostraDMContaLocalConfirmada *>(dm.get());
    QString erro;
    VexaTest::RoteiroJanelas roteiro;
    // First, Cancelar: this is the first close request and it is refused, so the window stays and
    // Fechamentos becomes 1.
    roteiro.Em(QStringLiteral("frmModal"), [&](QWidget *w) { clicar(w, "btnCancelar"); });
    // Ok while Confirmada is false: the module throws, the message appears in a question window,
    // and the form stays open.
    roteiro.Em(QStringLiteral("frmModal"), [&](QWidget *w) { clicar(w, "btnOk"); });
    roteiro.Em(QStringLiteral("frmPergunta"), [&](QWidget *w) {
        for (QLabel *l : w->findChildren<QLabel *>())
            erro += l->text();
        clicar(w, "btn0");
    });
    // Once confirmed, Ok closes the form. That is the second close request, so the count ends at
    // 2, which shows the refused Ok asked for no close.
    roteiro.Em(QStringLiteral("frmModal"), [&](QWidget *w) {
        modulo->Confirmada = true;
        clicar(w, "btnOk");
    });
    EXPECT_EQ(Ndialogs::ExibirFormModal(modulo), mrOk);
    EXPECT_TRUE(erro.contains(QStringLiteral("Distribuição incompleta."))) << erro.toStdString();
    EXPECT_EQ(modulo->Fechamentos, 2);
    EXPECT_FALSE(modulo->FecharForm);
}

TEST_F(FormModulo, OpeningFromTheMenuChecksRightThenSelection)
{
    // An administrator is created first. The operator, code 50, is then inserted as an active
    // non-administrator with the hash and salt that Guardar returned.
    NesquemaAdministrador::CriarAdministrador(Conexao(), QStringLiteral("admin"), QStringLiteral("s3nha-Adm"));
    const Nsenha::TSenhaGuardada s = Nsenha::Guardar(QStringLiteral("s3nha-Op"));
    Nutildb::ExecutarSQLDireto(QStringLiteral("INSERT INTO USUARIO (CODIGOUSUARIO, NOMEUSUARIO, SENHAHASH, SENHASALT, "
                                              "ADMINISTRADOR, ATIVO) VALUES (50, 'operador', :H, :S, '0', '1')"),
                               {s.Hash, s.Salt});
    Ndireito::Login(QStringLiteral("operador"), QStringLiteral("s3nha-Op"));
    TnActionList acoes;
    Nmenu::GerarAcoes(acoes, {}, {12});
    TnFrmMenuOstrane menu;
    menu.Montar(&acoes);
    // Counts the visual forms that were opened as children of the menu.
    auto janelas = [&] { return menu.findChildren<TnFrmVisual *>().size(); };
    {
        VexaTest::Respostas r;
        const QString recusa = QStringLiteral("O usuário operador não tem direito de acesso a \"Contas por Local\".");
        // The refusal is expected twice. Once from AbrirClasse, whose lower-case class name still
        // resolves, and once from the menu action.
        r.Esperar(recusa, 0).Esperar(recusa, 0);
        EXPECT_FALSE(menu.AbrirClasse(QStringLiteral("tamostradmcontalocal")));
        // The menu entry refuses before the program's handler runs.
        menu.findChild<QAction *>(QStringLiteral("actTAmostraDMContaLocal"))->trigger();
        EXPECT_EQ(janelas(), 0);
    }
    // Grants the right by the action's object name. The test logs in again so the new grant
    // applies.
    Nutildb::ExecutarSQLDireto(
        QStringLiteral("INSERT INTO USUARIODIREITO (CODIGOUSUARIO, NOMEACAO) VALUES (50, 'actTAmostraDMContaLocal')"));
    Ndireito::Login(QStringLiteral("operador"), QStringLiteral("s3nha-Op"));
    {
        VexaTest::Respostas r;
        r.Esperar(QStringLiteral("Selecione antes de continuar: CodigoEmpresa."), 0);
        // With no company selected the selection check refuses; after company 1 is set, the same
        // class opens.
        Selecao().LimparEmpresa();
        EXPECT_FALSE(menu.AbrirClasse(QStringLiteral("TAmostraDMContaLocal")));
        Selecao().SetCodigoEmpresa(1);
        EXPECT_TRUE(menu.AbrirClasse(QStringLiteral("TAmostraDMContaLocal")));
        // A name that is not registered gives its own message.
        r.Esperar(QStringLiteral("Classe não registrada: TNaoExiste"), 0);
        EXPECT_FALSE(menu.AbrirClasse(QStringLiteral("TNaoExiste")));
    }
    // Only the one successful opening left a form.
    EXPECT_EQ(janelas(), 1);
}

} // namespace

TEST_F(FormModulo, ARecordFormIsARegisterFormAndAGridConsultIsNot)
{
    TnDMPtr dm = Nutilform::CriarDMNovo(QStringLiteral("TAmostraDMContaLocal"));
    auto *t = static_cast<TnDMClientDataSet *>(dm.get());
    // The default kind yields a register form. Setting TipoForm to ntfConGrid on the same module
    // yields a form that is not one; each temporary form is destroyed at the end of its statement.
    EXPECT_NE(qobject_cast<TnFrmCadastro *>(Nutilformqt::CriarFormModulo(t).get()), nullptr);
    t->TipoForm = ntfConGrid;
    EXPECT_EQ(qobject_cast<TnFrmCadastro *>(Nutilformqt::CriarFormModulo(t).get()), nullptr);
}
