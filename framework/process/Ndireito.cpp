/*
 * Keeps one login session per process in a function-local static reached through S(): the user,
 * the upper-cased names of their rights and a flag. Login and LoginLocal both clear the session
 * with Logout before Entrar fills it and stamps the user's code on the current connection.
 * TemDireito and PodeExecutar answer from the session, with administrators holding every right;
 * the PodeExecutarPorNome overloads first find the action that stands for a class, and
 * TnAdministradorLocal swaps in an administrator for its lifetime.
 */
#include "Ndireito.h"

#include "EnErro.h"
#include "Nutilform.h"
#include "Nmenu.h"
#include "Nmodos.h"
#include "Nsenha.h"
#include "Nutildb.h"
#include "TnAction.h"
#include "TnDMConexao.h"
#include "TnDMPowerParam.h"
#include "TnTransacao.h"

#include <QSet>

#include <algorithm>

namespace {

// DireitoUsuario is read and written only through nDMDireitoUsuario and SetnDMDireitoUsuario;
// login, logout and TnAdministradorLocal leave it alone.
struct Sessao {
    TnUsuario Usuario;
    QSet<QString> Direitos;   // upper case
    bool DireitoUsuario = false;
};

Sessao &S()
{
    static Sessao s;
    return s;
}

// Columns are read by position: 0 code, 1 name, 2 hash, 3 salt, 4 administrator flag; names match
// case-insensitively and inactive users are never found.
const QString SqlUsuario = QStringLiteral(
    "SELECT CODIGOUSUARIO, NOMEUSUARIO, SENHAHASH, SENHASALT, ADMINISTRADOR FROM USUARIO "
    "WHERE UPPER(NOMEUSUARIO) = UPPER(:NOME) AND ATIVO = '1'");

// Replaces the session's user and rights; rights are stored trimmed and upper-cased, the same
// normalisation TemDireito applies to the name it looks up.
TnUsuario Entrar(const QVariantList &linha)
{
    TnUsuario u;
    u.Codigo = linha.at(0).toLongLong();
    u.Nome = linha.at(1).toString().trimmed();
    u.Administrador = linha.at(4).toString().trimmed() == QLatin1String("1");
    Sessao &s = S();
    s.Usuario = u;
    s.Direitos.clear();
    const TResultadoSQL r = Nutildb::ConsultarSQL(
        QStringLiteral("SELECT NOMEACAO FROM USUARIODIREITO WHERE CODIGOUSUARIO = :CODIGO"), {u.Codigo});
    for (const QVariantList &l : r.Linhas)
        s.Direitos.insert(l.at(0).toString().trimmed().toUpper());
    if (TnDMConexao *c = nDMConexaoAtual())
        c->SetCodigoUsuario(u.Codigo);
    return u;
}

// A hash kept with an older work factor is made again with the current one. A
// database that cannot be written (read-only) keeps the old hash: the login
// goes on.
void RenovarHash(qint64 codigoUsuario, const QString &senha)
{
    // The new hash is computed before the try, so only an EnErro from the update or the commit is
    // caught.
    const Nsenha::TSenhaGuardada nova = Nsenha::Renovar(senha);
    try {
        TnTransacao t;
        Nutildb::ExecutarSQLDireto(
            QStringLiteral("UPDATE USUARIO SET SENHAHASH = :H, SENHASALT = :S WHERE CODIGOUSUARIO = :C"),
            {nova.Hash, nova.Salt, codigoUsuario});
        t.Commit();
    } catch (const EnErro &) {
    }
}

} // namespace

namespace Ndireito {

TnUsuario Login(const QString &nome, const QString &senha)
{
    // Clearing first means a failed attempt leaves no one logged in.
    Logout();
    const TResultadoSQL r = Nutildb::ConsultarSQL(SqlUsuario, {nome.trimmed()});
    const QString invalidos = QStringLiteral("Usuário ou senha inválidos.");
    // No row and more than one row are refused alike.
    if (r.Linhas.size() != 1) {
        // As long as a wrong password: the answer does not tell which names exist.
        Nsenha::ConferirFicticio(senha);
        throw EnErro(invalidos);
    }
    const QVariantList &linha = r.Linhas.at(0);
    const QString hash = linha.at(2).toString();
    if (!Nsenha::Conferir(senha, hash, linha.at(3).toString()))
        throw EnErro(invalidos);
    // Renewal runs only after the password has matched, using the plain password just checked.
    if (Nsenha::PrecisaRenovar(hash))
        RenovarHash(linha.at(0).toLongLong(), senha);
    return Entrar(linha);
}

// No password is checked; an empty name signs in the active administrator with the lowest code.
TnUsuario LoginLocal(const QString &nome)
{
    Logout();
    if (!nome.trimmed().isEmpty()) {
        const TResultadoSQL r = Nutildb::ConsultarSQL(SqlUsuario, {nome.trimmed()});
        if (r.Linhas.size() != 1)
            throw EnErro(QStringLiteral("Usuário não encontrado ou inativo: %1").arg(nome.trimmed()));
        return Entrar(r.Linhas.at(0));
    }
    const TResultadoSQL r = Nutildb::ConsultarSQL(QStringLiteral(
        "SELECT CODIGOUSUARIO, NOMEUSUARIO, SENHAHASH, SENHASALT, ADMINISTRADOR FROM USUARIO "
        "WHERE ADMINISTRADOR = '1' AND ATIVO = '1' ORDER BY CODIGOUSUARIO"));
    if (r.Linhas.isEmpty())
        throw EnErro(QStringLiteral("Nenhum administrador ativo no banco de dados."));
    return Entrar(r.Linhas.at(0));
}

void Logout()
{
    S().Usuario = TnUsuario();
    S().Direitos.clear();
    // Rows saved after the logout must not carry the previous user's stamp.
    if (TnDMConexao *c = nDMConexaoAtual())
        c->SetCodigoUsuario(0);
}

const TnUsuario &UsuarioAtual()
{
    return S().Usuario;
}

// A session with code 0 but a name counts, as with TnAdministradorLocal's user.
bool UsuarioLogado()
{
    return S().Usuario.Codigo != 0 || !S().Usuario.Nome.isEmpty();
}

bool TemDireito(const QString &nomeDireito)
{
    if (!UsuarioLogado())
        return false;
    return S().Usuario.Administrador || S().Direitos.contains(nomeDireito.trimmed().toUpper());
}

bool PodeExecutar(const TnAction &action)
{
    return !action.ControlaDireito() || TemDireito(action.Name);
}

[[noreturn]] static void SemDireito(const QString &nome)
{
    throw EnErro(QStringLiteral("O usuário %1 não tem direito de acesso a \"%2\".").arg(S().Usuario.Nome, nome));
}

void VerificarDireito(const TnAction &action)
{
    if (!PodeExecutar(action))
        SemDireito(action.Caption.isEmpty() ? action.Name : action.Caption);
}

bool PodeAbrirClasse(const QString &nomeClasse)
{
    TnActionList lista;
    if (const TnDM *modelo = Nutilform::ClasseModelo(nomeClasse))
        modelo->GerarPrincAction(lista, TnNotifyAction(), {Nmodos::PegarModuloAtual()});
    // A class whose model yields no action for it is allowed.
    const TnAction *a = lista.FindClasse(nomeClasse);
    return !a || PodeExecutar(*a);
}

void VerificarAbrirClasse(const QString &nomeClasse)
{
    if (!Nutilform::ClasseRegistrada(nomeClasse))
        throw EnErro(QStringLiteral("Classe não registrada: %1").arg(nomeClasse));
    if (!PodeAbrirClasse(nomeClasse))
        SemDireito(nomeClasse);
}

// Decided in order: administrator; an action with a menu entry or a controlled right, by that
// action; otherwise the right named by a TnDMPowerParam declaration, with no declaration or an
// empty right meaning no.
bool PodeExecutarPorNome(const QString &nomeClasse)
{
    if (!UsuarioLogado())
        return false;
    if (S().Usuario.Administrador)
        return true;
    TnActionList lista;
    const TnDM *modelo = Nutilform::ClasseModelo(nomeClasse);
    if (modelo)
        modelo->GerarPrincAction(lista, TnNotifyAction(), {Nmodos::PegarModuloAtual()});
    const TnAction *a = lista.FindClasse(nomeClasse);
    const bool noMenu = a && a->CriarMenu && !a->Category.trimmed().isEmpty();
    if (noMenu || (a && a->ControlaDireito()))
        return PodeExecutar(*a);
    // Without a menu entry here: the right its declaration names.
    const auto *processo = dynamic_cast<const TnDMPowerParam *>(modelo);
    const QString direito = processo ? processo->Declaracao().Direito.trimmed() : QString();
    return !direito.isEmpty() && TemDireito(direito);
}

bool PodeExecutarPorNome(const QString &nomeClasse, const QList<QPair<QString, QString>> &parametros)
{
    if (!UsuarioLogado())
        return false;
    if (S().Usuario.Administrador || parametros.isEmpty())
        return PodeExecutarPorNome(nomeClasse);
    // True when some pair has the alias (case ignored) and, both trimmed, the same text as the
    // value: an action parameter TIPO of "1" matches the pair ("tipo", " 1 ").
    const auto dado = [&parametros](const QString &alias, const QVariant &valor) {
        return std::any_of(parametros.cbegin(), parametros.cend(), [&](const QPair<QString, QString> &p) {
            return p.first.trimmed().compare(alias, Qt::CaseInsensitive) == 0
                   && p.second.trimmed() == valor.toString().trimmed();
        });
    };
    TnActionList lista;
    Nmenu::GerarAcoes(lista, TnNotifyAction(), {Nmodos::PegarModuloAtual()});
    // The first menu action of the class whose every own parameter is given decides; actions with
    // no parameters are skipped, and with no match the one-argument overload decides.
    for (int i = 0; i < lista.Count(); ++i) {
        const TnAction &a = *lista.Items(i);
        const QVariantMap proprios = a.Opcoes.value(QStringLiteral("Parametros")).toMap();
        if (proprios.isEmpty() || a.NomeClasse().compare(nomeClasse, Qt::CaseInsensitive) != 0)
            continue;
        bool todos = true;
        for (auto it = proprios.cbegin(); todos && it != proprios.cend(); ++it)
            todos = dado(it.key(), it.value());
        if (todos)
            return PodeExecutar(a);
    }
    return PodeExecutarPorNome(nomeClasse);
}

// Saves the user and rights, then installs an administrator with code 0 and no listed rights; the
// destructor restores them, so nested instances must end in reverse order.
TnAdministradorLocal::TnAdministradorLocal() : FAnterior(S().Usuario), FDireitosAnteriores(S().Direitos.values())
{
    S().Usuario = TnUsuario{0, QStringLiteral("administrador"), true};
    S().Direitos.clear();
}

TnAdministradorLocal::~TnAdministradorLocal()
{
    S().Usuario = FAnterior;
    S().Direitos = QSet<QString>(FDireitosAnteriores.begin(), FDireitosAnteriores.end());
}

bool nDMDireitoUsuario()
{
    return S().DireitoUsuario;
}

void SetnDMDireitoUsuario(bool valor)
{
    S().DireitoUsuario = valor;
}

} // namespace Ndireito
