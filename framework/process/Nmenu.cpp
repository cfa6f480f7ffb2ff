/*
 * Holds process-wide menu state: per-module hooks, a single listener told when the actions change,
 * and a table from action types to class names. GerarAcoes fills an action list by asking each
 * registered class's model instance, then runs the hooks of the requested modules. GetMenuAction
 * builds such a list for the current module and turns the found action's category levels and
 * caption into a readable path.
 */
#include "Nmenu.h"

#include "Nmodos.h"
#include "Nutilform.h"
#include "TnAction.h"

#include <QHash>
#include <QPointer>
#include <QRegularExpression>

namespace {

QHash<int, Nmenu::TnGerarPrincActionMod> &Ganchos()
{
    static QHash<int, Nmenu::TnGerarPrincActionMod> g;
    return g;
}

struct TnOuvinteAcoes {
    QPointer<QObject> Dono;
    std::function<void()> Aviso;
};

TnOuvinteAcoes &OuvinteAcoes()
{
    static TnOuvinteAcoes o;
    return o;
}

QHash<int, QString> &ActionPowerInfo()
{
    static QHash<int, QString> t;
    return t;
}

const QRegularExpression &RegexPrefixo()
{
    static const QRegularExpression re(QStringLiteral("^\\s*(\\d+)\\s+"));
    return re;
}

} // namespace

namespace Nmenu {

void SetOnGerarPrincActionMod(int modulo, TnGerarPrincActionMod gancho)
{
    // An empty function removes the module's hook, so OnGerarPrincActionMod then returns an empty
    // one and GerarAcoes skips that module.
    if (gancho)
        Ganchos().insert(modulo, std::move(gancho));
    else
        Ganchos().remove(modulo);
}

TnGerarPrincActionMod OnGerarPrincActionMod(int modulo)
{
    return Ganchos().value(modulo);
}

void GerarAcoes(TnActionList &lista, const TnNotifyAction &onExecute, const TnConjuntoModulos &modulos)
{
    for (const QString &nome : Nutilform::ClassesRegistradas())
        if (const TnDM *modelo = Nutilform::ClasseModelo(nome))
            modelo->GerarPrincAction(lista, onExecute, modulos);
    // Hooks run in ascending module number whatever the set's order: the set {3, 1} calls hook 1
    // before hook 3, so their additions land in a stable order.
    QList<int> ordem = modulos.values();
    std::sort(ordem.begin(), ordem.end());
    for (int m : ordem)
        if (const auto gancho = Ganchos().value(m))
            gancho(lista);
}

void SetAoMudarAcoes(QObject *dono, std::function<void()> aviso)
{
    OuvinteAcoes() = {dono, std::move(aviso)};
}

void AvisarAcoesMudaram()
{
    // The listener is copied first, so an Aviso that calls SetAoMudarAcoes does not destroy the
    // function while it runs; once the owner is destroyed the QPointer is null and nothing is
    // called.
    const TnOuvinteAcoes o = OuvinteAcoes();
    if (o.Dono && o.Aviso)
        o.Aviso();
}

QString TextoNivel(const QString &nivel)
{
    QString t = nivel;
    t.remove(RegexPrefixo());
    t.remove(QLatin1Char('&'));
    return t.trimmed();
}

int PrefixoNivel(const QString &nivel)
{
    const auto m = RegexPrefixo().match(nivel);
    return m.hasMatch() ? m.captured(1).toInt() : -1;
}

QStringList NiveisCategoria(const QString &categoria)
{
    QStringList r;
    for (const QString &n : categoria.split(QLatin1Char('\\'), Qt::SkipEmptyParts))
        if (!n.trimmed().isEmpty())
            r << n.trimmed();
    return r;
}

} // namespace Nmenu

namespace Nutilform {

QString GetMenuAction(const QString &nomeAcao)
{
    TnActionList lista;
    Nmenu::GerarAcoes(lista, TnNotifyAction(), {Nmodos::PegarModuloAtual()});
    const TnAction *a = lista.Find(nomeAcao);
    if (!a)
        return QString();
    QStringList partes;
    for (const QString &n : Nmenu::NiveisCategoria(a->Category))
        partes << Nmenu::TextoNivel(n);
    partes << a->Caption;
    return partes.join(QStringLiteral(" > "));
}

void SetActionPowerInfo(int tipo, const QString &nomeClasse)
{
    ActionPowerInfo().insert(tipo, nomeClasse);
}

QString GetActionPowerInfo(int tipo)
{
    return ActionPowerInfo().value(tipo);
}

} // namespace Nutilform

