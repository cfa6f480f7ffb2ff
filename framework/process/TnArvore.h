#pragma once
// A tree a process shows (a view model: the desktop draws it with TnTreeView),
// and the builder that fills it from a list of rows, each with an order index,
// a text and the path of its parent.
//
//   TnGerenteArvore gerente(std::make_unique<TMinhaLista>());
//   gerente.SetLista(cds);          // the list checks what it is given
//   gerente.SetArvore(&FArvore);
//   gerente.Gerar();
//
// A path names the ancestors from the root down, one segment each, separated by
// "\"; a segment is the ancestor's order index, a blank and its text ("12 obj12").
// A row is placed under the node its path's last segment names; a row whose
// parent is not in the list, or whose parents lead back to itself, is a root.

#include <QObject>
#include <QString>
#include <functional>
#include <memory>
#include <vector>

// A node: its text, the order index the list gave it, its place and state.
// Dados is the caller's (TnArvoreTreeView::OnDeletion is the place to free it).
struct TnNoArvore {
    QString Text;
    qint64 OrdemIndex = 0;
    TnNoArvore *Parent = nullptr;
    std::vector<TnNoArvore *> Filhos;
    bool Expanded = false;
    QObject *Data = nullptr;
    int Level() const;
};

// A command of the tree's pop-up menu; an empty caption is a separator.
struct TnComandoArvore {
    QString Caption;
    std::function<void()> Executar;
};

class TnArvoreTreeView : public QObject {
    Q_OBJECT
public:
    explicit TnArvoreTreeView(QObject *owner = nullptr);
    ~TnArvoreTreeView() override;

    // Presentation: the user cannot edit the texts; bold font.
    bool ReadOnly = true;
    bool Negrito = true;

    // ---- Nodes ------------------------------------------------------------------
    // Nodes in the order they were added.
    int Count() const { return int(FNos.size()); }
    TnNoArvore *Item(int i) const { return FNos.at(size_t(i)).get(); }
    QList<TnNoArvore *> Raizes() const;
    TnNoArvore *GetFirstNode() const;
    // A node at the end of the parent's children (null parent: a root).
    TnNoArvore *Adicionar(TnNoArvore *pai, const QString &texto, qint64 ordemIndex = 0);
    void SetText(TnNoArvore *no, const QString &texto);
    // Removes every node, telling OnDeletion of each first.
    void Clear();

    // While updating, views wait and selection changes are not reported.
    void BeginUpdate();
    void EndUpdate();
    bool EmAtualizacao() const { return FAtualizando > 0; }

    // ---- Selection and expansion ----------------------------------------------------
    TnNoArvore *Selected() const { return FSelecionado; }
    // Selects a node (null: none) and tells OnChange, unless updating.
    void Selecionar(TnNoArvore *no);
    // The node and, with recursivo, all below it.
    void Expandir(TnNoArvore *no, bool recursivo = true);
    void Encolher(TnNoArvore *no, bool recursivo = true);
    // The whole tree, inside a begin/end update.
    void ExpandirTodos();
    void EncolherTodos();
    // A view tells the user's expanding or collapsing of one node.
    void SetExpanded(TnNoArvore *no, bool expandido);

    // The pop-up menu: "Expandir" and "Encolher" act on the selected node and
    // all below it, "Expandir Todos" and "Encolher Todos" on the whole tree.
    const QList<TnComandoArvore> &Comandos() const { return FComandos; }
    void ExecutarComando(const QString &caption);

    // ---- Events -----------------------------------------------------------------
    std::function<void(TnNoArvore *)> OnChange;
    std::function<void(TnNoArvore *)> OnDeletion;

Q_SIGNALS:
    // Nodes added, removed or renamed: views read the tree again.
    void Mudou();
    // Expansion or selection changed.
    void EstadoMudou();

private:
    void AvisarMudou();
    void AvisarEstado();
    void Expandir(TnNoArvore *no, bool expandido, bool recursivo);

    std::vector<std::unique_ptr<TnNoArvore>> FNos;
    TnNoArvore *FSelecionado = nullptr;
    int FAtualizando = 0;
    bool FMudouNaAtualizacao = false;
    bool FEstadoNaAtualizacao = false;
    QList<TnComandoArvore> FComandos;
};

// The list a tree is built from: a row per node, read by position (0-based).
class TnLista {
public:
    virtual ~TnLista();
    // Raises EnErro when the object is not a list this adapter reads.
    virtual void ChecarObjetoValido(QObject *objeto) const = 0;
    virtual int GetCount() const = 0;
    virtual QObject *GetItens() const { return nullptr; }
    virtual QObject *GetLista() const { return FLista; }
    virtual int GetOrdemIndex() const { return 0; }
    virtual qint64 GetOrdemIndexByIndex(int i) = 0;
    // The path of the row's parent ("" for a root).
    virtual QString GetPais(int i) = 0;
    virtual QString GetText() = 0;
    virtual QString GetTextByIndex(int i) = 0;
    virtual void SetLista(QObject *lista);

protected:
    QObject *FLista = nullptr;
};

class TnGerenteArvore {
public:
    explicit TnGerenteArvore(std::unique_ptr<TnLista> lista, TnArvoreTreeView *arvore = nullptr);
    ~TnGerenteArvore();

    static constexpr QChar Separador = QLatin1Char('\\');
    // The segment that names a node in a path.
    static QString Segmento(qint64 ordemIndex, const QString &texto);

    TnLista &Lista() const { return *FLista; }
    void SetLista(QObject *lista) { FLista->SetLista(lista); }
    void SetArvore(TnArvoreTreeView *arvore) { FArvore = arvore; }
    // Empties the tree and builds one node per row of the list, children in
    // the list's order, inside a begin/end update.
    void Gerar();

private:
    std::unique_ptr<TnLista> FLista;
    TnArvoreTreeView *FArvore = nullptr;
};
