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

// A new random salt and the hash of the password with it. Raises EnErro on an empty
// password.
TSenhaGuardada Guardar(const QString &senha);
// Whether the password matches what was kept; false for anything malformed.
bool Conferir(const QString &senha, const QString &hash, const QString &salt);
// A random password of 20 letters and digits (no look-alike characters).
QString GerarSenhaAleatoria();

} // namespace Nsenha
