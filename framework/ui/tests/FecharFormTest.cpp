// What a module decides of its desktop form: whether the form may close (the
// module's question, then its detail pages').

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
