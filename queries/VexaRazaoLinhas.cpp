/*
 * Assembles the asset ledger's lines. Saldo accumulates balances keyed by location, branch and
 * account. Movimento adds each value to a master line grouped by branch, location, origin,
 * operation and day, and can append a per-account detail line after it. InserirSaldos turns the
 * accumulated balances into opening and closing groups for values and for charges, so it must run
 * before Linhas. Linhas sorts a copy of every line and inserts title and subtitle lines wherever
 * the branch or location changes; Vandra swaps which of the two is the outer level.
 */
#include "VexaRazaoLinhas.h"

#include "VexaRazaoConsts_U.h"

#include <algorithm>
#include <limits>

namespace VexaRazao {

using namespace VexaRazaoConsts;

// Maps a charge type to an operation code, which indexes NomeOperacao's table. For example, type 6
// gives 1 ("Encargos de Saldo Acumulado"); any unlisted type falls back to 2 ("Encargos do
// Período").
int GetOperacao(int tipoEncargo)
{
    switch (tipoEncargo) {
    case 6: return 1;
    case 1: return 2;
    case 2: return 3;
    case 3: return 4;
    case 7: return 5;
    case 4: return 6;
    case 5: return 7;
    default: return 2;
    }
}

QString NomeOperacao(int operacao)
{
    static const char *const nomes[] = {"Saldo Anterior",
                                        "Encargos de Saldo Acumulado",
                                        "Encargos do Período",
                                        "Baixa de Encargos por Perda no Período",
                                        "Baixa de Encargos porVenda no Período",
                                        "Baixa de Encargos por Devolução no Período",
                                        "Baixa de Encargos por Transferência no Período",
                                        "Entrada de Encargos  por Transferência no Período",
                                        "Acréscimo no Período",
                                        "Baixa no Período",
                                        "Entrada por Transferência",
                                        "Saída por Transferência",
                                        "Encargo no Período",
                                        "Saldo Atual",
                                        "Reavaliação no Período"};
    // Codes outside the table give an empty name instead of an out-of-range read.
    return operacao >= 0 && operacao < int(std::size(nomes)) ? QString::fromUtf8(nomes[operacao]) : QString();
}

namespace {

qint64 Dia(const QDate &d)
{
    // Invalid dates map to the smallest value. They therefore sort first and share one group key,
    // which is how Vandra's empty dates merge a group's days.
    return d.isValid() ? d.toJulianDay() : std::numeric_limits<qint64>::min();
}

// The place of an operation among a group's lines: by its code, a change of
// configuration just before the closing balance (no operation, on titles, first).
int Posicao(const std::optional<int> &operacao)
{
    if (!operacao)
        return -1;
    // Reavaliação gets 2·opSaldoAtual−1, one place before the closing balance. Every other
    // operation gets twice its code, leaving the odd slots free.
    return 2 * (*operacao == opReavaliacao ? opSaldoAtual : *operacao) - (*operacao == opReavaliacao ? 1 : 0);
}

} // namespace

TMontadorRazao::TMontadorRazao(TOpcoesRazao opcoes, TDescricoes descricoes)
    : FOpcoes(std::move(opcoes)), FDescricoes(std::move(descricoes))
{
}

QString TMontadorRazao::DescrLocal(const TMapValores &l)
{
    return QStringLiteral("       %1   -   %2   -   %3").arg(l.CodigoLocal).arg(l.Classificacao, l.Descricao);
}

void TMontadorRazao::Saldo(int origem, int operacao, const TMapValores &l)
{
    // Account and branch descriptions are looked up only when a key first appears.
    auto [it, novo] = FSaldos.try_emplace({l.CodigoLocal, l.CodigoEstab, l.ContaCtb});
    TSaldo &s = it->second;
    if (novo) {
        s.DescrLocal = DescrLocal(l);
        s.ApelidoEstab = FDescricoes.ApelidoEstab(l.CodigoEstab);
        s.DescrConta = FDescricoes.DescricaoConta(l.ContaCtb);
    }
    // Slots: 0 is the values' opening balance, 1 the values' current balance, 2 the charges'
    // opening balance, 3 the charges' current balance. Any operation other than opSaldoAnterior
    // counts as current; for example, toEncargos with opSaldoAtual lands in slot 3. This order
    // matches InserirSaldos' steps.
    s.Valores[(origem == toEncargos ? 2 : 0) + (operacao == opSaldoAnterior ? 0 : 1)] += l.Valor;
}

TLinhaRazao &TMontadorRazao::Grupo(int origem, int operacao, qint64 estab, qint64 local, const QDate &data, bool &nova)
{
    // The map stores the group's index in FLinhas, not a pointer, so a later append cannot
    // invalidate it. The returned reference, however, is invalidated by any later push_back.
    const auto [it, inserida] = FGrupos.try_emplace({estab, local, origem, operacao, Dia(data)}, FLinhas.size());
    nova = inserida;
    if (inserida) {
        TLinhaRazao g;
        g.Data = data;
        g.Origem = origem;
        g.DescOrigem = TTipoOrigemHelper::Descricao(origem);
        g.Operacao = operacao;
        g.TipoRegistro = trMestre;
        g.CodigoLocal = local;
        g.CodigoEstab = estab;
        g.Valor = 0.0;
        g.DescOperacao = NomeOperacao(operacao);
        FLinhas.push_back(std::move(g));
    }
    return FLinhas[it->second];
}

void TMontadorRazao::Detalhe(const TLinhaRazao &grupo, double valor, qint64 conta, const QString &descrConta)
{
    // The detail copies the group, so it keeps its date, origin, operation, branch and location;
    // only the type, value, account and texts change.
    TLinhaRazao d = grupo;
    d.TipoRegistro = trDetalhe;
    d.Valor = valor;
    d.ContaCtb = conta;
    d.DescrConta = descrConta;
    if (FOpcoes.Web)
        d.DescOrigem = FDescricoes.TextoContaWeb(conta);
    d.DescOperacao = QStringLiteral("Conta Contábil: %1 - %2").arg(conta).arg(descrConta);
    FLinhas.push_back(std::move(d));
}

void TMontadorRazao::InserirSaldos()
{
    struct TPasso {
        int Origem, Operacao;
        QDate Data;
    };
    const TPasso passos[] = {{toValoresNormais, opSaldoAnterior, FOpcoes.DataAnterior},
                             {toValoresNormais, opSaldoAtual, FOpcoes.DataAtual},
                             {toEncargos, opSaldoAnterior, FOpcoes.DataAnterior},
                             {toEncargos, opSaldoAtual, FOpcoes.DataAtual}};
    // Balances of different accounts under the same location and branch add into the same four
    // group lines; only the detail lines keep the accounts apart.
    for (const auto &[chave, s] : FSaldos) {
        const auto &[local, estab, conta] = chave;
        for (int i = 0; i < 4; ++i) {
            const TPasso &p = passos[i];
            bool nova = false;
            // With Vandra the date is dropped, so each balance step becomes a single undated
            // group.
            TLinhaRazao &g = Grupo(p.Origem, p.Operacao, estab, local, FOpcoes.Vandra ? QDate() : p.Data, nova);
            if (nova) {
                g.DescrLocal = s.DescrLocal;
                g.ApelidoEstab = s.ApelidoEstab;
            }
            *g.Valor += s.Valores[i];
            // Only positive amounts get a per-account detail line.
            if (FOpcoes.DetalharConta && s.Valores[i] > 0)
                Detalhe(g, s.Valores[i], conta, s.DescrConta);
        }
    }
}

void TMontadorRazao::Movimento(int origem, int operacao, const TMapValores &l)
{
    bool nova = false;
    TLinhaRazao &g = Grupo(origem, operacao, l.CodigoEstab, l.CodigoLocal, FOpcoes.Vandra ? QDate() : l.Data, nova);
    if (nova) {
        g.DescrLocal = DescrLocal(l);
        g.ApelidoEstab = FDescricoes.ApelidoEstab(l.CodigoEstab);
    }
    *g.Valor += l.Valor;
    if (FOpcoes.DetalharConta) {
        // The group line's copy: the reference may not survive the append.
        const TLinhaRazao grupo = g;
        Detalhe(grupo, l.Valor, l.ContaCtb, FDescricoes.DescricaoConta(l.ContaCtb));
    }
}

std::vector<TLinhaRazao> TMontadorRazao::Linhas() const
{
    const bool vandra = FOpcoes.Vandra;
    // The sort key holds the outer level (branch, or location with Vandra), then the inner level,
    // origin, operation position, day and record type.
    const auto chave = [vandra](const TLinhaRazao &l) {
        return std::tuple(vandra ? l.CodigoLocal : l.CodigoEstab, vandra ? l.CodigoEstab : l.CodigoLocal, l.Origem,
                          Posicao(l.Operacao), Dia(l.Data), l.TipoRegistro);
    };
    std::vector<TLinhaRazao> ordenadas = FLinhas;
    // stable_sort keeps lines with equal keys in their order of insertion.
    std::stable_sort(ordenadas.begin(), ordenadas.end(),
                     [&](const TLinhaRazao &a, const TLinhaRazao &b) { return chave(a) < chave(b); });

    // Without Vandra the title shows the branch and the subtitle the location text. With Vandra
    // the title is the location and the subtitle the branch.
    const auto titulo = [vandra](const TLinhaRazao &atual, int tipo) {
        const QString filial = QStringLiteral("%1 - %2").arg(atual.CodigoEstab).arg(atual.ApelidoEstab);
        QString texto;
        if (!vandra)
            texto = tipo == trTitulo ? QStringLiteral("       ") + filial : QStringLiteral("   ") + atual.DescrLocal;
        else
            texto = tipo == trTitulo ? atual.DescrLocal : QStringLiteral("          ") + filial;
        TLinhaRazao t;
        t.CodigoLocal = atual.CodigoLocal;
        t.CodigoEstab = atual.CodigoEstab;
        t.Origem = 0;
        t.DescOrigem = texto;
        t.DescrLocal = texto;
        t.TipoRegistro = tipo;
        return t;
    };
    std::vector<TLinhaRazao> r;
    r.reserve(ordenadas.size() + ordenadas.size() / 4);
    // Both start at 0, so the first line opens a title unless its outer-level code is 0.
    qint64 estabAnterior = 0, localAnterior = 0;
    for (const TLinhaRazao &l : ordenadas) {
        const bool mudouPrimeiro = vandra ? l.CodigoLocal != localAnterior : l.CodigoEstab != estabAnterior;
        const bool mudouSegundo = vandra ? l.CodigoEstab != estabAnterior : l.CodigoLocal != localAnterior;
        // A change at the outer level emits both a title and a subtitle. A change only at the
        // inner level emits just a subtitle.
        if (mudouPrimeiro) {
            r.push_back(titulo(l, trTitulo));
            r.push_back(titulo(l, trSubTitulo));
        } else if (mudouSegundo) {
            r.push_back(titulo(l, trSubTitulo));
        }
        estabAnterior = l.CodigoEstab;
        localAnterior = l.CodigoLocal;
        r.push_back(l);
    }
    return r;
}

} // namespace VexaRazao
