/*
 * Keeps the name-to-function table behind EXTERNO and EXTERNOSEMCACHE, with one shared instance
 * given by FieldExpressionFunctions. Each entry point trims and upper-cases the name before
 * touching the hash, so " soma" and "SOMA" reach the same entry.
 */
#include "TnFieldExpressionFunctions.h"

#include "EnErro.h"

void TnFieldExpressionFunctions::RegisterFunction(const QString &nome, TnFuncaoExterna funcao)
{
    const QString n = nome.trimmed().toUpper();
    // A blank name or an empty std::function is refused before anything is stored, so Chamar never
    // finds an empty callable.
    if (n.isEmpty() || !funcao)
        throw EnErro(QStringLiteral("Função externa sem nome ou sem corpo."));
    FFuncoes.insert(n, std::move(funcao));
}

void TnFieldExpressionFunctions::UnRegisterFunction(const QString &nome)
{
    FFuncoes.remove(nome.trimmed().toUpper());
}

bool TnFieldExpressionFunctions::Existe(const QString &nome) const
{
    return FFuncoes.contains(nome.trimmed().toUpper());
}

TnFuncaoExterna TnFieldExpressionFunctions::Funcao(const QString &nome) const
{
    return FFuncoes.value(nome.trimmed().toUpper());
}

QVariant TnFieldExpressionFunctions::Chamar(const QString &nome, const QStringList &argumentos) const
{
    const auto it = FFuncoes.constFind(nome.trimmed().toUpper());
    if (it == FFuncoes.constEnd())
        throw EnErro(QStringLiteral("Função externa não registrada: %1").arg(nome));
    // A copy: the function may register or remove functions while it runs.
    const TnFuncaoExterna f = it.value();
    return f(argumentos);
}

TnFieldExpressionFunctions &FieldExpressionFunctions()
{
    // Built on first use and shared by every caller in the process.
    static TnFieldExpressionFunctions f;
    return f;
}
