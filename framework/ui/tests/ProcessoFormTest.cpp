// Process forms on offscreen windows: the parameter panel's editors and rules,
// the run from the form with its message tree, a grid process with its totals
// row and its CSV and PDF, a tab process's editable grid with the pending
// mark, and the parameter dialogs.

#include "EnErro.h"
#include "Nutildicionario.h"
#include "Nutilform.h"
#include "TnDMClientDataSet.h"
#include "Nutildb.h"
#include "Nutilinclusao.h"
#include "Nutilformprocesso.h"
#include "Nutilformqt.h"
#include "TnClientDataSet.h"
#include "TnDMPowerParamTab.h"
#include "TnFrmDlgScrollBox.h"
#include "TnFrmPowerParam.h"
#include "TnGradeDataSet.h"
#include "TnMsgTreeLista.h"
#include "TnPainelMensagens.h"
#include "TnPainelParametros.h"
#include "TnPowerParam.h"
#include "TnResponderQt.h"
#include "VexaTestBanco.h"
#include "VexaTestRespostas.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QTabWidget>
#include <QScrollArea>
#include <QTableView>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>
#include <gtest/gtest.h>

#include <functional>

namespace {

// A process with every editor kind the tests use. pArquivo is enabled and
// required only for destination 1 (file); pPasta is shown only for
// destination 2. Code 99 fails validation; the run writes a row and reports.
class TVexaDPTesteForm : public TnDMPowerParam {
public:
    // Builds the panel in order: company, destination, file, folder, branch, date, period and
    // rate. ListaItens pairs "text=value", so the combo item "Arquivo" carries the data "1" that
    // the rules test finds with findData.
    TVexaDPTesteForm()
    {
        npqPowerParam->Caption = QStringLiteral("Processo de Teste");
        auto *empresa = npqPowerParam->Add(QStringLiteral("pCodigoEmpresa"), QStringLiteral("Empresa"), TnTipoParam::Inteiro);
        empresa->SetRequired(true);
        auto *destino = npqPowerParam->Add(QStringLiteral("pDestino"), QStringLiteral("Destino"), TnTipoParam::Combo);
        destino->ListaItens = QStringLiteral("Banco=0;Arquivo=1;Pasta=2");
        auto *arquivo = npqPowerParam->Add(QStringLiteral("pArquivo"), QStringLiteral("Arquivo"), TnTipoParam::ArquivoSalvar);
        // Both the enabled and the required rule read pDestino through the same IGUAL expression.
        // pArquivo therefore turns editable and gains its " *" together, only for destination 1.
        arquivo->SetExpressaoEnabled(QStringLiteral("IGUAL(PDESTINO, 1)"));
        arquivo->SetExpressaoRequired(QStringLiteral("IGUAL(PDESTINO, 1)"));
        auto *pasta = npqPowerParam->Add(QStringLiteral("pPasta"), QStringLiteral("Pasta"), TnTipoParam::Diretorio);
        pasta->SetExpressaoExtra(QStringLiteral("IGUAL(PDESTINO, 2)"));
        auto *filiais = npqPowerParam->Add(QStringLiteral("pCodigoEstab"), QStringLiteral("Filial"), TnTipoParam::Lookup);
        filiais->MultiplaSelecao = true;
        npqPowerParam->Add(QStringLiteral("pData"), QStringLiteral("Data"), TnTipoParam::Data);
        npqPowerParam->Add(QStringLiteral("pPeriodo"), QStringLiteral("Período"), TnTipoParam::MesAno);
        npqPowerParam->Add(QStringLiteral("pTaxa"), QStringLiteral("Taxa"), TnTipoParam::Numero);
    }
    // The base checks run first. Company 99 then adds an error node, which stops the run before
    // Executar; the run test sees no row written and only that message in the tree.
    void ValidarDado() override
    {
        TnDMPowerParam::ValidarDado();
        if (Param(QStringLiteral("pCodigoEmpresa"))->AsInteger() == 99)
            GetMsgTreeLista()->MsgTree(ntMsgErro, QStringLiteral("Empresa 99 não pode ser processada."));
    }
    // After the base run, writes the company into TESTEFORM. It then builds the tree the form
    // shows: an information node "Empresa N" with one confirmation node under it. DepoisDeGravar,
    // when set, runs last.
    void Executar() override
    {
        TnDMPowerParam::Executar();
        Nutildb::ExecutarSQLDireto(QStringLiteral("INSERT INTO TESTEFORM (CODIGO) VALUES (:pCodigo)"),
                                   QVariantMap{{QStringLiteral("pCodigo"), Param(QStringLiteral("pCodigoEmpresa"))->AsInteger()}});
        TnMsgNode *empresa = GetMsgTreeLista()->MsgTree(ntMsgInformacao, QStringLiteral("Empresa %1").arg(Param(QStringLiteral("pCodigoEmpresa"))->AsString()));
        GetMsgTreeLista()->MsgTree(ntMsgConfirmacao, QStringLiteral("Processado com sucesso!"), empresa);
        if (DepoisDeGravar)
            DepoisDeGravar();
    }
    // What the run does last (an item written off leaving its lookup).
    std::function<void()> DepoisDeGravar;
};

// Item 1's description holds ";" for the CSV quoting check. Values 1234.5 + 0.1 + 0.2 give the
// 1.234,80 total, and quantities 2 + 1 + 7 give 10.
void CriarTabela(TnDMConexao &)
{
    Nutildb::ExecutarSQLDireto(QStringLiteral("CREATE TABLE TESTEFORM (CODIGO INTEGER NOT NULL)"));
    Nutildb::ExecutarSQLDireto(QStringLiteral(
        "CREATE TABLE TESTEITEM (CODIGO INTEGER NOT NULL, DESCRICAO VARCHAR(60), VALOR NUMERIC(15,2), QTDE INTEGER)"));
    const QList<QVariantList> linhas = {
        {1, QStringLiteral("Máquina; prensa"), 1234.5, 2}, {2, QStringLiteral("Veículo"), 0.1, 1},
        {3, QStringLiteral("Móveis"), 0.2, 7}};
    for (const QVariantList &l : linhas)
        Nutildb::ExecutarSQLDireto(QStringLiteral("INSERT INTO TESTEITEM VALUES (:c, :d, :v, :q)"), l);
}

class FormProcesso : public VexaTest::TesteBanco {
protected:
    // Supplies the fixture with a model name and CriarTabela, which creates and fills both tables.
    VexaTest::TModeloBanco Modelo() const override { return {QStringLiteral("ui-processo-1"), &CriarTabela}; }
};

QString Rotulo(TnPainelParametros *p, const char *alias)
{
    // A required item's label ends in " *", which is how these tests read the required rule.
    return p->Rotulo(QString::fromLatin1(alias))->text();
}

} // namespace

TEST_F(FormProcesso, PanelRulesFollowTheValuesAsTheUserTypes)
{
    TVexaDPTesteForm dm;
    TnFrmPowerParam form(&dm);
    TnPainelParametros *p = form.Parametros();
    auto *destino = qobject_cast<QComboBox *>(p->Editor(QStringLiteral("pDestino")));
    ASSERT_NE(destino, nullptr);
    // The company is required from the start. pArquivo starts disabled because pDestino holds no
    // value yet.
    EXPECT_EQ(Rotulo(p, "pCodigoEmpresa"), QStringLiteral("Empresa *"));
    EXPECT_FALSE(p->Editor(QStringLiteral("pArquivo"))->isEnabled());
    EXPECT_EQ(Rotulo(p, "pArquivo"), QStringLiteral("Arquivo"));

    // Emitting activated with the index of data "1" acts as picking "Arquivo". The item takes "1",
    // and the file rules follow at once.
    Q_EMIT destino->activated(destino->findData(QStringLiteral("1")));
    EXPECT_EQ(dm.Param(QStringLiteral("pDestino"))->AsString(), QStringLiteral("1"));
    EXPECT_TRUE(p->Editor(QStringLiteral("pArquivo"))->isEnabled());
    EXPECT_EQ(Rotulo(p, "pArquivo"), QStringLiteral("Arquivo *"));
    EXPECT_TRUE(p->Rotulo(QStringLiteral("pPasta"))->isHidden());

    Q_EMIT destino->activated(destino->findData(QStringLiteral("2")));
    EXPECT_FALSE(p->Editor(QStringLiteral("pArquivo"))->isEnabled());
    EXPECT_FALSE(p->Rotulo(QStringLiteral("pPasta"))->isHidden());

    // The process's own change of a value shows in its editor.
    dm.npqPowerParam->OnParamChange = [](TnPowerParam *painel, TnPowerParamItem *item) {
        if (item->Alias() == QStringLiteral("pCodigoEmpresa"))
            painel->Param(QStringLiteral("pCodigoEstab"))->SetAsString(QStringLiteral("1..3"));
    };
    // Confirmar returns whether the text was accepted.
    EXPECT_TRUE(p->Confirmar(QStringLiteral("pCodigoEmpresa"), QStringLiteral("5")));
    EXPECT_EQ(p->TextoEditor(QStringLiteral("pCodigoEstab")), QStringLiteral("1..3"));
}

TEST_F(FormProcesso, TextsThatDoNotFitTheKindAreRefusedAndTheValueKept)
{
    struct Caso {
        const char *Alias;
        const char *Texto;
        const char *Erro;   // nullptr: accepted
    };
    // Numbers take a decimal comma with dot thousands, so a dot decimal is refused. 29/02/2024 is
    // a real leap day but 30/02 is not, and month 13 is refused. Lists take ";" and "..", dotted
    // codes included; a reversed range or free text is refused.
    const Caso casos[] = {
        {"pCodigoEmpresa", "12", nullptr},
        {"pCodigoEmpresa", "1a", "\"1a\" não é um valor válido para Empresa."},
        {"pTaxa", "1.234,56", nullptr},
        {"pTaxa", "1234.56", "\"1234.56\" não é um valor válido para Taxa."},
        {"pData", "29/02/2024", nullptr},
        {"pData", "30/02/2024", "\"30/02/2024\" não é um valor válido para Data."},
        {"pPeriodo", "03/2024", nullptr},
        {"pPeriodo", "13/2024", "\"13/2024\" não é um valor válido para Período."},
        {"pCodigoEstab", "1;3..5; 8", nullptr},
        {"pCodigoEstab", "1.2;1.4..1.9", nullptr},
        {"pCodigoEstab", "1;5..3", "Filtro inválido"},
        {"pCodigoEstab", "1 or 1=1", "Filtro inválido"},
    };
    TVexaDPTesteForm dm;
    TnFrmPowerParam form(&dm);
    TnPainelParametros *p = form.Parametros();
    for (const Caso &c : casos) {
        SCOPED_TRACE(std::string(c.Alias) + " " + c.Texto);
        const QString alias = QString::fromLatin1(c.Alias);
        // The value before typing is kept so a refusal can be shown to leave it untouched.
        const QString antes = dm.Param(alias)->AsString();
        VexaTest::Respostas r;
        if (c.Erro)
            r.EsperarContendo(QString::fromUtf8(c.Erro), 0);
        auto *ed = qobject_cast<QLineEdit *>(p->Editor(alias));
        ASSERT_NE(ed, nullptr);
        // Setting the text and emitting returnPressed confirms the editor as Enter would.
        ed->setText(QString::fromUtf8(c.Texto));
        Q_EMIT ed->returnPressed();
        EXPECT_EQ(dm.Param(alias)->AsString(), c.Erro ? antes : QString::fromUtf8(c.Texto));
        // After a refusal the editor goes back to the stored value; after acceptance it shows the
        // text as stored.
        EXPECT_EQ(ed->text(), dm.Param(alias)->AsString());
    }
}

TEST_F(FormProcesso, FileAndFolderButtonsFillTheirItems)
{
    TVexaDPTesteForm dm;
    TnFrmPowerParam form(&dm);
    TnPainelParametros *p = form.Parametros();
    QList<TnTipoParam> pedidos;
    auto anterior = TnPainelParametros::SetEscolhaCaminho([&](const TnPowerParamItem &item, QWidget *) {
        pedidos << item.Tipo;
        return item.Tipo == TnTipoParam::Diretorio ? QStringLiteral("/tmp/saida") : QStringLiteral("/tmp/saida/lctos.txt");
    });
    // Destination 1 enables pArquivo and its button before the click.
    p->Confirmar(QStringLiteral("pDestino"), QStringLiteral("1"));
    p->findChild<QToolButton *>(QStringLiteral("btnpArquivo"))->click();
    p->findChild<QToolButton *>(QStringLiteral("btnpPasta"))->click();
    TnPainelParametros::SetEscolhaCaminho(anterior);
    // The requests come in click order, and each answer is stored in the item whose button asked.
    EXPECT_EQ(pedidos, (QList<TnTipoParam>{TnTipoParam::ArquivoSalvar, TnTipoParam::Diretorio}));
    EXPECT_EQ(dm.Param(QStringLiteral("pArquivo"))->AsString(), QStringLiteral("/tmp/saida/lctos.txt"));
    EXPECT_EQ(dm.Param(QStringLiteral("pPasta"))->AsString(), QStringLiteral("/tmp/saida"));
}

namespace {

// The lookup of TESTEITEM, reached through a dictionary entry.
class TVexaDCTesteItem : public TnDMClientDataSet {
public:
    // Registered by class name, so the dictionary entry below can name it as its lookup class.
    TVexaDCTesteItem() { Tabela = QStringLiteral("TESTEITEM"); }
};
VEXA_REGISTRAR_CLASSE(TVexaDCTesteItem);

} // namespace

TEST_F(FormProcesso, LookupSearchAddsTheChosenCodeToTheSelection)
{
    // The entry ties CODIGOTESTEITEM to the TESTEITEM lookup keyed by CODIGO; pItem then uses it
    // through Dicionario.
    TnEntradaDicionario e;
    e.Nome = QStringLiteral("CODIGOTESTEITEM");
    e.Tipo = ftInteger;
    e.ClasseLookup = QStringLiteral("TVexaDCTesteItem");
    e.CamposChaveLookup = QStringLiteral("CODIGO");
    Nutildicionario::Registrar(e);
    TVexaDPTesteForm dm;
    TnPowerParamItem *item = dm.npqPowerParam->Add(QStringLiteral("pItem"), QStringLiteral("Item"), TnTipoParam::Lookup);
    item->Dicionario = e.Nome;
    item->MultiplaSelecao = true;
    // The restriction takes out code 2 and the handler appends a condition taking out code 1. Of
    // the three rows only code 3 is left to offer.
    item->RestricaoLookup = QStringLiteral("CODIGO <> 2");
    // The item's after-filter handler narrows the rows offered too.
    item->OnDepoisCriarFiltro = [](TnPowerParamItem *, QString &filtro) {
        filtro += QStringLiteral(" and CODIGO <> 1");
    };
    // The item already holds 1, so choosing 3 adds to it, giving "1;3".
    item->SetAsString(QStringLiteral("1"));
    TnFrmPowerParam form(&dm);
    auto *btn = form.Parametros()->findChild<QToolButton *>(QStringLiteral("btnpItem"));
    ASSERT_NE(btn, nullptr);
    EXPECT_EQ(form.Parametros()->findChild<QToolButton *>(QStringLiteral("btnpCodigoEstab")), nullptr);   // no lookup
    TnClientDataSet *oferecidos = nullptr;
    int linhas = 0;
    {
        VexaTest::Respostas r;
        // Intercepts the modal titled "Item". It counts the rows offered, moves to code 3 and
        // answers mrOk as though the user chose that row.
        r.EsperarModal(QStringLiteral("Item"), [&](const TnPedidoModal &p) {
            oferecidos = qobject_cast<TnClientDataSet *>(p.Modelo);
            linhas = oferecidos->RecordCount();
            oferecidos->Locate(QStringLiteral("CODIGO"), 3);
            return int(mrOk);
        });
        btn->click();
    }
    EXPECT_EQ(linhas, 1);   // neither the restricted row nor the handler's is offered
    EXPECT_EQ(dm.Param(QStringLiteral("pItem"))->AsString(), QStringLiteral("1;3"));
    ASSERT_NE(oferecidos, nullptr);
    EXPECT_FALSE(oferecidos->Filtered());   // and the lookup is left as it was
    EXPECT_EQ(oferecidos->RecordCount(), 3);
    // Frees the TVexaDCTesteItem module that was left alive after the search.
    Nutilform::DestruirDM(QStringLiteral("TVexaDCTesteItem"));
}

TEST_F(FormProcesso, RunFromTheFormValidatesRunsInATransactionAndShowsTheTree)
{
    TVexaDPTesteForm dm;
    TnFrmPowerParam form(&dm);
    TnPainelParametros *p = form.Parametros();
    // Counts the rows the runs wrote, and frees the query's dataset each time.
    auto linhas = [] {
        TnClientDataSet *sel = Nutildb::ExecutarSQL(QStringLiteral("SELECT COUNT(*) FROM TESTEFORM"));
        const int n = sel->Fields(0)->AsInteger();
        Nutildb::DestruirSQL(sel);
        return n;
    };

    {   // a required item left empty: refused before validation, nothing run
        VexaTest::Respostas r;
        r.EsperarContendo(QStringLiteral("Empresa"), 0);
        // The company holds nothing yet, so the run stops at the required check with a message
        // naming "Empresa", answered 0.
        EXPECT_FALSE(form.Executar());
    }
    EXPECT_EQ(linhas(), 0);

    // typed but not yet confirmed: the run confirms the editor first
    qobject_cast<QLineEdit *>(p->Editor(QStringLiteral("pCodigoEmpresa")))->setText(QStringLiteral("99"));
    EXPECT_FALSE(form.Executar());
    EXPECT_EQ(linhas(), 0);
    // Only the validation error is in the tree; no row was written.
    ASSERT_EQ(form.Mensagens()->topLevelItemCount(), 1);
    EXPECT_EQ(form.Mensagens()->topLevelItem(0)->text(0), QStringLiteral("Empresa 99 não pode ser processada."));

    // Company 7 passes ValidarDado, so this run reaches Executar.
    p->Confirmar(QStringLiteral("pCodigoEmpresa"), QStringLiteral("7"));
    // A value the process set after the editors were read is not overwritten
    // by the editor's older text.
    dm.Param(QStringLiteral("pData"))->SetAsString(QStringLiteral("01/02/2024"));
    EXPECT_TRUE(form.Executar());
    EXPECT_EQ(dm.Param(QStringLiteral("pData"))->AsString(), QStringLiteral("01/02/2024"));
    EXPECT_EQ(p->TextoEditor(QStringLiteral("pData")), QStringLiteral("01/02/2024"));
    EXPECT_EQ(linhas(), 1);
    ASSERT_EQ(form.Mensagens()->topLevelItemCount(), 1);
    // The tree has one company node with the confirmation nested under it, as Executar builds it.
    QTreeWidgetItem *empresa = form.Mensagens()->topLevelItem(0);
    EXPECT_EQ(empresa->text(0), QStringLiteral("Empresa 7"));
    ASSERT_EQ(empresa->childCount(), 1);
    EXPECT_EQ(empresa->child(0)->text(0), QStringLiteral("Processado com sucesso!"));
}

// A required item at the foot of a panel taller than its room: the refusal
// scrolls the panel to it. And a lookup code keeps its description when the run
// takes its row out of the lookup (an item written off).
TEST_F(FormProcesso, RefusedItemIsScrolledToAndACodeKeepsItsDescription)
{
    TnEntradaDicionario e;
    e.Nome = QStringLiteral("CODIGOTESTEITEM");
    e.Tipo = ftInteger;
    e.ClasseLookup = QStringLiteral("TVexaDCTesteItem");
    e.CamposChaveLookup = QStringLiteral("CODIGO");
    // CampoResultadoLookup makes the panel show code 2's DESCRICAO, "Veículo", in
    // lblDescricaopItem.
    e.CampoResultadoLookup = QStringLiteral("DESCRICAO");
    Nutildicionario::Registrar(e);
    TVexaDPTesteForm dm;
    TnPowerParamItem *item = dm.npqPowerParam->Add(QStringLiteral("pItem"), QStringLiteral("Item"), TnTipoParam::Lookup);
    item->Dicionario = e.Nome;
    item->SetAsString(QStringLiteral("2"));
    dm.Param(QStringLiteral("pCodigoEmpresa"))->SetAsString(QStringLiteral("7"));
    // Thirty text items plus the required pUltimo make the panel taller than the form's room. The
    // ASSERT below checks that pUltimo starts out of sight.
    for (int i = 0; i < 30; ++i)
        dm.npqPowerParam->Add(QStringLiteral("pTexto%1").arg(i), QStringLiteral("Texto %1").arg(i), TnTipoParam::Texto);
    dm.npqPowerParam->Add(QStringLiteral("pUltimo"), QStringLiteral("Último"), TnTipoParam::Texto)->SetRequired(true);
    TnFrmPowerParam form(&dm);
    form.resize(1280, 700);
    form.show();
    QApplication::processEvents();
    auto *descricao = form.Parametros()->findChild<QLabel *>(QStringLiteral("lblDescricaopItem"));
    ASSERT_NE(descricao, nullptr);
    EXPECT_EQ(descricao->text(), QStringLiteral("Veículo"));
    auto *rolagem = form.findChild<QScrollArea *>();
    ASSERT_NE(rolagem, nullptr);
    QWidget *ultimo = form.Parametros()->Editor(QStringLiteral("pUltimo"));
    // The editor's top is mapped into the viewport. It counts as visible when both its top and
    // bottom edges fall within the viewport's height.
    auto visivel = [&] {
        const QPoint topo = ultimo->mapTo(rolagem->viewport(), QPoint(0, 0));
        return topo.y() >= 0 && topo.y() + ultimo->height() <= rolagem->viewport()->height();
    };
    ASSERT_FALSE(visivel());
    {
        VexaTest::Respostas r;
        r.EsperarContendo(QStringLiteral("Último"), 0);
        EXPECT_FALSE(form.Executar());
    }
    // Lets the scroll to the refused item take effect before it is checked.
    QApplication::processEvents();
    EXPECT_TRUE(visivel());

    form.Parametros()->Confirmar(QStringLiteral("pUltimo"), QStringLiteral("x"));
    // During the run, row 2 is deleted and the lookup's module freed. The label must still read
    // "Veículo" afterwards.
    dm.DepoisDeGravar = [] {
        Nutildb::ExecutarSQLDireto(QStringLiteral("DELETE FROM TESTEITEM WHERE CODIGO = 2"));
        Nutilform::DestruirDM(QStringLiteral("TVexaDCTesteItem"));
    };
    EXPECT_TRUE(form.Executar());
    EXPECT_EQ(descricao->text(), QStringLiteral("Veículo"));
    Nutilform::DestruirDM(QStringLiteral("TVexaDCTesteItem"));
}

namespace {

// A grid process loading TESTEITEM, with a totals row over value and quantity.
class TVexaDPTesteGrade : public TnDMPowerParamGrid {
public:
    // pCodigo is a multi-selection lookup that narrows the run. Valor's DisplayFormat shows as
    // "1.234,50" with dot thousands and a comma decimal. Interno is hidden and gets no column, so
    // the grid has four. Valor and Qtde are summed in the totals row.
    TVexaDPTesteGrade()
    {
        npqPowerParam->Caption = QStringLiteral("Itens de Teste");
        npqPowerParam->Add(QStringLiteral("pCodigo"), QStringLiteral("Código"), TnTipoParam::Lookup)->MultiplaSelecao = true;
        nClientDataSet->AddField(QStringLiteral("Codigo"), ftInteger)->SetDisplayLabel(QStringLiteral("Código"));
        nClientDataSet->AddField(QStringLiteral("Descricao"), ftString, 60)->SetDisplayLabel(QStringLiteral("Descrição"));
        TnField *valor = nClientDataSet->AddField(QStringLiteral("Valor"), ftFloat);
        valor->DisplayFormat = QStringLiteral("#,##0.00");
        nClientDataSet->AddField(QStringLiteral("Qtde"), ftInteger)->SetDisplayLabel(QStringLiteral("Quantidade"));
        nClientDataSet->AddField(QStringLiteral("Interno"), ftInteger)->Visible = false;
        nClientDataSet->CreateDataSet();
        nDBGrid.CamposTotal = {QStringLiteral("Valor"), QStringLiteral("Qtde")};
    }
    // Empties the rows before loading, so a second run replaces the first rather than adding to
    // it. The constant WHERE 1 = 1 lets the clause from FilterInterval be appended as is; with
    // "2..3" only codes 2 and 3 come back.
    void Executar() override
    {
        TnDMPowerParamGrid::Executar();
        nClientDataSet->EmptyDataSet();
        TnClientDataSet *sel = Nutildb::ExecutarSQL(
            QStringLiteral("SELECT CODIGO, DESCRICAO, VALOR, QTDE FROM TESTEITEM WHERE 1 = 1")
            + Nutilinclusao::FilterInterval(QStringLiteral("CODIGO"), Param(QStringLiteral("pCodigo"))->AsString())
            + QStringLiteral(" ORDER BY CODIGO"));
        for (sel->First(); !sel->Eof(); sel->Next()) {
            nClientDataSet->Append();
            // Copies the four selected columns by name; Interno is left unset.
            for (const char *c : {"CODIGO", "DESCRICAO", "VALOR", "QTDE"})
                nClientDataSet->FieldByName(QString::fromLatin1(c))->SetValue(sel->FieldByName(QString::fromLatin1(c))->Value());
            nClientDataSet->Post();
        }
        Nutildb::DestruirSQL(sel);
    }
};

// Display text of each cell in one row, left to right.
QStringList Linha(const QAbstractItemModel *m, int linha)
{
    QStringList r;
    for (int c = 0; c < m->columnCount(); ++c)
        r << m->data(m->index(linha, c), Qt::DisplayRole).toString();
    return r;
}

} // namespace

TEST_F(FormProcesso, GridProcessShowsFormattedRowsAndATotalsRow)
{
    TVexaDPTesteGrade dm;
    TnFrmPowerParam form(&dm);
    ASSERT_EQ(form.Grades().size(), 1);
    TnGradeDataSet *m = form.ModeloGrade(0);
    QAbstractItemModel *totais = form.GradeTotais(0)->model();
    EXPECT_EQ(m->rowCount(), 0);
    // Before the first run the totals row already exists, holding zero in each summed column.
    ASSERT_EQ(totais->rowCount(), 1);   // no rows yet: zero totals
    EXPECT_EQ(Linha(totais, 0), (QStringList{"Total", "", "0,00", "0"}));
    ASSERT_TRUE(form.Executar());
    ASSERT_EQ(m->rowCount(), 3);
    EXPECT_EQ(m->headerData(1, Qt::Horizontal, Qt::DisplayRole).toString(), QStringLiteral("Descrição"));
    EXPECT_EQ(m->columnCount(), 4);   // the hidden field has no column
    EXPECT_EQ(Linha(m, 0), (QStringList{"1", "Máquina; prensa", "1.234,50", "2"}));
    // 1234.5 + 0.1 + 0.2 = 1234.8 shows as "1.234,80", and 2 + 1 + 7 = 10.
    EXPECT_EQ(Linha(totais, 0), (QStringList{"Total", "", "1.234,80", "10"}));
    EXPECT_TRUE(totais->data(totais->index(0, 2), Qt::FontRole).value<QFont>().bold());
    EXPECT_EQ(m->data(m->index(0, 2), Qt::TextAlignmentRole).value<Qt::Alignment>() & Qt::AlignRight, Qt::AlignRight);
    EXPECT_FALSE(m->flags(m->index(0, 1)) & Qt::ItemIsEditable);   // a result grid is read-only

    // A multi-selection narrows the run; the totals follow.
    form.Parametros()->Confirmar(QStringLiteral("pCodigo"), QStringLiteral("2..3"));
    ASSERT_TRUE(form.Executar());
    EXPECT_EQ(m->rowCount(), 2);
    // Codes 2 and 3 give 0.1 + 0.2 = 0,30 and 1 + 7 = 8.
    EXPECT_EQ(Linha(totais, 0), (QStringList{"Total", "", "0,30", "8"}));
}

TEST_F(FormProcesso, GridRowsTakeTheirStyleAndADoubleClickFindsItsRow)
{
    TVexaDPTesteGrade dm;
    // Code 1 stands for a heading, 3 for a total row, 2 for a written-off item.
    dm.nDBGrid.EstiloLinha = [](TnClientDataSet *ds) {
        switch (ds->FieldByName(QStringLiteral("Codigo"))->AsInteger()) {
        case 1: return elTitulo;
        case 2: return elBaixado;
        case 3: return elTotal;
        default: return elNormal;
        }
    };
    QList<int> clicados;
    dm.nDBGrid.OnDblClick = [&] { clicados << dm.nClientDataSet->FieldByName(QStringLiteral("Codigo"))->AsInteger(); };
    TnFrmPowerParam form(&dm);
    ASSERT_TRUE(form.Executar());
    // The heading row: its description cell runs over nothing (the next cells
    // are filled); clear the value and quantity so that it spans them.
    dm.nClientDataSet->First();
    dm.nClientDataSet->Edit();
    dm.nClientDataSet->FieldByName(QStringLiteral("Valor"))->Clear();
    dm.nClientDataSet->FieldByName(QStringLiteral("Qtde"))->Clear();
    dm.nClientDataSet->Post();
    form.Atualizar();
    TnGradeDataSet *m = form.ModeloGrade(0);
    QTableView *v = form.Grades().value(0);
    EXPECT_EQ(v->columnSpan(0, 1), 3);
    EXPECT_EQ(v->columnSpan(1, 1), 1);
    // The heading is bold. The written-off row keeps a normal font but gets a text colour, the
    // total row gets a background, and the heading gets none.
    EXPECT_TRUE(m->data(m->index(0, 1), Qt::FontRole).value<QFont>().bold());
    EXPECT_FALSE(m->data(m->index(1, 1), Qt::FontRole).value<QFont>().bold());
    EXPECT_TRUE(m->data(m->index(1, 1), Qt::ForegroundRole).isValid());
    EXPECT_TRUE(m->data(m->index(2, 1), Qt::BackgroundRole).isValid());
    EXPECT_FALSE(m->data(m->index(0, 1), Qt::BackgroundRole).isValid());

    // The cursor is sent to the first row, so the codes recorded, 3 then 2, can only come from the
    // rows double-clicked (view rows 2 and 1).
    dm.nClientDataSet->First();
    Q_EMIT v->doubleClicked(m->index(2, 0));
    Q_EMIT v->doubleClicked(m->index(1, 3));
    EXPECT_EQ(clicados, (QList<int>{3, 2}));
}

// A grid's own pop-up menu opens on the row clicked and runs its entry there;
// a grid without entries has no menu.
TEST_F(FormProcesso, GridPopUpMenuRunsItsEntryOnTheRowClicked)
{
    TVexaDPTesteGrade dm;
    QList<int> rodados;
    // An entry holds a name, a caption, a key combination packed into an int (Ctrl+Return) and the
    // handler run on the current row.
    dm.nDBGrid.Menu = {{QStringLiteral("Mostrar"), QStringLiteral("Mostrar Código"),
                        QKeyCombination(Qt::ControlModifier, Qt::Key_Return).toCombined(),
                        [&] { rodados << dm.nClientDataSet->FieldByName(QStringLiteral("Codigo"))->AsInteger(); }}};
    TnFrmPowerParam form(&dm);
    ASSERT_TRUE(form.Executar());
    QTableView *v = form.Grades().value(0);
    // Having at least one entry gives the grid a custom context menu.
    ASSERT_EQ(v->contextMenuPolicy(), Qt::CustomContextMenu);
    // The cursor starts on code 1, and the menu is requested over view row 1. The entry then runs
    // on code 2, the row clicked.
    dm.nClientDataSet->First();
    Q_EMIT v->customContextMenuRequested(v->visualRect(form.ModeloGrade(0)->index(1, 0)).center());
    auto *menu = form.findChild<QMenu *>(QStringLiteral("nPopupMenuGrade"));
    ASSERT_NE(menu, nullptr);
    ASSERT_EQ(menu->actions().size(), 1);
    QAction *a = menu->actions().first();
    EXPECT_EQ(a->text(), QStringLiteral("Mostrar Código"));
    EXPECT_EQ(a->shortcut(), QKeySequence(QStringLiteral("Ctrl+Return")));
    a->trigger();
    EXPECT_EQ(rodados, QList<int>{2});
    delete menu;

    TVexaDPTesteGrade semMenu;
    TnFrmPowerParam outro(&semMenu);
    // With no entries the grid keeps a policy other than CustomContextMenu.
    EXPECT_NE(outro.Grades().value(0)->contextMenuPolicy(), Qt::CustomContextMenu);
}

TEST_F(FormProcesso, GridExportWritesTheCsvAndThePdfOfTheRows)
{
    QTemporaryDir dir;
    TVexaDPTesteGrade dm;
    TnFrmPowerParam form(&dm);
    ASSERT_TRUE(form.Executar());
    // Installs the process forms before the export and print actions are triggered.
    Nutilformprocesso::InstalarFormsProcesso();
    QStringList titulos;
    auto anterior = TnFrmPowerParam::SetEscolhaArquivo([&](const QString &titulo, const QString &sugestao, const QString &) {
        titulos << titulo + QStringLiteral(":") + sugestao;
        return dir.filePath(sugestao);
    });
    {
        VexaTest::Respostas r;
        // One "Arquivo gravado: " message per action, each answered 0.
        r.EsperarContendo(QStringLiteral("Arquivo gravado: "), 0).EsperarContendo(QStringLiteral("Arquivo gravado: "), 0);
        form.Acao(QStringLiteral("actExportarCSV"))->trigger();
        form.Acao(QStringLiteral("actImprimirPDF"))->trigger();
    }
    TnFrmPowerParam::SetEscolhaArquivo(anterior);
    // The report's title is the name proposed.
    EXPECT_EQ(titulos, (QStringList{QStringLiteral("Exportar CSV:Itens de Teste.csv"),
                                    QStringLiteral("Imprimir PDF:Itens de Teste.pdf")}));
    QFile csv(dir.filePath(QStringLiteral("Itens de Teste.csv")));
    ASSERT_TRUE(csv.open(QIODevice::ReadOnly));
    // Windows-1252, CR LF, ";" with the value holding ";" quoted; the rows only.
    EXPECT_EQ(csv.readAll(), QByteArray("C\xf3" "digo;Descri\xe7\xe3o;Valor;Quantidade\r\n"
                                        "1;\"M\xe1quina; prensa\";1.234,50;2\r\n"
                                        "2;Ve\xed" "culo;0,10;1\r\n"
                                        "3;M\xf3veis;0,20;7\r\n"));
    QFile pdf(dir.filePath(QStringLiteral("Itens de Teste.pdf")));
    ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
    EXPECT_TRUE(pdf.read(5) == QByteArray("%PDF-"));

    // Without the desktop's exporter the export says so instead of doing nothing.
    auto exportador = TnDMPowerParamGrid::SetExportador(nullptr);
    EXPECT_THROW(dm.ExportarGridClick(nullptr), EnErro);
    TnDMPowerParamGrid::SetExportador(exportador);
}

namespace {

// A process that is no grid and names its report: one of its two fields.
class TVexaDPTesteRelatorio : public TnDMPowerParam {
public:
    TnClientDataSet *cdsLinhas;
    // The lines dataset is created with the module as its parent.
    TVexaDPTesteRelatorio() : cdsLinhas(new TnClientDataSet(this))
    {
        npqPowerParam->Caption = QStringLiteral("Relatório de Teste");
        cdsLinhas->AddField(QStringLiteral("Codigo"), ftInteger);
        cdsLinhas->AddField(QStringLiteral("Descricao"), ftString, 20)->SetDisplayLabel(QStringLiteral("Descrição"));
        cdsLinhas->CreateDataSet();
    }
    void Executar() override
    {
        TnDMPowerParam::Executar();
        cdsLinhas->Append();
        cdsLinhas->FieldByName(QStringLiteral("Codigo"))->SetAsInteger(1);
        cdsLinhas->FieldByName(QStringLiteral("Descricao"))->SetAsString(QStringLiteral("Máquina"));
        cdsLinhas->Post();
    }
    // Starts from CabecalhoRelatorio and exports only Descricao of the lines dataset. The CSV
    // therefore holds that single column: its label and "Máquina".
    std::optional<TnRelatorio> Relatorio() override
    {
        TnRelatorio r = CabecalhoRelatorio();
        r.DataSet = cdsLinhas;
        r.Colunas = {QStringLiteral("Descricao")};
        return r;
    }
};

} // namespace

// A process that names its report offers both buttons, grid or not, and they
// print and export that report; one without a report and without a grid offers none.
TEST_F(FormProcesso, ProcessoComRelatorioImprimeEExportaORelatorio)
{
    QTemporaryDir dir;
    TVexaDPTesteForm semRelatorio;
    TnFrmPowerParam formSem(&semRelatorio);
    // Acao yields nothing when the form has no such action.
    EXPECT_FALSE(formSem.Acao(QStringLiteral("actExportarCSV")));
    EXPECT_FALSE(formSem.Acao(QStringLiteral("actImprimirPDF")));

    TVexaDPTesteRelatorio dm;
    // Its period goes into the names proposed.
    dm.npqPowerParam->Add(QStringLiteral("pPeriodoInicial"), QStringLiteral("Período Inicial"), TnTipoParam::MesAno)
        ->SetAsString(QStringLiteral("01/2026"));
    dm.npqPowerParam->Add(QStringLiteral("pPeriodoFinal"), QStringLiteral("Período Final"), TnTipoParam::MesAno)
        ->SetAsString(QStringLiteral("03/2026"));
    TnFrmPowerParam form(&dm);
    ASSERT_TRUE(form.Executar());
    // A file of that name already there is replaced whole.
    QFile velho(dir.filePath(QStringLiteral("Relatório de Teste 01-2026 a 03-2026.csv")));
    ASSERT_TRUE(velho.open(QIODevice::WriteOnly));
    velho.write("um conteúdo antigo e bem mais longo que o novo\r\n");
    velho.close();
    auto anterior = TnFrmPowerParam::SetEscolhaArquivo(
        [&](const QString &, const QString &sugestao, const QString &) { return dir.filePath(sugestao); });
    {
        VexaTest::Respostas r;
        r.EsperarContendo(QStringLiteral("Arquivo gravado: "), 0).EsperarContendo(QStringLiteral("Arquivo gravado: "), 0);
        form.Acao(QStringLiteral("actExportarCSV"))->trigger();
        form.Acao(QStringLiteral("actImprimirPDF"))->trigger();
    }
    TnFrmPowerParam::SetEscolhaArquivo(anterior);
    QFile csv(dir.filePath(QStringLiteral("Relatório de Teste 01-2026 a 03-2026.csv")));
    ASSERT_TRUE(csv.open(QIODevice::ReadOnly));
    EXPECT_EQ(csv.readAll(), QByteArray("Descri\xe7\xe3o\r\nM\xe1quina\r\n"));
    QFile pdf(dir.filePath(QStringLiteral("Relatório de Teste 01-2026 a 03-2026.pdf")));
    ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
    EXPECT_TRUE(pdf.read(5) == QByteArray("%PDF-"));
    // No file of the writing is left beside them.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), 2) << QDir(dir.path()).entryList(QDir::Files).join(' ').toStdString();
}

namespace {

// A tab process editing TESTEITEM's rows; Gravar clears the pending mark.
class TVexaDPTesteAba : public TnDMPowerParamTab {
public:
    TnClientDataSet *cdsResumo;
    int Gravacoes = 0;
    // Codigo is read-only and Qtde editable. Gravar and Cancelar are set up as actions, and
    // Gravacoes counts the saves.
    TVexaDPTesteAba() : cdsResumo(new TnClientDataSet(this))
    {
        npqPowerParam->Caption = QStringLiteral("Edição de Itens");
        nClientDataSet->AddField(QStringLiteral("Codigo"), ftInteger)->ReadOnly = true;
        nClientDataSet->AddField(QStringLiteral("Qtde"), ftInteger);
        nClientDataSet->CreateDataSet();
        cdsResumo->AddField(QStringLiteral("Texto"), ftString, 20);
        cdsResumo->CreateDataSet();
        SetActionGravar();
        SetActionCancelar();
    }
    // After the base setup, adds a "Resumo" tab over cdsResumo. The test checks that this tab's
    // grid is read-only while the main grid still accepts edits in Qtde.
    void DepoisConfigurar(QObject *form) override
    {
        TnDMPowerParamTab::DepoisConfigurar(form);
        CriarTab(QStringLiteral("Resumo"))->FDBGrid.DataSet = cdsResumo;
        SetDBGridReadOnly(true);
    }
    // Loads two rows: codes 1 and 2 with quantities 10 and 20.
    void Executar() override
    {
        TnDMPowerParamTab::Executar();
        for (int i = 1; i <= 2; ++i) {
            nClientDataSet->Append();
            nClientDataSet->FieldByName(QStringLiteral("Codigo"))->SetAsInteger(i);
            nClientDataSet->FieldByName(QStringLiteral("Qtde"))->SetAsInteger(i * 10);
            nClientDataSet->Post();
        }
    }
    // Counts the save, then lets the base save, which clears the pending mark.
    void actGravarExecute(TnAction *a) override
    {
        ++Gravacoes;
        TnDMPowerParamTab::actGravarExecute(a);
    }
};

} // namespace

TEST_F(FormProcesso, TabProcessEditsItsGridAndMarksPendingChanges)
{
    TVexaDPTesteAba dm;
    dm.CaptionGrid = QStringLiteral("Itens");
    TnFrmPowerParam form(&dm);
    ASSERT_NE(form.Abas(), nullptr);
    ASSERT_EQ(form.Abas()->count(), 2);
    EXPECT_EQ(form.Abas()->tabText(0), QStringLiteral("Itens"));
    EXPECT_EQ(form.Abas()->tabText(1), QStringLiteral("Resumo"));
    ASSERT_TRUE(form.Executar());
    TnGradeDataSet *m = form.ModeloGrade(0);
    ASSERT_EQ(m->LinhasDados(), 2);
    EXPECT_TRUE(form.GradeTotais(0)->isHidden());   // no total fields: no totals row
    EXPECT_FALSE(m->flags(m->index(0, 0)) & Qt::ItemIsEditable);   // a read-only field
    ASSERT_TRUE(m->flags(m->index(1, 1)) & Qt::ItemIsEditable);
    EXPECT_FALSE(form.ModeloGrade(1)->flags(form.ModeloGrade(1)->index(0, 0)) & Qt::ItemIsEditable);
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Edição de Itens"));

    {   // a refused text leaves the row as it was and marks nothing
        VexaTest::Respostas r;
        r.EsperarContendo(QStringLiteral("abc"), 0);
        // "abc" does not fit an integer field. setData returns false, the message containing it is
        // answered 0, and the dataset returns to browsing with nothing pending.
        EXPECT_FALSE(m->setData(m->index(1, 1), QStringLiteral("abc"), Qt::EditRole));
    }
    EXPECT_FALSE(dm.TemAlteracao());
    EXPECT_EQ(dm.nClientDataSet->State(), dsBrowse);

    // Row 1, column 1 is Qtde of code 2. Accepting 25 marks the change, and the title gains " *".
    EXPECT_TRUE(m->setData(m->index(1, 1), QStringLiteral("25"), Qt::EditRole));
    dm.nClientDataSet->Locate(QStringLiteral("Codigo"), 2);
    EXPECT_EQ(dm.nClientDataSet->FieldByName(QStringLiteral("Qtde"))->AsInteger(), 25);
    EXPECT_TRUE(dm.TemAlteracao());
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Edição de Itens *"));

    {   // closing with changes not saved asks; "Não" keeps the form open
        VexaTest::Respostas r;
        // Answering 1 to the question keeps the form open, so close returns false.
        r.Esperar(QStringLiteral("Existem alterações não gravadas. Deseja fechar assim mesmo?"), 1);
        form.show();
        EXPECT_FALSE(form.close());
        EXPECT_TRUE(form.isVisible());
    }
    // Saving goes through actGravarExecute once, clears the mark and restores the title.
    form.Acao(QStringLiteral("actGravar"))->trigger();
    EXPECT_EQ(dm.Gravacoes, 1);
    EXPECT_FALSE(dm.TemAlteracao());
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Edição de Itens"));

    // A row waiting to be saved is drawn green; a key pressed in the grid goes
    // first to the grid's handler, on the row of the view's current cell.
    dm.nDBGrid.EstiloLinha = [](TnClientDataSet *ds) {
        return ds->FieldByName(QStringLiteral("Codigo"))->AsInteger() == 2 ? elAlterado : elNormal;
    };
    QList<QPair<int, int>> teclas;
    dm.nDBGrid.AoTeclar = [&](int tecla, Qt::KeyboardModifiers) {
        teclas << qMakePair(tecla, dm.nClientDataSet->FieldByName(QStringLiteral("Codigo"))->AsInteger());
        return tecla == Qt::Key_Return;
    };
    form.Atualizar();
    // elAlterado is drawn in RGB (0, 128, 0); the unchanged row has no colour.
    EXPECT_EQ(m->data(m->index(1, 0), Qt::ForegroundRole).value<QBrush>().color(), QColor(0x00, 0x80, 0x00));
    EXPECT_FALSE(m->data(m->index(0, 0), Qt::ForegroundRole).isValid());
    QTableView *v = form.Grades().value(0);
    // The view's current cell is on code 2 while the dataset cursor is on code 1. The handler must
    // see code 2.
    v->setCurrentIndex(m->index(1, 1));
    dm.nClientDataSet->First();
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::ShiftModifier);
    QApplication::sendEvent(v, &enter);
    EXPECT_EQ(teclas, (QList<QPair<int, int>>{{Qt::Key_Return, 2}}));
    // Nothing is pending after the save, so the form closes without asking.
    EXPECT_TRUE(form.close());
}

TEST(DialogoParametros, OkSavesTheEditorsAndARequiredItemKeepsItOpen)
{
    TnPowerParam painel;
    painel.Add(QStringLiteral("pValor"), QStringLiteral("Valor"), TnTipoParam::Numero)->SetRequired(true);
    painel.Add(QStringLiteral("pVidaUtil"), QStringLiteral("Vida Útil"), TnTipoParam::Inteiro);
    TnFrmDlgScrollBox dlg;
    // DisplayParamsMake builds the dialog's panel over the given parameters and returns it.
    TnPainelParametros *p = dlg.DisplayParamsMake(&painel);
    qobject_cast<QLineEdit *>(p->Editor(QStringLiteral("pVidaUtil")))->setText(QStringLiteral("60"));
    {
        VexaTest::Respostas r;
        r.EsperarContendo(QStringLiteral("Valor"), 0);
        // pValor is required and empty, so accept shows a message containing "Valor" and the
        // dialog stays open. pVidaUtil's typed 60 is stored all the same.
        dlg.accept();
    }
    EXPECT_NE(dlg.result(), QDialog::Accepted);
    EXPECT_EQ(painel.Param(QStringLiteral("pVidaUtil"))->AsInteger(), 60);   // saved even so
    qobject_cast<QLineEdit *>(p->Editor(QStringLiteral("pValor")))->setText(QStringLiteral("1.500,25"));
    // With 1.500,25 typed into pValor, accept succeeds and the number is read as 1500.25.
    dlg.accept();
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
    EXPECT_DOUBLE_EQ(painel.Param(QStringLiteral("pValor"))->AsFloat(), 1500.25);
}

// A tall panel keeps its rows at their own heights, a memo among them, and a
// long list of ticks wraps into rows instead of widening the panel.
TEST(DialogoParametros, RowsKeepTheirHeightsAndLongTickListsWrap)
{
    TnPowerParam painel;
    painel.Add(QStringLiteral("pEmpresa"), QStringLiteral("Empresa"));
    painel.Add(QStringLiteral("pTipo"), QStringLiteral("Tipo"), TnTipoParam::Combo)->ListaItens =
        QStringLiteral("Venda=1;Perda=2");
    painel.Add(QStringLiteral("pData"), QStringLiteral("Data"), TnTipoParam::Data);
    painel.Add(QStringLiteral("pSumario"), QStringLiteral("Sumário"), TnTipoParam::Memo);
    TnPowerParam regras;
    regras.Add(QStringLiteral("pRegras"), QStringLiteral("Regras"), TnTipoParam::CheckList)->ListaItens =
        QStringLiteral("Bem=1;Vendas=2;Perdas=3;Devolução=4;Transferências=5;Dacon=6;Aglutinação=7;"
                       "Documentos=8;Reavaliação=9;Residual=10;Encargos=11;Créditos=12");
    // Each case is laid out in its own 640 by 900 scroll area. The area owns the panel and both
    // are destroyed at the end of the pass.
    for (TnPowerParam *caso : {&painel, &regras}) {
        QScrollArea area;
        area.setWidgetResizable(true);
        auto *p = new TnPainelParametros(caso, &area);
        area.setWidget(p);
        area.resize(640, 900);
        area.show();
        QApplication::processEvents();
        if (caso == &painel) {
            const int linha = p->Editor(QStringLiteral("pEmpresa"))->height();
            // Three rows down, each at most twice an editor's height.
            EXPECT_LE(p->Editor(QStringLiteral("pSumario"))->y() - p->Editor(QStringLiteral("pEmpresa"))->y(), 3 * 2 * linha);
            EXPECT_LE(p->Editor(QStringLiteral("pSumario"))->height(), 100);
        } else {
            // Twelve ticks in rows: the panel is no wider than a handful of them.
            const QSize tamanho = p->Editor(QStringLiteral("pRegras"))->sizeHint();
            EXPECT_LT(tamanho.width(), 600);
            // The list is taller than two ticks stacked, so the twelve items take more than two
            // rows.
            EXPECT_GT(tamanho.height(), 2 * p->Editor(QStringLiteral("pRegras"))->findChild<QWidget *>()->sizeHint().height());
        }
    }
}

TEST(DialogoParametros, InputQueryDataGivesTheFirstDayOfTheChosenMonth)
{
    TnResponderQt responder;
    TnResponderInstalado instalado(&responder);
    Nutilformqt::InstalarFormsModais();
    Nutilformprocesso::InstalarFormsProcesso();
    struct Caso {
        const char *Texto;   // nullptr: cancelled
        bool Confirmado;
        QDate Esperada;
    };
    // A confirmed "03/2024" gives the first of March. A cancel returns false and leaves the date
    // as it came in.
    const Caso casos[] = {{"03/2024", true, QDate(2024, 3, 1)}, {nullptr, false, QDate(2020, 5, 17)}};
    for (const Caso &c : casos) {
        QString titulo;
        // Queued before nInputQueryData blocks; it runs once the dialog's event loop starts and
        // finds the dialog as the active modal widget.
        QTimer::singleShot(0, [&] {
            auto *dlg = qobject_cast<TnFrmDlgScrollBox *>(QApplication::activeModalWidget());
            ASSERT_NE(dlg, nullptr);
            titulo = dlg->windowTitle() + QStringLiteral("|") + dlg->Parametros()->Rotulo(QStringLiteral("pData"))->text();
            if (!c.Texto) {
                dlg->findChild<QPushButton *>(QStringLiteral("btnCancelar"))->click();
                return;
            }
            qobject_cast<QLineEdit *>(dlg->Parametros()->Editor(QStringLiteral("pData")))->setText(QString::fromLatin1(c.Texto));
            dlg->findChild<QPushButton *>(QStringLiteral("btnOk"))->click();
        });
        QDate data(2020, 5, 17);
        EXPECT_EQ(Nutilformprocesso::nInputQueryData(data, QStringLiteral("Informe a data inicial para recálculo"),
                                                     QStringLiteral("Período Inicial para Recálculo"),
                                                     QStringLiteral("Informe a data inicial para recálculo")),
                  c.Confirmado);
        EXPECT_EQ(data, c.Esperada);
        // The dialog's title is the caption passed, and the date's label carries " *" as a
        // required item.
        EXPECT_EQ(titulo, QStringLiteral("Informe a data inicial para recálculo|Período Inicial para Recálculo *"));
    }
}

TEST_F(FormProcesso, MenuOpensAProcessInItsFormUntilClosed)
{
    TnResponderQt responder;
    TnResponderInstalado instalado(&responder);
    Nutilformqt::InstalarFormsModais();
    Nutilformprocesso::InstalarFormsProcesso();
    TVexaDPTesteGrade dm;
    QString visto;
    // Queued before the modal opens. It reads the title, runs the process from the form and closes
    // it, which ends ExibirFormModal with mrOk.
    QTimer::singleShot(0, [&] {
        auto *form = qobject_cast<TnFrmPowerParam *>(QApplication::activeModalWidget());
        ASSERT_NE(form, nullptr);
        visto = form->windowTitle();
        form->Executar();
        form->close();
    });
    EXPECT_EQ(Ndialogs::ExibirFormModal(&dm), mrOk);
    EXPECT_EQ(visto, QStringLiteral("Itens de Teste"));
    EXPECT_EQ(dm.nClientDataSet->RecordCount(), 3);   // it ran from the form
}

TEST_F(FormProcesso, FormOfAProcessFreedWhileOpenGoesWithIt)
{
    auto *dm = new TVexaDPTesteGrade();
    QPointer<TnFrmPowerParam> form = new TnFrmPowerParam(dm);
    ASSERT_TRUE(form->Executar());
    form->show();
    // Deleting the process hides its open form at once. The form itself is only deleted when the
    // deferred deletions run, which the QPointer then shows as null.
    delete dm;
    EXPECT_FALSE(form->isVisible());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(form.isNull());
}

TEST_F(FormProcesso, TitleClickSortsOnlyWhenTheGridAllowsIt)
{
    TVexaDPTesteGrade dm;
    TnFrmPowerParam form(&dm);
    ASSERT_TRUE(form.Executar());
    TnGradeDataSet *m = form.ModeloGrade(0);
    QTableView *v = form.Grades().value(0);
    // While sorting is off, a click on the Valor title leaves the run's order (codes 1, 2, 3).
    Q_EMIT v->horizontalHeader()->sectionClicked(2);
    EXPECT_EQ(m->index(0, 2).data().toString(), QStringLiteral("1.234,50"));   // sorting off
    // Once sorting is on, the same click sorts the rows ascending by Valor: 0,10 first and
    // 1.234,50 last.
    dm.SetDBGridOrdenar(true);
    Q_EMIT v->horizontalHeader()->sectionClicked(2);
    EXPECT_EQ(m->index(0, 2).data().toString(), QStringLiteral("0,10"));
    EXPECT_EQ(m->index(2, 2).data().toString(), QStringLiteral("1.234,50"));
}
