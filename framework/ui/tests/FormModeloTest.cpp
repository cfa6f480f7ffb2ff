// The table form's model over a sample dataset, real windows of it (focus and
// Tab order, the grid's current column), and a result grid's current column.

#include "EnField.h"
#include "Kxsfuncoes_u.h"
#include "TnClientDataSet.h"
#include "TnDMPowerParamGrid.h"
#include "TnFormModelo.h"
#include "TnFrmVisDataSet.h"
#include "TnGradeDataSet.h"
#include "VexaTestRespostas.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDate>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QTabWidget>
#include <QTableView>
#include <gtest/gtest.h>

namespace {

// A small register: a required description checked before post, a value whose
// size disables the date, a month/year, a value list and a memo.
class Amostra {
public:
    Amostra()
    {
        // CODIGO is the only field required from the start, so the window's label for it reads
        // "CODIGO *" and its editor model reports Requerido.
        ds.AddField(QStringLiteral("CODIGO"), ftLargeint)->Required = true;
        ds.AddField(QStringLiteral("DESCRICAO"), ftString, 40)->SetDisplayLabel(QStringLiteral("Descrição"));
        TnField *valor = ds.AddField(QStringLiteral("VALOR"), ftFloat);
        // With this format the grid shows the typed "12,5" as "12,50".
        valor->DisplayFormat = QStringLiteral("#,##0.00");
        ds.AddField(QStringLiteral("DATA"), ftDate);
        // The month/year format makes this an MesAno editor: "03/2024" is stored as 1 March 2024
        // and "13/2024" is refused.
        ds.AddField(QStringLiteral("COMPET"), ftDate)->DisplayFormat = QStringLiteral("mm/yyyy");
        ds.AddField(QStringLiteral("SITUACAO"), ftString, 1);
        ds.AddField(QStringLiteral("OBS"), ftMemo);
        ds.AddField(QStringLiteral("ATIVO"), ftBoolean);
        ds.CreateDataSet();
        // Runs on each change of VALOR and sets both rules from one strict comparison: 150 makes
        // DATA read-only and OBS required, 50 clears both, and 100,01 sets them again. A value of
        // exactly 100 leaves DATA editable. The lambda captures this, so it always reads the
        // dataset of the object that built it.
        valor->OnChange = [this](TnField *f) {
            ds.FieldByName(QStringLiteral("DATA"))->ReadOnly = f->AsFloat() > 100;
            ds.FieldByName(QStringLiteral("OBS"))->Required = f->AsFloat() > 100;
        };
        // Blank or space-only descriptions are rejected, because of trimmed(). The EnField names
        // DESCRICAO, which lets the model put the focus there and keep the record in insert state.
        ds.BeforePost = [](TnClientDataSet *d) {
            if (d->FieldByName(QStringLiteral("DESCRICAO"))->AsString().trimmed().isEmpty())
                throw EnField(QStringLiteral("DESCRICAO"), QStringLiteral("Informe a descrição."));
        };
        // The field name is compared case-insensitively, which is why "situacao" also gets the
        // list. Each entry reads shown text = stored value, so "Baixado" is saved as "B". Every
        // other field gets an empty string and so has no list.
        ligacao.Lista = [](const QString &campo) {
            return campo.compare(QLatin1String("SITUACAO"), Qt::CaseInsensitive) == 0
                       ? QStringLiteral("Ativo=A;Baixado=B")
                       : QString();
        };
    }
    TnClientDataSet ds;
    TnLigacaoModulo ligacao;
};

} // namespace

TEST(FormModelo, EditorKindFollowsTheField)
{
    Amostra a;
    TnFormModelo m(&a.ds, a.ligacao);
    // The editor kind comes from the field's type, except where a list exists: SITUACAO is an
    // ftString with a list and gets a Combo. ftLargeint gives Inteiro, ftFloat gives Numero and
    // ftBoolean gives SimNao.
    const QList<QPair<const char *, TnTipoEditor>> casos = {
        {"CODIGO", TnTipoEditor::Inteiro}, {"DESCRICAO", TnTipoEditor::Texto}, {"VALOR", TnTipoEditor::Numero},
        {"DATA", TnTipoEditor::Data},      {"COMPET", TnTipoEditor::MesAno},   {"SITUACAO", TnTipoEditor::Combo},
        {"OBS", TnTipoEditor::Memo},       {"ATIVO", TnTipoEditor::SimNao},
    };
    for (const auto &[campo, tipo] : casos) {
        const TnEditorModelo *e = m.Editor(QString::fromLatin1(campo));
        ASSERT_NE(e, nullptr) << campo;
        EXPECT_EQ(e->Tipo, tipo) << campo;
    }
    // A lower-case name finds the same editor, and its items are the texts before each "=".
    EXPECT_EQ(m.Editor(QStringLiteral("situacao"))->Itens, QStringList({"Ativo", "Baixado"}));
    EXPECT_TRUE(m.Editor(QStringLiteral("CODIGO"))->Requerido);
    EXPECT_EQ(m.Editor(QStringLiteral("DESCRICAO"))->Rotulo, QStringLiteral("Descrição"));
    // With no fixed fields or pages, the focus starts on the first field added.
    EXPECT_EQ(m.FocoCampo(), QStringLiteral("CODIGO"));
}

TEST(FormModelo, InsertFieldErrorFocusesTheFieldThenPost)
{
    Amostra a;
    TnFormModelo m(&a.ds, a.ligacao);
    VexaTest::Respostas r;
    // The message from BeforePost is answered with button 0 when it is shown.
    r.Esperar(QStringLiteral("Informe a descrição."), 0);

    EXPECT_TRUE(m.ExecutarAcao(QStringLiteral("nActFInserir")));
    EXPECT_TRUE(m.Acao(QStringLiteral("nActFGravar"))->Habilitado);
    // The test expects Inserir to stay enabled while a record is being inserted.
    EXPECT_FALSE(m.Acao(QStringLiteral("nActFInserir"))->Habilitado == false);
    EXPECT_TRUE(m.DefinirTexto(QStringLiteral("CODIGO"), QStringLiteral("7")));
    // The decimal comma is accepted here; the stored value is 12.5.
    EXPECT_TRUE(m.DefinirTexto(QStringLiteral("VALOR"), QStringLiteral("12,5")));
    EXPECT_TRUE(m.DefinirTexto(QStringLiteral("COMPET"), QStringLiteral("03/2024")));
    EXPECT_TRUE(m.DefinirTexto(QStringLiteral("SITUACAO"), QStringLiteral("Baixado")));
    // "Sim" is the text that sets the boolean to true.
    EXPECT_TRUE(m.DefinirTexto(QStringLiteral("ATIVO"), QStringLiteral("Sim")));

    // The save fails because DESCRICAO is empty. The model keeps the error text and moves the
    // focus to that field, and the dataset stays in dsInsert.
    EXPECT_FALSE(m.Gravar());
    EXPECT_EQ(m.FocoCampo(), QStringLiteral("DESCRICAO"));
    EXPECT_EQ(m.UltimoErro(), QStringLiteral("Informe a descrição."));
    EXPECT_EQ(a.ds.State(), dsInsert);

    EXPECT_TRUE(m.DefinirTexto(QStringLiteral("DESCRICAO"), QStringLiteral("Torno")));
    EXPECT_TRUE(m.Gravar());
    EXPECT_EQ(a.ds.State(), dsBrowse);
    EXPECT_EQ(a.ds.RecordCount(), 1);
    EXPECT_EQ(a.ds.FieldByName(QStringLiteral("SITUACAO"))->AsString(), QStringLiteral("B"));
    EXPECT_EQ(a.ds.FieldByName(QStringLiteral("COMPET"))->AsDate(), QDate(2024, 3, 1));
    EXPECT_TRUE(a.ds.FieldByName(QStringLiteral("ATIVO"))->AsBoolean());
    EXPECT_EQ(m.Texto(QStringLiteral("COMPET")), QStringLiteral("03/2024"));
    EXPECT_EQ(m.Texto(QStringLiteral("SITUACAO")), QStringLiteral("Baixado"));
    EXPECT_EQ(m.Texto(QStringLiteral("ATIVO")), QStringLiteral("Sim"));
    ASSERT_EQ(m.LinhaCount(), 1);
    EXPECT_EQ(m.LinhaAtual(), 0);
    // The column is looked up by name through Colunas(), so the check does not depend on column
    // order.
    EXPECT_EQ(m.Celula(0, int(m.Colunas().indexOf(QStringLiteral("VALOR")))), QStringLiteral("12,50"));
    EXPECT_FALSE(m.Acao(QStringLiteral("nActFGravar"))->Habilitado);
}

TEST(FormModelo, RulesAreReappliedAsValuesChange)
{
    Amostra a;
    TnFormModelo m(&a.ds, a.ligacao);
    // Each case gives a value and whether DATA should then accept text; the cases are traced at
    // the OnChange handler.
    const QList<QPair<QString, bool>> casos = {{"150", false}, {"50", true}, {"100,01", false}};
    for (const auto &[valor, dataHabilitada] : casos) {
        ASSERT_TRUE(m.DefinirTexto(QStringLiteral("VALOR"), valor));
        EXPECT_EQ(m.Editor(QStringLiteral("DATA"))->Habilitado, dataHabilitada) << valor.toStdString();
        EXPECT_EQ(m.Editor(QStringLiteral("OBS"))->Requerido, !dataHabilitada) << valor.toStdString();
        // Writing to DATA succeeds only while the field is not read-only.
        EXPECT_EQ(m.DefinirTexto(QStringLiteral("DATA"), QStringLiteral("01/02/2024")), dataHabilitada);
    }
}

TEST(FormModelo, BadTextsAreRefusedAndFocused)
{
    Amostra a;
    TnFormModelo m(&a.ds, a.ligacao);
    VexaTest::Respostas r;
    // Each expectation matches any message that contains the given text. There is one per refused
    // text, and they are met in this order.
    r.EsperarContendo(QStringLiteral("13/2024"), 0).EsperarContendo(QStringLiteral("abc"), 0);
    EXPECT_FALSE(m.DefinirTexto(QStringLiteral("COMPET"), QStringLiteral("13/2024")));
    // A refused text moves the focus to its field.
    EXPECT_EQ(m.FocoCampo(), QStringLiteral("COMPET"));
    EXPECT_FALSE(m.DefinirTexto(QStringLiteral("VALOR"), QStringLiteral("abc")));
    // A refused number leaves the field null, not zero.
    EXPECT_TRUE(a.ds.FieldByName(QStringLiteral("VALOR"))->IsNull());
}

TEST(FormModelo, DeleteAsksAndNavigationFollowsTheCursor)
{
    Amostra a;
    for (int i = 1; i <= 3; ++i) {
        a.ds.Append();
        a.ds.FieldByName(QStringLiteral("CODIGO"))->SetAsInteger(i);
        a.ds.FieldByName(QStringLiteral("DESCRICAO"))->SetAsString(QStringLiteral("Bem %1").arg(i));
        a.ds.Post();
    }
    TnFormModelo m(&a.ds, a.ligacao);
    // On the first row there is no previous row, so Anterior is disabled.
    m.Primeiro();
    EXPECT_FALSE(m.Acao(QStringLiteral("nActFAnterior"))->Habilitado);
    // IrParaLinha moves the dataset's cursor as well: row 1 is the record with CODIGO 2.
    EXPECT_TRUE(m.IrParaLinha(1));
    EXPECT_EQ(a.ds.FieldByName(QStringLiteral("CODIGO"))->AsInteger(), 2);

    VexaTest::Respostas r;
    // The same question is asked twice. Answer 1 refuses the first delete and answer 0 accepts the
    // second.
    r.Esperar(QStringLiteral("Confirma a exclusão do registro?"), 1)
        .Esperar(QStringLiteral("Confirma a exclusão do registro?"), 0);
    EXPECT_FALSE(m.Excluir());
    EXPECT_EQ(a.ds.RecordCount(), 3);
    EXPECT_TRUE(m.Excluir());
    EXPECT_EQ(a.ds.RecordCount(), 2);
    EXPECT_EQ(m.LinhaCount(), 2);
    // After one of the three rows is deleted, the last row is index 1, and Proximo is disabled
    // there.
    m.Ultimo();
    EXPECT_EQ(m.LinhaAtual(), 1);
    EXPECT_FALSE(m.Acao(QStringLiteral("nActFProximo"))->Habilitado);
}

// A long register: the grid's rows follow the dataset's order, read on demand
// far from the current row; the row being edited or inserted shows the typed
// values, and a posted row takes its place in the order.
TEST(FormModelo, TheGridReadsTheRowsItShowsInTheDatasetsOrder)
{
    Amostra a;
    const int n = 500;
    for (int i = 1; i <= n; ++i) {
        a.ds.Append();
        a.ds.FieldByName(QStringLiteral("CODIGO"))->SetAsInteger(i);
        a.ds.FieldByName(QStringLiteral("DESCRICAO"))->SetAsString(QStringLiteral("Bem %1").arg(i));
        a.ds.Post();
    }
    // With a descending index, row r holds CODIGO n - r: row 0 is 500 and row 499 is 1.
    a.ds.AddIndex(QStringLiteral("DESC"), QStringLiteral("CODIGO"), ixDescending);
    a.ds.SetIndexName(QStringLiteral("DESC"));
    TnFormModelo m(&a.ds, a.ligacao);
    m.Primeiro();
    // Primeiro followed by Proximo leaves the current row at 1.
    m.Proximo();
    ASSERT_EQ(m.LinhaCount(), n);
    EXPECT_EQ(m.LinhaAtual(), 1);

    const int descricao = int(m.Colunas().indexOf(QStringLiteral("DESCRICAO")));
    const int codigo = int(m.Colunas().indexOf(QStringLiteral("CODIGO")));
    // Rows far from the cursor are read as well, and row 19 is read again after them; in each case
    // CODIGO and DESCRICAO must both match n - r.
    for (int linha : {0, 1, 19, 250, 499, 19}) {
        EXPECT_EQ(m.Celula(linha, codigo), QString::number(n - linha));
        EXPECT_EQ(m.Celula(linha, descricao), QStringLiteral("Bem %1").arg(n - linha));
    }
    // A row past the end, or a column that does not exist, gives an empty string rather than
    // failing.
    EXPECT_EQ(m.Celula(n, descricao), QString());
    EXPECT_EQ(m.Celula(0, 99), QString());

    ASSERT_TRUE(m.IrParaLinha(400));
    // Row 400 in descending order is CODIGO 500 - 400 = 100.
    EXPECT_EQ(a.ds.FieldByName(QStringLiteral("CODIGO"))->AsInteger(), n - 400);
    EXPECT_EQ(m.LinhaAtual(), 400);
    EXPECT_TRUE(m.DefinirTexto(QStringLiteral("DESCRICAO"), QStringLiteral("Alterado")));
    // The edited row shows the typed text before it is posted, while its neighbour keeps the
    // stored text.
    EXPECT_EQ(m.Celula(400, descricao), QStringLiteral("Alterado"));
    EXPECT_EQ(m.Celula(399, descricao), QStringLiteral("Bem %1").arg(n - 399));
    // Cancelar discards the edit, and the cell shows the stored description again.
    m.Cancelar();
    EXPECT_EQ(m.Celula(400, descricao), QStringLiteral("Bem %1").arg(n - 400));

    // During the insert, the new row is counted at the end, as index n = 500.
    m.Inserir();
    EXPECT_EQ(m.LinhaCount(), n + 1);
    EXPECT_EQ(m.LinhaAtual(), n);
    EXPECT_TRUE(m.DefinirTexto(QStringLiteral("CODIGO"), QStringLiteral("1000")));
    EXPECT_EQ(m.Celula(n, codigo), QStringLiteral("1000"));
    EXPECT_TRUE(m.DefinirTexto(QStringLiteral("DESCRICAO"), QStringLiteral("Novo")));
    EXPECT_TRUE(m.Gravar());
    EXPECT_EQ(m.LinhaCount(), n + 1);
    // CODIGO 1000 is the highest, so in descending order the posted row becomes row 0 and the old
    // top record, 500, moves to row 1.
    EXPECT_EQ(m.LinhaAtual(), 0);
    EXPECT_EQ(m.Celula(0, descricao), QStringLiteral("Novo"));
    EXPECT_EQ(m.Celula(1, codigo), QString::number(n));
}

TEST(FrmVisDataSet, WindowRendersTheModelAndFocusesTheFieldInError)
{
    Amostra a;
    TnFormModelo m(&a.ds, a.ligacao);
    TnFrmVisDataSet w(&m);
    w.show();
    VexaTest::Respostas r;
    r.Esperar(QStringLiteral("Informe a descrição."), 0);

    // Triggering the window's QAction runs the same step as ExecutarAcao.
    w.findChild<QAction *>(QStringLiteral("nActFInserir"))->trigger();
    auto *codigo = w.findChild<QLineEdit *>(QStringLiteral("edCODIGO"));
    ASSERT_NE(codigo, nullptr);
    codigo->setText(QStringLiteral("9"));
    codigo->setModified(true);
    // The text is left as a user's edit would leave it, and editingFinished then passes it to the
    // model; the test expects it to be stored as CODIGO 9.
    Q_EMIT codigo->editingFinished();
    EXPECT_EQ(a.ds.FieldByName(QStringLiteral("CODIGO"))->AsInteger(), 9);
    EXPECT_EQ(w.findChild<QLabel *>(QStringLiteral("lblCODIGO"))->text(), QStringLiteral("CODIGO *"));

    w.findChild<QAction *>(QStringLiteral("nActFGravar"))->trigger();
    // The save refused for DESCRICAO puts the window's focus on that field's line edit.
    EXPECT_EQ(w.focusWidget(), w.findChild<QLineEdit *>(QStringLiteral("edDESCRICAO")));

    // A value of 500 is above 100, so the DATA editor is disabled and OBS becomes required. That
    // is why OBS is filled before the second save.
    m.DefinirTexto(QStringLiteral("VALOR"), QStringLiteral("500"));
    EXPECT_FALSE(w.findChild<QLineEdit *>(QStringLiteral("edDATA"))->isEnabled());
    m.DefinirTexto(QStringLiteral("DESCRICAO"), QStringLiteral("Prensa"));
    m.DefinirTexto(QStringLiteral("OBS"), QStringLiteral("Usada"));
    w.findChild<QAction *>(QStringLiteral("nActFGravar"))->trigger();
    EXPECT_EQ(a.ds.State(), dsBrowse);
    EXPECT_EQ(w.Grade()->model()->rowCount(), 1);
    // Grid column 1 holds DESCRICAO, the second field added.
    EXPECT_EQ(w.Grade()->model()->index(0, 1).data().toString(), QStringLiteral("Prensa"));
}

// A record panel shorter than its fields: a field refused at the save is
// scrolled into view with the focus, as a refused parameter is in a process
// panel.
TEST(FrmVisDataSet, AFieldRefusedBelowTheVisiblePartIsScrolledIntoView)
{
    Amostra a;
    // This replaces the description check with a check on ATIVO, so only an empty ATIVO refuses
    // the save here.
    a.ds.BeforePost = [](TnClientDataSet *d) {
        if (d->FieldByName(QStringLiteral("ATIVO"))->IsNull())
            throw EnField(QStringLiteral("ATIVO"), QStringLiteral("Informe se está ativo."));
    };
    TnFormModelo m(&a.ds, a.ligacao);
    TnFrmVisDataSet w(&m);
    // At a height of 300 the panel is shorter than its fields, so ATIVO, the last field, starts
    // out of view.
    w.resize(640, 300);
    w.show();
    QApplication::processEvents();
    auto *rolagem = w.findChild<QScrollArea *>();
    ASSERT_NE(rolagem, nullptr);
    QWidget *ativo = w.findChild<QComboBox *>(QStringLiteral("edATIVO"));
    ASSERT_NE(ativo, nullptr);
    auto visivel = [&] {
        // The editor's top is mapped into the viewport's coordinates. It counts as visible only
        // when the whole editor fits between the viewport's top and bottom.
        const QPoint topo = ativo->mapTo(rolagem->viewport(), QPoint(0, 0));
        return topo.y() >= 0 && topo.y() + ativo->height() <= rolagem->viewport()->height();
    };
    ASSERT_FALSE(visivel());

    m.ExecutarAcao(QStringLiteral("nActFInserir"));
    m.DefinirTexto(QStringLiteral("CODIGO"), QStringLiteral("9"));
    m.DefinirTexto(QStringLiteral("DESCRICAO"), QStringLiteral("Prensa"));
    QApplication::processEvents();
    // Filling the other fields alone must not scroll ATIVO into view.
    ASSERT_FALSE(visivel());
    {
        VexaTest::Respostas r;
        r.Esperar(QStringLiteral("Informe se está ativo."), 0);
        EXPECT_FALSE(m.Gravar());
    }
    // The scroll and the focus change are checked only after pending events have run.
    QApplication::processEvents();
    EXPECT_EQ(m.FocoCampo(), QStringLiteral("ATIVO"));
    EXPECT_EQ(w.focusWidget(), ativo);
    EXPECT_TRUE(visivel());
}

namespace {

// The editor Tab moves to from `w`, as Qt walks the focus chain.
QWidget *ProximoTab(QWidget *w)
{
    // The loop follows nextInFocusChain until it is back at w. It skips widgets that take no Tab
    // focus, that are hidden within the window (such as editors on a page that is not shown) or
    // that are disabled. If no widget qualifies, w itself is returned.
    QWidget *janela = w->window();
    for (QWidget *p = w->nextInFocusChain(); p != w; p = p->nextInFocusChain())
        if ((p->focusPolicy() & Qt::TabFocus) && p->isVisibleTo(janela) && p->isEnabled())
            return p;
    return w;
}

void Foco(QWidget *ed, QEvent::Type tipo, Qt::FocusReason motivo = Qt::TabFocusReason)
{
    // The event is sent straight to the editor and does not move the real focus. The reason
    // defaults to a Tab, which the window treats as leaving the editor.
    QFocusEvent ev(tipo, motivo);
    QApplication::sendEvent(ed, &ev);
}

} // namespace

TEST(FrmCadScrollBox, TabFollowsTheEditorsAndTheFocusGoesToTheModelsField)
{
    Amostra a;
    TnFormModelo m(&a.ds, a.ligacao);
    // DESCRICAO is declared fixed, so it comes before CODIGO in both the focus and the Tab order.
    m.CamposFixos = {QStringLiteral("DESCRICAO")};
    TnPaginaModelo *pagina = m.CriarPagina(QStringLiteral("Valores"));
    // VALOR and DATA move to the "Valores" page. Because that page is not shown, ProximoTab skips
    // them and they drop out of the order checked below.
    m.MoverCampo(QStringLiteral("VALOR"), pagina);
    m.MoverCampo(QStringLiteral("DATA"), pagina);
    // The fixed fields stand above the others.
    m.FocarPrimeiroCampo();
    EXPECT_EQ(m.FocoCampo(), QStringLiteral("DESCRICAO"));

    TnFrmCadScrollBox w(&m);
    w.show();
    EXPECT_EQ(w.focusWidget(), w.EditorCampo(QStringLiteral("DESCRICAO")));
    QStringList ordem;
    QWidget *ed = w.EditorCampo(QStringLiteral("DESCRICAO"));
    // Six steps from DESCRICAO cover the six editors on the shown page, in the order expected on
    // the next line.
    for (int i = 0; i < 6; ++i, ed = ProximoTab(ed))
        ordem << ed->objectName();
    EXPECT_EQ(ordem.join(QLatin1Char(',')), QStringLiteral("edDESCRICAO,edCODIGO,edCOMPET,edSITUACAO,edOBS,edATIVO"));

    // A field refused on another page brings that page forward with the focus.
    VexaTest::Respostas r;
    r.EsperarContendo(QStringLiteral("abc"), 0);
    EXPECT_FALSE(m.DefinirTexto(QStringLiteral("VALOR"), QStringLiteral("abc")));
    // The model's page index stays 0, while the window's tabs show index 1, the Valores page, with
    // VALOR focused.
    EXPECT_EQ(m.PaginaAtual(), 0);
    EXPECT_EQ(w.Paginas()->currentIndex(), 1);
    EXPECT_EQ(w.focusWidget(), w.EditorCampo(QStringLiteral("VALOR")));
}

TEST(FrmCadScrollBox, LeavingAnEditorConfirmsItsTextBeforeTheExitStep)
{
    Amostra a;
    QStringList passos;
    // Entering logs "+field" and leaving logs "-field=stored value". The log therefore shows
    // whether the text had already been written when Sair ran.
    a.ligacao.Entrar = [&](const QString &c) { passos << QStringLiteral("+") + c; };
    a.ligacao.Sair = [&](const QString &c) {
        passos << QStringLiteral("-%1=%2").arg(c, a.ds.FieldByName(c)->AsString());
    };
    TnFormModelo m(&a.ds, a.ligacao);
    TnFrmCadScrollBox w(&m);
    w.show();
    auto *descricao = qobject_cast<QLineEdit *>(w.EditorCampo(QStringLiteral("DESCRICAO")));
    Foco(descricao, QEvent::FocusIn);
    EXPECT_EQ(m.FocoCampo(), QStringLiteral("DESCRICAO"));
    descricao->setText(QStringLiteral("Torno"));
    descricao->setModified(true);
    // A box taking the focus for a moment is no leaving.
    Foco(descricao, QEvent::FocusOut, Qt::ActiveWindowFocusReason);
    Foco(descricao, QEvent::FocusOut);
    // The editingFinished that follows the Tab exit adds no second exit step. The expected log has
    // a single "-DESCRICAO", and it already carries Torno.
    Q_EMIT descricao->editingFinished();
    EXPECT_EQ(passos.join(QLatin1Char(',')), QStringLiteral("+DESCRICAO,-DESCRICAO=Torno"));
    EXPECT_EQ(a.ds.FieldByName(QStringLiteral("DESCRICAO"))->AsString(), QStringLiteral("Torno"));
}

TEST(FrmVisDataSet, TheGridsCurrentColumnIsTheFocusedField)
{
    Amostra a;
    for (int i = 1; i <= 2; ++i) {
        a.ds.Append();
        a.ds.FieldByName(QStringLiteral("CODIGO"))->SetAsInteger(i);
        a.ds.FieldByName(QStringLiteral("DESCRICAO"))->SetAsString(QStringLiteral("Bem %1").arg(i));
        a.ds.Post();
    }
    TnFormModelo m(&a.ds, a.ligacao);
    TnFrmVisDataSet w(&m);
    w.show();
    const int valor = int(m.Colunas().indexOf(QStringLiteral("VALOR")));
    const int data = int(m.Colunas().indexOf(QStringLiteral("DATA")));
    {
        VexaTest::Respostas r;
        r.EsperarContendo(QStringLiteral("abc"), 0);
        // The refused VALOR takes the focus, and the grid's current cell moves to that field's
        // column on the current row.
        EXPECT_FALSE(m.DefinirTexto(QStringLiteral("VALOR"), QStringLiteral("abc")));
    }
    EXPECT_EQ(w.Grade()->currentIndex().column(), valor);
    EXPECT_EQ(w.Grade()->currentIndex().row(), m.LinhaAtual());
    // Clicking a grid cell makes its field the focused one and its row the current one.
    Q_EMIT w.Grade()->clicked(w.Grade()->model()->index(0, data));
    EXPECT_EQ(m.FocoCampo(), QStringLiteral("DATA"));
    EXPECT_EQ(m.LinhaAtual(), 0);
}

TEST(GradeDataSet, TheViewFollowsTheGridsCurrentColumnAndTheUsersCell)
{
    TnClientDataSet ds;
    for (const char *c : {"A", "B", "C", "D"})
        ds.AddField(QLatin1String(c), ftInteger);
    // With B hidden, the view's columns 0, 1 and 2 are A, C and D.
    ds.FieldByName(QStringLiteral("B"))->Visible = false;
    ds.CreateDataSet();
    for (int i = 1; i <= 2; ++i) {
        ds.Append();
        ds.FieldByName(QStringLiteral("A"))->SetAsInteger(i);
        ds.Post();
    }
    TnModeloGrid grid;
    grid.DataSet = &ds;
    TnGradeDataSet modelo(&grid);
    modelo.Recarregar();
    QTableView v;
    v.setModel(&modelo);
    // This ties the view's current column to grid.ColunaAtual in both directions.
    modelo.SeguirColunaAtual(&v);

    v.setCurrentIndex(modelo.index(1, 0));
    // With true, the column after A among the visible ones, C, becomes current both in the grid
    // and in the view (column 1).
    Kxsfuncoes_u::SetarFocoColunaGrid(grid, QStringLiteral("A"), true);
    EXPECT_EQ(grid.ColunaAtual, QStringLiteral("C"));
    EXPECT_EQ(v.currentIndex(), modelo.index(1, 1));
    // A cell the user picks in column 2 sets ColunaAtual to D.
    v.setCurrentIndex(modelo.index(0, 2));
    EXPECT_EQ(grid.ColunaAtual, QStringLiteral("D"));
    // After a reload the first cell the view takes is on the grid's column.
    modelo.Recarregar();
    v.selectRow(1);
    // After the reload, selecting row 1 lands on column 2, the grid's current column D, rather
    // than on column 0.
    EXPECT_EQ(v.currentIndex(), modelo.index(1, 2));
    Kxsfuncoes_u::SetarFocoColunaGrid(grid, QStringLiteral("D"), false);
    // With false, starting from D, the test expects the view to go to column 1, C.
    EXPECT_EQ(v.currentIndex(), modelo.index(1, 1));
}
