/*
 * Implements an in-memory client dataset. Fields are bound to columns of shared row data
 * (TnDadosCDS), and a cursor (Pos, IdAtual, FBof, FEof) walks a view (Vista) of row pointers.
 * GarantirVista rebuilds that view lazily when the data's structure or value versions, or the
 * master key, differ from what the view last saw. Edits go through a per-row Buffer in dsEdit or
 * dsInsert, and Post writes it back, recording old values and statuses for the change log when
 * LogChanges is on. Calculated and lookup fields live in a separate Calc list that CalcularCampos
 * refreshes, and nested datasets swap their row data to follow the master's current row. A
 * fast-load path (IniciarCarga, CarregarLinha, TnLinhaCarga, FinalizarCarga) appends typed cells
 * straight into column storage, and Alteracoes, ConfirmarAlteracao and ApplyUpdates expose and
 * settle the change log.
 */
#include "TnClientDataSet.h"

#include "EnErro.h"
#include "TnClientDataSetPrivado.h"
#include "TnFiltroCDS.h"

#include <QDate>
#include <QDateTime>
#include <algorithm>
#include <limits>
#include <utility>

namespace {

// Built once as a function-local static and used for the error raised when a data field is written
// outside dsEdit or dsInsert.
const QString &MsgNaoEdicao()
{
    static const QString s = QStringLiteral("O dataset não está em modo de edição ou inserção");
    return s;
}

// One default-constructed, invalid and null QVariant, returned by reference wherever a value is
// absent, so no temporary is built per call.
const QVariant &Nulo()
{
    static const QVariant v;
    return v;
}

// Scope guard that writes Antes back into the referenced state when destroyed, so CalcularCampos
// leaves dsCalcFields even when a lookup or OnCalcFields throws.
struct RestaurarEstado {
    TnDataSetState &Estado;
    TnDataSetState Antes;
    ~RestaurarEstado() { Estado = Antes; }
};

} // namespace

// All mutable state lives in the Privado object owned through P.
TnClientDataSet::TnClientDataSet(QObject *owner)
    : QObject(owner), P(std::make_unique<Privado>())
{
}

TnClientDataSet::~TnClientDataSet()
{
    // Detaches from the nested field so that the field does not keep pointing at a destroyed
    // dataset.
    if (P->CampoAninhado)
        P->CampoAninhado->FNested = nullptr;
}

// ---- Structure ------------------------------------------------------------------

TnFieldDefs *TnClientDataSet::FieldDefs()
{
    return &P->Defs;
}

int TnClientDataSet::FieldCount() const
{
    return int(P->Campos.size());
}

TnField *TnClientDataSet::Fields(int i) const
{
    // Any index outside 0..FieldCount()-1 raises EnErro instead of indexing Campos.
    if (i < 0 || i >= int(P->Campos.size()))
        throw EnErro(QStringLiteral("Índice de campo fora da faixa: %1").arg(i));
    return P->Campos[size_t(i)].get();
}

TnField *TnClientDataSet::FindField(const QString &name) const
{
    // Surrounding spaces are ignored. An exact match wins over a case-blind one, so with fields
    // 'Id' and 'ID' the name 'ID' returns the second.
    const QString nome = name.trimmed();
    // The name as written first; the case-blind comparison only for names of its length.
    for (const auto &c : P->Campos)
        if (c->FieldName() == nome)
            return c.get();
    for (const auto &c : P->Campos)
        if (c->FieldName().size() == nome.size() && c->FieldName().compare(nome, Qt::CaseInsensitive) == 0)
            return c.get();
    // Null means not found; FieldByName turns this case into an exception.
    return nullptr;
}

TnField *TnClientDataSet::FieldByName(const QString &name) const
{
    TnField *f = FindField(name);
    if (!f)
        throw EnErro(QStringLiteral("%1: Campo '%2' não encontrado").arg(objectName(), name));
    return f;
}

TnField *TnClientDataSet::AddField(const QString &name, TnFieldType dataType, int size, TnFieldKind kind)
{
    // Only calculated and lookup fields may be added while open, because they need no column in
    // the shared rows.
    const bool calculado = kind == fkCalculated || kind == fkLookup;
    if (Active() && !calculado)
        throw EnErro(QStringLiteral("Não é possível incluir o campo '%1' com o dataset aberto").arg(name));
    // Campos owns the new field, and the raw pointer returned stays valid while the field remains
    // there.
    P->Campos.push_back(std::make_unique<TnField>(this, name, dataType, size, kind));
    TnField *f = P->Campos.back().get();
    if (Active()) {
        // A calculated or lookup field joins an open dataset with a slot of its own.
        f->FCalc = P->NumCalc++;
        // Calc is rebuilt empty with one more slot and marked stale, so every calculated value is
        // recomputed on the next read.
        P->Calc = QVariantList(P->NumCalc);
        P->CalcValido = false;
    }
    return f;
}

// Builds a column description with label and format. A null rotulo leaves Rotulo empty, so
// DefinirColunas keeps the field's default display label.
TnColunaResultado Ncolunas::Coluna(const char *nome, TnFieldType tipo, const char *rotulo, int tamanho,
                                   const QString &formato)
{
    return {.Nome = QLatin1String(nome),
            .Tipo = tipo,
            .Tamanho = tamanho,
            .Rotulo = rotulo ? QString::fromUtf8(rotulo) : QString(),
            .Formato = formato};
}

// Like Coluna but with Visivel false and no label or format, for columns that are carried but not
// shown.
TnColunaResultado Ncolunas::Oculta(const char *nome, TnFieldType tipo, int tamanho)
{
    return {.Nome = QLatin1String(nome), .Tipo = tipo, .Tamanho = tamanho, .Visivel = false};
}

// Each description becomes a field through AddField, so AddField's rule applies: only lookup or
// calculated kinds can be added to an open dataset.
void TnClientDataSet::DefinirColunas(const QList<TnColunaResultado> &colunas)
{
    for (const TnColunaResultado &c : colunas) {
        // A lookup column takes its type and size from the lookup dataset's result field when that
        // field exists; otherwise the declared Tipo and Tamanho are used.
        const TnField *resultado = c.Lookup ? c.Lookup->FindField(c.ResultadoLookup) : nullptr;
        TnField *f = AddField(c.Nome, resultado ? resultado->DataType() : c.Tipo,
                              resultado ? resultado->Size() : c.Tamanho, c.Lookup ? fkLookup : c.Calculo);
        f->FDaTabelaDeColunas = true;
        if (c.Lookup) {
            f->LookupDataSet = c.Lookup;
            f->KeyFields = c.Chaves;
            // Without separate lookup keys, the lookup dataset is searched by the same field names
            // as the local key.
            f->LookupKeyFields = c.ChavesLookup.isEmpty() ? c.Chaves : c.ChavesLookup;
            f->LookupResultField = c.ResultadoLookup;
        }
        if (!c.Rotulo.isEmpty())
            f->SetDisplayLabel(c.Rotulo);
        f->DisplayFormat = c.Formato;
        f->Visible = c.Visivel;
        // A zero precision means none was given, so the field's default stays.
        if (c.Precisao)
            f->SetPrecision(c.Precisao);
        // Columns marked Total are listed by name in GridSumFields.
        if (c.Total)
            GridSumFields << c.Nome;
    }
}

// Removes every field, declared or dynamic. This is only allowed while closed, because open fields
// are bound to columns.
void TnClientDataSet::ClearFields()
{
    if (Active())
        throw EnErro(QStringLiteral("Não é possível excluir campos com o dataset aberto"));
    P->Campos.clear();
}

// Linear search by pointer identity; returns -1 when the field is not in this dataset.
int TnClientDataSet::IndiceDoCampo(const TnField *f) const
{
    for (size_t i = 0; i < P->Campos.size(); ++i)
        if (P->Campos[i].get() == f)
            return int(i);
    return -1;
}

void TnClientDataSet::ExigirAtivo() const
{
    if (P->Estado == dsInactive)
        throw EnErro(QStringLiteral("%1: Não é possível executar esta operação com o dataset fechado")
                         .arg(objectName()));
}

// Binds the fields to the columns of the shared rows, building the fields of the
// definitions when none is declared.
void TnClientDataSet::CriarEstrutura(bool comEventos, const TnClientDataSet *vistaDe)
{
    Q_UNUSED(comEventos);
    auto &d = P->Dados;
    // Row data is built only when none exists. When Dados is already set, its columns are reused
    // and only the field binding below runs.
    if (!d) {
        d = std::make_shared<TnDadosCDS>();
        d->LogChanges = P->LogInicial;
        // Declared data fields replace the definitions' fields; declared calculated
        // and lookup fields join them.
        bool temDeclarados = false;
        // A field counts as declared when it is not FDinamico and is a data or internal-calculated
        // field.
        for (const auto &c : P->Campos)
            if (!c->FDinamico && (c->FFieldKind == fkData || c->FFieldKind == fkInternalCalc))
                temDeclarados = true;
        // FieldDefs define the columns when present. Otherwise the columns come from the declared
        // data and internal-calculated fields, and the data ones are copied back into FieldDefs.
        if (P->Defs.Count() > 0) {
            for (int i = 0; i < P->Defs.Count(); ++i)
                d->AcrescentarColuna(P->Defs.Items(i));
        } else {
            for (const auto &c : P->Campos)
                if (c->FFieldKind == fkData || c->FFieldKind == fkInternalCalc) {
                    TnFieldDef def;
                    def.Name = c->FieldName();
                    def.DataType = c->DataType();
                    def.Size = c->Size();
                    def.Precision = c->Precision();
                    def.Required = c->Required;
                    d->AcrescentarColuna(def);
                    if (c->FFieldKind == fkData)
                        P->Defs.Add(def.Name, def.DataType, def.Size, def.Required);
                }
        }
        // Fails only when there are neither definitions nor declared fields to supply columns.
        if (d->Colunas.empty() && !temDeclarados)
            throw EnErro(QStringLiteral("%1: Não há definição de campos para abrir o dataset").arg(objectName()));
        // With no declared data fields, one dynamic data field is built per column in column
        // order, and the non-dynamic calculated and lookup fields are moved after them. Earlier
        // dynamic fields are dropped.
        if (!temDeclarados) {
            std::vector<std::unique_ptr<TnField>> calculados;
            for (auto &c : P->Campos)
                if (!c->FDinamico)
                    calculados.push_back(std::move(c));
            P->Campos.clear();
            for (const auto &def : d->Colunas) {
                auto f = std::make_unique<TnField>(this, def.Name, def.DataType, def.Size, fkData);
                f->FPrecision = def.Precision;
                f->Required = def.Required;
                f->FDinamico = true;
                P->Campos.push_back(std::move(f));
            }
            for (auto &c : calculados)
                P->Campos.push_back(std::move(c));
        }
    }
    // Internal-calculated fields declared without a column get one.
    int numCalc = 0;
    // posicao advances only for data and internal-calculated fields, which lines their order up
    // against column order.
    int posicao = 0;
    for (const auto &c : P->Campos) {
        // Every binding is reset before being worked out again, so a field keeps no column from an
        // earlier structure.
        c->FColuna = -1;
        c->FCalc = -1;
        if (c->FFieldKind == fkCalculated || c->FFieldKind == fkLookup) {
            // Calculated and lookup fields get consecutive Calc slots (0, 1, 2 and so on) and no
            // column.
            c->FCalc = numCalc++;
            continue;
        }
        // Fields built from the definitions follow the columns by position, so that
        // columns of the same name stay apart; declared fields go by name.
        int col = -1;
        if (c->FDinamico && posicao < int(d->Colunas.size())
            && d->Colunas[size_t(posicao)].Name.compare(c->FieldName(), Qt::CaseInsensitive) == 0)
            col = posicao;
        ++posicao;
        // When the position check fails, the field falls back to a lookup by name.
        if (col < 0)
            col = d->ColunaPorNome(c->FieldName());
        // A field with no matching column gets a new empty column, but only while there are no
        // rows or when it is internal-calculated. A data field missing from data that already has
        // rows is an error.
        if (col < 0) {
            if (c->FFieldKind != fkInternalCalc && !d->Linhas.empty())
                throw EnErro(QStringLiteral("%1: Campo '%2' não encontrado").arg(objectName(), c->FieldName()));
            TnFieldDef def;
            def.Name = c->FieldName();
            def.DataType = c->DataType();
            def.Size = c->Size();
            d->AcrescentarColuna(def);
            col = int(d->Colunas.size()) - 1;
        }
        c->FColuna = col;
    }
    // Calc is sized fresh and marked stale, so no calculated value survives a structure rebuild.
    P->NumCalc = numCalc;
    P->Calc = QVariantList(numCalc);
    P->CalcValido = false;
    // For a nested dataset, these rows are kept as the fallback shown while the master has no
    // current row.
    if (P->CampoAninhado)
        P->DadosSemMestre = d;
    P->Estado = dsBrowse;
    P->Modificado = false;
    // The view is emptied and the cursor placed before any row, with Bof and Eof both true, until
    // the view is built below.
    P->Vista.clear();
    P->VersaoEstruturaVista = 0;
    P->Pos = -1;
    P->IdAtual = 0;
    P->FBof = true;
    P->FEof = true;
    PrepararVista();
    // A dataset opened as a view of another copies that dataset's current view (its row pointers
    // and order) instead of building its own. AcertarVersoesDaVista then marks the copy as
    // current.
    if (vistaDe) {
        vistaDe->GarantirVista();
        P->Vista = vistaDe->P->Vista;
        AcertarVersoesDaVista();
    } else {
        GarantirVista();
    }
    // Eof is true only for an empty view; Bof stays true.
    P->FEof = P->Vista.empty();
}

// Any open data is closed and the row data dropped before the structure is built again from the
// definitions.
void TnClientDataSet::CreateDataSet()
{
    if (Active())
        Close();
    if (BeforeOpen)
        BeforeOpen(this);
    P->Dados.reset();
    CriarEstrutura(true);
    if (AfterOpen)
        AfterOpen(this);
}

// Does nothing when already open. With a Carregador, the loader fills the dataset and may open it
// itself. If the loader leaves it closed, an empty structure is built, and FinalizarCarga then
// puts the cursor on the first row.
void TnClientDataSet::Open()
{
    if (Active())
        return;
    if (BeforeOpen)
        BeforeOpen(this);
    P->Dados.reset();
    if (Carregador) {
        Carregador(this);
        if (!Active())
            CriarEstrutura(false);
        FinalizarCarga();
    } else {
        CriarEstrutura(true);
    }
    if (AfterOpen)
        AfterOpen(this);
    // AfterScroll fires for the first row only when rows exist.
    if (!IsEmpty() && AfterScroll)
        AfterScroll(this);
}

// Does nothing when closed. A pending edit is discarded without posting and the shared row data is
// released. Dynamic fields are removed so the next open rebuilds them from the columns, while
// other fields stay.
void TnClientDataSet::Close()
{
    if (!Active())
        return;
    if (BeforeClose)
        BeforeClose(this);
    P->Estado = dsInactive;
    P->Buffer.clear();
    P->Dados.reset();
    P->Vista.clear();
    P->Pos = -1;
    P->IdAtual = 0;
    P->FBof = P->FEof = true;
    P->Campos.erase(std::remove_if(P->Campos.begin(), P->Campos.end(),
                                   [](const std::unique_ptr<TnField> &f) { return f->FDinamico; }),
                    P->Campos.end());
    if (AfterClose)
        AfterClose(this);
}

bool TnClientDataSet::Active() const
{
    return P->Estado != dsInactive;
}

void TnClientDataSet::SetActive(bool ativo)
{
    if (ativo)
        Open();
    else
        Close();
}

// ---- Fast loading ----------------------------------------------------------------

void TnClientDataSet::IniciarCarga()
{
    // Starts a fast load. A closed dataset gets a fresh empty structure; an open one leaves edit
    // or insert state without posting and empties its rows, keeping columns and fields.
    if (!Active()) {
        P->Dados.reset();
        CriarEstrutura(false);
    } else {
        if (P->Estado != dsBrowse)
            P->Estado = dsBrowse;
        auto &d = *P->Dados;
        d.Esvaziar();
        // The structure version moves, so the view is rebuilt on its next use.
        d.MudouEstrutura();
    }
}

// Appends one row from loose values, bringing each to its column's stored form. Values past the
// end of the list load as null, and extras beyond the column count are ignored.
void TnClientDataSet::CarregarLinha(QVariantList valores)
{
    auto &d = *P->Dados;
    const int n = int(d.Colunas.size());
    // When no freed slot exists, the row goes at the end of every column (Acrescentar). Otherwise
    // a freed slot is reused and each value is written into it (Gravar).
    const bool noFim = !d.TemLivres();
    auto r = noFim ? d.NovoRegistroNoFim() : d.NovoRegistro();
    for (int i = 0; i < n; ++i) {
        TnValoresColuna &coluna = d.Valores[size_t(i)];
        // A null stays as given, whatever its type.
        const QVariant &v = i < valores.size() ? std::as_const(valores)[i] : Nulo();
        const TnFieldDef &c = d.Colunas[size_t(i)];
        const auto guardar = [&](const QVariant &x) {
            if (noFim)
                coluna.Acrescentar(x);
            else
                coluna.Gravar(r->Slot, x);
        };
        // A value already in stored form for the column's type and size is kept as is; any other
        // passes through TnField::ConverterValor.
        if (!v.isValid() || v.isNull() || NaFormaArmazenada(c.DataType, c.Size, v))
            guardar(v);
        else
            guardar(TnField::ConverterValor(c.DataType, c.Size, v));
    }
    // Rows enter Linhas in load order, and the structure version changes after each row.
    d.Linhas.push_back(r);
    d.MudouEstrutura();
}

// Appends a typed row whose cell count must equal the column count exactly; for example, a 3-cell
// row loaded into 4 columns throws.
void TnClientDataSet::CarregarLinha(const TnLinhaCarga &linha)
{
    auto &d = *P->Dados;
    const size_t n = d.Colunas.size();
    if (linha.FCelulas.size() != n)
        throw EnErro(QStringLiteral("%1: a linha carregada tem %2 colunas, o conjunto tem %3")
                         .arg(objectName())
                         .arg(linha.FCelulas.size())
                         .arg(n));
    if (d.TemLivres()) {
        // A slot freed by a deletion is taken through the values' path.
        QVariantList valores;
        valores.reserve(qsizetype(n));
        for (size_t i = 0; i < n; ++i) {
            const TnLinhaCarga::TCelula &c = linha.FCelulas[i];
            const TnFieldType tipo = d.Colunas[i].DataType;
            switch (c.Tipo) {
            case TnLinhaCarga::cNulo: valores.push_back(QVariant()); break;
            case TnLinhaCarga::cInteiro:
                // Integer cells hold the Julian day for dates and 0 or 1 for booleans (see
                // TnLinhaCarga::Data and Logico). They are turned back into QDate and bool before
                // the values' path converts them.
                valores.push_back(tipo == ftDate      ? QVariant(QDate::fromJulianDay(c.Inteiro))
                                  : tipo == ftBoolean ? QVariant(c.Inteiro != 0)
                                                      : QVariant(qlonglong(c.Inteiro)));
                break;
            case TnLinhaCarga::cReal: valores.push_back(c.Real); break;
            case TnLinhaCarga::cTexto: valores.push_back(c.Texto); break;
            case TnLinhaCarga::cOutro: valores.push_back(c.Outro); break;
            }
        }
        CarregarLinha(std::move(valores));
        return;
    }
    // With no freed slots, each cell is appended straight to its column's typed storage, with no
    // QVariant conversion.
    for (size_t i = 0; i < n; ++i) {
        const TnLinhaCarga::TCelula &c = linha.FCelulas[i];
        TnValoresColuna &coluna = d.Valores[i];
        switch (c.Tipo) {
        case TnLinhaCarga::cNulo: coluna.AcrescentarNulo(); break;
        case TnLinhaCarga::cInteiro: coluna.AcrescentarInteiro(c.Inteiro); break;
        case TnLinhaCarga::cReal: coluna.AcrescentarReal(c.Real); break;
        case TnLinhaCarga::cTexto: coluna.AcrescentarTexto(c.Texto); break;
        case TnLinhaCarga::cOutro: coluna.Acrescentar(c.Outro); break;
        }
    }
    d.Linhas.push_back(d.NovoRegistroNoFim());
    d.MudouEstrutura();
}

// ---- A row for the fast load ------------------------------------------------------------

TnLinhaCarga::TnLinhaCarga(const TnClientDataSet *destino)
    : FColunas(destino->Colunas()), FCelulas(FColunas.size())
{
}

// Marks every cell null so the same row object can be reused for the next row; Texto and Outro
// keep old contents but are ignored for null cells.
void TnLinhaCarga::Limpar()
{
    for (TCelula &c : FCelulas)
        c.Tipo = cNulo;
}

// Keeps the integer when InteiroCabe accepts it for the column's type. A float column stores it as
// a double, and any other column gets a converted QVariant through Converter.
void TnLinhaCarga::Inteiro(int coluna, qint64 v)
{
    TCelula &c = FCelulas[size_t(coluna)];
    const TnFieldType tipo = FColunas[size_t(coluna)].DataType;
    if (InteiroCabe(tipo, v)) {
        c.Tipo = cInteiro;
        c.Inteiro = v;
    } else if (tipo == ftFloat) {
        c.Tipo = cReal;
        c.Real = double(v);
    } else {
        Converter(coluna, QVariant(qlonglong(v)));
    }
}

void TnLinhaCarga::Real(int coluna, double v)
{
    // Only a float column keeps the raw double; every other type converts.
    if (FColunas[size_t(coluna)].DataType != ftFloat) {
        Converter(coluna, QVariant(v));
        return;
    }
    TCelula &c = FCelulas[size_t(coluna)];
    c.Tipo = cReal;
    c.Real = v;
}

void TnLinhaCarga::Texto(int coluna, const QString &v)
{
    // Text that TextoCabe rejects for the column, by its length, is converted instead of stored
    // raw.
    if (!TextoCabe(FColunas[size_t(coluna)], v.size())) {
        Converter(coluna, QVariant(v));
        return;
    }
    TCelula &c = FCelulas[size_t(coluna)];
    // An empty string is stored as null.
    if (v.isEmpty()) {
        c.Tipo = cNulo;
        return;
    }
    c.Tipo = cTexto;
    c.Texto = v;
}

void TnLinhaCarga::Data(int coluna, const QDate &v)
{
    TCelula &c = FCelulas[size_t(coluna)];
    // A date that DataNula flags is null whatever the column type. A date column stores the Julian
    // day as an integer cell, and other columns convert.
    if (DataNula(v.toJulianDay())) {
        c.Tipo = cNulo;
        return;
    }
    if (FColunas[size_t(coluna)].DataType != ftDate) {
        Converter(coluna, QVariant(v));
        return;
    }
    c.Tipo = cInteiro;
    c.Inteiro = v.toJulianDay();
}

void TnLinhaCarga::Logico(int coluna, bool v)
{
    // A boolean column stores 1 or 0 as an integer cell, which CarregarLinha turns back into bool
    // when it reuses a freed slot.
    if (FColunas[size_t(coluna)].DataType != ftBoolean) {
        Converter(coluna, QVariant(v));
        return;
    }
    TCelula &c = FCelulas[size_t(coluna)];
    c.Tipo = cInteiro;
    c.Inteiro = v ? 1 : 0;
}

void TnLinhaCarga::Valor(int coluna, const QVariant &v)
{
    // Dispatches on the variant's type to the typed setters, reading the payload directly through
    // constData. A null variant, or any type not listed, goes to Converter.
    if (!v.isNull()) {
        switch (v.typeId()) {
        case QMetaType::LongLong: Inteiro(coluna, *static_cast<const qlonglong *>(v.constData())); return;
        case QMetaType::Double: Real(coluna, *static_cast<const double *>(v.constData())); return;
        case QMetaType::QString: Texto(coluna, *static_cast<const QString *>(v.constData())); return;
        case QMetaType::QDate: Data(coluna, *static_cast<const QDate *>(v.constData())); return;
        case QMetaType::Bool: Logico(coluna, *static_cast<const bool *>(v.constData())); return;
        case QMetaType::QDateTime: {
            // Kept as given by a date-time column (TnField::ConverterValor).
            const QDateTime &d = *static_cast<const QDateTime *>(v.constData());
            static const QDate zero(1899, 12, 30);
            // A valid date-time in a date-time column is kept as an opaque cell unless its date
            // equals the static zero date. That case, like every other, falls through to
            // Converter.
            if (FColunas[size_t(coluna)].DataType == ftDateTime && d.isValid() && d.date() != zero) {
                TCelula &c = FCelulas[size_t(coluna)];
                c.Tipo = cOutro;
                c.Outro = v;
                return;
            }
            break;
        }
        default: break;
        }
    }
    Converter(coluna, v);
}

void TnLinhaCarga::Converter(int coluna, const QVariant &v)
{
    const TnFieldDef &def = FColunas[size_t(coluna)];
    TCelula &c = FCelulas[size_t(coluna)];
    // A null stays as given, whatever its type.
    c.Outro = v.isNull() ? v : TnField::ConverterValor(def.DataType, def.Size, v);
    c.Tipo = c.Outro.isValid() ? cOutro : cNulo;
}

// Places the cursor on the first row of the view, or before any row when the view is empty, with
// Bof true and calculated values stale.
void TnClientDataSet::FinalizarCarga()
{
    P->Pos = -1;
    P->IdAtual = 0;
    GarantirVista();
    P->Pos = P->Vista.empty() ? -1 : 0;
    P->IdAtual = P->Vista.empty() ? 0 : P->Vista[0]->Id;
    P->FBof = true;
    P->FEof = P->Vista.empty();
    P->CalcValido = false;
}

// ---- View -------------------------------------------------------------------------

void TnClientDataSet::GarantirVista() const
{
    // Rebuilds the view only when it is out of date. That happens when the structure version
    // differs, when the view depends on values (DependeDeValores) and the values version differs,
    // or, for a detail dataset, when the master's key values differ from ChaveMestreVista.
    if (!P->Dados)
        return;
    // A nested dataset first switches to the rows of the master's current row, which can mark the
    // view out of date for the check below.
    if (P->CampoAninhado)
        AcompanharAninhado();
    const auto &d = *P->Dados;
    bool reconstruir = P->VersaoEstruturaVista != d.VersaoEstrutura
                       || (P->DependeDeValores() && P->VersaoValoresVista != d.VersaoValores);
    if (!reconstruir && P->Mestre) {
        QVariantList chave;
        const QStringList nomes = P->CamposMestre.split(QLatin1Char(';'), Qt::SkipEmptyParts);
        // A closed or empty master yields an empty key, which still triggers a rebuild when the
        // view was built for a non-empty key.
        if (P->Mestre->Active() && !P->Mestre->IsEmpty())
            for (const QString &n : nomes)
                chave.push_back(P->Mestre->FieldByName(n)->Value());
        reconstruir = chave != P->ChaveMestreVista;
    }
    if (reconstruir)
        ReconstruirVista();
}

// A nested dataset shows the rows of the master's current row.
void TnClientDataSet::AcompanharAninhado() const
{
    // No switch happens while editing or calculating fields, so the buffer keeps matching the same
    // rows. Nor is there a switch before a fallback set of rows exists.
    if (P->Estado == dsEdit || P->Estado == dsInsert || P->Estado == dsCalcFields || !P->DadosSemMestre)
        return;
    // The master returns the current row's nested rows, creating them empty if needed. It returns
    // null without a current row, and then the saved DadosSemMestre are shown.
    std::shared_ptr<TnDadosCDS> alvo = P->CampoAninhado->DataSet()->DadosAninhados(P->CampoAninhado, *P->DadosSemMestre);
    if (!alvo)
        alvo = P->DadosSemMestre;
    if (alvo == P->Dados)
        return;
    P->Dados = alvo;
    // Reset so that the view is treated as out of date for the new rows, with the cursor before
    // any row.
    P->VersaoEstruturaVista = 0;
    P->Pos = -1;
    P->IdAtual = 0;
    P->FBof = true;
    P->FEof = alvo->Linhas.empty();
    P->CalcValido = false;
}

// The rows held by the current row's nested field (created empty with the
// model's columns when the row holds none); null without a current row.
std::shared_ptr<TnDadosCDS> TnClientDataSet::DadosAninhados(const TnField *campo, const TnDadosCDS &modelo) const
{
    // Null when the master is closed or the nested field has no column.
    if (P->Estado == dsInactive || campo->FColuna < 0)
        return nullptr;
    // During OnCalcFields, the state before the calculation decides whether the buffer or the
    // stored row is read.
    const TnDataSetState e = P->Estado == dsCalcFields ? P->EstadoAntesCalc : P->Estado;
    const bool editando = e == dsEdit || e == dsInsert;
    const TnRegistro *r = nullptr;
    if (!editando) {
        GarantirVista();
        if (P->Pos < 0)
            return nullptr;
        r = P->Vista[size_t(P->Pos)];
    }
    const QVariant celula = editando ? P->Buffer[campo->FColuna] : P->Dados->Valor(*r, campo->FColuna);
    // A cell that already holds a TnDadosAninhados is returned as is, so repeated calls for one
    // row give the same shared rows.
    if (celula.metaType() == QMetaType::fromType<TnDadosAninhados>())
        return celula.value<TnDadosAninhados>();
    // Otherwise an empty rows object with the model's columns and LogChanges is created and stored
    // in the buffer or the row, where later calls find it.
    auto d = std::make_shared<TnDadosCDS>();
    d->DefinirColunas(modelo.Colunas);
    d->LogChanges = modelo.LogChanges;
    if (editando)
        P->Buffer[campo->FColuna] = QVariant::fromValue(d);
    else
        P->Dados->DefinirValor(*r, campo->FColuna, QVariant::fromValue(d));
    return d;
}

void TnClientDataSet::SetDataSetField(TnField *campo)
{
    // Attaches this dataset to an ftDataSet field of another dataset, or detaches it with null. A
    // field serves one nested dataset, so any previous one is detached first.
    if (campo && campo->DataType() != ftDataSet)
        throw EnErro(QStringLiteral("%1: O campo '%2' não é um conjunto de dados aninhado")
                         .arg(objectName(), campo->FieldName()));
    if (campo && campo->DataSet() == this)
        throw EnErro(QStringLiteral("%1: Um conjunto de dados não pode ser aninhado em si mesmo").arg(objectName()));
    if (P->CampoAninhado)
        P->CampoAninhado->FNested = nullptr;
    P->CampoAninhado = campo;
    // The current rows become the fallback shown while the master has no row.
    P->DadosSemMestre = campo && P->Dados ? P->Dados : nullptr;
    if (campo) {
        if (campo->FNested && campo->FNested != this)
            campo->FNested->SetDataSetField(nullptr);
        campo->FNested = this;
    }
    if (campo && Active() && P->Dados) {
        // The rows shown so far are left behind: the master's row decides.
        auto vazio = std::make_shared<TnDadosCDS>();
        vazio->DefinirColunas(P->Dados->Colunas);
        vazio->LogChanges = P->Dados->LogChanges;
        P->DadosSemMestre = vazio;
        // A pending edit is posted or cancelled before the rows change, and the view is then
        // rebuilt for the master's current row.
        CheckBrowseMode();
        GarantirVista();
    }
}

TnField *TnClientDataSet::DataSetField() const
{
    return P->CampoAninhado;
}

void TnClientDataSet::Rolar(const std::function<void()> &mover)
{
    // Common frame for every cursor move. It requires an open dataset, posts or cancels a pending
    // edit, fires BeforeScroll and brings the view up to date before running the move. Afterwards
    // it fires AfterScroll and OnDataChange with no field.
    ExigirAtivo();
    CheckBrowseMode();
    if (BeforeScroll)
        BeforeScroll(this);
    GarantirVista();
    mover();
    // IdAtual ties the cursor to a record identity, which CalcularCampos and Post compare to tell
    // whether the current row changed.
    P->IdAtual = P->Pos >= 0 ? P->Vista[size_t(P->Pos)]->Id : 0;
    if (AfterScroll)
        AfterScroll(this);
    if (OnDataChange)
        OnDataChange(this, nullptr);
}

// ---- Values -------------------------------------------------------------------------


QVariant TnClientDataSet::ValorDoCampo(const TnField *f) const
{
    // Reading a closed dataset is an error. The source is chosen in order: the calculated slot,
    // then the temporary record, then the edit buffer, then the view's current row.
    if (P->Estado == dsInactive)
        throw EnErro(QStringLiteral("%1: Não é possível ler o campo '%2' com o dataset fechado")
                         .arg(objectName(), f->FieldName()));
    if (f->FCalc >= 0) {
        // Calculated values are refreshed on read, except while OnCalcFields runs or while
        // RegistroTemp is set.
        if (P->Estado != dsCalcFields && !P->RegistroTemp)
            CalcularCampos();
        return P->Calc[f->FCalc];
    }
    if (P->RegistroTemp)
        return P->Dados->Valor(*P->RegistroTemp, f->FColuna);
    const TnDataSetState e = P->Estado == dsCalcFields ? P->EstadoAntesCalc : P->Estado;
    if (e == dsEdit || e == dsInsert)
        return P->Buffer[f->FColuna];
    GarantirVista();
    // With no current row the value is null.
    if (P->Pos < 0)
        return Nulo();
    return P->Dados->Valor(*P->Vista[size_t(P->Pos)], f->FColuna);
}

QVariant TnClientDataSet::ValorAntigoDoCampo(const TnField *f) const
{
    // For a data field, returns null while inserting, for rows inserted since logging began, or
    // with no current row. Otherwise it returns the saved Antigos when the row was modified, or
    // the stored value. Fields without a column return their current value.
    ExigirAtivo();
    if (f->FColuna < 0)
        return ValorDoCampo(f);
    if (P->Estado == dsInsert)
        return Nulo();
    GarantirVista();
    const TnRegistro *r = P->RegistroTemp;
    if (!r && P->Pos >= 0)
        r = P->Vista[size_t(P->Pos)];
    if (!r || r->Status == usInserted)
        return Nulo();
    // Antigos is filled when Post records a first modification or CarregarAlteracao loads
    // originals.
    if (!r->Antigos.isEmpty())
        return r->Antigos[f->FColuna];
    return P->Dados->Valor(*r, f->FColuna);
}

void TnClientDataSet::DefinirValorDoCampo(TnField *f, const QVariant &v)
{
    ExigirAtivo();
    // Calculated fields accept a write in any open state. The slots are brought up to date first,
    // so the write lands in a current Calc.
    if (f->FCalc >= 0) {
        if (P->Estado != dsCalcFields)
            CalcularCampos();
        P->Calc[f->FCalc] = v.isNull() ? QVariant() : f->Converter(v);
        return;
    }
    // Data fields can be written only in dsEdit or dsInsert.
    if (P->Estado != dsEdit && P->Estado != dsInsert)
        throw EnErro(QStringLiteral("%1: %2").arg(objectName(), MsgNaoEdicao()));
    // Conversion to the field's type happens before the buffer changes, so a conversion error
    // leaves everything as it was.
    const QVariant novo = f->Converter(v);
    QVariant &atual = P->Buffer[f->FColuna];
    const QVariant antes = atual;
    atual = novo;
    // OnValidate sees the new value in the buffer. If it throws, the old value is put back, the
    // exception passes on, and Modified and the change events are skipped.
    if (f->OnValidate) {
        try {
            f->OnValidate(f);
        } catch (...) {
            P->Buffer[f->FColuna] = antes;
            throw;
        }
    }
    P->Modificado = true;
    P->CalcValido = false;
    if (f->OnChange)
        f->OnChange(f);
    if (OnDataChange)
        OnDataChange(this, f);
}

void TnClientDataSet::CalcularCampos() const
{
    // Recomputes lookup and calculated fields into Calc and caches them. In browse mode the cache
    // holds while the same record and values version are current. In edit mode it is tagged with
    // CalcId -1 and holds until a field write clears CalcValido.
    if (P->NumCalc == 0)
        return;
    const bool editando = P->Estado == dsEdit || P->Estado == dsInsert;
    if (!editando) {
        GarantirVista();
        if (P->CalcValido && P->CalcId == P->IdAtual && P->CalcVersao == P->Dados->VersaoValores)
            return;
    } else if (P->CalcValido && P->CalcId == -1) {
        return;
    }
    auto *self = const_cast<TnClientDataSet *>(this);
    P->Calc = QVariantList(P->NumCalc);
    // The cache is marked valid before the handlers run, so a calculated field read during them
    // returns its slot instead of recomputing.
    P->CalcValido = true;
    P->CalcId = editando ? -1 : P->IdAtual;
    P->CalcVersao = P->Dados->VersaoValores;
    // Without a current row, the slots stay null.
    if (!editando && P->Pos < 0)
        return;
    // EstadoAntesCalc lets reads inside OnCalcFields use the buffer or the stored row as before,
    // and the guard restores Estado on any exit.
    P->EstadoAntesCalc = P->Estado;
    RestaurarEstado restaurar{P->Estado, P->Estado};
    P->Estado = dsCalcFields;
    for (const auto &c : P->Campos)
        if (c->FFieldKind == fkLookup && c->LookupDataSet) {
            QVariantList chave;
            // Key values are read by name in KeyFields order (separated by ';') and matched
            // against LookupKeyFields in the lookup dataset.
            for (const QString &n : c->KeyFields.split(QLatin1Char(';'), Qt::SkipEmptyParts))
                chave.push_back(FieldByName(n)->Value());
            P->Calc[c->FCalc] = c->LookupDataSet->Lookup(c->LookupKeyFields, chave, c->LookupResultField);
        }
    if (OnCalcFields)
        OnCalcFields(self);
}

// ---- State and editing -----------------------------------------------------------------

TnDataSetState TnClientDataSet::State() const
{
    return P->Estado;
}

bool TnClientDataSet::Modified() const
{
    return P->Modificado;
}

void TnClientDataSet::CheckBrowseMode()
{
    ExigirAtivo();
    // Leaving edit or insert mode posts when any field was written and cancels otherwise, so an
    // untouched Append leaves no row.
    if (P->Estado == dsEdit || P->Estado == dsInsert) {
        if (P->Modificado)
            Post();
        else
            Cancel();
    }
}

void TnClientDataSet::Append()
{
    // Opens an insert buffer that Post places at the end. A nested dataset still showing its
    // fallback rows, because the master has no current row, refuses inserts.
    ExigirAtivo();
    CheckBrowseMode();
    GarantirVista();
    if (P->CampoAninhado && P->Dados == P->DadosSemMestre)
        throw EnErro(QStringLiteral("%1: Não há registro mestre para incluir o registro aninhado").arg(objectName()));
    if (BeforeInsert)
        BeforeInsert(this);
    if (BeforeScroll)
        BeforeScroll(this);
    GarantirVista();
    P->Anexando = true;
    P->IdInsercao = 0;
    // One null slot per column.
    P->Buffer = QVariantList(int(P->Dados->Colunas.size()));
    P->Estado = dsInsert;
    P->CalcValido = false;
    P->Modificado = false;
    // A detail row takes the master's values.
    if (P->Mestre && P->Mestre->Active() && !P->Mestre->IsEmpty()) {
        const QStringList mestre = P->CamposMestre.split(QLatin1Char(';'), Qt::SkipEmptyParts);
        for (int i = 0; i < int(mestre.size()) && i < int(P->Indice.size()); ++i)
            P->Buffer[P->Indice[size_t(i)].Coluna] = P->Mestre->FieldByName(mestre[i])->Value();
    }
    try {
        if (OnNewRecord)
            OnNewRecord(this);
    } catch (...) {
        P->Estado = dsBrowse;
        P->Buffer.clear();
        throw;
    }
    // Values set from the master key or by OnNewRecord do not count as modifications, so
    // CheckBrowseMode cancels a row nobody touched.
    P->Modificado = false;
    if (AfterInsert)
        AfterInsert(this);
    if (AfterScroll)
        AfterScroll(this);
    if (OnDataChange)
        OnDataChange(this, nullptr);
}

void TnClientDataSet::Insert()
{
    // Like Append, but Post places the row before the record that was current; with no current row
    // (Id 0) it is appended.
    ExigirAtivo();
    CheckBrowseMode();
    GarantirVista();
    const qint64 antes = P->Pos >= 0 ? P->Vista[size_t(P->Pos)]->Id : 0;
    Append();
    // Set after Append, because Append resets both values.
    P->Anexando = antes == 0;
    P->IdInsercao = antes;
}

void TnClientDataSet::Edit()
{
    // Copies the current row into the buffer and enters dsEdit. On an empty dataset it starts an
    // insert instead, and while already editing it does nothing.
    ExigirAtivo();
    if (P->Estado == dsEdit || P->Estado == dsInsert)
        return;
    if (IsEmpty()) {
        Insert();
        return;
    }
    if (BeforeEdit)
        BeforeEdit(this);
    GarantirVista();
    P->Buffer = P->Dados->Linha(*P->Vista[size_t(P->Pos)]);
    P->IdAtual = P->Vista[size_t(P->Pos)]->Id;
    P->Estado = dsEdit;
    P->Modificado = false;
    P->CalcValido = false;
    if (AfterEdit)
        AfterEdit(this);
    if (OnDataChange)
        OnDataChange(this, nullptr);
}

void TnClientDataSet::Post()
{
    // Writes the buffer back. A required data field with a null buffer value stops the post with
    // an error, and the dataset stays in edit or insert mode.
    ExigirAtivo();
    if (P->Estado != dsEdit && P->Estado != dsInsert)
        return;
    if (BeforePost)
        BeforePost(this);
    for (const auto &c : P->Campos)
        if (c->Required && c->FFieldKind == fkData && P->Buffer[c->FColuna].isNull())
            throw EnErro(QStringLiteral("Campo '%1' deve ter um valor").arg(c->DisplayName()));
    auto &d = *P->Dados;
    GarantirVista();
    auto &vista = P->Vista;
    // The view is kept in step here instead of being rebuilt.
    auto posicionar = [&](TnRegistro *linha, int natural) {
        // When RegistroVisivel rejects the row, it is not added to the view and the cursor is
        // clamped to the last row, or set to 0, or to -1 when the view is empty.
        if (RegistroVisivel(linha)) {
            // With an index, the position comes from the sort order; otherwise the row goes to its
            // natural place.
            const int pos = P->Indice.empty() ? natural : PosicaoOrdenada(linha);
            vista.insert(vista.begin() + pos, linha);
            P->Pos = pos;
        } else {
            P->Pos = std::min(P->Pos, int(vista.size()) - 1);
            if (P->Pos < 0 && !vista.empty())
                P->Pos = 0;
        }
        P->IdAtual = P->Pos >= 0 ? vista[size_t(P->Pos)]->Id : 0;
    };
    if (P->Estado == dsInsert) {
        TnRegistro *linha = d.NovoRegistro();
        d.DefinirLinha(*linha, P->Buffer);
        // A new row counts as inserted in the log only when LogChanges is on.
        linha->Status = d.LogChanges ? usInserted : usUnmodified;
        auto pos = d.Linhas.end();
        int natural = int(vista.size());
        // The row is inserted before the record saved by Insert, located in Linhas for storage
        // order and in the view for position. If that record is gone, the row is appended to both.
        if (!P->Anexando && P->IdInsercao) {
            pos = std::find_if(d.Linhas.begin(), d.Linhas.end(),
                               [&](const TnRegistro *x) { return x->Id == P->IdInsercao; });
            for (int i = 0; i < int(vista.size()); ++i)
                if (vista[size_t(i)]->Id == P->IdInsercao)
                    natural = i;
        }
        d.Linhas.insert(pos, linha);
        d.MudouEstrutura();
        posicionar(linha, natural);
    } else {
        // The edited record must still be the current one in the view (same Id at Pos); otherwise
        // the post fails.
        TnRegistro *r = P->Pos >= 0 && vista[size_t(P->Pos)]->Id == P->IdAtual ? vista[size_t(P->Pos)] : nullptr;
        if (!r)
            throw EnErro(QStringLiteral("%1: O registro em edição não existe mais").arg(objectName()));
        // The first real change to an unmodified row saves its original values. Later posts keep
        // those first originals, and inserted rows stay inserted.
        if (r->Status == usUnmodified && d.LogChanges) {
            QVariantList atuais = d.Linha(*r);
            if (atuais != P->Buffer) {
                r->Antigos = std::move(atuais);
                r->Status = usModified;
            }
        }
        d.DefinirLinha(*r, P->Buffer);
        d.MudouValores();
        // When order or filter depend on values, the row is removed and placed again, because the
        // edit may move or hide it.
        if (P->DependeDeValores()) {
            const int natural = P->Pos;
            vista.erase(vista.begin() + P->Pos);
            posicionar(r, natural);
        }
    }
    // The view was adjusted by hand, so its versions are marked current and GarantirVista does not
    // rebuild it.
    AcertarVersoesDaVista();
    P->Buffer.clear();
    P->Estado = dsBrowse;
    P->Modificado = false;
    P->CalcValido = false;
    GarantirVista();
    if (AfterPost)
        AfterPost(this);
}

void TnClientDataSet::Cancel()
{
    // Drops the buffer and returns to browse; the stored row was never touched, so nothing else
    // needs undoing. Outside edit or insert, it does nothing.
    ExigirAtivo();
    if (P->Estado != dsEdit && P->Estado != dsInsert)
        return;
    if (BeforeCancel)
        BeforeCancel(this);
    P->Buffer.clear();
    P->Estado = dsBrowse;
    P->Modificado = false;
    P->CalcValido = false;
    GarantirVista();
    if (AfterCancel)
        AfterCancel(this);
    if (OnDataChange)
        OnDataChange(this, nullptr);
}

void TnClientDataSet::Delete()
{
    ExigirAtivo();
    // Deleting while inserting only cancels the new row.
    if (P->Estado == dsInsert) {
        Cancel();
        return;
    }
    GarantirVista();
    if (P->Vista.empty())
        throw EnErro(QStringLiteral("%1: Não é possível executar esta operação em um dataset vazio")
                         .arg(objectName()));
    if (BeforeDelete)
        BeforeDelete(this);
    if (BeforeScroll)
        BeforeScroll(this);
    GarantirVista();
    P->Buffer.clear();
    P->Estado = dsBrowse;
    P->Modificado = false;
    auto &d = *P->Dados;
    const TnRegistro *atual = P->Vista[size_t(P->Pos)];
    // With LogChanges on, a stored row moves to Apagados as deleted so it can be applied or undone
    // later. A row inserted since logging began, or any row with logging off, is freed at once.
    auto it = std::find(d.Linhas.begin(), d.Linhas.end(), atual);
    if (it != d.Linhas.end()) {
        TnRegistro *r = *it;
        d.Linhas.erase(it);
        if (d.LogChanges && r->Status != usInserted) {
            r->Status = usDeleted;
            d.Apagados.push_back(r);
        } else {
            d.Liberar(*r);
        }
        d.MudouEstrutura();
    }
    // The next row becomes current (the new last one when the last was deleted).
    P->Vista.erase(P->Vista.begin() + P->Pos);
    P->Pos = std::min(P->Pos, int(P->Vista.size()) - 1);
    P->IdAtual = P->Pos >= 0 ? P->Vista[size_t(P->Pos)]->Id : 0;
    AcertarVersoesDaVista();
    // For example, deleting row 3 of 3 leaves Pos at 1 (the new last row), with Bof and Eof both
    // false.
    P->FBof = P->Pos <= 0;
    P->FEof = P->Vista.empty();
    P->CalcValido = false;
    if (AfterDelete)
        AfterDelete(this);
    if (AfterScroll)
        AfterScroll(this);
}

void TnClientDataSet::EmptyDataSet()
{
    // Discards any edit without BeforeCancel or AfterCancel and removes all rows through Esvaziar,
    // leaving the cursor before any row.
    ExigirAtivo();
    if (P->Estado == dsEdit || P->Estado == dsInsert) {
        P->Buffer.clear();
        P->Estado = dsBrowse;
        P->Modificado = false;
    }
    auto &d = *P->Dados;
    d.Esvaziar();
    d.MudouEstrutura();
    P->IdAtual = 0;
    P->Pos = -1;
    GarantirVista();
    P->FBof = P->FEof = true;
    P->CalcValido = false;
}

void TnClientDataSet::Refresh()
{
    // Posts or cancels edits, then reloads through Carregador and restores the same record number,
    // clamped to the new count. For example, record 7 with 5 rows after the reload lands on row 5.
    // Without a loader, only calculated values are marked stale.
    ExigirAtivo();
    CheckBrowseMode();
    if (BeforeRefresh)
        BeforeRefresh(this);
    if (Carregador) {
        const qint64 pos = RecNo();
        Carregador(this);
        GarantirVista();
        if (!P->Vista.empty()) {
            P->Pos = std::clamp(int(pos) - 1, 0, int(P->Vista.size()) - 1);
            P->IdAtual = P->Vista[size_t(P->Pos)]->Id;
        }
        P->FBof = P->Pos <= 0;
        P->FEof = P->Vista.empty();
    }
    P->CalcValido = false;
    if (AfterRefresh)
        AfterRefresh(this);
}

// ---- Cursor ---------------------------------------------------------------------------------

void TnClientDataSet::First()
{
    Rolar([this] {
        // Bof is set even on an empty view, where Pos becomes -1.
        P->Pos = P->Vista.empty() ? -1 : 0;
        P->FBof = true;
        P->FEof = P->Vista.empty();
    });
}

void TnClientDataSet::Last()
{
    Rolar([this] {
        // An empty view gives Pos -1 with both Bof and Eof true.
        P->Pos = int(P->Vista.size()) - 1;
        P->FEof = true;
        P->FBof = P->Vista.empty();
    });
}

void TnClientDataSet::Next()
{
    MoveBy(1);
}

void TnClientDataSet::Prior()
{
    MoveBy(-1);
}

int TnClientDataSet::MoveBy(int distancia)
{
    // Moves up to distancia rows and returns how many were moved, negative when moving backward.
    // For example, at Pos 3 of 5 rows, MoveBy(4) moves 1 and sets Eof. Moving toward an end
    // already reached does nothing.
    int movidos = 0;
    Rolar([&] {
        const int n = int(P->Vista.size());
        if (n == 0) {
            P->FBof = P->FEof = true;
            return;
        }
        if (distancia > 0 && !P->FEof) {
            // Any forward move clears Bof, and any backward move clears Eof.
            P->FBof = false;
            const int alvo = P->Pos + distancia;
            if (alvo >= n) {
                movidos = n - 1 - P->Pos;
                P->Pos = n - 1;
                P->FEof = true;
            } else {
                movidos = distancia;
                P->Pos = alvo;
            }
        } else if (distancia < 0 && !P->FBof) {
            P->FEof = false;
            const int alvo = P->Pos + distancia;
            if (alvo < 0) {
                movidos = -P->Pos;
                P->Pos = 0;
                P->FBof = true;
            } else {
                movidos = distancia;
                P->Pos = alvo;
            }
        }
    });
    // Calculated values stay cached only if the cursor did not move.
    P->CalcValido = P->CalcValido && movidos == 0;
    return movidos;
}

bool TnClientDataSet::Eof() const
{
    // A closed dataset reports both ends, and an empty view counts as both Eof and Bof.
    if (!Active())
        return true;
    GarantirVista();
    return P->FEof || P->Vista.empty();
}

bool TnClientDataSet::Bof() const
{
    if (!Active())
        return true;
    GarantirVista();
    return P->FBof || P->Vista.empty();
}

int TnClientDataSet::RecNo() const
{
    // 1-based position; 0 when closed or with no current row (Pos -1).
    if (!Active())
        return 0;
    GarantirVista();
    return P->Pos + 1;
}

void TnClientDataSet::SetRecNo(int recNo)
{
    Rolar([&] {
        if (P->Vista.empty())
            return;
        // Out-of-range numbers are clamped and neither end flag is set. For example, SetRecNo(0)
        // goes to the first row and SetRecNo(99) on 10 rows goes to the last.
        P->Pos = std::clamp(recNo - 1, 0, int(P->Vista.size()) - 1);
        P->FBof = P->FEof = false;
    });
}

int TnClientDataSet::RecordCount() const
{
    if (!Active())
        return 0;
    GarantirVista();
    return int(P->Vista.size());
}

bool TnClientDataSet::IsEmpty() const
{
    return RecordCount() == 0;
}

TnBookmark TnClientDataSet::GetBookmark() const
{
    // A bookmark is the record's Id, and 0 means no record, which BookmarkValid rejects.
    if (!Active())
        return 0;
    GarantirVista();
    return P->Pos >= 0 ? P->Vista[size_t(P->Pos)]->Id : 0;
}

bool TnClientDataSet::BookmarkValid(TnBookmark b) const
{
    if (!Active() || b == 0)
        return false;
    GarantirVista();
    // Valid only while the record is in the current view, so a row that is filtered out counts as
    // invalid.
    return std::any_of(P->Vista.begin(), P->Vista.end(), [b](const TnRegistro *r) { return r->Id == b; });
}

void TnClientDataSet::GotoBookmark(TnBookmark b)
{
    ExigirAtivo();
    GarantirVista();
    // The view is searched before scrolling, so a missing record raises before BeforeScroll fires.
    auto it = std::find_if(P->Vista.begin(), P->Vista.end(), [b](const TnRegistro *r) { return r->Id == b; });
    if (it == P->Vista.end())
        throw EnErro(QStringLiteral("%1: Registro não encontrado").arg(objectName()));
    const int alvo = int(it - P->Vista.begin());
    Rolar([&] {
        P->Pos = alvo;
        P->FBof = P->FEof = false;
    });
}

void TnClientDataSet::DisableControls()
{
    // Nesting counter: each DisableControls needs a matching EnableControls, and extra
    // EnableControls calls stop at zero.
    ++P->ControlesDesabilitados;
}

void TnClientDataSet::EnableControls()
{
    if (P->ControlesDesabilitados > 0)
        --P->ControlesDesabilitados;
}

bool TnClientDataSet::ControlsDisabled() const
{
    return P->ControlesDesabilitados > 0;
}

// ---- Change log ----------------------------------------------------------------------------

bool TnClientDataSet::LogChanges() const
{
    // Before row data exists, the setting is kept in LogInicial and applied when the data is
    // built.
    return P->Dados ? P->Dados->LogChanges : P->LogInicial;
}

void TnClientDataSet::SetLogChanges(bool log)
{
    P->LogInicial = log;
    if (P->Dados)
        P->Dados->LogChanges = log;
}

int TnClientDataSet::ChangeCount() const
{
    if (!P->Dados)
        return 0;
    const auto &d = *P->Dados;
    // Counts deleted rows plus every live row whose status is not unmodified; each row counts once
    // however often it was edited.
    int n = int(d.Apagados.size());
    for (const auto &r : d.Linhas)
        if (r->Status != usUnmodified)
            ++n;
    return n;
}

void TnClientDataSet::MergeChangeLog()
{
    // Accepts all logged changes: statuses and saved originals are cleared and deleted rows are
    // freed for good, while current row values stay.
    ExigirAtivo();
    auto &d = *P->Dados;
    for (TnRegistro *r : d.Linhas) {
        r->Status = usUnmodified;
        r->Antigos.clear();
    }
    for (TnRegistro *r : d.Apagados)
        d.Liberar(*r);
    d.Apagados.clear();
}

void TnClientDataSet::CancelUpdates()
{
    // Undoes the whole log. Inserted rows are freed, modified rows get their originals back, and
    // deleted rows return with their original values at the end of Linhas.
    ExigirAtivo();
    if (P->Estado == dsEdit || P->Estado == dsInsert)
        Cancel();
    auto &d = *P->Dados;
    d.Linhas.erase(std::remove_if(d.Linhas.begin(), d.Linhas.end(),
                                  [&d](TnRegistro *r) {
                                      if (r->Status != usInserted)
                                          return false;
                                      d.Liberar(*r);
                                      return true;
                                  }),
                   d.Linhas.end());
    for (TnRegistro *r : d.Linhas)
        if (r->Status == usModified) {
            d.DefinirLinha(*r, r->Antigos.Lista());
            r->Antigos.clear();
            r->Status = usUnmodified;
        }
    for (TnRegistro *r : d.Apagados) {
        if (!r->Antigos.isEmpty()) {
            d.DefinirLinha(*r, r->Antigos.Lista());
            r->Antigos.clear();
        }
        r->Status = usUnmodified;
        d.Linhas.push_back(r);
    }
    d.Apagados.clear();
    d.MudouEstrutura();
    P->CalcValido = false;
    GarantirVista();
}

int TnClientDataSet::SavePoint()
{
    // Stores a copy of the row data under the next number from ProximaMarca, which SetSavePoint
    // can later return to.
    ExigirAtivo();
    auto &d = *P->Dados;
    // Nested rows are kept as they are now, apart from later changes.
    const int marca = d.ProximaMarca++;
    d.Marcas[marca] = d.Copia();
    return marca;
}

void TnClientDataSet::SetSavePoint(int marca)
{
    // Restores from a fresh copy of the saved rows, so the same point can be restored again. An
    // unknown number is an error, and a pending edit is cancelled first.
    ExigirAtivo();
    auto &d = *P->Dados;
    auto it = d.Marcas.find(marca);
    if (it == d.Marcas.end())
        throw EnErro(QStringLiteral("%1: Ponto de retorno inválido").arg(objectName()));
    if (P->Estado == dsEdit || P->Estado == dsInsert)
        Cancel();
    d.RestaurarLinhas(std::move(*it->second->Copia()));
    d.MudouEstrutura();
    P->CalcValido = false;
    GarantirVista();
}

TnUpdateStatus TnClientDataSet::UpdateStatus() const
{
    // Status of the current row: usInserted while inserting, RegistroTemp's status when that is
    // set, otherwise the status of the view's current row.
    if (!Active())
        return usUnmodified;
    if (P->Estado == dsInsert)
        return usInserted;
    GarantirVista();
    if (P->RegistroTemp)
        return P->RegistroTemp->Status;
    return P->Pos >= 0 ? P->Vista[size_t(P->Pos)]->Status : usUnmodified;
}

// ---- Applying the change log -----------------------------------------------------------------

std::vector<TnFieldDef> TnClientDataSet::Colunas() const
{
    // A copy of the column definitions, empty while no row data exists.
    return P->Dados ? P->Dados->Colunas : std::vector<TnFieldDef>();
}

std::vector<TnAlteracaoCDS> TnClientDataSet::Alteracoes() const
{
    // Lists the log for a provider. Deleted rows come first, with their originals as both old and
    // new values. Each changed live row follows with its current values and, unless inserted, its
    // originals. Every entry carries the record Id used by ConfirmarAlteracao.
    std::vector<TnAlteracaoCDS> r;
    if (!P->Dados)
        return r;
    const auto &d = *P->Dados;
    for (const TnRegistro *x : d.Apagados) {
        // A deleted row that was never modified has no Antigos, so its stored values are the
        // originals.
        const QVariantList antigos = x->Antigos.isEmpty() ? d.Linha(*x) : x->Antigos.Lista();
        r.push_back({x->Id, usDeleted, antigos, antigos});
    }
    for (const TnRegistro *x : d.Linhas)
        if (x->Status != usUnmodified)
            r.push_back({x->Id, x->Status, d.Linha(*x), x->Status == usInserted ? QVariantList() : x->Antigos.Lista()});
    return r;
}

void TnClientDataSet::ConfirmarAlteracao(qint64 id, const QVariantList &valoresAplicados)
{
    // Settles one applied change by Id. A deleted row is freed; a live row becomes unmodified and
    // takes the applied values when they are given and differ from what is stored.
    ExigirAtivo();
    auto &d = *P->Dados;
    auto apagado = std::find_if(d.Apagados.begin(), d.Apagados.end(),
                                [id](const TnRegistro *x) { return x->Id == id; });
    if (apagado != d.Apagados.end()) {
        d.Liberar(**apagado);
        d.Apagados.erase(apagado);
        return;
    }
    const size_t n = d.Linhas.size();
    for (size_t k = 0; k < n; ++k) {
        // The search starts just after the last row confirmed and wraps around, so confirming rows
        // in Linhas order finds each one on the first step.
        const size_t i = (d.DicaConfirmacao + k) % n;
        TnRegistro &x = *d.Linhas[i];
        if (x.Id != id)
            continue;
        d.DicaConfirmacao = i + 1;
        if (!valoresAplicados.isEmpty() && valoresAplicados != d.Linha(x)) {
            d.DefinirLinha(x, valoresAplicados);
            d.MudouValores();
            P->CalcValido = false;
        }
        x.Status = usUnmodified;
        x.Antigos.clear();
        return;
    }
}

void TnClientDataSet::CarregarAlteracao(const TnAlteracaoCDS &alteracao)
{
    // Reloads one logged change: the row is appended from the new values and given the logged
    // status. Modified and deleted rows also get their originals, resized to the column count.
    CarregarLinha(alteracao.Novos);
    TnRegistro &r = *P->Dados->Linhas.back();
    r.Status = alteracao.Tipo;
    if (alteracao.Tipo == usModified || alteracao.Tipo == usDeleted) {
        r.Antigos = alteracao.Antigos;
        r.Antigos.resize(int(P->Dados->Colunas.size()));
    }
}

int TnClientDataSet::ApplyUpdates(int maxErrors)
{
    // Posts or cancels a pending edit and hands the dataset to AplicarAlteracoes, returning its
    // result; without that handler it throws.
    ExigirAtivo();
    CheckBrowseMode();
    if (!AplicarAlteracoes)
        throw EnErro(QStringLiteral("%1: Não há provedor para gravar as alterações").arg(objectName()));
    return AplicarAlteracoes(this, maxErrors);
}
