#pragma once
// The 2 MB regions that the large columns of datasets take their blocks from
// (TnRegioes), and their large arrays of rows (TnAlocadorGrande): zeroed
// blocks of the heap aligned to their size.

#include <cstddef>
#include <memory>

namespace NRegioes {

constexpr size_t Tamanho = size_t(2) << 20;

// n zeroed regions in a row, aligned to Tamanho, and their giving back.
char *Tomar(size_t n = 1);
void Devolver(char *inicio, size_t n = 1);

} // namespace NRegioes

// An allocator of arrays of plain values that grow large (the rows of a
// dataset by order): from a region's size up, whole regions in a row; smaller
// ones from the heap.
template <class T>
struct TnAlocadorGrande {
    using value_type = T;
    TnAlocadorGrande() = default;
    template <class U>
    TnAlocadorGrande(const TnAlocadorGrande<U> &) noexcept
    {
    }
    T *allocate(size_t n)
    {
        if (n * sizeof(T) < NRegioes::Tamanho)
            return std::allocator<T>().allocate(n);
        return reinterpret_cast<T *>(NRegioes::Tomar(Regioes(n)));
    }
    void deallocate(T *p, size_t n) noexcept
    {
        if (n * sizeof(T) < NRegioes::Tamanho)
            std::allocator<T>().deallocate(p, n);
        else
            NRegioes::Devolver(reinterpret_cast<char *>(p), Regioes(n));
    }
    friend bool operator==(const TnAlocadorGrande &, const TnAlocadorGrande &) { return true; }

private:
    static size_t Regioes(size_t n) { return (n * sizeof(T) + NRegioes::Tamanho - 1) / NRegioes::Tamanho; }
};
