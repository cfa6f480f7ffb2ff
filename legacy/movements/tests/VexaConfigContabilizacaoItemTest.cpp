// The per-item charge account grid: a heading row per branch, written-off
// items listed, only the rows changed since the load written (an item left
// alone keeps its empty account, a cleared account stores 0), "Não" keeping
// the edits, "Configurar Todos" setting every row, and the refusal under the
// job executor.

#include "Nmodos.h"
#include "Nprocesso.h"
#include "Nutilform.h"
#include "TnClientDataSet.h"
#include "TnField.h"
#include "TnPowerParam.h"
#include "VexaDPConfigContabilizacaoItem_U.h"
#include "VexaItensCabecalhoTeste.h"
#include "VexaTestProcesso.h"
#include "VexaTestRespostas.h"

#include <gtest/gtest.h>

using namespace VexaTest;

namespace {

// The question each save asks here; answering 0 lets the save write, answering 1 ("Não") stops it
// with nothing stored and the edits kept.
const QString PerguntaSalvar = QStringLiteral("Tem certeza que deseja salvar este relacionamento?");

class ConfigContabilizacaoItem : public ItensCabecalho {
protected:
    // Loads the grid for company 1 before every test, so each test starts on the freshly loaded
    // rows and their changed marks at 0.
    void SetUp() override
    {
        ItensCabecalho::SetUp();
        FDm = Nutilform::CriarDMNovo(QStringLiteral("TVexaDPConfigContabilizacaoItem"));
        P().Param(QStringLiteral("pCodigoEmpresa"))->SetAsString(QStringLiteral("1"));
        ASSERT_TRUE(Nprocesso::ExecutarProcesso(P()));
    }
    // The data module is released before the base fixture's own teardown runs.
    void TearDown() override
    {
        FDm.reset();
        ItensCabecalho::TearDown();
    }
    // Assumes SetUp created the module as this process; the cast result is dereferenced without a
    // check.
    TVexaDPConfigContabilizacaoItem &P() const { return *qobject_cast<TVexaDPConfigContabilizacaoItem *>(FDm.get()); }
    TnClientDataSet *Ds() const { return P().nClientDataSet; }
    // The grid: heading text or item, charge account, changed mark.
    QString Grade() const
    {
        QStringList linhas;
        for (Ds()->First(); !Ds()->Eof(); Ds()->Next())
            linhas << QStringLiteral("%1|%2|%3|%4")
                          .arg(Ds()->FieldByName(QStringLiteral("DescrEstab"))->AsString(),
                               Ds()->FieldByName(QStringLiteral("DescrPatObjCtb"))->AsString(),
                               Texto(Ds()->FieldByName(QStringLiteral("ContaCtbEncargo"))->Value()),
                               Ds()->FieldByName(QStringLiteral("Alterado"))->AsString());
        return linhas.join(QLatin1Char('\n'));
    }
    // Finds the row by item code, then edits and posts it so the grid marks it changed; an empty
    // QVariant clears the account.
    void Mudar(qint64 item, const QVariant &conta) const
    {
        // A missing item fails here and leaves this helper without editing anything.
        ASSERT_TRUE(Ds()->Locate(QStringLiteral("CodigoPatrimonioObjCtb"), item));
        Ds()->Edit();
        Ds()->FieldByName(QStringLiteral("ContaCtbEncargo"))->SetValue(conta);
        Ds()->Post();
    }
    // One "item|account" line per stored item, read from the table rather than the grid.
    static QString Contas()
    {
        return Linhas(QStringLiteral("select CODIGOPATRIMONIOOBJCTB, CONTACTBENCARGO from PATRIMONIOOBJCTB order by 1"));
    }
    TnDMPtr FDm;
};

} // namespace

TEST_F(ConfigContabilizacaoItem, SoAsLinhasAlteradasSaoGravadas)
{
    EXPECT_EQ(Grade().toStdString(), "       1 - Matriz||null|\n"
                       "|1 - Torno|0|0\n"
                       "|2 - Prensa|501|0\n"
                       "       2 - Sul||null|\n"
                       "|3 - Terreno|0|0");
    Mudar(3, 502);
    // Clearing item 2 is stored later as 0, not as null, as the second check shows.
    Mudar(2, QVariant());
    {
        Respostas r;
        // Answering 1 ("Não") must leave the table as it was loaded.
        r.Esperar(PerguntaSalvar, 1);
        P().actGravarExecute(nullptr);
    }
    // "Não": nothing written, the edits kept.
    EXPECT_EQ(Contas().toStdString(), "1|null\n2|501\n3|null");
    // The refused save keeps the pending edits, so the next save still has rows to write.
    EXPECT_TRUE(P().TemAlteracao());
    {
        Respostas r;
        r.Esperar(PerguntaSalvar, 0);
        P().actGravarExecute(nullptr);
    }
    // Item 1, untouched, keeps its empty account; the cleared one stores 0.
    EXPECT_EQ(Contas().toStdString(), "1|null\n2|0\n3|502");
    // After the save the changed marks return to 0.
    EXPECT_EQ(Grade().toStdString(), "       1 - Matriz||null|\n"
                       "|1 - Torno|0|0\n"
                       "|2 - Prensa|0|0\n"
                       "       2 - Sul||null|\n"
                       "|3 - Terreno|502|0");
}

TEST_F(ConfigContabilizacaoItem, ConfigurarTodosIncluiOsBaixados)
{
    // The account asked for with its hint.
    struct TPedidos : Respostas {
        QStringList Dicas;
        std::optional<QString> PedirTexto(const TnPedidoTexto &pedido) override
        {
            Dicas << pedido.Dica;
            return Respostas::PedirTexto(pedido);
        }
    };
    {
        TPedidos r;
        r.EsperarTexto(QStringLiteral("Conta Contábil Encargo"), QStringLiteral("503"));
        // Asks once for the account and puts 503 on every item row, written-off items included.
        P().ConfigurarTodos();
        EXPECT_EQ(r.Dicas, QStringList{QStringLiteral("Informe a conta contábil do encargo a ser utilizada")});
        r.Esperar(PerguntaSalvar, 0);
        P().actGravarExecute(nullptr);
    }
    EXPECT_EQ(Contas().toStdString(), "1|503\n2|503\n3|503");
}

TEST_F(ConfigContabilizacaoItem, PeloExecutorDeJobsRecusa)
{
    Nmodos::TnGuardaModos guarda;
    Nmodos::DefinirModo(QStringLiteral("jobs"));
    const Nprocesso::TExecucaoPorNome e = ExecutarPorNome(QStringLiteral("TVexaDPConfigContabilizacaoItem"),
                                                          {{QStringLiteral("pCodigoEmpresa"), QStringLiteral("1")}});
    // Status 2 with this message is the refusal: the process only runs interactively.
    EXPECT_EQ(e.Status, 2);
    EXPECT_EQ(e.Erro, QStringLiteral("Processo interativo: use o desktop."));
}
