// vexa-db on the engine of the environment: create refuses without a password,
// creates the schema and the first administrator, adds only the administrator to a
// schema without users, changes nothing on a second run; demo, upgrade and version.

#include "NesquemaAtualizacao.h"
#include "Nsenha.h"
#include "Nutildb.h"
#include "SqlExecucao.h"
#include "TnDMConexao.h"
#include "VexaDbFerramenta.h"
#include "VexaTestBanco.h"

#include <QCoreApplication>
#include <QRegularExpression>
#include <QTextStream>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <unistd.h>

namespace {

// What one in-process run produced: the exit status and all the text written to each stream.
struct TResultado {
    int Status;
    QString Saida;
    QString Erros;
};

class VexaDb : public VexaTest::TesteBanco {
protected:
    // Saves and clears VEXA_ADMIN_PASSWORD, so a value in the runner's environment cannot hand
    // create a password the test did not mean to give.
    void SetUp() override
    {
        FSenhaAmbiente = qgetenv("VEXA_ADMIN_PASSWORD");
        qunsetenv("VEXA_ADMIN_PASSWORD");
        VexaTest::TesteBanco::SetUp();
    }
    void TearDown() override
    {
        VexaTest::TesteBanco::TearDown();
        // qgetenv gives a null array for an unset variable, so a variable that was unset before
        // stays unset.
        if (!FSenhaAmbiente.isNull())
            qputenv("VEXA_ADMIN_PASSWORD", FSenhaAmbiente);
    }

    // Calls Executar in-process as "vexa-db --db CONFIG args...", defaulting to the fixture's
    // database. The streams write into r's strings and are flushed before returning, since
    // QTextStream buffers.
    TResultado Rodar(QStringList args, const QString &configuracao = QString())
    {
        args.prepend(configuracao.isEmpty() ? Configuracao() : configuracao);
        args.prepend(QStringLiteral("--db"));
        args.prepend(QStringLiteral("vexa-db"));
        TResultado r;
        QTextStream saida(&r.Saida);
        QTextStream erros(&r.Erros);
        r.Status = VexaDbFerramenta::Executar(args, saida, erros);
        saida.flush();
        erros.flush();
        return r;
    }

    // create with the administrator's password where people give it: the environment.
    TResultado Criar(const QString &senha, const QString &configuracao = QString())
    {
        // The variable is cleared right after, so later runs in the same test have no password
        // unless they set one.
        qputenv("VEXA_ADMIN_PASSWORD", senha.toUtf8());
        const TResultado r = Rodar({QStringLiteral("create")}, configuracao);
        qunsetenv("VEXA_ADMIN_PASSWORD");
        return r;
    }

    // First column of the first row, for single-value queries such as COUNT(*).
    qint64 Valor(const QString &sql)
    {
        return Nutildb::ConsultarSQL(sql).Linhas.at(0).at(0).toLongLong();
    }

    // True only when exactly one 'admin' row exists and its stored hash and salt match senha
    // through Nsenha::Conferir.
    bool SenhaConfere(const QString &senha)
    {
        const TResultadoSQL r = Nutildb::ConsultarSQL(
            QStringLiteral("SELECT SENHAHASH, SENHASALT FROM USUARIO WHERE NOMEUSUARIO = 'admin'"));
        return r.Linhas.size() == 1 &&
               Nsenha::Conferir(senha, r.Linhas.at(0).at(0).toString(), r.Linhas.at(0).at(1).toString());
    }

private:
    // The runner's VEXA_ADMIN_PASSWORD, null when it was unset.
    QByteArray FSenhaAmbiente;
};

} // namespace

// Each refusal must leave nothing behind: no password on the fixture database, no password for a
// new SQLite path, a file others can read, and a password that is too short.
TEST_F(VexaDb, CreateSemSenhaRecusaENadaCria)
{
    const TResultado r = Rodar({QStringLiteral("create")});
    EXPECT_EQ(r.Status, 1);
    EXPECT_TRUE(r.Erros.contains(QStringLiteral("--generate-admin-password"))) << r.Erros.toStdString();
    EXPECT_EQ(NesquemaAtualizacao::VersaoDoBanco(Conexao()), 0);

    // A new SQLite file is not even made without a password.
    QTemporaryDir pasta;
    const QString novo = pasta.filePath(QStringLiteral("novo.db"));
    // The path lies inside a fresh temporary folder, so its absence afterwards shows create made
    // no file.
    EXPECT_EQ(Rodar({QStringLiteral("create")}, QStringLiteral("sqlite:") + novo).Status, 1);
    EXPECT_FALSE(QFileInfo::exists(novo));

    // A password file others may read is refused; its owner's only is taken.
    const QString arquivo = pasta.filePath(QStringLiteral("senha"));
    QFile f(arquivo);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("Senha-do-arquivo-5\n");
    f.close();
    const QStringList comArquivo{QStringLiteral("create"), QStringLiteral("--admin-password-file"), arquivo};
    // ReadOther makes the file readable by others, which is refused; the owner-only mode set below
    // is accepted.
    f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadOther);
    const TResultado aberto = Rodar(comArquivo, QStringLiteral("sqlite:") + novo);
    EXPECT_EQ(aberto.Status, 1);
    EXPECT_TRUE(aberto.Erros.contains(QStringLiteral("chmod 600"))) << aberto.Erros.toStdString();
    EXPECT_FALSE(QFileInfo::exists(novo));
    f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    const TResultado doArquivo = Rodar(comArquivo, QStringLiteral("sqlite:") + novo);
    // With the owner-only file the new SQLite file is created, and the admin hash matches the
    // file's first line without its newline.
    EXPECT_EQ(doArquivo.Status, 0) << doArquivo.Erros.toStdString();
    {
        TnDMConexao criado(QStringLiteral("sqlite:") + novo);
        const TResultadoSQL r = SqlExecucao::TComando(criado, QStringLiteral(
            "SELECT SENHAHASH, SENHASALT FROM USUARIO WHERE NOMEUSUARIO = 'admin'")).Consultar({});
        ASSERT_EQ(r.Linhas.size(), 1);
        EXPECT_TRUE(Nsenha::Conferir(QStringLiteral("Senha-do-arquivo-5"), r.Linhas.at(0).at(0).toString(),
                                     r.Linhas.at(0).at(1).toString()));
    }

    // A password too short for a new one is refused before anything is created.
    const TResultado curta = Criar(QStringLiteral("Abc-123"));
    // "Abc-123" has 7 characters, one under the minimum the message names; the fixture database
    // still reads version 0 afterwards.
    EXPECT_EQ(curta.Status, 1);
    EXPECT_TRUE(curta.Erros.contains(QStringLiteral("pelo menos 8 caracteres"))) << curta.Erros.toStdString();
    EXPECT_EQ(NesquemaAtualizacao::VersaoDoBanco(Conexao()), 0);
}

// A second create with another password keeps the first administrator and a count of 1; upgrade
// and version then see the current schema.
TEST_F(VexaDb, CreateCriaEsquemaEAdministradorESegundaVezNadaAltera)
{
    TResultado r = Criar(QStringLiteral("Abc-123-xyz"));
    ASSERT_EQ(r.Status, 0) << r.Erros.toStdString();
    EXPECT_EQ(NesquemaAtualizacao::VersaoDoBanco(Conexao()), NesquemaAtualizacao::VersaoAtual());
    EXPECT_TRUE(SenhaConfere(QStringLiteral("Abc-123-xyz")));
    // A password taken from the environment must not appear in the output.
    EXPECT_FALSE(r.Saida.contains(QStringLiteral("Abc-123-xyz")));

    r = Criar(QStringLiteral("Outra-senha-9"));
    EXPECT_EQ(r.Status, 0);
    EXPECT_EQ(Valor(QStringLiteral("SELECT COUNT(*) FROM USUARIO")), 1);
    EXPECT_TRUE(SenhaConfere(QStringLiteral("Abc-123-xyz")));

    r = Rodar({QStringLiteral("upgrade")});
    EXPECT_EQ(r.Status, 0);
    EXPECT_TRUE(r.Saida.contains(QStringLiteral("já está na versão atual"))) << r.Saida.toStdString();
    r = Rodar({QStringLiteral("version")});
    EXPECT_EQ(r.Status, 0);
    EXPECT_TRUE(r.Saida.contains(QStringLiteral("esquema versão %1").arg(NesquemaAtualizacao::VersaoAtual())));
}

TEST_F(VexaDb, SenhaDoAmbienteOuGeradaEEsquemaSemUsuarioSoGanhaAdministrador)
{
    // The schema exists but has no users, so create only adds the administrator; VERSAOESQUEMA
    // keeping a single row shows the schema was not created twice.
    NesquemaAtualizacao::Criar(Conexao());
    qputenv("VEXA_ADMIN_PASSWORD", "Senha-do-ambiente-7");
    TResultado r = Rodar({QStringLiteral("create")});
    ASSERT_EQ(r.Status, 0) << r.Erros.toStdString();
    EXPECT_TRUE(SenhaConfere(QStringLiteral("Senha-do-ambiente-7")));
    EXPECT_EQ(Valor(QStringLiteral("SELECT COUNT(*) FROM VERSAOESQUEMA")), 1);

    // A generated password is printed once and is the one kept.
    Nutildb::ExecutarSQLDireto(QStringLiteral("DELETE FROM USUARIO"));
    // USUARIO was emptied just before, so create takes the add-administrator path again.
    r = Rodar({QStringLiteral("create"), QStringLiteral("--generate-admin-password")});
    ASSERT_EQ(r.Status, 0) << r.Erros.toStdString();
    // The generated password is read back from the output as 20 letters or digits between ": " and
    // the newline.
    const QRegularExpressionMatch m = QRegularExpression(QStringLiteral(": ([A-Za-z0-9]{20})\\n")).match(r.Saida);
    ASSERT_TRUE(m.hasMatch()) << r.Saida.toStdString();
    EXPECT_TRUE(SenhaConfere(m.captured(1)));

    // Giving both password options is a usage error, 2, decided before the file "x" is ever read.
    EXPECT_EQ(Rodar({QStringLiteral("create"), QStringLiteral("--admin-password-file"), QStringLiteral("x"),
                     QStringLiteral("--generate-admin-password")})
                  .Status,
              2);
}

// Before create the database has no schema, so upgrade and demo both give 1. Afterwards demo loads
// once, and its PATBEM line must show the real row count after the padded name.
TEST_F(VexaDb, DemoCarregaUmaVezEUpgradeExigeEsquema)
{
    EXPECT_EQ(Rodar({QStringLiteral("upgrade")}).Status, 1);
    EXPECT_EQ(Rodar({QStringLiteral("demo")}).Status, 1);
    ASSERT_EQ(Criar(QStringLiteral("Abc-123-xyz")).Status, 0);
    TResultado r = Rodar({QStringLiteral("demo")});
    ASSERT_EQ(r.Status, 0) << r.Erros.toStdString();
    EXPECT_TRUE(QRegularExpression(QStringLiteral("\\n  PATBEM +%1\\n").arg(Valor(QStringLiteral("SELECT COUNT(*) FROM PATBEM"))))
                    .match(r.Saida)
                    .hasMatch())
        << r.Saida.toStdString();
    // A second demo on loaded data fails with a message on stderr.
    r = Rodar({QStringLiteral("demo")});
    EXPECT_EQ(r.Status, 1);
    EXPECT_FALSE(r.Erros.isEmpty());
}

// version writes nothing: it reads a SQLite file its user may not write.
TEST_F(VexaDb, VersionLeBancoSomenteLeitura)
{
    if (EhPostgreSQL())
        GTEST_SKIP() << "a file's permissions";
    ASSERT_EQ(Criar(QStringLiteral("Abc-123-xyz")).Status, 0);
    const QString arquivo = Configuracao().mid(int(qstrlen("sqlite:")));
    // The file is made read-only for its owner and restored right after the run, before any
    // expectation is checked.
    QFile::setPermissions(arquivo, QFileDevice::ReadOwner);
    const TResultado r = Rodar({QStringLiteral("version")});
    QFile::setPermissions(arquivo, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    EXPECT_EQ(r.Status, 0) << r.Erros.toStdString();
    EXPECT_TRUE(r.Saida.contains(QStringLiteral("Banco de dados no esquema versão %1.").arg(NesquemaAtualizacao::VersaoAtual())))
        << r.Saida.toStdString();
}

// Another user, in a folder it cannot write: version reads the file as it
// stands, a command that writes says what the folder lacks.
TEST_F(VexaDb, PastaSemGravacaoParaOutroUsuario)
{
    // Needs root to switch users and the setpriv program, which runs the built program under
    // another uid and gid with no supplementary groups.
    if (::getuid() != 0 || QStandardPaths::findExecutable(QStringLiteral("setpriv")).isEmpty())
        GTEST_SKIP() << "runs the program as another user: needs root and setpriv";
    QTemporaryDir pasta;
    const QString banco = QStringLiteral("sqlite:") + pasta.filePath(QStringLiteral("vexa.db"));
    ASSERT_EQ(Criar(QStringLiteral("Abc-123-xyz"), banco)
                  .Status,
              0);
    const auto leitura = QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther;
    QFile::setPermissions(pasta.filePath(QStringLiteral("vexa.db")), leitura);
    // The folder is readable and enterable by everyone but writable only by its owner, so the
    // other user can read vexa.db but cannot add files beside it.
    QFile::setPermissions(pasta.path(), leitura | QFileDevice::ExeOwner | QFileDevice::ExeGroup | QFileDevice::ExeOther
                                            | QFileDevice::WriteOwner);
    const auto comoOutro = [&](const QString &comando) {
        QProcess p;
        p.start(QStringLiteral("setpriv"), {QStringLiteral("--reuid=65534"), QStringLiteral("--regid=65534"),
                                            QStringLiteral("--clear-groups"), QStringLiteral(VEXA_DB_PROGRAMA),
                                            QStringLiteral("--db"), banco, comando});
        // waitForFinished(-1) waits with no timeout.
        p.waitForFinished(-1);
        return TResultado{p.exitCode(), QString::fromUtf8(p.readAllStandardOutput()),
                          QString::fromUtf8(p.readAllStandardError())};
    };
    const TResultado versao = comoOutro(QStringLiteral("version"));
    // 126/127: the other user cannot reach the program or its libraries (a build
    // under a private folder), which is not what is tested here.
    if (versao.Status == 126 || versao.Status == 127)
        GTEST_SKIP() << "the build's folder is closed to other users: " << versao.Erros.toStdString();
    EXPECT_EQ(versao.Status, 0) << versao.Erros.toStdString();
    EXPECT_TRUE(versao.Saida.contains(
        QStringLiteral("Banco de dados no esquema versão %1.").arg(NesquemaAtualizacao::VersaoAtual())))
        << versao.Saida.toStdString();
    // upgrade must fail with 1 and name the folder; no -wal file may appear beside the database.
    const TResultado gravar = comoOutro(QStringLiteral("upgrade"));
    EXPECT_EQ(gravar.Status, 1);
    EXPECT_TRUE(gravar.Erros.contains(QStringLiteral("a pasta %1 não permite gravação").arg(pasta.path())))
        << gravar.Erros.toStdString();
    EXPECT_FALSE(QFileInfo::exists(pasta.filePath(QStringLiteral("vexa.db-wal"))));
}

TEST_F(VexaDb, UsoErrado)
{
    // An unknown command and no command at all are both usage errors, 2.
    EXPECT_EQ(Rodar({QStringLiteral("destroy")}).Status, 2);
    EXPECT_EQ(Rodar({}).Status, 2);
}

// On PostgreSQL, create makes the database when the server lacks it.
TEST_F(VexaDb, CreateCriaOBancoQueFaltaNoPostgreSQL)
{
    if (!EhPostgreSQL())
        GTEST_SKIP() << "só no PostgreSQL";
    // The process id keeps the name unique per run while leaving it a valid lower-case identifier.
    const QString nome = QStringLiteral("vexa_db_teste_%1").arg(QCoreApplication::applicationPid());
    QString configuracao = Configuracao();
    // Points the fixture's setting at a database the server does not have yet.
    configuracao.replace(QRegularExpression(QStringLiteral("dbname=\\S+")), QStringLiteral("dbname=") + nome);

    EXPECT_EQ(Rodar({QStringLiteral("create")}, configuracao).Status, 1);   // no password: nothing is created
    const TResultado r = Criar(QStringLiteral("Abc-123-xyz"),
                               configuracao);
    EXPECT_EQ(r.Status, 0) << r.Erros.toStdString();
    {
        TnDMConexao nova(configuracao);
        EXPECT_EQ(NesquemaAtualizacao::VersaoDoBanco(nova), NesquemaAtualizacao::VersaoAtual());
        const TResultadoSQL collate = SqlExecucao::TComando(nova, QStringLiteral(
            "SELECT datcollate FROM pg_database WHERE datname = current_database()")).Consultar({});
        // CriarBancoPostgreSQLSeFaltar creates the database with LC_COLLATE 'C', which is read
        // back here.
        EXPECT_EQ(collate.Linhas.at(0).at(0).toString().toStdString(), "C");
    }
    // Dropped through the fixture's connection, since the one above was closed at the end of its
    // block.
    Conexao().Executar(QStringLiteral("DROP DATABASE IF EXISTS ") + nome);

    QString invalida = Configuracao();
    // Upper case and a hyphen fail the identifier check, so create gives 1.
    invalida.replace(QRegularExpression(QStringLiteral("dbname=\\S+")), QStringLiteral("dbname=Banco-Invalido"));
    EXPECT_EQ(Criar(QStringLiteral("Abc-123-xyz"), invalida).Status, 1);
}
