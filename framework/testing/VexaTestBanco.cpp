#include "VexaTestBanco.h"
#include "VexaTestAmbiente.h"
#include "EnErro.h"
#include "Ncatalogo.h"
#include "NesquemaDDL.h"
#include "Nutildb.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QRegularExpression>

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

} // namespace

bool TesteBanco::EhPostgreSQL() const
{
    return MotorDoAmbiente() == Motor::PostgreSQL;
}

void TesteBanco::SetUp()
{
    const TModeloBanco modelo = Modelo();
    if (EhPostgreSQL()) {
        TnDMConexao admin(ConexaoPostgreSQL());
        admin.TornarAtualNestaThread();
        const QString nomeModelo = ModeloPostgreSQL(modelo, admin);
        FBancoClone = QStringLiteral("vexa_t_%1_%2").arg(QCoreApplication::applicationPid()).arg(++GNumeroClone);
        admin.Executar(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(FBancoClone));
        admin.Executar(QStringLiteral("CREATE DATABASE %1 TEMPLATE %2").arg(FBancoClone, nomeModelo));
        FConfiguracao = TrocarBanco(admin.Configuracao(), FBancoClone);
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
        TnDMConexao admin(ConexaoPostgreSQL());
        admin.Executar(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(FBancoClone));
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

std::unique_ptr<TnDMConexao> TesteBanco::NovaConexao() const
{
    return std::make_unique<TnDMConexao>(FConfiguracao);
}

} // namespace VexaTest
