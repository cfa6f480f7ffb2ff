// The consult grid with inactive rows over a small dataset: hidden until the
// user asks, only them on request, the dataset as it was once closed.

#include "TnClientDataSet.h"
#include "TnFormModelo.h"
#include "TnFrmConGridInativo.h"

#include <QCheckBox>
#include <gtest/gtest.h>

namespace {

// Five rows where BAIXADO "1" marks codes 2 and 4. Code 3 has a null BAIXADO and is still shown
// with the active rows ("1,3,5").
struct Itens {
    Itens()
    {
        ds.AddField(QStringLiteral("CODIGO"), ftLargeint);
        ds.AddField(QStringLiteral("BAIXADO"), ftString, 1);
        ds.CreateDataSet();
        const QVariant nulo;
        const QList<QPair<int, QVariant>> linhas = {
            {1, QStringLiteral("0")}, {2, QStringLiteral("1")}, {3, nulo}, {4, QStringLiteral("1")}, {5, QStringLiteral("0")}};
        for (const auto &[codigo, baixado] : linhas) {
            ds.Append();
            ds.FieldByName(QStringLiteral("CODIGO"))->SetAsInteger(codigo);
            ds.FieldByName(QStringLiteral("BAIXADO"))->SetValue(baixado);
            ds.Post();
        }
    }
    TnClientDataSet ds;
};

// Joins column 0 of each row the model currently shows, e.g. "1,3,5".
QString Linhas(const TnFormModelo &m)
{
    QStringList r;
    for (int i = 0; i < m.LinhaCount(); ++i)
        r << m.Celula(i, 0);
    return r.join(QLatin1Char(','));
}

} // namespace

TEST(ConGridInativo, InactiveRowsHiddenUntilAskedOrAlone)
{
    Itens itens;
    TnFormModelo m(&itens.ds);
    {
        TnFrmConGridInativo w(&m);
        w.FormCreate();
        // With type 2, field "Baixado" (matched to BAIXADO despite the case) and filter "1", rows
        // whose value is "1" are hidden until the checkbox is ticked.
        w.SetTipo(2);
        w.SetCampoString(QStringLiteral("Baixado"));
        w.SetFiltroString(QStringLiteral("1"));
        EXPECT_EQ(Linhas(m), QStringLiteral("1,3,5"));
        EXPECT_FALSE(w.ChkMostrarInativos()->isHidden());
        EXPECT_FALSE(w.ChkMostrarInativos()->isChecked());

        w.ChkMostrarInativos()->setChecked(true);
        EXPECT_TRUE(w.MostrarInativos());
        EXPECT_EQ(Linhas(m), QStringLiteral("1,2,3,4,5"));

        // Only the inactive rows 2 and 4 remain, and the checkbox is hidden since it no longer
        // applies.
        w.SetSomenteInativos(true);
        EXPECT_EQ(Linhas(m), QStringLiteral("2,4"));
        EXPECT_TRUE(w.ChkMostrarInativos()->isHidden());

        // The row chosen stays current once the form is gone.
        ASSERT_TRUE(m.IrParaLinha(1));
    }
    // Row 1 of the "2,4" view is code 4. Once the form leaves scope, the dataset is unfiltered
    // again with all 5 records, and code 4 is still current.
    EXPECT_FALSE(itens.ds.Filtered());
    EXPECT_EQ(itens.ds.RecordCount(), 5);
    EXPECT_EQ(itens.ds.FieldByName(QStringLiteral("CODIGO"))->AsInteger(), 4);
}
