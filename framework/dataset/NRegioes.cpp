// Regions mapped by their taker (Linux), or aligned blocks of the heap.

#include "NRegioes.h"

#include <cstdint>
#include <cstring>
#include <new>

#ifdef __linux__
#include <sys/mman.h>
#endif

#ifdef __linux__

char *NRegioes::Tomar(size_t n)
{
    // A region more mapped, the aligned ones kept; nothing touched yet, so
    // they read as zero.
    const size_t bytes = n * Tamanho;
    void *m = mmap(nullptr, bytes + Tamanho, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (m == MAP_FAILED)
        throw std::bad_alloc();
    char *inicio = static_cast<char *>(m);
    char *regiao = reinterpret_cast<char *>((reinterpret_cast<uintptr_t>(inicio) + Tamanho - 1) & ~(Tamanho - 1));
    if (regiao > inicio)
        munmap(inicio, size_t(regiao - inicio));
    munmap(regiao + bytes, Tamanho - size_t(regiao - inicio));
    madvise(regiao, bytes, MADV_HUGEPAGE);
    return regiao;
}

void NRegioes::Devolver(char *inicio, size_t n)
{
    munmap(inicio, n * Tamanho);
}

#else

char *NRegioes::Tomar(size_t n)
{
    char *inicio = static_cast<char *>(::operator new(n * Tamanho, std::align_val_t(Tamanho)));
    std::memset(inicio, 0, n * Tamanho);
    return inicio;
}

void NRegioes::Devolver(char *inicio, size_t)
{
    ::operator delete(inicio, std::align_val_t(Tamanho));
}

#endif
