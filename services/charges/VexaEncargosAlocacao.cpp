/*
 * Shares a place's charge balances and charges among the allocations that hold it. TRepartidor
 * loads the company's allocations, optionally filtered, sorted by place and then code. FLugares
 * holds each place's index range, and each allocation keeps its continuations (Seguintes) and its
 * write-offs up to a date. Saldo shares a balance among the allocations held at a day's end by
 * value left. DoPeriodo follows an amount from the allocations in force on a day down the transfer
 * chains to those held at an end date. DoTrecho walks a place's charges day by day, tracking what
 * each allocation holds.
 */
#include "VexaEncargosAlocacao.h"

#include "Nutil.h"
#include "TLeitorSQL.h"
#include "VexaAlocacaoMantida.h"
#include "VexaValorLivroAlocacao.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace VexaEncargosAlocacao {

namespace {

// A chain of transfers longer than this is a loop in the data.
constexpr int ProfundidadeMaxima = 256;

} // namespace

bool Listada(bool restaValor, double encargosDoPeriodo)
{
    return restaValor || std::abs(encargosDoPeriodo) >= 0.005;
}

TRepartidor::TRepartidor(const QVariantMap &valores, const QDate &ate, const QString &bens)
{
    // bens is an SQL condition appended to both queries; empty means the whole company.
    const QString condicao = bens.isEmpty() ? QString() : QStringLiteral(" and ") + bens;
    struct TLida {
        TLugar Lugar;
        qint64 Origem;
        TAlocacao Alocacao;
    };
    std::vector<TLida> lidas;
    for (TLeitorSQL l(QStringLiteral("select A.CODIGOBEMCONTACONTABIL, coalesce(A.CODIGOORIGEM, 0), A.CODIGOBEM, "
                                     "A.CODIGOESTAB, A.CONTACTB, coalesce(A.CODIGOCENTROCUSTO, 0), "
                                     "coalesce(A.CODIGOLOCALFISICO, 0), A.DATAINICIAL, A.DATAFINAL, "
                                     "coalesce(A.VALOR, 0), coalesce(A.QUANTIDADE, 0) from PATBEMCONTACONTABIL A "
                                     "where A.CODIGOEMPRESA = :E") +
                          condicao,
                      valores);
         l.Proxima();) {
        TLida &a = lidas.emplace_back();
        // A place is asset, branch, ledger account, cost centre and physical location, in that
        // order; a null centre or location reads as 0.
        a.Lugar = {l.Inteiro(2), l.Inteiro(3), l.Inteiro(4), l.Inteiro(5), l.Inteiro(6)};
        a.Origem = l.Inteiro(1);
        a.Alocacao.Codigo = l.Inteiro(0);
        a.Alocacao.Lugar = a.Lugar;
        a.Alocacao.Inicio = l.Data(7);
        a.Alocacao.Fim = l.Data(8);
        a.Alocacao.Valor = l.Real(9);
        a.Alocacao.Quantidade = l.Real(10);
    }
    // Sorting by place and then code makes each place a contiguous run in FAlocacoes. FLugares
    // records that run as [first, past-last), and AoBem relies on the same order to find the
    // asset's other places of the same branch and account.
    std::sort(lidas.begin(), lidas.end(), [](const TLida &a, const TLida &b) {
        return a.Lugar != b.Lugar ? a.Lugar < b.Lugar : a.Alocacao.Codigo < b.Alocacao.Codigo;
    });
    // Each allocation's place in FAlocacoes, and its asset, by code.
    std::unordered_map<qint64, std::pair<int, qint64>> porCodigo;
    porCodigo.reserve(lidas.size());
    FAlocacoes.reserve(lidas.size());
    for (size_t i = 0; i < lidas.size(); ++i) {
        const TLida &a = lidas[i];
        // try_emplace keeps the place's first index; the end is raised on each row, so it ends one
        // past the place's last row.
        auto lugar = FLugares.try_emplace(a.Lugar, int(i), int(i)).first;
        lugar->second.second = int(i) + 1;
        // The asset is kept with the index so that a continuation can be checked to lie in the
        // same asset.
        porCodigo.emplace(a.Alocacao.Codigo, std::pair{int(i), a.Lugar[0]});
        FAlocacoes.push_back(std::move(lidas[i].Alocacao));
    }
    // What continues an allocation: another allocation of the same asset naming
    // it as its origin (VexaAlocacaoTipada).
    std::vector<std::pair<qint64, int>> continuacoes;
    for (size_t i = 0; i < lidas.size(); ++i) {
        const auto origem = porCodigo.find(lidas[i].Origem);
        // A continuation needs a nonzero origin naming a loaded allocation of the same asset other
        // than itself; origins outside the loaded rows are ignored.
        if (lidas[i].Origem != 0 && origem != porCodigo.end() && origem->second.second == lidas[i].Lugar[0]
            && origem->second.first != int(i))
            continuacoes.emplace_back(FAlocacoes[i].Codigo, int(i));
    }
    // Sorting by the continuing allocation's code puts each Seguintes list in code order, whatever
    // the place order.
    std::sort(continuacoes.begin(), continuacoes.end());
    for (const auto &[codigo, i] : continuacoes)
        FAlocacoes[size_t(porCodigo.at(lidas[size_t(i)].Origem).first)].Seguintes.push_back(i);

    // Write-offs dated after `ate` are not loaded, so Restante and Mantida never see them; the
    // extra parameter goes on a copy of the caller's values.
    for (TLeitorSQL l(QStringLiteral("select Y.CODIGOBEMCONTACONTABIL, Y.DATABAIXA, coalesce(Y.VALOR, 0), "
                                     "coalesce(Y.QUANTIDADE, 0) from PATBAIXABEMCONTACONTABIL Y join "
                                     "PATBEMCONTACONTABIL A on A.CODIGOBEMCONTACONTABIL = Y.CODIGOBEMCONTACONTABIL "
                                     "where A.CODIGOEMPRESA = :E and Y.DATABAIXA <= :pAteBaixas") +
                          condicao,
                      [&] {
                          QVariantMap v = valores;
                          v.insert(QStringLiteral("pAteBaixas"), ate);
                          return v;
                      }());
         l.Proxima();) {
        const auto a = porCodigo.find(l.Inteiro(0));
        if (a != porCodigo.end())
            FAlocacoes[size_t(a->second.first)].Baixas.push_back({l.Data(1), l.Real(2), l.Real(3)});
    }
}

// Gives the value and quantity left before the day's write-offs, or after them when incluindo.
// E.g. value 100 with 20 written off earlier and 30 on the day gives 80 excluding the day and 50
// including it.
std::pair<double, double> TRepartidor::Restante(const TAlocacao &a, const QDate &dia, bool incluindo) const
{
    std::pair<double, double> r{a.Valor, a.Quantidade};
    for (const TBaixa &b : a.Baixas)
        if (b.Data < dia || (incluindo && b.Data == dia)) {
            r.first -= b.Valor;
            r.second -= b.Quantidade;
        }
    return r;
}

// Held at the end of `fim` by dates, and not written off by then. When a write-off falls by fim,
// an allocation with a positive value needs at least a cent left; one without a positive value
// needs quantity left.
bool TRepartidor::Mantida(const TAlocacao &a, const QDate &fim) const
{
    if (!VexaAlocacaoMantida::Mantida(a.Inicio, a.Fim, fim))
        return false;
    if (std::none_of(a.Baixas.begin(), a.Baixas.end(), [&fim](const TBaixa &b) { return b.Data <= fim; }))
        return true;
    const auto [valor, quantidade] = Restante(a, fim, true);
    return a.Valor > 0 ? valor >= 0.005 : quantidade > 0;
}

// Each part but the last is rounded to cents by weight, or equally when the weights sum to 0 or
// less. The last part takes the rounded remainder, so the parts add to valor: 100 by weights 1,1,1
// gives 33.33, 33.33 and 33.34.
void TRepartidor::Repartir(double valor, const std::vector<double> &pesos, std::vector<double> &partes)
{
    partes.assign(pesos.size(), 0.0);
    if (pesos.empty())
        return;
    const double soma = std::accumulate(pesos.begin(), pesos.end(), 0.0);
    double dado = 0;
    for (size_t i = 0; i + 1 < pesos.size(); ++i) {
        partes[i] = Nutil::RoundValor(soma > 0 ? valor * pesos[i] / soma : valor / double(pesos.size()), 2);
        dado += partes[i];
    }
    partes.back() = Nutil::RoundValor(valor - dado, 2);
}

// Weights are the values left, with negatives counted as 0; when those sum to 0 the quantities
// left are used instead.
void TRepartidor::PorValores(const std::vector<int> &indices, double valor, const QDate &dia, bool incluindo,
                             std::vector<double> &partes) const
{
    std::vector<double> valores, quantidades;
    valores.reserve(indices.size());
    quantidades.reserve(indices.size());
    double somaValores = 0;
    for (const int i : indices) {
        const auto [v, q] = Restante(FAlocacoes[size_t(i)], dia, incluindo);
        valores.push_back(std::max(v, 0.0));
        quantidades.push_back(std::max(q, 0.0));
        somaValores += valores.back();
    }
    Repartir(valor, somaValores > 0 ? valores : quantidades, partes);
}

void TRepartidor::Saldo(const TLugar &lugar, double saldo, const QDate &fim, std::vector<TParte> &partes) const
{
    // An unknown place gives no parts.
    partes.clear();
    const auto it = FLugares.find(lugar);
    if (it == FLugares.end())
        return;
    const auto [de, ate] = it->second;
    // Mostly one allocation in a place.
    if (ate - de == 1) {
        const TAlocacao &a = FAlocacoes[size_t(de)];
        // A sole allocation takes the whole balance when held at fim; otherwise the place gives
        // nothing.
        if (Mantida(a, fim))
            partes.push_back({a.Codigo, saldo});
        return;
    }
    // With several allocations, only those held at fim share, by value left after that day's
    // write-offs; when none is held, partes stays empty.
    std::vector<int> mantidas;
    for (int i = de; i < ate; ++i)
        if (Mantida(FAlocacoes[size_t(i)], fim))
            mantidas.push_back(i);
    std::vector<double> valores;
    PorValores(mantidas, saldo, fim, true, valores);
    for (size_t k = 0; k < mantidas.size(); ++k)
        partes.push_back({FAlocacoes[size_t(mantidas[k])].Codigo, valores[k]});
}

// Carries an amount from an allocation to where it lies at fim. If held by dates, the allocation
// keeps the amount, unless it is fully written off and AoBem finds neighbours for it. If it has
// ended, the amount follows its continuations. With no continuation, or past the depth limit, the
// amount is added to semDono for the caller to place.
void TRepartidor::Levar(int indice, double valor, const QDate &fim, std::vector<TParte> &partes,
                        double &semDono, int profundidade) const
{
    const TAlocacao &a = FAlocacoes[size_t(indice)];
    if (VexaAlocacaoMantida::Mantida(a.Inicio, a.Fim, fim)) {
        if (Mantida(a, fim) || !AoBem(indice, valor, fim, partes))
            partes.push_back({a.Codigo, valor});
        return;
    }
    if (a.Seguintes.empty() || profundidade > ProfundidadeMaxima) {
        semDono += valor;
        return;
    }
    // A single continuation takes the whole amount, without rounding.
    if (a.Seguintes.size() == 1) {
        Levar(a.Seguintes.front(), valor, fim, partes, semDono, profundidade + 1);
        return;
    }
    // Shared as the engine shares the balance a transfer carries: by VALOR,
    // by QUANTIDADE when those are all 0.
    std::vector<double> valores, quantidades, divididos;
    double somaValores = 0;
    for (const int s : a.Seguintes) {
        valores.push_back(FAlocacoes[size_t(s)].Valor);
        quantidades.push_back(FAlocacoes[size_t(s)].Quantidade);
        somaValores += valores.back();
    }
    Repartir(valor, somaValores > 0 ? valores : quantidades, divididos);
    for (size_t k = 0; k < a.Seguintes.size(); ++k)
        Levar(a.Seguintes[k], divididos[k], fim, partes, semDono, profundidade + 1);
}

// Picks the asset's other allocations of the same branch and account that are held at fim,
// preferring those of the very same place. Shares the amount among the best group by value left,
// and returns false when none is held.
bool TRepartidor::AoBem(int indice, double valor, const QDate &fim, std::vector<TParte> &partes) const
{
    // The asset's allocations of the branch and ledger account come together
    // (FAlocacoes is in place order, and a place begins with them).
    const TLugar &lugar = FAlocacoes[size_t(indice)].Lugar;
    const auto mesmaConta = [&lugar](const TLugar &l) {
        return l[0] == lugar[0] && l[1] == lugar[1] && l[2] == lugar[2];
    };
    // The range widens from the index in both directions while asset, branch and account match,
    // relying on the sort order.
    int de = indice, ate = indice + 1;
    while (de > 0 && mesmaConta(FAlocacoes[size_t(de - 1)].Lugar))
        --de;
    while (ate < int(FAlocacoes.size()) && mesmaConta(FAlocacoes[size_t(ate)].Lugar))
        ++ate;
    // 1: the same place, 0: the same branch and ledger account.
    const auto proximidade = [&lugar](const TLugar &l) { return l == lugar ? 1 : 0; };
    std::vector<int> proximas;
    int maior = -1;
    for (int i = de; i < ate; ++i) {
        const TAlocacao &a = FAlocacoes[size_t(i)];
        if (i == indice || !Mantida(a, fim))
            continue;
        const int p = proximidade(a.Lugar);
        if (p > maior) {
            maior = p;
            proximas.clear();
        }
        if (p == maior)
            proximas.push_back(i);
    }
    if (proximas.empty())
        return false;
    std::vector<double> valores;
    PorValores(proximas, valor, fim, true, valores);
    for (size_t k = 0; k < proximas.size(); ++k)
        partes.push_back({FAlocacoes[size_t(proximas[k])].Codigo, valores[k]});
    return true;
}

// Allocations in force on the day by dates alone: both ends inclusive, a null start or end open,
// write-offs not considered.
std::vector<int> TRepartidor::NoDia(int de, int ate, const QDate &dia) const
{
    std::vector<int> donos;
    for (int i = de; i < ate; ++i) {
        const TAlocacao &a = FAlocacoes[size_t(i)];
        if ((!a.Inicio.isValid() || a.Inicio <= dia) && (!a.Fim.isValid() || a.Fim >= dia))
            donos.push_back(i);
    }
    return donos;
}

// Finds the allocations a non-month charge row belongs to. Type 5 is weighted by VALOR of an
// allocation starting the next day, and type 6 never names one. Type 4 is weighted by value left
// in an allocation ending on the day; other types by that day's write-offs. When none is named,
// the row is shared among the allocations in force on the day by value left before the day's
// write-offs.
void TRepartidor::DoDia(int de, int ate, const TEncargoDoLugar &e, std::vector<TParte> &partes) const
{
    std::vector<int> nomeadas;
    std::vector<double> pesos, valores;
    for (int i = de; i < ate; ++i) {
        const TAlocacao &a = FAlocacoes[size_t(i)];
        double peso = -1;
        if (e.Tipo == 5 || e.Tipo == 6) {
            if (e.Tipo == 5 && a.Inicio == e.Dia.addDays(1))
                peso = a.Valor;
        } else if (e.Tipo == 4) {
            if (a.Fim == e.Dia)
                peso = std::max(Restante(a, e.Dia, true).first, 0.0);
        } else {
            // Several write-offs on the day add up; the max with 0 turns the -1 'not named' marker
            // into a start of 0.
            for (const TBaixa &b : a.Baixas)
                if (b.Data == e.Dia)
                    peso = std::max(peso, 0.0) + b.Valor;
        }
        if (peso >= 0) {
            nomeadas.push_back(i);
            pesos.push_back(peso);
        }
    }
    if (!nomeadas.empty()) {
        Repartir(e.Valor, pesos, valores);
    } else {
        nomeadas = NoDia(de, ate, e.Dia);
        PorValores(nomeadas, e.Valor, e.Dia, false, valores);
    }
    for (size_t k = 0; k < nomeadas.size(); ++k)
        partes.push_back({FAlocacoes[size_t(nomeadas[k])].Codigo, valores[k]});
}

// Opens with the balance at vespera as shared by Saldo, then walks the charges in day order. The
// sort is stable, so same-day rows keep their input order. `tem` tracks what each allocation
// holds, and partes[i] receives the shares of encargos[i].
void TRepartidor::DoTrecho(const TLugar &lugar, double saldo, const QDate &vespera,
                           const std::vector<TEncargoDoLugar> &encargos, std::vector<TParte> &abertura,
                           std::vector<std::vector<TParte>> &partes) const
{
    // An unknown place leaves every row with no share and no opening.
    abertura.clear();
    partes.assign(encargos.size(), {});
    const auto it = FLugares.find(lugar);
    if (it == FLugares.end())
        return;
    const auto [de, ate] = it->second;
    Saldo(lugar, saldo, vespera, abertura);
    // What each allocation holds of the place's balance as the days go.
    std::unordered_map<qint64, double> tem;
    for (const TParte &p : abertura)
        tem[p.Alocacao] += p.Valor;
    double doLugar = saldo;
    std::vector<size_t> ordem(encargos.size());
    std::iota(ordem.begin(), ordem.end(), size_t(0));
    std::stable_sort(ordem.begin(), ordem.end(),
                     [&encargos](size_t a, size_t b) { return encargos[a].Dia < encargos[b].Dia; });
    std::vector<TParte> alvo;
    std::vector<size_t> doMes, saidas;
    for (size_t k = 0; k < ordem.size();) {
        const QDate &dia = encargos[ordem[k]].Dia;
        doMes.clear();
        saidas.clear();
        double mes = 0;
        for (; k < ordem.size() && encargos[ordem[k]].Dia == dia; ++k) {
            const size_t i = ordem[k];
            const TEncargoDoLugar &e = encargos[i];
            // doLugar follows the place's balance with each row's sign, so the month charges can
            // aim at the balance at the day's end.
            const double sinal = VexaValorLivroAlocacao::SinalEncargo(e.Tipo);
            doLugar += sinal * e.Valor;
            // Month charges (type 1) wait until every row of the day is in; other rows are shared
            // at once and added to what the allocations hold.
            if (e.Tipo == 1) {
                doMes.push_back(i);
                mes += e.Valor;
                continue;
            }
            // Transfer-out rows are remembered so that Saidas can reassign them after the day's
            // month charges.
            if (e.Tipo == 4)
                saidas.push_back(i);
            DoDia(de, ate, e, partes[i]);
            for (const TParte &p : partes[i])
                tem[p.Alocacao] += sinal * p.Valor;
        }
        if (doMes.empty()) {
            Saidas(de, ate, dia, encargos, saidas, tem, partes);
            continue;
        }
        // The month's charges of the day bring each allocation to its part of
        // the balance at the day's end.
        Saldo(lugar, Nutil::RoundValor(doLugar, 2), dia, alvo);
        std::vector<qint64> alocacoes;
        std::vector<double> pesos;
        if (!alvo.empty()) {
            // Each weight is what an allocation lacks to reach its target share: the target minus
            // what it holds. An allocation held but not in the target gets a negative weight. E.g.
            // targets 60 and 40 against holdings 55 and 40 give weights 5 and 0.
            std::unordered_map<qint64, double> falta;
            for (const auto &[alocacao, valor] : tem)
                falta[alocacao] -= valor;
            for (const TParte &p : alvo)
                falta[p.Alocacao] += p.Valor;
            for (const auto &[alocacao, valor] : falta)
                alocacoes.push_back(alocacao);
            std::sort(alocacoes.begin(), alocacoes.end());
            for (const qint64 a : alocacoes)
                pesos.push_back(falta.at(a));
        } else {
            // With no target shares (nothing held at the day's end), the month charges go to the
            // allocations in force on the day, by value left.
            const std::vector<int> donos = NoDia(de, ate, dia);
            PorValores(donos, mes, dia, false, pesos);
            for (const int i : donos)
                alocacoes.push_back(FAlocacoes[size_t(i)].Codigo);
        }
        std::vector<double> valores;
        // Each month row is shared on the same weights; zero parts are not recorded.
        for (const size_t i : doMes) {
            Repartir(encargos[i].Valor, pesos, valores);
            for (size_t j = 0; j < alocacoes.size(); ++j)
                if (valores[j] != 0) {
                    partes[i].push_back({alocacoes[j], valores[j]});
                    tem[alocacoes[j]] += valores[j];
                }
        }
        // Saidas runs after the month charges, so the transfers out carry what the ended
        // allocations hold at the day's end.
        Saidas(de, ate, dia, encargos, saidas, tem, partes);
    }
}

// First adds the rows' shares back to tem. It then takes the allocations ending on the day with a
// positive rounded holding. When those holdings match the rows' total to the cent, the rows are
// reassigned in order, each row filling one holding before moving on: rows 30 and 70 against
// holdings 50 and 50 give 30 to the first allocation, then 20 to it and 50 to the second.
// Otherwise DoDia's shares stand, and either way the final shares come out of tem.
void TRepartidor::Saidas(int de, int ate, const QDate &dia, const std::vector<TEncargoDoLugar> &encargos,
                         const std::vector<size_t> &saidas, std::unordered_map<qint64, double> &tem,
                         std::vector<std::vector<TParte>> &partes) const
{
    if (saidas.empty())
        return;
    // What the allocations the transfers ended hold once the day's charges are
    // in, before the rows took it out.
    for (const size_t i : saidas)
        for (const TParte &p : partes[i])
            tem[p.Alocacao] += p.Valor;
    std::vector<std::pair<qint64, double>> levam;
    double levado = 0, total = 0;
    for (int i = de; i < ate; ++i) {
        const TAlocacao &a = FAlocacoes[size_t(i)];
        const auto t = tem.find(a.Codigo);
        if (a.Fim != dia || t == tem.end() || Nutil::RoundValor(t->second, 2) <= 0)
            continue;
        levam.emplace_back(a.Codigo, Nutil::RoundValor(t->second, 2));
        levado += levam.back().second;
    }
    for (const size_t i : saidas)
        total += encargos[i].Valor;
    // Each takes out just what it holds, from the rows in their order; when
    // that is not what the rows took, they stay shared by the values left.
    if (!levam.empty() && Nutil::RoundValor(total - levado, 2) == 0) {
        size_t j = 0;
        double falta = levam.front().second;
        for (const size_t i : saidas) {
            partes[i].clear();
            for (double resto = encargos[i].Valor; resto >= 0.005 && j < levam.size();) {
                const double v = Nutil::RoundValor(std::min(resto, falta), 2);
                partes[i].push_back({levam[j].first, v});
                resto = Nutil::RoundValor(resto - v, 2);
                falta = Nutil::RoundValor(falta - v, 2);
                if (falta < 0.005 && ++j < levam.size())
                    falta = levam[j].second;
            }
        }
    }
    for (const size_t i : saidas)
        for (const TParte &p : partes[i])
            tem[p.Alocacao] -= p.Valor;
}

// Follows an amount of the place on `dia` to the allocations at `fim`. It is shared among the
// allocations in force on the day by value left before that day's write-offs, then carried by
// Levar. Whatever has no owner, including the whole amount when none is in force, is shared by
// Saldo among the place's allocations held at fim; when none is held, no part is given.
void TRepartidor::DoPeriodo(const TLugar &lugar, const QDate &dia, double valor, const QDate &fim,
                            std::vector<TParte> &partes) const
{
    partes.clear();
    const auto it = FLugares.find(lugar);
    if (it == FLugares.end())
        return;
    const auto [de, ate] = it->second;
    // What no allocation held on the day, or what went to one that left
    // nothing held at `fim`, goes to the place's allocations then.
    double semDono = 0;
    if (ate - de == 1) {
        // A sole allocation in force on the day carries the whole amount without sharing.
        if (!NoDia(de, ate, dia).empty())
            Levar(de, valor, fim, partes, semDono, 0);
        else
            semDono = valor;
    } else {
        const std::vector<int> donos = NoDia(de, ate, dia);
        if (donos.empty()) {
            semDono = valor;
        } else {
            std::vector<double> valores;
            PorValores(donos, valor, dia, false, valores);
            for (size_t k = 0; k < donos.size(); ++k)
                Levar(donos[k], valores[k], fim, partes, semDono, 0);
        }
    }
    if (semDono != 0) {
        std::vector<TParte> doLugar;
        Saldo(lugar, Nutil::RoundValor(semDono, 2), fim, doLugar);
        partes.insert(partes.end(), doLugar.begin(), doLugar.end());
    }
}

} // namespace VexaEncargosAlocacao
