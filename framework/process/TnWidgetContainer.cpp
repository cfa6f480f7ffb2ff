/*
 * Keeps the widgets in a QList in declaration order: Add appends a hidden, empty entry and hands
 * it back, and Widget and SetValor find an entry by name ignoring case or raise EnErro.
 */
#include "TnWidgetContainer.h"

#include "EnErro.h"

TnWidgetValor &TnWidgetContainer::Add(const QString &nome, const QString &caption)
{
    FWidgets.append(TnWidgetValor{nome, caption, QString(), false});
    return FWidgets.last();
}

TnWidgetValor &TnWidgetContainer::Widget(const QString &nome)
{
    for (TnWidgetValor &w : FWidgets)
        if (w.Nome.compare(nome, Qt::CaseInsensitive) == 0)
            return w;
    throw EnErro(QStringLiteral("Widget não encontrado: ") + nome);
}

void TnWidgetContainer::SetValor(const QString &nome, const QString &valor)
{
    Widget(nome).Valor = valor;
}
