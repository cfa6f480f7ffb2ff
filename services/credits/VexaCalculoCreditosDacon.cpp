/*
 * Computes the monthly PIS/COFINS credit instalments of one asset's credit rule and appends them
 * to the caller's vector. CalcularRegra bounds the months: from the rule's start to the earliest
 * of its end, its use end and the asset's total write-off. It then picks CalcularFixo for a fixed
 * count of equal quotas, or CalcularPorEncargo for depreciation and amortisation, where each
 * month's fiscal charges drive the quota. Each month's amount is split over branches by allocation
 * value (PesosEstab, Repartir), and Parcela applies the rate in force that month. Months before
 * `desde` produce no rows.
 */
#include "VexaCalculoCreditosDacon.h"

#include "ErroServico.h"
#include "Nutil.h"

#include <algorithm>
#include <cmath>
#include <map>

void TEntradaCreditosDacon::Limpar()
{
    *this = TEntradaCreditosDacon();
}

namespace VexaCalculoCreditosDacon {

namespace {

QDate PrimeiroDiaMes(const QDate &d)
{
    return d.isValid() ? QDate(d.year(), d.month(), 1) : QDate();
}

int MesesEntre(const QDate &inicio, const QDate &fim)
{
    // Counts calendar months only and ignores days: 31 Jan to 1 Feb gives 1.
    return (fim.year() - inicio.year()) * 12 + fim.month() - inicio.month();
}

double Cents(double x)
{
    return Nutil::RoundValor(x, 2);
}

bool EmVigor(const TAlocacaoDacon &a, const QDate &d)
{
    // An allocation without a start is never in force; one without an end is open-ended. Both ends
    // are inclusive.
    return a.DataInicial.isValid() && a.DataInicial <= d && (!a.DataFinal.isValid() || a.DataFinal >= d);
}

// The value of the allocations per branch on the month: those in force on its
// first day; in the month the asset arrives (none yet on the 1st), those in force
// on its last day.
std::map<int, double> PesosEstab(const std::vector<TAlocacaoDacon> &alocacoes, const QDate &mes)
{
    std::map<int, double> pesos;
    // Only falls back to the last day when no allocation is in force on the 1st. An allocation
    // starting on the 15th is thus counted in its first month, but allocations are never mixed
    // from the two days.
    for (const QDate &dia : {mes, Nutil::EndOfTheMonth(mes)}) {
        for (const TAlocacaoDacon &a : alocacoes)
            if (EmVigor(a, dia))
                pesos[a.CodigoEstab] += a.Valor;
        if (!pesos.empty())
            break;
    }
    return pesos;
}

// `valor` spread by the weights: each part rounded, the highest branch takes the rest.
std::map<int, double> Repartir(double valor, const std::map<int, double> &pesos)
{
    double total = 0;
    for (const auto &[estab, peso] : pesos)
        total += peso;
    std::map<int, double> partes;
    double distribuido = 0;
    for (auto it = pesos.begin(); it != pesos.end(); ++it) {
        if (std::next(it) == pesos.end()) {
            partes[it->first] = Cents(valor - distribuido);
            break;
        }
        // Zero total weights give an even split. For example, 100 over three equal branches gives
        // 33.33, 33.33 and 33.34, with the last, highest-coded branch taking the remainder.
        const double fracao = total > 0 ? it->second / total : 1.0 / double(pesos.size());
        const double parte = Cents(valor * fracao);
        partes[it->first] = parte;
        // The running total is kept in cents, so the last part makes the sum exactly `valor`.
        distribuido = Cents(distribuido + parte);
    }
    return partes;
}

const TAliquotaDacon &AliquotaDoMes(const std::vector<TAliquotaDacon> &aliquotas, const QDate &mes)
{
    static const TAliquotaDacon padrao;
    const TAliquotaDacon *escolhida = &padrao;
    // Picks the rate with the latest start on or before the month; among equal starts the first in
    // the list wins. With none, a default-constructed TAliquotaDacon is used.
    for (const TAliquotaDacon &a : aliquotas)
        if (a.DataInicial.isValid() && a.DataInicial <= mes
            && (escolhida == &padrao || a.DataInicial > escolhida->DataInicial))
            escolhida = &a;
    return *escolhida;
}

TCreditoDacon Parcela(const TEntradaCreditosDacon &entrada, const TRegraDacon &regra, int estab, int parcela,
                      const QDate &mes, double quota, double valorOperacao)
{
    const TAliquotaDacon &aliquota = AliquotaDoMes(entrada.Aliquotas, mes);
    TCreditoDacon c;
    c.CodigoBem = regra.CodigoBem;
    c.Seq = regra.Seq;
    c.CodigoEstab = estab;
    c.Parcela = parcela;
    c.Periodo = mes;
    c.QuotaMensal = quota;
    c.ValorOperacao = valorOperacao;
    // Each tax is rounded separately from the branch's quota: a quota of 1000 at 1.65 gives 16.50.
    c.ValorPis = Cents(quota * aliquota.AliquotaPis / 100.0);
    c.ValorCofins = Cents(quota * aliquota.AliquotaCofins / 100.0);
    c.CdSituacaoTributPis = regra.CdSituacaoTributPis;
    c.CdSituacaoTributCofins = regra.CdSituacaoTributCofins;
    return c;
}

// The last month the rule may credit (null: no limit of its own).
QDate UltimoMes(const TEntradaCreditosDacon &entrada, const TRegraDacon &regra)
{
    QDate fim;
    // The earliest valid date of the three, reduced to its month so it compares with month starts;
    // all null means no limit.
    for (const QDate &d : {regra.DataFinal, regra.DataFinalAproveitamento, entrada.DataBaixaTotal})
        if (d.isValid() && (!fim.isValid() || d < fim))
            fim = d;
    return PrimeiroDiaMes(fim);
}

void CalcularFixo(const TEntradaCreditosDacon &entrada, const TRegraDacon &regra, const QDate &mesInicio,
                  const QDate &mesFim, const QDate &desdeMes, std::vector<TCreditoDacon> &saida)
{
    const int n = QuantidadeParcelas(regra);
    // An unknown type, or another periodicity with missing or reversed dates, yields no rows.
    if (n <= 0)
        return;
    // Base 1000 over 12 gives quotas of 83.33, and the 12th takes 1000 - 916.63 = 83.37.
    const double quota = Cents(regra.BaseCalculo / n);
    const double operacao = Cents(regra.ValorOperacao / n);
    for (int k = 1; k <= n; ++k) {
        const QDate mes = mesInicio.addMonths(k - 1);
        // Instalments past the last month are dropped, not moved; skipped early months keep their
        // numbers k.
        if (mesFim.isValid() && mes > mesFim)
            break;
        if (desdeMes.isValid() && mes < desdeMes)
            continue;
        const double q = k < n ? quota : Cents(regra.BaseCalculo - quota * (n - 1));
        const double v = k < n ? operacao : Cents(regra.ValorOperacao - operacao * (n - 1));
        const std::map<int, double> pesos = PesosEstab(entrada.Alocacoes, mes);
        // A month without an allocation would lose its instalment.
        if (pesos.empty())
            throw ErroServico(QStringLiteral("O bem %1/%2 (código %3) não tem alocação em vigor em %4: a parcela %5 "
                                             "da regra %6 de crédito de PIS/COFINS não tem filial onde ser "
                                             "creditada.")
                                  .arg(entrada.NumeroBem)
                                  .arg(entrada.Adicao)
                                  .arg(regra.CodigoBem)
                                  .arg(mes.toString(QStringLiteral("MM/yyyy")))
                                  .arg(k)
                                  .arg(regra.Seq));
        // Both maps are built from the same weights, so every branch key of `quotas` exists in
        // `valores`.
        const std::map<int, double> quotas = Repartir(q, pesos), valores = Repartir(v, pesos);
        for (const auto &[estab, parte] : quotas)
            saida.push_back(Parcela(entrada, regra, estab, k, mes, parte, valores.at(estab)));
    }
}

// Types 6 and 7: the month's fiscal charges of each branch, scaled to the rule's
// base; rule 1 stops once its quotas and the charge accumulated before the first
// configuration reach the base.
void CalcularPorEncargo(const TEntradaCreditosDacon &entrada, const TRegraDacon &regra, const QDate &mesInicio,
                        const QDate &mesFim, const QDate &desdeMes, std::vector<TCreditoDacon> &saida)
{
    if (!entrada.PossuiConfiguracaoFiscal)
        return;
    std::map<QDate, std::map<int, double>> porMes;
    for (const TEncargoMesDacon &e : entrada.Encargos) {
        const QDate mes = PrimeiroDiaMes(e.Mes);
        // Charges are summed per month and branch in cents; charges outside the rule's months are
        // ignored.
        if (mes < mesInicio || (mesFim.isValid() && mes > mesFim))
            continue;
        double &soma = porMes[mes][e.CodigoEstab];
        soma = Cents(soma + e.Valor);
    }
    const bool temValor = entrada.ValorBem > 0;
    // The quota is the charge times base over asset value: with value 10000 and base 8000, a
    // charge of 100 gives 80. With no base or no asset value the charge is taken whole; with no
    // operation value, `v` equals the quota.
    const double fatorBase = regra.BaseCalculo > 0 && temValor ? regra.BaseCalculo / entrada.ValorBem : 1.0;
    const double fatorOperacao = regra.ValorOperacao > 0 && temValor ? regra.ValorOperacao / entrada.ValorBem : 0.0;
    const bool limitar = regra.Seq == 1;
    const double encargoAcumulado = limitar ? entrada.EncargoAcumulado : 0.0;
    double somaQuotas = 0, somaOperacao = 0;
    for (const auto &[mes, estabs] : porMes) {
        // The number counts months from the rule's start, so months without charges leave gaps in
        // the numbering.
        const int parcela = MesesEntre(mesInicio, mes) + 1;
        for (const auto &[estab, encargo] : estabs) {
            double q = Cents(encargo * fatorBase);
            // Only rule 1 is capped, at what the base still lacks, never below 0. With base 8000
            // and 7950 accumulated before, the first quota of 80 becomes 50 and later quotas
            // become 0.
            if (limitar && regra.BaseCalculo > 0)
                q = std::min(q, std::max(0.0, Cents(regra.BaseCalculo - encargoAcumulado - somaQuotas)));
            double v = q;
            if (fatorOperacao > 0) {
                v = Cents(encargo * fatorOperacao);
                if (limitar)
                    v = std::min(v, std::max(0.0, Cents(regra.ValorOperacao - encargoAcumulado - somaOperacao)));
            }
            // Sums grow even for months before desdeMes, so the cap on later months still counts
            // them. Rows with both values 0 are not written.
            somaQuotas = Cents(somaQuotas + q);
            somaOperacao = Cents(somaOperacao + v);
            if ((q == 0 && v == 0) || (desdeMes.isValid() && mes < desdeMes))
                continue;
            saida.push_back(Parcela(entrada, regra, estab, parcela, mes, q, v));
        }
    }
}

} // namespace

int QuantidadeParcelas(const TRegraDacon &regra)
{
    switch (regra.TipoDaconCredito) {
    case tcdDozeMeses: return 12;
    case tcdVinteQuatroMeses: return 24;
    case tcdQuarentaOitoMeses: return 48;
    case tcdSeisMeses: return 6;
    case tcdIntegral: return 1;
    // Counts months inclusively: January to December of the same year gives 12. Types not listed,
    // depreciation and amortisation among them, give 0.
    case tcdOutraPeriodicidade:
        if (!regra.DataInicial.isValid() || !regra.DataFinal.isValid() || regra.DataFinal < regra.DataInicial)
            return 0;
        return MesesEntre(regra.DataInicial, regra.DataFinal) + 1;
    default: return 0;
    }
}

QDate DataFinalCredito(int tipoDaconCredito, const QDate &dataInicial, double percentualEncargoFiscal)
{
    // Other periodicity, or a null start, has no computed end.
    if (tipoDaconCredito == tcdOutraPeriodicidade || !dataInicial.isValid())
        return {};
    int meses = 0;
    switch (tipoDaconCredito) {
    case tcdDozeMeses: meses = 11; break;
    case tcdVinteQuatroMeses: meses = 23; break;
    case tcdQuarentaOitoMeses: meses = 47; break;
    case tcdSeisMeses: meses = 5; break;
    case tcdDepreciacao:
    case tcdAmortizacao:
        if (percentualEncargoFiscal > 0) {
            // Whole years of the rate, an exact half to the even number.
            const double anos = std::round(100.0 / percentualEncargoFiscal * 1e9) / 1e9;
            meses = 12 * int(std::nearbyint(anos));
        }
        break;
    default: break;
    }
    QDate fim = Nutil::IncMonth(dataInicial, meses);
    // For depreciation the day before closes the period: rate 10 from 1 March ends on the last day
    // of February ten years on.
    if (tipoDaconCredito == tcdDepreciacao || tipoDaconCredito == tcdAmortizacao)
        fim = fim.addDays(-1);
    return Nutil::EndOfTheMonth(fim);
}

void CalcularRegra(const TEntradaCreditosDacon &entrada, const TRegraDacon &regra, const QDate &desde,
                   std::vector<TCreditoDacon> &saida)
{
    // A rule marked as not used, or with no start, yields nothing.
    if (regra.TipoDaconCredito == tcdNaoUtiliza || !regra.DataInicial.isValid())
        return;
    const QDate mesInicio = PrimeiroDiaMes(regra.DataInicial);
    const QDate mesFim = UltimoMes(entrada, regra);
    const QDate desdeMes = PrimeiroDiaMes(desde);
    if (regra.TipoDaconCredito == tcdDepreciacao || regra.TipoDaconCredito == tcdAmortizacao)
        CalcularPorEncargo(entrada, regra, mesInicio, mesFim, desdeMes, saida);
    else
        CalcularFixo(entrada, regra, mesInicio, mesFim, desdeMes, saida);
}

} // namespace VexaCalculoCreditosDacon
