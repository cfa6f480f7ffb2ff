#pragma once
// Users and rights. Users live in USUARIO (NOMEUSUARIO is the login, the
// password only as a salted hash); USUARIODIREITO grants a user the right named
// like an action ("actTVexaDPContabilizarBem") or a named right without a
// command ("DireitoLctoPat"). An administrator holds every right. With no user
// logged in, no right is held.

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

class TnAction;

struct TnUsuario {
    qint64 Codigo = 0;
    QString Nome;
    bool Administrador = false;
};

namespace Ndireito {

// Checks the password and logs the user in; raises EnErro
// "Usuário ou senha inválidos." for an unknown or inactive user or a wrong
// password, alike (an unknown name costs one key derivation too). A hash kept
// with an older work factor is made again with the current one.
TnUsuario Login(const QString &nome, const QString &senha);
// Logs a user in without a password, for callers that run inside a process
// whose user is already settled (tests, the screenshot tool); the programs log
// in with Login. The named active user, or the first active administrator when
// the name is empty. Raises EnErro when there is none.
TnUsuario LoginLocal(const QString &nome = QString());
void Logout();

// The logged-in user (code 0 when none). Logging in also stamps the code on the
// session's connection.
const TnUsuario &UsuarioAtual();
bool UsuarioLogado();

bool TemDireito(const QString &nomeDireito);
// Whether the user may run the action: it does not control rights, or the user
// holds the right named like it.
bool PodeExecutar(const TnAction &action);
// Raises EnErro when the action controls rights and the user lacks its right.
void VerificarDireito(const TnAction &action);
// Whether the user may open the class: its action of the current module (when
// it controls rights) needs its right.
bool PodeAbrirClasse(const QString &nomeClasse);
// Raises EnErro when the class is not registered or the user may not open it.
void VerificarAbrirClasse(const QString &nomeClasse);
// Whether the user may run the class by its name (the job executor): through its
// action in the current module's menu, as the menu allows it; an action outside
// the menu that controls rights needs its right; a process with neither needs
// the right its declaration names (TnDeclaracaoProcesso::Direito), and without
// one is for administrators only. Code that opens a class for its own work checks the
// caller's right instead (PodeAbrirClasse).
bool PodeExecutarPorNome(const QString &nomeClasse);
// The same for a run given its parameters: a menu entry of the current module
// that opens the class with parameters of its own (a saved query's entry opens
// the query runner with its pConsulta), all given with the same values, is the
// entry the run stands for, and its right decides, as the menu allows it.
bool PodeExecutarPorNome(const QString &nomeClasse, const QList<QPair<QString, QString>> &parametros);

// An administrator of no row of USUARIO, logged in while the object lives, for
// tests and tools that run processes by name without a login of their own; the
// user before it comes back at its end.
class TnAdministradorLocal {
public:
    TnAdministradorLocal();
    ~TnAdministradorLocal();
    TnAdministradorLocal(const TnAdministradorLocal &) = delete;
    TnAdministradorLocal &operator=(const TnAdministradorLocal &) = delete;

private:
    TnUsuario FAnterior;
    QStringList FDireitosAnteriores;
};

// Set while a browse list is open; it changes no right.
bool nDMDireitoUsuario();
void SetnDMDireitoUsuario(bool valor);

} // namespace Ndireito
