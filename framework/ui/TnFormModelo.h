#pragma once
// The view model of a table form: the editors of a dataset's fields (kind,
// label, hint, required mark, enabled and visible state), the form's actions
// (insert, edit, post, cancel, delete, refresh, navigation) and the grid's rows.
// Widgets only render it; every user step goes through it, and after each one
// the states are read again from the fields and the module's rules, then
// Mudou() is emitted. A field error raised by the checks before a post (EnField)
// is shown through the responder and moves the focus to its field.

#include "TnDefinicaoCampo.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <memory>
#include <vector>

class TnClientDataSet;
class TnField;
class TnFormModelo;

enum class TnTipoEditor { Texto, Memo, Inteiro, Numero, Data, MesAno, Combo, SimNao, Lookup };

struct TnEditorModelo {
    QString Campo;
    QString Rotulo;
    QString Dica;
    TnTipoEditor Tipo = TnTipoEditor::Texto;
    QString FormatoExibicao;
    int Tamanho = 0;
    // Combo: the texts offered, in order, and the value stored for each.
    QStringList Itens;
    QStringList Valores;
    // Lookup: the module searched by the editor's dialog.
    QString ClasseLookup;
    bool Requerido = false;
    bool Habilitado = true;
    bool Visivel = true;
    // The title of the field's grid column: the module's own when its rows
    // differ in what the field holds (one title for all of them), else Rotulo.
    QString TituloColuna;
    // Data shown beside the editor (a person's name and CNPJ/CPF beside the
    // code), when the module keeps some for the field (TemComplemento).
    bool TemComplemento = false;
    QString Complemento;
    // How the data is drawn (beside the editor or inside it, font, colour).
    TnEstiloComplemento EstiloComplemento;
};

// A command of the form: a standard step or a tool button added by the module
// (CriarToolButton). Shortcut is key-sequence text; Imagem the framework's image
// number (-1: none); Opcoes keeps the further arguments.
struct TnAcaoForm {
    QString Nome;
    QString Caption;
    QString Hint;
    QString Atalho;
    int Imagem = -1;
    bool Habilitado = true;
    bool Visivel = true;
    std::function<void()> Executar;
    QVariantList Opcoes;
};

// What the form asks of its table module, when it has one: the enabled state
// its rules keep, the value list and lookup class of a field, and the steps on
// entering and leaving an editor. Unset members fall back to the field alone.
struct TnLigacaoModulo {
    std::function<bool(const QString &campo)> Habilitado;
    std::function<QString(const QString &campo)> Lista;
    std::function<QString(const QString &campo)> ClasseLookup;
    // The text field is edited in a multi-line editor.
    std::function<bool(const QString &campo)> Memo;
    std::function<bool(const QString &acao)> AcaoHabilitada;
    std::function<void(const QString &campo)> Entrar;
    std::function<void(const QString &campo)> Sair;
    // The lookup's search dialog over the lookup's rows the field accepts;
    // true when a row was chosen.
    std::function<bool(const QString &campo)> Pesquisar;
    // The text shown beside the field's editor; null when the module keeps none
    // for the field.
    std::function<QVariant(const QString &campo)> Complemento;
    // How that text is drawn.
    std::function<TnEstiloComplemento(const QString &campo)> EstiloComplemento;
    // The title of the field's grid column over all the rows; empty when the
    // module keeps none for the field (the field's label then).
    std::function<QString(const QString &campo)> TituloColuna;
    // Whether the form may close (the module's onCloseQueryEvent).
    std::function<bool()> PodeFechar;
    // The columns the module's lookup shows, in its order: the search over the
    // form's rows shows them first.
    std::function<QStringList()> ColunasPesquisa;
};

// A page of the form (Nutilform::CriarTabSheet): the fields moved into it, in
// order, or the form of a detail module (CriarDetalheEmPage).
struct TnPaginaModelo {
    QString Nome;
    QString Caption;
    QStringList Campos;
    bool Visivel = true;
    TnFormModelo *Detalhe = nullptr;
};

// A titled group separator (TnFraGrupoSeparador) standing above the editor of
// Campo (empty: at the top of the fields).
struct TnGrupoModelo {
    QString Nome;
    QString Titulo;
    QString Campo;
};

class TnFormModelo : public QObject {
    Q_OBJECT
public:
    explicit TnFormModelo(TnClientDataSet *ds, TnLigacaoModulo ligacao = TnLigacaoModulo(),
                          QObject *parent = nullptr);
    ~TnFormModelo() override;

    TnClientDataSet *DataSet() const { return FDs; }
    QString Titulo;

    // ---- Editors ------------------------------------------------------------
    // One per data or lookup field, in field order (hidden fields included,
    // with Visivel false).
    const std::vector<TnEditorModelo> &Editores() const { return FEditores; }
    const TnEditorModelo *Editor(const QString &campo) const;
    TnEditorModelo *Editor(const QString &campo);
    // The text of the field in its editor (edit text; the list's text for a
    // combo; "Sim"/"Não" for yes/no; "mm/yyyy" for month/year).
    QString Texto(const QString &campo) const;
    // The user typed a text: edit mode is entered when browsing; the field
    // takes the text (its rules run); false and the error shown when refused.
    bool DefinirTexto(const QString &campo, const QString &texto);
    // The user entered/left an editor.
    void Entrar(const QString &campo);
    void Sair(const QString &campo);
    // The lookup editor's search button: the lookup's rows its filter keeps.
    bool Pesquisar(const QString &campo);
    // The field the focus belongs to (set by a field error; first enabled
    // visible editor when the form opens).
    const QString &FocoCampo() const { return FFoco; }
    // Gives the focus to the first enabled visible field as the form shows
    // them (fixed fields, then the page shown); the form's window does this
    // when it opens.
    void FocarPrimeiroCampo();
    // The field of a grid column the user chose: it takes the focus mark
    // without the entry step (an unknown field is ignored).
    void SetFocoCampo(const QString &campo);
    // The last error shown (empty after a successful step).
    const QString &UltimoErro() const { return FErro; }

    // ---- Actions ------------------------------------------------------------
    const std::vector<TnAcaoForm> &Acoes() const { return FAcoes; }
    // The rows are given (a dialog's list): the user changes their editable
    // fields and confirms, so the form shows none of the record steps (insert,
    // edit, post, cancel, delete, refresh, navigation, search); its own tool
    // buttons stay.
    bool LinhasFixas = false;
    // The grid's columns fill its width, in proportion to their fields'
    // display widths.
    bool ColunasAjustadas = false;
    TnAcaoForm *Acao(const QString &nome);
    // Runs an enabled action; errors are shown. False when refused or failed.
    bool ExecutarAcao(const QString &nome);
    // A tool button of the module's own (CriarToolButton).
    TnAcaoForm &CriarToolButton(const QString &caption, const QString &hint, int imagem,
                                std::function<void()> handler, const QString &atalho = QString());

    void Inserir();
    void Editar();
    bool Gravar();
    void Cancelar();
    // Asks "Confirma a exclusão do registro?" first.
    bool Excluir();
    void Atualizar();
    void Primeiro();
    void Anterior();
    void Proximo();
    void Ultimo();
    // The search window over the form's rows; the row chosen becomes current.
    void PesquisarRegistro();

    // ---- Layout -------------------------------------------------------------
    // The table module the form shows (set by Nutilformqt::CriarFormModulo).
    QObject *Modulo = nullptr;
    // Pages after the form's own fields; a field moved into a page leaves the
    // main area.
    TnPaginaModelo *CriarPagina(const QString &caption, const QString &nome = QString());
    void MoverCampo(const QString &campo, TnPaginaModelo *pagina);
    const std::vector<std::unique_ptr<TnPaginaModelo>> &Paginas() const { return FPaginas; }
    TnPaginaModelo *PaginaPorTitulo(const QString &caption) const;
    // The page of a field (nullptr: the main area).
    TnPaginaModelo *PaginaDoCampo(const QString &campo) const;
    // The page shown (-1: the main area). Going to the next or previous visible
    // page wraps around and focuses the page's first enabled field, if any.
    int PaginaAtual() const { return FPaginaAtual; }
    void SetPaginaAtual(int pagina);
    void ProximaPagina();
    void PaginaAnterior();
    // The detail module of the class created under the form's module, on a new
    // page of that title; gives the detail's form (owned by this form). The
    // detail re-reads its rows whenever this form changes. It hangs from the
    // master by the fields named (in both modules), else by the master's key.
    TnFormModelo *CriarDetalheEmPage(const QString &classe, const QString &titulo,
                                     const QString &camposLigacao = QString());
    // Another form kept in step with this one (re-read after each change).
    void AddControlCad(TnFormModelo *form);
    const QList<TnFormModelo *> &ControlesCad() const { return FControlesCad; }
    // Group separators.
    TnGrupoModelo &AddGrupo(const QString &nome, const QString &titulo, const QString &campo = QString());
    const std::vector<TnGrupoModelo> &Grupos() const { return FGrupos; }
    // Fields shown above the pages, in order (TnControleFixarField).
    QStringList CamposFixos;
    // Who wrote the row and when (FormatarNomeDataCadastro), at the foot.
    QString TextoCadastro;
    // Help text with a link to a help page, shown at the foot of the form.
    QString TextoAjuda;
    QString PaginaAjuda;
    QString TituloAjuda;

    // ---- Grid ---------------------------------------------------------------
    // The visible columns (field names), the rows and the current row's index
    // (-1: none), read again by Ler(). A row's texts are made when the grid
    // first asks for them (the rows shown), not for every row on each read.
    const QStringList &Colunas() const { return FColunas; }
    int LinhaCount() const { return FTotalLinhas; }
    QString Celula(int linha, int coluna) const;
    int LinhaAtual() const { return FLinhaAtual; }
    // Moves to a row (posting pending edits first); false when the post fails.
    bool IrParaLinha(int linha);

    // Re-reads states, actions and rows from the dataset and emits Mudou().
    void Ler();

    // Whether the form may close: the module, then the detail pages' forms, in
    // order; the first refusal keeps the form open. Errors are shown and refuse.
    bool PodeFechar();

    // "Sim"/"Não" text of a yes/no value and back.
    static QString TextoSimNao(const QVariant &valor);

Q_SIGNALS:
    void Mudou();
    void FocarCampo(const QString &campo);

private:
    void CriarEditores();
    void CriarAcoes();
    void LerEditores();
    void LerAcoes();
    void LerLinhas();
    // Runs a step: errors are shown and a field error focuses its field.
    bool Passo(const std::function<void()> &passo);
    void Mostrar(const QString &erro);
    // A field's error: the focus (and the page showing it) goes to the field.
    void FocarComErro(const QString &campo);
    TnField *Campo(const QString &nome) const;
    void IrParaPaginaVisivel(int passo);
    QString PrimeiroCampo() const;

    TnClientDataSet *FDs;
    std::vector<std::unique_ptr<TnPaginaModelo>> FPaginas;
    std::vector<std::unique_ptr<TnFormModelo>> FDetalhes;
    std::vector<TnGrupoModelo> FGrupos;
    QList<TnFormModelo *> FControlesCad;
    int FPaginaAtual = -1;
    TnLigacaoModulo FLig;
    std::vector<TnEditorModelo> FEditores;
    std::vector<TnAcaoForm> FAcoes;
    // The texts of a stored row (the row being edited or inserted shows the
    // form's values instead).
    QStringList TextosDaLinha(int linha) const;

    QStringList FColunas;
    QList<int> FIndicesColunas;
    // A second cursor over the form's rows: the grid reads through it without
    // moving the form's current row.
    std::unique_ptr<TnClientDataSet> FLeitor;
    int FLinhasLidas = 0;     // rows of FLeitor
    int FTotalLinhas = 0;     // with the row being inserted
    mutable QHash<int, QStringList> FTextos;
    int FLinhaAtual = -1;
    QString FFoco;
    QString FErro;
};
