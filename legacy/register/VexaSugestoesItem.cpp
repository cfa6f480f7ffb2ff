/*
 * Date and money arithmetic for the item suggestions, with no data access: each result depends
 * only on its arguments and the framework's division, rounding and month helpers.
 */
#include "VexaSugestoesItem.h"

#include "Nutil.h"

namespace VexaSugestoesItem {

double EncargoAcumulado(double valor, double percentual, const QDate &aquisicao, const QDate &inicioExercicio)
{
    const double mesesVida = Nutil::Dividir(100, percentual) * 12;
    const double mensal = Nutil::Dividir(valor, mesesVida);
    const int diasMes = aquisicao.daysInMonth();
    double diario = 0;
    int dias = 0;
    // Months of 30 or 31 days charge their real daily rate; February uses a 30-day basis, so 10
    // Feb 2026 counts 21 days at mensal / 30.
    if (diasMes >= 30) {
        diario = mensal / diasMes;
        dias = diasMes - aquisicao.day() + 1;
    } else {
        diario = mensal / 30;
        dias = aquisicao.day() == diasMes ? 1 : 30 - (aquisicao.day() - 1);
    }
    const int meses = Nutil::MonthsBetween(aquisicao, inicioExercicio.addDays(-1));
    const double acumulado = mensal * (meses - 1) + diario * dias;
    return Nutil::RoundValor(acumulado > valor ? valor : acumulado, 2);
}

QDate DataFinalCredito(int regra, const QDate &inicio, double percentualEncargo)
{
    if (!inicio.isValid())
        return QDate();
    int meses = 0;
    switch (regra) {
    case 2: meses = 11; break;
    case 3: meses = 23; break;
    case 4: meses = 47; break;
    case 6: {
        const int taxa = int(Nutil::RoundInteiroPar(percentualEncargo));
        // A rate of 10 gives 100 / 10 = 10 years, 120 months, so a start of 1 Mar 2026 ends 28 Feb
        // 2036; a zero rate skips the division.
        meses = taxa == 0 ? 1200 : int(Nutil::RoundInteiroPar(100.0 / taxa)) * 12;
        return inicio.addMonths(meses).addDays(-1);
    }
    default: break;
    }
    // Rule 2 from 15 Mar 2026 reaches 15 Feb 2027 and is moved to that month's last day, 28 Feb
    // 2027.
    const QDate mes = inicio.addMonths(meses);
    return QDate(mes.year(), mes.month(), mes.daysInMonth());
}

} // namespace VexaSugestoesItem
