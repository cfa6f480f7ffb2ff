/*
 * Does the arithmetic of write-offs and transfers on allocations held in memory. It works out what
 * remains of each allocation, the rows a write-off takes, whether a write-off leaves nothing, and
 * the rows a transfer moves. Values are rounded to two decimals and compared with a half-cent
 * tolerance; quantities are compared with 1e-9.
 */
#include "VexaCalculoMovimento.h"

#include "ErroServico.h"
#include "Nutil.h"

#include <cmath>

namespace {

// Half of the two-decimal step, so values closer than this count as equal.
constexpr double EpsilonMovimento = 0.005;

double R2Movimento(double v)
{
    return Nutil::RoundValor(v, 2);
}

} // namespace

double TAlocacaoMovimento::QuantidadeRestante() const
{
    return Quantidade - QuantidadeBaixada;
}

double TAlocacaoMovimento::ValorRestante() const
{
    // Rounded to two decimals, unlike the quantity, so value comparisons work against the
    // tolerance.
    return R2Movimento(Valor - ValorBaixado);
}

bool TAlocacaoMovimento::Esgotada() const
{
    // Exhausted only when both are spent: 0 units left with 0.01 of value left still counts as
    // holding something.
    return QuantidadeRestante() <= 1e-9 && ValorRestante() <= EpsilonMovimento;
}

namespace VexaCalculoMovimento {

std::vector<TLinhaBaixaMovimento> LinhasDaBaixa(const std::vector<TAlocacaoMovimento> &alocacoes, bool total,
                                                double quantidade)
{
    std::vector<TLinhaBaixaMovimento> linhas;
    if (total) {
        for (const TAlocacaoMovimento &a : alocacoes)
            if (!a.Esgotada())
                linhas.push_back({a.Codigo, std::max(0.0, a.QuantidadeRestante()), std::max(0.0, a.ValorRestante())});
        return linhas;
    }
    // Example: A holds 10 units worth 1000 and B holds 5 worth 300. Taking 12 units takes all of A
    // (10 units, 1000) and 2 units of B at R2(300 / 5 × 2) = 120.
    double falta = quantidade;
    for (const TAlocacaoMovimento &a : alocacoes) {
        if (falta <= 1e-9)
            break;
        const double disponivel = std::max(0.0, a.QuantidadeRestante());
        if (disponivel <= 1e-9)
            continue;
        const double q = std::min(falta, disponivel);
        // The whole remainder leaves with the last unit; otherwise the unit value.
        const double v = q >= disponivel - 1e-9 ? a.ValorRestante() : R2Movimento(a.ValorRestante() / disponivel * q);
        linhas.push_back({a.Codigo, q, v});
        falta -= q;
    }
    return linhas;
}

std::vector<TLinhaBaixaMovimento> CalcularBaixa(const std::vector<TAlocacaoMovimento> &alocacoes, bool total,
                                                double quantidade, double valor)
{
    if (total) {
        std::vector<TLinhaBaixaMovimento> linhas = LinhasDaBaixa(alocacoes, true, 0);
        if (linhas.empty())
            throw ErroServico(QStringLiteral("O bem não possui saldo para baixar."));
        return linhas;
    }

    // Quantity and value are checked against the sums over all allocations, not against any one of
    // them. A negative valor passes the value check, since it stands for a computed value.
    if (quantidade <= 0)
        throw ErroServico(QStringLiteral("A quantidade da baixa deve ser maior que zero."));
    double quantidadeRestante = 0;
    double valorRestante = 0;
    for (const TAlocacaoMovimento &a : alocacoes) {
        quantidadeRestante += std::max(0.0, a.QuantidadeRestante());
        valorRestante += std::max(0.0, a.ValorRestante());
    }
    if (quantidade > quantidadeRestante + 1e-9)
        throw ErroServico(QStringLiteral("A quantidade da baixa é maior que a quantidade atual do bem!"));
    if (valor > R2Movimento(valorRestante) + EpsilonMovimento)
        throw ErroServico(QStringLiteral("O valor da baixa é maior que o valor atual do bem!"));

    std::vector<TLinhaBaixaMovimento> linhas = LinhasDaBaixa(alocacoes, false, quantidade);
    double proprio = 0;
    for (const TLinhaBaixaMovimento &l : linhas)
        proprio += l.Valor;
    proprio = R2Movimento(proprio);
    // Example: rows of 1000 and 120 (own total 1120) with valor 560 become R2(560 × 1000 / 1120) =
    // 500 and 560 − 500 = 60. The last row takes the remainder, so rounding cannot make the sum
    // differ from valor.
    if (valor >= 0 && std::abs(valor - proprio) >= EpsilonMovimento) {
        // The value asked is shared by the rows' own values; the last row takes the remainder.
        double distribuido = 0;
        for (size_t i = 0; i < linhas.size(); ++i) {
            if (i + 1 == linhas.size())
                linhas[i].Valor = R2Movimento(valor - distribuido);
            else
                linhas[i].Valor = R2Movimento(proprio > 0 ? valor * linhas[i].Valor / proprio
                                                          : valor * linhas[i].Quantidade / quantidade);
            distribuido += linhas[i].Valor;
        }
    }
    return linhas;
}

// Only quantities count here. With no allocations the result is true.
bool BaixaEsgotaBem(const std::vector<TAlocacaoMovimento> &alocacoes, const std::vector<TLinhaBaixaMovimento> &linhas)
{
    for (const TAlocacaoMovimento &a : alocacoes) {
        double q = a.QuantidadeRestante();
        for (const TLinhaBaixaMovimento &l : linhas)
            if (l.CodigoAlocacao == a.Codigo)
                q -= l.Quantidade;
        if (q > 1e-9)
            return false;
    }
    return true;
}

std::vector<TLinhaTransferenciaMovimento> CalcularTransferencia(const std::vector<TAlocacaoMovimento> &alocacoes)
{
    std::vector<TLinhaTransferenciaMovimento> linhas;
    for (const TAlocacaoMovimento &a : alocacoes) {
        if (a.Esgotada())
            continue;
        const double valor = std::max(0.0, a.ValorRestante());
        // With no historical value left to divide by, the whole corporate value moves.
        const double societario =
            a.Valor > 0 ? R2Movimento(a.ValorSocietario * valor / a.Valor) : R2Movimento(a.ValorSocietario);
        linhas.push_back({a.Codigo, std::max(0.0, a.QuantidadeRestante()), valor, societario, a.ContaCtb});
    }
    return linhas;
}

} // namespace VexaCalculoMovimento
