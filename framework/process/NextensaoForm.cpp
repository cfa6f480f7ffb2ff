/*
 * Keeps one form extension per upper-cased class name in a process-wide table. Aplicar walks the
 * module's Qt meta-object chain from the root base down, adds the module's own NomeClasse when
 * that chain lacks it, and calls each registered extension in that order, bases first.
 */
#include "NextensaoForm.h"

#include "TnDM.h"

#include <QHash>
#include <QMetaObject>
#include <QStringList>

namespace NextensaoForm
{

namespace
{
QHash<QString, TnExtensao> &Extensoes()
{
    static QHash<QString, TnExtensao> h;
    return h;
}
} // namespace

void Registrar(const QString &classe, TnExtensao extensao)
{
    Extensoes().insert(classe.toUpper(), std::move(extensao));
}

void Remover(const QString &classe)
{
    Extensoes().remove(classe.toUpper());
}

void Aplicar(TnDM &modulo, QObject *form)
{
    if (!form || Extensoes().isEmpty())
        return;
    QStringList classes;
    for (const QMetaObject *m = modulo.metaObject(); m; m = m->superClass())
        classes.prepend(QString::fromLatin1(m->className()).toUpper());
    // A name that only NomeClasse gives, and the meta-object chain does not report, runs last,
    // after every base.
    if (const QString propria = modulo.NomeClasse().toUpper(); !classes.contains(propria))
        classes << propria;
    for (const QString &c : std::as_const(classes))
        // A copy: an extension may register or remove others.
        if (const TnExtensao e = Extensoes().value(c))
            e(modulo, form);
}

} // namespace NextensaoForm
