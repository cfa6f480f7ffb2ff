// The save dialog's filter from the form a parameter declares.

#include "NarquivoRelatorio.h"

#include <gtest/gtest.h>

TEST(ArquivoRelatorio, DeclaredFiltersBecomeQtFilters)
{
    const struct {
        const char *Declarado;
        const char *Qt;
    } casos[] = {
        {"Filter=Arquivo Texto(*.txt)|*.txt|Todos|*.*", "Arquivo Texto(*.txt);;Todos (*.*)"},
        {"filter=Planilhas|*.csv;*.txt", "Planilhas (*.csv *.txt)"},
        {"Texto (*.txt)|*.txt", "Texto (*.txt)"},
        {"PDF (*.pdf)", "PDF (*.pdf)"},
        {"", ""},
    };
    for (const auto &c : casos)
        EXPECT_EQ(NarquivoRelatorio::FiltroDialogo(QString::fromUtf8(c.Declarado)).toStdString(), c.Qt) << c.Declarado;
}
