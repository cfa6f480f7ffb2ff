#pragma once
// Inner parts of TnClientDataSet shared by its source files (not for other users).

#include "TnClientDataSet.h"
#include "NRegioes.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QVariant>
#include <algorithm>
#include <cmath>
#include <type_traits>
#include <cstring>
#include <deque>
#include <limits>
#include <map>
#include <unordered_map>
#include <memory>
#include <utility>
#include <vector>

class TnFiltroCDS;

// True when a non-null value is already what TnField::ConverterValor would give.
bool NaFormaArmazenada(TnFieldType tipo, int size, const QVariant &v);

// Memory of a large column in regions of 2 MB (NRegioes), taken in order and
// given back together.
class TnRegioes {
public:
    static constexpr size_t Tamanho = NRegioes::Tamanho;
    TnRegioes() = default;
    TnRegioes(const TnRegioes &) = delete;
    TnRegioes &operator=(const TnRegioes &) = delete;
    TnRegioes(TnRegioes &&o) noexcept
        : F(std::move(o.F)), FLivre(std::exchange(o.FLivre, nullptr)), FResta(std::exchange(o.FResta, 0))
    {
    }
    TnRegioes &operator=(TnRegioes &&o) noexcept;
    ~TnRegioes() { Liberar(); }
    // Zeroed memory for bytes dividing Tamanho.
    void *Obter(size_t bytes);
    void Liberar();

private:
    std::vector<char *> F;
    char *FLivre = nullptr;
    size_t FResta = 0;
};

// A column's values in blocks of fixed size: growing adds a block and moves
// nothing; each block stays in the allocator's heap (no page-sized chunks given
// back and faulted in again at every load). The first block starts small and
// doubles up to the full size, so that a dataset of a few rows (a provider's
// one-row delta, loaded again for every row it writes) allocates and clears a
// few places per column, not a whole block. Past a quarter of a megabyte, the
// blocks of plain values (no constructor or destructor to run) are taken from
// 2 MB regions (TnRegioes).
template <class T>
class TnBlocos {
public:
    static constexpr size_t Bits = 11;
    static constexpr size_t PorBloco = size_t(1) << Bits;
    static constexpr size_t PrimeiroTamanho = 8;

    TnBlocos() = default;
    TnBlocos(TnBlocos &&o) noexcept
        : FRegioes(std::move(o.FRegioes)), FBlocos(std::move(o.FBlocos)), FN(std::exchange(o.FN, 0)),
          FPrimeiro(std::exchange(o.FPrimeiro, 0)), FCapacidade(std::exchange(o.FCapacidade, 0))
    {
    }
    TnBlocos &operator=(TnBlocos &&o) noexcept
    {
        FBlocos = std::move(o.FBlocos);
        FRegioes = std::move(o.FRegioes);
        FN = std::exchange(o.FN, 0);
        FPrimeiro = std::exchange(o.FPrimeiro, 0);
        FCapacidade = std::exchange(o.FCapacidade, 0);
        return *this;
    }
    TnBlocos(const TnBlocos &o) : FN(o.FN), FPrimeiro(o.FPrimeiro), FCapacidade(o.FCapacidade)
    {
        for (size_t b = 0; b < o.FBlocos.size(); ++b) {
            const size_t tamanho = b == 0 ? FPrimeiro : PorBloco;
            FBlocos.push_back(NovoBloco(b, tamanho));
            std::copy(o.FBlocos[b].get(), o.FBlocos[b].get() + tamanho, FBlocos.back().get());
        }
    }
    TnBlocos &operator=(const TnBlocos &o)
    {
        if (this != &o)
            *this = TnBlocos(o);
        return *this;
    }

    size_t size() const { return FN; }
    T &operator[](size_t i) { return FBlocos[i >> Bits][i & (PorBloco - 1)]; }
    const T &operator[](size_t i) const { return FBlocos[i >> Bits][i & (PorBloco - 1)]; }
    T &emplace_back()
    {
        if (FN == Capacidade())
            Crescer(FN + 1);
        return (*this)[FN++];
    }
    // New places hold v; places given up go back to T() (texts released), and
    // so do the blocks no longer used, but for a small first block: a dataset
    // emptied and filled again with a few rows allocates nothing.
    void resize(size_t n, const T &v = T())
    {
        for (size_t i = n; i < FN; ++i)
            (*this)[i] = T();
        if (n > Capacidade())
            Crescer(n);
        for (size_t i = FN; i < n; ++i)
            (*this)[i] = v;
        FN = n;
        const bool manterPrimeiro = !FBlocos.empty() && FPrimeiro < PorBloco;
        FBlocos.resize(std::max((n + PorBloco - 1) / PorBloco, size_t(manterPrimeiro ? 1 : 0)));
        if (FBlocos.size() <= Proprios)
            FRegioes.Liberar();
        if (FBlocos.empty())
            FPrimeiro = 0;
        FCapacidade = ContarCapacidade();
    }

private:
    static constexpr bool Simples = std::is_trivially_default_constructible_v<T>
                                    && std::is_trivially_destructible_v<T> && std::is_trivially_copyable_v<T>;
    // Blocks before this one are the heap's.
    static constexpr size_t Proprios = std::max(size_t(1), (size_t(256) << 10) / (PorBloco * sizeof(T)));
    // Frees a block of the heap; one of a region goes with the region.
    struct TLiberar {
        bool DoHeap = true;
        void operator()(T *p) const
        {
            if (DoHeap)
                delete[] p;
        }
    };
    using TBloco = std::unique_ptr<T[], TLiberar>;
    TnRegioes FRegioes;
    std::vector<TBloco> FBlocos;
    size_t FN = 0;
    size_t FPrimeiro = 0;   // places of the first block
    size_t FCapacidade = 0; // places of all blocks

    TBloco NovoBloco(size_t indice, size_t tamanho)
    {
        if constexpr (Simples) {
            if (indice >= Proprios)
                return TBloco(static_cast<T *>(FRegioes.Obter(tamanho * sizeof(T))), TLiberar{false});
        }
        return TBloco(new T[tamanho](), TLiberar{true});
    }
    size_t ContarCapacidade() const { return FBlocos.size() <= 1 ? FPrimeiro : FBlocos.size() * PorBloco; }
    size_t Capacidade() const { return FCapacidade; }
    void Crescer(size_t n)
    {
        if (FPrimeiro < PorBloco) {
            size_t tamanho = std::max(PrimeiroTamanho, FPrimeiro * 2);
            while (tamanho < n && tamanho < PorBloco)
                tamanho *= 2;
            tamanho = std::min(tamanho, PorBloco);
            TBloco bloco = NovoBloco(0, tamanho);
            if (FBlocos.empty()) {
                FBlocos.push_back(std::move(bloco));
            } else {
                std::move(FBlocos[0].get(), FBlocos[0].get() + std::min(FN, FPrimeiro), bloco.get());
                FBlocos[0] = std::move(bloco);
            }
            FPrimeiro = tamanho;
        }
        while (ContarCapacidade() < n)
            FBlocos.push_back(NovoBloco(FBlocos.size(), PorBloco));
        FCapacidade = ContarCapacidade();
    }
};

// The texts of a column by slot, each kept in blocks of characters of the
// column's own rather than in a heap block of its own: a slot holds the
// number of its text's place (its block and where in it; 0 for a null text).
// A place holds a 4-byte head (the length and how the text is kept), then the
// characters: a byte each for a text of no character past U+00FF, UTF-16
// otherwise. A text equal to the one appended just before shares its place. A
// text written over a longer one takes its place, unless the place is shared;
// others go to the end (what they replace stays until the column is emptied
// or copied). Past a quarter of a megabyte the blocks come from regions of
// 2 MB.
class TnTextos {
public:
    TnTextos() = default;
    TnTextos(const TnTextos &o);
    TnTextos &operator=(const TnTextos &o);
    TnTextos(TnTextos &&) noexcept = default;
    TnTextos &operator=(TnTextos &&) noexcept = default;

    size_t size() const { return FPos.size(); }
    // Places given up hold null; emptied, the characters go too.
    void resize(size_t n);
    QString Ler(size_t i) const
    {
        const quint32 k = FPos[i];
        if (!k)
            return QString();
        const char *p = Lugar(k);
        const quint32 c = Cabeca(p);
        const auto n = qsizetype(c & Comprimento);
        // An empty text stays empty, not null.
        if (c & Largo || n == 0)
            return QString(reinterpret_cast<const QChar *>(p + 4), n);
        return QString::fromLatin1(p + 4, n);
    }
    // The order of QStringView::compare between two texts, a text and a value.
    int Comparar(size_t a, size_t b, bool semCaixa) const;
    int CompararCom(size_t a, QStringView v, bool semCaixa) const;
    void Gravar(size_t i, const QString &v);
    void Acrescentar(const QString &v)
    {
        if (v.isNull()) {
            AcrescentarNulo();
            return;
        }
        quint32 &k = FPos.emplace_back();
        if (FUltimo && Igual(Lugar(FUltimo), v)) {
            Compartilhar(Lugar(FUltimo));
            k = FUltimo;
        } else {
            k = FUltimo = Guardar(v);
        }
    }
    void AcrescentarNulo() { FPos.emplace_back() = 0; }

private:
    // Bytes.
    static constexpr size_t PrimeiroPedaco = 128;
    static constexpr size_t MaiorPedaco = 32768;
    // Blocks of the heap up to this many bytes, then of 2 MB regions.
    static constexpr size_t NoHeap = size_t(256) << 10;
    // A place's number: its block's, then half its offset in the block.
    static constexpr unsigned BitsDoDesvio = 14;
    static_assert(MaiorPedaco / 2 <= (size_t(1) << BitsDoDesvio));
    static constexpr size_t MaisBlocos = size_t(1) << (32 - BitsDoDesvio);
    // The head: the length, and whether the characters are UTF-16 and the
    // place is shared by several slots.
    static constexpr quint32 Largo = 0x80000000u;
    static constexpr quint32 Comum = 0x40000000u;
    static constexpr quint32 Comprimento = 0x3FFFFFFFu;
    TnBlocos<quint32> FPos;
    TnRegioes FRegioes;
    std::vector<std::unique_ptr<char[]>> FPedacos;  // the blocks of the heap
    std::vector<char *> FBlocos{nullptr};           // every block by number (0: none)
    size_t FNoHeap = 0;
    quint32 FAtual = 0;       // the block being filled
    size_t FUsado = 0;        // its bytes in use
    size_t FTamanho = 0;      // its size in bytes
    size_t FProximo = PrimeiroPedaco;
    quint32 FUltimo = 0;      // the place of the text appended last

    char *Lugar(quint32 k) const
    {
        return FBlocos[k >> BitsDoDesvio] + (size_t(k & ((1u << BitsDoDesvio) - 1)) << 1);
    }
    static quint32 Cabeca(const char *p)
    {
        quint32 c;
        std::memcpy(&c, p, sizeof c);
        return c;
    }
    static void Compartilhar(char *p)
    {
        const quint32 c = Cabeca(p) | Comum;
        std::memcpy(p, &c, sizeof c);
    }
    static bool Igual(const char *p, QStringView v);
    quint32 NovoBloco(char *p);
    // A place of this many bytes (an even number).
    quint32 Reservar(size_t bytes);
    quint32 Guardar(QStringView v);
    static void Escrever(char *p, QStringView v, bool latin1);
};

// The state of each slot of a column in two bits (TnValoresColuna::Estado),
// four slots a byte, with the number of slots in each state.
class TnEstados {
public:
    size_t size() const { return FN; }
    quint8 operator[](size_t i) const { return quint8((FBytes[i >> 2] >> Desvio(i)) & 3u); }
    // True when every slot is in state e.
    bool Todos(quint8 e) const { return FQuantos[e] == FN; }
    void Definir(size_t i, quint8 e)
    {
        quint8 &b = FBytes[i >> 2];
        --FQuantos[(b >> Desvio(i)) & 3u];
        ++FQuantos[e];
        b = quint8((b & ~(3u << Desvio(i))) | (unsigned(e) << Desvio(i)));
    }
    void Acrescentar(quint8 e)
    {
        // The bits past the end are clear.
        if ((FN & 3) == 0)
            FBytes.emplace_back() = e;
        else if (e)
            FBytes[FN >> 2] |= quint8(unsigned(e) << Desvio(FN));
        ++FQuantos[e];
        ++FN;
    }
    // New slots are of state 0.
    void resize(size_t n)
    {
        if (n == 0)
            std::fill(std::begin(FQuantos), std::end(FQuantos), size_t(0));
        for (size_t i = n; i < FN && n > 0; ++i)
            --FQuantos[(*this)[i]];
        FBytes.resize((n + 3) >> 2);
        if (n < FN && (n & 3))
            FBytes[n >> 2] &= quint8((1u << Desvio(n)) - 1);
        if (n > FN)
            FQuantos[0] += n - FN;
        FN = n;
    }

private:
    static unsigned Desvio(size_t i) { return unsigned(i & 3) << 1; }
    TnBlocos<quint8> FBytes;
    size_t FN = 0;
    size_t FQuantos[4] = {};
};

// The reals of a column by slot: in 4 bytes while every value written is
// exactly a float, all in 8 bytes from the first that is not (until the
// column is emptied).
class TnReais {
public:
    size_t size() const { return FLargos ? FDuplos.size() : FCurtos.size(); }
    double operator[](size_t i) const { return FLargos ? FDuplos[i] : double(FCurtos[i]); }
    void Definir(size_t i, double v)
    {
        if (!FLargos) {
            if (Cabe(v)) {
                FCurtos[i] = float(v);
                return;
            }
            Alargar();
        }
        FDuplos[i] = v;
    }
    void Acrescentar(double v)
    {
        if (!FLargos) {
            if (Cabe(v)) {
                FCurtos.emplace_back() = float(v);
                return;
            }
            Alargar();
        }
        FDuplos.emplace_back() = v;
    }
    void AcrescentarZero()
    {
        if (FLargos)
            FDuplos.emplace_back();
        else
            FCurtos.emplace_back();
    }
    void resize(size_t n);

private:
    static bool Cabe(double v)
    {
        // Out of a float's range (or not a number) is not converted.
        return std::fabs(v) <= double(std::numeric_limits<float>::max()) && double(float(v)) == v;
    }
    void Alargar();
    bool FLargos = false;
    TnBlocos<float> FCurtos;
    TnBlocos<double> FDuplos;
};

// The values of one column of the rows, by row slot: a vector of the column's
// stored kind (TnField::ConverterValor), as narrow as the type allows, with a
// state per slot. A value of another kind (a typed null, a value written by
// the provider as it came, a date or number out of the narrow range) is kept
// apart, so that every value reads back as it was written.
class TnValoresColuna {
public:
    explicit TnValoresColuna(TnFieldType tipo = ftUnknown);
    size_t Tamanho() const { return FEstado.size(); }
    void Redimensionar(size_t n);
    QVariant Ler(quint32 slot) const;
    void Gravar(quint32 slot, const QVariant &v);
    // The value of a new slot at the end.
    void Acrescentar(const QVariant &v);
    // The same for a value already of the column's stored kind: an integer,
    // boolean or Julian day; a real; a text; or null.
    void AcrescentarInteiro(qint64 v);
    void AcrescentarReal(double v);
    void AcrescentarTexto(const QString &v);
    void AcrescentarNulo();
    bool Nulo(quint32 slot) const;
    // TnCompararValores of two slots, of a slot and a value.
    int Comparar(quint32 a, quint32 b, bool semCaixa) const;
    int CompararCom(quint32 slot, const QVariant &v, bool semCaixa) const;

private:
    // Inteiro: 64 bits; Curto: 32 bits (integers, small integers); Data: a
    // Julian day in 32 bits; Logico: a byte.
    enum Forma : quint8 { Inteiro, Curto, Real, Texto, Data, DataHora, Logico, Variante };
    enum Estado : quint8 { Vazio, Tipado, Outro };  // Vazio: QVariant()
    explicit TnValoresColuna(Forma forma);
    Forma FForma;
    TnEstados FEstado;
    TnBlocos<qint64> FInteiros;
    TnBlocos<qint32> FCurtos;      // Curto, Data
    TnBlocos<quint8> FLogicos;
    TnReais FReais;
    TnTextos FTextos;
    TnBlocos<QDateTime> FDatasHoras;
    TnBlocos<QVariant> FVariantes; // columns of no stored kind (nested rows)
    std::unordered_map<quint32, QVariant> FOutros;

    // An integer of the column's kind (Inteiro, Curto, Data).
    qint64 Inteiro64(quint32 s) const { return FForma == Inteiro ? FInteiros[s] : FCurtos[s]; }
    void AcrescentarFora(qint64 v);
};

// The fast load's rules for a value given by kind (TnLinhaCarga's setters): an
// integer a column of integers
// keeps as it is; a text that fits its column; a date (Julian day) that is
// null, being invalid or the zero date (30/12/1899).
inline bool InteiroCabe(TnFieldType tipo, qint64 v)
{
    switch (tipo) {
    case ftSmallint: return v >= -32768 && v <= 32767;
    case ftInteger: return v >= std::numeric_limits<qint32>::min() && v <= std::numeric_limits<qint32>::max();
    case ftLargeint: return true;
    default: return false;
    }
}
inline bool TextoCabe(const TnFieldDef &def, qsizetype tamanho)
{
    return def.DataType == ftMemo || (def.DataType == ftString && (def.Size <= 0 || tamanho <= def.Size));
}
inline bool DataNula(qint64 diaJuliano)
{
    static const qint64 zero = QDate(1899, 12, 30).toJulianDay();
    return diaJuliano == zero || !QDate::fromJulianDay(diaJuliano).isValid();
}

// The appends of the fast load, inline in its loop.
inline void TnValoresColuna::AcrescentarInteiro(qint64 v)
{
    switch (FForma) {
    case Inteiro:
        FEstado.Acrescentar(Tipado);
        FInteiros.emplace_back() = v;
        return;
    case Curto: case Data:
        if (v >= std::numeric_limits<qint32>::min() && v <= std::numeric_limits<qint32>::max()) {
            FEstado.Acrescentar(Tipado);
            FCurtos.emplace_back() = qint32(v);
            return;
        }
        break;
    case Logico:
        FEstado.Acrescentar(Tipado);
        FLogicos.emplace_back() = v != 0;
        return;
    default:
        break;
    }
    AcrescentarFora(v);
}

inline void TnValoresColuna::AcrescentarReal(double v)
{
    FEstado.Acrescentar(Tipado);
    FReais.Acrescentar(v);
}

inline void TnValoresColuna::AcrescentarTexto(const QString &v)
{
    FEstado.Acrescentar(Tipado);
    FTextos.Acrescentar(v);
}

inline void TnValoresColuna::AcrescentarNulo()
{
    FEstado.Acrescentar(Vazio);
    switch (FForma) {
    case Inteiro: FInteiros.emplace_back(); break;
    case Curto: case Data: FCurtos.emplace_back(); break;
    case Logico: FLogicos.emplace_back(); break;
    case Real: FReais.AcrescentarZero(); break;
    case Texto: FTextos.AcrescentarNulo(); break;
    case DataHora: FDatasHoras.emplace_back(); break;
    case Variante: FVariantes.emplace_back(); break;
    }
}

// The stored values of a modified row, held apart: most rows have none.
class TnAntigos {
public:
    TnAntigos() = default;
    TnAntigos(const TnAntigos &o) : F(o.F ? std::make_unique<QVariantList>(*o.F) : nullptr) {}
    TnAntigos &operator=(const TnAntigos &o)
    {
        if (this != &o)
            F = o.F ? std::make_unique<QVariantList>(*o.F) : nullptr;
        return *this;
    }
    TnAntigos(TnAntigos &&) noexcept = default;
    TnAntigos &operator=(TnAntigos &&) noexcept = default;
    TnAntigos &operator=(QVariantList v)
    {
        F = std::make_unique<QVariantList>(std::move(v));
        return *this;
    }
    bool isEmpty() const { return !F || F->isEmpty(); }
    void clear() { F.reset(); }
    void resize(qsizetype n)
    {
        if (!F)
            F = std::make_unique<QVariantList>();
        F->resize(n);
    }
    QVariant &operator[](qsizetype i) { return (*F)[i]; }
    const QVariant &operator[](qsizetype i) const { return std::as_const(*F)[i]; }
    QVariantList Lista() const { return F ? *F : QVariantList(); }

private:
    std::unique_ptr<QVariantList> F;
};

// Rows by order: past 2 MB in regions (NRegioes).
using TnListaRegistros = std::vector<TnRegistro *, TnAlocadorGrande<TnRegistro *>>;

struct TnRegistro {
    qint64 Id = 0;
    quint32 Slot = 0;         // where its values stand in the columns
    TnUpdateStatus Status = usUnmodified;
    TnAntigos Antigos;        // the stored values of a modified row; empty otherwise
};

// The rows, shared by a dataset and its cursor clones. Their values are held
// by column (Valores, parallel to Colunas); a row names its slot.
struct TnDadosCDS {
    std::vector<TnFieldDef> Colunas;
    std::vector<TnValoresColuna> Valores;
    // The rows' records stand at their slots (Registro); these name them.
    TnListaRegistros Linhas;              // natural order
    TnListaRegistros Apagados;            // logged deletions
    qint64 ProximoId = 1;
    quint64 VersaoEstrutura = 1;  // rows added, removed or reordered
    quint64 VersaoValores = 1;    // any value changed
    bool LogChanges = true;
    // Where the last confirmed change stood in Linhas: changes are confirmed in
    // row order, so the next one is looked for from there.
    size_t DicaConfirmacao = 0;
    // Savepoints: copies of the rows as they were.
    std::map<int, std::shared_ptr<TnDadosCDS>> Marcas;
    int ProximaMarca = 1;

    void MudouEstrutura() { ++VersaoEstrutura; ++VersaoValores; }
    // A copy of the rows, nested rows included.
    std::shared_ptr<TnDadosCDS> Copia() const;
    // Nested rows held by the rows are replaced by copies of their own.
    void SepararAninhados();
    void SepararAninhados(TnRegistro &r);
    void MudouValores() { ++VersaoValores; }
    int ColunaPorNome(const QString &nome) const;

    void DefinirColunas(const std::vector<TnFieldDef> &colunas);
    // A column more, null in every row.
    void AcrescentarColuna(const TnFieldDef &def);
    QVariant Valor(const TnRegistro &r, int coluna) const { return Valores[size_t(coluna)].Ler(r.Slot); }
    void DefinirValor(const TnRegistro &r, int coluna, const QVariant &v) { Valores[size_t(coluna)].Gravar(r.Slot, v); }
    QVariantList Linha(const TnRegistro &r) const;
    // Missing values are null.
    void DefinirLinha(const TnRegistro &r, const QVariantList &valores);
    // A row with the next id and a slot of its own (its values null); not yet in Linhas.
    TnRegistro *NovoRegistro();
    // The same with a new slot at the end, when no slot is free (TemLivres): the
    // caller gives every column its value (TnValoresColuna::Acrescentar).
    TnRegistro *NovoRegistroNoFim();
    bool TemLivres() const { return !FLivres.empty(); }
    // The row's slot and record are free again (the row leaves for good).
    void Liberar(TnRegistro &r);
    // No row, no deletion, no savepoint.
    void Esvaziar();
    // The rows and their values become those of the copy (savepoints stay).
    void RestaurarLinhas(TnDadosCDS &&copia);

private:
    quint32 FSlots = 0;
    std::vector<quint32> FLivres;
    std::deque<TnRegistro> FRegistros;   // by slot; a record keeps its address while in use
};

// One key part of an index.
struct TnParteIndice {
    int Coluna = -1;
    bool Descendente = false;
    bool SemCaixa = false;
};

struct TnIndexDef {
    QString Nome;
    QString Campos;
    int Opcoes = ixNenhum;
    QString CamposDescendentes;
};

struct TnClientDataSet::Privado {
    std::vector<std::unique_ptr<TnField>> Campos;
    TnFieldDefs Defs;
    std::shared_ptr<TnDadosCDS> Dados;
    TnDataSetState Estado = dsInactive;
    TnDataSetState EstadoAntesCalc = dsInactive;
    bool Modificado = false;
    QVariantList Buffer;          // the row being edited or inserted
    bool Anexando = false;
    qint64 IdInsercao = 0;        // Insert puts the new row before this one
    int ControlesDesabilitados = 0;
    bool LogInicial = true;

    // Visible rows in order.
    mutable TnListaRegistros Vista;
    mutable quint64 VersaoEstruturaVista = 0;
    mutable quint64 VersaoValoresVista = 0;
    mutable int Pos = -1;
    mutable qint64 IdAtual = 0;
    mutable bool FEof = true;
    mutable bool FBof = true;

    // Calculated and lookup fields of the current row.
    int NumCalc = 0;
    mutable QVariantList Calc;
    mutable qint64 CalcId = -1;
    mutable quint64 CalcVersao = 0;
    mutable bool CalcValido = false;

    // A row read in place of the current one (filter evaluation).
    mutable const TnRegistro *RegistroTemp = nullptr;

    // Order, filter, range, master link.
    QString IndexFieldNames;
    QString IndexName;
    std::vector<TnIndexDef> IndexDefs;
    std::vector<TnParteIndice> Indice;
    QString FiltroTexto;
    bool Filtrado = false;
    std::shared_ptr<TnFiltroCDS> Filtro;
    bool TemFaixa = false;
    QVariantList FaixaInicio, FaixaFim;
    TnClientDataSet *Mestre = nullptr;
    QString CamposMestre;
    // Nested link: the master's ftDataSet field, and the rows shown while the
    // master has no current row.
    TnField *CampoAninhado = nullptr;
    std::shared_ptr<TnDadosCDS> DadosSemMestre;
    mutable QVariantList ChaveMestreVista;

    bool DependeDeValores() const
    {
        return !Indice.empty() || (Filtrado && (Filtro || OnFiltro)) || TemFaixa || Mestre;
    }
    bool OnFiltro = false;
};

// How a nested dataset field's rows are held in a master row's value.
using TnDadosAninhados = std::shared_ptr<TnDadosCDS>;
