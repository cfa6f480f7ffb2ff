// The banded-grid process forms offscreen: band rows over the right columns,
// totals and read-only columns, the detail view following the master row,
// closable levels, save and cancel with the pending mark, and which form
// class a process gets.

#include "Ndireito.h"
#include "Nsenha.h"
#include "Nutildb.h"
#include "Nutilformprocesso.h"
#include "TnCabecalhoBandas.h"
#include "TnClientDataSet.h"
#include "TnConfigGridDataSet.h"
#include "TnDMPowerParamcxGrid.h"
#include "TnField.h"
#include "TnFrmPowerParamCxGrid.h"
#include "TnFrmPowerParamcxGridCloseTab.h"
#include "TnGerentecxGrid.h"
#include "TnGradeDataSet.h"
#include "TnPowerParam.h"
#include "VexaTestBanco.h"
#include "VexaTestRespostas.h"

#include <QAction>
#include <QCoreApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QTabWidget>
#include <QTableView>
#include <gtest/gtest.h>

#include <memory>

namespace {

// Assets in bands "Bem" (code, description) and "Valores" (value) with the
// child band "Fiscal" (charge, residual); each asset's purchase documents are
// its detail. Editable: only the description may be changed, with save and
// cancel actions.
class TVexaDPTesteBandas : public TnDMPowerParamcxGrid {
public:
    // Builds the master dataset with its bands and the document detail; with editavel false the
    // whole grid is read-only, and with true only DESCRICAO stays editable and the save and cancel
    // actions are added. formClass is what GetFormClass reports; left empty, the process names no
    // form class.
    explicit TVexaDPTesteBandas(bool editavel = false, QString formClass = QString())
        : FFormClass(std::move(formClass))
    {
        // The form's title is built from this caption; the edit test expects "Bens em Bandas" plus
        // " *" while changes are pending.
        npqPowerParam->Caption = QStringLiteral("Bens em Bandas");
        TnClientDataSet &ds = *nClientDataSet;
        ds.AddField(QStringLiteral("CODIGOBEM"), ftInteger)->SetDisplayLabel(QStringLiteral("Código"));
        ds.AddField(QStringLiteral("DESCRICAO"), ftString, 40)->SetDisplayLabel(QStringLiteral("Descrição"));
        // Being hidden keeps CODIGOEMPRESA out of the grid, so the view shows five columns, from 0
        // (CODIGOBEM) to 4 (RESIDUAL).
        ds.AddField(QStringLiteral("CODIGOEMPRESA"), ftInteger)->Visible = false;
        // These three float fields have no display label, so their headers show the field names,
        // and their totals use this format (1580.5 shows as "1.580,50").
        for (const char *campo : {"VALOR", "ENCARGO", "RESIDUAL"})
            ds.AddField(QString::fromLatin1(campo), ftFloat)->DisplayFormat = QStringLiteral("###,###,##0.00");
        ds.CreateDataSet();
        // Only VALOR and ENCARGO are summed, so column 4 (RESIDUAL) has an empty total.
        ds.GridSumFields = QStringList{QStringLiteral("VALOR"), QStringLiteral("ENCARGO")};
        TnConfigGridDataSet *c = TnConfigGridDataSet::De(&ds);
        // Assigning the option list replaces any earlier options, so goGridReadOnly is added only
        // after this line.
        c->GridOptions = {goZebrar, goTotalizarValores, goColumnHidingEnabled, goPermitirMoverColuna, goPermitirFiltro};
        if (!editavel)
            c->GridOptions.Incluir(goGridReadOnly);
        // Only DESCRICAO is left editable, and only when the grid is not read-only as a whole.
        c->CamposSomenteLeitura = QStringList{QStringLiteral("CODIGOBEM"), QStringLiteral("VALOR"),
                                              QStringLiteral("ENCARGO"), QStringLiteral("RESIDUAL")};
        // This band has no child band, so it spans both header rows: "0:0+2x2 Bem".
        c->AddBanda(QStringLiteral("Bem"), QStringLiteral("Bem"), {QStringLiteral("CODIGOBEM"), QStringLiteral("DESCRICAO")});
        // The last argument is the flag that Faixas shows as " ^". The band covers VALOR plus its
        // child's columns, so it spans 3 columns in one row.
        TnGridBandsItem &valores = c->AddBanda(QStringLiteral("Valores"), QStringLiteral("Valores"), {QStringLiteral("VALOR")}, true);
        // The child band sits on header row 1, over columns 3 and 4, under "Valores".
        valores.Filhas.push_back(TnGridBandsItem{QStringLiteral("Fiscal"), QStringLiteral("Fiscal"), true,
                                                 {QStringLiteral("ENCARGO"), QStringLiteral("RESIDUAL")}, {}});

        // The detail dataset has the module as its parent, so it is freed with the module.
        cdsDocumentos = new TnClientDataSet(this);
        cdsDocumentos->AddField(QStringLiteral("CODIGOBEM"), ftInteger)->Visible = false;
        cdsDocumentos->AddField(QStringLiteral("NUMERONF"), ftInteger)->SetDisplayLabel(QStringLiteral("Número NF"));
        cdsDocumentos->CreateDataSet();
        // The tests look this level up by the datasource's name, so the name must be set before
        // the level is created.
        dsDocumento.DataSet = cdsDocumentos;
        dsDocumento.Name = QStringLiteral("dsDocumento");
        // Each master row's details are the documents whose CODIGOBEM matches it; for example,
        // asset 1 gets notes 101 and 102.
        GetGerenteGrid()->CriarNivelDetalhe(nullptr, &dsDocumento, QStringLiteral("CODIGOBEM"));
        if (editavel) {
            SetActionGravar();
            SetActionCancelar();
        }
    }
    QString GetFormClass() const override { return FFormClass; }
    // The base setup runs first, so the double-click handler below lands on the view it has
    // configured. Configuracoes counts the calls; one form creation gives 1.
    void ConfigurarCxGrid() override
    {
        TnDMPowerParamcxGrid::ConfigurarCxGrid();
        ++Configuracoes;
        // Double-clicking a row records the CODIGOBEM of the current master record, which is why
        // the test selects the row before it emits the signal.
        GetGerenteGrid()->ActiveView()->Grade.OnDblClick = [this] {
            Abertos << nClientDataSet->FieldByName(QStringLiteral("CODIGOBEM"))->AsInteger();
        };
    }
    void Executar() override
    {
        TnDMPowerParamcxGrid::Executar();
        // Both datasets are emptied before they are filled, so running the process again does not
        // double the rows.
        nClientDataSet->EmptyDataSet();
        cdsDocumentos->EmptyDataSet();
        const struct {
            int Codigo;
            const char *Descricao;
            double Valor, Encargo;
            QList<int> Notas;
        } bens[] = {{1, "Prensa", 1000, 250, {101, 102}}, {2, "Torno", 500, 100, {201}}, {3, "Mesa", 80.5, 0.5, {}}};
        for (const auto &b : bens) {
            nClientDataSet->Append();
            nClientDataSet->FieldByName(QStringLiteral("CODIGOBEM"))->SetAsInteger(b.Codigo);
            nClientDataSet->FieldByName(QStringLiteral("DESCRICAO"))->SetAsString(QString::fromLatin1(b.Descricao));
            nClientDataSet->FieldByName(QStringLiteral("VALOR"))->SetAsFloat(b.Valor);
            nClientDataSet->FieldByName(QStringLiteral("ENCARGO"))->SetAsFloat(b.Encargo);
            // RESIDUAL is worked out here as value minus charge; for example, 1000 − 250 gives 750
            // for asset 1.
            nClientDataSet->FieldByName(QStringLiteral("RESIDUAL"))->SetAsFloat(b.Valor - b.Encargo);
            nClientDataSet->Post();
            for (int nf : b.Notas) {
                cdsDocumentos->Append();
                cdsDocumentos->FieldByName(QStringLiteral("CODIGOBEM"))->SetAsInteger(b.Codigo);
                cdsDocumentos->FieldByName(QStringLiteral("NUMERONF"))->SetAsInteger(nf);
                cdsDocumentos->Post();
            }
        }
        // The cursor goes back to the first asset, so the master starts on row 0.
        nClientDataSet->First();
    }
    // Counts each save before handing it to the base, which does the save.
    void actGravarExecute(TnAction *a) override
    {
        ++Gravacoes;
        TnDMPowerParamcxGrid::actGravarExecute(a);
    }

    TnClientDataSet *cdsDocumentos;
    TnDatasource dsDocumento;
    // How often ConfigurarCxGrid ran.
    int Configuracoes = 0;
    // How many times the save action ran.
    int Gravacoes = 0;
    // The asset codes opened by double-click, in the order they were opened.
    QList<int> Abertos;

private:
    QString FFormClass;
};

class FormCxGrid : public VexaTest::TesteBanco {};
// Starts each test with a stored admin user who is logged in locally, so the grid layout can be
// kept for that user; TearDown logs out before the catalog is torn down.
class FormCxGridUsuario : public VexaTest::TesteCatalogo {
protected:
    void SetUp() override
    {
        VexaTest::TesteCatalogo::SetUp();
        const Nsenha::TSenhaGuardada adm = Nsenha::Guardar(QStringLiteral("s3nha-Adm"));
        // The hash and salt from Guardar are bound to :H and :S in that order.
        Nutildb::ExecutarSQLDireto(QStringLiteral("INSERT INTO USUARIO (CODIGOUSUARIO, NOMEUSUARIO, SENHAHASH, SENHASALT, "
                                                  "ADMINISTRADOR, ATIVO) VALUES (1, 'admin', :H, :S, '1', '1')"),
                                   {adm.Hash, adm.Salt});
        Ndireito::LoginLocal();
    }
    void TearDown() override
    {
        Ndireito::Logout();
        VexaTest::TesteCatalogo::TearDown();
    }
};

// Reads the header captions the model shows, in the model's column order.
QStringList Cabecalhos(TnGradeDataSet *m)
{
    QStringList r;
    for (int c = 0; c < m->columnCount(); ++c)
        r << m->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString();
    return r;
}

// Gives one entry per band cell as "row:first column+columns x rows caption", with " ^" where the
// cell is centred. Entries are joined with " | ", in the order of Celulas().
QString Faixas(TnCabecalhoBandas *cab)
{
    QStringList r;
    for (const TnCabecalhoBandas::Celula &c : cab->Celulas())
        r << QStringLiteral("%1:%2+%3x%4 %5%6")
                 .arg(c.Nivel)
                 .arg(c.Inicio)
                 .arg(c.Colunas)
                 .arg(c.Linhas)
                 .arg(c.Caption, c.Centralizado ? QStringLiteral(" ^") : QString());
    return r.join(QStringLiteral(" | "));
}

// Returns null when the process gets a form that is not a banded-grid form; the unique_ptr owns
// the form from here on.
std::unique_ptr<TnFrmPowerParamCxGrid> CriarForm(TVexaDPTesteBandas &dm)
{
    auto *f = qobject_cast<TnFrmPowerParamCxGrid *>(Nutilformprocesso::CriarFormProcesso(&dm));
    return std::unique_ptr<TnFrmPowerParamCxGrid>(f);
}

} // namespace

TEST_F(FormCxGrid, BandsSpanTheirColumnsOverReadOnlyRowsAndTotals)
{
    TVexaDPTesteBandas dm;
    auto form = CriarForm(dm);
    ASSERT_NE(form, nullptr);
    // The configuration has already run once when the form is created, before Executar.
    EXPECT_EQ(dm.Configuracoes, 1);
    ASSERT_TRUE(form->Executar());
    TnDetalhecxGrid *v = dm.GetGerenteGrid()->ActiveView();
    TnGradeDataSet *m = form->Modelo(v);
    ASSERT_EQ(m->LinhasDados(), 3);
    EXPECT_EQ(Cabecalhos(m), (QStringList{QStringLiteral("Código"), QStringLiteral("Descrição"), QStringLiteral("VALOR"),
                                          QStringLiteral("ENCARGO"), QStringLiteral("RESIDUAL")}));
    // Bem spans 2 columns and 2 rows; Valores spans the 3 value columns on row 0; Fiscal covers
    // columns 3 and 4 on row 1.
    EXPECT_EQ(Faixas(form->Cabecalho(v)), QStringLiteral("0:0+2x2 Bem | 0:2+3x1 Valores ^ | 1:3+2x1 Fiscal ^"));
    EXPECT_FALSE(form->Cabecalho(v)->isHidden());
    EXPECT_FALSE(form->grab().isNull());   // the band rows paint
    EXPECT_EQ(m->TextoTotal(2), QStringLiteral("1.580,50"));
    EXPECT_EQ(m->TextoTotal(3), QStringLiteral("350,50"));
    // RESIDUAL is not in GridSumFields, so its total is empty.
    EXPECT_EQ(m->TextoTotal(4), QString());
    // With goGridReadOnly set, even the description column cannot be edited.
    EXPECT_FALSE(m->flags(m->index(0, 1)) & Qt::ItemIsEditable);
    EXPECT_TRUE(form->Grade(v)->alternatingRowColors());
    EXPECT_EQ(form->Niveis()->count(), 1);
    EXPECT_EQ(form->Niveis()->tabText(0), QStringLiteral("Dados"));

    // The filter row keeps the rows whose shown texts hold the text; totals follow.
    ASSERT_FALSE(form->Filtro(v)->isHidden());
    // Only "Torno" holds the text "TOR", so one row is left and the VALOR total drops to 500,00.
    form->Filtro(v)->setText(QStringLiteral("TOR"));
    ASSERT_EQ(m->LinhasDados(), 1);
    EXPECT_EQ(m->index(0, 1).data().toString(), QStringLiteral("Torno"));
    EXPECT_EQ(m->TextoTotal(2), QStringLiteral("500,00"));
    form->Filtro(v)->clear();
    EXPECT_EQ(m->LinhasDados(), 3);
    // The detail level has no filter row shown.
    EXPECT_TRUE(form->Filtro(dm.GetGerenteGrid()->GetDetalhes(QStringLiteral("dsDocumento")))->isHidden());

    // Hiding a column from the chooser takes it out of its band's span.
    std::unique_ptr<QMenu> menu(form->MenuColunas(v));
    ASSERT_NE(menu, nullptr);
    QAction *encargo = menu->findChild<QAction *>(QStringLiteral("ENCARGO"));
    ASSERT_NE(encargo, nullptr);
    encargo->setChecked(false);
    // Without ENCARGO, Valores shrinks from 3 to 2 columns and Fiscal from 2 to 1; both keep their
    // starting columns.
    EXPECT_EQ(Faixas(form->Cabecalho(v)), QStringLiteral("0:0+2x2 Bem | 0:2+2x1 Valores ^ | 1:3+1x1 Fiscal ^"));
    v->MostrarOcultarCustomizacaoRapidaColunas(false);
    // Once quick column customisation is off, the form gives no chooser menu.
    EXPECT_EQ(form->MenuColunas(v), nullptr);
    // Ticking the column again brings it back, so the later steps see all five columns.
    encargo->setChecked(true);

    // A width the user gives stays through the next refresh.
    form->Grade(v)->setColumnWidth(1, 250);
    form->Atualizar();
    EXPECT_EQ(form->Grade(v)->columnWidth(1), 250);

    // A column dragged within its band takes its new place in the view.
    form->Grade(v)->horizontalHeader()->moveSection(4, 3);
    QCoreApplication::processEvents();
    EXPECT_EQ(Cabecalhos(m).mid(2), (QStringList{QStringLiteral("VALOR"), QStringLiteral("RESIDUAL"), QStringLiteral("ENCARGO")}));
    // The logical index at visual position 3 is 3 again, because the new order is taken into the
    // model itself.
    EXPECT_EQ(form->Grade(v)->horizontalHeader()->logicalIndex(3), 3);
    EXPECT_EQ(Faixas(form->Cabecalho(v)), QStringLiteral("0:0+2x2 Bem | 0:2+3x1 Valores ^ | 1:3+2x1 Fiscal ^"));

    // Captions set at run time reach the band rows.
    TnConfigGridDataSet::De(dm.nClientDataSet)->Banda(QStringLiteral("Bem"))->Caption = QStringLiteral("Empresa 1");
    // The band list is pushed to the grid again before the refresh, so that the form sees the new
    // caption.
    TnConfigGridDataSet::De(dm.nClientDataSet)->AtualizarBandasGrid();
    form->Atualizar();
    EXPECT_EQ(form->Cabecalho(v)->Celulas().value(0).Caption, QStringLiteral("Empresa 1"));
}

TEST_F(FormCxGrid, DetailFollowsTheMasterRowAndDoubleClickOpensTheRow)
{
    TVexaDPTesteBandas dm;
    auto form = CriarForm(dm);
    ASSERT_TRUE(form->Executar());
    TnGerentecxGrid *g = dm.GetGerenteGrid();
    TnDetalhecxGrid *mestre = g->ActiveView();
    TnDetalhecxGrid *detalhe = g->GetDetalhes(QStringLiteral("dsDocumento"));
    ASSERT_NE(detalhe, nullptr);
    TnGradeDataSet *docs = form->Modelo(detalhe);
    EXPECT_EQ(Cabecalhos(docs), QStringList{QStringLiteral("Número NF")});

    // Each case selects a master row with a given empty-detail setting and level visibility, then
    // checks the documents shown and whether the detail page is visible.
    const struct {
        int Linha;
        bool MostrarVazios;
        QStringList Notas;
        bool Visivel;
        bool NivelVisivel = true;
    } casos[] = {{0, false, {QStringLiteral("101"), QStringLiteral("102")}, true},
                 {1, false, {QStringLiteral("201")}, true},
                 {2, false, {}, false},   // no documents and no empty details shown
                 {2, true, {}, true},
                 {0, true, {QStringLiteral("101"), QStringLiteral("102")}, false, false}};  // the level not in use
    for (const auto &c : casos) {
        g->MostrarBotoesParaExpandirDetalhesVazios(c.MostrarVazios);
        detalhe->SetNivelVisivel(c.NivelVisivel);
        form->SelecionarLinha(mestre, c.Linha);
        QStringList notas;
        for (int r = 0; r < docs->LinhasDados(); ++r)
            notas << docs->index(r, 0).data().toString();
        EXPECT_EQ(notas, c.Notas) << c.Linha;
        EXPECT_EQ(!form->Pagina(detalhe)->isHidden(), c.Visivel) << c.Linha;
    }

    // Collapsed by the process until the user opens a row.
    detalhe->SetNivelVisivel(true);
    // Collapsing every level and refreshing hides the detail page until a master row is selected
    // again.
    g->RecolherTodos();
    form->Atualizar();
    EXPECT_TRUE(form->Pagina(detalhe)->isHidden());
    form->SelecionarLinha(mestre, 0);
    EXPECT_FALSE(form->Pagina(detalhe)->isHidden());
    EXPECT_EQ(docs->LinhasDados(), 2);

    form->SelecionarLinha(mestre, 1);
    // Row 1 is selected first, so the handler reads asset 2 from the dataset's cursor.
    Q_EMIT form->Grade(mestre)->doubleClicked(form->Modelo(mestre)->index(1, 0));
    EXPECT_EQ(dm.Abertos, QList<int>{2});
    // After the double-click, focus is still on the master view.
    EXPECT_EQ(g->FocusedView(), mestre);
}

TEST_F(FormCxGrid, ExportPopUpWritesTheFocusedViewsDataset)
{
    TVexaDPTesteBandas dm;
    auto form = CriarForm(dm);
    ASSERT_TRUE(form->Executar());
    QList<TnClientDataSet *> exportados;
    // SetExportador returns the exporter it replaces, which is set back at the end of the test.
    const TnExportadorGrid anterior =
        TnDMPowerParamGrid::SetExportador([&](TnDMPowerParamGrid *, TnClientDataSet *ds) { exportados << ds; });
    QAction *exportar = form->nPopupMenuExportar->findChild<QAction *>(QStringLiteral("actExportarView"));
    ASSERT_NE(exportar, nullptr);
    form->SelecionarLinha(dm.GetGerenteGrid()->ActiveView(), 0);
    // Each trigger exports the dataset of the view that has focus: the master first, then the
    // detail after its row is selected.
    exportar->trigger();
    TnDetalhecxGrid *detalhe = dm.GetGerenteGrid()->GetDetalhes(QStringLiteral("dsDocumento"));
    form->SelecionarLinha(detalhe, 0);
    exportar->trigger();
    TnDMPowerParamGrid::SetExportador(anterior);
    EXPECT_EQ(exportados, (QList<TnClientDataSet *>{dm.nClientDataSet, dm.cdsDocumentos}));
    // Exporting a view leaves the module's own datasource on the master dataset.
    EXPECT_EQ(dm.nDatasource.DataSet, dm.nClientDataSet);   // the tool bar's export is unchanged
}

TEST_F(FormCxGrid, ClosedTabHidesItsLevelUntilShownAgain)
{
    // The class name is given in lower case; the cast below still finds the closable form.
    TVexaDPTesteBandas dm(false, QStringLiteral("tnfrmpowerparamcxgridclosetab"));
    auto form = CriarForm(dm);
    auto *fechavel = qobject_cast<TnFrmPowerParamcxGridCloseTab *>(form.get());
    ASSERT_NE(fechavel, nullptr);
    // A second datasource is put on the documents dataset, so the new tab has its own level with
    // no master link.
    TnDatasource resumo{dm.cdsDocumentos, QStringLiteral("dsResumo")};
    // The tab is created before Executar, so it is there when the form builds its tabs.
    TnDetalhecxGrid *aba = dm.GetGerenteGrid()->CriarTabSheetBanded(QStringLiteral("Notas Fiscais"), &resumo);
    ASSERT_TRUE(form->Executar());
    ASSERT_EQ(form->Niveis()->count(), 2);
    EXPECT_TRUE(form->Niveis()->tabsClosable());
    EXPECT_EQ(form->Niveis()->tabText(1), QStringLiteral("Notas Fiscais"));
    // Unlike the detail level, this level is not filtered by a master row, so it shows all three
    // documents.
    EXPECT_EQ(form->Modelo(aba)->LinhasDados(), 3);   // a level shows every row of its dataset
    form->Niveis()->setCurrentIndex(1);
    EXPECT_EQ(dm.GetGerenteGrid()->FocusedView(), aba);

    // Closing the tab only clears the level's visible flag; the level itself is kept, so it can be
    // shown again.
    Q_EMIT form->Niveis()->tabCloseRequested(1);
    EXPECT_EQ(form->Niveis()->count(), 1);
    EXPECT_FALSE(aba->NivelVisivel());
    form->Atualizar();
    EXPECT_EQ(form->Niveis()->count(), 1);   // stays closed after a refresh
    aba->SetNivelVisivel(true);
    form->Atualizar();
    ASSERT_EQ(form->Niveis()->count(), 2);
    EXPECT_EQ(form->Niveis()->tabText(1), QStringLiteral("Notas Fiscais"));
}

TEST_F(FormCxGrid, EditsMarkPendingChangesUntilSavedOrCancelled)
{
    TVexaDPTesteBandas dm(true);
    auto form = CriarForm(dm);
    ASSERT_TRUE(form->Executar());
    TnGradeDataSet *m = form->Modelo(dm.GetGerenteGrid()->ActiveView());
    // CODIGOBEM is in CamposSomenteLeitura, so it cannot be edited even when the grid can.
    EXPECT_FALSE(m->flags(m->index(0, 0)) & Qt::ItemIsEditable);   // read-only column
    ASSERT_TRUE(m->flags(m->index(0, 1)) & Qt::ItemIsEditable);
    ASSERT_TRUE(m->setData(m->index(0, 1), QStringLiteral("Prensa hidráulica"), Qt::EditRole));
    EXPECT_TRUE(dm.TemAlteracao());
    // While changes are pending, the title gets " *" after it.
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Bens em Bandas *"));
    {
        VexaTest::Respostas r;
        // The expected question is answered with 1 while the form is shown; with that answer,
        // close is refused and the form stays open. The block ends the expected answers before the
        // cancel.
        r.Esperar(QStringLiteral("Existem alterações não gravadas. Deseja fechar assim mesmo?"), 1);
        form->show();
        EXPECT_FALSE(form->close());
    }
    // Cancelling clears the pending mark and takes the asterisk off the title.
    form->Acao(QStringLiteral("actCancelar"))->trigger();
    EXPECT_FALSE(dm.TemAlteracao());
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Bens em Bandas"));

    ASSERT_TRUE(m->setData(m->index(1, 1), QStringLiteral("Torno CNC"), Qt::EditRole));
    // The save goes through the module's override, so Gravacoes counts 1.
    form->Acao(QStringLiteral("actGravar"))->trigger();
    EXPECT_EQ(dm.Gravacoes, 1);
    EXPECT_FALSE(dm.TemAlteracao());

    // The process may decide itself whether the form closes.
    dm.SetTemAlteracao(true);
    int perguntas = 0;
    // The handler refuses the first close and allows the second, so the two close calls below give
    // false and then true.
    form->OnCloseQuery = [&](bool &pode) {
        ++perguntas;
        pode = perguntas > 1;
    };
    EXPECT_FALSE(form->close());
    EXPECT_TRUE(form->close());
}

TEST_F(FormCxGrid, ProcessGetsTheFormClassItNamesWhenItCanBeShownThere)
{
    // A process with no banded grid that still names the banded form class.
    struct TVexaDPSemGrade : TnDMPowerParamGrid {
        QString GetFormClass() const override { return QStringLiteral("TnFrmPowerParamCxGrid"); }
    };
    TVexaDPTesteBandas semNome;
    TVexaDPTesteBandas fechavel(false, QStringLiteral("TnFrmPowerParamcxGridCloseTab"));
    TVexaDPTesteBandas desconhecida(false, QStringLiteral("TVexaFMNaoRegistrada"));
    TVexaDPSemGrade simples;
    // An empty or unknown class name gives the banded grid form; a process with no banded grid
    // gets the plain form even when it names the banded class.
    const struct {
        TnDMPowerParam *Processo;
        const char *Classe;
    } casos[] = {{&semNome, "TnFrmPowerParamCxGrid"},
                 {&fechavel, "TnFrmPowerParamcxGridCloseTab"},
                 {&desconhecida, "TnFrmPowerParamCxGrid"},
                 {&simples, "TnFrmPowerParam"}};   // not a banded grid process
    for (const auto &c : casos) {
        std::unique_ptr<TnFrmPowerParam> f(Nutilformprocesso::CriarFormProcesso(c.Processo));
        EXPECT_STREQ(f->metaObject()->className(), c.Classe);
    }
}

TEST_F(FormCxGridUsuario, UserLayoutIsKeptOnlyWhenTheManagerKeepsIt)
{
    // Sets whether the manager keeps the grid layout before the form is created, since the form is
    // built after the setting.
    auto abrir = [](TVexaDPTesteBandas &dm, bool gravar) {
        dm.GetGerenteGrid()->SetGravarCfgGrid(gravar);
        auto form = CriarForm(dm);
        form->show();
        return form;
    };
    {
        TVexaDPTesteBandas dm;
        auto form = abrir(dm, true);
        TnDetalhecxGrid *v = dm.GetGerenteGrid()->ActiveView();
        // The layout is changed through the view: the description is hidden and RESIDUAL is moved
        // before ENCARGO, then the form is refreshed so the grid takes it up.
        v->SetColunaVisivel(QStringLiteral("DESCRICAO"), false);
        v->MoverColuna(QStringLiteral("RESIDUAL"), QStringLiteral("ENCARGO"));
        form->Atualizar();
        // With DESCRICAO hidden, column 1 is VALOR.
        form->Grade(v)->setColumnWidth(1, 222);   // VALOR
        // Closing the form with gravar true is what keeps the user's layout.
        EXPECT_TRUE(form->close());
    }
    const QStringList esperado{QStringLiteral("Código"), QStringLiteral("VALOR"), QStringLiteral("RESIDUAL"),
                               QStringLiteral("ENCARGO")};
    for (const bool gravar : {true, false}) {
        TVexaDPTesteBandas dm;
        auto form = abrir(dm, gravar);
        TnDetalhecxGrid *v = dm.GetGerenteGrid()->ActiveView();
        // A fresh module shows the kept order and width only when gravar is true; with false, the
        // defaults come back.
        EXPECT_EQ(Cabecalhos(form->Modelo(v)) == esperado, gravar);
        EXPECT_EQ(form->Grade(v)->columnWidth(1) == 222, gravar);
        form->hide();
    }
}

TEST_F(FormCxGrid, FormOfABandedProcessFreedWhileOpenGoesWithIt)
{
    // The module is made on the heap so it can be deleted while its form is still open.
    auto *dm = new TVexaDPTesteBandas();
    QPointer<TnFrmPowerParam> form = Nutilformprocesso::CriarFormProcesso(dm);
    ASSERT_TRUE(form->Executar());
    form->show();
    // Deleting the module hides its form at once.
    delete dm;
    EXPECT_FALSE(form->isVisible());
    // The form is freed through a deferred delete, so the QPointer becomes null only after the
    // posted deletes have run.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(form.isNull());
}
