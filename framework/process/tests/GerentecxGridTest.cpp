// The banded grid manager as a model: columns and bands from the dataset's
// declarations, run-time captions, bands following the visible columns, the
// views found by name, master and detail rows, and what a view hands its grid.

#include "TnClientDataSet.h"
#include "TnConfigGridDataSet.h"
#include "TnDMPowerParamcxGrid.h"
#include "TnField.h"
#include "TnGerentecxGrid.h"

#include <gtest/gtest.h>

namespace {

// Assets with two top bands ("Bem" and "Valores") and a child band ("Fiscal").
void DefinirBens(TnClientDataSet &ds)
{
    ds.AddField(QStringLiteral("CODIGOBEM"), ftInteger);
    ds.AddField(QStringLiteral("DESCRICAO"), ftString, 40);
    ds.AddField(QStringLiteral("CODIGOEMPRESA"), ftInteger)->Visible = false;
    ds.AddField(QStringLiteral("VALOR"), ftFloat);
    ds.AddField(QStringLiteral("ENCARGO"), ftFloat);
    ds.AddField(QStringLiteral("RESIDUAL"), ftFloat);
    ds.CreateDataSet();
    ds.GridSumFields = QStringList{QStringLiteral("VALOR"), QStringLiteral("ENCARGO")};
    TnConfigGridDataSet *c = TnConfigGridDataSet::De(&ds);
    c->GridOptions = {goZebrar, goTotalizarValores, goGridReadOnly};
    c->AddBanda(QStringLiteral("Bem"), QStringLiteral("Bem"), {QStringLiteral("CODIGOBEM"), QStringLiteral("DESCRICAO")});
    TnGridBandsItem &valores = c->AddBanda(QStringLiteral("Valores"), QStringLiteral("Valores"), {QStringLiteral("VALOR")}, true);
    valores.Filhas.push_back(TnGridBandsItem{QStringLiteral("Fiscal"), QStringLiteral("Fiscal"), true,
                                             {QStringLiteral("RESIDUAL"), QStringLiteral("ENCARGO")}, {}});
}

QStringList L(std::initializer_list<const char *> nomes)
{
    QStringList r;
    for (const char *n : nomes)
        r << QString::fromLatin1(n);
    return r;
}

} // namespace

TEST(GerentecxGrid, ColumnsAndBandsComeFromTheDatasetDeclarations)
{
    TnClientDataSet ds;
    DefinirBens(ds);
    TnDatasource fonte{&ds, QStringLiteral("nDatasource")};
    TnGerentecxGrid gerente(&fonte);
    TnDetalhecxGrid *v = gerente.ActiveView();
    EXPECT_EQ(v->Name(), QStringLiteral("ViewnDatasource"));

    gerente.ConfigurarGridFields(true, false);
    ASSERT_EQ(v->Colunas().size(), 5u);   // the hidden field has no column
    // Band by band: a band's own columns, then its children's; within a band, in field order.
    EXPECT_EQ(v->CamposExibidos(), L({"CODIGOBEM", "DESCRICAO", "VALOR", "ENCARGO", "RESIDUAL"}));
    EXPECT_EQ(v->CaminhoBandas(QStringLiteral("encargo")), L({"Valores", "Fiscal"}));
    EXPECT_EQ(v->CaminhoBandas(QStringLiteral("VALOR")), L({"Valores"}));
    EXPECT_EQ(v->NiveisBandas(), 2);
    EXPECT_TRUE(v->Banda(QStringLiteral("Valores"))->Centralizado);

    // What the grid is given: the columns in band order, totals, read-only.
    EXPECT_EQ(v->Grade.Colunas, v->CamposExibidos());
    EXPECT_EQ(v->Grade.CamposTotal, L({"VALOR", "ENCARGO"}));
    EXPECT_TRUE(v->Grade.ReadOnly);
    v->GridOptions.Excluir(goTotalizarValores);
    v->AtualizarModelo();
    EXPECT_TRUE(v->Grade.CamposTotal.isEmpty());

    // Hidden columns made on request, hidden; the user may show them.
    gerente.ConfigurarGridFields(true, true);
    ASSERT_NE(v->Coluna(QStringLiteral("CODIGOEMPRESA")), nullptr);
    EXPECT_FALSE(v->Coluna(QStringLiteral("CODIGOEMPRESA"))->Visivel);
    EXPECT_FALSE(v->CamposExibidos().contains(QStringLiteral("CODIGOEMPRESA")));
    EXPECT_TRUE(gerente.SetColunaVisivel(QStringLiteral("CodigoEmpresa"), true));
    EXPECT_EQ(v->CamposExibidos().last(), QStringLiteral("CODIGOEMPRESA"));   // under no band
    EXPECT_FALSE(gerente.SetColunaVisivel(QStringLiteral("NADA"), true));
}

TEST(GerentecxGrid, BandsFollowRunTimeCaptionsAndVisibleColumns)
{
    TnClientDataSet ds;
    DefinirBens(ds);
    TnDatasource fonte{&ds, QStringLiteral("nDatasource")};
    TnGerentecxGrid gerente(&fonte);
    TnDetalhecxGrid *v = gerente.ActiveView();
    gerente.ConfigurarGridFields(true, false);

    TnConfigGridDataSet *c = TnConfigGridDataSet::De(&ds);
    c->Banda(QStringLiteral("fiscal"))->Caption = QStringLiteral("Fiscal 12/2024");
    c->AtualizarBandasGrid();
    EXPECT_EQ(v->Banda(QStringLiteral("Fiscal"))->Caption, QStringLiteral("Fiscal 12/2024"));

    // A band without a visible column is not shown; its parent stays for its own column.
    ds.FieldByName(QStringLiteral("ENCARGO"))->Visible = false;
    ds.FieldByName(QStringLiteral("RESIDUAL"))->Visible = false;
    gerente.ConfigurarGridFields(false, false);
    EXPECT_FALSE(v->BandaVisivel(QStringLiteral("Fiscal")));
    EXPECT_TRUE(v->BandaVisivel(QStringLiteral("Valores")));
    EXPECT_EQ(v->NiveisBandas(), 1);
    // A field shown again gets its column back under its band.
    ds.FieldByName(QStringLiteral("RESIDUAL"))->Visible = true;
    gerente.ConfigurarGridFields(false, false);
    EXPECT_EQ(v->CaminhoBandas(QStringLiteral("RESIDUAL")), L({"Valores", "Fiscal"}));

    // All columns in one unnamed band.
    gerente.LimparBandas();
    EXPECT_EQ(v->NiveisBandas(), 0);
    for (const TnColunacxGrid &col : v->Colunas())
        EXPECT_TRUE(gerente.SetarBandaField(col.Campo, QString()));
    EXPECT_FALSE(gerente.SetarBandaField(QStringLiteral("NADA"), QString()));
    ASSERT_EQ(v->Bandas().size(), 1u);
    EXPECT_EQ(v->NiveisBandas(), 1);
    EXPECT_EQ(v->CamposExibidos(), L({"CODIGOBEM", "DESCRICAO", "VALOR", "RESIDUAL"}));

    // A moved column stays under its band, and where it was put when the
    // columns are configured again without being made anew.
    EXPECT_TRUE(v->MoverColuna(QStringLiteral("VALOR"), QStringLiteral("CODIGOBEM")));
    EXPECT_EQ(v->CamposExibidos().first(), QStringLiteral("VALOR"));
    gerente.ConfigurarGridFields(false, false);
    EXPECT_EQ(v->CamposExibidos().first(), QStringLiteral("VALOR"));
    gerente.ConfigurarGridFields(true, false);
    EXPECT_EQ(v->CamposExibidos().first(), QStringLiteral("CODIGOBEM"));
}

TEST(GerentecxGrid, DetailRowsAreThoseOfTheMastersCurrentRow)
{
    TnClientDataSet bens;
    DefinirBens(bens);
    for (int codigo : {10, 20, 30}) {
        bens.Append();
        bens.FieldByName(QStringLiteral("CODIGOBEM"))->SetAsInteger(codigo);
        bens.Post();
    }
    bens.Append();   // a title row without a key
    bens.Post();
    TnClientDataSet docs;
    docs.AddField(QStringLiteral("BEM"), ftFloat);
    docs.AddField(QStringLiteral("NUMERONF"), ftInteger);
    docs.CreateDataSet();
    for (const auto &[bem, nf] : std::initializer_list<std::pair<double, int>>{{10, 1}, {10, 2}, {20, 3}}) {
        docs.Append();
        docs.FieldByName(QStringLiteral("BEM"))->SetAsFloat(bem);
        docs.FieldByName(QStringLiteral("NUMERONF"))->SetAsInteger(nf);
        docs.Post();
    }
    TnDatasource fonte{&bens, QStringLiteral("nDatasource")};
    TnDatasource fonteDocs{&docs, QStringLiteral("dsDocumento")};
    TnGerentecxGrid gerente(&fonte);
    TnDetalhecxGrid *d = gerente.CriarNivelDetalhe(nullptr, &fonteDocs, QStringLiteral("CODIGOBEM"), QStringLiteral("BEM"));
    EXPECT_EQ(d->Mestre(), gerente.ActiveView());
    EXPECT_EQ(gerente.ActiveView()->Detalhes(), QList<TnDetalhecxGrid *>{d});
    EXPECT_EQ(gerente.ViewsNivel().size(), 1);   // a detail has no tab of its own

    const struct {
        int RecNo;
        int Linhas;
    } casos[] = {{1, 2}, {2, 1}, {3, 0}, {4, 0}};   // an integer key matches a float one; null matches nothing
    for (const auto &c : casos) {
        bens.SetRecNo(c.RecNo);
        EXPECT_EQ(d->ContarLinhasDoMestre(), c.Linhas) << c.RecNo;
    }

    gerente.RecolherTodos();
    EXPECT_FALSE(d->Expandido);
    gerente.MostrarBotoesParaExpandirDetalhesVazios(false);
    EXPECT_FALSE(d->MostrarBotoesExpandirDetalhesVazios);
}

TEST(GerentecxGrid, ViewsAreFoundByNameCaptionOrDataSource)
{
    TnClientDataSet ds;
    TnDatasource fonte{&ds, QStringLiteral("nDatasource")};
    TnDatasource saldos{&ds, QStringLiteral("dsSaldos")};
    TnDatasource docs{&ds, QStringLiteral("nDatasourceDetalhe")};
    TnGerentecxGrid gerente(&fonte);
    TnDetalhecxGrid *aba = gerente.CriarTabSheetBanded(QStringLiteral("Saldos Anteriores"), &saldos);
    TnDetalhecxGrid *detalhe = gerente.CriarNivelDetalhe(aba, &docs, QStringLiteral("CODIGOBEM"));
    EXPECT_EQ(aba->Name(), QStringLiteral("SaldosAnteriores"));
    EXPECT_EQ(detalhe->CamposDetalhe(), QStringList{QStringLiteral("CODIGOBEM")});
    const struct {
        const char *Nome;
        TnDetalhecxGrid *Esperada;
    } casos[] = {
        {"saldosanteriores", aba},   {" Saldos Anteriores ", aba}, {"dsSaldos", aba},
        {"nDatasourceDetalhe", detalhe}, {"ViewnDatasourceDetalhe", detalhe}, {"Dados", gerente.ActiveView()},
        {"Outra", nullptr},           {"", nullptr},
    };
    for (const auto &c : casos)
        EXPECT_EQ(gerente.GetDetalhes(QString::fromLatin1(c.Nome)), c.Esperada) << c.Nome;
    EXPECT_EQ(gerente.Views().size(), 3);
    EXPECT_EQ(gerente.FocusedView(), gerente.ActiveView());
}

TEST(GerentecxGrid, ProcessShowsThePublishedDatasetAndSavesPendingChanges)
{
    TnDMPowerParamcxGrid dm;
    EXPECT_EQ(dm.DataSetGrid(), dm.nClientDataSet);
    TnClientDataSet publicado(&dm);
    dm.AddObjeto(QStringLiteral("dataset"), &publicado);
    EXPECT_EQ(dm.DataSetGrid(), &publicado);
    EXPECT_EQ(dm.GetGerenteGrid()->ActiveView()->DataSource(), &dm.nDatasource);

    dm.SetActionGravar();
    dm.SetActionCancelar();
    for (const char *acao : {"actGravar", "actCancelar"}) {
        dm.SetTemAlteracao(true);
        dm.ExecutarAction(QString::fromLatin1(acao));
        EXPECT_FALSE(dm.TemAlteracao()) << acao;
    }
    EXPECT_TRUE(dm.PegarRelatorios().isEmpty());
}
