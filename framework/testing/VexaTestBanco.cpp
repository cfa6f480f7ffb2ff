#include "VexaTestBanco.h"
#include "VexaTestAmbiente.h"
#include "EnErro.h"
#include "Ncatalogo.h"
#include "NesquemaDDL.h"
#include "Nutildb.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QProcess>
#include <QRegularExpression>
#include <QThread>
#include <libpq-fe.h>
#include <algorithm>
#include <utility>
#include <vector>

namespace VexaTest {

namespace {

// The test program and the Vexa libraries it has loaded: path, size, time.
QByteArray IdentidadeBinarios()
{
    QStringList arquivos{QCoreApplication::applicationFilePath()};
    QFile mapas(QStringLiteral("/proc/self/maps"));
    if (mapas.open(QIODevice::ReadOnly)) {
        for (const QByteArray &linha : mapas.readAll().split('\n')) {
            const int barra = linha.indexOf('/');
            if (barra < 0)
                continue;
            const QString caminho = QString::fromUtf8(linha.mid(barra));
            if (QFileInfo(caminho).fileName().startsWith(QLatin1String("libVexa")) && !arquivos.contains(caminho))
                arquivos.append(caminho);
        }
    }
    arquivos.sort();
    QByteArray id;
    for (const QString &a : arquivos) {
        const QFileInfo fi(a);
        id += QByteArray(a.toUtf8() + ':' + QByteArray::number(fi.size()) + ':')
              + QByteArray::number(fi.lastModified().toMSecsSinceEpoch()) + ';';
    }
    return id;
}

QString NomeModelo(const TModeloBanco &m)
{
    static const QByteArray binarios = IdentidadeBinarios();
    return QString::fromLatin1(
        QCryptographicHash::hash(QByteArray(m.Chave.toUtf8() + '|' + binarios), QCryptographicHash::Sha1).toHex().left(16));
}

void Construir(const TModeloBanco &m, const QString &configuracao)
{
    TnDMConexao c(configuracao, TAberturaBanco::Criar);
    c.TornarAtualNestaThread();
    if (m.Criar)
        m.Criar(c);
}

QString ModeloSQLite(const TModeloBanco &m)
{
    const QString pasta = QDir::tempPath() + QStringLiteral("/vexa-modelos");
    QDir().mkpath(pasta);
    const QString nome = NomeModelo(m);
    const QString arquivo = pasta + QLatin1Char('/') + nome + QStringLiteral(".db");
    if (QFile::exists(arquivo))
        return arquivo;
    QLockFile trava(pasta + QLatin1Char('/') + nome + QStringLiteral(".lock"));
    trava.setStaleLockTime(0);
    if (!trava.lock())
        throw EnErro(QStringLiteral("Trava do modelo de banco: %1").arg(pasta));
    if (QFile::exists(arquivo))
        return arquivo;
    const QString temporario = arquivo + QStringLiteral(".%1.tmp").arg(QCoreApplication::applicationPid());
    QFile::remove(temporario);
    Construir(m, QStringLiteral("sqlite:") + temporario);   // closing checkpoints the journal
    {
        // A single file, with no journal beside it.
        TnDMConexao c(QStringLiteral("sqlite:") + temporario);
        c.Executar(QStringLiteral("PRAGMA journal_mode = DELETE"));
    }
    if (!QFile::rename(temporario, arquivo))
        throw EnErro(QStringLiteral("Modelo de banco não gravado: %1").arg(arquivo));
    return arquivo;
}

QString TrocarBanco(const QString &configuracao, const QString &banco)
{
    QString c = configuracao;
    static const QRegularExpression dbname(QStringLiteral("\\bdbname=\\S+"));
    if (c.contains(dbname))
        c.replace(dbname, QStringLiteral("dbname=") + banco);
    else
        c += QStringLiteral(" dbname=") + banco;
    return c;
}

QString ModeloPostgreSQL(const TModeloBanco &m, TnDMConexao &admin)
{
    const QString nome = QStringLiteral("vexa_m_") + NomeModelo(m);
    auto existe = [&](const QString &banco) {
        return !Nutildb::ConsultarSQL(QStringLiteral("SELECT 1 FROM pg_database WHERE datname = :N"), {banco})
                    .Linhas.isEmpty();
    };
    if (existe(nome))
        return nome;
    const qint64 chave = qint64(nome.mid(7).toULongLong(nullptr, 16));
    Nutildb::ConsultarSQL(QStringLiteral("SELECT pg_advisory_lock(:C)"), {chave});
    try {
        if (!existe(nome)) {
            const QString temporario = nome + QStringLiteral("_tmp");
            admin.Executar(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(temporario));
            admin.Executar(QStringLiteral("CREATE DATABASE %1").arg(temporario));
            Construir(m, TrocarBanco(admin.Configuracao(), temporario));
            admin.TornarAtualNestaThread();
            admin.Executar(QStringLiteral("ALTER DATABASE %1 RENAME TO %2").arg(temporario, nome));
        }
    } catch (...) {
        admin.TornarAtualNestaThread();
        Nutildb::ConsultarSQL(QStringLiteral("SELECT pg_advisory_unlock(:C)"), {chave});
        throw;
    }
    Nutildb::ConsultarSQL(QStringLiteral("SELECT pg_advisory_unlock(:C)"), {chave});
    return nome;
}

int GNumeroClone = 0;

// A session of libpq's own on the server's database of the setting: the
// fixture's statements need none of the driver's set-up.
PGconn *Conectar(const QString &configuracao)
{
    PGconn *c = PQconnectdb(configuracao.mid(int(qstrlen("postgres:"))).toUtf8().constData());
    if (PQstatus(c) != CONNECTION_OK) {
        PQfinish(c);
        return nullptr;
    }
    PQsetNoticeProcessor(c, [](void *, const char *) {}, nullptr);   // "does not exist, skipping"
    return c;
}

class TSessao
{
public:
    explicit TSessao(const QString &configuracao) : FConexao(Conectar(configuracao))
    {
        if (!FConexao)
            throw EnErro(QStringLiteral("Não foi possível abrir o banco de dados %1")
                             .arg(TnDMConexao::OcultarSenha(configuracao)));
    }
    ~TSessao() { PQfinish(FConexao); }
    TSessao(const TSessao &) = delete;
    TSessao &operator=(const TSessao &) = delete;

    // The first column of the rows; raises on an error.
    QStringList Executar(const QString &sql)
    {
        QStringList valores;
        QString erro;
        if (!Tentar(sql, &valores, &erro))
            throw EnErro(sql + QStringLiteral(": ") + erro);
        return valores;
    }
    bool Tentar(const QString &sql, QStringList *valores = nullptr, QString *erro = nullptr)
    {
        PGresult *r = PQexec(FConexao, sql.toUtf8().constData());
        const ExecStatusType estado = PQresultStatus(r);
        const bool ok = estado == PGRES_COMMAND_OK || estado == PGRES_TUPLES_OK;
        if (ok && valores)
            for (int i = 0; i < PQntuples(r); ++i)
                valores->append(QString::fromUtf8(PQgetvalue(r, i, 0)));
        if (!ok && erro)
            *erro = QString::fromUtf8(PQresultErrorMessage(r)).trimmed();
        PQclear(r);
        return ok;
    }
    // Hands the connection over (this session ends without closing it).
    PGconn *Soltar() { return std::exchange(FConexao, nullptr); }

private:
    PGconn *FConexao;
};

// Statements the server runs while this test goes on: the pool's refills and the
// dropping of a finished test's database. Each goes on a connection whose
// statement has finished (the set-up's own session, handed over) or a new one,
// closed at exit: the server finishes a statement before it notices the client
// has gone. Nothing is sent when the connection fails (the pool is only a
// shortcut; a database left behind goes with the run's cleanup).
class TEnvioSemEspera
{
public:
    ~TEnvioSemEspera()
    {
        for (PGconn *c : FConexoes)
            PQfinish(c);
    }
    // On a connection whose statement has finished, or a new one.
    void Enviar(const QString &configuracao, const QString &sql)
    {
        PGconn *c = FecharTerminadas();
        if (!c)
            c = Conectar(configuracao);
        if (c)
            Enviar(c, sql);
    }
    // On `c` (an open connection, handed over).
    void Enviar(PGconn *c, const QString &sql)
    {
        if (!PQsendQuery(c, sql.toUtf8().constData())) {
            PQfinish(c);
            return;
        }
        FConexoes.push_back(c);
    }
    // Waits until every statement sent has finished.
    void Aguardar()
    {
        for (PGconn *c : FConexoes) {
            while (PGresult *r = PQgetResult(c))
                PQclear(r);
            PQfinish(c);
        }
        FConexoes.clear();
    }

private:
    std::vector<PGconn *> FConexoes;

    // A program running many tests keeps no more connections than statements
    // still running; gives one whose statement has finished, if any.
    PGconn *FecharTerminadas()
    {
        PGconn *livre = nullptr;
        std::erase_if(FConexoes, [&livre](PGconn *c) {
            if (PQconsumeInput(c) && PQisBusy(c))
                return false;
            while (PGresult *r = PQgetResult(c))
                PQclear(r);
            if (!livre && PQstatus(c) == CONNECTION_OK)
                livre = c;
            else
                PQfinish(c);
            return true;
        });
        return livre;
    }
};

TEnvioSemEspera &SemEspera()
{
    static TEnvioSemEspera envio;
    return envio;
}

// VEXA_TEST_RESERVATORIO=0: each test clones the template and drops its clone
// itself, waiting for both (to compare the two ways' times).
bool ComReservatorio()
{
    static const bool com = qEnvironmentVariable("VEXA_TEST_RESERVATORIO").trimmed() != QLatin1String("0");
    return com;
}

// A clone of the template copies its files (the default writes every page of
// the template to the journal: half as much work again for the server, and the
// pages written stay in its buffers for the next checkpoint to write).
QString Clonar(const QString &modelo, const QString &banco)
{
    return QStringLiteral("CREATE DATABASE %1 TEMPLATE %2 STRATEGY FILE_COPY").arg(banco, modelo);
}

// The pool: databases cloned from a template ahead of the tests that take them,
// named after the template ("vexa_r_" + its key + "_" + process + "_" + number).
QString PrefixoReservatorio(const QString &modelo)
{
    return QStringLiteral("vexa_r_") + modelo.mid(7) + QLatin1Char('_');
}

} // namespace

bool TesteBanco::EhPostgreSQL() const
{
    return MotorDoAmbiente() == Motor::PostgreSQL;
}

void TesteBanco::SetUp()
{
    const TModeloBanco modelo = Modelo();
    if (EhPostgreSQL()) {
        const QString servidor = ConexaoPostgreSQL();
        TSessao admin(servidor);
        const QString nomeModelo = QStringLiteral("vexa_m_") + NomeModelo(modelo);
        const QString prefixo = PrefixoReservatorio(nomeModelo);
        // The template and the pool's databases, in one look.
        const QStringList bancos = admin.Executar(
            QStringLiteral("SELECT datname FROM pg_database WHERE datname = '%1' OR left(datname, %2) = '%3' "
                           "ORDER BY datname")
                .arg(nomeModelo)
                .arg(prefixo.size())
                .arg(prefixo));
        if (!bancos.contains(nomeModelo)) {
            TnDMConexao construtor(servidor);
            construtor.TornarAtualNestaThread();
            ModeloPostgreSQL(modelo, construtor);
        }
        const int numero = ++GNumeroClone;
        FBancoClone = QStringLiteral("vexa_t_%1_%2").arg(QCoreApplication::applicationPid()).arg(numero);
        admin.Executar(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(FBancoClone));
        // A database of the pool, renamed (one taker wins), or a clone of its own.
        const auto tomado = std::find_if(bancos.begin(), bancos.end(), [&](const QString &banco) {
            return ComReservatorio() && banco != nomeModelo
                   && admin.Tentar(QStringLiteral("ALTER DATABASE %1 RENAME TO %2").arg(banco, FBancoClone));
        });
        if (tomado == bancos.end())
            admin.Executar(Clonar(nomeModelo, FBancoClone));
        // One more for the pool, cloned while this test runs.
        if (ComReservatorio())
            SemEspera().Enviar(admin.Soltar(),
                               Clonar(nomeModelo, prefixo + QStringLiteral("%1_%2")
                                                                .arg(QCoreApplication::applicationPid())
                                                                .arg(numero)));
        FConfiguracao = TrocarBanco(servidor, FBancoClone);
    } else {
        const QString arquivo = PastaTemporaria() + QStringLiteral("/teste%1.db").arg(++GNumeroClone);
        QFile::remove(arquivo);
        if (!QFile::copy(ModeloSQLite(modelo), arquivo))
            throw EnErro(QStringLiteral("Cópia do modelo de banco falhou: %1").arg(arquivo));
        QFile(arquivo).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        FConfiguracao = QStringLiteral("sqlite:") + arquivo;
    }
    FConexao.reset(new TnDMConexao(FConfiguracao));
    FConexao->TornarAtual();
    FConexao->TornarAtualNestaThread();
}

void TesteBanco::TearDown()
{
    FConexao.reset();
    if (!FBancoClone.isEmpty()) {
        const QString drop = QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(FBancoClone);
        if (ComReservatorio())
            SemEspera().Enviar(ConexaoPostgreSQL(), drop);
        else
            TnDMConexao(ConexaoPostgreSQL()).Executar(drop);
        FBancoClone.clear();
    }
}

TModeloBanco ModeloCatalogo(const QString &chave, std::function<void(TnDMConexao &)> linhas)
{
    return {chave + QLatin1Char('|') + Ncatalogo::Contribuicoes().join(QLatin1Char(',')),
            [linhas = std::move(linhas)](TnDMConexao &conexao) {
                NesquemaDDL::Criar(conexao, Ncatalogo::Catalogo());
                if (linhas)
                    linhas(conexao);
            }};
}

void LimparBancosDaExecucao()
{
    if (MotorDoAmbiente() != Motor::PostgreSQL)
        return;
    TnDMConexao admin(ConexaoPostgreSQL());
    admin.TornarAtualNestaThread();
    // The statements the tests sent without waiting finish first.
    for (QDeadlineTimer prazo(std::chrono::minutes(5)); !prazo.hasExpired(); QThread::msleep(100)) {
        const TResultadoSQL ativos = Nutildb::ConsultarSQL(
            QStringLiteral("SELECT count(*) FROM pg_stat_activity WHERE pid <> pg_backend_pid() AND state <> 'idle' "
                           "AND (query ILIKE 'CREATE DATABASE vexa_r_%' OR query ILIKE 'DROP DATABASE IF EXISTS "
                           "vexa_t_%')"));
        if (ativos.Linhas.value(0).value(0).toInt() == 0)
            break;
    }
    const auto sobrasDoReservatorio = [] {
        return Nutildb::ConsultarSQL(
            QStringLiteral("SELECT datname FROM pg_database WHERE left(datname, 7) = 'vexa_r_' ORDER BY datname"));
    };
    const TResultadoSQL sobras = sobrasDoReservatorio();
    // Every drop ends with a checkpoint; drops sent together share them (one
    // after another, a hundred of them took a minute and a half). A few dozen
    // at a time keep within the server's connections.
    TEnvioSemEspera envio;
    for (qsizetype i = 0; i < sobras.Linhas.size(); ++i) {
        envio.Enviar(admin.Configuracao(), QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)")
                                               .arg(sobras.Linhas[i].value(0).toString()));
        if ((i + 1) % 32 == 0)
            envio.Aguardar();
    }
    envio.Aguardar();
    // What a connection refused is dropped here, one by one.
    for (const QVariantList &linha : sobrasDoReservatorio().Linhas)
        admin.Executar(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(linha.value(0).toString()));
}

std::unique_ptr<TnDMConexao> TesteBanco::NovaConexao() const
{
    return std::make_unique<TnDMConexao>(FConfiguracao);
}

QString SqliteEmOutroProcesso(const QString &arquivo, const QString &sql)
{
    QProcess p;
    p.start(QStringLiteral("sqlite3"), {arquivo, sql});
    if (!p.waitForFinished(-1) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        throw EnErro(QStringLiteral("sqlite3 %1: %2%3")
                         .arg(arquivo, p.errorString(), QString::fromLocal8Bit(p.readAllStandardError())));
    return QString::fromLocal8Bit(p.readAllStandardOutput()).trimmed();
}

} // namespace VexaTest
