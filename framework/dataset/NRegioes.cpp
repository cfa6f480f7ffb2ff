// Regions as aligned blocks of the heap: the allocator keeps the pages of
// blocks given back and hands them out again, where a fresh mapping would be
// faulted in and zeroed by the kernel page by page at every load.

#include "NRegioes.h"

#include <cstring>
#include <new>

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
