#include "Vexasfuncoes_u.h"

#include "EnErro.h"
#include "Nutil.h"

namespace Vexasfuncoes_u {

QString PegarChaveOrigem(const QString &origem, const QDate &data, qint64 codigo)
{
    if (origem.size() != 1)
        throw EnErro(QStringLiteral("Origem inválida para a chave do lançamento: '%1'").arg(origem));
    if (codigo < 0 || codigo > 9999999999LL)
        throw EnErro(QStringLiteral("Código inválido para a chave do lançamento: %1").arg(codigo));
    const QString dia = !data.isValid() || Nutil::EhDataZero(data) ? QStringLiteral("00000000")
                                                                    : data.toString(QStringLiteral("yyyyMMdd"));
    return QStringLiteral("PAT") + dia + origem.toUpper() + QStringLiteral("%1").arg(codigo, 10, 10, QLatin1Char('0'));
}

} // namespace Vexasfuncoes_u
