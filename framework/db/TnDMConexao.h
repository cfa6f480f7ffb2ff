#pragma once
// The connection of a user session: the engine named by one setting, its
// dialect, the user code stamped on rows and the transaction brackets.
//
// Setting text: "sqlite:PATH" (also a bare PATH) or "postgres:" followed by
// libpq key=value pairs ("postgres:host=/tmp/x dbname=vexa user=postgres",
// also port and password). Programs take it from "--db TEXT" (or "--db=TEXT")
// on the command line, else from VEXA_DB in the environment. Any other scheme,
// an empty SQLite path and an in-memory SQLite database are refused; a
// password in the setting is never shown in a message.
//
// Opening: an existing database only, except when asked to create one (a new
// SQLite file is readable by its owner only); a read-only opening writes
// nothing (SQLite opens the file read-only, PostgreSQL makes every transaction
// read-only).
//
// Brackets: the outermost StartTransaction opens the real transaction (SQLite
// BEGIN IMMEDIATE); a nested one opens a savepoint, a nested Commit releases it
// and a nested RollBack rolls back to it, so only the outermost Commit makes
// anything durable. A Commit that fails (the COMMIT or RELEASE refused, or the
// check before it: NantesDoCommit) rolls its bracket back and closes it before
// the error goes on, so the enclosing bracket, or none, is the one open after
// it. Read-only brackets (StartTransactionRO) open BEGIN DEFERRED
// on SQLite and BEGIN READ ONLY on PostgreSQL, and join an open transaction.
// Statements outside any bracket run in autocommit. The transaction number and
// the trailing arguments are accepted and ignored (there is one transaction).

#include "SqlDialeto.h"

#include <QString>
#include <QStringList>
#include <vector>

class QSqlDatabase;

enum class TAberturaBanco { Existente, Criar, SomenteLeitura };

class TnDMConexao {
public:
    // Opens the database; raises EnErro when it cannot.
    explicit TnDMConexao(const QString &configuracao, TAberturaBanco abertura = TAberturaBanco::Existente);
    TnDMConexao(const TnDMConexao &) = delete;
    TnDMConexao &operator=(const TnDMConexao &) = delete;
    // Rolls back an open transaction and closes.
    ~TnDMConexao();

    // The setting of a program: "--db" in args, else VEXA_DB; empty when neither.
    static QString ConfiguracaoDoAmbiente(const QStringList &args);
    // The setting with the value of its password hidden, for messages.
    static QString OcultarSenha(const QString &configuracao);
    // How long a new connection's statements wait for another session's lock
    // before they fail, in seconds: VEXA_LOCK_TIMEOUT (a whole number from 1),
    // else 30. SQLite waits so long for the database's write lock, PostgreSQL for
    // a row or table lock (lock_timeout); the failure names what was waited for.
    static int EsperaBloqueioDoAmbiente();
    // The wait this connection uses, set when it opened or by DefinirEsperaBloqueio
    // (on PostgreSQL a roll-back of the transaction it was set in gives the old
    // wait back to the server: set it outside one, or back before the end).
    int EsperaBloqueio() const { return FEsperaBloqueio; }
    void DefinirEsperaBloqueio(int segundos);

    const QString &Configuracao() const { return FConfiguracao; }
    TTipoBanco TipoBanco() const { return FDialeto.TipoBanco(); }
    const SqlDialeto &Dialeto() const { return FDialeto; }
    QSqlDatabase Banco() const;
    QString NomeConexao() const { return FNome; }
    // The engine's native handle: sqlite3* or PGconn*.
    void *HandleNativo() const;

    qint64 CodigoUsuario() const { return FCodigoUsuario; }
    void SetCodigoUsuario(qint64 codigo) { FCodigoUsuario = codigo; }

    void StartTransaction(int transacao = 1, bool = true, bool = false);
    void Commit(int transacao = 1);
    // Without an open bracket: nothing (an error path must not hide the first error).
    void RollBack(int transacao = 1);
    void StartTransactionRO(int transacao = 1);
    void CommitRO(int transacao = 1);
    bool EmTransacao() const;
    int NivelTransacao() const;
    // Names the open transaction for whoever remembers what it already holds
    // (the locks it took): unique in the process, 0 outside a transaction, and
    // renewed by a rollback to a savepoint (what was taken since is given back).
    quint64 IdentidadeTransacao() const { return FNiveis.empty() ? 0 : FIdentidade; }

    // Makes this the connection of the session (nDMConexao), or of the calling
    // thread only (a connection is used by the thread that opened it).
    void TornarAtual();
    void TornarAtualNestaThread();

    // Runs a statement without parameters (DDL, settings); raises EnErroBanco.
    void Executar(const QString &sql);

private:
    void AbrirSQLite(const QString &caminho, TAberturaBanco abertura);
    void AbrirPostgreSQL(const QString &parametros, TAberturaBanco abertura);
    void Iniciar(bool somenteLeitura);
    // Raises EnErro when the -wal file this SQLite connection writes into is no
    // longer the one at its path: another program closing the database took it
    // (it does so when it finds no lock of ours, as when a descriptor of the
    // database was closed in this process), and nothing written now would last.
    void ConferirArquivoWal() const;

    QString FConfiguracao;
    QString FNome;
    SqlDialeto FDialeto;
    qint64 FCodigoUsuario = 0;
    int FEsperaBloqueio = 30;
    enum TNivel : char { nvReal, nvSavepoint, nvJunto };
    struct TAberto {
        TNivel Nivel;
        bool Desfaz;       // a write bracket: its rollback undoes what was said in it (Ntransacao)
        quint64 Marca;
    };
    std::vector<TAberto> FNiveis;   // the open brackets, outermost first
    // The bracket leaves: what was said in it is undone with it, or stays
    // pending until the outermost commit.
    static void Fechar(const TAberto &aberto, bool desfeita);
    quint64 FIdentidade = 0;
    bool FSomenteLeitura = false;   // the real transaction's kind
    QString FArquivoWal;            // empty: not checked
    quint64 FWalDispositivo = 0, FWalInode = 0;
};

// The connection of the calling thread, else of the session; raises EnErro when none.
TnDMConexao &nDMConexao();
// The same, or nullptr.
TnDMConexao *nDMConexaoAtual();
