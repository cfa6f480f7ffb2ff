/*
 * Proposes a report file name and turns a declared filter into a Qt one. NomeSugerido looks for
 * the period's parameters by name, falls back to every visible date on the panel, and appends the
 * dates to the title. FiltroDialogo pairs the parts between "|" into Qt's "description (patterns)"
 * entries joined by ";;".
 */
#include "NarquivoRelatorio.h"

#include "TnDMPowerParam.h"
#include "TnPowerParam.h"

#include <QRegularExpression>

namespace NarquivoRelatorio {

namespace {

// An item counts as a date by its type, or by a DICDATA or DICDATAMESANO dictionary whatever its
// type.
bool EhData(const TnPowerParamItem &i)
{
    const QString d = i.Dicionario.trimmed().toUpper();
    return i.Tipo == TnTipoParam::Data || i.Tipo == TnTipoParam::MesAno || d == QLatin1String("DICDATA")
        || d == QLatin1String("DICDATAMESANO");
}

QString TextoData(const TnPowerParamItem &i)
{
    const QDate data = i.AsDate();
    // An invalid date gives an empty text, which the callers skip.
    if (!data.isValid())
        return QString();
    const bool mesAno = i.Tipo == TnTipoParam::MesAno
                     || i.Dicionario.trimmed().compare(QLatin1String("DICDATAMESANO"), Qt::CaseInsensitive) == 0;
    return data.toString(mesAno ? QStringLiteral("MM-yyyy") : QStringLiteral("dd-MM-yyyy"));
}

} // namespace

QString NomeSugerido(const TnDMPowerParam &dm, const QString &extensao)
{
    QStringList datas;
    const TnPowerParam &painel = *dm.npqPowerParam;
    // The period's own pair first, wherever the panel places it; other dates
    // (acquisition dates, say) only stand in when the panel has no period.
    for (const auto &[inicio, fim] : {std::pair{"pDataInicial", "pDataFinal"}, std::pair{"pPeriodoInicial", "pPeriodoFinal"}}) {
        const TnPowerParamItem *de = painel.Find(QLatin1String(inicio));
        const TnPowerParamItem *ate = painel.Find(QLatin1String(fim));
        for (const TnPowerParamItem *item : {de, ate})
            if (item && EhData(*item) && !item->Vazio())
                if (const QString t = TextoData(*item); !t.isEmpty())
                    datas << t;
        // The second pair is looked at only when the first gave no date.
        if (!datas.isEmpty())
            break;
    }
    const bool semPeriodo = datas.isEmpty();
    for (int i = 0; semPeriodo && i < painel.Count(); ++i)
        if (const TnPowerParamItem *item = painel.Items(i); item->Visible() && EhData(*item) && !item->Vazio())
            if (const QString t = TextoData(*item); !t.isEmpty())
                datas << t;
    QString nome = dm.TituloRelatorio().trimmed();
    // Only the first and last dates are used: with three fallback dates, the middle one is left
    // out.
    if (!datas.isEmpty())
        nome += QLatin1Char(' ') + (datas.first() == datas.last() ? datas.first()
                                                                   : datas.first() + QStringLiteral(" a ") + datas.last());
    // Backslash, slash, colon, asterisk, question mark, quote, angle brackets, bar and control
    // characters each become "-".
    static const QRegularExpression proibidos(QStringLiteral("[\\\\/:*?\"<>|\\x00-\\x1f]"));
    nome.replace(proibidos, QStringLiteral("-"));
    return nome.trimmed() + extensao;
}

QString FiltroDialogo(const QString &filtro)
{
    QString texto = filtro.trimmed();
    if (texto.startsWith(QLatin1String("Filter="), Qt::CaseInsensitive))
        texto = texto.mid(7);
    if (!texto.contains(QLatin1Char('|')))
        return texto;
    const QStringList partes = texto.split(QLatin1Char('|'));
    QStringList filtros;
    // Parts are taken two at a time; an odd last part has no patterns and is dropped.
    for (qsizetype i = 0; i + 1 < partes.size(); i += 2) {
        const QString descricao = partes[i].trimmed();
        // "*.txt;*.csv" becomes "*.txt *.csv", the separator Qt's filter expects inside the
        // parentheses.
        const QString padroes = partes[i + 1].trimmed().replace(QLatin1Char(';'), QLatin1Char(' '));
        // A description that already shows its patterns keeps them as written.
        filtros << (descricao.contains(QLatin1Char('(')) ? descricao
                                                           : QStringLiteral("%1 (%2)").arg(descricao, padroes));
    }
    return filtros.join(QStringLiteral(";;"));
}

} // namespace NarquivoRelatorio
