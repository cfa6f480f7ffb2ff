// The row store of TnClientDataSet: values by column, each column in a vector
// of its stored kind, the rows naming their slot.

#include "TnClientDataSetPrivado.h"
#include "TnFiltroCDS.h"

#include <QDate>
#include <QDateTime>
#include <QVarLengthArray>
#include <cstdint>
#include <cstring>
#include <limits>
#include <new>
#include <stdexcept>

namespace {

// Three-way order built only from operator<, so any type with < works; Ordem(3, 5) gives -1,
// Ordem(5, 5) gives 0.
template <class T>
int Ordem(const T &x, const T &y)
{
    return x < y ? -1 : (y < x ? 1 : 0);
}

} // namespace

// ---- Regions of 2 MB ------------------------------------------------------------------

TnRegioes &TnRegioes::operator=(TnRegioes &&o) noexcept
{
    // Without this check, moving an object into itself would return its own regions through
    // Liberar and then move the emptied state back.
    if (this != &o) {
        Liberar();
        F = std::move(o.F);
        FLivre = std::exchange(o.FLivre, nullptr);
        FResta = std::exchange(o.FResta, 0);
    }
    return *this;
}

// Bump allocation: when the request does not fit in what is left of the current region, a fresh
// region is taken, and the old region's tail is not used again. For example, with FResta at 100
// and a request of 200, a new region is taken and FResta ends as Tamanho - 200.
void *TnRegioes::Obter(size_t bytes)
{
    if (bytes > FResta) {
        char *regiao = NRegioes::Tomar();
        F.push_back(regiao);
        FLivre = regiao;
        FResta = Tamanho;
    }
    void *p = FLivre;
    FLivre += bytes;
    FResta -= bytes;
    return p;
}

void TnRegioes::Liberar()
{
    // Every region but the last counts as written through.
    for (char *r : F)
        NRegioes::Devolver(r, 1, r == F.back() ? Tamanho - FResta : Tamanho);
    // With FResta at 0, the next Obter of any nonzero size takes a new region.
    F.clear();
    FLivre = nullptr;
    FResta = 0;
}

// ---- Texts ---------------------------------------------------------------------------

TnTextos::TnTextos(const TnTextos &o)
{
    // Places shared by neighbouring slots stay shared.
    quint32 antes = 0, copia = 0;
    // Slots are walked in order and a place is copied only when it differs from the last one
    // copied, so equal places separated only by null slots still share one copy. Equal places with
    // a different place between them each get their own copy.
    for (size_t i = 0; i < o.size(); ++i) {
        const quint32 k = o.FPos[i];
        if (k && k != antes) {
            const char *p = o.Lugar(k);
            const quint32 c = Cabeca(p);
            // Header of 4 bytes plus the characters: one byte each for Latin-1, two when Largo is
            // set. For example, 3 Latin-1 characters take 7 bytes and 8 are reserved after
            // rounding to even.
            const size_t bytes = 4 + size_t(c & Comprimento) * (c & Largo ? 2 : 1);
            copia = Reservar((bytes + 1) & ~size_t(1));
            std::memcpy(Lugar(copia), p, bytes);
            antes = k;
        }
        // A null slot (place 0) stays 0 in the copy.
        FPos.emplace_back() = k ? copia : 0;
    }
    FUltimo = copia;
}

// Builds a full copy first and then moves it in, so the copy constructor's sharing rules also
// apply to assignment.
TnTextos &TnTextos::operator=(const TnTextos &o)
{
    if (this != &o)
        *this = TnTextos(o);
    return *this;
}

// Growing or shrinking changes only the slot table, and bytes of dropped slots stay allocated.
// Only emptying to zero frees every block and region and restarts the block sizes at
// PrimeiroPedaco.
void TnTextos::resize(size_t n)
{
    FPos.resize(n);
    if (n == 0) {
        FPedacos.clear();
        FRegioes.Liberar();
        // Block 0 is kept as a null entry, so NovoBloco never hands out number 0 and place 0 stays
        // free to mean a null text.
        FBlocos.assign(1, nullptr);
        FNoHeap = 0;
        // FAtual at 0 means there is no current block, so the next Reservar must open one.
        FAtual = 0;
        FUsado = FTamanho = 0;
        FProximo = PrimeiroPedaco;
        FUltimo = 0;
    }
}

namespace {

// ORs every UTF-16 unit together, so the result is below 0x100 only if each unit is. "é" (0xE9)
// passes and "€" (0x20AC) fails. An empty view gives true.
bool EhLatin1(QStringView v)
{
    const char16_t *p = v.utf16();
    char16_t todos = 0;
    for (qsizetype i = 0, n = v.size(); i < n; ++i)
        todos |= p[i];
    return todos < 0x100;
}

} // namespace

// The length in the header is checked first, so texts of different length are rejected without
// reading characters. Wide texts are compared as raw UTF-16, and narrow ones as Latin-1 against v.
bool TnTextos::Igual(const char *p, QStringView v)
{
    const quint32 c = Cabeca(p);
    const size_t n = size_t(v.size());
    if ((c & Comprimento) != n)
        return false;
    const char *x = p + 4;
    if (c & Largo)
        return std::memcmp(x, v.utf16(), n * sizeof(char16_t)) == 0;
    return v == QLatin1StringView(x, qsizetype(n));
}

// The caller must have reserved 4 + n bytes for Latin-1 or 4 + 2n bytes for wide. Keeping only the
// low byte is exact because latin1 is passed only after EhLatin1 saw every unit below 0x100.
void TnTextos::Escrever(char *p, QStringView v, bool latin1)
{
    const size_t n = size_t(v.size());
    const quint32 c = quint32(n) | (latin1 ? 0 : Largo);
    std::memcpy(p, &c, sizeof c);
    const char16_t *y = v.utf16();
    if (latin1) {
        for (size_t i = 0; i < n; ++i)
            p[4 + i] = char(quint8(y[i]));
    } else {
        std::memcpy(p + 4, y, n * sizeof(char16_t));
    }
}

void TnTextos::Gravar(size_t i, const QString &v)
{
    // A null QString sets the place to 0 and leaves the old bytes where they are.
    quint32 &k = FPos[i];
    if (v.isNull()) {
        k = 0;
        return;
    }
    // An empty text is treated as wide, because EhLatin1 runs only for non-empty texts.
    const bool latin1 = !v.isEmpty() && EhLatin1(v);
    if (k) {
        char *p = Lugar(k);
        const quint32 c = Cabeca(p);
        const size_t tem = size_t(c & Comprimento) * (c & Largo ? 2 : 1);
        const size_t precisa = size_t(v.size()) * (latin1 ? 1 : 2);
        // The old place is overwritten only when its header lacks Comum and the new characters fit
        // in its old payload. For example, old "abcd" in Latin-1 has 4 bytes, so new wide "xy" (4
        // bytes) fits, while "abcde" needs a new place. The bytes of a place left behind are not
        // reclaimed.
        if (!(c & Comum) && precisa <= tem) {
            Escrever(p, v, latin1);
            return;
        }
    }
    k = Guardar(v);
}

quint32 TnTextos::NovoBloco(char *p)
{
    // Throws std::length_error when FBlocos already holds MaisBlocos entries, and adds nothing in
    // that case.
    if (FBlocos.size() >= MaisBlocos)
        throw std::length_error("TnTextos: too many blocks of texts in one column");
    FBlocos.push_back(p);
    return quint32(FBlocos.size() - 1);
}

quint32 TnTextos::Reservar(size_t bytes)
{
    // A text of more than half of MaiorPedaco gets an exact-size heap block, and its place has
    // offset 0. FAtual and FUsado are untouched, so later short texts keep filling the current
    // block.
    if (bytes > MaiorPedaco / 2) {
        // A long text has a block of its own; the current one stays in use.
        FPedacos.push_back(std::make_unique_for_overwrite<char[]>(bytes));
        return NovoBloco(FPedacos.back().get()) << BitsDoDesvio;
    }
    // A new block is opened when there is none or the current one lacks room. Its size, FProximo,
    // is doubled until the request fits, and the size for the following block doubles again,
    // capped at MaiorPedaco.
    if (FAtual == 0 || bytes > FTamanho - FUsado) {
        while (FProximo < bytes)
            FProximo *= 2;
        char *p;
        // Once NoHeap bytes of blocks have come from the heap, full-size blocks are cut from
        // FRegioes. Smaller blocks, and those taken before that point, are separate heap arrays
        // counted in FNoHeap.
        if (FNoHeap >= NoHeap && FProximo == MaiorPedaco) {
            p = static_cast<char *>(FRegioes.Obter(FProximo));
        } else {
            FPedacos.push_back(std::make_unique_for_overwrite<char[]>(FProximo));
            p = FPedacos.back().get();
            FNoHeap += FProximo;
        }
        FAtual = NovoBloco(p);
        FUsado = 0;
        FTamanho = FProximo;
        FProximo = std::min(FProximo * 2, MaiorPedaco);
    }
    // The place is the block number above BitsDoDesvio and the byte offset halved below it.
    // Halving loses nothing because every size passed here by this file is even, so FUsado stays
    // even.
    const quint32 k = (FAtual << BitsDoDesvio) | quint32(FUsado >> 1);
    FUsado += bytes;
    return k;
}

quint32 TnTextos::Guardar(QStringView v)
{
    const size_t n = size_t(v.size());
    // The length shares the header word with the flags, so it must fit in Comprimento.
    if (n > Comprimento)
        throw std::length_error("TnTextos: text longer than 2^30 - 1 characters");
    const bool latin1 = n > 0 && EhLatin1(v);
    // Even sizes keep UTF-16 characters aligned.
    const quint32 k = Reservar((4 + n * (latin1 ? 1 : 2) + 1) & ~size_t(1));
    Escrever(Lugar(k), v, latin1);
    return k;
}

int TnTextos::Comparar(size_t a, size_t b, bool semCaixa) const
{
    // Place 0 means a null text and gives a null pointer here.
    const char *p = FPos[a] ? Lugar(FPos[a]) : nullptr;
    const char *q = FPos[b] ? Lugar(FPos[b]) : nullptr;
    // A null text of a typed slot compares as an empty one.
    if (!p)
        return -CompararCom(b, QStringView(), semCaixa);
    // A missing q gets Largo as its header, so the byte-wise path below is skipped.
    const quint32 c = Cabeca(p), d = q ? Cabeca(q) : Largo;
    // Case-sensitive order of two Latin-1 texts is taken byte by byte, and a shorter prefix comes
    // first: "ab" against "abc" gives -1.
    if (q && !semCaixa && !(c & Largo) && !(d & Largo)) {
        // Bytes below 0x100 order as their UTF-16 characters.
        const size_t n = c & Comprimento, m = d & Comprimento, k = std::min(n, m);
        const auto *x = reinterpret_cast<const quint8 *>(p + 4), *y = reinterpret_cast<const quint8 *>(q + 4);
        for (size_t i = 0; i < k; ++i)
            if (x[i] != y[i])
                return x[i] < y[i] ? -1 : 1;
        return n < m ? -1 : (n > m ? 1 : 0);
    }
    // CompararCom orders slot b against the text of a, so its result is negated to give a against
    // b.
    if (c & Largo)
        return -CompararCom(b, QStringView(reinterpret_cast<const char16_t *>(p + 4), qsizetype(c & Comprimento)),
                            semCaixa);
    // A narrow a against a wide b, or any case-insensitive order, decodes a through Ler before
    // comparing.
    return -CompararCom(b, Ler(a), semCaixa);
}

// The slot's text is compared with v as UTF-16. A null slot is compared as an empty view.
int TnTextos::CompararCom(size_t a, QStringView v, bool semCaixa) const
{
    const char *p = FPos[a] ? Lugar(FPos[a]) : nullptr;
    const quint32 c = p ? Cabeca(p) : Largo;
    const auto n = qsizetype(c & Comprimento);
    int r;
    if (!p) {
        r = QStringView().compare(v, semCaixa ? Qt::CaseInsensitive : Qt::CaseSensitive);
    } else if (c & Largo) {
        r = QStringView(reinterpret_cast<const char16_t *>(p + 4), n)
                .compare(v, semCaixa ? Qt::CaseInsensitive : Qt::CaseSensitive);
    } else {
        // Latin-1 bytes are widened into a buffer that lives on the stack up to 256 characters and
        // on the heap beyond that.
        QVarLengthArray<char16_t, 256> x(n);
        for (qsizetype i = 0; i < n; ++i)
            x[i] = char16_t(quint8(p[4 + i]));
        r = QStringView(x.constData(), n).compare(v, semCaixa ? Qt::CaseInsensitive : Qt::CaseSensitive);
    }
    // QStringView::compare may return any negative or positive number, so the result is brought
    // down to -1, 0 or 1.
    return r < 0 ? -1 : (r > 0 ? 1 : 0);
}

// ---- Reals ---------------------------------------------------------------------------

void TnReais::resize(size_t n)
{
    // Emptying drops both vectors and returns the column to the short form, and only an emptied
    // column can go back to it. Otherwise only the vector in use is resized.
    if (n == 0) {
        FDuplos.resize(0);
        FCurtos.resize(0);
        FLargos = false;
    } else if (FLargos) {
        FDuplos.resize(n);
    } else {
        FCurtos.resize(n);
    }
}

// Every short value is converted to double once. From then on FLargos keeps the column in the
// double vector until it is emptied.
void TnReais::Alargar()
{
    const size_t n = FCurtos.size();
    FDuplos.resize(n);
    for (size_t i = 0; i < n; ++i)
        FDuplos[i] = double(FCurtos[i]);
    FCurtos.resize(0);
    FLargos = true;
}

// ---- Values of a column ------------------------------------------------------------------

TnValoresColuna::TnValoresColuna(Forma forma) : FForma(forma)
{
}

// ftSmallint and ftInteger share Curto, dates use that same 32-bit vector as Julian day numbers,
// and ftBCD is kept as Real. Every other type, ftDataSet included, is kept as a QVariant.
TnValoresColuna::TnValoresColuna(TnFieldType tipo)
{
    switch (tipo) {
    case ftSmallint: case ftInteger: FForma = Curto; break;
    case ftLargeint: FForma = Inteiro; break;
    case ftFloat: case ftBCD: FForma = Real; break;
    case ftString: case ftMemo: FForma = Texto; break;
    case ftDate: FForma = Data; break;
    case ftDateTime: FForma = DataHora; break;
    case ftBoolean: FForma = Logico; break;
    default: FForma = Variante; break;
    }
}

void TnValoresColuna::Redimensionar(size_t n)
{
    // When shrinking, map entries of slots at or past n are dropped, so no FOutros entry outlives
    // its slot.
    if (n < FEstado.size())
        for (auto it = FOutros.begin(); it != FOutros.end();)
            it = it->first >= n ? FOutros.erase(it) : std::next(it);
    // Emptied, the memory goes too, but for a small first block (TnBlocos::resize).
    FEstado.resize(n);
    // Only the vector of this column's kind is sized, and the others stay empty.
    switch (FForma) {
    case Inteiro: FInteiros.resize(n); break;
    case Curto: case Data: FCurtos.resize(n); break;
    case Logico: FLogicos.resize(n); break;
    case Real: FReais.resize(n); break;
    case Texto: FTextos.resize(n); break;
    case DataHora: FDatasHoras.resize(n); break;
    case Variante: FVariantes.resize(n); break;
    }
}

QVariant TnValoresColuna::Ler(quint32 s) const
{
    // The state decides first: Vazio gives an invalid QVariant, and Outro gives the value held in
    // FOutros. Only Tipado slots read the typed vector.
    switch (FEstado[s]) {
    case Vazio:
        return QVariant();
    case Outro:
        return FOutros.at(s);
    default:
        break;
    }
    switch (FForma) {
    // Both integer kinds come back as qlonglong, and dates come back rebuilt from their Julian
    // day.
    case Inteiro: return QVariant(qlonglong(FInteiros[s]));
    case Curto: return QVariant(qlonglong(FCurtos[s]));
    case Real: return QVariant(FReais[s]);
    case Texto: return QVariant(FTextos.Ler(s));
    case Data: return QVariant(QDate::fromJulianDay(FCurtos[s]));
    case DataHora: return QVariant(FDatasHoras[s]);
    case Logico: return QVariant(FLogicos[s] != 0);
    case Variante: return FVariantes[s];
    }
    return QVariant();
}

namespace {

bool Cabe32(qint64 v)
{
    return v >= std::numeric_limits<qint32>::min() && v <= std::numeric_limits<qint32>::max();
}

} // namespace

// A value is stored typed only when its QVariant type is exactly the column's kind. Curto and Data
// values must also fit 32 bits. Anything else valid goes to FOutros as Outro, and an invalid value
// leaves the slot Vazio. For example, QVariant(int 5) in a Curto column is not LongLong, so it
// becomes Outro, and a qlonglong of 5e9 becomes Outro too.
void TnValoresColuna::Gravar(quint32 s, const QVariant &v)
{
    const quint8 antes = FEstado[s];
    // The old FOutros entry is removed first, so a slot is never held in FOutros and in a typed
    // vector at once.
    if (antes == Outro)
        FOutros.erase(s);
    // A valid but null QVariant is not typed. It ends as Outro holding the null value, and Nulo
    // reports it as null.
    bool tipado = v.isValid() && !v.isNull();
    if (tipado) {
        const int id = v.typeId();
        switch (FForma) {
        case Inteiro:
            if ((tipado = id == QMetaType::LongLong))
                FInteiros[s] = *static_cast<const qlonglong *>(v.constData());
            break;
        case Curto:
            if ((tipado = id == QMetaType::LongLong && Cabe32(*static_cast<const qlonglong *>(v.constData()))))
                FCurtos[s] = qint32(*static_cast<const qlonglong *>(v.constData()));
            break;
        case Real:
            if ((tipado = id == QMetaType::Double))
                FReais.Definir(s, *static_cast<const double *>(v.constData()));
            break;
        case Texto:
            if ((tipado = id == QMetaType::QString))
                FTextos.Gravar(s, *static_cast<const QString *>(v.constData()));
            break;
        case Data:
            if ((tipado = id == QMetaType::QDate && Cabe32(static_cast<const QDate *>(v.constData())->toJulianDay())))
                FCurtos[s] = qint32(static_cast<const QDate *>(v.constData())->toJulianDay());
            break;
        case DataHora:
            if ((tipado = id == QMetaType::QDateTime))
                FDatasHoras[s] = *static_cast<const QDateTime *>(v.constData());
            break;
        case Logico:
            if ((tipado = id == QMetaType::Bool))
                FLogicos[s] = *static_cast<const bool *>(v.constData()) ? 1 : 0;
            break;
        case Variante:
            FVariantes[s] = v;
            break;
        }
    }
    if (tipado) {
        FEstado.Definir(s, Tipado);
        return;
    }
    // What the slot held goes (texts, nested rows).
    if (antes == Tipado) {
        // Only texts, date-times and variants are cleared. Integer, real, date and logical vectors
        // keep their stale numbers, since the state alone decides whether they are read.
        if (FForma == Texto)
            FTextos.Gravar(s, QString());
        else if (FForma == DataHora)
            FDatasHoras[s] = QDateTime();
        else if (FForma == Variante)
            FVariantes[s] = QVariant();
    }
    if (v.isValid()) {
        FEstado.Definir(s, Outro);
        FOutros[s] = v;
    } else {
        FEstado.Definir(s, Vazio);
    }
}

// Values of exactly the stored kind skip the state and map handling. Date-times and Variante
// columns always take the general path through AcrescentarNulo and Gravar.
void TnValoresColuna::Acrescentar(const QVariant &v)
{
    if (v.isValid() && !v.isNull()) {
        // A value of the stored kind goes straight to the end.
        const int id = v.typeId();
        const void *x = v.constData();
        if ((FForma == Inteiro || FForma == Curto) && id == QMetaType::LongLong)
            return AcrescentarInteiro(*static_cast<const qlonglong *>(x));
        if (FForma == Real && id == QMetaType::Double)
            return AcrescentarReal(*static_cast<const double *>(x));
        if (FForma == Texto && id == QMetaType::QString)
            return AcrescentarTexto(*static_cast<const QString *>(x));
        if (FForma == Data && id == QMetaType::QDate)
            return AcrescentarInteiro(static_cast<const QDate *>(x)->toJulianDay());
        if (FForma == Logico && id == QMetaType::Bool)
            return AcrescentarInteiro(*static_cast<const bool *>(x) ? 1 : 0);
    }
    // The new slot's index is the column size before the empty slot is appended.
    const auto s = quint32(FEstado.size());
    AcrescentarNulo();
    Gravar(s, v);
}

void TnValoresColuna::AcrescentarFora(qint64 v)
{
    const auto s = quint32(FEstado.size());
    AcrescentarNulo();
    // Goes through Gravar, so a number or Julian day that does not fit 32 bits ends up as Outro.
    Gravar(s, FForma == Data ? QVariant(QDate::fromJulianDay(v)) : QVariant(qlonglong(v)));
}

bool TnValoresColuna::Nulo(quint32 s) const
{
    // An Outro slot can hold a valid null QVariant, so its value is checked rather than just its
    // state.
    switch (FEstado[s]) {
    case Vazio: return true;
    case Outro: return FOutros.at(s).isNull();
    default: return FForma == Variante && FVariantes[s].isNull();
    }
}

int TnValoresColuna::Comparar(quint32 a, quint32 b, bool semCaixa) const
{
    // A column of no null or other value has no state to read.
    const bool todos = FEstado.Todos(Tipado);
    // When every slot is Tipado, the per-slot states are not read at all.
    const quint8 ea = todos ? quint8(Tipado) : FEstado[a], eb = todos ? quint8(Tipado) : FEstado[b];
    if ((ea & eb) == Tipado) {
        // Both of the stored kind.
        switch (FForma) {
        case Inteiro: return Ordem(FInteiros[a], FInteiros[b]);
        case Curto: case Data: return Ordem(FCurtos[a], FCurtos[b]);
        case Logico: return Ordem(FLogicos[a], FLogicos[b]);
        case Real: {
            const double x = FReais[a], y = FReais[b];
            return x < y ? -1 : (x > y ? 1 : 0);
        }
        case Texto: return FTextos.Comparar(a, b, semCaixa);
        case DataHora: return Ordem(FDatasHoras[a], FDatasHoras[b]);
        case Variante: break;
        }
    }
    // Values held off-kind, and all Variante columns, are compared as QVariants through
    // TnCompararValores.
    if (ea == Outro || eb == Outro || FForma == Variante)
        return TnCompararValores(Ler(a), Ler(b), semCaixa);
    // One of them null at least.
    return ea == eb ? 0 : (ea == Vazio ? -1 : 1);
}

int TnValoresColuna::CompararCom(quint32 s, const QVariant &v, bool semCaixa) const
{
    // Fast paths compare the raw storage with v when v is exactly the kind the column stores.
    const quint8 e = FEstado[s];
    if (e == Tipado && !v.isNull()) {
        const int id = v.typeId();
        if ((FForma == Inteiro || FForma == Curto) && id == QMetaType::LongLong)
            return Ordem(Inteiro64(s), qint64(*static_cast<const qlonglong *>(v.constData())));
        if (FForma == Data && id == QMetaType::QDate)
            return Ordem(Inteiro64(s), static_cast<const QDate *>(v.constData())->toJulianDay());
        if (FForma == Real && id == QMetaType::Double) {
            const double x = FReais[s], y = *static_cast<const double *>(v.constData());
            return x < y ? -1 : (x > y ? 1 : 0);
        }
        if (FForma == Texto && id == QMetaType::QString)
            return FTextos.CompararCom(s, QStringView(*static_cast<const QString *>(v.constData())), semCaixa);
    }
    if (e == Vazio)
        return v.isNull() ? 0 : -1;
    return TnCompararValores(Ler(s), v, semCaixa);
}

// ---- The rows ------------------------------------------------------------------------

std::shared_ptr<TnDadosCDS> TnDadosCDS::Copia() const
{
    // The copy's Linhas and Apagados are rebuilt from each record's Slot so that they point into
    // the copy's own FRegistros and not into this one's. Marcas and DicaConfirmacao are not
    // copied.
    auto d = std::make_shared<TnDadosCDS>();
    d->Colunas = Colunas;
    d->Valores = Valores;
    d->FSlots = FSlots;
    d->FLivres = FLivres;
    d->FRegistros = FRegistros;
    d->Linhas.reserve(Linhas.size());
    for (const TnRegistro *r : Linhas)
        d->Linhas.push_back(&d->FRegistros[r->Slot]);
    for (const TnRegistro *r : Apagados)
        d->Apagados.push_back(&d->FRegistros[r->Slot]);
    d->ProximoId = ProximoId;
    d->LogChanges = LogChanges;
    // Run last, so that nested row data held by the copy is not shared with this object.
    d->SepararAninhados();
    return d;
}

void TnDadosCDS::SepararAninhados()
{
    // Returns at once when no column is ftDataSet, so both row lists are walked only when needed.
    bool temAninhados = false;
    for (const auto &c : Colunas)
        temAninhados = temAninhados || c.DataType == ftDataSet;
    if (!temAninhados)
        return;
    for (auto *lista : {&Linhas, &Apagados})
        for (TnRegistro *r : *lista)
            SepararAninhados(*r);
}

void TnDadosCDS::SepararAninhados(TnRegistro &r)
{
    // Each TnDadosAninhados value is replaced by its own Copia. When the row keeps old values,
    // that column's Antigos entry is set to the column's current value, whether it was separated
    // or not.
    for (size_t c = 0; c < Colunas.size(); ++c) {
        if (Colunas[c].DataType != ftDataSet)
            continue;
        QVariant v = Valor(r, int(c));
        if (v.metaType() == QMetaType::fromType<TnDadosAninhados>()) {
            v = QVariant::fromValue(v.value<TnDadosAninhados>()->Copia());
            DefinirValor(r, int(c), v);
        }
        if (!r.Antigos.isEmpty())
            r.Antigos[int(c)] = v;
    }
}

// Case-insensitive linear search that returns the first match, or -1.
int TnDadosCDS::ColunaPorNome(const QString &nome) const
{
    for (size_t i = 0; i < Colunas.size(); ++i)
        if (Colunas[i].Name.compare(nome, Qt::CaseInsensitive) == 0)
            return int(i);
    return -1;
}

void TnDadosCDS::DefinirColunas(const std::vector<TnFieldDef> &colunas)
{
    Colunas.clear();
    Valores.clear();
    for (const auto &c : colunas)
        AcrescentarColuna(c);
}

void TnDadosCDS::AcrescentarColuna(const TnFieldDef &def)
{
    Colunas.push_back(def);
    Valores.emplace_back(def.DataType);
    // Sized to FSlots so that every slot, live or free, has an entry in the new column.
    Valores.back().Redimensionar(FSlots);
}

// Reads the row's slot in every column, in column order.
QVariantList TnDadosCDS::Linha(const TnRegistro &r) const
{
    QVariantList l;
    l.reserve(qsizetype(Valores.size()));
    for (const auto &c : Valores)
        l.push_back(c.Ler(r.Slot));
    return l;
}

void TnDadosCDS::DefinirLinha(const TnRegistro &r, const QVariantList &valores)
{
    // Missing trailing values are written as invalid, leaving those slots empty, and extra values
    // are ignored.
    const qsizetype n = valores.size();
    for (size_t c = 0; c < Valores.size(); ++c)
        Valores[c].Gravar(r.Slot, qsizetype(c) < n ? valores[qsizetype(c)] : QVariant());
}

TnRegistro *TnDadosCDS::NovoRegistroNoFim()
{
    // The column vectors are not grown here. Each column must have a value appended for the new
    // slot before that slot can be read.
    TnRegistro &r = FRegistros.emplace_back();
    r.Id = ProximoId++;
    r.Slot = FSlots++;
    return &r;
}

TnRegistro *TnDadosCDS::NovoRegistro()
{
    quint32 slot;
    // Freed slots are reused last-in first-out. Liberar has already emptied their values, so only
    // a fresh slot makes every column and FRegistros grow by one.
    if (!FLivres.empty()) {
        slot = FLivres.back();
        FLivres.pop_back();
    } else {
        slot = FSlots++;
        for (auto &c : Valores)
            c.Redimensionar(FSlots);
        FRegistros.resize(FSlots);
    }
    TnRegistro &r = FRegistros[slot];
    r.Id = ProximoId++;
    r.Slot = slot;
    return &r;
}

void TnDadosCDS::Liberar(TnRegistro &r)
{
    // Values are emptied before the slot is freed, so that texts and variants held there are
    // released and a reused slot starts out empty.
    for (auto &c : Valores)
        c.Gravar(r.Slot, QVariant());
    FLivres.push_back(r.Slot);
    r = TnRegistro();
}

void TnDadosCDS::Esvaziar()
{
    // Bookmarks and the hint are cleared even when the early return below is taken.
    Marcas.clear();
    DicaConfirmacao = 0;
    // No slot taken since it was last emptied: no row, no deletion, no value held.
    if (FSlots == 0)
        return;
    Linhas.clear();
    Apagados.clear();
    FSlots = 0;
    FLivres.clear();
    for (auto &c : Valores)
        c.Redimensionar(0);
    FRegistros.resize(0);
}

void TnDadosCDS::RestaurarLinhas(TnDadosCDS &&copia)
{
    // Only rows, values and slots are taken from the copy. Colunas, ProximoId and LogChanges stay
    // as they are.
    Valores = std::move(copia.Valores);
    Linhas = std::move(copia.Linhas);
    Apagados = std::move(copia.Apagados);
    FRegistros = std::move(copia.FRegistros);
    FSlots = copia.FSlots;
    FLivres = std::move(copia.FLivres);
    DicaConfirmacao = 0;
}
