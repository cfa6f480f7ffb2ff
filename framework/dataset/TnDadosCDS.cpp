// The row store of TnClientDataSet: values by column, each column in a vector
// of its stored kind, the rows naming their slot.

#include "TnClientDataSetPrivado.h"
#include "TnFiltroCDS.h"

#include <QDate>
#include <QDateTime>
#include <cstdint>
#include <cstring>
#include <new>
#include <stdexcept>

#ifdef __linux__
#include <sys/mman.h>
#endif

namespace {

template <class T>
int Ordem(const T &x, const T &y)
{
    return x < y ? -1 : (y < x ? 1 : 0);
}

} // namespace

// ---- Regions of huge pages -------------------------------------------------------------

TnRegioes &TnRegioes::operator=(TnRegioes &&o) noexcept
{
    if (this != &o) {
        Liberar();
        F = std::move(o.F);
        FLivre = std::exchange(o.FLivre, nullptr);
        FResta = std::exchange(o.FResta, 0);
    }
    return *this;
}

void *TnRegioes::Obter(size_t bytes)
{
    if (bytes > FResta) {
#ifdef __linux__
        // Twice the size mapped, the aligned region kept.
        void *m = mmap(nullptr, 2 * Tamanho, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (m == MAP_FAILED)
            throw std::bad_alloc();
        char *inicio = static_cast<char *>(m);
        char *regiao = reinterpret_cast<char *>((reinterpret_cast<uintptr_t>(inicio) + Tamanho - 1) & ~(Tamanho - 1));
        if (regiao > inicio)
            munmap(inicio, size_t(regiao - inicio));
        munmap(regiao + Tamanho, Tamanho - size_t(regiao - inicio));
        madvise(regiao, Tamanho, MADV_HUGEPAGE);
#else
        char *regiao = static_cast<char *>(::operator new(Tamanho, std::align_val_t(Tamanho)));
        std::memset(regiao, 0, Tamanho);
#endif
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
    for (void *r : F) {
#ifdef __linux__
        munmap(r, Tamanho);
#else
        ::operator delete(r, std::align_val_t(Tamanho));
#endif
    }
    F.clear();
    FLivre = nullptr;
    FResta = 0;
}

// ---- Texts ---------------------------------------------------------------------------

TnTextos::TnTextos(const TnTextos &o)
{
    for (size_t i = 0; i < o.size(); ++i)
        FPos.emplace_back() = o.FPos[i] ? Guardar(o.Vista(i)) : nullptr;
}

TnTextos &TnTextos::operator=(const TnTextos &o)
{
    if (this != &o)
        *this = TnTextos(o);
    return *this;
}

void TnTextos::resize(size_t n)
{
    FPos.resize(n);
    if (n == 0) {
        FPedacos.clear();
        FRegioes.Liberar();
        FNoHeap = 0;
        FLivre = nullptr;
        FResta = 0;
        FProximo = PrimeiroPedaco;
    }
}

void TnTextos::Gravar(size_t i, const QString &v)
{
    char16_t *&p = FPos[i];
    if (v.isNull()) {
        p = nullptr;
        return;
    }
    const size_t n = size_t(v.size());
    if (p && qsizetype(n) <= Comprimento(p)) {
        const auto comprimento = quint32(n);
        std::memcpy(p, &comprimento, sizeof comprimento);
        std::copy_n(v.utf16(), n, p + 2);
        return;
    }
    p = Guardar(v);
}

char16_t *TnTextos::Guardar(QStringView v)
{
    const size_t n = size_t(v.size());
    if (n > 0xFFFFFFFFu)
        throw std::length_error("TnTextos: text longer than 2^32 - 1 characters");
    const size_t precisa = n + 2;
    char16_t *p;
    if (precisa > MaiorPedaco / 2) {
        // A long text has a block of its own; the current one stays in use.
        FPedacos.push_back(std::make_unique_for_overwrite<char16_t[]>(precisa));
        p = FPedacos.back().get();
    } else {
        if (precisa > FResta) {
            while (FProximo < precisa)
                FProximo *= 2;
            if (FNoHeap >= NoHeap && FProximo == MaiorPedaco) {
                FLivre = static_cast<char16_t *>(FRegioes.Obter(FProximo * sizeof(char16_t)));
            } else {
                FPedacos.push_back(std::make_unique_for_overwrite<char16_t[]>(FProximo));
                FLivre = FPedacos.back().get();
                FNoHeap += FProximo;
            }
            FResta = FProximo;
            FProximo = std::min(FProximo * 2, MaiorPedaco);
        }
        p = FLivre;
        FLivre += precisa;
        FResta -= precisa;
    }
    const auto comprimento = quint32(n);
    std::memcpy(p, &comprimento, sizeof comprimento);
    std::copy_n(v.utf16(), n, p + 2);
    return p;
}

TnValoresColuna::TnValoresColuna(Forma forma) : FForma(forma)
{
}

TnValoresColuna::TnValoresColuna(TnFieldType tipo)
{
    switch (tipo) {
    case ftSmallint: case ftInteger: case ftLargeint: FForma = Inteiro; break;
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
    if (n < FEstado.size())
        for (auto it = FOutros.begin(); it != FOutros.end();)
            it = it->first >= n ? FOutros.erase(it) : std::next(it);
    // Emptied, the memory goes too, but for a small first block (TnBlocos::resize).
    FEstado.resize(n, Vazio);
    switch (FForma) {
    case Inteiro: case Data: case Logico: FInteiros.resize(n); break;
    case Real: FReais.resize(n); break;
    case Texto: FTextos.resize(n); break;
    case DataHora: FDatasHoras.resize(n); break;
    case Variante: FVariantes.resize(n); break;
    }
}

QVariant TnValoresColuna::Ler(quint32 s) const
{
    switch (FEstado[s]) {
    case Vazio:
        return QVariant();
    case Outro:
        return FOutros.at(s);
    default:
        break;
    }
    switch (FForma) {
    case Inteiro: return QVariant(qlonglong(FInteiros[s]));
    case Real: return QVariant(FReais[s]);
    case Texto: return QVariant(FTextos.Ler(s));
    case Data: return QVariant(QDate::fromJulianDay(FInteiros[s]));
    case DataHora: return QVariant(FDatasHoras[s]);
    case Logico: return QVariant(FInteiros[s] != 0);
    case Variante: return FVariantes[s];
    }
    return QVariant();
}

void TnValoresColuna::Gravar(quint32 s, const QVariant &v)
{
    const quint8 antes = FEstado[s];
    if (antes == Outro)
        FOutros.erase(s);
    bool tipado = v.isValid() && !v.isNull();
    if (tipado) {
        const int id = v.typeId();
        switch (FForma) {
        case Inteiro:
            if ((tipado = id == QMetaType::LongLong))
                FInteiros[s] = *static_cast<const qlonglong *>(v.constData());
            break;
        case Real:
            if ((tipado = id == QMetaType::Double))
                FReais[s] = *static_cast<const double *>(v.constData());
            break;
        case Texto:
            if ((tipado = id == QMetaType::QString))
                FTextos.Gravar(s, *static_cast<const QString *>(v.constData()));
            break;
        case Data:
            if ((tipado = id == QMetaType::QDate))
                FInteiros[s] = static_cast<const QDate *>(v.constData())->toJulianDay();
            break;
        case DataHora:
            if ((tipado = id == QMetaType::QDateTime))
                FDatasHoras[s] = *static_cast<const QDateTime *>(v.constData());
            break;
        case Logico:
            if ((tipado = id == QMetaType::Bool))
                FInteiros[s] = *static_cast<const bool *>(v.constData()) ? 1 : 0;
            break;
        case Variante:
            FVariantes[s] = v;
            break;
        }
    }
    if (tipado) {
        FEstado[s] = Tipado;
        return;
    }
    // What the slot held goes (texts, nested rows).
    if (antes == Tipado) {
        if (FForma == Texto)
            FTextos.Gravar(s, QString());
        else if (FForma == DataHora)
            FDatasHoras[s] = QDateTime();
        else if (FForma == Variante)
            FVariantes[s] = QVariant();
    }
    if (v.isValid()) {
        FEstado[s] = Outro;
        FOutros[s] = v;
    } else {
        FEstado[s] = Vazio;
    }
}

void TnValoresColuna::Acrescentar(const QVariant &v)
{
    const auto s = quint32(FEstado.size());
    AcrescentarNulo();
    Gravar(s, v);
}

bool TnValoresColuna::Nulo(quint32 s) const
{
    switch (FEstado[s]) {
    case Vazio: return true;
    case Outro: return FOutros.at(s).isNull();
    default: return FForma == Variante && FVariantes[s].isNull();
    }
}

int TnValoresColuna::Comparar(quint32 a, quint32 b, bool semCaixa) const
{
    const quint8 ea = FEstado[a], eb = FEstado[b];
    if (ea == Outro || eb == Outro || FForma == Variante)
        return TnCompararValores(Ler(a), Ler(b), semCaixa);
    if (ea == Vazio || eb == Vazio)
        return ea == eb ? 0 : (ea == Vazio ? -1 : 1);
    switch (FForma) {
    case Inteiro: case Data: case Logico: return Ordem(FInteiros[a], FInteiros[b]);
    case Real: {
        const double x = FReais[a], y = FReais[b];
        return x < y ? -1 : (x > y ? 1 : 0);
    }
    case Texto: {
        const int r = FTextos.Vista(a).compare(FTextos.Vista(b), semCaixa ? Qt::CaseInsensitive : Qt::CaseSensitive);
        return r < 0 ? -1 : (r > 0 ? 1 : 0);
    }
    case DataHora: return Ordem(FDatasHoras[a], FDatasHoras[b]);
    default: return TnCompararValores(Ler(a), Ler(b), semCaixa);
    }
}

int TnValoresColuna::CompararCom(quint32 s, const QVariant &v, bool semCaixa) const
{
    const quint8 e = FEstado[s];
    if (e == Tipado && !v.isNull()) {
        const int id = v.typeId();
        if ((FForma == Inteiro && id == QMetaType::LongLong))
            return Ordem(FInteiros[s], qint64(*static_cast<const qlonglong *>(v.constData())));
        if (FForma == Data && id == QMetaType::QDate)
            return Ordem(FInteiros[s], static_cast<const QDate *>(v.constData())->toJulianDay());
        if (FForma == Real && id == QMetaType::Double) {
            const double x = FReais[s], y = *static_cast<const double *>(v.constData());
            return x < y ? -1 : (x > y ? 1 : 0);
        }
        if (FForma == Texto && id == QMetaType::QString) {
            const int r = FTextos.Vista(s).compare(QStringView(*static_cast<const QString *>(v.constData())),
                                                   semCaixa ? Qt::CaseInsensitive : Qt::CaseSensitive);
            return r < 0 ? -1 : (r > 0 ? 1 : 0);
        }
    }
    if (e == Vazio)
        return v.isNull() ? 0 : -1;
    return TnCompararValores(Ler(s), v, semCaixa);
}

// ---- The rows ------------------------------------------------------------------------

std::shared_ptr<TnDadosCDS> TnDadosCDS::Copia() const
{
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
    d->SepararAninhados();
    return d;
}

void TnDadosCDS::SepararAninhados()
{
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
    Valores.back().Redimensionar(FSlots);
}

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
    const qsizetype n = valores.size();
    for (size_t c = 0; c < Valores.size(); ++c)
        Valores[c].Gravar(r.Slot, qsizetype(c) < n ? valores[qsizetype(c)] : QVariant());
}

TnRegistro *TnDadosCDS::NovoRegistroNoFim()
{
    TnRegistro &r = FRegistros.emplace_back();
    r.Id = ProximoId++;
    r.Slot = FSlots++;
    return &r;
}

TnRegistro *TnDadosCDS::NovoRegistro()
{
    quint32 slot;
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
    for (auto &c : Valores)
        c.Gravar(r.Slot, QVariant());
    FLivres.push_back(r.Slot);
    r = TnRegistro();
}

void TnDadosCDS::Esvaziar()
{
    Linhas.clear();
    Apagados.clear();
    Marcas.clear();
    FSlots = 0;
    FLivres.clear();
    for (auto &c : Valores)
        c.Redimensionar(0);
    FRegistros.resize(0);
    DicaConfirmacao = 0;
}

void TnDadosCDS::RestaurarLinhas(TnDadosCDS &&copia)
{
    Valores = std::move(copia.Valores);
    Linhas = std::move(copia.Linhas);
    Apagados = std::move(copia.Apagados);
    FRegistros = std::move(copia.FRegistros);
    FSlots = copia.FSlots;
    FLivres = std::move(copia.FLivres);
    DicaConfirmacao = 0;
}
