#pragma once
// The 2 MB regions that the large columns of datasets take their blocks from
// (TnRegioes), and their large arrays of rows (TnAlocadorGrande), zeroed and
// aligned to their size.
//
// On Linux the first write to a fresh region makes the kernel allocate and zero
// its pages (one huge page where it can), and the thread that writes waits for
// that. So the process keeps a small reserve of regions whose pages are already
// there, filled by a thread of its own: a dataset loading many rows takes them
// ready and the zeroing runs beside it. The reserve and its thread start with
// the first region asked for (small datasets never ask); it starts at a few
// regions and grows while the takers find it empty, up to a cap; after a while
// without takers it gives its regions back to the system. At exit the thread is
// stopped and the regions still in the reserve are given back. Elsewhere each
// region is mapped (and zeroed) when asked for.

#include <cstddef>
#include <memory>

class TnReservaRegioes {
public:
    static constexpr size_t Tamanho = size_t(2) << 20;
    // Regions kept ready: at first, and at most.
    static constexpr size_t Inicial = 8;
    static constexpr size_t Maximo = 32;

    // A zeroed region of Tamanho bytes, aligned to Tamanho: from the reserve
    // when it has one, else mapped here.
    static char *Tomar();
    // Gives a region taken by Tomar back to the system.
    static void Devolver(char *regiao);
    // n regions in a row (the ready ones first), and their giving back.
    static char *TomarContiguas(size_t n);
    static void DevolverContiguas(char *inicio, size_t n);

    // What the reserve has done so far (for tests and measurements).
    struct TEstado {
        size_t Prontas = 0;       // regions ready now
        size_t Alvo = 0;          // regions it fills up to (0: not asked for since it last emptied)
        size_t DaReserva = 0;     // regions taken ready
        size_t Mapeadas = 0;      // regions mapped by their taker (the reserve was empty)
    };
    static TEstado Estado();
    // Waits until the reserve holds its target (at once when it has none or
    // keeps none on this system); false when that took longer than the seconds.
    static bool EsperarCheia(int segundos);

    TnReservaRegioes() = delete;
};

// An allocator of arrays of plain values that grow large (the rows of a
// dataset by order): from a region's size up, whole regions in a row, the
// first of them already faulted in; smaller ones from the heap.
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
        if (n * sizeof(T) < TnReservaRegioes::Tamanho)
            return std::allocator<T>().allocate(n);
        return reinterpret_cast<T *>(TnReservaRegioes::TomarContiguas(Regioes(n)));
    }
    void deallocate(T *p, size_t n) noexcept
    {
        if (n * sizeof(T) < TnReservaRegioes::Tamanho)
            std::allocator<T>().deallocate(p, n);
        else
            TnReservaRegioes::DevolverContiguas(reinterpret_cast<char *>(p), Regioes(n));
    }
    friend bool operator==(const TnAlocadorGrande &, const TnAlocadorGrande &) { return true; }

private:
    static size_t Regioes(size_t n) { return (n * sizeof(T) + TnReservaRegioes::Tamanho - 1) / TnReservaRegioes::Tamanho; }
};
