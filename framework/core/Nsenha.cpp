#include "Nsenha.h"

#include "EnErro.h"

#include <QByteArray>
#include <QCryptographicHash>
#include <QPasswordDigestor>
#include <QRandomGenerator>
#include <QStringList>

namespace Nsenha {

namespace {

const QString Prefixo = QStringLiteral("PBKDF2-SHA256");
constexpr int Iteracoes = 210000;
constexpr int BytesSalt = 16;
constexpr int BytesHash = 32;

QByteArray Derivar(const QString &senha, const QByteArray &salt, int iteracoes)
{
    return QPasswordDigestor::deriveKeyPbkdf2(QCryptographicHash::Sha256, senha.toUtf8(), salt, iteracoes,
                                              BytesHash);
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

} // namespace

TSenhaGuardada Guardar(const QString &senha)
{
    if (senha.isEmpty())
        throw EnErro(QStringLiteral("A senha não pode ser vazia."));
    const QByteArray salt = BytesAleatorios(BytesSalt);
    const QByteArray hash = Derivar(senha, salt, Iteracoes);
    return TSenhaGuardada{Prefixo + QLatin1Char('$') + QString::number(Iteracoes) + QLatin1Char('$') +
                              QString::fromLatin1(hash.toHex()),
                          QString::fromLatin1(salt.toHex())};
}

bool Conferir(const QString &senha, const QString &hash, const QString &salt)
{
    const QStringList partes = hash.split(QLatin1Char('$'));
    if (partes.size() != 3 || partes.at(0) != Prefixo || salt.isEmpty())
        return false;
    bool ok = false;
    const int iteracoes = partes.at(1).toInt(&ok);
    if (!ok || iteracoes < 1)
        return false;
    const QByteArray esperado = QByteArray::fromHex(partes.at(2).toLatin1());
    if (esperado.size() != BytesHash)
        return false;
    return Iguais(Derivar(senha, QByteArray::fromHex(salt.toLatin1()), iteracoes), esperado);
}

QString GerarSenhaAleatoria()
{
    static const QString alfabeto = QStringLiteral("ABCDEFGHJKLMNPQRSTUVWXYZabcdefghijkmnpqrstuvwxyz23456789");
    QString senha;
    for (int i = 0; i < 20; ++i)
        senha += alfabeto.at(QRandomGenerator::system()->bounded(int(alfabeto.size())));
    return senha;
}

} // namespace Nsenha
