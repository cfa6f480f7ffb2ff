// Order, search, filter, range, clones, master-detail, copies and aggregates of
// TnClientDataSet.

#include "TnClientDataSet.h"

#include "EnErro.h"
#include "NutilCDS.h"
#include "TnClientDataSetPrivado.h"
#include "TnFiltroCDS.h"

#include <QRegularExpression>
#include <algorithm>

namespace {

// A value that is already a list is returned as it stands, even when shorter than n; any other
// value becomes the first entry and the rest are padded with nulls. For example, 5 with n = 2
// gives [5, null], so a single value given for "A;B" searches for B being null.
QVariantList ComoLista(const QVariant &v, int n)
{
    if (v.typeId() == QMetaType::QVariantList)
        return v.toList();
    QVariantList r;
    r << v;
    while (r.size() < n)
        r << QVariant();
    return r;
}

// Compares only as many parts as both the key and the index have, so a key shorter than the index
// matches every row whose leading fields equal it. An empty key or an empty index always gives 0.
// A descending part flips the sign, and the first nonzero part decides.
int CompararChave(const TnDadosCDS &d, const TnRegistro *r, const std::vector<TnParteIndice> &indice,
                  const QVariantList &chave)
{
    for (int i = 0; i < int(chave.size()) && i < int(indice.size()); ++i) {
        const TnParteIndice &p = indice[size_t(i)];
        int c = d.Valores[size_t(p.Coluna)].CompararCom(r->Slot, chave[i], p.SemCaixa);
        if (p.Descendente)
            c = -c;
        if (c != 0)
            return c;
    }
    return 0;
}

// Strict "less than" over every part of the index, as std::stable_sort and std::upper_bound need.
// Rows equal on every part give false, so among equal keys the sort keeps insertion order.
bool MenorNoIndice(const TnDadosCDS &d, const std::vector<TnParteIndice> &indice, const TnRegistro *a,
                   const TnRegistro *b)
{
    for (const auto &p : indice) {
        int c = d.Valores[size_t(p.Coluna)].Comparar(a->Slot, b->Slot, p.SemCaixa);
        if (p.Descendente)
            c = -c;
        if (c != 0)
            return c < 0;
    }
    return false;
}

} // namespace

// The visible rows: master link, filter, order and range.
void TnClientDataSet::ReconstruirVista() const
{
    auto &d = *P->Dados;
    auto &v = P->Vista;
    v.clear();
    v.reserve(d.Linhas.size());
    bool mestreMudou = false;
    QVariantList chaveMestre;
    bool semMestre = false;
    // The master key is read from the master's current row. A closed or empty master sets
    // semMestre, so no row is shown at all.
    if (P->Mestre) {
        if (P->Mestre->Active() && !P->Mestre->IsEmpty())
            for (const QString &n : Nutildb::SepararCampos(P->CamposMestre))
                chaveMestre.push_back(P->Mestre->FieldByName(n)->Value());
        else
            semMestre = true;
        // A different key from the previous build means the master moved to another row. The
        // cursor then goes to the first detail row instead of keeping its old place.
        mestreMudou = chaveMestre != P->ChaveMestreVista;
        P->ChaveMestreVista = chaveMestre;
    }
    if (!semMestre)
        for (TnRegistro *r : d.Linhas)
            if (RegistroVisivel(r))
                v.push_back(r);
    // Without an index the view keeps the order of Linhas, which is the order of insertion.
    if (!P->Indice.empty()) {
        const auto &indice = P->Indice;
        const auto menor = [&indice, &d](const TnRegistro *a, const TnRegistro *b) {
            return MenorNoIndice(d, indice, a, b);
        };
        // Rows loaded in the index's order (a query's ORDER BY) are left as they are.
        if (!std::is_sorted(v.begin(), v.end(), menor))
            std::stable_sort(v.begin(), v.end(), menor);
    }
    // Records the data's structure and value versions as the ones this view was built from.
    AcertarVersoesDaVista();
    const int n = int(v.size());
    int pos = -1;
    // The current row is kept by Id when it is still visible and the master key did not change.
    if (!mestreMudou && P->IdAtual)
        for (int i = 0; i < n; ++i)
            if (v[size_t(i)]->Id == P->IdAtual) {
                pos = i;
                break;
            }
    // When the current row is gone, the old position is kept but clipped to the last row. For
    // example, Pos 7 over 5 rows becomes 4, and Pos -1 over any rows becomes 0.
    if (pos < 0) {
        pos = mestreMudou ? 0 : std::min(P->Pos, n - 1);
        if (pos < 0 && n > 0)
            pos = 0;
        if (mestreMudou) {
            P->FBof = true;
            P->FEof = n == 0;
        }
    }
    // An empty view has no current row: Pos -1, IdAtual 0, and both Bof and Eof set.
    P->Pos = n == 0 ? -1 : pos;
    P->IdAtual = P->Pos >= 0 ? v[size_t(P->Pos)]->Id : 0;
    if (n == 0)
        P->FBof = P->FEof = true;
    // Marks the calculated values held for the current row as stale.
    P->CalcValido = false;
}

// Whether a row belongs to the view: master link, range, filter.
bool TnClientDataSet::RegistroVisivel(const TnRegistro *r) const
{
    const TnDadosCDS &d = *P->Dados;
    // An empty master key (master closed or empty) hides every row. Otherwise the leading index
    // fields must equal the master's fields, which is why PrepararVista gives a detail without its
    // own order the master fields as its index.
    if (P->Mestre) {
        if (P->ChaveMestreVista.isEmpty() || CompararChave(d, r, P->Indice, P->ChaveMestreVista) != 0)
            return false;
    }
    // Both ends of the range are inclusive and compared on the leading index parts only. With
    // index (EMPRESA;DATA), the range [1]..[1] keeps every row of EMPRESA 1.
    if (P->TemFaixa
        && (CompararChave(d, r, P->Indice, P->FaixaInicio) < 0 || CompararChave(d, r, P->Indice, P->FaixaFim) > 0))
        return false;
    // The filter text and OnFilterRecord apply only while Filtered is on, and a row must pass
    // both.
    if (!P->Filtrado)
        return true;
    // The compiled filter reads this row's columns through the given reader.
    if (P->Filtro && !P->Filtro->Avaliar([&d, r](int c) { return d.Valor(*r, c); }))
        return false;
    if (OnFilterRecord) {
        bool aceito = true;
        // RegistroTemp holds the row under test only while the handler runs. It is cleared on a
        // normal return and on an exception alike.
        P->RegistroTemp = r;
        try {
            OnFilterRecord(const_cast<TnClientDataSet *>(this), aceito);
        } catch (...) {
            P->RegistroTemp = nullptr;
            throw;
        }
        P->RegistroTemp = nullptr;
        return aceito;
    }
    return true;
}

// Where a row goes in the ordered view: after the rows of equal key.
int TnClientDataSet::PosicaoOrdenada(const TnRegistro *r) const
{
    // std::upper_bound needs the view sorted on this same index, and it places the row after its
    // equal keys. For example, view keys [1,2,2,3] and a new key 2 give position 3.
    const auto &indice = P->Indice;
    const TnDadosCDS &d = *P->Dados;
    auto it = std::upper_bound(P->Vista.begin(), P->Vista.end(), r, [&indice, &d](const TnRegistro *a, const TnRegistro *b) {
        return MenorNoIndice(d, indice, a, b);
    });
    return int(it - P->Vista.begin());
}

void TnClientDataSet::AcertarVersoesDaVista() const
{
    P->VersaoEstruturaVista = P->Dados->VersaoEstrutura;
    P->VersaoValoresVista = P->Dados->VersaoValores;
}

// ---- Order --------------------------------------------------------------------------------

namespace {

std::vector<TnParteIndice> MontarIndice(const TnDadosCDS *d, const QString &campos, int opcoes,
                                         const QString &descendentes, const QString &nomeCds)
{
    // Each name in "A;B" becomes one part. Without data (d null) the columns stay -1 and names go
    // unchecked; with data an unknown name raises. ixDescending makes every part descending, while
    // the descendentes list does so per name, ignoring case. Empty campos gives an empty index,
    // which means insertion order.
    std::vector<TnParteIndice> r;
    const QStringList desc = Nutildb::SepararCampos(descendentes);
    for (const QString &n : Nutildb::SepararCampos(campos)) {
        TnParteIndice p;
        p.Coluna = d ? d->ColunaPorNome(n) : -1;
        if (d && p.Coluna < 0)
            throw EnErro(QStringLiteral("%1: Campo '%2' não encontrado").arg(nomeCds, n));
        p.Descendente = (opcoes & ixDescending)
                        || desc.contains(n, Qt::CaseInsensitive);
        p.SemCaixa = opcoes & ixCaseInsensitive;
        r.push_back(p);
    }
    return r;
}

} // namespace

namespace {

std::shared_ptr<TnFiltroCDS> CompilarFiltro(const TnDadosCDS &d, const QString &texto)
{
    // Blank text gives no filter at all. Otherwise the filter resolves each name to its column
    // index and type, with -1 for an unknown name.
    if (texto.trimmed().isEmpty())
        return nullptr;
    return std::make_shared<TnFiltroCDS>(texto, [&d](const QString &nome, TnFieldType &tipo) {
        const int c = d.ColunaPorNome(nome);
        if (c >= 0)
            tipo = d.Colunas[size_t(c)].DataType;
        return c;
    });
}

} // namespace

// Order and filter declared before the rows existed.
void TnClientDataSet::PrepararVista()
{
    const TnDadosCDS *d = P->Dados.get();
    // The named index is looked up ignoring case. A name not among IndexDefs gives an empty index
    // here without raising, unlike SetIndexName.
    if (!P->IndexName.isEmpty()) {
        auto it = std::find_if(P->IndexDefs.begin(), P->IndexDefs.end(), [&](const TnIndexDef &i) {
            return i.Nome.compare(P->IndexName, Qt::CaseInsensitive) == 0;
        });
        P->Indice = it == P->IndexDefs.end()
                        ? std::vector<TnParteIndice>()
                        : MontarIndice(d, it->Campos, it->Opcoes, it->CamposDescendentes, objectName());
    } else {
        P->Indice = MontarIndice(d, P->IndexFieldNames, ixNenhum, QString(), objectName());
    }
    // Without this index, CompararChave would see no parts and call every row equal to the master
    // key, so every row would be shown.
    if (P->Mestre && P->Indice.empty())
        P->Indice = MontarIndice(d, P->CamposMestre, ixNenhum, QString(), objectName());
    P->Filtro.reset();
    if (P->Filtrado)
        P->Filtro = CompilarFiltro(*d, P->FiltroTexto);
    P->VersaoEstruturaVista = 0;
}

QString TnClientDataSet::IndexFieldNames() const
{
    return P->IndexFieldNames;
}

void TnClientDataSet::SetIndexFieldNames(const QString &campos)
{
    // Setting field names clears any index name. Before the data exists only the text is kept, and
    // PrepararVista builds the index later.
    P->IndexFieldNames = campos;
    P->IndexName.clear();
    if (!P->Dados) {
        P->Indice.clear();
        return;
    }
    // Posts or cancels a pending edit before the rows are reordered.
    CheckBrowseMode();
    P->Indice = MontarIndice(P->Dados.get(), campos, ixNenhum, QString(), objectName());
    P->VersaoEstruturaVista = 0;
    GarantirVista();
}

void TnClientDataSet::AddIndex(const QString &nome, const QString &campos, int opcoes,
                               const QString &camposDescendentes)
{
    // Index names are unique ignoring case. The index is only declared here; its fields are
    // checked when it is made active.
    auto it = std::find_if(P->IndexDefs.begin(), P->IndexDefs.end(),
                           [&](const TnIndexDef &i) { return i.Nome.compare(nome, Qt::CaseInsensitive) == 0; });
    if (it != P->IndexDefs.end())
        throw EnErro(QStringLiteral("%1: O índice '%2' já existe").arg(objectName(), nome));
    P->IndexDefs.push_back({nome, campos, opcoes, camposDescendentes});
}

QString TnClientDataSet::IndexName() const
{
    return P->IndexName;
}

void TnClientDataSet::SetIndexName(const QString &nome)
{
    // The insertion-order names clear the field list (through SetIndexFieldNames) but keep the
    // name as given, so IndexName returns it.
    if (nome.isEmpty() || nome.compare(QLatin1String("DEFAULT_ORDER"), Qt::CaseInsensitive) == 0
        || nome.compare(QLatin1String("CHANGEINDEX"), Qt::CaseInsensitive) == 0) {
        SetIndexFieldNames(QString());
        P->IndexName = nome;
        return;
    }
    auto it = std::find_if(P->IndexDefs.begin(), P->IndexDefs.end(),
                           [&](const TnIndexDef &i) { return i.Nome.compare(nome, Qt::CaseInsensitive) == 0; });
    // An unknown name raises before the current order is touched.
    if (it == P->IndexDefs.end())
        throw EnErro(QStringLiteral("%1: Índice '%2' não encontrado").arg(objectName(), nome));
    P->IndexName = nome;
    P->IndexFieldNames.clear();
    if (!P->Dados)
        return;
    CheckBrowseMode();
    P->Indice = MontarIndice(P->Dados.get(), it->Campos, it->Opcoes, it->CamposDescendentes, objectName());
    P->VersaoEstruturaVista = 0;
    GarantirVista();
}

// ---- Search ---------------------------------------------------------------------------------

namespace {

QVariantList Converter(const TnDadosCDS &d, const std::vector<TnParteIndice> &indice, const QVariantList &valores)
{
    // Each key value is converted to its index column's type so that it compares like the stored
    // values. Values beyond the number of index parts are dropped.
    QVariantList r;
    for (int i = 0; i < int(valores.size()) && i < int(indice.size()); ++i) {
        const TnFieldDef &c = d.Colunas[size_t(indice[size_t(i)].Coluna)];
        r.push_back(TnField::ConverterValor(c.DataType, 0, valores[i]));
    }
    return r;
}

} // namespace

// Position of the first visible row at or after the key on the active index.
static int PosicaoDaChave(const TnDadosCDS &d, const TnListaRegistros &vista,
                          const std::vector<TnParteIndice> &indice, const QVariantList &valores, bool &igual)
{
    // std::lower_bound finds the first row not below the key, and igual tells whether that row's
    // leading fields equal the key. For example, keys [1,3,5] searched for 4 give 2 with igual
    // false; searched for 6 they give 3, past the end.
    const QVariantList chave = Converter(d, indice, valores);
    auto it = std::lower_bound(vista.begin(), vista.end(), chave, [&](const TnRegistro *r, const QVariantList &k) {
        return CompararChave(d, r, indice, k) < 0;
    });
    igual = it != vista.end() && CompararChave(d, *it, indice, chave) == 0;
    return int(it - vista.begin());
}

bool TnClientDataSet::FindKey(const QVariantList &valores)
{
    ExigirAtivo();
    CheckBrowseMode();
    // Searching needs an active index because the binary search relies on the view being sorted on
    // it.
    if (P->Indice.empty())
        throw EnErro(QStringLiteral("%1: Não há índice ativo para a busca").arg(objectName()));
    GarantirVista();
    bool igual = false;
    const int alvo = PosicaoDaChave(*P->Dados, P->Vista, P->Indice, valores, igual);
    // On a miss the cursor stays where it was and no move runs.
    if (!igual)
        return false;
    Rolar([&] {
        P->Pos = alvo;
        P->FBof = P->FEof = false;
    });
    return true;
}

void TnClientDataSet::FindNearest(const QVariantList &valores)
{
    ExigirAtivo();
    CheckBrowseMode();
    if (P->Indice.empty())
        throw EnErro(QStringLiteral("%1: Não há índice ativo para a busca").arg(objectName()));
    GarantirVista();
    bool igual = false;
    const int n = int(P->Vista.size());
    // A key past the last row is clipped to the last row; for example, 3 rows give 2. An empty
    // view gives -1 with Eof set.
    const int alvo = std::min(PosicaoDaChave(*P->Dados, P->Vista, P->Indice, valores, igual), n - 1);
    Rolar([&] {
        P->Pos = alvo;
        P->FBof = false;
        P->FEof = n == 0;
    });
}

namespace {

// The first visible row matching the fields and values, -1 when none.
int Procurar(const TnDadosCDS &d, const TnListaRegistros &vista, const QString &campos,
             const QVariant &valores, int opcoes, const QString &nomeCds)
{
    const QStringList nomes = Nutildb::SepararCampos(campos);
    const QVariantList lista = ComoLista(valores, int(nomes.size()));
    // Only a list shorter than the field count can fail here, because ComoLista pads a single
    // value with nulls.
    if (lista.size() < nomes.size())
        throw EnErro(QStringLiteral("%1: Faltam valores para a busca em '%2'").arg(nomeCds, campos));
    std::vector<int> colunas;
    QVariantList chave;
    for (int i = 0; i < int(nomes.size()); ++i) {
        const int c = d.ColunaPorNome(nomes[i]);
        if (c < 0)
            throw EnErro(QStringLiteral("%1: Campo '%2' não encontrado").arg(nomeCds, nomes[i]));
        colunas.push_back(c);
        const TnFieldDef &def = d.Colunas[size_t(c)];
        QVariant v = lista[i];
        // A partial key on a text column keeps the raw text as a prefix. Every other value is
        // converted to the column's type, and a partial key on a non-text column still compares
        // exactly.
        if (!(opcoes & loPartialKey) || (def.DataType != ftString && def.DataType != ftMemo))
            v = TnField::ConverterValor(def.DataType, 0, v);
        chave.push_back(v);
    }
    const Qt::CaseSensitivity cs = (opcoes & loCaseInsensitive) ? Qt::CaseInsensitive : Qt::CaseSensitive;
    // A linear scan over the visible rows, so the "first" match follows the active order, filter
    // and range.
    for (int r = 0; r < int(vista.size()); ++r) {
        bool ok = true;
        const quint32 slot = vista[size_t(r)]->Slot;
        for (size_t i = 0; i < colunas.size() && ok; ++i) {
            const TnValoresColuna &a = d.Valores[size_t(colunas[i])];
            const QVariant &b = chave[int(i)];
            const TnFieldType t = d.Colunas[size_t(colunas[i])].DataType;
            const bool nulo = a.Nulo(slot);
            // A null matches only a null.
            if (nulo || b.isNull())
                ok = nulo && b.isNull();
            else if ((t == ftString || t == ftMemo) && (opcoes & loPartialKey))
                ok = a.Ler(slot).toString().startsWith(b.toString(), cs);
            else
                ok = a.CompararCom(slot, b, cs == Qt::CaseInsensitive) == 0;
        }
        if (ok)
            return r;
    }
    return -1;
}

} // namespace

bool TnClientDataSet::Locate(const QString &campos, const QVariant &valores, int opcoes)
{
    ExigirAtivo();
    CheckBrowseMode();
    GarantirVista();
    const int alvo = Procurar(*P->Dados, P->Vista, campos, valores, opcoes, objectName());
    // No match leaves the cursor where it was.
    if (alvo < 0)
        return false;
    Rolar([&] {
        P->Pos = alvo;
        P->FBof = P->FEof = false;
    });
    return true;
}

QVariant TnClientDataSet::Lookup(const QString &campos, const QVariant &valores, const QString &camposResultado) const
{
    // A closed dataset gives null instead of raising. There is no CheckBrowseMode, and the cursor
    // never moves.
    if (!Active())
        return QVariant();
    GarantirVista();
    const int r = Procurar(*P->Dados, P->Vista, campos, valores, loNenhum, objectName());
    if (r < 0)
        return QVariant();
    // An unknown result field raises only when some row matched.
    const QStringList resultado = Nutildb::SepararCampos(camposResultado);
    QVariantList valoresResultado;
    for (const QString &n : resultado) {
        const int c = P->Dados->ColunaPorNome(n);
        if (c < 0)
            throw EnErro(QStringLiteral("%1: Campo '%2' não encontrado").arg(objectName(), n));
        valoresResultado.push_back(P->Dados->Valor(*P->Vista[size_t(r)], c));
    }
    // A single result field gives its value; several give a list in the order named. For example,
    // "NOME;CIDADE" gives [nome, cidade].
    if (valoresResultado.size() == 1)
        return valoresResultado.first();
    return valoresResultado;
}

// ---- Range and filter ---------------------------------------------------------------------------

void TnClientDataSet::SetRange(const QVariantList &inicio, const QVariantList &fim)
{
    ExigirAtivo();
    CheckBrowseMode();
    // A range needs an active index. Its ends are converted to the index's column types and
    // compared on its leading parts.
    if (P->Indice.empty())
        throw EnErro(QStringLiteral("%1: Não há índice ativo para a faixa").arg(objectName()));
    P->FaixaInicio = Converter(*P->Dados, P->Indice, inicio);
    P->FaixaFim = Converter(*P->Dados, P->Indice, fim);
    P->TemFaixa = true;
    P->VersaoEstruturaVista = 0;
    First();
}

void TnClientDataSet::CancelRange()
{
    // With no range set this does nothing. A closed dataset only has its range cleared.
    if (!P->TemFaixa)
        return;
    P->TemFaixa = false;
    P->FaixaInicio.clear();
    P->FaixaFim.clear();
    if (Active()) {
        P->VersaoEstruturaVista = 0;
        First();
    }
}

QString TnClientDataSet::Filter() const
{
    return P->FiltroTexto;
}


void TnClientDataSet::SetFilter(const QString &texto)
{
    // The text is compiled only while Filtered is on and data exists. Otherwise it is just stored,
    // and SetFiltered or PrepararVista compiles it later.
    if (P->Dados && P->Filtrado)
        P->Filtro = CompilarFiltro(*P->Dados, texto);
    else
        P->Filtro.reset();
    P->FiltroTexto = texto;
    // Changing the text of an inactive filter does not move the cursor.
    if (Active() && P->Filtrado) {
        CheckBrowseMode();
        P->VersaoEstruturaVista = 0;
        First();
    }
}

bool TnClientDataSet::Filtered() const
{
    return P->Filtrado;
}

void TnClientDataSet::SetFiltered(bool filtrado)
{
    // Setting the same value again does nothing, including no CheckBrowseMode.
    if (filtrado == P->Filtrado)
        return;
    if (Active())
        CheckBrowseMode();
    P->Filtro.reset();
    if (filtrado && P->Dados)
        P->Filtro = CompilarFiltro(*P->Dados, P->FiltroTexto);
    P->Filtrado = filtrado;
    if (Active()) {
        P->VersaoEstruturaVista = 0;
        First();
    }
}

// ---- Clones, master-detail, copies ---------------------------------------------------------------

namespace {

void CopiarPropriedades(const TnField *de, TnField *para)
{
    // A label equal to the field name is passed as empty, so the copy's label follows its own name
    // instead of being fixed.
    para->SetDisplayLabel(de->DisplayLabel() == de->FieldName() ? QString() : de->DisplayLabel());
    para->SetPrecision(de->Precision());
    para->DisplayFormat = de->DisplayFormat;
    para->EditFormat = de->EditFormat;
    para->Hint = de->Hint;
    para->Required = de->Required;
    para->Visible = de->Visible;
    para->ReadOnly = de->ReadOnly;
    para->DisplayWidth = de->DisplayWidth;
    para->Tag = de->Tag;
    para->LookupDataSet = de->LookupDataSet;
    para->KeyFields = de->KeyFields;
    para->LookupKeyFields = de->LookupKeyFields;
    para->LookupResultField = de->LookupResultField;
    // A clone shows its rows as the source does (a value list's texts); the
    // handler reads the row of the field it is given.
    para->OnGetText = de->OnGetText;
}

} // namespace

void TnClientDataSet::CloneCursor(TnClientDataSet *fonte, bool reset, bool keepSettings)
{
    // The source must be open. This dataset is closed and its fields are replaced by dynamic
    // copies of the source's.
    fonte->ExigirAtivo();
    Close();
    P->Campos.clear();
    P->Defs.Clear();
    for (const auto &c : fonte->P->Campos) {
        auto f = std::make_unique<TnField>(this, c->FieldName(), c->DataType(), c->Size(), c->FieldKind());
        CopiarPropriedades(c.get(), f.get());
        f->FDinamico = true;
        P->Campos.push_back(std::move(f));
    }
    // Both datasets now point at the same row data, so changes made through either show in the
    // other.
    P->Dados = fonte->P->Dados;
    // keepSettings keeps this dataset's own order text, filter and range and rebuilds the index
    // against the shared columns. reset takes none of the source's settings. Otherwise the index
    // definitions, order, filter, OnFilterRecord and range are all copied.
    if (!keepSettings) {
        P->IndexDefs = fonte->P->IndexDefs;
        if (reset) {
            P->IndexFieldNames.clear();
            P->IndexName.clear();
            P->Indice.clear();
            P->FiltroTexto.clear();
            P->Filtrado = false;
            P->TemFaixa = false;
        } else {
            P->IndexFieldNames = fonte->P->IndexFieldNames;
            P->IndexName = fonte->P->IndexName;
            P->Indice = fonte->P->Indice;
            P->FiltroTexto = fonte->P->FiltroTexto;
            P->Filtrado = fonte->P->Filtrado;
            OnFilterRecord = fonte->OnFilterRecord;
            P->TemFaixa = fonte->P->TemFaixa;
            P->FaixaInicio = fonte->P->FaixaInicio;
            P->FaixaFim = fonte->P->FaixaFim;
        }
    } else {
        P->Indice = MontarIndice(P->Dados.get(),
                                 P->IndexFieldNames, ixNenhum, QString(), objectName());
    }
    P->Filtro.reset();
    if (P->Filtrado)
        P->Filtro = CompilarFiltro(*P->Dados, P->FiltroTexto);
    // A clone taking the source's order and filter over the same rows takes its
    // view too: no second sort of every row. A master link narrows the
    // source's rows, which the clone does not follow.
    const bool mesmaVista = !reset && !keepSettings && !fonte->P->Mestre && !fonte->P->CampoAninhado && !P->Mestre
                            && !P->CampoAninhado;
    CriarEstrutura(false, mesmaVista ? fonte : nullptr);
    // The clone is placed on the source's current row when that row is visible in the clone.
    // Otherwise it keeps the position GarantirVista gave it.
    const TnBookmark b = fonte->GetBookmark();
    GarantirVista();
    for (int i = 0; i < int(P->Vista.size()); ++i)
        if (P->Vista[size_t(i)]->Id == b) {
            P->Pos = i;
            P->IdAtual = b;
            P->FBof = P->FEof = false;
        }
}

void TnClientDataSet::SetMasterSource(TnClientDataSet *mestre, const QString &camposMestre)
{
    // A null master also clears the master fields.
    P->Mestre = mestre;
    P->CamposMestre = mestre ? camposMestre : QString();
    P->ChaveMestreVista.clear();
    if (Active()) {
        P->VersaoEstruturaVista = 0;
        // With Pos -1 and IdAtual 0, the rebuild finds no current row and places the cursor on the
        // first detail row.
        P->IdAtual = 0;
        P->Pos = -1;
        GarantirVista();
        P->FBof = true;
        P->FEof = P->Vista.empty();
    }
}

TnClientDataSet *TnClientDataSet::MasterSource() const
{
    return P->Mestre;
}

QString TnClientDataSet::MasterFields() const
{
    return P->CamposMestre;
}

void TnClientDataSet::CopiarDados(TnClientDataSet *fonte)
{
    // The source's pending edit is posted or cancelled first, so the copy takes its current
    // values.
    fonte->ExigirAtivo();
    fonte->CheckBrowseMode();
    Close();
    bool temDeclarados = false;
    for (const auto &c : P->Campos)
        if (!c->FDinamico)
            temDeclarados = true;
    // When this dataset has declared fields, they are kept as they are and only the data is
    // replaced. Otherwise the fields are rebuilt from the source's.
    if (!temDeclarados) {
        P->Campos.clear();
        for (const auto &c : fonte->P->Campos)
            if (c->FFieldKind == fkCalculated || c->FFieldKind == fkLookup) {
                auto f = std::make_unique<TnField>(this, c->FieldName(), c->DataType(), c->Size(), c->FieldKind());
                CopiarPropriedades(c.get(), f.get());
                P->Campos.push_back(std::move(f));
            }
    }
    const auto &origem = *fonte->P->Dados;
    // A copy of the rows and their change log, so later changes to either dataset do not reach the
    // other.
    auto d = origem.Copia();
    P->Defs.Clear();
    for (const auto &c : d->Colunas)
        P->Defs.Add(c.Name, c.DataType, c.Size, c.Required);
    if (!temDeclarados) {
        // Data fields in the source's column order, then the calculated ones.
        std::vector<std::unique_ptr<TnField>> calc = std::move(P->Campos);
        P->Campos.clear();
        for (const auto &c : d->Colunas) {
            auto f = std::make_unique<TnField>(this, c.Name, c.DataType, c.Size, fkData);
            f->SetPrecision(c.Precision);
            f->Required = c.Required;
            if (TnField *orig = fonte->FindField(c.Name))
                CopiarPropriedades(orig, f.get());
            f->FDinamico = true;
            P->Campos.push_back(std::move(f));
        }
        for (auto &c : calc) {
            c->FDinamico = true;
            P->Campos.push_back(std::move(c));
        }
    }
    P->Dados = std::move(d);
    // BeforeOpen and AfterOpen run around the open, even though CriarEstrutura is called without
    // events.
    if (BeforeOpen)
        BeforeOpen(this);
    CriarEstrutura(false);
    // The order is rebuilt from IndexFieldNames only when that text is set.
    if (!P->IndexFieldNames.isEmpty())
        P->Indice = MontarIndice(P->Dados.get(), P->IndexFieldNames, ixNenhum, QString(), objectName());
    if (P->Filtrado)
        P->Filtro = CompilarFiltro(*P->Dados, P->FiltroTexto);
    P->VersaoEstruturaVista = 0;
    // Goes to the first row, as a fast load does.
    FinalizarCarga();
    if (AfterOpen)
        AfterOpen(this);
}

// ---- Aggregates -------------------------------------------------------------------------------------

QVariant TnClientDataSet::Agregado(const QString &expressao) const
{
    // Accepts one function and one field name without spaces or ')', ignoring case; for example "
    // sum( valor ) " matches.
    static const QRegularExpression re(QStringLiteral("^\\s*(SUM|COUNT|MIN|MAX|AVG)\\s*\\(\\s*([^)\\s]+)\\s*\\)\\s*$"),
                                       QRegularExpression::CaseInsensitiveOption);
    const auto m = re.match(expressao);
    if (!m.hasMatch())
        throw EnErro(QStringLiteral("%1: Agregado inválido: %2").arg(objectName(), expressao));
    ExigirAtivo();
    GarantirVista();
    const QString func = m.captured(1).toUpper();
    const QString campo = m.captured(2);
    // COUNT(*) counts every visible row, rows with nulls included.
    if (func == QLatin1String("COUNT") && campo == QLatin1String("*"))
        return QVariant(qlonglong(P->Vista.size()));
    const int c = P->Dados->ColunaPorNome(campo);
    if (c < 0)
        throw EnErro(QStringLiteral("%1: Campo '%2' não encontrado").arg(objectName(), campo));
    qlonglong n = 0;
    double soma = 0;
    QVariant extremo;
    // Null values are skipped by every function. For example, values 10, null and 20 give SUM 30,
    // AVG 15 and COUNT 2.
    for (const TnRegistro *r : P->Vista) {
        const QVariant v = P->Dados->Valor(*r, c);
        if (v.isNull())
            continue;
        ++n;
        if (func == QLatin1String("SUM") || func == QLatin1String("AVG"))
            soma += v.toDouble();
        else if (func == QLatin1String("MIN") && (extremo.isNull() || TnCompararValores(v, extremo) < 0))
            extremo = v;
        else if (func == QLatin1String("MAX") && (extremo.isNull() || TnCompararValores(v, extremo) > 0))
            extremo = v;
    }
    // COUNT of a field gives 0, not null, when there is no row or no non-null value.
    if (func == QLatin1String("COUNT"))
        return QVariant(n);
    if (n == 0)
        return QVariant();
    // SUM and AVG are always returned as double, whatever the column's type.
    if (func == QLatin1String("SUM"))
        return QVariant(soma);
    if (func == QLatin1String("AVG"))
        return QVariant(soma / double(n));
    // MIN and MAX return the extreme value with its stored type, compared through
    // TnCompararValores.
    return extremo;
}
