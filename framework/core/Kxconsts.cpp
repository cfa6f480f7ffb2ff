/*
 * Returns the module's fixed message texts and fills their %s placeholders. Callers fetch a text
 * and pass it to Formatar with the arguments in placeholder order.
 */
#include "Kxconsts.h"

namespace Kxconsts {

QString VexaSCancelamentoSelecaoEmpresa()
{
    return QStringLiteral("Seleção de empresa cancelada! A empresa não possui configuração patrimonial válida.");
}

QString VexaSValidarData() { return QStringLiteral("A data final deve ser maior que a data inicial!"); }

QString VexaSEmpresaNaoUsaLocalFisico() { return QStringLiteral("Empresa não utiliza local físico!"); }

QString VexaSFaltaConfigLocalFisico()
{
    return QStringLiteral("Falta a configuração das máscaras de local físico da empresa!");
}

QString VexaSValidarPrimDigClassificacao() { return QStringLiteral("A máscara do grupo %s deve começar com \"9.\"!"); }
// The Lanza form returns exactly the Vexa text.
QString LanzaSValidarPrimDigClassificacao() { return VexaSValidarPrimDigClassificacao(); }

QString VexaSFormatoMascGrupoInvalido() { return QStringLiteral("Formato inválido na máscara do grupo %s!"); }
QString LanzaSFormatoMascGrupoInvalido() { return VexaSFormatoMascGrupoInvalido(); }

QString LanzaSDefLimitesEmpNaoConfigurada()
{
    return QStringLiteral("Empresa %s - %s: não configurada no Módulo Patrimonial.");
}

QString LanzaSDefLimitesDatasForaintervalo()
{
    return QStringLiteral("Empresa %s - %s: período fora do exercício social.");
}

// Scans once from left to right, copying characters. For example, Formatar("Empresa %s - %s: x",
// {"10", "Matriz"}) gives "Empresa 10 - Matriz: x".
QString Formatar(const QString &modelo, const QStringList &argumentos)
{
    QString r;
    r.reserve(modelo.size() + 16);
    qsizetype proximo = 0;
    for (qsizetype i = 0; i < modelo.size(); ++i) {
        const QChar c = modelo.at(i);
        // A lone trailing % and any other % sequence, such as "%d", are copied literally.
        if (c == QLatin1Char('%') && i + 1 < modelo.size()) {
            const QChar d = modelo.at(i + 1);
            if (d == QLatin1Char('s')) {
                if (proximo < argumentos.size())
                    r += argumentos.at(proximo);
                // The argument index advances even when no argument is left, so every later %s is
                // also empty.
                ++proximo;
                ++i;
                continue;
            }
            if (d == QLatin1Char('%')) {
                r += QLatin1Char('%');
                ++i;
                continue;
            }
        }
        r += c;
    }
    return r;
}

} // namespace Kxconsts
