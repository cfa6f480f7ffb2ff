// The item registers: the charge percentages refused in a calculated period or
// before the item (only the first day counted on a delete), an import that
// skips the checks, the write-off stamps, and the header's numbering.

#include "Nutilform.h"
#include "TnClientDataSet.h"
#include "TnDMClientDataSet.h"
#include "TnField.h"
#include "VexaDMPatrimonioObjPerc_U.h"
#include "VexaItensCabecalhoTeste.h"

#include <gtest/gtest.h>

using namespace VexaTest;

namespace {

// Fixture for the item register modules; each test opens a module by class name and drives its
// dataset row by row.
class RegistrosItem : public ItensCabecalho {
protected:
    // Opens a fresh module of the named class; the returned pointer owns it, and the pointers that
    // Modulo and F hand out are borrowed from it.
    TnDMPtr Abrir(const char *classe)
    {
        TnDMPtr dm = Nutilform::CriarDMNovo(QLatin1String(classe));
        Modulo(dm)->Abrir();
        return dm;
    }
    // qobject_cast gives null when the module is not a TnDMClientDataSet, and F chains straight
    // through this result.
    static TnDMClientDataSet *Modulo(const TnDMPtr &dm) { return qobject_cast<TnDMClientDataSet *>(dm.get()); }
    static TnField *F(const TnDMPtr &dm, const char *campo)
    {
        return Modulo(dm)->nClientDataSet()->FieldByName(QLatin1String(campo));
    }
    // A percentage row of item 1; the refusal, if any (the row left as it was).
    static TErro Percentual(const TnDMPtr &dm, const QDate &inicio, const QDate &fim)
    {
        // Always writes company 1, item 1 and 30 percent, so the cases differ only by their two
        // dates.
        TnClientDataSet *ds = Modulo(dm)->nClientDataSet();
        ds->Append();
        F(dm, "CODIGOEMPRESA")->SetAsInteger(1);
        F(dm, "CODIGOPATRIMONIOOBJCTB")->SetAsLargeInt(1);
        F(dm, "DATAINICIAL")->SetAsDate(inicio);
        F(dm, "DATAFINAL")->SetAsDate(fim);
        F(dm, "PERCENTUAL")->SetAsFloat(30);
        // ErroDe catches the refusal raised by Post and turns it into a TErro, or SemErro when the
        // post passes.
        const TErro erro = ErroDe([ds] { ds->Post(); });
        // A refused Post leaves the row in insert state; cancelling it keeps that row out of the
        // table and frees the dataset for the next Append.
        if (ds->State() != dsBrowse)
            ds->Cancel();
        return erro;
    }
};

// The refusal on an insert whose initial date falls in a calculated period; NaFinal is the same
// for the final date.
const TErro NaInicial = Erro("Já foi efetuada a apuração no período da data inicial. Exclua a apuração para poder "
                             "cadastrar esta data.",
                             "DATAINICIAL");
const TErro NaFinal = Erro("Já foi efetuada a apuração no período da data final. Exclua a apuração para poder "
                           "cadastrar esta data.",
                           "DATAFINAL");

} // namespace

TEST_F(RegistrosItem, PercentualRecusadoEmPeriodoApuradoOuAntesDoItem)
{
    // Only March 2026 is calculated, so a date is refused only when it falls between 1 and 31
    // March.
    Apurado(D(1, 3, 2026), D(31, 3, 2026));
    TnDMPtr dm = Abrir("TVexaDMPatrimonioObjPerc");
    struct Caso {
        QDate Inicio, Fim;
        TErro Esperado;
    };
    // Tracing the cases against March: 15/3 is inside, so the initial date is refused; 1/2 is
    // outside but 31/3 is inside, so the final date is refused; 31/3 and 1/3 are both inside and
    // the initial date is reported.
    const QList<Caso> casos = {
        {D(15, 3, 2026), D(30, 6, 2026), NaInicial},
        {D(1, 2, 2026), D(31, 3, 2026), NaFinal},
        // The initial date is tested before the final one.
        {D(31, 3, 2026), D(1, 3, 2026), NaInicial},
        {D(9, 1, 2026), D(31, 1, 2026),
         Erro("A Data Inicial não pode ser anterior à data de cadastro do item.", "DATAINICIAL")},
        // A range over the calculated period, and a final date before the initial one, pass.
        {D(1, 2, 2026), D(30, 4, 2026), SemErro},
        {D(1, 5, 2026), D(1, 4, 2026), SemErro},
    };
    // The initial date is streamed into each failure message so the failing case can be
    // identified.
    for (const Caso &c : casos)
        EXPECT_EQ(Percentual(dm, c.Inicio, c.Fim), c.Esperado) << c.Inicio.toString().toStdString();
    // Once the calculation is removed, the refused row is accepted.
    Sql(QStringLiteral("delete from PERIODOAPURADOPAT"));
    // With no calculated period left, the row that was refused earlier now posts.
    EXPECT_EQ(Percentual(dm, D(15, 3, 2026), D(30, 6, 2026)), SemErro);
    // Only the two passing cases and this last row are stored, ordered by initial date. This shows
    // that every refused row was cancelled rather than saved.
    EXPECT_EQ(Linhas(QStringLiteral("select DATAINICIAL, DATAFINAL, PERCENTUAL from PATRIMONIOOBJPERC order by 1")).toStdString(),
              "2026-02-01|2026-04-30|30\n2026-03-15|2026-06-30|30\n2026-05-01|2026-04-01|30");
}

TEST_F(RegistrosItem, ExclusaoTestaSoADataInicial)
{
    // The first row starts inside March. The second starts on 1 February but ends on 15 March,
    // inside the calculated period.
    Inserir("PATRIMONIOOBJPERC", {"CODIGOEMPRESA", "CODIGOPATRIMONIOOBJCTB", "DATAINICIAL", "DATAFINAL", "PERCENTUAL"},
            {{1, 1, D(1, 3, 2026), D(31, 3, 2026), 20}, {1, 1, D(1, 2, 2026), D(15, 3, 2026), 25}});
    Apurado(D(1, 3, 2026), D(31, 3, 2026));
    TnDMPtr dm = Abrir("TVexaDMPatrimonioObjPerc");
    TnClientDataSet *ds = Modulo(dm)->nClientDataSet();
    // ASSERT stops the test if the row is missing, so Delete never acts on whatever row the cursor
    // happens to be on.
    ASSERT_TRUE(ds->Locate(QStringLiteral("DATAINICIAL"), D(1, 3, 2026)));
    EXPECT_EQ(ErroDe([ds] { ds->Delete(); }),
              Erro("Já foi efetuada a apuração no período da data inicial. Exclua a apuração para poder excluir este "
                   "registro.",
                   "DATAINICIAL"));
    ASSERT_TRUE(ds->Locate(QStringLiteral("DATAINICIAL"), D(1, 2, 2026)));
    // This row's final date is in March, yet the delete passes, because a delete checks only the
    // initial date.
    EXPECT_EQ(ErroDe([ds] { ds->Delete(); }), SemErro);
    EXPECT_EQ(Linhas(QStringLiteral("select DATAINICIAL from PATRIMONIOOBJPERC")), "2026-03-01");
}

// Import is the path with no date checks: 1 January is before the item and 15 March is in the
// calculated period, yet the import reports one record.
TEST_F(RegistrosItem, ImportacaoPulaAsVerificacoesECarimbaOrigem3)
{
    Apurado(D(1, 3, 2026), D(31, 3, 2026));
    // Before the item and in the calculated period: imported all the same.
    EXPECT_EQ(TnDMClientDataSet::ImportarRegistros(
                  QStringLiteral("TVexaDMPatrimonioObjPerc"),
                  {{{QStringLiteral("CODIGOEMPRESA"), 1}, {QStringLiteral("CODIGOPATRIMONIOOBJCTB"), 1},
                    {QStringLiteral("DATAINICIAL"), D(1, 1, 2026)}, {QStringLiteral("DATAFINAL"), D(15, 3, 2026)},
                    {QStringLiteral("PERCENTUAL"), 30}}}),
              1);
    // The user and time are the import's own, whatever the file says.
    EXPECT_EQ(TnDMClientDataSet::ImportarRegistros(
                  QStringLiteral("TVexaDMPatrimonioObjBaixa"),
                  {{{QStringLiteral("CODIGOEMPRESA"), 1}, {QStringLiteral("CODIGOESTAB"), 1},
                    {QStringLiteral("CODIGOPATRIMONIOOBJCTB"), 2}, {QStringLiteral("CONTACTB"), 201},
                    {QStringLiteral("SEQ"), 1}, {QStringLiteral("TIPOBAIXA"), 1},
                    {QStringLiteral("DATABAIXA"), D(20, 2, 2026)}, {QStringLiteral("QUANTIDADE"), 1},
                    {QStringLiteral("VALORPATRIMONIO"), 500}, {QStringLiteral("QUANTIDADEBAIXA"), 1},
                    {QStringLiteral("VALORBAIXA"), 500}, {QStringLiteral("CODIGOUSUARIO"), 7}}}),
              1);
    EXPECT_EQ(Linhas(QStringLiteral("select DATAINICIAL from PATRIMONIOOBJPERC")).toStdString(), "2026-01-01");
    // The file carried user 7, but the stored row has user 1 and origin 3, the import's own
    // stamps.
    EXPECT_EQ(Linhas(QStringLiteral("select SEQ, CODIGOUSUARIO, ORIGEMDADO from PATRIMONIOOBJBAIXA")).toStdString(),
              "1|1|3");
}

// The seeded write-off carries user 7, a fixed time and origin 1, so any restamping shows up as a
// change in those columns.
TEST_F(RegistrosItem, BaixaCarimbadaSoQuandoMuda)
{
    Inserir("PATRIMONIOOBJBAIXA", {{"CODIGOEMPRESA", 1}, {"CODIGOESTAB", 1}, {"CODIGOPATRIMONIOOBJCTB", 2},
                                   {"CONTACTB", 201}, {"SEQ", 1}, {"TIPOBAIXA", 1}, {"DATABAIXA", D(20, 2, 2026)},
                                   {"QUANTIDADE", 1}, {"VALORPATRIMONIO", 500}, {"QUANTIDADEBAIXA", 1},
                                   {"VALORBAIXA", 500}, {"CODIGOUSUARIO", 7}, {"DATAHORAUSUARIO", DH(20, 2, 2026, 9)},
                                   {"ORIGEMDADO", 1}});
    TnDMPtr dm = Abrir("TVexaDMPatrimonioObjBaixa");
    TnClientDataSet *ds = Modulo(dm)->nClientDataSet();
    const QString linha = QStringLiteral("select SUMARIABAIXA, CODIGOUSUARIO, DATAHORAUSUARIO, ORIGEMDADO from "
                                         "PATRIMONIOOBJBAIXA");
    // An edit posted with no field changed leaves every stamp as seeded.
    ds->Edit();
    ds->Post();
    EXPECT_EQ(Linhas(linha).toStdString(), "null|7|2026-02-20 09:00:00|1");
    ds->Edit();
    F(dm, "SUMARIABAIXA")->SetAsString(QStringLiteral("Venda do torno"));
    ds->Post();
    // QStringList::value returns an empty string for a missing column, so a short row makes the
    // checks fail instead of crashing.
    const QStringList valores = Linhas(linha).split(QLatin1Char('|'));
    EXPECT_EQ(valores.value(0), "Venda do torno");
    EXPECT_EQ(valores.value(1), "1");
    // The new time is the moment of the post, so the test can only check that it differs from the
    // seeded one.
    EXPECT_NE(valores.value(2), "2026-02-20 09:00:00");
    EXPECT_EQ(valores.value(3), "2");
}

TEST_F(RegistrosItem, CabecalhoNumeradoPelaEmpresa)
{
    // The item header module is opened on the base fixture's data.
    TnDMPtr dm = Abrir("TVexaDMPatrimonioObj");
    TnClientDataSet *ds = Modulo(dm)->nClientDataSet();
    ds->Append();
    F(dm, "CODIGOEMPRESA")->SetAsInteger(1);
    F(dm, "DATALCTOPAT")->SetAsDate(D(1, 3, 2026));
    F(dm, "QUANTIDADE")->SetAsInteger(2);
    F(dm, "VALORPATRIMONIO")->SetAsFloat(10);
    F(dm, "DESCRPATRIMONIO")->SetAsString(QStringLiteral("Cadeira"));
    EXPECT_EQ(ErroDe([ds] { ds->Post(); }), SemErro);
    // TIPOPATRIMONIO and DACONCREDITO are never set by the test, yet they are stored as 1
    // alongside the new code 4.
    EXPECT_EQ(Linhas(QStringLiteral("select CODIGOPATRIMONIOOBJ, TIPOPATRIMONIO, DACONCREDITO from PATRIMONIOOBJ "
                                    "where DESCRPATRIMONIO = 'Cadeira'")),
              "4|1|1");
    ds->Append();
    F(dm, "CODIGOEMPRESA")->SetAsInteger(1);
    F(dm, "DATALCTOPAT")->SetAsDate(D(1, 3, 2026));
    // A quantity of zero is refused on QUANTIDADE, and the refusal names that field.
    F(dm, "QUANTIDADE")->SetAsInteger(0);
    F(dm, "VALORPATRIMONIO")->SetAsFloat(10);
    F(dm, "DESCRPATRIMONIO")->SetAsString(QStringLiteral("Mesa"));
    EXPECT_EQ(ErroDe([ds] { ds->Post(); }), Erro("Quantidade inválida!", "QUANTIDADE"));
}
