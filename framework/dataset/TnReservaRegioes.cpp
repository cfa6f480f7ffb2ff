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

// A fresh region offered for huge pages: nothing touched yet, so it reads as zero.
char *Mapear()
{
    // Twice the size mapped, the aligned region kept.
    void *m = mmap(nullptr, 2 * TamanhoRegiao, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (m == MAP_FAILED)
        throw std::bad_alloc();
    char *inicio = static_cast<char *>(m);
    char *regiao = reinterpret_cast<char *>((reinterpret_cast<uintptr_t>(inicio) + TamanhoRegiao - 1) & ~(TamanhoRegiao - 1));
    if (regiao > inicio)
        munmap(inicio, size_t(regiao - inicio));
    munmap(regiao + TamanhoRegiao, TamanhoRegiao - size_t(regiao - inicio));
    madvise(regiao, TamanhoRegiao, MADV_HUGEPAGE);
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
            l.unlock();
            char *regiao = nullptr;
            try {
                regiao = Mapear();
                Tocar(regiao);
            } catch (const std::bad_alloc &) {
            }
            l.lock();
            if (regiao)
                r->Prontas.push_back(regiao);
            else
                r->Alvo = r->Prontas.size(); // no address space left: takers map their own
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

} // namespace

char *TnReservaRegioes::Tomar()
{
    {
        std::lock_guard l(GTrava);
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
        if (TReserva *r = GReserva) {
            char *regiao = nullptr;
            if (!r->Prontas.empty()) {
                regiao = r->Prontas.back();
                r->Prontas.pop_back();
                ++r->DaReserva;
            } else {
                ++r->Mapeadas;
            }
            // Grows while found empty.
            r->Alvo = r->Alvo == 0 ? Inicial : regiao ? r->Alvo : std::min(2 * r->Alvo, Maximo);
            r->Acordar.notify_one();
            if (regiao)
                return regiao;
        }
    }
    return Mapear();
}

void TnReservaRegioes::Devolver(char *regiao)
{
    munmap(regiao, Tamanho);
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
    char *regiao = static_cast<char *>(::operator new(Tamanho, std::align_val_t(Tamanho)));
    std::memset(regiao, 0, Tamanho);
    return regiao;
}

void TnReservaRegioes::Devolver(char *regiao)
{
    ::operator delete(regiao, std::align_val_t(Tamanho));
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
