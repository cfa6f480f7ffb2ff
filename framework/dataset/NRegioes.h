#pragma once
// The 2 MB regions that the large columns of datasets take their blocks from
// (TnRegioes), and their large arrays of rows (TnAlocadorGrande): zeroed
// blocks of the heap aligned to their size.
//
// Regions are mapped from the system each on its own, so that one given back
// to it leaves the process at once. Regions given back during the run of a
// process (TExecucao) are kept (TGuarda) and handed out again, zeroed where
// they were written, before fresh ones are mapped; what is kept goes back to
// the system when the outermost run ends. A list emptied and loaded again in a
// run, or run again by it, takes the pages of the last load instead of
// faulting fresh ones in. Outside a run (a grid closed on the desktop) no more
// than a few are kept: the rest go back at once.

#include <cstddef>
#include <memory>
#include <mutex>
#include <vector>

namespace NRegioes {

constexpr size_t Tamanho = size_t(2) << 20;
// The regions kept at most during a run (why so many: NRegioes.cpp), and
// outside any run.
constexpr size_t MaximoGuardadas = 512;
constexpr size_t MaximoForaDeExecucao = 8;

// n zeroed regions in a row, aligned to Tamanho, and their giving back; usado
// is how many bytes from the start may have been written (the rest still reads
// as zero), all of them when not told.
char *Tomar(size_t n = 1);
void Devolver(char *inicio, size_t n = 1, size_t usado = size_t(-1));

// Regions given back, alone or several in a row, up to a number of regions,
// to be handed out again for as many in a row. The lock serves a dataset freed
// on a thread of its own (a test's).
class TGuarda {
public:
    explicit TGuarda(size_t maximo);
    ~TGuarda() { Soltar(); }
    TGuarda(const TGuarda &) = delete;
    TGuarda &operator=(const TGuarda &) = delete;
    // n regions in a row kept, zeroed; null when none are.
    char *Tomar(size_t n = 1);
    // Keeps the n regions, or gives them back to the system when keeping them
    // would pass maximo (or limite, when smaller).
    void Devolver(char *inicio, size_t n, size_t usado, size_t limite = size_t(-1));
    // Everything kept goes back to the system.
    void Soltar();
    // The regions kept.
    size_t Quantas() const;

private:
    struct TLivre {
        char *Inicio;
        size_t Regioes;
        size_t Usado;
    };
    mutable std::mutex FTrava;
    std::vector<TLivre> F;
    size_t FRegioes = 0;
    const size_t FMaximo;
};

// The regions kept by Tomar and Devolver.
size_t Guardadas();

// The run of a process: when the outermost one ends, what Devolver kept goes
// back to the system.
class TExecucao {
public:
    TExecucao();
    ~TExecucao();
    TExecucao(const TExecucao &) = delete;
    TExecucao &operator=(const TExecucao &) = delete;
};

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
            NRegioes::Devolver(reinterpret_cast<char *>(p), Regioes(n), n * sizeof(T));
    }
    friend bool operator==(const TnAlocadorGrande &, const TnAlocadorGrande &) { return true; }

private:
    static size_t Regioes(size_t n) { return (n * sizeof(T) + NRegioes::Tamanho - 1) / NRegioes::Tamanho; }
};
