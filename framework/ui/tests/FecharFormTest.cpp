// What a module decides of its desktop form: whether the form may close (the
// module's question, then its detail pages'), how the text it shows with a
// field is drawn (beside the editor, or in a panel inside it), the texts its
// list fields show in the grid, and a list of given rows without record steps.

#include "EnErro.h"
#include "Ndialogs.h"
#include "Nutildb.h"
#include "Nutildicionario.h"
#include "Nutilform.h"
#include "Nutilformqt.h"
#include "TnClientDataSet.h"
#include "TnDMClientDataSet.h"
#include "TnField.h"
#include "TnFormModelo.h"
#include "TnFrmVisDataSet.h"
#include "VexaTestBanco.h"
#include "VexaTestRespostas.h"

#include <QAction>
#include <QComboBox>
#include <QCoreApplication>
#include <QFrame>
#include <QHeaderView>
#include <QHelpEvent>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QTableView>
#include <QToolBar>
#include <QToolTip>
#include <gtest/gtest.h>
#include <tuple>

namespace {

// A question of the module's own when its form closes; "Sim" lets it close.
bool PerguntarAoFechar(const QString &pergunta)
{
    return Ndialogs::nMessageDlg(pergunta, TnTipoDialogo::Confirmacao, {QStringLiteral("Sim"), QStringLiteral("Não")})
           == 0;
}

class TAmostraDMEmpresaFechar : public TnDMClientDataSet {
public:
    void DataModuleCreate() override
    {
        TnDMClientDataSet::DataModuleCreate();
        Tabela = QStringLiteral("EMPRESA");
    }
    bool onCloseQueryEvent() override { return PerguntarAoFechar(QStringLiteral("Fechar as empresas?")); }
};
VEXA_REGISTRAR_CLASSE(TAmostraDMEmpresaFechar);

// The detail page's module: a pending branch raises instead of asking.
class TAmostraDMEstabFechar : public TnDMClientDataSet {
public:
    void DataModuleCreate() override
    {
        TnDMClientDataSet::DataModuleCreate();
        Tabela = QStringLiteral("ESTAB");
    }
    bool onCloseQueryEvent() override
    {
        if (Pendente)
            throw EnErro(QStringLiteral("Filial pendente."));
        return PerguntarAoFechar(QStringLiteral("Fechar as filiais?"));
    }
    static inline bool Pendente = false;
};
VEXA_REGISTRAR_CLASSE(TAmostraDMEstabFechar);

// An in-memory list, as the dialogs over a list of given rows: a field with a
// value list of its own and one with a dictionary entry's.
class TAmostraDMListaDada : public TnDMClientDataSet {
public:
    TAmostraDMListaDada()
    {
        TipoForm = ntfConGrid;
        OnLine = false;
        FIgnorarPrepararSQL = true;
        nClientDataSet()->AddField(QStringLiteral("CODIGO"), ftInteger);
        nClientDataSet()->AddField(QStringLiteral("SITUACAO"), ftString, 1);
        nClientDataSet()->AddField(QStringLiteral("MARCADO"), ftString, 1);
        Definir(QStringLiteral("SITUACAO")).Lista = QStringLiteral("Ativo=A;Baixado=B");
        Definir(QStringLiteral("MARCADO")).Dicionario = QStringLiteral("DICAMOSTRASIMNAO");
    }
    // Opened with the row of CODIGO 1.
    void AbrirComUmaLinha()
    {
        Criar();
        Abrir();
        nClientDataSet()->Append();
        nClientDataSet()->FieldByName(QStringLiteral("CODIGO"))->SetAsInteger(1);
        nClientDataSet()->Post();
    }
};

class FecharForm : public VexaTest::TesteCatalogo {
protected:
    void SetUp() override
    {
        TesteCatalogo::SetUp();
        Nutildb::ExecutarSQLDireto(QStringLiteral("INSERT INTO EMPRESA (CODIGOEMPRESA, NOMEEMPRESA) VALUES (1, 'Matriz')"));
    }
    void TearDown() override
    {
        TAmostraDMEstabFechar::Pendente = false;
        Nutilform::DestruirTodosDM();
        TesteCatalogo::TearDown();
    }
};

} // namespace

TEST_F(FecharForm, TheModuleThenItsDetailPagesDecideWhetherTheFormCloses)
{
    TnDMPtr dm = Nutilform::CriarDMNovo(QStringLiteral("TAmostraDMEmpresaFechar"));
    std::unique_ptr<TnFormModelo> m = Nutilformqt::CriarFormModulo(static_cast<TnDMClientDataSet *>(dm.get()));
    m->CriarDetalheEmPage(QStringLiteral("TAmostraDMEstabFechar"), QStringLiteral("Filiais"));
    TnFrmCadScrollBox janela(m.get());
    janela.show();

    struct Caso {
        const char *Nome;
        QList<QPair<QString, int>> Perguntas; // asked in this order, with the answer
        bool Pendente;
        bool Fecha;
    };
    const QString empresas = QStringLiteral("Fechar as empresas?");
    const QString filiais = QStringLiteral("Fechar as filiais?");
    const QList<Caso> casos = {
        {"o módulo recusa: o detalhe não é perguntado", {{empresas, 1}}, false, false},
        {"o detalhe recusa", {{empresas, 0}, {filiais, 1}}, false, false},
        {"um erro do detalhe é mostrado e mantém o form", {{empresas, 0}, {QStringLiteral("Filial pendente."), 0}}, true,
         false},
        {"ambos aceitam", {{empresas, 0}, {filiais, 0}}, false, true},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.Nome);
        VexaTest::Respostas respostas;
        for (const auto &[pergunta, resposta] : c.Perguntas)
            respostas.Esperar(pergunta, resposta);
        TAmostraDMEstabFechar::Pendente = c.Pendente;
        EXPECT_EQ(janela.close(), c.Fecha);
        EXPECT_EQ(janela.isVisible(), !c.Fecha);
    }
}

TEST(ComplementoForm, DeclaredStyleDrawsThePanelInsideTheEditorAndPlainTextBeside)
{
    TnClientDataSet ds;
    ds.AddField(QStringLiteral("TIPO"), ftSmallint);
    ds.AddField(QStringLiteral("NOME"), ftString, 40);
    ds.CreateDataSet();
    ds.Append();
    QString texto = QStringLiteral("Novo Valor Residual em 01/03/2021");
    TnLigacaoModulo lig;
    lig.Lista = [](const QString &campo) {
        return campo == QLatin1String("TIPO") ? QStringLiteral("Fiscal=1;Linha reta=2") : QString();
    };
    lig.Complemento = [&texto](const QString &campo) -> QVariant {
        return campo == QLatin1String("TIPO") ? texto : QStringLiteral("ao lado");
    };
    lig.EstiloComplemento = [](const QString &campo) {
        return campo == QLatin1String("TIPO")
                   ? TnEstiloComplemento{.Dentro = true, .TamanhoFonte = 10, .Negrito = true,
                                         .Cor = QStringLiteral("#808080"), .Alinhamento = Qt::AlignRight | Qt::AlignTop,
                                         .Largura = 450, .Topo = 3}
                   : TnEstiloComplemento();
    };
    TnFormModelo m(&ds, lig);
    TnFrmCadScrollBox janela(&m);
    janela.resize(900, 300);
    janela.show();

    auto *editor = janela.findChild<QComboBox *>(QStringLiteral("edTIPO"));
    ASSERT_NE(editor, nullptr);
    auto *rotulo = janela.Campos()->Complemento(QStringLiteral("TIPO"));
    ASSERT_NE(rotulo, nullptr);
    auto *painel = qobject_cast<QFrame *>(rotulo->parentWidget());
    ASSERT_NE(painel, nullptr);
    EXPECT_EQ(painel->objectName(), QStringLiteral("pnlComplementoTIPO"));
    EXPECT_EQ(painel->parentWidget(), editor);
    EXPECT_EQ(painel->frameShape(), QFrame::NoFrame);
    EXPECT_EQ(rotulo->text(), texto);
    EXPECT_EQ(rotulo->font().pointSize(), 10);
    EXPECT_TRUE(rotulo->font().bold());
    EXPECT_EQ(rotulo->palette().color(QPalette::Disabled, QPalette::WindowText), QColor(0x80, 0x80, 0x80));
    EXPECT_EQ(rotulo->alignment(), Qt::AlignRight | Qt::AlignTop);
    EXPECT_EQ(rotulo->geometry(), QRect(0, 3, 450, rotulo->height()));
    // The panel, 10 wider than the label, ends where the editor's text area
    // ends and leaves the editor's own text its room; clicks reach the editor.
    EXPECT_EQ(painel->width(), 460);
    EXPECT_LE(painel->geometry().right(), editor->rect().right());
    EXPECT_EQ(editor->width(), editor->sizeHint().width() + 460);
    EXPECT_TRUE(painel->testAttribute(Qt::WA_TransparentForMouseEvents));

    // A narrow window: no sideways scrolling; the panel gives way to the
    // editor's own text, the label cuts its text, the tooltip shows it whole.
    auto *rolagem = janela.findChild<QScrollArea *>(QStringLiteral("nScrollBox"));
    ASSERT_NE(rolagem, nullptr);
    janela.resize(320, 300);
    QCoreApplication::processEvents();
    EXPECT_EQ(rolagem->horizontalScrollBar()->maximum(), 0) << janela.width() << " px";
    EXPECT_LT(painel->width(), 460);
    EXPECT_GE(editor->width() - painel->width(), editor->sizeHint().width());
    EXPECT_EQ(rotulo->text(), texto);
    QHelpEvent dica(QEvent::ToolTip, QPoint(5, 5), editor->mapToGlobal(QPoint(5, 5)));
    QCoreApplication::sendEvent(editor, &dica);
    EXPECT_TRUE(QToolTip::text().contains(texto)) << QToolTip::text().toStdString();
    QToolTip::hideText();

    // The text follows the module; the undeclared field's stays plain beside its editor.
    texto = QStringLiteral("");
    m.Ler();
    EXPECT_EQ(rotulo->text(), QString());
    QLabel *aoLado = janela.Campos()->Complemento(QStringLiteral("NOME"));
    ASSERT_NE(aoLado, nullptr);
    EXPECT_FALSE(editor->isAncestorOf(aoLado));
    EXPECT_FALSE(janela.findChild<QWidget *>(QStringLiteral("edNOME"))->isAncestorOf(aoLado));
    EXPECT_FALSE(aoLado->font().bold());
    EXPECT_EQ(aoLado->text(), QStringLiteral("ao lado"));
}

// A field declared with a value list (its own or its dictionary entry's) shows
// the list's texts in every row of the form's grid, as in its editor; a value
// the list lacks shows as it is.
TEST(ListaForm, TheGridShowsTheTextsOfAListField)
{
    Nutildicionario::Registrar({.Nome = QStringLiteral("DICAMOSTRASIMNAO"),
                                .Tipo = ftString,
                                .Tamanho = 1,
                                .Lista = QStringLiteral("Sim=1;Não=0")});
    TAmostraDMListaDada dm;
    dm.Criar();
    dm.Abrir();
    TnClientDataSet *ds = dm.nClientDataSet();
    for (const auto &[codigo, situacao, marcado] : {std::tuple{1, "A", "1"}, std::tuple{2, "B", "0"}, std::tuple{3, "X", "1"}}) {
        ds->Append();
        ds->FieldByName(QStringLiteral("CODIGO"))->SetAsInteger(codigo);
        ds->FieldByName(QStringLiteral("SITUACAO"))->SetAsString(QLatin1String(situacao));
        ds->FieldByName(QStringLiteral("MARCADO"))->SetAsString(QLatin1String(marcado));
        ds->Post();
    }
    ds->First();
    std::unique_ptr<TnFormModelo> m = Nutilformqt::CriarFormModulo(&dm);
    TnFrmVisDataSet janela(m.get());
    janela.show();
    const QStringList esperado = {QStringLiteral("1 Ativo Sim"), QStringLiteral("2 Baixado Não"),
                                  QStringLiteral("3 X Sim")};
    QAbstractItemModel *grade = janela.Grade()->model();
    for (int linha = 0; linha < 3; ++linha) {
        QStringList modelo, tela;
        for (int coluna = 0; coluna < 3; ++coluna) {
            modelo << m->Celula(linha, coluna);
            tela << grade->index(linha, coluna).data().toString();
        }
        EXPECT_EQ(modelo.join(QLatin1Char(' ')), esperado[linha]);
        EXPECT_EQ(tela.join(QLatin1Char(' ')), esperado[linha]);
    }
    // The row being edited too.
    ASSERT_TRUE(m->IrParaLinha(1));
    ASSERT_TRUE(m->DefinirTexto(QStringLiteral("SITUACAO"), QStringLiteral("Ativo")));
    EXPECT_EQ(m->Celula(1, 1), QStringLiteral("Ativo"));
}

// A list of given rows: the form shows none of its record steps and refuses
// them, keeps the module's own tool buttons, and the user still changes the
// fields; the same module otherwise offers them all.
TEST(ListaForm, GivenRowsShowNoRecordSteps)
{
    for (const bool fixas : {true, false}) {
        SCOPED_TRACE(fixas ? "linhas fixas" : "linhas livres");
        TAmostraDMListaDada dm;
        dm.LinhasFixas = fixas;
        dm.AbrirComUmaLinha();
        TnClientDataSet *ds = dm.nClientDataSet();
        std::unique_ptr<TnFormModelo> m = Nutilformqt::CriarFormModulo(&dm);
        m->CriarToolButton(QStringLiteral("Marcar"), QString(), -1, [] {});
        TnFrmVisDataSet janela(m.get());
        janela.show();
        QStringList visiveis;
        for (QAction *a : janela.BarraFerramentas()->actions())
            if (a->isVisible())
                visiveis << a->text();
        if (fixas) {
            EXPECT_EQ(visiveis, QStringList{QStringLiteral("Marcar")});
        } else {
            EXPECT_EQ(visiveis.size(), 12);
            EXPECT_TRUE(visiveis.contains(QStringLiteral("Inserir")));
        }
        EXPECT_EQ(m->ExecutarAcao(QStringLiteral("nActFInserir")), !fixas);
        m->Cancelar();
        EXPECT_EQ(ds->RecordCount(), 1);
        ASSERT_TRUE(m->DefinirTexto(QStringLiteral("SITUACAO"), QStringLiteral("Baixado")));
        ASSERT_TRUE(m->Gravar());
        EXPECT_EQ(ds->FieldByName(QStringLiteral("SITUACAO"))->AsString(), QStringLiteral("B"));
        EXPECT_EQ(ds->RecordCount(), 1);
    }
}

// A grid whose columns fit its width fills it, the wider display field taking
// the wider column, and fits it again when resized; any other grid keeps its
// columns' default width, widened where a caption needs more.
TEST(ListaForm, FittedColumnsFillTheGridInProportionToTheirDisplayWidths)
{
    for (const bool ajustadas : {true, false}) {
        SCOPED_TRACE(ajustadas ? "colunas ajustadas" : "colunas livres");
        TAmostraDMListaDada dm;
        dm.ColunasAjustadas = ajustadas;
        dm.AbrirComUmaLinha();
        dm.nClientDataSet()->FieldByName(QStringLiteral("SITUACAO"))->DisplayWidth = 60;
        if (!ajustadas)
            dm.nClientDataSet()->FieldByName(QStringLiteral("CODIGO"))
                ->SetDisplayLabel(QStringLiteral("Conta Contábil do Imobilizado"));
        std::unique_ptr<TnFormModelo> m = Nutilformqt::CriarFormModulo(&dm);
        TnFrmVisDataSet janela(m.get());
        QTableView *grade = janela.Grade();
        janela.show();
        for (const int largura : {700, 1100}) {
            janela.resize(largura, 500);
            QCoreApplication::processEvents();
            int soma = 0;
            for (int c = 0; c < 3; ++c)
                soma += grade->columnWidth(c);
            if (ajustadas) {
                EXPECT_NEAR(soma, grade->viewport()->width(), 3) << largura;
                EXPECT_GT(grade->columnWidth(1), 2 * grade->columnWidth(0)) << largura;
            } else {
                const int padrao = grade->horizontalHeader()->defaultSectionSize();
                ASSERT_GT(grade->horizontalHeader()->sectionSizeHint(0), padrao);
                EXPECT_EQ(grade->columnWidth(0), grade->horizontalHeader()->sectionSizeHint(0)) << largura;
                EXPECT_EQ(soma, grade->columnWidth(0) + 2 * padrao) << largura;
            }
            EXPECT_GE(grade->columnWidth(0), grade->horizontalHeader()->sectionSizeHint(0)) << largura;
        }
    }
}
