// A stopped run names only what is stored: once a stop is asked, what was
// said while a transaction bracket was open is undone with it when it is
// rolled back (to its savepoint, or the outermost one, as when the stop
// refuses the outermost commit); a released savepoint keeps it pending and the
// outermost commit makes it durable. A notice and its detail always stay, and
// an undone heading stays shown above a notice. A roll-back for an error, no
// stop asked, undoes what claimed work done (a confirmation, a deletion) and
// leaves the information, the error's context.

#include "Abort.h"
#include "EnErro.h"
#include "NantesDoCommit.h"
#include "Nutildb.h"
#include "TnDMConexao.h"
#include "TnMsgTreeLista.h"
#include "TnProgressoConsole.h"
#include "TnTransacao.h"
#include "VexaTestBanco.h"

#include <gtest/gtest.h>

namespace {

class MensagensDesfeitas : public VexaTest::TesteBanco {
protected:
    void SetUp() override
    {
        TesteBanco::SetUp();
        Nutildb::ExecutarSQLDireto("CREATE TABLE ITEM (CODIGO BIGINT NOT NULL PRIMARY KEY)");
    }
    void Gravar(int codigo, const QString &texto, TnMsgNode *pai = nullptr)
    {
        Nutildb::ExecutarSQLDireto("insert into ITEM values (:c)", {codigo});
        FArvore.MsgTree(ntMsgConfirmacao, texto, pai);
    }
    // The rows as another session sees them.
    QString Duraveis()
    {
        auto outra = NovaConexao();
        outra->TornarAtualNestaThread();
        const TResultadoSQL r = Nutildb::ConsultarSQL("select CODIGO from ITEM order by CODIGO");
        Conexao().TornarAtualNestaThread();
        QStringList codigos;
        for (const auto &l : r.Linhas)
            codigos << l[0].toString();
        return codigos.join(QLatin1Char(' '));
    }
    TnMsgTreeLista FArvore;
};

} // namespace

TEST_F(MensagensDesfeitas, ParadaDizSoODuravel)
{
    TnDMConexao &c = Conexao();
    TnMsgTreeLista &m = FArvore;
    m.MsgTree(ntMsgInformacao, QStringLiteral("Início"));
    c.StartTransaction(1, true, false);
    Gravar(1, QStringLiteral("Gravado 1"));
    c.StartTransaction(1);   // released
    Gravar(2, QStringLiteral("Gravado 2"));
    c.Commit(1);
    c.StartTransaction(1);   // rolled back for an error: its claims go, its information stays
    TnMsgNode *ramo = m.MsgTree(ntMsgInformacao, QStringLiteral("Ramo 3"));
    Gravar(3, QStringLiteral("Gravado 3"), ramo);
    m.MsgTree(ntMsgExclusao, QStringLiteral("Excluído 3"));
    m.Msg(ntMsgConfirmacao, QStringLiteral("Lista 3"));
    c.RollBack(1);
    m.MsgTree(ntMsgErro, QStringLiteral("Falhou 3"), ramo);
    c.Commit(1);

    TnProgressoConsole::PedirCancelamento();
    c.StartTransaction(1, true, false);
    Gravar(4, QStringLiteral("Gravado 4"));
    c.StartTransaction(1);   // rolled back to its savepoint after the stop
    TnMsgNode *passo = m.MsgTree(ntMsgInformacao, QStringLiteral("Passo 5"));
    Gravar(5, QStringLiteral("Gravado 5"), passo);
    TnMsgNode *erro = m.MsgTree(ntMsgErro, QStringLiteral("Falhou 5"), passo);
    m.MsgTree(ntMsgInformacao, QStringLiteral("Detalhe de 5"), erro);
    m.MsgTree(ntMsgAviso, QStringLiteral("Aviso de 5"));
    m.Msg(ntMsgConfirmacao, QStringLiteral("Lista 5"));
    c.RollBack(1);
    c.StartTransaction(1);   // released, then undone with the outermost
    Gravar(6, QStringLiteral("Gravado 6"));
    m.Msg(ntMsgConfirmacao, QStringLiteral("Lista 6"));
    c.Commit(1);
    // The stop refuses the outermost commit.
    const NantesDoCommit::TVerificacao anterior = NantesDoCommit::Instalar([] { Abort(); });
    EXPECT_THROW(c.Commit(1), EAbort);
    NantesDoCommit::Instalar(anterior);
    TnProgressoConsole::LimparCancelamento();
    EXPECT_FALSE(c.EmTransacao());
    m.MsgTree(ntMsgInformacao, QStringLiteral("Depois"));

    EXPECT_EQ(Duraveis(), QStringLiteral("1 2"));
    EXPECT_EQ(m.Texto(), QStringLiteral("Informação: Início\n"
                                        "Confirmação: Gravado 1\n"
                                        "Confirmação: Gravado 2\n"
                                        "Informação: Ramo 3\n"
                                        "  Erro: Falhou 3\n"
                                        "Informação: Passo 5\n"
                                        "  Erro: Falhou 5\n"
                                        "    Informação: Detalhe de 5\n"
                                        "Aviso: Aviso de 5\n"
                                        "Informação: Depois\n"));
    EXPECT_EQ(m.Quantidade(ntMsgConfirmacao), 2);
    EXPECT_EQ(m.Quantidade(ntMsgInformacao), 5);
}

// A level whose release fails is rolled back and removed before the error goes
// on: the enclosing level goes on at its own depth without the inner work, so
// its commit keeps only its own and its rollback leaves nothing, and what the
// inner level claimed done is not shown. The outermost COMMIT refused by the
// engine (a deferred foreign key) leaves no transaction open either.
TEST_F(MensagensDesfeitas, NivelQueFalhaAoFecharEDesfeito)
{
    TnDMConexao &c = Conexao();
    TnMsgTreeLista &m = FArvore;
    for (const bool confirmar : {true, false}) {
        SCOPED_TRACE(confirmar ? "commit" : "rollback");
        m.LimparListaMensagem();
        Nutildb::ExecutarSQLDireto("delete from ITEM");
        const NantesDoCommit::TVerificacao anterior = NantesDoCommit::Instalar(
            [] { throw EnErro(QStringLiteral("falha simulada na liberação")); }, NantesDoCommit::TMomento::Liberacao);
        {
            TnTransacao externa;
            Gravar(1, QStringLiteral("Gravado 1"));
            TnMsgNode *ramo = m.MsgTree(ntMsgInformacao, QStringLiteral("Ramo 2"));
            TnTransacao interna;
            try {
                Gravar(2, QStringLiteral("Gravado 2"), ramo);
                m.MsgTree(ntMsgExclusao, QStringLiteral("Excluído 2"), ramo);
                interna.Commit();
                ADD_FAILURE() << "the release did not fail";
            } catch (const EnErro &e) {
                interna.RollBack();   // as a caller rolling back on any error does: the enclosing level stays
                m.MsgTree(ntMsgErro, e.Mensagem(), ramo);
            }
            NantesDoCommit::Instalar(anterior, NantesDoCommit::TMomento::Liberacao);
            EXPECT_EQ(c.NivelTransacao(), 1);
            Gravar(3, QStringLiteral("Gravado 3"));
            if (confirmar)
                externa.Commit();
        }
        EXPECT_FALSE(c.EmTransacao());
        while (c.EmTransacao())
            c.RollBack(1);
        EXPECT_EQ(Duraveis().toStdString(), confirmar ? "1 3" : "");
        EXPECT_EQ(m.Texto().toStdString(), confirmar ? ("Confirmação: Gravado 1\n"
                                                        "Informação: Ramo 2\n"
                                                        "  Erro: falha simulada na liberação\n"
                                                        "Confirmação: Gravado 3\n")
                                                     : ("Informação: Ramo 2\n"
                                                        "  Erro: falha simulada na liberação\n"));
    }

    m.LimparListaMensagem();
    Nutildb::ExecutarSQLDireto("CREATE TABLE FILHO (CODIGO BIGINT NOT NULL PRIMARY KEY, ITEM BIGINT REFERENCES ITEM "
                               "(CODIGO) DEFERRABLE INITIALLY DEFERRED)");
    c.StartTransaction(1);
    Nutildb::ExecutarSQLDireto("insert into FILHO values (1, 99)");
    m.MsgTree(ntMsgConfirmacao, QStringLiteral("Filho gravado"));
    EXPECT_THROW(c.Commit(1), EnErro);
    EXPECT_FALSE(c.EmTransacao());
    c.StartTransaction(1);   // a transaction of its own, not one left behind
    Gravar(4, QStringLiteral("Gravado 4"));
    c.Commit(1);
    EXPECT_EQ(Duraveis().toStdString(), "4");
    EXPECT_EQ(Nutildb::ConsultarSQL("select count(*) from FILHO").Linhas.value(0).value(0).toInt(), 0);
    EXPECT_EQ(m.Texto().toStdString(), "Confirmação: Gravado 4\n");
}
