/*
 * Builds the crossed charge balance rows from a plan and values already read. PodarSinteticas and
 * FiltrarPlano trim the plan; Saldo then crosses it with its second-level codes, copies every row
 * once for all branches and once per branch, places the values, optionally totals them upward and
 * drops rows by branch mode. A second-level row carries the ID of its first-level row, which ties
 * it to that row in the totalling and in the final sort. Nothing is kept between calls.
 */
#include "VexaSaldoEncCtbGer.h"

#include "Kxsfuncoes_u.h"
#include "Nutilinclusao.h"

#include <algorithm>
#include <map>
#include <tuple>

namespace VexaSaldoEncCtbGer {

// Walks backward, so each synthetic row is judged against the nearest analytic row after it, and
// it stays only when that classification begins with its own. For "1", "1.1", "1.1.01" (analytic),
// "1.2", the walk drops "1.2", which no analytic row follows, and keeps "1" and "1.1". Any type
// other than Sintetica counts as analytic here.
std::vector<TPlano> PodarSinteticas(const std::vector<TPlano> &plano)
{
    std::vector<bool> fica(plano.size(), true);
    QString analitica;
    bool viuAnalitica = false;
    for (size_t i = plano.size(); i-- > 0;) {
        const TPlano &p = plano[i];
        if (p.Tipo == Sintetica)
            fica[i] = viuAnalitica && analitica.startsWith(p.Classif);
        else {
            analitica = p.Classif;
            viuAnalitica = true;
        }
    }
    std::vector<TPlano> r;
    for (size_t i = 0; i < plano.size(); ++i)
        if (fica[i])
            r.push_back(plano[i]);
    return r;
}

// An empty filter keeps the whole plan. A chosen synthetic code remembers its classification, and
// later rows whose classification begins with a remembered one are kept too. Such rows are caught
// only when they come after their synthetic row in the input.
std::vector<TPlano> FiltrarPlano(const std::vector<TPlano> &plano, const QString &filtro)
{
    if (filtro.isEmpty())
        return plano;
    std::vector<TPlano> r;
    QStringList escolhidas;
    for (const TPlano &p : plano) {
        if (Nutilinclusao::CheckInInclusion(p.Codigo, filtro)) {
            if (p.Tipo == Sintetica)
                escolhidas << p.Classif;
            r.push_back(p);
        } else if (std::any_of(escolhidas.begin(), escolhidas.end(),
                               [&](const QString &c) { return p.Classif.startsWith(c); })) {
            r.push_back(p);
        }
    }
    return r;
}

QString ArrumarClassif(const QString &classif, const QStringList &mascaras)
{
    // An empty classification, or a first character that is not a digit, falls back to group 1.
    // Group 0, or a group with no mask, keeps the default three-digit width.
    const QChar primeiro = classif.isEmpty() ? QLatin1Char('1') : classif.at(0);
    const int grupo = primeiro.isDigit() ? primeiro.digitValue() : 1;
    QString segmento = QStringLiteral("000");
    if (grupo >= 1 && grupo <= 9 && grupo - 1 < mascaras.size()) {
        const QStringList niveis = mascaras.at(grupo - 1).split(QLatin1Char('.'));
        const int posicao = int(classif.count(QLatin1Char('.'))) + 1;
        if (posicao < niveis.size())
            segmento = QString(niveis.at(posicao)).replace(QLatin1Char('9'), QLatin1Char('0'));
    }
    return classif + QLatin1Char('.') + QStringLiteral("1").rightJustified(segmento.size(), QLatin1Char('0'));
}

namespace {

bool SemValores(const TLinha &l)
{
    return l.SaldoAnterior + l.Movimento + l.SaldoAtual == Currency();
}

void Somar(TLinha &destino, const TLinha &l)
{
    destino.SaldoAnterior += l.SaldoAnterior;
    destino.Movimento += l.Movimento;
    destino.SaldoAtual += l.SaldoAtual;
}

// The crossed plan: each first-level row with its ordinal, and under each
// analytic one its second-level codes.
std::vector<TLinha> PlanoCruzado(const std::vector<TPlano> &plano, const std::vector<TAlocacao> &alocacoes,
                                 const QStringList &mascaras)
{
    std::multimap<qint64, const TAlocacao *> porPlano;
    for (const TAlocacao &a : alocacoes)
        porPlano.emplace(a.Plano, &a);
    std::vector<TLinha> linhas;
    int id = 0;
    for (const TPlano &p : plano) {
        TLinha l;
        l.ContaPlano = p.Codigo;
        l.TipoConta = p.Tipo;
        l.Classificacao = p.Classif;
        l.DescrConta = p.Descr;
        l.ContaImob = p.ContaImob;
        // The ordinal is copied into the second-level rows below. TotalizarSinteticas finds their
        // first-level row by it, and Saldo's sort uses it to keep them together.
        l.ID = ++id;
        linhas.push_back(l);
        if (p.Tipo == Sintetica)
            continue;
        // Every second-level row under one code shares this classification. Synthetic codes were
        // skipped above, so they get none.
        const QString classif = ArrumarClassif(p.Classif, mascaras);
        const auto [inicio, fim] = porPlano.equal_range(p.Codigo);
        for (auto it = inicio; it != fim; ++it) {
            TLinha a = l;
            a.TipoConta = Alocacao;
            a.Classificacao = classif;
            a.DescrConta = it->second->Descr;
            a.TemAlocacao = true;
            a.CodigoAlocacao = it->second->Codigo;
            linhas.push_back(a);
        }
    }
    return linhas;
}

// Every row for all branches (0) and once per branch, the values in the
// second-level rows of their branch, and each all-branch second-level row
// given the sums of its branches.
std::vector<TLinha> ComFiliaisEValores(const std::vector<TLinha> &cruzado, const std::vector<int> &filiais,
                                       const std::vector<TValor> &anteriores, const std::vector<TValor> &movimentos)
{
    std::vector<TLinha> linhas;
    linhas.reserve(cruzado.size() * (filiais.size() + 1));
    std::vector<int> estabs{0};
    estabs.insert(estabs.end(), filiais.begin(), filiais.end());
    for (int estab : estabs)
        for (TLinha l : cruzado) {
            l.Estab = estab;
            linhas.push_back(std::move(l));
        }
    using TChave = std::tuple<int, qint64, qint64>;
    std::map<TChave, size_t> segundoNivel;
    // Only per-branch second-level rows take values. Values for branch 0, or for keys not in the
    // crossed plan, are dropped, and a later value for the same key replaces an earlier one rather
    // than adding to it.
    for (size_t i = 0; i < linhas.size(); ++i)
        if (linhas[i].TemAlocacao && linhas[i].Estab != 0)
            segundoNivel.try_emplace(TChave{linhas[i].Estab, linhas[i].ContaPlano, linhas[i].CodigoAlocacao}, i);
    for (const auto &[valores, campo] : {std::pair{&anteriores, &TLinha::SaldoAnterior},
                                         std::pair{&movimentos, &TLinha::Movimento}})
        for (const TValor &v : *valores) {
            const auto it = segundoNivel.find(TChave{v.Estab, v.Plano, v.Alocacao});
            if (it != segundoNivel.end())
                linhas[it->second].*campo = v.Valor;
        }
    using TCodigos = std::tuple<qint64, bool, qint64>;
    std::map<TCodigos, TLinha *> todasFiliais;
    for (TLinha &l : linhas)
        if (l.TipoConta != Sintetica && l.Estab == 0)
            todasFiliais.try_emplace(TCodigos{l.ContaPlano, l.TemAlocacao, l.CodigoAlocacao}, &l);
    // Each branch's non-synthetic rows get SaldoAtual as the previous balance plus the movement.
    // The all-branch row with the same codes gets all three values added, so its SaldoAtual is the
    // sum of the branch ones. Branch analytic rows still hold zeros here.
    for (TLinha &l : linhas) {
        if (l.TipoConta == Sintetica || l.Estab == 0)
            continue;
        l.SaldoAtual = l.SaldoAnterior + l.Movimento;
        if (TLinha *total = todasFiliais[TCodigos{l.ContaPlano, l.TemAlocacao, l.CodigoAlocacao}])
            Somar(*total, l);
    }
    return linhas;
}

// The values of the second-level rows added to their first-level row and to
// the synthetic rows above it, branch by branch, up to the first level that
// has no synthetic row.
void TotalizarSinteticas(std::vector<TLinha> &linhas)
{
    using TAnalitica = std::tuple<int, QString, int>;  // branch, classification, ID
    using TSintetica = std::pair<int, QString>;        // branch, classification: the lowest ID
    // Analytic rows are also keyed by ID, so a second-level row reaches only its own first-level
    // row. For a repeated synthetic classification, the row with the lowest ID is the one
    // totalled.
    std::map<TAnalitica, size_t> analiticas;
    std::map<TSintetica, size_t> sinteticas;
    for (size_t i = 0; i < linhas.size(); ++i) {
        const TLinha &l = linhas[i];
        if (l.TipoConta == Analitica)
            analiticas.try_emplace(TAnalitica{l.Estab, l.Classificacao, l.ID}, i);
        else if (l.TipoConta == Sintetica) {
            const auto [it, nova] = sinteticas.try_emplace(TSintetica{l.Estab, l.Classificacao}, i);
            if (!nova && linhas[it->second].ID > l.ID)
                it->second = i;
        }
    }
    const std::vector<TLinha> retrato = linhas;
    for (const TLinha &l : retrato) {
        // The totals come from second-level rows alone. Each branch adds into rows of its own
        // branch, and the all-branch rows add into branch 0.
        if (l.TipoConta != Alocacao || SemValores(l))
            continue;
        QString classif = Kxsfuncoes_u::RetirarUltimoNivelClassificacao(l.Classificacao);
        const auto pai = analiticas.find(TAnalitica{l.Estab, classif, l.ID});
        if (pai != analiticas.end())
            Somar(linhas[pai->second], l);
        // The climb stops at an empty classification or at the first one with no synthetic row in
        // that branch, so a gap in the synthetic rows ends it.
        for (classif = Kxsfuncoes_u::RetirarUltimoNivelClassificacao(classif); !classif.isEmpty();
             classif = Kxsfuncoes_u::RetirarUltimoNivelClassificacao(classif)) {
            const auto s = sinteticas.find(TSintetica{l.Estab, classif});
            if (s == sinteticas.end())
                break;
            Somar(linhas[s->second], l);
        }
    }
}

} // namespace

std::vector<TLinha> Saldo(const std::vector<TPlano> &plano, const std::vector<TAlocacao> &alocacoes,
                          const QStringList &mascaras, const std::vector<int> &filiais,
                          const std::vector<TValor> &anteriores, const std::vector<TValor> &movimentos,
                          const TOpcoes &opcoes)
{
    std::vector<TLinha> linhas =
        ComFiliaisEValores(PlanoCruzado(plano, alocacoes, mascaras), filiais, anteriores, movimentos);
    // Mode 0 keeps only the all-branch copy, and this happens before totalling.
    if (opcoes.Modo == 0)
        std::erase_if(linhas, [](const TLinha &l) { return l.Estab != 0; });
    if (opcoes.Totalizar)
        TotalizarSinteticas(linhas);
    // Zero rows go only after totalling, so rows that received sums stay. In any mode other than
    // 0, only the second-level rows of each branch stay, and mode 1 also drops the all-branch
    // second-level rows.
    if (!opcoes.ListarZero || opcoes.Modo != 0)
        std::erase_if(linhas, [&](const TLinha &l) {
            return (!opcoes.ListarZero && SemValores(l))
                || (opcoes.Modo != 0 && l.Estab != 0 && l.TipoConta != Alocacao)
                || (opcoes.Modo == 1 && l.Estab == 0 && l.TipoConta == Alocacao);
        });
    if (opcoes.Modo == 3) {
        // An all-branch second-level row goes when its code has a single branch row.
        std::map<std::pair<int, qint64>, int> filiaisPorCodigo;
        // Counted after the zero filter. With branches 1 and 2 under a code and branch 2 all zero,
        // the count is 1, so the all-branch row goes and the branch 1 row is left.
        for (const TLinha &l : linhas)
            if (l.TipoConta == Alocacao && l.Estab != 0)
                ++filiaisPorCodigo[std::pair<int, qint64>{l.ID, l.CodigoAlocacao}];
        std::erase_if(linhas, [&](const TLinha &l) {
            return l.TipoConta == Alocacao && l.Estab == 0 && filiaisPorCodigo[std::pair<int, qint64>{l.ID, l.CodigoAlocacao}] == 1;
        });
    }
    // Rows of one ID stay together. The first-level row comes ahead of its second-level rows
    // because TemAlocacao false sorts first, and the all-branch row comes ahead of the branch rows
    // of the same code.
    std::stable_sort(linhas.begin(), linhas.end(), [](const TLinha &a, const TLinha &b) {
        return std::forward_as_tuple(a.ID, a.Classificacao, a.TemAlocacao, a.CodigoAlocacao, a.Estab, a.TipoConta)
             < std::forward_as_tuple(b.ID, b.Classificacao, b.TemAlocacao, b.CodigoAlocacao, b.Estab, b.TipoConta);
    });
    return linhas;
}

} // namespace VexaSaldoEncCtbGer
