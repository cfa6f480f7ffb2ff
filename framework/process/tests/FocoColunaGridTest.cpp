/*
 * Checks that SetarFocoColunaGrid moves a grid model's current column to the next or previous
 * visible column of its dataset, or along the grid's own column list when it has one, and that it
 * only notifies the grid when the column actually changes.
 */
#include "Kxsfuncoes_u.h"
#include "TnClientDataSet.h"
#include "TnDMPowerParamGrid.h"
#include "TnField.h"

#include <gtest/gtest.h>

TEST(FocoColunaGrid, EnterMovesToTheNeighbouringVisibleColumn)
{
    TnClientDataSet ds;
    ds.AddField(QStringLiteral("CODIGO"), ftInteger);
    ds.AddField(QStringLiteral("OCULTO"), ftInteger)->Visible = false;
    ds.AddField(QStringLiteral("DESCRICAO"), ftString, 40);
    ds.AddField(QStringLiteral("VALOR"), ftFloat);
    ds.CreateDataSet();
    struct Caso {
        const char *coluna;
        bool avancar;
        const char *foco;
    };
    // Each case is start column, direction and expected focus; "descricao" in lower case still
    // finds DESCRICAO, so names match ignoring case.
    const QList<Caso> casos = {
        {"CODIGO", true, "DESCRICAO"},   // the hidden column is skipped
        {"descricao", true, "VALOR"},
        {"DESCRICAO", false, "CODIGO"},
        {"VALOR", true, "VALOR"},        // stays at the ends
        {"CODIGO", false, "CODIGO"},
        {"OCULTO", true, "antes"},       // not a column of the grid: unchanged
        {"INEXISTENTE", false, "antes"},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.coluna);
        // A fresh grid per case keeps one case's focus from leaking into the next.
        TnModeloGrid grid;
        grid.DataSet = &ds;
        // "antes" is not a field name, so it can only survive when the call leaves the focus
        // alone.
        grid.ColunaAtual = QStringLiteral("antes");
        Kxsfuncoes_u::SetarFocoColunaGrid(grid, QString::fromLatin1(c.coluna), c.avancar);
        EXPECT_EQ(grid.ColunaAtual, QString::fromLatin1(c.foco));
    }

    // A grid showing its own list of columns moves along that list.
    TnModeloGrid grid;
    grid.DataSet = &ds;
    // Here the order is VALOR then CODIGO, so moving forward from VALOR lands on CODIGO even
    // though CODIGO comes first among the fields.
    grid.Colunas = {QStringLiteral("VALOR"), QStringLiteral("CODIGO")};
    int avisos = 0;
    grid.AoMudarColunaAtual = [&] { ++avisos; };
    Kxsfuncoes_u::SetarFocoColunaGrid(grid, QStringLiteral("VALOR"), true);
    EXPECT_EQ(grid.ColunaAtual, QStringLiteral("CODIGO"));
    Kxsfuncoes_u::SetarFocoColunaGrid(grid, QStringLiteral("DESCRICAO"), false);
    EXPECT_EQ(grid.ColunaAtual, QStringLiteral("CODIGO"));
    // One notice only: the second call names DESCRICAO, which is outside the grid's list, so the
    // focus stays and no notice is sent.
    EXPECT_EQ(avisos, 1);
}
