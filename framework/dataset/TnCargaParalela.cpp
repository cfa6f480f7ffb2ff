#include "TnCargaParalela.h"

#include "TnClientDataSetPrivado.h"

#include <algorithm>
#include <chrono>
#include <cstring>

#if defined(__linux__)
#include <sched.h>
#endif

namespace {

// Lines in the ring (a power of two) and lines handed over, or told loaded, at
// once. A full ring waits until half of it is free, and a loading thread that
// has loaded every line handed over waits for a quarter of the ring: each
// wait costs calls to the system on both sides (waking a thread costs more
// than making or loading a few hundred lines).
constexpr quint64 Anel = 1024;
constexpr quint64 LinhasPorLote = 64;
constexpr quint64 LinhasPorDespertar = Anel / 4;
// Loading threads at most, and columns a thread at least.
constexpr qsizetype MaisCarregadores = 4;
constexpr size_t ColunasPorCarregador = 4;
// FEntregues when the loading threads are to end; a thread's Carregadas when it failed.
constexpr quint64 Parada = ~quint64(0);
constexpr quint64 Falhou = ~quint64(0);

// A thread that waits for the other side first looks again for a while (the
// other side usually is a few lines away), then sleeps: waking a sleeping
// thread takes a tenth of a millisecond here and there.
template <class Pronto> bool EsperaCurta(Pronto pronto)
{
    using Relogio = std::chrono::steady_clock;
    const auto limite = Relogio::now() + std::chrono::microseconds(200);
    for (;;) {
        for (int i = 0; i < 64; ++i) {
            if (pronto())
                return true;
#if defined(__x86_64__) || defined(__i386__)
            __builtin_ia32_pause();
#endif
        }
        if (Relogio::now() >= limite)
            return pronto();
    }
}

// The cores this process may run on.
int Nucleos()
{
#if defined(__linux__)
    cpu_set_t nucleos;
    if (sched_getaffinity(0, sizeof nucleos, &nucleos) == 0)
        return CPU_COUNT(&nucleos);
#endif
    return int(std::thread::hardware_concurrency());
}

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

QStringView TnCargaParalela::TLinha::TextoDe(size_t c) const
{
    const qint64 v = FDados[c];
    if (FTipos[c] == cTextoEmprestado)
        return *reinterpret_cast<const QString *>(quintptr(v));
    return {FCaracteres.data() + quint32(v), qsizetype(v >> 32)};
}

void TnCargaParalela::TLinha::Passar(TnLinhaCarga &l, size_t de, size_t ate) const
{
    for (size_t c = de; c < ate; ++c) {
        const qint64 v = FDados[c];
        const int coluna = int(c);
        switch (FTipos[c]) {
        case cNulo: l.Nulo(coluna); break;
        case cInteiro: l.Inteiro(coluna, v); break;
        case cReal: {
            double real;
            std::memcpy(&real, &v, sizeof real);
            l.Real(coluna, real);
            break;
        }
        case cData: l.Data(coluna, QDate::fromJulianDay(v)); break;
        case cLogico: l.Logico(coluna, v != 0); break;
        // The row keeps the text only until its next value: the dataset
        // copies the characters.
        case cTexto:
        case cTextoEmprestado: {
            const QStringView texto = TextoDe(c);
            l.Texto(coluna, QString::fromRawData(texto.data(), texto.size()));
            break;
        }
        case cValor: l.Valor(coluna, *reinterpret_cast<const QVariant *>(quintptr(v))); break;
        }
    }
}

bool TnCargaParalela::TLinha::Acrescentar(size_t c, TnValoresColuna &valores, const TnFieldDef &def) const
{
    const qint64 v = FDados[c];
    switch (FTipos[c]) {
    case cNulo: valores.AcrescentarNulo(); return true;
    case cInteiro:
        if (InteiroCabe(def.DataType, v))
            valores.AcrescentarInteiro(v);
        else if (def.DataType == ftFloat)
            valores.AcrescentarReal(double(v));
        else
            return false;
        return true;
    case cReal: {
        if (def.DataType != ftFloat)
            return false;
        double real;
        std::memcpy(&real, &v, sizeof real);
        valores.AcrescentarReal(real);
        return true;
    }
    case cData:
        if (DataNula(v))
            valores.AcrescentarNulo();
        else if (def.DataType == ftDate)
            valores.AcrescentarInteiro(v);
        else
            return false;
        return true;
    case cLogico:
        if (def.DataType != ftBoolean)
            return false;
        valores.AcrescentarInteiro(v != 0 ? 1 : 0);
        return true;
    case cTexto:
    case cTextoEmprestado: {
        const QStringView texto = TextoDe(c);
        if (!TextoCabe(def, texto.size()))
            return false;
        // An empty text is null.
        if (texto.isEmpty())
            valores.AcrescentarNulo();
        else
            valores.AcrescentarTexto(QString::fromRawData(texto.data(), texto.size()));
        return true;
    }
    case cValor: return false;
    }
    return false;
}

TnCargaParalela::TnCargaParalela(TnClientDataSet *destino, int carregadores)
    : FDestino(destino), FDefinicoes(destino->Colunas()), FColunas(int(FDefinicoes.size())),
      FTipos(Anel * size_t(FColunas)), FDados(Anel * size_t(FColunas)), FLinhas(Anel)
{
    for (size_t i = 0; i < Anel; ++i) {
        TLinha &l = FLinhas[i];
        l.FTipos = FTipos.data() + i * size_t(FColunas);
        l.FDados = FDados.data() + i * size_t(FColunas);
        l.FCaracteres.reserve(256);
    }
    // The columns are shared out in runs so that the threads do about the same
    // work: in the load's measure, a value costs 2, a text 5, a date-time 10,
    // and the rows, which the first thread appends, 15.
    const std::vector<TnFieldDef> &colunas = FDefinicoes;
    if (carregadores <= 0)
        carregadores = int(std::clamp<qsizetype>(Nucleos() - 2, 1, MaisCarregadores));
    carregadores = std::max(1, std::min(carregadores, int(colunas.size() / ColunasPorCarregador)));
    // A slot freed by a deletion is taken line by line (CarregarLinha).
    FPorLinha = !destino->SemSlotLivre();
    if (FPorLinha)
        carregadores = 1;
    const auto peso = [](const TnFieldDef &c) {
        switch (c.DataType) {
        case ftString:
        case ftMemo: return 5;
        case ftDateTime: return 10;
        default: return 2;
        }
    };
    int total = 15, feito = 15;
    for (const TnFieldDef &c : colunas)
        total += peso(c);
    size_t de = 0;
    for (int k = 1; k <= carregadores; ++k) {
        size_t ate = de;
        while (ate < colunas.size() && (k == carregadores || feito * carregadores < total * k))
            feito += peso(colunas[ate++]);
        FCarregadores.push_back(std::make_unique<TCarregador>(destino, de, ate, k == 1));
        de = ate;
    }
    for (auto &c : FCarregadores)
        c->Fio = std::thread([this, &c = *c] { Carregador(c); });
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
    Entregar(false);
    if (AlgumFalhou())
        Esperar(FFeitas);
}

void TnCargaParalela::Concluir()
{
    Esperar(FFeitas);
    Parar();
}

void TnCargaParalela::Entregar(bool todas)
{
    if (FAvisadas != FFeitas) {
        FAvisadas = FFeitas;
        FEntregues.store(FFeitas);
    } else if (!todas) {
        return;
    }
    // A thread waiting for lines is woken once it has its share of the ring
    // to load, or when these are the last for now.
    for (const auto &c : FCarregadores) {
        quint64 alvo = c->Alvo.load();
        if (alvo && (todas || FFeitas >= alvo) && c->Alvo.compare_exchange_strong(alvo, 0))
            c->Alvo.notify_one();
    }
}

bool TnCargaParalela::AlgumFalhou() const
{
    return std::any_of(FCarregadores.cbegin(), FCarregadores.cend(),
                       [](const auto &c) { return c->Carregadas.load(std::memory_order_relaxed) == Falhou; });
}

void TnCargaParalela::Esperar(quint64 linhas)
{
    // What was made goes first, or the loading threads might wait for it:
    // none waits for more lines until this wait ends.
    FEsperando.store(true);
    Entregar(true);
    for (auto &carregador : FCarregadores) {
        TCarregador &c = *carregador;
        for (;;) {
            const quint64 carregadas = c.Carregadas.load(std::memory_order_acquire);
            if (carregadas == Falhou) {
                Parar();
                std::rethrow_exception(c.Erro);
            }
            if (carregadas >= linhas)
                break;
            // Told now, the loading thread wakes this one only once they are
            // loaded (each of the two sees the other's write: sequential order).
            if (EsperaCurta([&] { return c.Carregadas.load(std::memory_order_acquire) != carregadas; }))
                continue;
            c.Esperadas.store(linhas);
            if (c.Carregadas.load() == carregadas)
                c.Carregadas.wait(carregadas, std::memory_order_acquire);
            c.Esperadas.store(0, std::memory_order_relaxed);
        }
    }
    // Another thread may have failed after loading its share.
    for (auto &c : FCarregadores)
        if (c->Carregadas.load(std::memory_order_acquire) == Falhou) {
            Parar();
            std::rethrow_exception(c->Erro);
        }
    FEsperando.store(false, std::memory_order_relaxed);
    FLivresAte = linhas;
}

void TnCargaParalela::Parar()
{
    FEntregues.store(Parada);
    for (const auto &c : FCarregadores) {
        c->Alvo.store(0);
        c->Alvo.notify_one();
    }
    for (auto &c : FCarregadores)
        if (c->Fio.joinable())
            c->Fio.join();
}

void TnCargaParalela::Carregador(TCarregador &c)
{
    quint64 carregadas = 0;
    try {
        for (;;) {
            quint64 entregues = FEntregues.load(std::memory_order_acquire);
            if (entregues == carregadas &&
                EsperaCurta([&] { return FEntregues.load(std::memory_order_acquire) != carregadas; }))
                entregues = FEntregues.load(std::memory_order_acquire);
            if (entregues == carregadas) {
                // It waits for a quarter of the ring, or for any line while the
                // caller waits (each of the two sees the other's write:
                // sequential order); the caller, or Parar, clears Alvo to wake it.
                const quint64 alvo = carregadas + LinhasPorDespertar;
                c.Alvo.store(alvo);
                while (((entregues = FEntregues.load()) == carregadas || (entregues < alvo && !FEsperando.load())) &&
                       c.Alvo.load() == alvo)
                    c.Alvo.wait(alvo);
                c.Alvo.store(0, std::memory_order_relaxed);
                entregues = FEntregues.load(std::memory_order_acquire);
            }
            if (entregues == Parada)
                return;
            while (carregadas != entregues) {
                // A batch: up to the next multiple of LinhasPorLote.
                const quint64 fim = std::min(entregues, (carregadas / LinhasPorLote + 1) * LinhasPorLote);
                if (FPorLinha) {
                    for (; carregadas < fim; ++carregadas) {
                        FLinhas[carregadas % Anel].Passar(c.Linha, 0, size_t(FColunas));
                        FDestino->CarregarLinha(c.Linha);
                    }
                } else {
                    CarregarLote(c, carregadas, fim);
                    carregadas = fim;
                }
                c.Carregadas.store(carregadas);
                const quint64 esperadas = c.Esperadas.load();
                if (esperadas && carregadas >= esperadas)
                    c.Carregadas.notify_one();
                if (FEntregues.load(std::memory_order_relaxed) == Parada)
                    return;
            }
        }
    } catch (...) {
        c.Erro = std::current_exception();
        c.Carregadas.store(Falhou, std::memory_order_release);
        c.Carregadas.notify_one();
    }
}

void TnCargaParalela::CarregarLote(TCarregador &c, quint64 de, quint64 ate)
{
    // Column by column: each column's values go in a run.
    TnDadosCDS &d = *FDestino->P->Dados;
    for (size_t col = c.De; col < c.Ate; ++col) {
        TnValoresColuna &coluna = d.Valores[col];
        const TnFieldDef &def = FDefinicoes[col];
        for (quint64 i = de; i < ate; ++i) {
            const TLinha &l = FLinhas[i % Anel];
            if (!l.Acrescentar(col, coluna, def)) {
                l.Passar(c.Linha, col, col + 1);
                FDestino->AcrescentarColunas(c.Linha, col, col + 1);
            }
        }
    }
    if (c.Registros)
        for (quint64 i = de; i < ate; ++i)
            FDestino->AcrescentarRegistro();
}
