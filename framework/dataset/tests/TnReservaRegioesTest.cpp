// The regions of large columns: each reads as zero and is aligned to its size,
// whether it came ready from the reserve or its taker mapped it because the
// reserve was empty; a region given back dirty never comes back.

#include "TnReservaRegioes.h"

#include <cstdint>
#include <cstring>
#include <vector>
#include <gtest/gtest.h>

TEST(TnReservaRegioes, RegioesZeradasDaReservaOuMapeadasNaHora)
{
    using R = TnReservaRegioes;
    const std::vector<char> zeros(R::Tamanho);
    int erradas = 0;
    const auto usar = [&](char *r) {
        erradas += reinterpret_cast<uintptr_t>(r) % R::Tamanho != 0 || std::memcmp(r, zeros.data(), R::Tamanho) != 0;
        std::memset(r, 0x5A, R::Tamanho);
        R::Devolver(r);
    };
    usar(R::Tomar());
    ASSERT_TRUE(R::EsperarCheia(300));
    const R::TEstado cheia = R::Estado();
    // Taken faster than the reserve refills, it runs empty (the taker maps its
    // own) and grows.
    std::vector<char *> tomadas;
    for (size_t i = 0; i < 4 * R::Maximo && R::Estado().Mapeadas == cheia.Mapeadas; ++i)
        tomadas.push_back(R::Tomar());
    const R::TEstado depois = R::Estado();
    for (char *r : tomadas)
        usar(r);
    EXPECT_EQ(erradas, 0);
#ifdef __linux__
    EXPECT_GE(cheia.Prontas, R::Inicial);
    EXPECT_GT(depois.DaReserva, cheia.DaReserva);
    EXPECT_GT(depois.Mapeadas, cheia.Mapeadas);
    EXPECT_GT(depois.Alvo, cheia.Alvo);
#endif
}
