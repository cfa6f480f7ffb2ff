#pragma once
// The registry of external functions that expressions call through EXTERNO and
// EXTERNOSEMCACHE. A function takes its arguments as texts and returns a value.
// Names ignore case; registering a name again replaces its function.

#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>

using TnFuncaoExterna = std::function<QVariant(const QStringList &)>;

class TnFieldExpressionFunctions {
public:
    void RegisterFunction(const QString &nome, TnFuncaoExterna funcao);
    void UnRegisterFunction(const QString &nome);
    bool Existe(const QString &nome) const;
    // The function registered under the name; empty when none.
    TnFuncaoExterna Funcao(const QString &nome) const;
    // Raises EnErro when the name is not registered; errors of the function
    // reach the caller unchanged.
    QVariant Chamar(const QString &nome, const QStringList &argumentos) const;

private:
    QHash<QString, TnFuncaoExterna> FFuncoes;
};

TnFieldExpressionFunctions &FieldExpressionFunctions();
