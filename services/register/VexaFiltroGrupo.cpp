/*
 * Turns a detail filter text into a having clause that keeps only the assets whose stored details
 * match every pair.
 */
#include "VexaFiltroGrupo.h"

#include "NutilSQL.h"

#include <QStringList>

namespace Vexasfuncoes_u {

QString MontarHavingGrupo(const QString &filtro, const QString &colunaBem)
{
    QStringList condicoes;
    for (const QString &item : filtro.split(QLatin1Char(';'))) {
        if (item.trimmed().isEmpty())
            continue;
        const qsizetype igual = item.indexOf(QLatin1Char('='));
        // A single malformed item abandons the whole filter, not just that item, so '3=Azul;x'
        // gives an empty text.
        if (igual < 0)
            return QString();
        bool ok = false;
        const int codigo = item.left(igual).trimmed().toInt(&ok);
        if (!ok)
            return QString();
        // The value after the first '=' is trimmed and made into an SQL literal by
        // Nutil::ValorParaSQL, so '3=a=b' compares with 'a=b'.
        condicoes << QStringLiteral("(D.CODIGODETALHE = %1 and D.VALOR = %2)")
                         .arg(codigo)
                         .arg(Nutil::ValorParaSQL(QVariant(item.mid(igual + 1).trimmed())));
    }
    if (condicoes.isEmpty())
        return QString();
    // Each pair is one or-branch, so the subquery counts the asset's detail rows that match any
    // pair, and the count must equal the number of pairs. For example, '3=Azul;5=10' gives two
    // branches and '= 2'.
    return QStringLiteral(" having (select count(*) from PATBEMGRUPODETALHE D where D.CODIGOBEM = ") + colunaBem
           + QStringLiteral(" and (") + condicoes.join(QStringLiteral(" or ")) + QStringLiteral(")) = ")
           + QString::number(condicoes.size());
}

} // namespace Vexasfuncoes_u
