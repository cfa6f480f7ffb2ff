/*
 * Checks nested transactions on TnDMConexao. Matching StartTransaction, Commit and RollBack calls
 * nest, inner levels behave as savepoints, and only the outermost commit makes rows visible to
 * another session. Duraveis reads ITEM through a new connection and then makes the fixture's
 * connection current again. TnTransacao scopes a transaction that is undone if it leaves scope
 * without Commit. Further tests cover a generator under rollback, a per-thread pre-commit check,
 * and PegarProximoCodigo locking on PostgreSQL.
 */
#include "EnErro.h"
#include "NantesDoCommit.h"
#include "Nutildb.h"
#include "TnDMSQLDataSet.h"
#include "TnTransacao.h"
#include "VexaTestBanco.h"

#include <QThread>
#include <atomic>
#include <gtest/gtest.h>
#include <thread>

namespace {

class Transacao : public VexaTest::TesteBanco {
protected:
    void SetUp() override
    {
        TesteBanco::SetUp();
        Nutildb::ExecutarSQLDireto("CREATE TABLE ITEM (CODIGO BIGINT NOT NULL PRIMARY KEY, NOME VARCHAR(20))");
    }
    void Inserir(int codigo) { Nutildb::ExecutarSQLDireto("insert into ITEM values (:c, 'x')", {codigo}); }
    // The rows as another session sees them.
    QList<qint64> Duraveis()
    {
        // Nutildb calls use the thread's current connection, so it is switched here and restored
        // afterwards. Otherwise later calls in the test would go to this temporary connection.
        auto outra = NovaConexao();
        outra->TornarAtualNestaThread();
        const TResultadoSQL r = Nutildb::ConsultarSQL("select CODIGO from ITEM order by CODIGO");
        Conexao().TornarAtualNestaThread();
        QList<qint64> codigos;
        for (const auto &l : r.Linhas)
            codigos << l[0].toLongLong();
        return codigos;
    }
};

} // namespace

TEST_F(Transacao, RollBackInternoMantemOTrabalhoExterno)
{
    TnDMConexao &c = Conexao();
    c.StartTransaction(1, true, false);
    Inserir(1);
    c.StartTransaction(1);
    Inserir(2);
    // Only the inner level is undone: row 2 goes and row 1 stays.
    c.RollBack(1);
    c.StartTransaction(1);
    Inserir(3);
    c.StartTransactionRO(1);   // joins
    // Rows 1 and 3 are visible inside the open transaction.
    EXPECT_EQ(TnDMSQLDataSet::PegarValorCampo("ITEM", "count(*)", "").toLongLong(), 2);
    c.CommitRO(1);
    // This closes the level opened before row 3, leaving one level open.
    c.Commit(1);
    EXPECT_TRUE(Duraveis().isEmpty());   // nothing durable before the outermost commit
    EXPECT_EQ(c.NivelTransacao(), 1);
    c.Commit(1);
    EXPECT_FALSE(c.EmTransacao());
    EXPECT_EQ(Duraveis(), QList<qint64>({1, 3}));
}

TEST_F(Transacao, RollBackExternoDesfazOInterno)
{
    TnDMConexao &c = Conexao();
    c.StartTransaction(1);
    Inserir(1);
    c.StartTransaction(1);
    Inserir(2);
    // The inner commit only closes its level, so the outer rollback still discards row 2.
    c.Commit(1);
    c.RollBack(1);
    EXPECT_TRUE(Duraveis().isEmpty());
    EXPECT_EQ(TnDMSQLDataSet::PegarValorCampo("ITEM", "count(*)", "").toLongLong(), 0);
}

TEST_F(Transacao, ErroDentroDoSavepointNaoPerdeOTrabalhoExterno)
{
    TnDMConexao &c = Conexao();
    {
        TnTransacao externa;
        Inserir(1);
        try {
            TnTransacao interna;
            Inserir(2);
            // The exception leaves interna without a Commit, which undoes back to its start and
            // removes row 2 as well.
            Inserir(1);   // duplicate key: the engine refuses
            interna.Commit();
        } catch (const EnErro &e) {
            EXPECT_EQ(Nutildb::ErroBanco(e), 1);
        }
        // The outer transaction stays usable after the failed inner level.
        Inserir(4);
        externa.Commit();
    }
    EXPECT_EQ(Duraveis(), QList<qint64>({1, 4}));
    {
        TnTransacao t;
        Inserir(5);
    }   // no commit: rolled back
    EXPECT_EQ(Duraveis(), QList<qint64>({1, 4}));
    EXPECT_FALSE(c.EmTransacao());
}

TEST_F(Transacao, CommitSemAberturaFalhaERollBackSemAberturaNada)
{
    TnDMConexao &c = Conexao();
    // Commit with nothing open throws, while RollBack does nothing.
    EXPECT_THROW(c.Commit(1), EnErro);
    EXPECT_NO_THROW(c.RollBack(1));
    Inserir(1);   // autocommit outside brackets
    EXPECT_EQ(Duraveis(), QList<qint64>({1}));
    c.StartTransactionRO(1);
    EXPECT_EQ(TnDMSQLDataSet::PegarValorCampo("ITEM", "count(*)", "").toLongLong(), 1);
    c.CommitRO(1);
    EXPECT_FALSE(c.EmTransacao());
}

TEST_F(Transacao, GeradorNoSQLiteAndaComATransacao)
{
    Nutildb::CriarGerador("GEN_ITEM", 0);
    TnDMConexao &c = Conexao();
    c.StartTransaction(1);
    // The generator starts at 0, so the first value is 1.
    EXPECT_EQ(Nutildb::PegarProximaSequence("GEN_ITEM"), 1);
    c.RollBack(1);
    // A sequence is not transactional on PostgreSQL; values still grow strictly.
    const qint64 esperado = EhPostgreSQL() ? 2 : 1;
    EXPECT_EQ(Nutildb::PegarProximaSequence("GEN_ITEM"), esperado);
}

// The check before the commit is the installing session's (thread's): a stop
// asked of one session's run does not undo another session's commit.
TEST_F(Transacao, VerificacaoAntesDoCommitSoDaPropriaSessao)
{
    // Instalar returns the check it replaces, which is reinstated afterwards. The check installed
    // here always throws.
    const NantesDoCommit::TVerificacao anterior =
        NantesDoCommit::Instalar([] { throw EnErro(QStringLiteral("Execução cancelada.")); });
    QString erroDaOutra;
    const QString config = Configuracao();
    // The other thread commits on its own connection, and the check installed on this thread does
    // not stop it.
    std::thread outra([&] {
        TnDMConexao b(config);
        b.TornarAtualNestaThread();
        b.StartTransaction(1);
        Nutildb::ExecutarSQLDireto("insert into ITEM values (2, 'y')");
        try {
            b.Commit(1);
        } catch (const EnErro &e) {
            erroDaOutra = e.Mensagem();
        }
    });
    outra.join();
    Conexao().StartTransaction(1);
    Inserir(1);
    // The check runs here, so the commit throws and row 1 never becomes durable.
    EXPECT_THROW(Conexao().Commit(1), EnErro);
    NantesDoCommit::Instalar(anterior);
    EXPECT_EQ(erroDaOutra.toStdString(), "");
    EXPECT_EQ(Duraveis(), QList<qint64>({2}));
}

TEST_F(Transacao, ProximoCodigoSerializadoEntreDuasConexoes)
{
    if (!EhPostgreSQL())
        GTEST_SKIP() << "SQLite serialises writers with BEGIN IMMEDIATE";
    TnDMConexao &a = Conexao();
    a.StartTransaction(1);
    // The open transaction holds the lock, so the other session's PegarProximoCodigo must wait
    // until it commits and then return 2.
    const qint64 primeiro = TnDMSQLDataSet::PegarProximoCodigo("ITEM", "CODIGO", "");
    Inserir(int(primeiro));

    std::atomic<qint64> segundo{-1};
    std::atomic<bool> terminou{false};
    const QString config = Configuracao();
    QThread *outra = QThread::create([&] {
        try {
            TnDMConexao b(config);
            b.TornarAtualNestaThread();
            b.StartTransaction(1);
            // Another spelling of the same column: the same lock.
            segundo = TnDMSQLDataSet::PegarProximoCodigo("item", "codigo", "1 = 1");
            Nutildb::ExecutarSQLDireto("insert into ITEM values (:c, 'y')", {segundo.load()});
            b.Commit(1);
        } catch (const std::exception &e) {
            ADD_FAILURE() << e.what();
        }
        terminou = true;
    });
    outra->start();
    // Wait until the other session waits for the lock (or has finished without it).
    auto observador = NovaConexao();
    // Polls pg_stat_activity every 5 ms until a session waits on a lock or the thread has
    // finished.
    while (!terminou) {
        observador->TornarAtualNestaThread();
        const bool esperando = TnDMSQLDataSet::PegarTemRegistro(
            "pg_stat_activity", "datname = current_database() and wait_event_type = 'Lock'");
        // Connection a is made current again before leaving the loop, because Commit below runs on
        // it.
        a.TornarAtualNestaThread();
        if (esperando)
            break;
        QThread::msleep(5);
    }
    a.Commit(1);
    outra->wait();
    delete outra;
    EXPECT_EQ(primeiro, 1);
    EXPECT_EQ(segundo.load(), 2);
    EXPECT_EQ(Duraveis(), QList<qint64>({1, 2}));
}
