/*
 * Computes one item's monthly charge rows without touching the database. At account level,
 * LinhasConta builds either a single whole-month row or one row per day. It applies write-offs and
 * special percentages day by day and merges equal days through TAgrupador. Calcular then charges
 * each row under the useful-life or residual-value rule and caps it. At allocation level,
 * CalcularMes shares each stored account-level row's charge over the allocations in force, cutting
 * the row where they change and using Ratear so the shares add up to the row. Both paths return
 * rows in (company, item, code, first day) order.
 */
#include "VexaEncargoItem.h"

#include <algorithm>
#include <cmath>
#include <tuple>

namespace VexaEncargoItem {

namespace {

Currency A(double x)
{
    return Currency::FromDouble(x);
}

double R2(double x)
{
    return Nutil::RoundValor(x, 2);
}

// Truncates rather than rounds: a monthly rate of 10 / 12 = 0.8333333 becomes 0.833333.
double T6(double x)
{
    return Nutil::TruncateValor(x, 6);
}

bool MesmoMes(const QDate &a, const QDate &b)
{
    return a.year() == b.year() && a.month() == b.month();
}

// The value of a row from a base and the account's limit: R2(B x L / 100).
double ValorLimitado(Currency base, Currency limite)
{
    // Example: a base of 1500.00 with a limit of 80 gives R2(1500 x 80 / 100) = 1200.00, and a
    // limit of 100 leaves the base as it is.
    return R2(((base * limite) / 100.0).ToDouble());
}

bool MesmoGrupo(const TLinha &grupo, const TLinha &l)
{
    // Values and percentages compare as Currency, so doubles that differ only past the fourth
    // decimal still join. Neither the monthly rate nor the company or item takes part.
    return A(grupo.ValorPatrimonio) == A(l.ValorPatrimonio) && grupo.Codigo == l.Codigo
        && grupo.Quantidade == l.Quantidade && A(grupo.Percentual.value_or(0)) == A(l.Percentual.value_or(0));
}

void OrdenarPorIndice(std::vector<TLinha> &linhas)
{
    // A stable sort keeps rows with equal keys in the order they were built.
    std::stable_sort(linhas.begin(), linhas.end(), [](const TLinha &a, const TLinha &b) {
        return std::tie(a.CodigoEmpresa, a.CodigoPatrimonioObjCtb, a.Codigo, a.DataInicial)
             < std::tie(b.CodigoEmpresa, b.CodigoPatrimonioObjCtb, b.Codigo, b.DataInicial);
    });
}

// Merges day rows as they are built, day after day: the same groups as Agrupar
// over all the day rows of one item, without keeping them.
class TAgrupador {
public:
    // Rows must come day after day for each code. A row can only extend its code's latest group,
    // so the result matches Agrupar merging neighbours after sorting by first day.
    void Adicionar(const TLinha &l)
    {
        // Searches the open groups from the newest for one with the row's code. A code with no
        // open group opens one and records its index.
        for (auto it = FAbertos.rbegin(); it != FAbertos.rend(); ++it)
            if (FGrupos[*it].Codigo == l.Codigo) {
                // A different value, quantity or percentage closes the code's group: its open slot
                // is pointed at the group about to be pushed, so later days of the code can only
                // extend the new one.
                if (MesmoGrupo(FGrupos[*it], l)) {
                    FGrupos[*it].DataFinal = l.DataInicial;
                    return;
                }
                *it = FGrupos.size();
                Abrir(l);
                return;
            }
        FAbertos.push_back(FGrupos.size());
        Abrir(l);
    }
    // Sorts the groups into Agrupar's order and moves them out, so it belongs after the last day
    // has been added.
    std::vector<TLinha> Grupos()
    {
        OrdenarPorIndice(FGrupos);
        return std::move(FGrupos);
    }

private:
    void Abrir(const TLinha &l)
    {
        FGrupos.push_back(l);
        FGrupos.back().DataFinal = l.DataInicial;
    }
    // Every group, in the order it was opened. FAbertos holds indices into it, and they stay valid
    // because groups are only appended.
    std::vector<TLinha> FGrupos;
    std::vector<size_t> FAbertos;   // the open group of each code
};

} // namespace

std::optional<double> PercentualDoDia(const std::vector<TPercentual> &percentuais, const QDate &dia)
{
    // Periods are tried in the order given, so the first listed wins where periods overlap. An
    // annual 12 gives T6(12 / 12) = 1.0 monthly. When no period holds the day, the result is
    // nullopt, which marks a normal row.
    for (const TPercentual &p : percentuais)
        if (dia >= p.DataInicial && dia <= p.DataFinal)
            return T6(A(p.Percentual).ToDouble() / 12);
    return std::nullopt;
}

std::vector<TLinha> LinhasConta(const TItem &item, double limiteConta, const std::vector<TBaixa> &baixas,
                                const std::vector<TPercentual> &percentuais)
{
    // The base net of write-offs before the period, rounded to cents. Each write-off in the month
    // lowers it further below.
    Currency base = A(R2((item.ValorPatrimonio - item.ValorBaixaTotal).ToDouble()));
    int quantidade = item.Quantidade - item.QuantidadeBaixas;
    const double taxa = T6(item.PercentEncargo.ToDouble() / 12);
    const Currency limite = A(limiteConta);

    TLinha modelo;
    modelo.CodigoEmpresa = item.CodigoEmpresa;
    modelo.CodigoPatrimonioObjCtb = item.CodigoPatrimonioObjCtb;
    modelo.Codigo = item.ContaCtb;

    std::vector<TLinha> linhas;
    // The short path: a month other than the acquisition's, with no write-off or special
    // percentage, is one row over the whole month, with Dia at 31 even in shorter months.
    if (!MesmoMes(item.DataInicial, item.DataAquisicao) && baixas.empty() && percentuais.empty()) {
        TLinha l = modelo;
        l.Dia = 31;
        l.DataInicial = Nutil::StartOfTheMonth(item.DataInicial);
        l.DataFinal = Nutil::EndOfTheMonth(item.DataInicial);
        l.ValorPatrimonio = ValorLimitado(base, limite);
        l.Quantidade = quantidade;
        l.TaxaMensal = taxa;
        linhas.push_back(l);
        return linhas;
    }

    TAgrupador grupos;
    // Day rows start on the acquisition day when the item was acquired in the period, else on the
    // 1st. The number of days comes from DataFinal while each date is built from DataInicial's
    // year and month, so both must lie in one month.
    const int primeiro = item.DataAquisicao >= item.DataInicial ? item.DataAquisicao.day() : 1;
    const int ultimo = Nutil::DaysInMonth(item.DataFinal);
    bool parcial = false;
    for (int d = primeiro; d <= ultimo; ++d) {
        const QDate dia(item.DataInicial.year(), item.DataInicial.month(), d);
        // A write-off counts from the next day.
        const QDate vespera = dia.addDays(-1);
        // Only the first write-off dated the day before is applied. A write-off dated the month's
        // last day changes none of this month's rows, because no later day is built.
        const auto b = std::find_if(baixas.begin(), baixas.end(), [&](const TBaixa &x) { return x.Data == vespera; });
        if (b != baixas.end()) {
            base = A(R2((base - A(b->Valor)).ToDouble()));
            quantidade -= b->Quantidade;
            // Once a partial write-off is met, every later day's value is 0 whatever later
            // write-offs do to the base, and Calcular gives such rows no charge.
            if (b->Baixa == 2)
                parcial = true;   // the remainder lives on in another item row
        }
        TLinha l = modelo;
        l.Dia = d;
        l.DataInicial = dia;
        l.ValorPatrimonio = parcial ? 0 : ValorLimitado(base, limite);
        l.Quantidade = quantidade;
        // A special percentage replaces the normal rate, so each row carries exactly one of the
        // two.
        if (const auto p = PercentualDoDia(percentuais, dia))
            l.Percentual = p;
        else
            l.TaxaMensal = taxa;
        grupos.Adicionar(l);
    }
    return grupos.Grupos();
}

std::vector<double> Ratear(double total, const std::vector<double> &pesos)
{
    std::vector<double> partes(pesos.size(), 0.0);
    double soma = 0;
    for (double p : pesos)
        soma += p;
    // Empty weights, or weights whose sum is 0, give zero shares and leave the total unshared.
    if (pesos.empty() || soma == 0)
        return partes;
    double distribuido = 0;
    size_t maior = 0;
    // Example: 100 over weights 1, 1, 1 gives 33.33 each and 99.99 distributed. The first share,
    // the largest by absolute value among equals, becomes 33.34.
    for (size_t i = 0; i < pesos.size(); ++i) {
        partes[i] = R2(total * pesos[i] / soma);
        distribuido += partes[i];
        if (std::abs(partes[i]) > std::abs(partes[maior]))
            maior = i;
    }
    // The largest share is found by absolute value, so for a negative total the remainder also
    // lands on its largest share.
    partes[maior] = R2(partes[maior] + total - distribuido);
    return partes;
}

namespace {

// The days a stretch of one month weighs, as the charge counts them: day e
// ends at mark e, the month's last day at max(L, 30); a stretch starts at the
// mark of the day before, or at the acquisition day itself, which is not charged.
int DiasDoTrecho(const QDate &de, const QDate &ate, const QDate &aquisicao)
{
    // Stretches across months count plain calendar days, inclusive.
    if (!MesmoMes(de, ate))
        return int(de.daysTo(ate)) + 1;
    // Examples: the 1st to the last of February weighs 30 - 0 = 30. The 10th to the 20th weighs 20
    // - 9 = 11. From an acquisition on the 10th to the end of a 31-day month weighs 31 - 10 = 21.
    const int fim = ate == Nutil::EndOfTheMonth(ate) ? std::max(Nutil::DaysInMonth(ate), 30) : ate.day();
    const int inicio = de == aquisicao && de.day() > 1 ? de.day() : de.day() - 1;
    // Clamped to 0, so a stretch that ends before it starts weighs nothing.
    return std::max(fim - inicio, 0);
}

} // namespace

std::vector<TLinha> CalcularMes(const TEntradaAlocacao &e)
{
    const TItem &item = e.Item;
    // Works on copies, so sorting leaves the caller's input untouched.
    std::vector<TAlocacao> noPeriodo = e.NoPeriodo, anteriores = e.Anteriores;
    const auto ordem = [](const TAlocacao &a, const TAlocacao &b) {
        return std::tie(a.Data, a.Codigo) < std::tie(b.Data, b.Codigo);
    };
    std::stable_sort(noPeriodo.begin(), noPeriodo.end(), ordem);
    std::stable_sort(anteriores.begin(), anteriores.end(), ordem);
    if (!noPeriodo.empty() && noPeriodo.front().Data <= item.DataInicial)
        anteriores.clear();   // not needed: the period's own rows hold from its first day
    if (noPeriodo.empty() && anteriores.empty())
        return {};

    QDate primeiro = item.DataInicial;
    // The first day that counts is the latest valid one of the period start, the acquisition and
    // the use start; an invalid date among them is ignored.
    for (const QDate &d : {item.DataAquisicao, e.InicioUso})
        if (d.isValid() && d > primeiro)
            primeiro = d;
    const double taxa = T6(item.PercentEncargo.ToDouble() / 12);

    // The allocation in force on a day: the rows of the latest date on or before it.
    const auto emVigor = [&](const QDate &dia) -> std::pair<const TAlocacao *, const TAlocacao *> {
        // noPeriodo is sorted by date, so the rows of the latest date on or before the day form
        // one contiguous run ending just before upper_bound.
        const auto fim = std::upper_bound(noPeriodo.begin(), noPeriodo.end(), dia,
                                          [](const QDate &d, const TAlocacao &a) { return d < a.Data; });
        // No period row dates on or before the day, so the rows before the period are in force. An
        // empty range means no allocation at all.
        if (fim == noPeriodo.begin())
            return {anteriores.data(), anteriores.data() + anteriores.size()};
        const QDate vigente = std::prev(fim)->Data;
        auto inicio = std::prev(fim);
        while (inicio != noPeriodo.begin() && std::prev(inicio)->Data == vigente)
            --inicio;
        // The pair points into the sorted copies, which are not changed after this point, so it
        // stays valid for the whole loop.
        return {&*inicio, &*inicio + (fim - inicio)};
    };

    std::vector<TEncargoCtb> encargosCtb = e.EncargosCtb;
    // Sorting by first day makes the running total below grow in date order.
    std::stable_sort(encargosCtb.begin(), encargosCtb.end(),
                     [](const TEncargoCtb &a, const TEncargoCtb &b) { return a.DataInicial < b.DataInicial; });
    std::vector<TLinha> linhas;
    // What the item was charged before the row: its accumulated charge, its
    // charges before the month and the month's earlier rows.
    double anterior = (item.ValorEncargoAcum + item.ValorEncTotal).ToDouble();
    for (const TEncargoCtb &ctb : encargosCtb) {
        const double antes = anterior;
        // Every account-level row adds to the running total, including those skipped just below,
        // so each later row sees everything charged before it.
        anterior = R2(anterior + ctb.Encargo);
        if (ctb.Encargo == 0 || ctb.DataFinal < ctb.DataInicial)
            continue;
        // The row's days cut where the allocation in force changes and where the
        // allocations start to count.
        std::vector<QDate> cortes{ctb.DataInicial};
        const auto cortar = [&](const QDate &d) {
            if (d > ctb.DataInicial && d <= ctb.DataFinal)
                cortes.push_back(d);
        };
        // Example: a row from the 1st to the 31st, with primeiro on the 5th and an allocation
        // dated the 20th, cuts into 1-4, 5-19 and 20-31. The first stretch lies before primeiro,
        // so it is skipped below and its days stay at account level.
        cortar(primeiro);
        for (const TAlocacao &a : noPeriodo)
            cortar(a.Data);
        std::sort(cortes.begin(), cortes.end());
        // Removing duplicate cuts leaves no empty stretch.
        cortes.erase(std::unique(cortes.begin(), cortes.end()), cortes.end());

        struct TParte {
            const TAlocacao *Alocacao;
            QDate De, Ate;
            int Dias;
        };
        std::vector<TParte> partes;
        int diasCobertos = 0;
        for (size_t k = 0; k < cortes.size(); ++k) {
            const QDate de = cortes[k];
            // Each stretch ends the day before the next cut, and the last one ends at the row's
            // end.
            const QDate ate = k + 1 < cortes.size() ? cortes[k + 1].addDays(-1) : ctb.DataFinal;
            if (de < primeiro)
                continue;
            const auto [a0, a1] = emVigor(de);
            if (a0 == a1)
                continue;
            // Every allocation in force gets a piece with the stretch's full days, while
            // diasCobertos counts those days once however many codes share them.
            const int dias = DiasDoTrecho(de, ate, item.DataAquisicao);
            diasCobertos += dias;
            for (const TAlocacao *a = a0; a != a1; ++a)
                partes.push_back({a, de, ate, dias});
        }
        if (partes.empty())
            continue;
        const int diasConta = DiasDoTrecho(ctb.DataInicial, ctb.DataFinal, item.DataAquisicao);
        // Example: a 30-day row charged 90.00 with 20 days covered shares R2(90 x 20 / 30) =
        // 60.00, and the other 30.00 stays at account level. max(diasConta, 1) keeps a zero-day
        // row from dividing by zero.
        const double coberto =
            diasCobertos >= diasConta ? ctb.Encargo : R2(ctb.Encargo * diasCobertos / std::max(diasConta, 1));
        // By value and days; by days when no allocation holds a value; alike
        // when the days count none either.
        std::vector<double> pesos;
        for (const TParte &p : partes)
            pesos.push_back(R2(p.Alocacao->Valor) * p.Dias);
        const auto nulos = [&] { return std::all_of(pesos.begin(), pesos.end(), [](double x) { return x == 0; }); };
        if (nulos())
            for (size_t k = 0; k < partes.size(); ++k)
                pesos[k] = partes[k].Dias;
        if (nulos())
            std::fill(pesos.begin(), pesos.end(), 1.0);
        // Allocations in force over the whole row take the difference of the
        // shares of what was charged after and before it: month after month,
        // what each has been charged, with its share of the accumulated charge,
        // stays its share of the item's total.
        std::vector<double> encargos;
        // Only a row with a single stretch, all pieces starting the same day, and fully covered
        // takes the cumulative path. A cut row or a partial cover shares coberto directly.
        if (std::all_of(partes.begin(), partes.end(), [&](const TParte &p) { return p.De == partes.front().De; })
            && coberto == ctb.Encargo) {
            std::vector<double> valores;
            for (const TParte &p : partes)
                valores.push_back(R2(p.Alocacao->Valor));
            if (std::any_of(valores.begin(), valores.end(), [](double x) { return x != 0; }))
                pesos = valores;
            // Example: antes 1000.00, coberto 100.00, values 300 and 700. After is 330.00 and
            // 770.00, before is 300.00 and 700.00, so the codes take 30.00 and 70.00. Each Ratear
            // adds up to its total, so the differences add up to R2(antes + coberto) - antes.
            const std::vector<double> depois = Ratear(R2(antes + coberto), pesos), ate = Ratear(antes, pesos);
            for (size_t k = 0; k < partes.size(); ++k)
                encargos.push_back(R2(depois[k] - ate[k]));
        } else {
            encargos = Ratear(coberto, pesos);
        }
        for (size_t k = 0; k < partes.size(); ++k) {
            const TParte &p = partes[k];
            TLinha l;
            // Dia is the stretch's first day, and the percentage is looked up on that day only.
            l.Dia = p.De.day();
            l.CodigoEmpresa = item.CodigoEmpresa;
            l.CodigoPatrimonioObjCtb = item.CodigoPatrimonioObjCtb;
            l.Codigo = p.Alocacao->Codigo;
            l.ContaCtb = ctb.ContaCtb;
            l.DataInicial = p.De;
            l.DataFinal = p.Ate;
            l.ValorPatrimonio = R2(p.Alocacao->Valor);
            l.Quantidade = p.Alocacao->Quantidade;
            if (const auto x = PercentualDoDia(e.Percentuais, p.De))
                l.Percentual = x;
            else
                l.TaxaMensal = taxa;
            l.Encargo = encargos[k];
            linhas.push_back(l);
        }
    }
    // Rows leave in the same index order as the account-level path, whatever order the stretches
    // produced them in.
    OrdenarPorIndice(linhas);
    return linhas;
}

void Agrupar(std::vector<TLinha> &linhas)
{
    OrdenarPorIndice(linhas);
    std::vector<TLinha> grupos;
    for (const TLinha &l : linhas) {
        // Only the last group can take a row, so after sorting, a code's equal days merge only
        // while no differing day lies between them.
        if (!grupos.empty() && MesmoGrupo(grupos.back(), l)) {
            grupos.back().DataFinal = l.DataInicial;
            continue;
        }
        grupos.push_back(l);
        grupos.back().DataFinal = l.DataInicial;
    }
    linhas = std::move(grupos);
}

// Integer division truncates: an annual 7 gives 12000000 / 70000 = 171 months.
int VidaUtilMeses(const Currency &percentAnual, std::optional<double> percentualMensal)
{
    // 100 / (p / 12) on the rate's exact decimal value: a rate of 10 gives 120.
    if (percentAnual.Raw() != 0)
        return int(qint64(1200) * 10000 / percentAnual.Raw());
    // Without an annual rate, the monthly percentage is scaled to 6 decimals: 0.5 gives q = 500000
    // and 100 x 1000000 / 500000 = 200 months. No percentage, or 0, gives 0.
    const qint64 q = std::llround(percentualMensal.value_or(0) * 1e6);
    return q == 0 ? 0 : int(qint64(100) * 1000000 / q);
}

// Charges each row in place and drops rows past the end of life. Mode 2 turns off both the drop
// and the end-of-life month rule.
void Calcular(std::vector<TLinha> &linhas, const TItem &item, int modo)
{
    if (linhas.empty())
        return;
    const bool vidaUtil = modo != 2;
    // The life comes from the annual rate, or else from the first row's special percentage only.
    // With n = 0 the end of life is the acquisition day itself. An invalid acquisition date is
    // replaced by a fixed early date, so the end of life is still a date.
    const int n = VidaUtilMeses(item.PercentEncargo, linhas.front().Percentual);
    const QDate aquisicao = item.DataAquisicao.isValid() ? item.DataAquisicao : QDate(1899, 12, 30);
    const QDate fimVida = Nutil::IncMonth(aquisicao, n);
    const QDate inicioMesFim = Nutil::StartOfTheMonth(fimVida);
    const double p = item.PercentEncargo.ToDouble();
    const Currency jaCobrado = item.ValorEncargoAcum + item.ValorEncTotal;

    std::vector<TLinha> restantes;
    restantes.reserve(linhas.size());
    for (TLinha &l : linhas) {
        if (vidaUtil && l.DataInicial > fimVida)
            continue;   // after the end of life
        const Currency v = A(l.ValorPatrimonio);
        // Zero-value rows, such as those after a partial write-off, are kept with no charge.
        if (v == Currency()) {
            l.Encargo = 0;
            restantes.push_back(l);
            continue;
        }
        // A 28-day February counts as 30, and a 31-day month as 31.
        const int f = std::max(Nutil::DaysInMonth(l.DataInicial), 30);
        Currency e;
        if (!l.TaxaMensal) {
            // A special row charges its monthly percentage of the whole value, with no proration
            // by days.
            e = (v * A(l.Percentual.value_or(0))) / 100.0;
        } else {
            const bool ateFimMes = l.DataFinal == Nutil::EndOfTheMonth(l.DataFinal);
            int dias;
            // From the 1st to the month's end a row takes f. From the 10th to the end of a 31-day
            // month it takes 31 - 10 = 21, the start day not counted. A row ending inside the
            // month counts its days inclusive.
            if (ateFimMes && l.DataInicial.day() == 1)
                dias = f;
            else if (ateFimMes)
                dias = f - l.DataInicial.day();
            else
                dias = int(l.DataInicial.daysTo(l.DataFinal)) + 1;
            // Example: a value of 12000.00 at 0.833333 gives 99.99996, rounded to 100.00 a month.
            // Then 21 days of a 31-day month charge 100 x 21 / 31 = 67.74 after the final
            // rounding.
            const double mensal = R2(A(v.ToDouble() * *l.TaxaMensal / 100).ToDouble());
            e = A(mensal * dias / f);
        }
        // This path uses p / 12 untruncated, unlike the normal rate, and d counts the row's start
        // day itself.
        if (vidaUtil && MesmoMes(l.DataInicial, fimVida)) {
            // The month of the end of life: the days up to it, at most what is left.
            const qint64 d = l.DataInicial.daysTo(fimVida) + 1;
            e = A((A(v.ToDouble() * p / 12) / 100.0).ToDouble() * double(d) / f);
            if (e + jaCobrado > v)
                e = v - jaCobrado;
            // A row starting on the 1st is cut back to end on the end-of-life day; a row starting
            // later keeps its end.
            if (l.DataInicial.day() == 1 && l.DataFinal > fimVida)
                l.DataFinal = fimVida;
        } else if (!vidaUtil || inicioMesFim > Nutil::IncMonth(Nutil::StartOfTheMonth(l.DataInicial), 1)) {
            // Special rows too: a special rate never charges beyond what is left.
            Currency limite = item.ValorPatrimonio - item.ValorBaixaTotal;
            // Reached under mode 2, or when the end-of-life month starts after the month following
            // the row's. A limit of exactly 100 means none. Otherwise, for example, a value of
            // 10000.00 less 2000.00 written off with a limit of 80 caps at 6400.00 less what was
            // already charged.
            if (item.LimiteEncargo != A(100))
                limite = (limite * item.LimiteEncargo) / 100.0;
            if (limite - jaCobrado < e)
                e = limite - jaCobrado;
        }
        // Rounded to cents only here, after any cap.
        l.Encargo = R2(e.ToDouble());
        restantes.push_back(l);
    }
    linhas = std::move(restantes);
}

std::vector<TLinha> CalcularMes(const TEntradaConta &e)
{
    // Calcular reads the life's special percentage from the first row LinhasConta returns.
    std::vector<TLinha> linhas = LinhasConta(e.Item, e.LimiteConta, e.Baixas, e.Percentuais);
    Calcular(linhas, e.Item, e.Modo);
    return linhas;
}

} // namespace VexaEncargoItem
