// The plain grid manager: the grid's columns follow the dataset's visible
// fields in field order, with their labels and formats.

#include "TnClientDataSet.h"
#include "TnDMPowerParamGrid.h"
#include "TnField.h"
#include "TnGerenteDBGrid.h"

#include <gtest/gtest.h>

TEST(GerenteDBGrid, OneColumnPerVisibleFieldInFieldOrder)
{
    TnClientDataSet ds;
    // Hidden, so it gets no column and the expected text starts at DataInicial.
    ds.AddField(QStringLiteral("CodigoEmpresa"), ftInteger)->Visible = false;
    // The display label becomes the column's Rotulo; fields without one, like Valor, use their own
    // name.
    ds.AddField(QStringLiteral("DataInicial"), ftDate)->SetDisplayLabel(QStringLiteral("Data Inicial"));
    TnField *valor = ds.AddField(QStringLiteral("Valor"), ftFloat);
    valor->DisplayFormat = QStringLiteral("###,##0.00");
    ds.AddField(QStringLiteral("Descricao"), ftString, 20)->SetDisplayLabel(QStringLiteral("Descrição"));
    ds.CreateDataSet();

    TnModeloGrid grid;
    grid.DataSet = &ds;
    grid.AutoSizeField = QStringLiteral("Descricao");
    TnGerenteDBGrid gerente(&grid);
    gerente.SetAutoSize(true);
    gerente.ConfigurarColunas();
    // Configuring with auto size on is expected to clear the grid's AutoSizeField.
    EXPECT_TRUE(grid.AutoSizeField.isEmpty());

    // Builds "Campo/Rotulo/Formato" per column, joined by '|'; an empty format leaves a trailing
    // slash, as in "DataInicial/Data Inicial/".
    auto texto = [&] {
        QStringList r;
        for (const TnColunaDBGrid &c : gerente.Colunas())
            r << c.Campo + QLatin1Char('/') + c.Rotulo + QLatin1Char('/') + c.Formato;
        return r.join(QLatin1Char('|'));
    };
    const QString esperado = QStringLiteral("DataInicial/Data Inicial/|Valor/Valor/###,##0.00|Descricao/Descrição/");
    EXPECT_EQ(texto(), esperado);
    // The grid's own column list mirrors the manager's columns, by field name and in the same
    // order.
    EXPECT_EQ(grid.Colunas, QStringList({QStringLiteral("DataInicial"), QStringLiteral("Valor"), QStringLiteral("Descricao")}));

    // Configured again (a second run): the same columns, none twice; a field hidden since is left out.
    gerente.ConfigurarColunas();
    EXPECT_EQ(texto(), esperado);
    // Hiding a field after the first run must drop its column on the next configuration.
    ds.FieldByName(QStringLiteral("Valor"))->Visible = false;
    gerente.ConfigurarColunas();
    EXPECT_EQ(grid.Colunas, QStringList({QStringLiteral("DataInicial"), QStringLiteral("Descricao")}));
}

// With no dataset attached, configuring leaves both the manager and the grid without columns.
TEST(GerenteDBGrid, WithoutDatasetNoColumns)
{
    TnModeloGrid grid;
    TnGerenteDBGrid gerente(&grid);
    gerente.ConfigurarColunas();
    EXPECT_TRUE(gerente.Colunas().isEmpty());
    EXPECT_TRUE(grid.Colunas.isEmpty());
}
