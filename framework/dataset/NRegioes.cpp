// Regions as aligned mappings of their own. A fresh one reads as zeros: each
// of its 512 pages is faulted in and zeroed by the kernel when first written
// (a page no row reaches is never taken). A region kept from a load before is
// cleared only where it was written, on pages already in place, just before
// its new holder writes to it. A region given back to the system leaves the
// process at once (the heap may keep a freed block's pages as long as it likes).
//
// The bound: the general list by ledger account of 100,000 assets month by
// month (2.4 million rows) takes 329 regions and holds 314 at its peak; 512
// regions (1 GB) keep a load of that size and more within a run. A pass of it
// faults about 162,000 pages in and peaks at 0.69 GB (216,000 and 0.9 GB when
// fresh regions were heap blocks cleared whole). Kept regions do not raise the
// process's peak: they are what a load held before giving them back, and a
// load asks again for as many, alone and in a row, before any fresh one; they
// wait at most until the run ends. Outside a run, what a closed list gives
// back is not kept past MaximoForaDeExecucao regions (16 MB): the desktop with
// that list closed holds 0.6 GB less (2.4 GB instead of 3.1 GB, the rest free
// memory the heap keeps).

#include "NRegioes.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <new>
#include <sys/mman.h>

namespace {

// n zeroed regions in a row, aligned to their size: a mapping one region
// larger, trimmed at both ends.
char *Mapear(size_t n)
{
    const size_t tamanho = n * NRegioes::Tamanho;
    void *p = mmap(nullptr, tamanho + NRegioes::Tamanho, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (p == MAP_FAILED)
        throw std::bad_alloc();
    char *bloco = static_cast<char *>(p);
    char *inicio = reinterpret_cast<char *>((reinterpret_cast<std::uintptr_t>(bloco) + NRegioes::Tamanho - 1)
                                            & ~std::uintptr_t(NRegioes::Tamanho - 1));
    if (inicio != bloco)
        munmap(bloco, size_t(inicio - bloco));
    if (char *fim = inicio + tamanho; fim != bloco + tamanho + NRegioes::Tamanho)
        munmap(fim, size_t(bloco + tamanho + NRegioes::Tamanho - fim));
    return inicio;
}

void Liberar(char *inicio, size_t n)
{
    munmap(inicio, n * NRegioes::Tamanho);
}

struct TGlobal {
    NRegioes::TGuarda Guarda{NRegioes::MaximoGuardadas};
    std::mutex Trava;
    std::atomic<int> Execucoes{0};
};

// Never destroyed: a dataset freed by a static destructor still gives back.
TGlobal &Global()
{
    static TGlobal *g = new TGlobal;
    return *g;
}

} // namespace

char *NRegioes::Tomar(size_t n)
{
    if (char *guardada = Global().Guarda.Tomar(n))
        return guardada;
    return Mapear(n);
}

void NRegioes::Devolver(char *inicio, size_t n, size_t usado)
{
    TGlobal &g = Global();
    g.Guarda.Devolver(inicio, n, usado, g.Execucoes.load() > 0 ? MaximoGuardadas : MaximoForaDeExecucao);
}

size_t NRegioes::Guardadas()
{
    return Global().Guarda.Quantas();
}

// ---- TGuarda -------------------------------------------------------------------------

NRegioes::TGuarda::TGuarda(size_t maximo) : FMaximo(maximo)
{
    // Devolver allocates nothing (it serves deallocate, which may not throw).
    F.reserve(maximo);
}

char *NRegioes::TGuarda::Tomar(size_t n)
{
    TLivre livre;
    {
        const std::lock_guard trava(FTrava);
        // The last given back first: its pages are the likeliest in the cache.
        auto it = std::find_if(F.rbegin(), F.rend(), [n](const TLivre &l) { return l.Regioes == n; });
        if (it == F.rend())
            return nullptr;
        livre = *it;
        F.erase(std::next(it).base());
        FRegioes -= n;
    }
    std::memset(livre.Inicio, 0, livre.Usado);
    return livre.Inicio;
}

void NRegioes::TGuarda::Devolver(char *inicio, size_t n, size_t usado, size_t limite)
{
    {
        const std::lock_guard trava(FTrava);
        if (FRegioes + n <= std::min(FMaximo, limite)) {
            F.push_back({inicio, n, std::min(usado, n * Tamanho)});
            FRegioes += n;
            return;
        }
    }
    Liberar(inicio, n);
}

void NRegioes::TGuarda::Soltar()
{
    std::vector<TLivre> soltas;
    soltas.reserve(FMaximo);
    {
        const std::lock_guard trava(FTrava);
        F.swap(soltas);
        FRegioes = 0;
    }
    for (const TLivre &l : soltas)
        Liberar(l.Inicio, l.Regioes);
}

size_t NRegioes::TGuarda::Quantas() const
{
    const std::lock_guard trava(FTrava);
    return FRegioes;
}

// ---- TExecucao -----------------------------------------------------------------------

NRegioes::TExecucao::TExecucao()
{
    TGlobal &g = Global();
    const std::lock_guard trava(g.Trava);
    ++g.Execucoes;
}

NRegioes::TExecucao::~TExecucao()
{
    TGlobal &g = Global();
    {
        const std::lock_guard trava(g.Trava);
        if (--g.Execucoes > 0)
            return;
    }
    g.Guarda.Soltar();
}
