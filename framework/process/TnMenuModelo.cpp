/*
 * Builds the menu tree: a root whose first children are the declared top entries, then levels made
 * from each action's category, with each action's entry placed under its deepest level. Montar
 * rebuilds everything from the action list, sorts the levels, appends the action entries and then
 * calls AplicarDireitos. Entries read their action's Enabled and Visible live, so EdEnabledAction
 * and EdVisibleAction change the menu without a rebuild. The lookups all compare texts through
 * Chave.
 */
#include "TnMenuModelo.h"

#include "Ndireito.h"
#include "Nmenu.h"
#include "TnAction.h"

#include <algorithm>

namespace {

// Comparison key for captions: the Nmenu::TextoNivel form of the text, upper-cased, so matches
// ignore case.
QString Chave(const QString &texto)
{
    return Nmenu::TextoNivel(texto).toUpper();
}

// Depth-first search: each child is tested and then searched before its next sibling, so a deep
// match under an earlier child wins over a later sibling.
TnMenuItem *Procurar(TnMenuItem *item, const QString &chave)
{
    for (int i = 0; i < item->Count(); ++i) {
        TnMenuItem *f = item->Items(i);
        if (Chave(f->Caption()) == chave)
            return f;
        if (TnMenuItem *r = Procurar(f, chave))
            return r;
    }
    return nullptr;
}

} // namespace

TnMenuItem::TnMenuItem(QString caption, TnMenuItem *pai, TnAction *action)
    : FCaption(std::move(caption)), FPai(pai), FAction(action)
{
}

TnMenuItem::~TnMenuItem() = default;

// Searches direct children only, never grandchildren.
TnMenuItem *TnMenuItem::Find(const QString &caption) const
{
    const QString c = Chave(caption);
    for (const auto &f : FFilhos)
        if (Chave(f->FCaption) == c)
            return f.get();
    return nullptr;
}

bool TnMenuItem::Enabled() const
{
    return FEnabled && (!FAction || FAction->Enabled);
}

// A missing right hides the entry outright. An action entry follows its action. A level is shown
// only while some child is visible, so a level with no children is hidden.
bool TnMenuItem::Visible() const
{
    if (!FVisible || FSemDireito)
        return false;
    if (FAction)
        return FAction->Visible;
    // A level without a visible entry (a declared top entry no action fills
    // among them) is hidden.
    return std::any_of(FFilhos.begin(), FFilhos.end(), [](const auto &f) { return f->Visible(); });
}

// The item itself is not printed, only its descendants. For example, a root with child "A" holding
// "B" gives "A\n  B\n".
QString TnMenuItem::Texto(int nivel) const
{
    QString r;
    for (const auto &f : FFilhos) {
        r += QString(nivel * 2, QLatin1Char(' ')) + f->FCaption + QLatin1Char('\n');
        r += f->Texto(nivel + 1);
    }
    return r;
}

// With no action list, the tree holds just the declared top entries.
TnMenuModelo::TnMenuModelo(const QStringList &itensTopo) : FTopo(itensTopo)
{
    Montar(nullptr);
}

TnMenuModelo::~TnMenuModelo() = default;

// Each call destroys the previous tree, so item pointers taken earlier from Raiz or FindMenu no
// longer point into the model.
void TnMenuModelo::Montar(TnActionList *acoes)
{
    FAcoes = acoes;
    FRaiz = std::make_unique<TnMenuItem>(QString(), nullptr);
    for (const QString &t : std::as_const(FTopo))
        FRaiz->FFilhos.push_back(std::make_unique<TnMenuItem>(t, FRaiz.get()));
    // The number of declared entries at the root, which the sort leaves untouched.
    const int declarados = int(FTopo.size());
    if (!acoes)
        return;

    // Levels first (created in list order), then the actions under them.
    struct Entrada {
        TnMenuItem *Nivel;
        TnAction *Action;
        int Ordem;
    };
    std::vector<Entrada> entradas;
    for (int i = 0; i < acoes->Count(); ++i) {
        TnAction *a = acoes->Items(i);
        const QStringList niveis = Nmenu::NiveisCategoria(a->Category);
        if (!a->CriarMenu || a->Tag == 3 || niveis.isEmpty())
            continue;
        TnMenuItem *atual = FRaiz.get();
        for (const QString &n : niveis) {
            // A category level can match a declared top entry or an existing level by key, so
            // equal texts merge into one node.
            TnMenuItem *f = atual->Find(n);
            if (!f) {
                atual->FFilhos.push_back(std::make_unique<TnMenuItem>(Nmenu::TextoNivel(n), atual));
                f = atual->FFilhos.back().get();
                f->FPrefixo = Nmenu::PrefixoNivel(n);
            } else if (f->FAction == nullptr && Nmenu::PrefixoNivel(n) >= 0
                       && (f->FPrefixo < 0 || Nmenu::PrefixoNivel(n) < f->FPrefixo)) {
                // A level without an action keeps the smallest non-negative prefix it is given.
                // For example, prefix 5 and then 2 leaves 2.
                f->FPrefixo = Nmenu::PrefixoNivel(n);
            }
            atual = f;
        }
        // Ordem is the action's list index, which breaks MenuIndex ties.
        entradas.push_back({atual, a, i});
    }

    // Order: declared top entries stay first in their order; every other level
    // by prefix then text.
    auto ordenarNiveis = [](std::vector<std::unique_ptr<TnMenuItem>> &v, size_t inicio) {
        // A negative prefix sorts last. For example, prefixes 3, -1, 1 order as 1, 3, then -1, and
        // equal prefixes are ordered by caption without regard to case.
        std::stable_sort(v.begin() + qsizetype(inicio), v.end(), [](const auto &a, const auto &b) {
            const int pa = a->FPrefixo < 0 ? INT_MAX : a->FPrefixo;
            const int pb = b->FPrefixo < 0 ? INT_MAX : b->FPrefixo;
            if (pa != pb)
                return pa < pb;
            return a->FCaption.compare(b->FCaption, Qt::CaseInsensitive) < 0;
        });
    };
    std::function<void(TnMenuItem *, size_t)> ordenar = [&](TnMenuItem *item, size_t inicio) {
        ordenarNiveis(item->FFilhos, inicio);
        for (auto &f : item->FFilhos)
            ordenar(f.get(), 0);
    };
    // Levels are sorted before any action entry is appended, so sub-levels come first. Only at the
    // root is the first `declarados` skipped.
    ordenar(FRaiz.get(), size_t(declarados));

    // For example, MenuIndex values 2, -1, 0 order as 0, 2, -1, and equal values keep the list
    // order.
    std::stable_sort(entradas.begin(), entradas.end(), [](const Entrada &a, const Entrada &b) {
        const int ia = a.Action->MenuIndex < 0 ? INT_MAX : a.Action->MenuIndex;
        const int ib = b.Action->MenuIndex < 0 ? INT_MAX : b.Action->MenuIndex;
        if (ia != ib)
            return ia < ib;
        return a.Ordem < b.Ordem;
    });
    for (const Entrada &e : entradas)
        e.Nivel->FFilhos.push_back(std::make_unique<TnMenuItem>(e.Action->Caption, e.Nivel, e.Action));
    AplicarDireitos();
}

void TnMenuModelo::AplicarDireitos()
{
    // With nobody logged in, every FSemDireito becomes false. Level items without an action are
    // left unchanged.
    const bool logado = Ndireito::UsuarioLogado();
    std::function<void(TnMenuItem *)> aplicar = [&](TnMenuItem *item) {
        if (item->FAction)
            item->FSemDireito = logado && !Ndireito::PodeExecutar(*item->FAction);
        for (auto &f : item->FFilhos)
            aplicar(f.get());
    };
    aplicar(FRaiz.get());
}

bool TnMenuModelo::EdEnabledAction(const QString &nomeClasse, bool enabled)
{
    bool achou = false;
    // The action is found by name: for example, " Cliente " gives "actCliente". Every match is
    // switched.
    const QString nome = QStringLiteral("act") + nomeClasse.trimmed();
    for (int i = 0; FAcoes && i < FAcoes->Count(); ++i)
        if (FAcoes->Items(i)->Name.compare(nome, Qt::CaseInsensitive) == 0) {
            FAcoes->Items(i)->Enabled = enabled;
            achou = true;
        }
    return achou;
}

bool TnMenuModelo::EdVisibleAction(const QString &nomeClasse, bool visible)
{
    bool achou = false;
    const QString nome = QStringLiteral("act") + nomeClasse.trimmed();
    for (int i = 0; FAcoes && i < FAcoes->Count(); ++i)
        if (FAcoes->Items(i)->Name.compare(nome, Qt::CaseInsensitive) == 0) {
            FAcoes->Items(i)->Visible = visible;
            achou = true;
        }
    return achou;
}

TnMenuItem *TnMenuModelo::FindMenu(const QString &caption, const QString &pai) const
{
    // `pai` is looked up among the root's children only. An empty `pai` searches the whole tree.
    TnMenuItem *base = pai.trimmed().isEmpty() ? FRaiz.get() : FRaiz->Find(pai);
    return base ? Procurar(base, Chave(caption)) : nullptr;
}

bool TnMenuModelo::EdEnabledMenu(const QString &caption, bool enabled, const QString &pai)
{
    TnMenuItem *m = FindMenu(caption, pai);
    if (m)
        m->SetEnabled(enabled);
    return m != nullptr;
}
