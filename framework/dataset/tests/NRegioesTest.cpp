// The regions of large columns and of the rows' order: each reads as zero and
// is aligned to its size, whether it came ready from the reserve or its taker
// mapped it because the reserve was empty; a region given back dirty never
// comes back.

#include "TnClientDataSet.h"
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
    // Several in a row: the ready ones first, then fresh ones.
    ASSERT_TRUE(R::EsperarCheia(300));
    const R::TEstado antes = R::Estado();
    const size_t n = antes.Prontas + 2;
    char *seguidas = R::TomarContiguas(n);
    const R::TEstado apos = R::Estado();
    for (size_t i = 0; i < n; ++i)
        erradas += std::memcmp(seguidas + i * R::Tamanho, zeros.data(), R::Tamanho) != 0;
    std::memset(seguidas, 0x5A, n * R::Tamanho);
    R::DevolverContiguas(seguidas, n);
    EXPECT_EQ(erradas, 0);
#ifdef __linux__
    EXPECT_EQ(apos.DaReserva - antes.DaReserva, antes.Prontas);
    EXPECT_GE(cheia.Prontas, R::Inicial);
    EXPECT_GT(depois.DaReserva, cheia.DaReserva);
    EXPECT_GT(depois.Mapeadas, cheia.Mapeadas);
    EXPECT_GT(depois.Alvo, cheia.Alvo);
#endif
}

// A dataset whose rows by order outgrow the heap's share (their arrays then in
// regions, reallocated while loading and rebuilt for an index and a copy).
TEST(TnReservaRegioes, OrdemDeMuitasLinhas)
{
    const int n = 300001;
    const auto codigo = [n](int i) { return (qint64(i) * 7919) % n; };
    TnClientDataSet ds;
    ds.FieldDefs()->Add(QStringLiteral("CODIGO"), ftInteger);
    ds.CreateDataSet();
    ds.IniciarCarga();
    for (int i = 0; i < n; ++i)
        ds.CarregarLinha({codigo(i)});
    ds.FinalizarCarga();
    TnField *f = ds.FieldByName(QStringLiteral("CODIGO"));
    ds.Last();
    EXPECT_EQ(f->AsInteger(), codigo(n - 1));
    ds.SetIndexFieldNames(QStringLiteral("CODIGO"));
    int fora = 0, i = 0;
    for (ds.First(); !ds.Eof(); ds.Next())
        fora += f->AsInteger() != i++;
    EXPECT_EQ(fora, 0);
    EXPECT_EQ(i, n);
    ASSERT_TRUE(ds.Locate(QStringLiteral("CODIGO"), n - 1));
    ds.Delete();
    TnClientDataSet copia;
    copia.CopiarDados(&ds);
    EXPECT_EQ(copia.RecordCount(), n - 1);
    EXPECT_FALSE(copia.Locate(QStringLiteral("CODIGO"), n - 1));
    EXPECT_TRUE(copia.Locate(QStringLiteral("CODIGO"), n - 2));
}
