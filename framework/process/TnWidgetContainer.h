#pragma once
// Labelled values beside a process's grids (totals and the like): each widget has
// a name, a caption, the text it shows and whether it is shown. The desktop view
// lays them out in declaration order; the web client gets their values from a
// web method instead.

#include <QList>
#include <QString>
#include <functional>

struct TnWidgetValor {
    QString Nome;
    QString Caption;
    QString Valor;
    bool Visivel = false;
};

class TnWidgetContainer {
public:
    // Declares a widget (hidden, no value) and gives it.
    TnWidgetValor &Add(const QString &nome, const QString &caption);
    // The widget of that name (case ignored); raises EnErro when there is none.
    TnWidgetValor &Widget(const QString &nome);
    const QList<TnWidgetValor> &Widgets() const { return FWidgets; }
    void SetValor(const QString &nome, const QString &valor);
    // Told after values change (the view redraws).
    std::function<void()> AoAlterar;
    void Alterado() const
    {
        if (AoAlterar)
            AoAlterar();
    }

private:
    QList<TnWidgetValor> FWidgets;
};
