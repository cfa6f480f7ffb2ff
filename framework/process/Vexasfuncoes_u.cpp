/*
 * Builds the 22-character origin key of a journal entry by appending, in order, the prefix, an
 * eight-character date, the upper-cased origin letter and the code padded to ten digits.
 */
#include "Vexasfuncoes_u.h"

#include "EnErro.h"
#include "Nutil.h"

#include <cstdio>

namespace Vexasfuncoes_u {

QString PegarChaveOrigem(const QString &origem, const QDate &data, qint64 codigo)
{
    if (origem.size() != 1)
        throw EnErro(QStringLiteral("Origem inválida para a chave do lançamento: '%1'").arg(origem));
    // The upper bound is the largest ten-digit number, so the padded code never exceeds ten
    // characters; a negative code would bring a minus sign.
    if (codigo < 0 || codigo > 9999999999LL)
        throw EnErro(QStringLiteral("Código inválido para a chave do lançamento: %1").arg(codigo));
    // Written digit by digit: a posting run makes one key per movement.
    char digitos[24];
    QString chave;
    chave.reserve(22);
    chave += QLatin1String("PAT");
    if (!data.isValid() || Nutil::EhDataZero(data))
        chave += QLatin1String("00000000");
    else if (data.year() >= 1 && data.year() <= 9999)
        chave += QLatin1String(digitos, std::snprintf(digitos, sizeof digitos, "%04d%02d%02d", data.year(),
                                                      data.month(), data.day()));
    else
        chave += data.toString(QStringLiteral("yyyyMMdd"));
    // An ASCII origin is upper-cased as its one character; any other goes through the string's
    // upper-casing.
    if (origem.at(0).unicode() < 128)
        chave += origem.at(0).toUpper();
    else
        chave += origem.toUpper();
    // Worked example: origin "b", date 2024-01-31 and code 42 give "PAT20240131B0000000042".
    chave += QLatin1String(digitos, std::snprintf(digitos, sizeof digitos, "%010lld", codigo));
    return chave;
}

} // namespace Vexasfuncoes_u
