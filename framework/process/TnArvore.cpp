/*
 * Holds a tree whose nodes the view owns, along with selection and expansion state and two signals
 * that BeginUpdate/EndUpdate hold back and merge. Gerar reads every row and links each to the row
 * its path's last segment names. It then clears the tree and adds nodes depth first from the
 * roots, inside one update.
 */
#include "TnArvore.h"

#include "EnErro.h"

#include <QHash>

int TnNoArvore::Level() const
{
    int nivel = 0;
    for (const TnNoArvore *p = Parent; p; p = p->Parent)
        ++nivel;
    return nivel;
}

TnArvoreTreeView::TnArvoreTreeView(QObject *owner) : QObject(owner)
{
    // Expandir and Encolher act on the node selected when they run; with none, no node changes.
    // The empty entry is the separator, which ExecutarComando never matches.
    FComandos = {{QStringLiteral("Expandir"), [this] { Expandir(FSelecionado, true); }},
                 {QStringLiteral("Expandir Todos"), [this] { ExpandirTodos(); }},
                 {QString(), {}},
                 {QStringLiteral("Encolher"), [this] { Encolher(FSelecionado, true); }},
                 {QStringLiteral("Encolher Todos"), [this] { EncolherTodos(); }}};
}

// The nodes' data are the owners' to free (OnDeletion) before the tree goes.
TnArvoreTreeView::~TnArvoreTreeView() = default;

QList<TnNoArvore *> TnArvoreTreeView::Raizes() const
{
    QList<TnNoArvore *> r;
    for (const auto &no : FNos)
        if (!no->Parent)
            r << no.get();
    return r;
}

TnNoArvore *TnArvoreTreeView::GetFirstNode() const
{
    for (const auto &no : FNos)
        if (!no->Parent)
            return no.get();
    return nullptr;
}

TnNoArvore *TnArvoreTreeView::Adicionar(TnNoArvore *pai, const QString &texto, qint64 ordemIndex)
{
    auto no = std::make_unique<TnNoArvore>();
    no->Text = texto;
    no->OrdemIndex = ordemIndex;
    // The parent is kept as given; FNos owns the node, so children lists hold plain pointers into
    // it.
    no->Parent = pai;
    if (pai)
        pai->Filhos.push_back(no.get());
    FNos.push_back(std::move(no));
    AvisarMudou();
    return FNos.back().get();
}

void TnArvoreTreeView::SetText(TnNoArvore *no, const QString &texto)
{
    if (!no || no->Text == texto)
        return;
    no->Text = texto;
    AvisarMudou();
}

void TnArvoreTreeView::Clear()
{
    if (FNos.empty())
        return;
    // Each node is reported, in the order added, while all of them still exist; the selection is
    // dropped because it points into FNos.
    if (OnDeletion)
        for (const auto &no : FNos)
            OnDeletion(no.get());
    FSelecionado = nullptr;
    FNos.clear();
    AvisarMudou();
}

void TnArvoreTreeView::BeginUpdate()
{
    ++FAtualizando;
}

void TnArvoreTreeView::EndUpdate()
{
    // Calls nest: only the outermost end reports, and an end without a begin does nothing. A
    // pending structural change is sent instead of a state change.
    if (FAtualizando == 0 || --FAtualizando > 0)
        return;
    if (FMudouNaAtualizacao)
        Q_EMIT Mudou();
    else if (FEstadoNaAtualizacao)
        Q_EMIT EstadoMudou();
    FMudouNaAtualizacao = FEstadoNaAtualizacao = false;
}

void TnArvoreTreeView::AvisarMudou()
{
    if (FAtualizando > 0)
        FMudouNaAtualizacao = true;
    else
        Q_EMIT Mudou();
}

void TnArvoreTreeView::AvisarEstado()
{
    if (FAtualizando > 0)
        FEstadoNaAtualizacao = true;
    else
        Q_EMIT EstadoMudou();
}

void TnArvoreTreeView::Selecionar(TnNoArvore *no)
{
    if (no == FSelecionado)
        return;
    FSelecionado = no;
    AvisarEstado();
    // OnChange is not deferred: a selection made during an update is never passed to it, and only
    // EstadoMudou reports it, at the end.
    if (FAtualizando == 0 && OnChange)
        OnChange(no);
}

void TnArvoreTreeView::Expandir(TnNoArvore *no, bool expandido, bool recursivo)
{
    if (!no)
        return;
    // A leaf stays collapsed even when asked to expand.
    no->Expanded = expandido && !no->Filhos.empty();
    if (recursivo)
        for (TnNoArvore *f : no->Filhos)
            Expandir(f, expandido, true);
}

void TnArvoreTreeView::Expandir(TnNoArvore *no, bool recursivo)
{
    Expandir(no, true, recursivo);
    AvisarEstado();
}

void TnArvoreTreeView::Encolher(TnNoArvore *no, bool recursivo)
{
    Expandir(no, false, recursivo);
    AvisarEstado();
}

void TnArvoreTreeView::ExpandirTodos()
{
    BeginUpdate();
    for (const auto &no : FNos)
        no->Expanded = !no->Filhos.empty();
    AvisarEstado();
    EndUpdate();
}

void TnArvoreTreeView::EncolherTodos()
{
    BeginUpdate();
    for (const auto &no : FNos)
        no->Expanded = false;
    AvisarEstado();
    EndUpdate();
}

void TnArvoreTreeView::SetExpanded(TnNoArvore *no, bool expandido)
{
    if (no)
        no->Expanded = expandido;
}

void TnArvoreTreeView::ExecutarComando(const QString &caption)
{
    // Captions match ignoring case; an unknown one raises EnErro.
    for (const TnComandoArvore &c : std::as_const(FComandos))
        if (!c.Caption.isEmpty() && c.Caption.compare(caption, Qt::CaseInsensitive) == 0) {
            c.Executar();
            return;
        }
    throw EnErro(QStringLiteral("Comando da árvore desconhecido: %1").arg(caption));
}

TnLista::~TnLista() = default;

void TnLista::SetLista(QObject *lista)
{
    // A refused object throws before it is stored, so the previous list stays.
    ChecarObjetoValido(lista);
    FLista = lista;
}

TnGerenteArvore::TnGerenteArvore(std::unique_ptr<TnLista> lista, TnArvoreTreeView *arvore)
    : FLista(std::move(lista)), FArvore(arvore)
{
}

TnGerenteArvore::~TnGerenteArvore() = default;

QString TnGerenteArvore::Segmento(qint64 ordemIndex, const QString &texto)
{
    return QString::number(ordemIndex) + QLatin1Char(' ') + texto;
}

void TnGerenteArvore::Gerar()
{
    if (!FArvore)
        throw EnErro(QStringLiteral("Árvore não informada."));
    struct TLinha {
        qint64 Ordem;
        QString Texto;
        int Pai = -1;
        std::vector<int> Filhos;
        bool Posta = false;
    };
    const int n = FLista->GetCount();
    std::vector<TLinha> linhas;
    linhas.reserve(size_t(n));
    std::vector<QString> pais;
    pais.reserve(size_t(n));
    QHash<QString, int> porSegmento;
    porSegmento.reserve(n);
    for (int i = 0; i < n; ++i) {
        linhas.push_back({FLista->GetOrdemIndexByIndex(i), FLista->GetTextByIndex(i)});
        pais.push_back(FLista->GetPais(i));
        const QString segmento = Segmento(linhas.back().Ordem, linhas.back().Texto);
        // Row (12, "obj12") has segment "12 obj12"; when rows share a segment, a path can name
        // only the first.
        if (!porSegmento.contains(segmento))
            porSegmento.insert(segmento, i);
    }
    for (int i = 0; i < n; ++i) {
        const QString &caminho = pais[size_t(i)];
        if (caminho.isEmpty())
            continue;
        // "1 raiz\12 obj12" looks up "12 obj12"; a path without a separator is taken whole. An
        // unknown segment, or one naming the row itself, leaves the row a root.
        const int p = porSegmento.value(caminho.mid(caminho.lastIndexOf(Separador) + 1), -1);
        if (p >= 0 && p != i) {
            linhas[size_t(i)].Pai = p;
            linhas[size_t(p)].Filhos.push_back(i);
        }
    }

    FArvore->BeginUpdate();
    // The guard ends the update even when the list or the tree throws, so the tree does not stay
    // in update mode.
    struct TFim {
        TnArvoreTreeView *A;
        ~TFim() { A->EndUpdate(); }
    } fim{FArvore};
    // Cleared inside the update, so removal and rebuilding reach views as a single Mudou.
    FArvore->Clear();
    // Places a row and all below it, depth first, without recursion (chains may be long).
    const auto colocar = [&](int raiz) {
        std::vector<std::pair<int, TnNoArvore *>> pilha{{raiz, nullptr}};
        while (!pilha.empty()) {
            const auto [i, pai] = pilha.back();
            pilha.pop_back();
            TLinha &l = linhas[size_t(i)];
            if (l.Posta)
                continue;
            l.Posta = true;
            TnNoArvore *no = FArvore->Adicionar(pai, l.Texto, l.Ordem);
            // Reversed so the first child pops first, which keeps the list's order under each
            // parent.
            for (auto f = l.Filhos.rbegin(); f != l.Filhos.rend(); ++f)
                pilha.emplace_back(*f, no);
        }
    };
    // With A's parent B and B's parent A, neither is placed here; the pass below makes A a root
    // and B its child.
    for (int i = 0; i < n; ++i)
        if (linhas[size_t(i)].Pai < 0)
            colocar(i);
    // What is left hangs on a loop of parents: the first row of each loop is a root.
    for (int i = 0; i < n; ++i)
        if (!linhas[size_t(i)].Posta)
            colocar(i);
}
