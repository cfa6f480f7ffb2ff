#pragma once
// The first administrator of a new database. The password is never built in: the
// caller gives it, and only its salted hash is kept.

#include <QString>

class TnDMConexao;

namespace NesquemaAdministrador {

// The login of the first administrator.
QString NomeAdministrador();

// Whether USUARIO holds any user.
bool ExisteUsuario(TnDMConexao &conexao);
// Adds an active administrator with the next free user code and gives that code.
// Raises EnErro on an empty password.
qint64 CriarAdministrador(TnDMConexao &conexao, const QString &nome, const QString &senha);

} // namespace NesquemaAdministrador
