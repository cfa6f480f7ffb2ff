/*
 * Computes the item charge balance rows in memory. PegarContasImob and MontarEstrutura choose a
 * run's chart codes, and Somar turns movement rows into sums per code and branch. Saldo lays those
 * sums over every analytic code in every branch, adds an all-branch total per code and, when
 * asked, the totals of the synthetic codes. Detalhar separately groups the period's charges per
 * branch, allocation and account.
 */
#include "VexaSaldoEncargo.h"

#include "Kxsfuncoes_u.h"

#include <QHash>
#include <QSet>
#include <algorithm>
#include <set>
#include <tuple>

namespace VexaSaldoEncargo {

std::vector<TPlano> PegarContasImob(const std::vector<TPlano> &plano)
{
    std::vector<bool> fica(plano.size(), false);
    QString lembrada;
    int niveis = 0;
    bool temConta = false;
    // A synthetic row stays when the last kept fixed-asset row after it begins with its
    // classification, compared without case, and has no fewer levels. Only rows kept for their
    // flag update the remembered classification. Any other row stays when its trimmed flag is
    // anything but "0", an empty flag included.
    for (size_t i = plano.size(); i-- > 0;) {
        const TPlano &p = plano[i];
        if (temConta && p.Tipo == 1 && lembrada.startsWith(p.Classif, Qt::CaseInsensitive)
            && Kxsfuncoes_u::QtdNiveis(p.Classif) <= niveis) {
            fica[i] = true;
        } else if (p.ContaImob.trimmed() != QLatin1String("0")) {
            fica[i] = true;
            lembrada = p.Classif;
            niveis = Kxsfuncoes_u::QtdNiveis(p.Classif);
            temConta = true;
        }
    }
    std::vector<TPlano> r;
    for (size_t i = 0; i < plano.size(); ++i)
        if (fica[i])
            r.push_back(plano[i]);
    return r;
}

std::vector<TPlano> MontarEstrutura(const std::vector<TPlano> &escolhidos, const std::vector<TPlano> &plano,
                                    bool totalizar, bool filtrado)
{
    // The whole chart in classification order: the codes under a classification
    // are one range of it.
    std::vector<const TPlano *> porClassif;
    // Only a filtered run needs this sorted copy. All classifications beginning with a given one
    // form a single range starting at its lower bound, and the loop below walks that range.
    if (filtrado) {
        for (const TPlano &p : plano)
            porClassif.push_back(&p);
        std::stable_sort(porClassif.begin(), porClassif.end(),
                         [](const TPlano *a, const TPlano *b) { return a->Classif < b->Classif; });
    }
    std::vector<TPlano> estrutura;
    QSet<qint64> presentes;
    // A code enters the structure once, at its first appearance, so a code that is both chosen and
    // under a chosen synthetic row is not repeated.
    const auto incluir = [&](const TPlano &p) {
        if (!presentes.contains(p.Codigo)) {
            presentes.insert(p.Codigo);
            estrutura.push_back(p);
        }
    };
    for (const TPlano &p : escolhidos) {
        if (p.Tipo == 2 || (p.Tipo == 1 && totalizar))
            incluir(p);
        if (!filtrado || p.Tipo != 1)
            continue;
        auto it = std::lower_bound(porClassif.begin(), porClassif.end(), p.Classif,
                                   [](const TPlano *a, const QString &c) { return a->Classif < c; });
        // The range includes the chosen synthetic row itself. Codes of any type other than 1
        // always enter; synthetic ones enter only when totalling.
        for (; it != porClassif.end() && (*it)->Classif.startsWith(p.Classif); ++it)
            if (totalizar || (*it)->Tipo != 1)
                incluir(**it);
    }
    return estrutura;
}

std::map<TChave, TSoma> Somar(const std::vector<TMovimento> &movimentos)
{
    std::map<TChave, TSoma> somas;
    QSet<qint64> comAcumulado;
    for (const TMovimento &m : movimentos) {
        if (m.Valor <= Currency())
            continue;
        TSoma &s = somas[{m.Codigo, m.Estab}];
        s.Total += m.Encargo;
        // Rows without a positive value add nothing, not even the accumulated charge. Among the
        // kept rows, that charge goes to each item's first row: item 7 under codes 10 then 20 with
        // EncargoAcum 50 puts 50 only in code 10's total.
        if (!comAcumulado.contains(m.Item)) {
            comAcumulado.insert(m.Item);
            s.Total += m.EncargoAcum;
        }
        s.Periodo += m.EncargoPeriodo;
        s.Aquisicao += m.Valor;
    }
    return somas;
}

namespace {

TLinha LinhaDe(const TPlano &p, int estab, const QString &apelido)
{
    TLinha l;
    l.Codigo = p.Codigo;
    l.Tipo = p.Tipo;
    l.Classif = p.Classif;
    l.Descr = p.Descr;
    l.Estab = estab;
    l.Apelido = apelido;
    return l;
}

void Acumular(TLinha &destino, const TLinha &l)
{
    destino.Anterior += l.Anterior;
    destino.Periodo += l.Periodo;
    destino.Encargo += l.Encargo;
    destino.Aquisicao += l.Aquisicao;
}

bool Zerada(const TLinha &l)
{
    return l.Anterior + l.Periodo + l.Encargo == Currency();
}

// The work rows per (code, branch): every analytic code in every branch, and
// the keys of the sums whose code is in the structure.
std::map<TChave, TLinha> Trabalho(const std::vector<TPlano> &estrutura, const std::vector<TFilial> &filiais,
                                  const std::map<TChave, TSoma> &somas)
{
    QHash<qint64, const TPlano *> porCodigo;
    for (const TPlano &p : estrutura)
        if (!porCodigo.contains(p.Codigo))
            porCodigo.insert(p.Codigo, &p);
    QHash<int, QString> apelidos;
    std::map<TChave, TLinha> trabalho;
    for (const TFilial &f : filiais) {
        apelidos.insert(f.Codigo, f.Apelido);
        // Every analytic code gets a row in every listed branch even without sums, so zero rows
        // exist for ListarZero to show.
        for (const TPlano &p : estrutura)
            if (p.Tipo == 2)
                trabalho.try_emplace(TChave{p.Codigo, f.Codigo}, LinhaDe(p, f.Codigo, f.Apelido));
    }
    for (const auto &[chave, soma] : somas) {
        // Sums of codes outside the structure are dropped. A sum for a synthetic code of the
        // structure, or for a branch not in filiais, still makes a row; in the second case the
        // nickname is empty.
        const TPlano *p = porCodigo.value(chave.first);
        if (!p)
            continue;
        TLinha &l = trabalho.try_emplace(chave, LinhaDe(*p, chave.second, apelidos.value(chave.second))).first->second;
        l.Aquisicao = soma.Aquisicao;
        // With Total 300 and Periodo 80, the row shows 220 before the period, 80 in it and 300 in
        // all.
        l.Anterior = soma.Total - soma.Periodo;
        l.Periodo = soma.Periodo;
        l.Encargo = soma.Total;
    }
    return trabalho;
}

// The totals of the synthetic codes of the structure over the rows below them;
// only the all-branch totals become rows.
std::vector<TLinha> Sinteticas(const std::vector<TPlano> &estrutura, const std::vector<TLinha> &linhas)
{
    QHash<QString, const TPlano *> sinteticas;
    for (const TPlano &p : estrutura)
        if (p.Tipo == 1 && !sinteticas.contains(p.Classif))
            sinteticas.insert(p.Classif, &p);
    std::vector<TLinha> totais;
    QHash<QString, size_t> posicao;  // by classification, all branches
    for (const TLinha &l : linhas) {
        if (l.Estab != 0)
            continue;
        // The climb starts at the row's own classification and continues past levels that have no
        // synthetic code, adding into each synthetic code it finds. The first match of a
        // classification creates that code's all-branch total row.
        for (QString c = l.Classif; !c.isEmpty(); c = Kxsfuncoes_u::RetirarUltimoNivelClassificacao(c)) {
            const TPlano *p = sinteticas.value(c);
            if (!p)
                continue;
            auto it = posicao.find(c);
            if (it == posicao.end()) {
                it = posicao.insert(c, totais.size());
                totais.push_back(LinhaDe(*p, 0, QString()));
            }
            Acumular(totais[*it], l);
        }
    }
    return totais;
}

} // namespace

std::vector<TLinha> Saldo(const std::vector<TPlano> &estrutura, const std::vector<TFilial> &filiais,
                          const std::map<TChave, TSoma> &somas, const TOpcoes &opcoes)
{
    const std::map<TChave, TLinha> trabalho = Trabalho(estrutura, filiais, somas);
    std::vector<TLinha> linhas;
    // The map's order keeps a code's branch rows together, so one pass gathers them into the
    // code's all-branch total, which is always pushed. Branch rows are listed in every mode but
    // Nao, and in modes 2 and 3 the total is typed 1.
    for (auto it = trabalho.begin(); it != trabalho.end();) {
        TLinha total;
        total.Codigo = it->second.Codigo;
        total.Tipo = it->second.Tipo;
        total.Classif = it->second.Classif;
        total.Descr = it->second.Descr;
        if (opcoes.Modo == ComSintetica || opcoes.Modo == SinteticaMaisUmaFilial)
            total.Tipo = 1;
        const qint64 codigo = it->first.first;
        for (; it != trabalho.end() && it->first.first == codigo; ++it) {
            if (opcoes.Modo != Nao)
                linhas.push_back(it->second);
            Acumular(total, it->second);
        }
        linhas.push_back(total);
    }
    // Per-branch totals of the synthetic codes are never listed: only the rows
    // of all branches are climbed.
    if (opcoes.Totalizar)
        for (TLinha &t : Sinteticas(estrutura, linhas))
            linhas.push_back(std::move(t));

    // A code's all-branch total, with Estab 0, sorts just ahead of its branch rows, which the mode
    // 3 step relies on.
    std::stable_sort(linhas.begin(), linhas.end(), [](const TLinha &a, const TLinha &b) {
        return std::forward_as_tuple(a.Classif, a.Codigo, a.Descr, a.Estab, a.Tipo)
             < std::forward_as_tuple(b.Classif, b.Codigo, b.Descr, b.Estab, b.Tipo);
    });
    // In SemSintetica the totals keep their code's type, so analytic totals go and synthetic ones
    // stay. Zero rows go here too, so a branch removed as zero no longer counts in the mode 3
    // step.
    std::erase_if(linhas, [&](const TLinha &l) {
        return (!opcoes.ListarZero && Zerada(l)) || (opcoes.Modo == SemSintetica && l.Estab == 0 && l.Tipo == 2);
    });
    if (opcoes.Modo == SinteticaMaisUmaFilial) {
        // A code's all-branch total goes when a single branch row follows it.
        std::vector<TLinha> r;
        for (size_t i = 0; i < linhas.size(); ++i) {
            const TLinha &l = linhas[i];
            const auto mesmoCodigo = [&](size_t j) {
                return j < linhas.size() && linhas[j].Classif == l.Classif && linhas[j].Codigo == l.Codigo;
            };
            // For code 10 with the rows total, branch 1, the total goes; with total, branch 1,
            // branch 2, it stays.
            if (l.Estab == 0 && mesmoCodigo(i + 1) && !mesmoCodigo(i + 2))
                continue;
            r.push_back(l);
        }
        linhas = std::move(r);
    }
    return linhas;
}

std::vector<TDetalhe> Detalhar(const std::vector<TEncargoDetalhe> &encargos, bool porFilial)
{
    using TChaveDetalhe = std::tuple<int, qint64, qint64>;
    // Keyed by branch, allocation code and account, so the result comes out in that order. The
    // account description is taken from the last row of each key.
    std::map<TChaveDetalhe, TDetalhe> detalhes;
    std::set<std::pair<TChaveDetalhe, qint64>> itensContados;
    for (const TEncargoDetalhe &e : encargos) {
        if (e.Encargo <= Currency())
            continue;
        const TChaveDetalhe chave{porFilial ? e.Estab : 0, e.Codigo, e.Conta};
        TDetalhe &d = detalhes[chave];
        d.Estab = std::get<0>(chave);
        d.Codigo = e.Codigo;
        d.Conta = e.Conta;
        d.DescrConta = e.DescrConta;
        d.Total += e.Encargo;
        // An item's charges to date and its accumulated charge count once per key, however many of
        // its charges fall in the period.
        if (itensContados.insert({chave, e.Item}).second)
            d.TotalAcum += e.Anterior + e.EncargoAcum;
    }
    std::vector<TDetalhe> r;
    r.reserve(detalhes.size());
    for (auto &[chave, d] : detalhes)
        r.push_back(std::move(d));
    return r;
}

} // namespace VexaSaldoEncargo
