// The regions of large columns and of the rows' order: each reads as zero and
// is aligned to its size, alone or several in a row; a region given back dirty
// never comes back.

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
