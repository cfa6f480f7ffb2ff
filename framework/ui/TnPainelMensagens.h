#pragma once
// The message tree panel of a process: the run's tree (kind icon and text per
// node, failed nodes in red; every node open, or on a tree of more than 50
// top nodes the expanded and failed ones) followed by the flat list.
// It follows the tree: changes are shown as soon as events are processed;
// Ler shows the tree at once. Long messages wrap, each shows its whole text
// as a tooltip, and the selected ones are copied with Ctrl+C or "Copiar".

#include <QTreeWidget>

class TnMsgNode;
class TnMsgTreeLista;

class TnPainelMensagens : public QTreeWidget {
    Q_OBJECT
public:
    explicit TnPainelMensagens(QWidget *pai = nullptr);
    ~TnPainelMensagens() override;

    // Shows this tree (nullptr: none) and follows its changes.
    void SetArvore(TnMsgTreeLista *arvore);
    TnMsgTreeLista *Arvore() const { return FArvore; }
    void Ler();
    // Forgets a tree that no longer exists, without touching it.
    void SoltarArvore();
    // The selected messages' texts, one a line (none selected: the current one).
    QString TextoSelecionado() const;
    // The height of the text wrapped word by word at that width, as the style
    // paints a row's text.
    static int AlturaTexto(const QFont &fonte, const QString &texto, int largura);

protected:
    void resizeEvent(QResizeEvent *ev) override;

private:
    void Adicionar(const TnMsgNode *no, QTreeWidgetItem *pai);
    TnMsgTreeLista *FArvore = nullptr;
    bool FAgendado = false;
    bool FAbrirTodos = true;
};
