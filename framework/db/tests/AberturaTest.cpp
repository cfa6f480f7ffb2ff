// Which databases a connection opens, and how: schemes, missing files, new
// files, read-only opening, passwords kept out of messages, lost connections.

#include "EnErro.h"
#include "EnErroBanco.h"
#include "Nutildb.h"
#include "TLeitorSQL.h"
#include "TnBulkInsert.h"
#include "VexaTestBanco.h"

#include <QFile>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>

namespace {

// The fixture supplies the test's session connection (Conexao, NovaConexao) and reports whether
// the engine is PostgreSQL.
class Abertura : public VexaTest::TesteBanco {};

// The message of the opening, or empty when it opened.
QString Recusa(const QString &configuracao, TAberturaBanco abertura = TAberturaBanco::Existente)
{
    try {
        // The connection only exists inside this scope, so a database that did open is closed
        // again before the function returns.
        TnDMConexao c(configuracao, abertura);
        return QString();
    } catch (const EnErro &e) {
        return e.Mensagem();
    }
}

} // namespace

TEST_F(Abertura, RecusaEsquemaDesconhecidoBancoSemArquivoOuInexistente)
{
    QTemporaryDir pasta;
    const QString nova = pasta.filePath(QStringLiteral("nova.db"));
    struct Caso {
        QString configuracao;
        TAberturaBanco abertura;
        const char *mensagem;   // part of the refusal
    };
    // Each case is a setting, the way of opening it and a fragment that the refusal message must
    // contain. "postgresql:" is not the accepted scheme, so the message lists the accepted forms;
    // a missing file is refused unless the opening asks to create it.
    const Caso casos[] = {
        {QStringLiteral("postgresql:host=/tmp dbname=vexa"), TAberturaBanco::Existente, "sqlite:CAMINHO ou postgres:"},
        {QStringLiteral("mysql:vexa"), TAberturaBanco::Criar, "desconhecido: \"mysql:\""},
        {QStringLiteral("sqlite:"), TAberturaBanco::Criar, "banco em memória não guarda nada"},
        {QStringLiteral("sqlite::memory:"), TAberturaBanco::Criar, "banco em memória não guarda nada"},
        {QStringLiteral("sqlite:") + nova, TAberturaBanco::Existente, "não existe: crie-o com vexa-db create"},
        {nova, TAberturaBanco::SomenteLeitura, "não existe"},
        {QStringLiteral("postgres:host=/tmp dbname=vexa password=Segredo-123 solto"), TAberturaBanco::Existente,
         "password=***"},
        {QStringLiteral("postgres:host=/tmp password='Seg redo' dbname=vexa solto"), TAberturaBanco::Existente,
         "password=***"},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.configuracao.toStdString());
        const QString mensagem = Recusa(c.configuracao, c.abertura);
        EXPECT_TRUE(mensagem.contains(QString::fromUtf8(c.mensagem))) << mensagem.toStdString();
        // Both passwords end in "redo", including the quoted one that contains a space, so this
        // check proves no part of a password reaches any message.
        EXPECT_FALSE(mensagem.contains(QStringLiteral("redo"))) << mensagem.toStdString();
    }
    // No refused opening, not even the Criar cases, leaves a file behind, whether the database
    // file or one named ":memory:".
    EXPECT_FALSE(QFile::exists(nova));
    EXPECT_FALSE(QFile::exists(pasta.filePath(QStringLiteral(":memory:"))));
}

// A new SQLite file is readable by its owner only; a read-only file opens for
// reading when asked, and nothing is written to it.
TEST_F(Abertura, ArquivoNovoSoDoDonoEArquivoSomenteLeitura)
{
    QTemporaryDir pasta;
    const QString arquivo = pasta.filePath(QStringLiteral("nova.db"));
    {
        // The scope closes the writing connection before the file's permissions are read.
        TnDMConexao c(QStringLiteral("sqlite:") + arquivo, TAberturaBanco::Criar);
        c.Executar(QStringLiteral("CREATE TABLE ITEM (CODIGO INTEGER)"));
        c.Executar(QStringLiteral("INSERT INTO ITEM VALUES (7)"));
    }
    // The current user's bits are masked out because they mirror the owner's bits when the test
    // runs as the owner. What remains must be exactly owner read and write, with no group or other
    // access.
    EXPECT_EQ(QFile::permissions(arquivo) & ~(QFileDevice::ReadUser | QFileDevice::WriteUser),
              QFileDevice::ReadOwner | QFileDevice::WriteOwner);

    // With the file read-only on disk, only an opening that truly reads without writing can
    // succeed.
    QFile::setPermissions(arquivo, QFileDevice::ReadOwner | QFileDevice::ReadUser);
    TnDMConexao leitura(QStringLiteral("sqlite:") + arquivo, TAberturaBanco::SomenteLeitura);
    // Nutildb runs its statements on the thread's current connection, so the read-only connection
    // is made current for the two statements below.
    leitura.TornarAtualNestaThread();
    EXPECT_EQ(Nutildb::ConsultarSQL(QStringLiteral("SELECT CODIGO FROM ITEM")).Linhas.at(0).at(0).toLongLong(), 7);
    EXPECT_THROW(Nutildb::ExecutarSQLDireto(QStringLiteral("INSERT INTO ITEM VALUES (8)")), EnErroBanco);
    // The fixture's connection is made current again so later code and teardown use it.
    Conexao().TornarAtualNestaThread();
}

// A session whose server connection is gone reports the driver's reason, in
// statements and in bulk writes alike.
TEST_F(Abertura, ConexaoPerdidaDizOMotivo)
{
    if (!EhPostgreSQL())
        GTEST_SKIP() << "a server connection only";
    // The table is created through the fixture's live connection, so it still exists after the
    // second session is killed.
    Conexao().Executar(QStringLiteral("CREATE TABLE ITEM (CODIGO BIGINT)"));
    auto perdida = NovaConexao();
    perdida->TornarAtualNestaThread();
    // The server process id of the second session, read through that session itself.
    const qint64 pid = Nutildb::ConsultarSQL(QStringLiteral("SELECT pg_backend_pid()")).Linhas.at(0).at(0).toLongLong();
    Conexao().TornarAtualNestaThread();
    // The kill is issued from the other session, because a backend cannot be asked to query after
    // it has ended.
    Nutildb::ConsultarSQL(QStringLiteral("SELECT pg_terminate_backend(:P)"), {pid});
    perdida->TornarAtualNestaThread();
    // Returns the EnErro message of the call, or "(sem erro)" when it raised nothing, so each path
    // below must fail with a message that is not blank.
    auto mensagem = [](auto &&f) {
        try {
            f();
        } catch (const EnErro &e) {
            return e.Mensagem();
        }
        return QStringLiteral("(sem erro)");
    };
    const QString consulta = mensagem([] { Nutildb::ConsultarSQL(QStringLiteral("SELECT 1")); });
    EXPECT_FALSE(consulta.trimmed().isEmpty());
    EXPECT_NE(consulta, QStringLiteral("(sem erro)"));
    const QString leitura = mensagem([] {
        // A row reader with a parameter takes a different path to the server than a plain query,
        // so it is checked separately.
        for (TLeitorSQL l(QStringLiteral("SELECT CODIGO FROM ITEM WHERE CODIGO > :C"), {0}); l.Proxima();) {
        }
    });
    EXPECT_FALSE(leitura.trimmed().isEmpty());
    EXPECT_NE(leitura, QStringLiteral("(sem erro)"));
    const QString copia = mensagem([&] {
        // The bulk insert is given the lost connection directly instead of the thread's current
        // one.
        TnBulkInsert insercao(QStringLiteral("ITEM"), {QStringLiteral("CODIGO")}, perdida.get(), 1);
        insercao.Adicionar({qint64(1)});
        insercao.Finalizar();
    });
    EXPECT_FALSE(copia.trimmed().isEmpty());
    EXPECT_NE(copia, QStringLiteral("(sem erro)"));
    Conexao().TornarAtualNestaThread();
}

// A descriptor of the database closed anywhere in this process drops SQLite's
// locks on it; another program closing the database then takes the -wal file
// away. What this connection would write after that is lost: it is refused,
// at the commit and at the next transaction, rather than reported done.
TEST_F(Abertura, SemOArquivoWalDaConexaoNadaEhGravado)
{
    QTemporaryDir pasta;
    const QString arquivo = pasta.filePath(QStringLiteral("base.db"));
    // A new database with one committed row.
    TnDMConexao c(QStringLiteral("sqlite:") + arquivo, TAberturaBanco::Criar);
    c.Executar(QStringLiteral("CREATE TABLE ITEM (CODIGO INTEGER)"));
    c.Executar(QStringLiteral("INSERT INTO ITEM VALUES (1)"));
    // Row 2 stays uncommitted inside an open transaction while the -wal file is taken away.
    c.StartTransaction();
    c.Executar(QStringLiteral("INSERT INTO ITEM VALUES (2)"));
    {
        // Opening and closing any descriptor of the database file in this process drops SQLite's
        // POSIX locks on it, because such locks belong to the process rather than to a descriptor.
        QFile outro(arquivo);
        ASSERT_TRUE(outro.open(QIODevice::ReadOnly));
    }
    // Finding no lock, the other process treats itself as the last user. It sees only the
    // committed row and removes the -wal file when it closes.
    EXPECT_EQ(VexaTest::SqliteEmOutroProcesso(arquivo, QStringLiteral("SELECT count(*) FROM ITEM;")),
              QStringLiteral("1"));
    ASSERT_FALSE(QFile::exists(arquivo + QStringLiteral("-wal")));
    const QString perdido = QStringLiteral("O banco de dados sqlite:%1 foi fechado por outro programa enquanto estava "
                                           "aberto aqui (o arquivo %1-wal não é mais o desta conexão): nada foi "
                                           "gravado. Feche o programa e abra-o de novo.")
                                .arg(arquivo);
    // Both the commit of the open transaction and the opening of a new one must raise the exact
    // message. After each, no bracket may be left open.
    for (const auto &[passo, gravar] : std::initializer_list<std::pair<const char *, std::function<void()>>>{
             {"commit", [&] { c.Commit(); }},
             {"nova transação", [&] { c.StartTransaction(); }}}) {
        SCOPED_TRACE(passo);
        try {
            gravar();
            ADD_FAILURE() << "gravou";
        } catch (const EnErro &e) {
            EXPECT_EQ(e.Mensagem().toStdString(), perdido.toStdString());
        }
        EXPECT_FALSE(c.EmTransacao());
    }
    // Still one row: row 2 never reached the database file.
    EXPECT_EQ(VexaTest::SqliteEmOutroProcesso(arquivo, QStringLiteral("SELECT count(*) FROM ITEM;")),
              QStringLiteral("1"));
}
