#include "TnCargaParalela.h"

#include <algorithm>
#include <cstring>

namespace {

// Lines in the ring (a power of two) and lines handed over, or told loaded, at
// once. A full ring waits until half of it is free: each wait costs a call to
// the system on both sides.
constexpr quint64 Anel = 1024;
constexpr quint64 LinhasPorLote = 64;
// FEntregues when the loading thread is to end; FCarregadas when it failed.
constexpr quint64 Parada = ~quint64(0);
constexpr quint64 Falhou = ~quint64(0);

} // namespace

void TnCargaParalela::TLinha::Real(int coluna, double v)
{
    std::memcpy(&Definir(coluna, cReal), &v, sizeof v);
}

void TnCargaParalela::TLinha::Texto(int coluna, const QString &v)
{
    const auto inicio = quint32(FCaracteres.size());
    FCaracteres.insert(FCaracteres.end(), v.cbegin(), v.cend());
    Definir(coluna, cTexto) = qint64(inicio) | qint64(v.size()) << 32;
}

void TnCargaParalela::TLinha::Limpar(int colunas)
{
    std::fill_n(FTipos, colunas, cNulo);
    FCaracteres.clear();
}

void TnCargaParalela::TLinha::Passar(TnLinhaCarga &l, int colunas) const
{
    for (int c = 0; c < colunas; ++c) {
        const qint64 v = FDados[c];
        switch (FTipos[c]) {
        case cNulo: l.Nulo(c); break;
        case cInteiro: l.Inteiro(c, v); break;
        case cReal: {
            double real;
            std::memcpy(&real, &v, sizeof real);
            l.Real(c, real);
            break;
        }
        case cData: l.Data(c, QDate::fromJulianDay(v)); break;
        case cLogico: l.Logico(c, v != 0); break;
        // The row keeps the text only until its next value: the dataset
        // copies the characters.
        case cTexto: l.Texto(c, QString::fromRawData(FCaracteres.data() + quint32(v), qsizetype(v >> 32))); break;
        case cValor: l.Valor(c, *reinterpret_cast<const QVariant *>(quintptr(v))); break;
        }
    }
}

TnCargaParalela::TnCargaParalela(TnClientDataSet *destino)
    : FDestino(destino), FColunas(int(destino->Colunas().size())), FTipos(Anel * size_t(FColunas)),
      FDados(Anel * size_t(FColunas)), FLinhas(Anel), FLinhaCarga(destino)
{
    for (size_t i = 0; i < Anel; ++i) {
        TLinha &l = FLinhas[i];
        l.FTipos = FTipos.data() + i * size_t(FColunas);
        l.FDados = FDados.data() + i * size_t(FColunas);
        l.FCaracteres.reserve(256);
    }
    FCarregador = std::thread([this] { Carregador(); });
}

TnCargaParalela::~TnCargaParalela()
{
    Parar();
}

TnCargaParalela::TLinha &TnCargaParalela::Nova()
{
    if (FFeitas - FLivresAte >= Anel)
        Esperar(FFeitas - Anel / 2);
    TLinha &l = FLinhas[FFeitas % Anel];
    l.Limpar(FColunas);
    return l;
}

void TnCargaParalela::Carregar()
{
    if (++FFeitas - FAvisadas < LinhasPorLote)
        return;
    Entregar();
    if (FCarregadas.load(std::memory_order_relaxed) == Falhou)
        Esperar(FFeitas);
}

void TnCargaParalela::Concluir()
{
    Esperar(FFeitas);
    Parar();
}

void TnCargaParalela::Entregar()
{
    if (FAvisadas == FFeitas)
        return;
    FAvisadas = FFeitas;
    FEntregues.store(FFeitas, std::memory_order_release);
    FEntregues.notify_one();
}

void TnCargaParalela::Esperar(quint64 linhas)
{
    // What was made goes first, or the loading thread might wait for it.
    Entregar();
    for (;;) {
        const quint64 carregadas = FCarregadas.load(std::memory_order_acquire);
        if (carregadas == Falhou) {
            FCarregador.join();
            std::rethrow_exception(FErro);
        }
        if (carregadas >= linhas) {
            FLivresAte = carregadas;
            return;
        }
        // Told now, the loading thread wakes this one only once they are
        // loaded (each of the two sees the other's write: sequential order).
        FEsperadas.store(linhas);
        if (FCarregadas.load() == carregadas)
            FCarregadas.wait(carregadas, std::memory_order_acquire);
        FEsperadas.store(0, std::memory_order_relaxed);
    }
}

void TnCargaParalela::Parar()
{
    if (!FCarregador.joinable())
        return;
    FEntregues.store(Parada, std::memory_order_release);
    FEntregues.notify_one();
    FCarregador.join();
}

void TnCargaParalela::Carregador()
{
    quint64 carregadas = 0;
    try {
        for (;;) {
            quint64 entregues;
            while ((entregues = FEntregues.load(std::memory_order_acquire)) == carregadas)
                FEntregues.wait(carregadas, std::memory_order_acquire);
            if (entregues == Parada)
                return;
            while (carregadas != entregues) {
                FLinhas[carregadas % Anel].Passar(FLinhaCarga, FColunas);
                FDestino->CarregarLinha(FLinhaCarga);
                if (++carregadas % LinhasPorLote == 0 || carregadas == entregues) {
                    FCarregadas.store(carregadas);
                    const quint64 esperadas = FEsperadas.load();
                    if (esperadas && carregadas >= esperadas)
                        FCarregadas.notify_one();
                    if (FEntregues.load(std::memory_order_relaxed) == Parada)
                        return;
                }
            }
        }
    } catch (...) {
        FErro = std::current_exception();
        FCarregadas.store(Falhou, std::memory_order_release);
        FCarregadas.notify_one();
    }
}
