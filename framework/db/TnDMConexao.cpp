/*
 * Opens and runs one database connection through Qt SQL, on SQLite or PostgreSQL as the
 * configuration text says, and keeps a stack of transaction levels on it. The constructor picks
 * the dialect and opens through AbrirSQLite or AbrirPostgreSQL; if opening fails, it removes the
 * named Qt connection again. The openers set session options through Executar, which every
 * statement issued here goes through. Iniciar pushes a real transaction, a savepoint or a joined
 * read-only level; Commit and RollBack pop them innermost first and close each writing level's
 * Ntransacao mark. A per-thread or process-wide current connection is kept for nDMConexao().
 */
#include "TnDMConexao.h"
#include "NantesDoCommit.h"
#include "Ntransacao.h"
#include "EnErro.h"
#include "EnErroBanco.h"
#include "Nutil.h"
#include "SqlExecucao.h"
#include "TLeitorSQL.h"

#include <QAtomicInt>
#include <QDebug>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QUrl>
#include <QVariant>

#include <atomic>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Process-wide current connection, set by TornarAtual; a thread's own GThread takes precedence in
// nDMConexaoAtual when set.
TnDMConexao *GSessao = nullptr;
thread_local TnDMConexao *GThread = nullptr;
// Gives every instance a distinct Qt connection name (vexa-0, vexa-1, ...), since QSqlDatabase
// keeps its connections by name.
QAtomicInt GContador;
// Source of FIdentidade values, drawn when a real transaction opens or a savepoint is rolled back,
// so no two draws in the process share a number.
std::atomic<quint64> GIdentidades{0};

// ---- Functions registered on every SQLite connection ---------------------------

void FuncGenId(sqlite3_context *ctx, int argc, sqlite3_value **argv)
{
    // A NULL generator name is an SQL error, not a NULL result.
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) {
        sqlite3_result_error(ctx, "GEN_ID: gerador nulo", -1);
        return;
    }
    // Names are upper-cased before the lookup, so GEN_ID('cliente') and GEN_ID('CLIENTE') use the
    // same row.
    const QByteArray nome = QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_value_text(argv[0])))
                                .toUpper().toUtf8();
    // The one-argument form increments by 1.
    const sqlite3_int64 incremento = argc > 1 ? sqlite3_value_int64(argv[1]) : 1;
    sqlite3 *db = sqlite3_context_db_handle(ctx);
    sqlite3_stmt *st = nullptr;
    // Runs on the calling statement's own connection, so the increment belongs to whatever
    // transaction is open there.
    if (sqlite3_prepare_v2(db, "UPDATE GERADOR SET VALOR = VALOR + ?1 WHERE NOME = ?2 RETURNING VALOR", -1, &st,
                           nullptr) != SQLITE_OK) {
        sqlite3_result_error(ctx, sqlite3_errmsg(db), -1);
        sqlite3_finalize(st);
        return;
    }
    sqlite3_bind_int64(st, 1, incremento);
    sqlite3_bind_text(st, 2, nome.constData(), int(nome.size()), SQLITE_TRANSIENT);
    const int rc = sqlite3_step(st);
    if (rc == SQLITE_ROW) {
        const sqlite3_int64 valor = sqlite3_column_int64(st, 0);
        sqlite3_step(st);
        sqlite3_finalize(st);
        sqlite3_result_int64(ctx, valor);
    } else {
        // SQLITE_DONE with no row means no generator has that name; any other code carries
        // SQLite's own message.
        const QByteArray msg = rc == SQLITE_DONE
                                   ? QStringLiteral("Gerador inexistente: %1").arg(QString::fromUtf8(nome)).toUtf8()
                                   : QByteArray(sqlite3_errmsg(db));
        sqlite3_finalize(st);
        sqlite3_result_error(ctx, msg.constData(), int(msg.size()));
    }
}

void FuncRoundValor(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) {
        sqlite3_result_null(ctx);
        return;
    }
    // A NULL number of places counts as 0; a NULL value gives NULL.
    const int casas = sqlite3_value_type(argv[1]) == SQLITE_NULL ? 0 : sqlite3_value_int(argv[1]);
    sqlite3_result_double(ctx, Nutil::RoundValor(sqlite3_value_double(argv[0]), casas));
}

// Replaces SQLite's built-in UPPER and LOWER, which change ASCII letters only, with QString case
// mapping over the whole UTF-8 text, so 'ç' becomes 'Ç'.
template <bool Maiuscula>
void FuncCaixa(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) {
        sqlite3_result_null(ctx);
        return;
    }
    const QString texto = QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_value_text(argv[0])),
                                            sqlite3_value_bytes(argv[0]));
    const QByteArray r = (Maiuscula ? texto.toUpper() : texto.toLower()).toUtf8();
    // SQLITE_TRANSIENT makes SQLite copy the bytes, since r is released when the function returns.
    sqlite3_result_text(ctx, r.constData(), int(r.size()), SQLITE_TRANSIENT);
}

// GEN_ID is registered for 1 and 2 arguments with SQLITE_DIRECTONLY, so it can be called from
// top-level SQL but not from triggers or views. The rest are marked deterministic, which lets
// SQLite use them in index expressions. The first failure skips the remaining registrations (ok &&
// ...) and raises EnErro with SQLite's message.
void RegistrarFuncoes(sqlite3 *db)
{
    const int det = SQLITE_UTF8 | SQLITE_DETERMINISTIC;
    bool ok = sqlite3_create_function_v2(db, "GEN_ID", 2, SQLITE_UTF8 | SQLITE_DIRECTONLY, nullptr, FuncGenId,
                                         nullptr, nullptr, nullptr) == SQLITE_OK;
    ok = ok && sqlite3_create_function_v2(db, "GEN_ID", 1, SQLITE_UTF8 | SQLITE_DIRECTONLY, nullptr, FuncGenId,
                                          nullptr, nullptr, nullptr) == SQLITE_OK;
    ok = ok && sqlite3_create_function_v2(db, "ROUNDVALOR", 2, det, nullptr, FuncRoundValor, nullptr, nullptr,
                                          nullptr) == SQLITE_OK;
    ok = ok && sqlite3_create_function_v2(db, "UPPER", 1, det, nullptr, FuncCaixa<true>, nullptr, nullptr,
                                          nullptr) == SQLITE_OK;
    ok = ok && sqlite3_create_function_v2(db, "LOWER", 1, det, nullptr, FuncCaixa<false>, nullptr, nullptr,
                                          nullptr) == SQLITE_OK;
    if (!ok)
        throw EnErro(QStringLiteral("Não foi possível registrar as funções do SQLite: %1")
                         .arg(QString::fromUtf8(sqlite3_errmsg(db))));
}

// libpq key=value pairs; a value may be single-quoted.
QList<QPair<QString, QString>> LerPares(const QString &texto)
{
    // Splits on whitespace into key=value pairs; keys are trimmed and lower-cased. A single-quoted
    // value may hold spaces, and a backslash keeps the next character. host=db password='a b\'c'
    // gives (host, db) and (password, a b'c).
    QList<QPair<QString, QString>> pares;
    int i = 0;
    const int n = texto.size();
    while (i < n) {
        while (i < n && texto[i].isSpace())
            ++i;
        if (i >= n)
            break;
        const int igual = texto.indexOf(QLatin1Char('='), i);
        // Remaining text with no '=' is refused; the message goes through OcultarSenha so a
        // password in it is masked.
        if (igual < 0)
            throw EnErro(QStringLiteral("Configuração de banco inválida: %1")
                             .arg(TnDMConexao::OcultarSenha(QStringLiteral("postgres:") + texto)));
        const QString chave = texto.mid(i, igual - i).trimmed().toLower();
        i = igual + 1;
        QString valor;
        if (i < n && texto[i] == QLatin1Char('\'')) {
            ++i;
            while (i < n && texto[i] != QLatin1Char('\'')) {
                if (texto[i] == QLatin1Char('\\') && i + 1 < n)
                    ++i;
                valor += texto[i++];
            }
            // Steps past the closing quote; an unclosed quote takes the rest of the text as the
            // value.
            ++i;
        } else {
            while (i < n && !texto[i].isSpace())
                valor += texto[i++];
        }
        pares.append({chave, valor});
    }
    return pares;
}

// "sqlite:", "postgres:" or none (a bare path); raises EnErro for another scheme.
QString Esquema(const QString &configuracao)
{
    // Any leading word followed by ':' counts as a scheme, and only sqlite and postgres pass. Text
    // without one is taken as a bare SQLite path and gives an empty string.
    static const QRegularExpression esquema(QStringLiteral("^([A-Za-z][A-Za-z0-9+.-]*):"));
    const QRegularExpressionMatch m = esquema.match(configuracao);
    if (!m.hasMatch())
        return QString();
    const QString nome = m.captured(1);
    if (nome != QLatin1String("sqlite") && nome != QLatin1String("postgres"))
        throw EnErro(QStringLiteral("Tipo de banco de dados desconhecido: \"%1:\". Use sqlite:CAMINHO ou "
                                    "postgres:host=... dbname=... user=...")
                         .arg(nome));
    return nome;
}

} // namespace

// The dialect is PostgreSQL only for a postgres: prefix; anything else, including a bare path, is
// SQLite. Esquema runs before any Qt connection is added, so an unknown scheme fails with nothing
// to undo.
TnDMConexao::TnDMConexao(const QString &configuracao, TAberturaBanco abertura)
    : FConfiguracao(configuracao.trimmed()),
      FNome(QStringLiteral("vexa-%1").arg(GContador.fetchAndAddRelaxed(1))),
      FDialeto(FConfiguracao.startsWith(QLatin1String("postgres:")) ? TTipoBanco::PostgreSQL : TTipoBanco::SQLite)
{
    if (FConfiguracao.isEmpty())
        throw EnErro(QStringLiteral("Banco de dados não informado (--db ou VEXA_DB)"));
    const QString esquema = Esquema(FConfiguracao);
    try {
        if (FDialeto.EhPostgreSQL())
            AbrirPostgreSQL(FConfiguracao.mid(int(qstrlen("postgres:"))), abertura);
        else
            AbrirSQLite(esquema.isEmpty() ? FConfiguracao : FConfiguracao.mid(esquema.size() + 1), abertura);
    } catch (...) {
        {
            // The QSqlDatabase copy lives in its own block, so no handle to the connection remains
            // when removeDatabase runs.
            QSqlDatabase db = QSqlDatabase::database(FNome, false);
            if (db.isValid())
                db.close();
        }
        QSqlDatabase::removeDatabase(FNome);
        throw;
    }
}

TnDMConexao::~TnDMConexao()
{
    // Open levels are closed innermost first, each marked as undone. Then a ROLLBACK is attempted
    // with its error swallowed, since a destructor must not throw.
    if (!FNiveis.empty()) {
        for (auto aberto = FNiveis.rbegin(); aberto != FNiveis.rend(); ++aberto)
            Fechar(*aberto, true);
        try {
            Executar(QStringLiteral("ROLLBACK"));
        } catch (...) {
        }
    }
    // Only the global pointers that refer to this connection are cleared.
    if (GSessao == this)
        GSessao = nullptr;
    if (GThread == this)
        GThread = nullptr;
    SqlExecucao::EsquecerComandos(*this);
    {
        // Same scoping as in the constructor: the handle is released before the name is removed.
        QSqlDatabase db = QSqlDatabase::database(FNome, false);
        db.close();
    }
    QSqlDatabase::removeDatabase(FNome);
}

QString TnDMConexao::ConfiguracaoDoAmbiente(const QStringList &args)
{
    // --db VALUE and --db=VALUE are both read, and the first match wins. A trailing --db with no
    // value falls through to VEXA_DB, which gives an empty string when unset, and the constructor
    // refuses that.
    for (int i = 0; i < args.size(); ++i) {
        if (args[i] == QLatin1String("--db") && i + 1 < args.size())
            return args[i + 1];
        if (args[i].startsWith(QLatin1String("--db=")))
            return args[i].mid(5);
    }
    return qEnvironmentVariable("VEXA_DB");
}

QString TnDMConexao::OcultarSenha(const QString &configuracao)
{
    // Keeps the key and replaces its value with ***, whether the value is quoted (with backslash
    // escapes) or runs to the next space. "user=a password='x y' host=h" becomes "user=a
    // password=*** host=h".
    static const QRegularExpression senha(QStringLiteral("(\\bpassword\\s*=\\s*)('(?:[^'\\\\]|\\\\.)*'?|\\S*)"),
                                          QRegularExpression::CaseInsensitiveOption);
    QString texto = configuracao;
    return texto.replace(senha, QStringLiteral("\\1***"));
}

int TnDMConexao::EsperaBloqueioDoAmbiente()
{
    bool ok = false;
    const int segundos = qEnvironmentVariableIntValue("VEXA_LOCK_TIMEOUT", &ok);
    // Used only when VEXA_LOCK_TIMEOUT parses as an integer of at least 1; otherwise 30 seconds.
    return ok && segundos >= 1 ? segundos : 30;
}

void TnDMConexao::DefinirEsperaBloqueio(int segundos)
{
    // SQLite's busy_timeout and PostgreSQL's lock_timeout both take milliseconds, so 30 s is sent
    // as 30000; the seconds are kept for the timeout message in Iniciar.
    Executar((FDialeto.EhSQLite() ? QStringLiteral("PRAGMA busy_timeout = %1") : QStringLiteral("SET lock_timeout = %1"))
                 .arg(segundos * 1000));
    FEsperaBloqueio = segundos;
}

QSqlDatabase TnDMConexao::Banco() const
{
    // false: looks up the registered connection without trying to open it.
    return QSqlDatabase::database(FNome, false);
}

void *TnDMConexao::HandleNativo() const
{
    // The driver hands its native pointer inside a QVariant; the void * stored there is read out,
    // or nullptr when the driver gives none.
    const QVariant h = Banco().driver()->handle();
    if (!h.isValid() || !h.data())
        return nullptr;
    return *static_cast<void *const *>(h.constData());
}

void TnDMConexao::AbrirSQLite(const QString &caminho, TAberturaBanco abertura)
{
    if (caminho.trimmed().isEmpty() || caminho.trimmed() == QLatin1String(":memory:"))
        throw EnErro(QStringLiteral("Informe o arquivo do banco de dados SQLite (sqlite:CAMINHO): um banco em memória "
                                    "não guarda nada."));
    // A missing file is created only with TAberturaBanco::Criar; NewOnly makes the open fail if
    // the file has appeared by then.
    if (!QFileInfo::exists(caminho)) {
        if (abertura != TAberturaBanco::Criar)
            throw EnErro(QStringLiteral("O banco de dados %1 não existe: crie-o com vexa-db create.").arg(caminho));
        // A new file, readable by its owner only, before SQLite writes into it.
        QFile novo(caminho);
        if (!novo.open(QIODevice::WriteOnly | QIODevice::NewOnly, QFileDevice::ReadOwner | QFileDevice::WriteOwner))
            throw EnErro(QStringLiteral("Não foi possível criar o banco de dados %1: %2").arg(caminho, novo.errorString()));
    }
    // A database in WAL mode needs its -wal and -shm files beside it: in a folder
    // this process cannot write, with no writer at work (no -wal file), a reader
    // opens the file as it stands and a writer is told what is missing.
    const QFileInfo arquivo(caminho);
    const bool pastaSemGravacao = ::access(QFile::encodeName(arquivo.absolutePath()).constData(), W_OK) != 0
                                  && !QFileInfo::exists(caminho + QStringLiteral("-wal"));
    if (pastaSemGravacao && abertura != TAberturaBanco::SomenteLeitura)
        throw EnErro(QStringLiteral("Não é possível gravar no banco de dados %1: a pasta %2 não permite gravação "
                                    "(o SQLite cria nela os arquivos %3-wal e %3-shm). Dê permissão de gravação na "
                                    "pasta.")
                         .arg(caminho, arquivo.absolutePath(), arquivo.fileName()));
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), FNome);
    db.setDatabaseName(caminho);
    // A read-only open from an unwritable folder uses a file: URI with immutable=1, which tells
    // SQLite the file cannot change, so it takes no locks and looks for no -wal or -shm file.
    if (abertura == TAberturaBanco::SomenteLeitura && pastaSemGravacao) {
        db.setDatabaseName(QUrl::fromLocalFile(arquivo.absoluteFilePath()).toString(QUrl::FullyEncoded)
                           + QStringLiteral("?immutable=1"));
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY;QSQLITE_OPEN_URI"));
    } else if (abertura == TAberturaBanco::SomenteLeitura) {
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
    }
    if (!db.open())
        throw EnErro(QStringLiteral("Não foi possível abrir o banco de dados %1: %2")
                         .arg(caminho, db.lastError().text()));
    const QVariant h = db.driver()->handle();
    // The native handle is checked right after opening, since RegistrarFuncoes and the -wal record
    // below need the sqlite3 pointer.
    if (qstrcmp(h.typeName(), "sqlite3*") != 0 || !HandleNativo())
        throw EnErro(QStringLiteral("Driver SQLite sem acesso nativo"));
    RegistrarFuncoes(static_cast<sqlite3 *>(HandleNativo()));
    DefinirEsperaBloqueio(EsperaBloqueioDoAmbiente());
    // Only writing opens ask for WAL; a read-only open keeps whatever journal mode the file
    // already has.
    if (abertura != TAberturaBanco::SomenteLeitura)
        Executar(QStringLiteral("PRAGMA journal_mode = WAL"));
    Executar(QStringLiteral("PRAGMA synchronous = NORMAL"));
    // Reads by key land all over a large file: a page cache of 64 MiB (the
    // default is 2 MiB) keeps them from going back to the operating system for
    // every page. The file is not memory-mapped: a disk error there would end
    // the program with a signal instead of reaching the user as an error.
    Executar(QStringLiteral("PRAGMA cache_size = -65536"));
    // Makes LIKE case-sensitive, as PostgreSQL's LIKE is.
    Executar(QStringLiteral("PRAGMA case_sensitive_like = ON"));
    // SQLite leaves foreign keys unenforced unless each connection turns them on.
    Executar(QStringLiteral("PRAGMA foreign_keys = ON"));
    if (abertura != TAberturaBanco::SomenteLeitura) {
        // A first read opens the -wal file; the connection keeps it open to its end.
        Executar(QStringLiteral("PRAGMA schema_version"));
        // The -wal file's device and inode are recorded so that ConferirArquivoWal can tell later
        // whether the file at that path is still the one this connection opened.
        const QString wal = caminho + QStringLiteral("-wal");
        struct stat st {};
        if (::stat(QFile::encodeName(wal).constData(), &st) == 0) {
            FArquivoWal = wal;
            FWalDispositivo = quint64(st.st_dev);
            FWalInode = quint64(st.st_ino);
        }
    }
}

void TnDMConexao::ConferirArquivoWal() const
{
    // With no -wal recorded (a read-only open, or none found at open) there is nothing to check.
    // Otherwise a missing file, or another device or inode at the same path, raises EnErro.
    if (FArquivoWal.isEmpty())
        return;
    struct stat st {};
    if (::stat(QFile::encodeName(FArquivoWal).constData(), &st) == 0 && quint64(st.st_dev) == FWalDispositivo
        && quint64(st.st_ino) == FWalInode)
        return;
    throw EnErro(QStringLiteral("O banco de dados %1 foi fechado por outro programa enquanto estava aberto aqui (o "
                                "arquivo %2 não é mais o desta conexão): nada foi gravado. Feche o programa e abra-o "
                                "de novo.")
                     .arg(OcultarSenha(FConfiguracao), FArquivoWal));
}

void TnDMConexao::AbrirPostgreSQL(const QString &parametros, TAberturaBanco abertura)
{
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), FNome);
    QStringList opcoes;
    // The known keys go to the QSqlDatabase setters; any other pair is passed through as a driver
    // option joined with ';'. "host=h dbname=d sslmode=require" sets host and database and passes
    // sslmode=require.
    for (const auto &[chave, valor] : LerPares(parametros)) {
        if (chave == QLatin1String("host"))
            db.setHostName(valor);
        else if (chave == QLatin1String("dbname"))
            db.setDatabaseName(valor);
        else if (chave == QLatin1String("user"))
            db.setUserName(valor);
        else if (chave == QLatin1String("password"))
            db.setPassword(valor);
        else if (chave == QLatin1String("port"))
            db.setPort(valor.toInt());
        else
            opcoes << chave + QLatin1Char('=') + valor;
    }
    db.setConnectOptions(opcoes.join(QLatin1Char(';')));
    if (!db.open())
        throw EnErro(QStringLiteral("Não foi possível abrir o banco de dados %1: %2")
                         .arg(db.databaseName(), db.lastError().text()));
    const char *tipo = db.driver()->handle().typeName();
    // Either typeName spelling is accepted for the PGconn pointer, which TnBulkInsert later uses
    // raw for COPY.
    if ((qstrcmp(tipo, "PGconn*") != 0 && qstrcmp(tipo, "pg_conn*") != 0) || !HandleNativo())
        throw EnErro(QStringLiteral("Driver PostgreSQL sem acesso nativo"));
    // Fixed for every session: backslashes in string literals are not escapes, only warnings and
    // above reach the client, and dates come in ISO year-month-day order.
    Executar(QStringLiteral("SET standard_conforming_strings = on"));
    Executar(QStringLiteral("SET client_min_messages = warning"));
    Executar(QStringLiteral("SET DateStyle = ISO, YMD"));
    DefinirEsperaBloqueio(EsperaBloqueioDoAmbiente());
    // A read-only open makes every server-side transaction read-only by default.
    if (abertura == TAberturaBanco::SomenteLeitura)
        Executar(QStringLiteral("SET default_transaction_read_only = on"));
}

void TnDMConexao::Executar(const QString &sql)
{
    // A schema-changing statement first calls SqlExecucao::EsquecerComandos for this connection.
    // Any failure goes to SqlExecucao::LancarErro with the SQL text.
    if (SqlExecucao::MudaEsquema(sql))
        SqlExecucao::EsquecerComandos(*this);
    TLeitorSQL::LiberarConexao(*this);
    QSqlQuery q(Banco());
    if (!q.exec(sql))
        SqlExecucao::LancarErro(*this, q.lastError(), sql);
}

void TnDMConexao::Iniciar(bool somenteLeitura)
{
    // The first level opens a real transaction. Later, a read-only request only joins (no
    // statement), and a writing one opens SAVEPOINT SPn, where n is the current depth: with one
    // level open, a write opens SP1.
    if (FNiveis.empty()) {
        if (FDialeto.EhSQLite()) {
            // The -wal check runs only for writing transactions, before anything is written.
            if (!somenteLeitura)
                ConferirArquivoWal();
            try {
                // BEGIN IMMEDIATE takes SQLite's write lock at once, so a busy database fails
                // here, after busy_timeout, instead of at the first write; reads use DEFERRED.
                Executar(somenteLeitura ? QStringLiteral("BEGIN DEFERRED") : QStringLiteral("BEGIN IMMEDIATE"));
            } catch (const EnErroBanco &e) {
                // Extended codes keep the primary code in the low byte, so % 256 turns extended
                // busy codes into SQLITE_BUSY; only those become the timeout message.
                if (e.CodigoNativo().toInt() % 256 != SQLITE_BUSY)
                    throw;
                throw EnErro(QStringLiteral("Tempo de espera esgotado (%1 s): outra sessão está gravando no banco de "
                                            "dados %2.")
                                 .arg(EsperaBloqueio())
                                 .arg(OcultarSenha(FConfiguracao)));
            }
        } else {
            Executar(somenteLeitura ? QStringLiteral("BEGIN READ ONLY") : QStringLiteral("BEGIN"));
        }
        FIdentidade = ++GIdentidades;
        FSomenteLeitura = somenteLeitura;
        // Only writing levels are marked as undoable and carry an Ntransacao mark; read-only
        // levels carry 0, and Fechar skips them.
        FNiveis.push_back({nvReal, !somenteLeitura, somenteLeitura ? 0 : Ntransacao::Abrir()});
    } else if (somenteLeitura) {
        FNiveis.push_back({nvJunto, false, 0});
    } else {
        Executar(QStringLiteral("SAVEPOINT SP%1").arg(FNiveis.size()));
        FNiveis.push_back({nvSavepoint, true, Ntransacao::Abrir()});
    }
}

void TnDMConexao::StartTransaction(int, bool, bool) { Iniciar(false); }
void TnDMConexao::StartTransactionRO(int) { Iniciar(true); }

void TnDMConexao::Fechar(const TAberto &aberto, bool desfeita)
{
    // Only undoable levels pass their mark and outcome to Ntransacao.
    if (aberto.Desfaz)
        Ntransacao::Fechar(aberto.Marca, desfeita);
}

void TnDMConexao::Commit(int)
{
    if (FNiveis.empty())
        throw EnErro(QStringLiteral("Commit sem transação aberta"));
    const TAberto aberto = FNiveis.back();
    // A savepoint is released after the release-time check; a joined read-only level only pops.
    // The real level runs the outermost check, the -wal check for writers, and COMMIT.
    if (aberto.Nivel == nvSavepoint) {
        try {
            if (const NantesDoCommit::TVerificacao &verificacao =
                    NantesDoCommit::Atual(NantesDoCommit::TMomento::Liberacao))
                verificacao();
            Executar(QStringLiteral("RELEASE SAVEPOINT SP%1").arg(FNiveis.size() - 1));
        } catch (...) {
            // A failed release ends its level as a rollback does: the enclosing
            // level goes on without its work (and without what it said it did).
            try {
                // Pops this level and rolls it back to its savepoint; a failure there is swallowed
                // so the original error propagates.
                RollBack(1);
            } catch (...) {
            }
            throw;
        }
    } else if (aberto.Nivel == nvReal) {
        try {
            // A check installed for the outermost commit (a run's stop asked).
            if (const NantesDoCommit::TVerificacao &verificacao = NantesDoCommit::Atual())
                verificacao();
            if (!FSomenteLeitura)
                ConferirArquivoWal();
            Executar(QStringLiteral("COMMIT"));
        } catch (...) {
            // A failed commit leaves nothing open behind it.
            FNiveis.clear();
            Fechar(aberto, true);
            try {
                Executar(QStringLiteral("ROLLBACK"));
            } catch (...) {
            }
            throw;
        }
    }
    // Any level that succeeds is popped and its mark closed as kept.
    FNiveis.pop_back();
    Fechar(aberto, false);
}

void TnDMConexao::CommitRO(int transacao) { Commit(transacao); }

void TnDMConexao::RollBack(int)
{
    if (FNiveis.empty()) {
#ifndef NDEBUG
        qDebug() << "RollBack sem transação aberta";
#endif
        // With nothing open it returns quietly, so a second call does no harm.
        return;
    }
    const TAberto aberto = FNiveis.back();
    FNiveis.pop_back();
    Fechar(aberto, true);
    // A joined read-only level only pops, with no statement sent.
    if (aberto.Nivel == nvSavepoint) {
        // A rolled-back savepoint takes a new identity, as a new real transaction does.
        FIdentidade = ++GIdentidades;
        // After the pop, the size equals the savepoint's own number: level two of two opened SP1,
        // and the size is now 1.
        const QString sp = QStringLiteral("SP%1").arg(FNiveis.size());
        Executar(QStringLiteral("ROLLBACK TO SAVEPOINT ") + sp);
        // ROLLBACK TO leaves the savepoint in place, so RELEASE removes it, leaving the enclosing
        // level as it was before the savepoint began.
        Executar(QStringLiteral("RELEASE SAVEPOINT ") + sp);
    } else if (aberto.Nivel == nvReal) {
        FNiveis.clear();
        Executar(QStringLiteral("ROLLBACK"));
    }
}

bool TnDMConexao::EmTransacao() const { return !FNiveis.empty(); }
int TnDMConexao::NivelTransacao() const { return int(FNiveis.size()); }

void TnDMConexao::TornarAtual() { GSessao = this; }
void TnDMConexao::TornarAtualNestaThread() { GThread = this; }

TnDMConexao *nDMConexaoAtual()
{
    // The thread's own connection wins over the process-wide one.
    return GThread ? GThread : GSessao;
}

TnDMConexao &nDMConexao()
{
    TnDMConexao *c = nDMConexaoAtual();
    // Raises EnErro when neither a thread nor a process-wide connection has been made current.
    if (!c)
        throw EnErro(QStringLiteral("Nenhuma conexão com o banco de dados"));
    return *c;
}
