// The regions of large columns and of the rows' order: each reads as zero and
// is aligned to its size, alone or several in a row; a region given back dirty
// comes back zeroed; how many are kept, and until when.

#include "NRegioes.h"
#include "TnClientDataSet.h"

#include <cstdint>
#include <cstring>
#include <vector>
#include <gtest/gtest.h>

TEST(NRegioes, RegioesZeradasEAlinhadas)
{
    const size_t tamanho = NRegioes::Tamanho;
    const std::vector<char> zeros(3 * tamanho);
    int erradas = 0;
    for (int vez = 0; vez < 3; ++vez)
        for (size_t n : {size_t(1), size_t(3)}) {
            char *r = NRegioes::Tomar(n);
            erradas += reinterpret_cast<uintptr_t>(r) % tamanho != 0 || std::memcmp(r, zeros.data(), n * tamanho) != 0;
            std::memset(r, 0x5A, n * tamanho);
            NRegioes::Devolver(r, n);
        }
    EXPECT_EQ(erradas, 0);
}

// Regions given back are handed out again before fresh ones, for as many in a
// row, zeroed where their last holder wrote (as much as it said it used); no
// more than the bound are kept, and they go back to the heap together.
TEST(NRegioes, DevolvidaVoltaZeradaAteOLimite)
{
    const size_t tamanho = NRegioes::Tamanho;
    const std::vector<char> zeros(3 * tamanho);
    struct Caso {
        size_t Regioes, Escritos, Usado;
    };
    const Caso casos[] = {{1, tamanho, tamanho}, {1, 4099, 4099}, {1, 100, tamanho}, {1, 0, 0},
                          {3, 2 * tamanho + 5, 2 * tamanho + 5}, {3, 3 * tamanho, size_t(-1)}};
    NRegioes::TGuarda guarda(3);
    for (const Caso &c : casos) {
        char *r = NRegioes::Tomar(c.Regioes);
        std::memset(r, 0x5A, c.Escritos);
        guarda.Devolver(r, c.Regioes, c.Usado);
        ASSERT_EQ(guarda.Quantas(), c.Regioes) << c.Escritos;
        EXPECT_EQ(guarda.Tomar(c.Regioes == 1 ? 2 : 1), nullptr) << c.Escritos;
        char *s = guarda.Tomar(c.Regioes);
        EXPECT_EQ(s, r) << c.Escritos;
        EXPECT_EQ(std::memcmp(s, zeros.data(), c.Regioes * tamanho), 0) << c.Escritos;
        NRegioes::Devolver(s, c.Regioes);
    }
    std::vector<char *> regioes;
    for (int i = 0; i < 5; ++i)
        regioes.push_back(NRegioes::Tomar());
    char *varias = NRegioes::Tomar(2);
    guarda.Devolver(varias, 2, 2 * tamanho);
    for (char *r : regioes)
        guarda.Devolver(r, 1, tamanho);
    EXPECT_EQ(guarda.Quantas(), 3u);
    guarda.Soltar();
    EXPECT_EQ(guarda.Quantas(), 0u);
    EXPECT_EQ(guarda.Tomar(), nullptr);
}

// The regions given back are kept through a run of a process and the runs it
// drives, and go back to the system when the outermost ends; outside a run
// (a grid closed) only a few are kept.
TEST(NRegioes, GuardadasAteOFimDaExecucao)
{
    {
        std::vector<char *> lista;
        for (size_t i = 0; i < 3 * NRegioes::MaximoForaDeExecucao; ++i)
            lista.push_back(NRegioes::Tomar());
        for (char *r : lista)
            NRegioes::Devolver(r);
        EXPECT_EQ(NRegioes::Guardadas(), NRegioes::MaximoForaDeExecucao);
        const NRegioes::TExecucao fim;
    }
    EXPECT_EQ(NRegioes::Guardadas(), 0u);
    const size_t tamanho = NRegioes::Tamanho;
    const std::vector<char> zeros(tamanho);
    {
        const NRegioes::TExecucao execucao;
        const size_t antes = NRegioes::Guardadas();
        char *r = NRegioes::Tomar();
        std::memset(r, 0x5A, tamanho);
        NRegioes::Devolver(r);
        EXPECT_EQ(NRegioes::Guardadas(), antes + 1);
        char *s = NRegioes::Tomar();
        EXPECT_EQ(s, r);
        EXPECT_EQ(std::memcmp(s, zeros.data(), tamanho), 0);
        NRegioes::Devolver(s);
        {
            const NRegioes::TExecucao conduzida;
        }
        EXPECT_EQ(NRegioes::Guardadas(), antes + 1);
        char *varias = NRegioes::Tomar(3);
        NRegioes::Devolver(varias, 3, 3 * tamanho);
        EXPECT_EQ(NRegioes::Guardadas(), antes + 4);
    }
    EXPECT_EQ(NRegioes::Guardadas(), 0u);
}

// A dataset whose rows by order outgrow the heap's share (their arrays then in
// regions, reallocated while loading and rebuilt for an index and a copy).
TEST(NRegioes, OrdemDeMuitasLinhas)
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
