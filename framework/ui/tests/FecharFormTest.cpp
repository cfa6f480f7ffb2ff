// What a module decides of its desktop form: whether the form may close (the
// module's question, then its detail pages'), and how the text it shows with a
// field is drawn (beside the editor, or in a panel inside it).

#include "EnErro.h"
#include "Ndialogs.h"
#include "Nutildb.h"
#include "Nutilform.h"
#include "Nutilformqt.h"
#include "TnClientDataSet.h"
#include "TnDMClientDataSet.h"
#include "TnField.h"
#include "TnFormModelo.h"
#include "TnFrmVisDataSet.h"
#include "VexaTestBanco.h"
#include "VexaTestRespostas.h"

#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <gtest/gtest.h>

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
    EXPECT_GE(editor->minimumWidth(), editor->sizeHint().width() + 460);
    EXPECT_TRUE(painel->testAttribute(Qt::WA_TransparentForMouseEvents));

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
