/*
 * Keeps the model of a banded grid. A manager owns its views in creation order, the first being
 * the main view, and each view turns its data source's dataset fields into columns and the
 * dataset's declared bands into a band tree. Changes to columns, bands, options or a restored
 * layout call AtualizarModelo, which rebuilds the view's Grade (dataset, shown fields, read-only
 * state, totals) for the desktop to draw. A detail view keeps only rows whose key fields match its
 * master's current row. The manager writes each user's column layout to CFGGRIDUSUARIO and reads
 * it back.
 */
#include "TnGerentecxGrid.h"

#include "Ndireito.h"
#include "Nutil.h"
#include "NutilCDS.h"
#include "Nutildb.h"
#include "TnDMConexao.h"
#include "TnTransacao.h"
#include "TnClientDataSet.h"
#include "TnField.h"

#include <algorithm>

namespace {

// Compares key values as numbers when both convert to double, so 10 and "10.0" match; otherwise it
// compares their text, so "A1" and "a1" do not.
bool Iguais(const QVariant &a, const QVariant &b)
{
    bool na = false;
    bool nb = false;
    const double da = a.toDouble(&na);
    const double db = b.toDouble(&nb);
    if (na && nb)
        return da == db;
    return a.toString() == b.toString();
}

// Name comparison for fields, bands and views ignores case, so "CodigoBem" finds a column named
// "CODIGOBEM".
bool Mesmo(const QString &a, const QString &b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

} // namespace

// ---- View ------------------------------------------------------------------------------

TnDetalhecxGrid::TnDetalhecxGrid(TnGerentecxGrid *gerente, const QString &nome, const QString &caption,
                                 TnDatasource *fonte)
    : FGerente(gerente), FNome(nome), FCaption(caption), FFonte(fonte)
{
}

// Scans every view of the manager, so a detail is found whatever order it was created in; only
// direct details are returned, not their own details.
QList<TnDetalhecxGrid *> TnDetalhecxGrid::Detalhes() const
{
    QList<TnDetalhecxGrid *> r;
    for (TnDetalhecxGrid *v : FGerente->Views())
        if (v->FMestre == this)
            r << v;
    return r;
}

bool TnDetalhecxGrid::LinhaDoMestre(TnClientDataSet *linha) const
{
    if (!FMestre)
        return true;
    TnClientDataSet *mestre = FMestre->DataSet();
    // With no master row to compare against (the master dataset missing, closed or empty), no
    // detail row belongs.
    if (!mestre || !mestre->Active() || mestre->IsEmpty())
        return false;
    // Key fields pair by position: "EMPRESA;BEM" over "CODEMP;CODBEM" compares EMPRESA with CODEMP
    // and BEM with CODBEM.
    for (int i = 0; i < FCamposMestre.size(); ++i) {
        TnField *m = mestre->FindField(FCamposMestre[i]);
        TnField *d = linha->FindField(FCamposDetalhe.value(i));
        if (!m || !d || m->IsNull() || d->IsNull() || !Iguais(m->Value(), d->Value()))
            return false;
    }
    return true;
}

bool TnDetalhecxGrid::LinhaVisivel(TnClientDataSet *linha) const
{
    if (!LinhaDoMestre(linha))
        return false;
    // Blanks around the filter are dropped, so a filter of spaces lets every row of the master
    // through.
    const QString filtro = Filtro.trimmed();
    if (filtro.isEmpty())
        return true;
    // Only the shown columns (Grade.Colunas, as AtualizarModelo last set them) are searched, by
    // display text, so the user's text must match the formatted value.
    for (const QString &campo : Grade.Colunas)
        if (TnField *f = linha->FindField(campo); f && f->DisplayText().contains(filtro, Qt::CaseInsensitive))
            return true;
    return false;
}

int TnDetalhecxGrid::ContarLinhasDoMestre() const
{
    TnClientDataSet *ds = DataSet();
    if (!ds || !ds->Active())
        return 0;
    // The count walks a cursor of its own from First to Eof instead of moving the view's dataset.
    TnClientDataSet clone;
    clone.CloneCursor(ds);
    int n = 0;
    for (clone.First(); !clone.Eof(); clone.Next())
        if (LinhaDoMestre(&clone))
            ++n;
    return n;
}

void TnDetalhecxGrid::ConfigurarGridFields(bool recriar, bool criarColunasOcultas)
{
    TnClientDataSet *ds = DataSet();
    // recriar drops columns and bands, so below every column is made again in field order and the
    // bands are taken again from the dataset.
    if (recriar) {
        FColunas.clear();
        FBandas.clear();
        FBandasDoDataSet = false;
    }
    // FOpcoesDe makes this happen once per dataset: a later call with the same dataset keeps the
    // options the view has changed since.
    if (ds && ds != FOpcoesDe) {
        // The dataset's declarations are the view's starting point (again for another dataset).
        if (const TnConfigGridDataSet *c = TnConfigGridDataSet::Existente(ds)) {
            GridOptions = c->GridOptions;
            // Read-only fields are merged with the view's own, case ignored, so none is listed
            // twice.
            for (const QString &campo : c->CamposSomenteLeitura)
                if (!CamposSomenteLeitura.contains(campo, Qt::CaseInsensitive))
                    CamposSomenteLeitura << campo;
            MostrarBotoesExpandirDetalhesVazios = GridOptions.Contem(goMostrarExpandirDetalhesVazios);
        }
        // FTemConfig decides in AtualizarModelo whether the grid may be edited at all.
        FTemConfig = TnConfigGridDataSet::Existente(ds) != nullptr;
        FOpcoesDe = ds;
    }
    if (!ds)
        return;
    // Columns kept stay where they are (the user or the layout may have moved
    // them), following their fields' visibility; a column whose field is gone
    // goes; new fields' columns come after, in field order.
    std::vector<TnColunacxGrid> colunas;
    // Example: old columns C, A over dataset fields A, B, C, D give C, A, then B, D; if B is
    // hidden it gets a column only with criarColunasOcultas.
    for (const TnColunacxGrid &c : FColunas)
        if (TnField *f = ds->FindField(c.Campo)) {
            colunas.push_back(c);
            colunas.back().Visivel = f->Visible;
        }
    for (int i = 0; i < ds->FieldCount(); ++i) {
        TnField *f = ds->Fields(i);
        // Coluna searches FColunas, still the old list here, so a field that already had a column
        // is not added a second time.
        if (!Coluna(f->FieldName()) && (f->Visible || criarColunasOcultas))
            colunas.push_back(TnColunacxGrid{f->FieldName(), f->Visible, QString()});
    }
    FColunas = std::move(colunas);
    // Declared bands are taken again, so new columns find their band.
    if (recriar || FBandasDoDataSet || FBandas.empty())
        TomarBandasDoDataSet();
    // Captions changed at run time reach the view.
    QObject::disconnect(FConexaoBandas);
    // The connection's context is the view's own FContexto, so it ends with the view;
    // disconnecting first leaves one connection however often this runs.
    if (TnConfigGridDataSet *c = TnConfigGridDataSet::Existente(ds))
        FConexaoBandas = QObject::connect(c, &TnConfigGridDataSet::BandasAtualizadas, &FContexto,
                                          [this] { AtualizarBandas(); });
    AtualizarModelo();
}

void TnDetalhecxGrid::TomarBandasDoDataSet()
{
    const TnConfigGridDataSet *c = TnConfigGridDataSet::Existente(DataSet());
    // A dataset without declared bands leaves the view's current bands and column placement
    // untouched.
    if (!c || c->GridBands.empty())
        return;
    FBandas.clear();
    // Placement is cleared first, so a column the declarations no longer name ends under no band.
    for (TnColunacxGrid &col : FColunas)
        col.Banda.clear();
    AdicionarBandas(c->GridBands, QString());
    FBandasDoDataSet = true;
}

void TnDetalhecxGrid::AdicionarBandas(const std::vector<TnGridBandsItem> &itens, const QString &pai)
{
    for (const TnGridBandsItem &b : itens) {
        // Parents are pushed before their children, depth first; a field named by two bands ends
        // under the one met last, and a named field without a column is skipped.
        FBandas.push_back(TnBandacxGrid{b.Nome, b.Caption, pai, b.Centralizado});
        for (const QString &campo : b.Campos)
            if (TnColunacxGrid *col = Coluna(campo))
                col->Banda = b.Nome;
        AdicionarBandas(b.Filhas, b.Nome);
    }
}

void TnDetalhecxGrid::AtualizarBandas()
{
    const TnConfigGridDataSet *c = TnConfigGridDataSet::Existente(DataSet());
    // Runs only while the bands were last taken from the dataset (LimparBandas ends that); bands
    // are matched by name, and declared bands the view lacks are ignored.
    if (!c || !FBandasDoDataSet)
        return;
    // Captions only: the columns' places are the user's and the process's.
    std::function<void(const std::vector<TnGridBandsItem> &)> ler = [&](const std::vector<TnGridBandsItem> &itens) {
        for (const TnGridBandsItem &b : itens) {
            if (TnBandacxGrid *minha = Banda(b.Nome)) {
                minha->Caption = b.Caption;
                minha->Centralizado = b.Centralizado;
            }
            ler(b.Filhas);
        }
    };
    ler(c->GridBands);
}

TnColunacxGrid *TnDetalhecxGrid::Coluna(const QString &campo)
{
    for (TnColunacxGrid &c : FColunas)
        if (Mesmo(c.Campo, campo))
            return &c;
    return nullptr;
}

bool TnDetalhecxGrid::SetColunaVisivel(const QString &campo, bool visivel)
{
    TnColunacxGrid *c = Coluna(campo);
    if (!c)
        return false;
    c->Visivel = visivel;
    AtualizarModelo();
    return true;
}

void TnDetalhecxGrid::LimparBandas()
{
    FBandas.clear();
    FBandasDoDataSet = false;
    for (TnColunacxGrid &c : FColunas)
        c.Banda.clear();
    AtualizarModelo();
}

bool TnDetalhecxGrid::SetarBandaField(const QString &campo, const QString &banda)
{
    TnColunacxGrid *c = Coluna(campo);
    if (!c)
        return false;
    TnBandacxGrid *b = Banda(banda);
    // A band made here is a top band, centred, captioned with its name: SetarBandaField("VALOR",
    // "Totais") adds a band "Totais" captioned "Totais".
    if (!b) {
        FBandas.push_back(TnBandacxGrid{banda, banda, QString(), true});
        b = &FBandas.back();
    }
    c->Banda = b->Nome;
    AtualizarModelo();
    return true;
}

TnBandacxGrid *TnDetalhecxGrid::Banda(const QString &nome)
{
    for (TnBandacxGrid &b : FBandas)
        if (Mesmo(b.Nome, nome))
            return &b;
    return nullptr;
}

bool TnDetalhecxGrid::BandaVisivel(const QString &nome) const
{
    // Example: with column VALOR under band B2 whose parent is B1, both bands are shown while
    // VALOR is visible; hiding it hides them unless another visible column sits under either.
    for (const TnColunacxGrid &c : FColunas)
        if (c.Visivel && CaminhoBandas(c.Campo).contains(nome, Qt::CaseInsensitive))
            return true;
    return false;
}

QStringList TnDetalhecxGrid::CaminhoBandas(const QString &campo) const
{
    QStringList caminho;
    const TnColunacxGrid *col = nullptr;
    for (const TnColunacxGrid &c : FColunas)
        if (Mesmo(c.Campo, campo))
            col = &c;
    if (!col)
        return caminho;
    // Banda is not const, hence the cast; nothing is changed through it.
    auto *eu = const_cast<TnDetalhecxGrid *>(this);
    const TnBandacxGrid *b = eu->Banda(col->Banda);
    if (!b)
        return caminho;
    // Guarded against a band made its own ancestor.
    for (int guarda = 0; b && guarda <= int(FBandas.size()); ++guarda) {
        caminho.prepend(b->Nome);
        b = b->Pai.isEmpty() ? nullptr : eu->Banda(b->Pai);
    }
    return caminho;
}

// Only visible columns count, so bands over hidden columns add no header row.
int TnDetalhecxGrid::NiveisBandas() const
{
    int n = 0;
    for (const TnColunacxGrid &c : FColunas)
        if (c.Visivel)
            n = std::max(n, int(CaminhoBandas(c.Campo).size()));
    return n;
}

QStringList TnDetalhecxGrid::CamposExibidos() const
{
    QStringList r;
    auto *eu = const_cast<TnDetalhecxGrid *>(this);
    // Band by band in their order, depth first: a band's own columns, then its children.
    std::function<void(const QString &)> descer = [&](const QString &banda) {
        // A band's columns are listed only when the band exists, and r.contains keeps a field from
        // appearing twice.
        for (const TnColunacxGrid &c : FColunas)
            if (c.Visivel && eu->Banda(c.Banda) && Mesmo(c.Banda, banda) && !r.contains(c.Campo))
                r << c.Campo;
        for (const TnBandacxGrid &b : FBandas)
            if (!b.Pai.isEmpty() && Mesmo(b.Pai, banda))
                descer(b.Nome);
    };
    // A band whose parent name matches no band starts a tree as a top band does.
    for (const TnBandacxGrid &b : FBandas)
        if (b.Pai.isEmpty() || !eu->Banda(b.Pai))
            descer(b.Nome);
    // Columns under no band, or naming a band that does not exist, come last, in their column
    // order.
    for (const TnColunacxGrid &c : FColunas)
        if (c.Visivel && !eu->Banda(c.Banda) && !r.contains(c.Campo))
            r << c.Campo;
    return r;
}

bool TnDetalhecxGrid::MoverColuna(const QString &campo, const QString &antesDe)
{
    auto achar = [this](const QString &c) {
        return std::find_if(FColunas.begin(), FColunas.end(), [&](const TnColunacxGrid &x) { return Mesmo(x.Campo, c); });
    };
    auto de = achar(campo);
    // Both columns are checked before anything moves, so a false result leaves the order
    // unchanged.
    if (de == FColunas.end() || (!antesDe.isEmpty() && achar(antesDe) == FColunas.end()))
        return false;
    // The column is copied before erase, and antesDe is looked up again after it, since erasing
    // invalidates the iterators into FColunas.
    const TnColunacxGrid coluna = *de;
    FColunas.erase(de);
    FColunas.insert(antesDe.isEmpty() ? FColunas.end() : achar(antesDe), coluna);
    AtualizarModelo();
    return true;
}

void TnDetalhecxGrid::AtualizarModelo()
{
    Grade.DataSet = DataSet();
    Grade.Colunas = CamposExibidos();
    // A dataset that declares nothing about its grids is only shown.
    Grade.ReadOnly = !FTemConfig || GridOptions.Contem(goGridReadOnly);
    Grade.CamposSomenteLeitura = CamposSomenteLeitura;
    // Totals are rebuilt on each call: with goTotalizarValores, the dataset's GridSumFields first,
    // then the view's CamposTotal not already there, case ignored; without it, none.
    Grade.CamposTotal.clear();
    if (GridOptions.Contem(goTotalizarValores)) {
        if (Grade.DataSet)
            Grade.CamposTotal = Grade.DataSet->GridSumFields;
        for (const QString &c : CamposTotal)
            if (!Grade.CamposTotal.contains(c, Qt::CaseInsensitive))
                Grade.CamposTotal << c;
    }
}

// ---- Manager ------------------------------------------------------------------------------

TnGerentecxGrid::TnGerentecxGrid(TnDatasource *fontePrincipal)
{
    // The main view is always the first entry (ActiveView), named "View" plus the source's name:
    // source "dsBem" gives "ViewdsBem", and no source gives just "View".
    FViews.push_back(std::make_unique<TnDetalhecxGrid>(
        this, QStringLiteral("View") + (fontePrincipal ? fontePrincipal->Name : QString()), QStringLiteral("Dados"),
        fontePrincipal));
}

TnGerentecxGrid::~TnGerentecxGrid() = default;

QList<TnDetalhecxGrid *> TnGerentecxGrid::Views() const
{
    QList<TnDetalhecxGrid *> r;
    for (const auto &v : FViews)
        r << v.get();
    return r;
}

QList<TnDetalhecxGrid *> TnGerentecxGrid::ViewsNivel() const
{
    QList<TnDetalhecxGrid *> r;
    for (const auto &v : FViews)
        if (!v->Mestre())
            r << v.get();
    return r;
}

TnDetalhecxGrid *TnGerentecxGrid::GetDetalhes(const QString &nome) const
{
    const QString n = nome.trimmed();
    if (n.isEmpty())
        return nullptr;
    for (const auto &v : FViews) {
        const QString fonte = v->DataSource() ? v->DataSource()->Name : QString();
        // Views are tried in creation order and the first match wins, so " viewdsbem " finds the
        // main view of source "dsBem".
        if (Mesmo(v->Name(), n) || Mesmo(v->Caption().trimmed(), n)
            || (!fonte.isEmpty() && (Mesmo(fonte, n) || Mesmo(QStringLiteral("View") + fonte, n))))
            return v.get();
    }
    return nullptr;
}

TnDetalhecxGrid *TnGerentecxGrid::CriarTabSheetBanded(const QString &caption, TnDatasource *fonte)
{
    FViews.push_back(std::make_unique<TnDetalhecxGrid>(this, Nutil::ConvertCaptionEmNome(caption, 0), caption, fonte));
    return FViews.back().get();
}

TnDetalhecxGrid *TnGerentecxGrid::CriarNivelDetalhe(TnDetalhecxGrid *mestre, TnDatasource *fonte,
                                                    const QString &camposMestre, const QString &camposDetalhe)
{
    // A detail view's caption is its source's name (empty without a source).
    auto v = std::make_unique<TnDetalhecxGrid>(
        this, QStringLiteral("View") + (fonte ? fonte->Name : QString()), fonte ? fonte->Name : QString(), fonte);
    // Without a master given, the detail hangs under the main view.
    v->FMestre = mestre ? mestre : ActiveView();
    v->FCamposMestre = Nutildb::SepararCampos(camposMestre);
    // Detail keys default to the master's field names.
    v->FCamposDetalhe = camposDetalhe.trimmed().isEmpty() ? v->FCamposMestre : Nutildb::SepararCampos(camposDetalhe);
    FViews.push_back(std::move(v));
    return FViews.back().get();
}

TnDetalhecxGrid *TnGerentecxGrid::FocusedView() const
{
    return FFocada ? FFocada : ActiveView();
}

void TnGerentecxGrid::ConfigurarGridFields(bool recriar, bool criarColunasOcultas)
{
    ActiveView()->ConfigurarGridFields(recriar, criarColunasOcultas);
}

void TnGerentecxGrid::LimparBandas()
{
    ActiveView()->LimparBandas();
}

bool TnGerentecxGrid::SetarBandaField(const QString &campo, const QString &banda)
{
    return ActiveView()->SetarBandaField(campo, banda);
}

bool TnGerentecxGrid::SetColunaVisivel(const QString &campo, bool visivel)
{
    return ActiveView()->SetColunaVisivel(campo, visivel);
}

void TnGerentecxGrid::AutoAjustarCelula()
{
    ActiveView()->AutoAjustarCelula();
}

void TnGerentecxGrid::RecolherTodos()
{
    // Only views with a master collapse; top views have no master row to open.
    for (const auto &v : FViews)
        if (v->Mestre())
            v->Expandido = false;
}

void TnGerentecxGrid::MostrarBotoesParaExpandirDetalhesVazios(bool mostrar)
{
    for (const auto &v : FViews)
        v->MostrarBotoesParaExpandirDetalhesVazios(mostrar);
}

void TnGerentecxGrid::MostrarOcultarCustomizacaoRapidaColunas(bool mostrar)
{
    ActiveView()->MostrarOcultarCustomizacaoRapidaColunas(mostrar);
}

void TnGerentecxGrid::SalvarCfgGrid(const QString &nomeClasse) const
{
    const qint64 usuario = Ndireito::UsuarioAtual().Codigo;
    // With no open connection or a user code of 0, nothing is written.
    if (!nDMConexaoAtual() || usuario == 0)
        return;
    TnTransacao t;
    // The user's rows for the class are deleted and written again inside one transaction,
    // committed after every view's columns are inserted; class, view and field names are stored in
    // upper case.
    Nutildb::ExecutarSQLDireto(
        QStringLiteral("DELETE FROM CFGGRIDUSUARIO WHERE CODIGOUSUARIO = :USUARIO AND NOMECLASSE = :CLASSE"),
        {usuario, nomeClasse.toUpper()});
    for (const auto &v : FViews) {
        // Positions restart at 0 for each view and follow its column order, which CarregarCfgGrid
        // reads back through ORDER BY POSICAO.
        int posicao = 0;
        for (const TnColunacxGrid &c : v->Colunas())
            Nutildb::ExecutarSQLDireto(
                QStringLiteral("INSERT INTO CFGGRIDUSUARIO (CODIGOUSUARIO, NOMECLASSE, NOMEVIEW, CAMPO, POSICAO, VISIVEL, "
                               "LARGURA) VALUES (:USUARIO, :CLASSE, :VIEW, :CAMPO, :POSICAO, :VISIVEL, :LARGURA)"),
                {usuario, nomeClasse.toUpper(), v->Name().toUpper(), c.Campo.toUpper(), posicao++,
                 c.Visivel ? QStringLiteral("1") : QStringLiteral("0"), c.Largura});
    }
    t.Commit();
}

bool TnGerentecxGrid::CarregarCfgGrid(const QString &nomeClasse)
{
    const qint64 usuario = Ndireito::UsuarioAtual().Codigo;
    if (!nDMConexaoAtual() || usuario == 0)
        return false;
    const TResultadoSQL t = Nutildb::ConsultarSQL(
        QStringLiteral("SELECT NOMEVIEW, CAMPO, VISIVEL, LARGURA FROM CFGGRIDUSUARIO "
                       "WHERE CODIGOUSUARIO = :USUARIO AND NOMECLASSE = :CLASSE ORDER BY NOMEVIEW, POSICAO"),
        {usuario, nomeClasse.toUpper()});
    bool lido = false;
    // Each view takes only the rows bearing its own name; a view with none keeps its columns as
    // they are.
    for (const auto &v : FViews) {
        std::vector<TnColunacxGrid> colunas;
        for (const QVariantList &l : t.Linhas) {
            if (!Mesmo(l.at(0).toString(), v->Name()))
                continue;
            TnColunacxGrid *c = v->Coluna(l.at(1).toString());
            // A field the view no longer has is skipped, as is one listed twice, because the first
            // read cleared its name.
            if (!c || c->Campo.isEmpty())
                continue;
            c->Visivel = l.at(2).toString() == QStringLiteral("1");
            c->Largura = l.at(3).toInt();
            colunas.push_back(*c);
            // Taken: not placed again with the columns the layout does not know.
            c->Campo.clear();
        }
        if (colunas.empty())
            continue;
        // Columns the layout does not mention keep their current order after the restored ones:
        // saved B, A over columns A, B, C give B, A, C.
        for (const TnColunacxGrid &c : v->FColunas)
            if (!c.Campo.isEmpty())
                colunas.push_back(c);
        v->FColunas = std::move(colunas);
        v->AtualizarModelo();
        lido = true;
    }
    // True when at least one view took a saved layout.
    return lido;
}
