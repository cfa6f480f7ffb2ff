// The reserve of regions faulted in ahead of need (Linux), or plain aligned
// blocks of the heap (elsewhere).

#include "TnReservaRegioes.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <cstring>
#include <mutex>
#include <new>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

#ifdef __linux__
#include <pthread.h>
#include <sys/mman.h>
#include <unistd.h>
#endif

#ifdef __linux__

namespace {

constexpr size_t TamanhoRegiao = TnReservaRegioes::Tamanho;

// n fresh regions in a row offered for huge pages: nothing touched yet, so
// they read as zero.
char *Mapear(size_t n = 1)
{
    // A region more mapped, the aligned ones kept.
    const size_t bytes = n * TamanhoRegiao;
    void *m = mmap(nullptr, bytes + TamanhoRegiao, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (m == MAP_FAILED)
        throw std::bad_alloc();
    char *inicio = static_cast<char *>(m);
    char *regiao = reinterpret_cast<char *>((reinterpret_cast<uintptr_t>(inicio) + TamanhoRegiao - 1) & ~(TamanhoRegiao - 1));
    if (regiao > inicio)
        munmap(inicio, size_t(regiao - inicio));
    munmap(regiao + bytes, TamanhoRegiao - size_t(regiao - inicio));
    madvise(regiao, bytes, MADV_HUGEPAGE);
    return regiao;
}

// A zero written to each page: the kernel allocates and zeroes the pages now
// (a huge page at the first write where it gives one), and the region still
// reads as zero.
void Tocar(char *regiao)
{
    static const size_t pagina = size_t(sysconf(_SC_PAGESIZE));
    for (size_t i = 0; i < TamanhoRegiao; i += pagina)
        static_cast<volatile char *>(regiao)[i] = 0;
}

struct TReserva {
    std::condition_variable Acordar; // the filler: regions wanted, or the end
    std::condition_variable Cheia;   // EsperarCheia
    std::vector<char *> Prontas;
    size_t Alvo = 0;
    size_t DaReserva = 0;
    size_t Mapeadas = 0;
    bool Parar = false;
    std::thread Enchedor;
};

// Regions mapped by one call of the filler, at most.
constexpr size_t Lote = 8;

// Time without takers after which the reserve gives its regions back.
constexpr auto Ociosa = std::chrono::seconds(2);

std::mutex GTrava;              // guards everything below and the reserve
TReserva *GReserva = nullptr;   // made at the first region asked for
bool GEncerrada = false;        // the process is ending, or the thread could not start

void Encher(TReserva *r)
{
    pthread_setname_np(pthread_self(), "vexa-regioes");
    std::unique_lock l(GTrava);
    while (!r->Parar) {
        if (r->Prontas.size() < r->Alvo) {
            // Several mapped at once (each mapping call holds the process's
            // address space against the page faults of the other threads),
            // each put in the reserve as soon as its pages are in.
            const size_t lote = std::min(r->Alvo - r->Prontas.size(), Lote);
            l.unlock();
            char *inicio = nullptr;
            try {
                inicio = Mapear(lote);
            } catch (const std::bad_alloc &) {
            }
            if (!inicio) {
                l.lock();
                r->Alvo = r->Prontas.size(); // no address space left: takers map their own
                continue;
            }
            for (size_t i = 0; i < lote; ++i) {
                Tocar(inicio + i * TamanhoRegiao);
                l.lock();
                r->Prontas.push_back(inicio + i * TamanhoRegiao);
                l.unlock();
            }
            l.lock();
            continue;
        }
        r->Cheia.notify_all();
        const auto pedidas = [r] { return r->Parar || r->Prontas.size() < r->Alvo; };
        // Any region taken wakes it, so a wait that runs out means no taker for that long.
        if (r->Acordar.wait_for(l, Ociosa, pedidas))
            continue;
        for (char *p : r->Prontas)
            munmap(p, TamanhoRegiao);
        r->Prontas.clear();
        r->Alvo = 0;
        r->Acordar.wait(l, pedidas);
    }
}

// Stops the thread and gives the reserve back when the process ends (static
// objects are destroyed in exit(), after main returns: Qt's application object
// is gone by then); a region asked for afterwards is mapped by its taker.
struct TFim {
    ~TFim()
    {
        TReserva *r;
        {
            std::lock_guard l(GTrava);
            GEncerrada = true;
            r = std::exchange(GReserva, nullptr);
            if (!r)
                return;
            r->Parar = true;
            r->Acordar.notify_one();
            r->Cheia.notify_all();
        }
        r->Enchedor.join();
        for (char *p : r->Prontas)
            munmap(p, TamanhoRegiao);
        delete r;
    }
};
TFim GFim;

// A child made by fork() has no filler thread: it maps its own regions, and
// its exit has no thread to wait for.
void AntesDoFork()
{
    GTrava.lock();
}
void DepoisDoForkNoPai()
{
    GTrava.unlock();
}
void DepoisDoForkNoFilho()
{
    GReserva = nullptr;
    GEncerrada = true;
    GTrava.unlock();
}

// The reserve, started at the first call (GTrava held); none once the process ends.
TReserva *Reserva()
{
    if (!GReserva && !GEncerrada) {
        auto *r = new TReserva;
        try {
            r->Enchedor = std::thread(Encher, r);
            GReserva = r;
            pthread_atfork(AntesDoFork, DepoisDoForkNoPai, DepoisDoForkNoFilho);
        } catch (const std::system_error &) {
            delete r;
            GEncerrada = true;
        }
    }
    return GReserva;
}

// Up to n ready regions into prontas; the rest counted as mapped by the taker.
size_t Retirar(size_t n, char **prontas)
{
    std::lock_guard l(GTrava);
    TReserva *r = Reserva();
    if (!r)
        return 0;
    const size_t k = std::min(n, r->Prontas.size());
    for (size_t i = 0; i < k; ++i) {
        prontas[i] = r->Prontas.back();
        r->Prontas.pop_back();
    }
    r->DaReserva += k;
    r->Mapeadas += n - k;
    // Grows while found empty.
    r->Alvo = r->Alvo == 0 ? TnReservaRegioes::Inicial : k == n ? r->Alvo : std::min(2 * r->Alvo, TnReservaRegioes::Maximo);
    r->Acordar.notify_one();
    return k;
}

} // namespace

char *TnReservaRegioes::Tomar()
{
    char *regiao;
    return Retirar(1, &regiao) ? regiao : Mapear();
}

char *TnReservaRegioes::TomarContiguas(size_t n)
{
    if (n == 1)
        return Tomar();
    std::vector<char *> prontas(n);
    char *inicio = Mapear(n);
    const size_t k = Retirar(n, prontas.data());
    // The ready regions' pages moved to the front (where the taker writes first):
    // what stood there was never touched.
    for (size_t i = 0; i < k; ++i)
        if (mremap(prontas[i], Tamanho, Tamanho, MREMAP_MAYMOVE | MREMAP_FIXED, inicio + i * Tamanho) == MAP_FAILED)
            munmap(prontas[i], Tamanho);
    return inicio;
}

void TnReservaRegioes::Devolver(char *regiao)
{
    munmap(regiao, Tamanho);
}

void TnReservaRegioes::DevolverContiguas(char *inicio, size_t n)
{
    munmap(inicio, n * Tamanho);
}

TnReservaRegioes::TEstado TnReservaRegioes::Estado()
{
    std::lock_guard l(GTrava);
    TEstado e;
    if (const TReserva *r = GReserva) {
        e.Prontas = r->Prontas.size();
        e.Alvo = r->Alvo;
        e.DaReserva = r->DaReserva;
        e.Mapeadas = r->Mapeadas;
    }
    return e;
}

bool TnReservaRegioes::EsperarCheia(int segundos)
{
    std::unique_lock l(GTrava);
    TReserva *r = GReserva;
    if (!r)
        return true;
    return r->Cheia.wait_for(l, std::chrono::seconds(segundos),
                             [r] { return r->Parar || r->Prontas.size() >= r->Alvo; });
}

#else

char *TnReservaRegioes::Tomar()
{
    return TomarContiguas(1);
}

void TnReservaRegioes::Devolver(char *regiao)
{
    ::operator delete(regiao, std::align_val_t(Tamanho));
}

char *TnReservaRegioes::TomarContiguas(size_t n)
{
    char *inicio = static_cast<char *>(::operator new(n * Tamanho, std::align_val_t(Tamanho)));
    std::memset(inicio, 0, n * Tamanho);
    return inicio;
}

void TnReservaRegioes::DevolverContiguas(char *inicio, size_t)
{
    ::operator delete(inicio, std::align_val_t(Tamanho));
}

TnReservaRegioes::TEstado TnReservaRegioes::Estado()
{
    return {};
}

bool TnReservaRegioes::EsperarCheia(int)
{
    return true;
}

#endif
