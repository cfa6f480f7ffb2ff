#pragma once
// Widgets of the table forms, thin renderers of TnFormModelo:
//   TnPainelCampos: the editors of the model's fields with their labels
//     (required fields marked "*"), kept in step with the model; the fields
//     of a column control sit in its grid, the data a module keeps for a
//     field (a person's name) beside its editor;
//   TnFrmVisDataSet: tool bar, grid of rows and the record view;
//   TnFrmCadScrollBox: tool bar, the fixed fields, then the editors in a
//     scroll box or, when the form has pages, a page control (nPageControl)
//     whose first page holds the form's own fields, and the help text.
// Editors are named "ed" + field name; actions keep the model's names.

#include <QHash>
#include <QWidget>

class QAbstractTableModel;
class QLabel;
class QLineEdit;
class QModelIndex;
class TnFiltroGrade;
class QTabWidget;
class QTableView;
class QToolBar;
class TnEditorContaCtb;
class TnControleColuna;
class TnFormModelo;
struct TnEditorModelo;

class TnPainelCampos : public QWidget {
    Q_OBJECT
public:
    // The editors of `campos`, in that order; none given: every field that is
    // neither fixed nor moved into a page, with the separators at the top.
    // A separator stands above the editor of its field.
    TnPainelCampos(TnFormModelo *modelo, QWidget *pai = nullptr, const QStringList &campos = QStringList());
    TnFormModelo *Modelo() const { return FModelo; }
    QWidget *Editor(const QString &campo) const;
    QLabel *Rotulo(const QString &campo) const;
    // The ledger-account editor of a field bound to one (nullptr: none).
    TnEditorContaCtb *EditorConta(const QString &campo) const { return FContas.value(campo.toUpper()); }
    // The editors in Tab order.
    const QList<QWidget *> &OrdemTab() const { return FOrdem; }
    // The data shown beside the editor; nullptr when the field has none.
    QLabel *Complemento(const QString &campo) const;
    // A column control of the model made after the panel: its fields leave
    // their rows for its grid, placed as the panel would have placed it.
    void AddControleColuna(TnControleColuna *c);
    // Confirms into the fields what was typed in editors not yet left (a tool
    // button or a shortcut leaves the focus where it is). False when a text
    // was refused (the error was shown).
    bool ConfirmarEditores();

protected:
    bool eventFilter(QObject *obj, QEvent *ev) override;

private:
    void Ler();
    bool Gravar(const QString &campo, const QString &texto);
    // The field's editor (registered under its field); linhaEditor gets what
    // holds it (the editor, or the editor with its search button).
    QWidget *CriarEditor(const TnEditorModelo &e, QWidget *&linhaEditor);
    // A column control's titles and editors in a grid.
    QWidget *MontarColunas(TnControleColuna *c);
    TnFormModelo *FModelo;
    QHash<QString, QWidget *> FEditores;
    QHash<QString, QLabel *> FRotulos;
    QHash<QString, QLabel *> FComplementos;
    // The editor, or the editor with its search button.
    QHash<QString, QWidget *> FLinhas;
    QHash<QString, TnEditorContaCtb *> FContas;
    QHash<QObject *, QString> FCampoDe;
    QList<QWidget *> FOrdem;
    bool FLendo = false;
    // An entry or exit step is running (its boxes move the focus).
    bool FPasso = false;
};

class TnFrmVisual : public QWidget {
    Q_OBJECT
public:
    TnFrmVisual(TnFormModelo *modelo, QWidget *pai = nullptr);
    ~TnFrmVisual() override;
    TnFormModelo *Modelo() const { return FModelo; }
    QToolBar *BarraFerramentas() const { return FBarra; }
    // The set-up a form class does once built (called by the builder of
    // registered form classes); the base does nothing.
    virtual void FormCreate() {}
    // The editor of a field among the form's field panels (nullptr: none).
    QWidget *EditorCampo(const QString &campo) const;

    // What the editors of every panel hold, confirmed (ConfirmarEditores).
    bool ConfirmarEditores();

protected:
    void MontarAcoes();
    // The form's keys: its own while the focus is in it and in no form on one
    // of its pages; none while such an inner form has the focus.
    void LerAtalhos(QWidget *foco);
    // Tab runs through the panels in the order they were added to FPaineis.
    void EncadearTab();
    void showEvent(QShowEvent *ev) override;
    // Closing: what was typed is confirmed, then the module (and its detail
    // pages' modules) may keep the form open (TnFormModelo::PodeFechar).
    void closeEvent(QCloseEvent *ev) override;
    TnFormModelo *FModelo;
    QToolBar *FBarra;
    // The form's field panels, as they stand on the form from the top.
    QList<TnPainelCampos *> FPaineis;

private:
    bool FAberto = false;
    QMetaObject::Connection FLeituraAcoes;
    QMetaObject::Connection FAtalhos;
};

// The grid shows the rows through a filter and sort: the search box above it
// (edPesquisa) keeps the rows holding what is typed in any visible column, a
// click on a title sorts by that column (numbers and dates by value), Enter
// in the box activates the highlighted row. The highlighted row is the
// dataset's current row, so the record view below follows it.
class TnFrmVisDataSet : public TnFrmVisual {
    Q_OBJECT
public:
    TnFrmVisDataSet(TnFormModelo *modelo, QWidget *pai = nullptr);
    QTableView *Grade() const { return FGrade; }
    TnPainelCampos *Campos() const { return FCampos; }
    QLineEdit *Pesquisa() const { return FPesquisa; }
    // The form model's row of a grid index (-1: none).
    int LinhaModelo(const QModelIndex &i) const;

protected:
    bool eventFilter(QObject *obj, QEvent *ev) override;

private:
    void Selecionar();
    void AjustarColunas();
    // Columns keep their widths but never get narrower than their captions.
    void ColunasNaLarguraDoCaption();
    bool FSelecionando = false;
    QTableView *FGrade;
    QAbstractTableModel *FGradeModelo;
    TnFiltroGrade *FFiltro;
    QLineEdit *FPesquisa;
    TnPainelCampos *FCampos;
};

class TnFrmCadScrollBox : public TnFrmVisual {
    Q_OBJECT
public:
    TnFrmCadScrollBox(TnFormModelo *modelo, QWidget *pai = nullptr);
    TnPainelCampos *Campos() const { return FCampos; }
    // The page control; nullptr when the form has no pages.
    QTabWidget *Paginas() const { return FPaginas; }

private:
    TnPainelCampos *FCampos;
    QTabWidget *FPaginas = nullptr;
    // The detail form each page was built with.
    QList<TnFormModelo *> FDetalhesPaginas;
};
