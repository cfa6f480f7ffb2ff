// Passwords are kept as salted PBKDF2 hashes and checked against them.

#include "EnErro.h"
#include "Nsenha.h"

#include <gtest/gtest.h>

TEST(Nsenha, GuardaComSaltProprioEConfere)
{
    const Nsenha::TSenhaGuardada a = Nsenha::Guardar(QStringLiteral("Patrimônio#2026"));
    const Nsenha::TSenhaGuardada b = Nsenha::Guardar(QStringLiteral("Patrimônio#2026"));
    EXPECT_NE(a.Salt, b.Salt);
    EXPECT_NE(a.Hash, b.Hash);
    EXPECT_FALSE(a.Hash.contains(QStringLiteral("Patrim")));
    EXPECT_LE(a.Hash.size(), 128);   // USUARIO.SENHAHASH
    EXPECT_LE(a.Salt.size(), 64);    // USUARIO.SENHASALT

    EXPECT_TRUE(Nsenha::Conferir(QStringLiteral("Patrimônio#2026"), a.Hash, a.Salt));
    EXPECT_FALSE(Nsenha::Conferir(QStringLiteral("patrimônio#2026"), a.Hash, a.Salt));
    EXPECT_FALSE(Nsenha::Conferir(QStringLiteral("Patrimônio#2026"), a.Hash, b.Salt));
    EXPECT_FALSE(Nsenha::Conferir(QString(), a.Hash, a.Salt));
}

// The standard PBKDF2-HMAC-SHA256 result for "password" and salt "salt", one round.
TEST(Nsenha, ConfereHashPadraoERecusaFormasInvalidas)
{
    const QString salt = QStringLiteral("73616c74");
    const QString hash = QStringLiteral("PBKDF2-SHA256$1$120fb6cffcf8b32c43e7225256c4f837a86548c92ccc35480805987cb70be17b");
    EXPECT_TRUE(Nsenha::Conferir(QStringLiteral("password"), hash, salt));
    EXPECT_FALSE(Nsenha::Conferir(QStringLiteral("passworD"), hash, salt));

    const QString invalidos[] = {
        QString(),
        QStringLiteral("password"),
        QStringLiteral("PBKDF2-SHA256$0$120fb6cffcf8b32c43e7225256c4f837a86548c92ccc35480805987cb70be17b"),
        QStringLiteral("PBKDF2-SHA256$x$120fb6cffcf8b32c43e7225256c4f837a86548c92ccc35480805987cb70be17b"),
        QStringLiteral("PBKDF2-SHA256$1$120fb6"),
        QStringLiteral("PBKDF2-SHA1$1$120fb6cffcf8b32c43e7225256c4f837a86548c92ccc35480805987cb70be17b"),
    };
    for (const QString &h : invalidos)
        EXPECT_FALSE(Nsenha::Conferir(QStringLiteral("password"), h, salt)) << h.toStdString();
    EXPECT_FALSE(Nsenha::Conferir(QStringLiteral("password"), hash, QString()));
    EXPECT_THROW(Nsenha::Guardar(QString()), EnErro);
}

// A hash kept at the full work factor by the earlier hasher (Qt's
// QPasswordDigestor) logs its user in unchanged: same salt, same bytes.
TEST(Nsenha, HashGuardadoAntesConfereIgual)
{
    const QString salt = QStringLiteral("00112233445566778899aabbccddeeff");
    const QString hash =
        QStringLiteral("PBKDF2-SHA256$600000$5fe1e38791d1089dd65e565c65ed9a9d1cb8ed4ef48284a0896ac756f259e16c");
    EXPECT_TRUE(Nsenha::Conferir(QStringLiteral("Patrimônio#2026"), hash, salt));
    EXPECT_FALSE(Nsenha::PrecisaRenovar(hash));
}

TEST(Nsenha, SenhaAleatoria)
{
    const QString a = Nsenha::GerarSenhaAleatoria();
    EXPECT_EQ(a.size(), 20);
    EXPECT_NE(a, Nsenha::GerarSenhaAleatoria());
    for (QChar c : a)
        EXPECT_TRUE(c.isLetterOrNumber() && c.unicode() < 128) << a.toStdString();
}

// A new password is refused when blank or shorter than 8 characters; a kept
// hash of a lower work factor is to be made again, with no rule on its length.
TEST(Nsenha, NovaSenhaEFatorDeTrabalho)
{
    struct Caso {
        const char *senha;
        bool aceita;
    };
    const Caso casos[] = {{"", false}, {"        ", false}, {"1234567", false}, {"çãõ-áé", false},
                          {"12345678", true}, {" a b c d ", true}};
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.senha);
        const QString senha = QString::fromUtf8(c.senha);
        if (c.aceita) {
            const Nsenha::TSenhaGuardada g = Nsenha::Guardar(senha);
            EXPECT_TRUE(Nsenha::Conferir(senha, g.Hash, g.Salt));
        } else {
            EXPECT_THROW(Nsenha::Guardar(senha), EnErro);
        }
    }

    const Nsenha::TSenhaGuardada atual = Nsenha::Guardar(QStringLiteral("Patrimônio#2026"));
    EXPECT_TRUE(atual.Hash.startsWith(QStringLiteral("PBKDF2-SHA256$%1$").arg(Nsenha::Iteracoes())));
    EXPECT_FALSE(Nsenha::PrecisaRenovar(atual.Hash));
    const QString antigo = QStringLiteral("PBKDF2-SHA256$%1$").arg(Nsenha::Iteracoes() - 1) + atual.Hash.section('$', 2);
    EXPECT_TRUE(Nsenha::PrecisaRenovar(antigo));
    const Nsenha::TSenhaGuardada curta = Nsenha::Renovar(QStringLiteral("abc"));
    EXPECT_TRUE(Nsenha::Conferir(QStringLiteral("abc"), curta.Hash, curta.Salt));
    EXPECT_FALSE(Nsenha::PrecisaRenovar(curta.Hash));
}

// The tests' lower work factor counts only once a test program allows it.
TEST(Nsenha, IteracoesDeTesteSoQuandoPermitidas)
{
    const QByteArray antes = qgetenv("VEXA_TEST_PBKDF2_ITERATIONS");
    qputenv("VEXA_TEST_PBKDF2_ITERATIONS", "1");
    Nsenha::PermitirIteracoesDeTeste(false);
    EXPECT_EQ(Nsenha::Iteracoes(), 600000);
    Nsenha::PermitirIteracoesDeTeste();
    EXPECT_EQ(Nsenha::Iteracoes(), 1);
    qputenv("VEXA_TEST_PBKDF2_ITERATIONS", antes);
}
