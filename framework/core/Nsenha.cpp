/*
 * Password hashing with PBKDF2-HMAC-SHA256 through OpenSSL, with the iteration count stored inside
 * the hash text so older hashes stay checkable after the work factor changes. Guardar validates
 * and hands over to Renovar, which draws a random salt and formats "prefix$iterations$hex".
 * Conferir parses that text back, derives again with the kept salt and compares in constant time.
 * Every derivation, real or dummy, goes through Derivar and is counted in GDerivacoes.
 */
#include "Nsenha.h"

#include "EnErro.h"

#include <QAtomicInteger>
#include <QByteArray>
#include <QFile>
#include <QRandomGenerator>
#include <QStringList>
#include <openssl/evp.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Nsenha {

namespace {

const QString Prefixo = QStringLiteral("PBKDF2-SHA256");
constexpr int IteracoesPadrao = 600000;
constexpr int BytesSalt = 16;
constexpr int BytesHash = 32;
constexpr int TamanhoMinimo = 8;

QAtomicInteger<qint64> GDerivacoes;
// Off until PermitirIteracoesDeTeste is called; while it is off, Iteracoes never reads the
// environment.
QAtomicInteger<bool> GIteracoesDeTeste;

QByteArray Derivar(const QString &senha, const QByteArray &salt, int iteracoes)
{
    // Counted before the work, so a derivation that fails still counts.
    GDerivacoes.fetchAndAddRelaxed(1);
    const QByteArray texto = senha.toUtf8();
    QByteArray chave(BytesHash, '\0');
    // OpenSSL returns 1 on success; any other result becomes an EnErro, never a partial key.
    if (PKCS5_PBKDF2_HMAC(texto.constData(), int(texto.size()), reinterpret_cast<const unsigned char *>(salt.constData()),
                          int(salt.size()), iteracoes, EVP_sha256(), BytesHash,
                          reinterpret_cast<unsigned char *>(chave.data()))
        != 1)
        throw EnErro(QStringLiteral("Falha ao calcular o hash da senha."));
    return chave;
}

QByteArray BytesAleatorios(int n)
{
    QByteArray bytes(n, '\0');
    for (int i = 0; i < n; ++i)
        bytes[i] = char(QRandomGenerator::system()->bounded(256));
    return bytes;
}

// Comparison whose time does not depend on where the texts differ.
bool Iguais(const QByteArray &a, const QByteArray &b)
{
    if (a.size() != b.size())
        return false;
    unsigned char diferenca = 0;
    for (qsizetype i = 0; i < a.size(); ++i)
        diferenca |= static_cast<unsigned char>(a.at(i) ^ b.at(i));
    return diferenca == 0;
}

// The iterations of a kept hash; 0 when it is malformed.
int IteracoesDoHash(const QString &hash)
{
    const QStringList partes = hash.split(QLatin1Char('$'));
    // "PBKDF2-SHA256$600000$<hex>" splits into exactly three parts; an extra '$' or another prefix
    // gives 0.
    if (partes.size() != 3 || partes.at(0) != Prefixo)
        return 0;
    bool ok = false;
    const int iteracoes = partes.at(1).toInt(&ok);
    // A count such as "-5" or "abc" also gives 0, marking the hash malformed.
    return ok && iteracoes > 0 ? iteracoes : 0;
}

} // namespace

void PermitirIteracoesDeTeste(bool permitir)
{
    GIteracoesDeTeste.storeRelaxed(permitir);
}

int Iteracoes()
{
    if (!GIteracoesDeTeste.loadRelaxed())
        return IteracoesPadrao;
    bool ok = false;
    const int teste = qEnvironmentVariableIntValue("VEXA_TEST_PBKDF2_ITERATIONS", &ok);
    return ok && teste >= 1 && teste < IteracoesPadrao ? teste : IteracoesPadrao;
}

void ValidarNovaSenha(const QString &senha)
{
    if (senha.trimmed().isEmpty())
        throw EnErro(QStringLiteral("A senha não pode ser vazia."));
    // QString size counts UTF-16 code units, so a character outside the basic plane counts as two.
    if (senha.size() < TamanhoMinimo)
        throw EnErro(QStringLiteral("A senha deve ter pelo menos %1 caracteres.").arg(TamanhoMinimo));
}

TSenhaGuardada Guardar(const QString &senha)
{
    ValidarNovaSenha(senha);
    return Renovar(senha);
}

TSenhaGuardada Renovar(const QString &senha)
{
    const int iteracoes = Iteracoes();
    const QByteArray salt = BytesAleatorios(BytesSalt);
    const QByteArray hash = Derivar(senha, salt, iteracoes);
    // The hash part holds 64 hex digits for the 32-byte key, and the salt holds 32 hex digits for
    // its 16 bytes.
    return TSenhaGuardada{Prefixo + QLatin1Char('$') + QString::number(iteracoes) + QLatin1Char('$') +
                              QString::fromLatin1(hash.toHex()),
                          QString::fromLatin1(salt.toHex())};
}

bool Conferir(const QString &senha, const QString &hash, const QString &salt)
{
    const int iteracoes = IteracoesDoHash(hash);
    // Section 2 is the text after the second '$'; a tail that does not decode to exactly 32 bytes
    // is treated as malformed below.
    const QByteArray esperado = QByteArray::fromHex(hash.section(QLatin1Char('$'), 2).toLatin1());
    if (iteracoes == 0 || salt.isEmpty() || esperado.size() != BytesHash) {
        // As long as a wrong password: the answer does not tell which users have no password.
        ConferirFicticio(senha);
        return false;
    }
    return Iguais(Derivar(senha, QByteArray::fromHex(salt.toLatin1()), iteracoes), esperado);
}

bool PrecisaRenovar(const QString &hash)
{
    // A malformed hash reads as 0 iterations and so always needs renewing; with test iterations in
    // force, a hash made at the full factor does not.
    return IteracoesDoHash(hash) < Iteracoes();
}

void ConferirFicticio(const QString &senha)
{
    // A fixed salt is enough: the result is thrown away and only the time spent matters.
    static const QByteArray salt(BytesSalt, '\x5a');
    Derivar(senha, salt, Iteracoes());
}

qint64 Derivacoes()
{
    return GDerivacoes.loadRelaxed();
}

QString GerarSenhaAleatoria()
{
    static const QString alfabeto = QStringLiteral("ABCDEFGHJKLMNPQRSTUVWXYZabcdefghijkmnpqrstuvwxyz23456789");
    QString senha;
    for (int i = 0; i < 20; ++i)
        senha += alfabeto.at(QRandomGenerator::system()->bounded(int(alfabeto.size())));
    return senha;
}

QString LerArquivoDeSenha(const QString &caminho)
{
    QFile arquivo(caminho);
    if (!arquivo.open(QIODevice::ReadOnly))
        throw EnErro(QStringLiteral("O arquivo de senha %1 não pode ser lido: %2").arg(caminho, arquivo.errorString()));
    // The file opened, not the name: a name swapped after the open changes nothing.
    struct stat estado {};
    // fstat on the open descriptor; directories, pipes and devices are refused.
    if (::fstat(arquivo.handle(), &estado) != 0 || !S_ISREG(estado.st_mode))
        throw EnErro(QStringLiteral("O arquivo de senha %1 não pode ser lido: não é um arquivo comum.").arg(caminho));
    if (estado.st_uid != ::geteuid())
        throw EnErro(QStringLiteral("O arquivo de senha %1 não pertence ao usuário que executa o programa.").arg(caminho));
    // Any group or other permission bit, execute included, is refused: 0600 and 0400 pass, 0640
    // does not.
    if (estado.st_mode & (S_IRWXG | S_IRWXO))
        throw EnErro(QStringLiteral("O arquivo de senha %1 pode ser lido ou alterado por outros usuários: "
                                    "deixe-o só para o dono (chmod 600).")
                         .arg(caminho));
    QByteArray linha = arquivo.readLine();
    // Strips every trailing CR and LF, so a file saved with CRLF gives the same password; an empty
    // file gives an empty string.
    while (linha.endsWith('\n') || linha.endsWith('\r'))
        linha.chop(1);
    return QString::fromUtf8(linha);
}

} // namespace Nsenha
