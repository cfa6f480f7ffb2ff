#pragma once
// The in-memory dataset: typed fields, rows with their stored (old) and current
// values, a cursor with states and events, an optional change log, bookmarks,
// indexes, filters, ranges, cursor clones and master-detail links.

#include <QDate>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <memory>
#include <vector>

#include "TnField.h"

enum TnDataSetState { dsInactive, dsBrowse, dsEdit, dsInsert, dsCalcFields, dsFilter };
enum TnUpdateStatus { usUnmodified, usModified, usInserted, usDeleted };

// Locate options (may be or'ed).
enum TnLocateOption { loNenhum = 0, loCaseInsensitive = 1, loPartialKey = 2 };

// Named index options (may be or'ed).
enum TnIndexOption { ixNenhum = 0, ixDescending = 1, ixCaseInsensitive = 2 };

// Identifies a row for GotoBookmark; 0 is no row.
using TnBookmark = qint64;

class TnClientDataSet;
struct TnRegistro;

// A column declared as data: what a field of a dataset is given when the
// dataset is built (TnClientDataSet::DefinirColunas). Result datasets of
// processes, lists held in memory and work datasets are declared as tables of
// these.
struct TnColunaResultado {
    QString Nome;
    TnFieldType Tipo = ftString;
    int Tamanho = 0;
    QString Rotulo;
    QString Formato;
    bool Visivel = true;
    // Summed in the grid's totals row.
    bool Total = false;
    // Computed rather than read (fkCalculated, fkInternalCalc).
    TnFieldKind Calculo = fkData;
    // Digits of a decimal column.
    int Precisao = 0;
    // A lookup column (Calculo fkLookup): the row of Lookup whose ChavesLookup
    // (none: Chaves) equal this row's Chaves ("CodigoEmpresa;ContaCtb") gives
    // ResultadoLookup; type and size are the looked-up field's.
    TnClientDataSet *Lookup = nullptr;
    QString Chaves;
    QString ChavesLookup;
    QString ResultadoLookup;
};

// The short forms of a column table's usual entries.
namespace Ncolunas {
// Shown, with its label (none: the name) and format.
TnColunaResultado Coluna(const char *nome, TnFieldType tipo, const char *rotulo = nullptr, int tamanho = 0,
                         const QString &formato = QString());
// Hidden, without a label.
TnColunaResultado Oculta(const char *nome, TnFieldType tipo, int tamanho = 0);
} // namespace Ncolunas
struct TnDadosCDS;

// One logged change: the row's current values and its stored ones.
struct TnAlteracaoCDS {
    qint64 Id = 0;
    TnUpdateStatus Tipo = usUnmodified;
    QVariantList Novos;     // current values (the stored ones for a deletion)
    QVariantList Antigos;   // stored values (empty for an insertion)
};
using TnDataSetNotifyEvent = std::function<void(TnClientDataSet *)>;

// One row for the fast load with its values kept by kind, no variant per value:
// set what the columns hold (by position in definition order; a column left
// unset is null), give the row to TnClientDataSet::CarregarLinha, Limpar, and
// set the next one. Each value is kept as TnField::ConverterValor would keep it
// for the column's type (a value out of a column's range raises as a field's
// setter does).
class TnLinhaCarga {
public:
    explicit TnLinhaCarga(const TnClientDataSet *destino);
    // Every column null.
    void Limpar();
    void Nulo(int coluna) { FCelulas[size_t(coluna)].Tipo = cNulo; }
    void Inteiro(int coluna, qint64 v);
    void Real(int coluna, double v);
    // An empty text is null.
    void Texto(int coluna, const QString &v);
    // An invalid or zero date is null.
    void Data(int coluna, const QDate &v);
    void Logico(int coluna, bool v);
    // Any value, converted as a field's setter would.
    void Valor(int coluna, const QVariant &v);

private:
    friend class TnClientDataSet;
    // A value of another kind than the column's, through TnField::ConverterValor.
    void Converter(int coluna, const QVariant &v);
    enum TTipo : quint8 { cNulo, cInteiro, cReal, cTexto, cOutro };
    struct TCelula {
        TTipo Tipo = cNulo;
        qint64 Inteiro = 0;  // integers, booleans, dates (Julian day)
        double Real = 0;
        QString Texto;
        QVariant Outro;      // a value of no kind above, as converted
    };
    std::vector<TnFieldDef> FColunas;
    std::vector<TCelula> FCelulas;
};

class TnClientDataSet : public QObject {
    Q_OBJECT
public:
    explicit TnClientDataSet(QObject *owner = nullptr);
    ~TnClientDataSet() override;

    // ---- Structure -------------------------------------------------------------
    TnFieldDefs *FieldDefs();
    int FieldCount() const;
    TnField *Fields(int i) const;
    // Case ignored; the first field of the name wins. FieldByName raises when absent.
    TnField *FieldByName(const QString &name) const;
    TnField *FindField(const QString &name) const;
    // A declared ("persistent") field, kept across Close/Open.
    TnField *AddField(const QString &name, TnFieldType dataType, int size = 0,
                      TnFieldKind kind = fkData);
    // Declares a field for each column, in order, with its label, format and
    // visibility; a column with Total joins GridSumFields.
    void DefinirColunas(const QList<TnColunaResultado> &colunas);
    // Frees every field (declared or built) of a closed dataset.
    void ClearFields();

    // ---- Opening -----------------------------------------------------------------
    // Opens an empty dataset from the declared fields or the field definitions.
    void CreateDataSet();
    // Opens through Carregador when it is set, else as CreateDataSet.
    void Open();
    void Close();
    bool Active() const;
    void SetActive(bool ativo);
    // Fills the rows on Open and Refresh (set by the database layer for command texts).
    TnDataSetNotifyEvent Carregador;
    QString CommandText;

    // ---- Fast loading (no events, no change log) ----------------------------------
    // Opens the dataset when closed (from the definitions, without events) and empties
    // it; then each row gives the values of the columns in definition order. Loaded
    // values are the stored ones (OldValue). FinalizarCarga goes to the first row.
    void IniciarCarga();
    void CarregarLinha(QVariantList valores);
    // The same from a row of values by kind (built for this dataset's columns).
    void CarregarLinha(const TnLinhaCarga &linha);
    void FinalizarCarga();

    // ---- State and editing --------------------------------------------------------
    TnDataSetState State() const;
    bool Modified() const;
    void Append();
    void Insert();
    void Edit();
    void Post();
    void Cancel();
    void Delete();
    void EmptyDataSet();
    // Posts a modified row being edited or inserted, cancels an unmodified one.
    void CheckBrowseMode();
    // Runs BeforeRefresh, reloads through Carregador when set, AfterRefresh.
    void Refresh();

    // ---- Cursor ---------------------------------------------------------------------
    void First();
    void Next();
    void Prior();
    void Last();
    int MoveBy(int distancia);
    bool Eof() const;
    bool Bof() const;
    // 1-based position among the visible rows; 0 when there is none.
    int RecNo() const;
    void SetRecNo(int recNo);
    int RecordCount() const;
    bool IsEmpty() const;
    TnBookmark GetBookmark() const;
    TnBookmark Bookmark() const { return GetBookmark(); }
    void GotoBookmark(TnBookmark b);
    void SetBookmark(TnBookmark b) { GotoBookmark(b); }
    bool BookmarkValid(TnBookmark b) const;
    void FreeBookmark(TnBookmark) {}

    // Metadata read by the forms: the caption a grid level shows for the dataset,
    // row actions offered to the web client, the grid's summed fields, the field
    // giving each row's style.
    QString Caption;
    QStringList Acoes;
    QStringList GridSumFields;
    QString CampoEstiloLinha;

    void DisableControls();
    void EnableControls();
    bool ControlsDisabled() const;

    // ---- Order and search -------------------------------------------------------------
    // "CAMPO1;CAMPO2": ascending, nulls first. Empty: the order of insertion.
    QString IndexFieldNames() const;
    void SetIndexFieldNames(const QString &campos);
    // Named indexes; "DEFAULT_ORDER" and "CHANGEINDEX" are the order of insertion.
    void AddIndex(const QString &nome, const QString &campos, int opcoes = ixNenhum,
                  const QString &camposDescendentes = QString());
    QString IndexName() const;
    void SetIndexName(const QString &nome);
    // Exact match of the leading fields of the active index.
    bool FindKey(const QVariantList &valores);
    // The first row at or after the values on the active index.
    void FindNearest(const QVariantList &valores);
    // Fields "A;B" with one value each (a single value for one field).
    bool Locate(const QString &campos, const QVariant &valores, int opcoes = loNenhum);
    // The result field(s) of the first row matching, without moving; null when none.
    QVariant Lookup(const QString &campos, const QVariant &valores, const QString &camposResultado) const;
    // Rows whose leading index fields lie between the values (inclusive).
    void SetRange(const QVariantList &inicio, const QVariantList &fim);
    void CancelRange();

    QString Filter() const;
    void SetFilter(const QString &texto);
    bool Filtered() const;
    void SetFiltered(bool filtrado);

    // ---- Clones, master-detail, copies -------------------------------------------------
    // This dataset becomes a second cursor over the rows of the source; with reset it
    // takes neither the source's order nor its filter (text and OnFilterRecord) nor
    // its range.
    void CloneCursor(TnClientDataSet *fonte, bool reset = false, bool keepSettings = false);
    // Detail rows: the leading fields of the index equal the master's fields.
    void SetMasterSource(TnClientDataSet *mestre, const QString &camposMestre);
    TnClientDataSet *MasterSource() const;
    QString MasterFields() const;
    // Nested dataset: the rows are those held by the current row of the master's
    // ftDataSet field; each master row has rows of its own, removed with it (also
    // when its insertion is cancelled). A new row needs a current master row.
    // Null ends the link (the rows shown stay, without a master).
    void SetDataSetField(TnField *campo);
    TnField *DataSetField() const;
    // Replaces structure and rows (with their change log) by a copy of the source's
    // (nested rows copied too).
    void CopiarDados(TnClientDataSet *fonte);
    // Sum, count, minimum, maximum, average over the visible rows ("SUM(VALOR)",
    // "COUNT(*)", "MIN(DATA)", "MAX(DATA)", "AVG(VALOR)"); null over no row.
    QVariant Agregado(const QString &expressao) const;

    // ---- Change log ---------------------------------------------------------------
    bool LogChanges() const;
    void SetLogChanges(bool log);
    int ChangeCount() const;
    // The logged changes become the stored values.
    void MergeChangeLog();
    // Discards every logged change.
    void CancelUpdates();
    // A mark of the current data; SetSavePoint returns to it.
    int SavePoint();
    void SetSavePoint(int marca);
    TnUpdateStatus UpdateStatus() const;

    // ---- Applying the change log (used by providers) --------------------------------------
    // The columns of the rows, in order.
    std::vector<TnFieldDef> Colunas() const;
    // Deletions first, then the inserted and modified rows in their natural order.
    std::vector<TnAlteracaoCDS> Alteracoes() const;
    // The row's change becomes stored; values written by the provider (keys given
    // by generators) replace the current ones when given.
    void ConfirmarAlteracao(qint64 id, const QVariantList &valoresAplicados = QVariantList());
    // Loads a row carrying a change (a delta of one row for the provider's events).
    void CarregarAlteracao(const TnAlteracaoCDS &alteracao);
    // Writes the change log through the provider installed here; gives the error count.
    std::function<int(TnClientDataSet *, int maxErros)> AplicarAlteracoes;
    int ApplyUpdates(int maxErrors);

    // ---- Events ---------------------------------------------------------------------
    TnDataSetNotifyEvent BeforeOpen, AfterOpen, BeforeClose, AfterClose;
    TnDataSetNotifyEvent BeforeInsert, AfterInsert, OnNewRecord;
    TnDataSetNotifyEvent BeforeEdit, AfterEdit, BeforePost, AfterPost;
    TnDataSetNotifyEvent BeforeCancel, AfterCancel, BeforeDelete, AfterDelete;
    TnDataSetNotifyEvent BeforeScroll, AfterScroll, OnCalcFields;
    TnDataSetNotifyEvent BeforeRefresh, AfterRefresh;
    std::function<void(TnClientDataSet *, bool &accept)> OnFilterRecord;
    // After a field's value changed (the field), or the current row changed (null).
    std::function<void(TnClientDataSet *, TnField *)> OnDataChange;

    // ---- Internal use of the fields ---------------------------------------------------
    QVariant ValorDoCampo(const TnField *f) const;
    QVariant ValorAntigoDoCampo(const TnField *f) const;
    void DefinirValorDoCampo(TnField *f, const QVariant &v);
    int IndiceDoCampo(const TnField *f) const;

    struct Privado;

private:
    std::unique_ptr<Privado> P;

    void GarantirVista() const;
    void AcompanharAninhado() const;
    std::shared_ptr<TnDadosCDS> DadosAninhados(const TnField *campo, const TnDadosCDS &modelo) const;
    void ReconstruirVista() const;
    // vistaDe: a dataset over the same rows, order and filter whose view is taken
    // as it stands instead of being rebuilt.
    void CriarEstrutura(bool comEventos, const TnClientDataSet *vistaDe = nullptr);
    void PrepararVista();
    bool RegistroVisivel(const TnRegistro *r) const;
    int PosicaoOrdenada(const TnRegistro *r) const;
    void AcertarVersoesDaVista() const;
    void Rolar(const std::function<void()> &mover);
    void ExigirAtivo() const;
    void CalcularCampos() const;
};
