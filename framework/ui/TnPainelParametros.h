#pragma once
// The editors of a parameter panel (TnPowerParam), in the items' order: a
// label (required items marked "*") and an editor by the item's kind (text,
// integer, number, date, month/year, yes/no and combo lists, check list,
// lookup codes with multiple selection and intervals, memo, file to save,
// folder). A confirmed text goes to the panel (its change event and rule
// expressions run), leaving an editor runs the panel's exit event, and then
// every item's value, enabled, visible and required state is read again.
// Texts that do not fit the item's kind are refused with a message and the
// editor shows the item's value again. A lookup item whose dictionary entry
// names a lookup module has a search button: the row chosen gives the code (a
// multiple selection gains it after its codes). Editors are named "ed" + alias,
// labels "lbl" + alias and the choice buttons "btn" + alias. An item bound to a
// ledger-account editor (TnControleContaCtb) shows the account's classification
// and description and takes a classification or a code through that editor.

#include <QHash>
#include <QWidget>
#include <functional>

class QFormLayout;
class QLabel;
class TnEditorContaCtb;
class TnPowerParam;
class TnPowerParamItem;

class TnPainelParametros : public QWidget {
    Q_OBJECT
public:
    explicit TnPainelParametros(TnPowerParam *painel, QWidget *pai = nullptr);
    ~TnPainelParametros() override;

    TnPowerParam *Painel() const { return FPainel; }
    QWidget *Editor(const QString &alias) const;
    QLabel *Rotulo(const QString &alias) const;

    // Reads values and states of every item into the editors.
    void Ler();
    // Confirms into its item the text of every editor typed in since it last
    // showed its item (what an Ok of a dialog does with an editor still being
    // typed in). False when one was refused.
    bool Salvar();
    // The text the editor of the alias holds now (the stored value for lists).
    QString TextoEditor(const QString &alias) const;
    // Confirms a text into an item as if the user had typed it and left: false
    // when refused.
    bool Confirmar(const QString &alias, const QString &texto);
    // Gives the editor of the alias the focus, the panel scrolled to its row.
    void Focar(const QString &alias);
    // The ledger-account editor of an item bound to one (nullptr: none).
    TnEditorContaCtb *EditorConta(const QString &alias) const { return FContas.value(alias.toUpper()); }

    // The choice of a file to save or a folder: the path chosen, empty when
    // cancelled. The default opens the platform's dialog; tests install their own.
    using EscolhaCaminho = std::function<QString(const TnPowerParamItem &item, QWidget *pai)>;
    static EscolhaCaminho SetEscolhaCaminho(EscolhaCaminho escolha);

protected:
    bool eventFilter(QObject *obj, QEvent *ev) override;

private:
    void Montar();
    // Builds the row of an item again (its editor changed kind).
    void Remontar(TnPowerParamItem *item);
    void EncadearTab();
    QWidget *CriarEditor(TnPowerParamItem *item, QWidget **linha);
    void Escolher(const QString &alias);
    void Pesquisar(const QString &alias);
    void Sair(const QString &alias);
    QString Validar(const TnPowerParamItem &item, const QString &texto) const;
    void MostrarTexto(const TnPowerParamItem &item);

    TnPowerParam *FPainel;
    QFormLayout *FLayout = nullptr;
    QHash<QString, QWidget *> FEditores;
    QHash<QString, QLabel *> FRotulos;
    QHash<QString, QWidget *> FLinhas;
    QHash<QString, QWidget *> FBotoes;
    // The text each editor was given by the last reading.
    QHash<QString, QString> FMostrado;
    QHash<QObject *, QString> FAliasDe;
    QHash<QString, TnEditorContaCtb *> FContas;
    // The description beside a single lookup code.
    QHash<QString, QLabel *> FDescricoes;
    // The aliases in the order of their rows.
    QStringList FOrdem;
    bool FLendo = false;
};
