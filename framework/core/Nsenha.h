#pragma once
// Passwords of the users: kept only as a salted PBKDF2 hash, never as text.

#include <QString>

namespace Nsenha {

// What USUARIO keeps of a password: SENHAHASH holds "PBKDF2-SHA256$<iterations>$<hex>",
// SENHASALT the random salt in hex.
struct TSenhaGuardada {
    QString Hash;
    QString Salt;
};

// The work factor of new hashes: 600,000 iterations of PBKDF2-HMAC-SHA256.
// Test programs lower it with the environment variable
// VEXA_TEST_PBKDF2_ITERATIONS (a whole number from 1 up to the factor; anything
// else is ignored), read only once PermitirIteracoesDeTeste has been called: the
// test mains and the test build of vexa-job call it, the programs people run
// never do. It never raises the factor and never changes how a kept hash is
// checked.
int Iteracoes();
void PermitirIteracoesDeTeste(bool permitir = true);

// Raises EnErro for a password that cannot be set: blank, or shorter than 8
// characters.
void ValidarNovaSenha(const QString &senha);
// A new random salt and the hash of a new password with it (ValidarNovaSenha first).
TSenhaGuardada Guardar(const QString &senha);
// The same for a password already accepted (a kept hash made again with the
// current work factor): no rule on its length.
TSenhaGuardada Renovar(const QString &senha);
// Whether the password matches what was kept; false for anything malformed.
bool Conferir(const QString &senha, const QString &hash, const QString &salt);
// Whether a kept hash was made with a lower work factor and is made again at
// the next successful login.
bool PrecisaRenovar(const QString &hash);
// One key derivation against a fixed hash, with the cost of a real check: a
// login of an unknown user answers like a wrong password, in the same time.
void ConferirFicticio(const QString &senha);
// Key derivations run by this process so far (tests count them).
qint64 Derivacoes();
// The first line of a password file that only its owner, the user running the
// program, may read or write (chmod 600); EnErro naming the file otherwise.
QString LerArquivoDeSenha(const QString &caminho);
// A random password of 20 letters and digits (no look-alike characters).
QString GerarSenhaAleatoria();

} // namespace Nsenha
