#pragma once
// The desktop program's run: splash, configuration and run mode, the database
// (opened, then converted to this program's schema), the after-conversion hook,
// login and company choice, the packages and their actions, the main menu
// until the user leaves.

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

class QObject;
class TnDMConexao;
class TnFrmMenuOstrane;
class TnFrmSplashOstrane;
class TnActionList;

namespace Nutilprojeto {

using TnFabricaSplash = std::function<TnFrmSplashOstrane *()>;
using TnFabricaMenu = std::function<TnFrmMenuOstrane *()>;
// A program's own login: true when a user logged in.
using TnFabricaLogin = std::function<bool()>;

template <class T> std::function<T *()> Classe()
{
    return [] { return new T(); };
}

// The database conversion: creates or upgrades the schema of the connection.
// Set by the program (it knows the schema); none: the database is used as is.
void SetConversao(std::function<void(TnDMConexao &)> conversao);

// The packages loaded after login, named by the program (default: none). A
// package that fails to load is reported in the log and skipped.
void SetPacotes(const QStringList &pacotes);

// The after-conversion hook (FDepoisConverter), called with the program's
// sender when set.
extern std::function<void(QObject *)> FDepoisConverter;

// Runs the program; gives the exit code. mainForm receives the menu window
// while it lives. A null login uses the framework's own (users of the
// database; with none it says how to create the administrator and stops).
int ExecutarProjeto(const QString &titulo, TnFabricaSplash splash, TnFabricaMenu menu, TnFrmMenuOstrane **mainForm,
                    TnFabricaLogin login = nullptr);

// The framework's login window: asks name and password until the check
// accepts them or the user cancels. False when cancelled.
bool ExecutarLogin(const QString &titulo);
// The company choice: the only company, or the one the user picks; sets the
// selection. False when there is none or the user cancels.
bool EscolherEmpresa();
// The branch choice within the selected company: the only active branch, or
// the one the user picks among several; cancelling (or a company without
// branches) leaves no branch chosen, the whole company.
void EscolherEstab();
// "code - name" of a branch: its short name when it has one, else its name.
QString NomeEstab(qint64 empresa, qint64 estab);

// The program's look: one style on every platform and Qt's own texts (standard
// buttons, context menus) in Brazilian Portuguese when the translations are
// installed.
void ConfigurarAparencia();

} // namespace Nutilprojeto
