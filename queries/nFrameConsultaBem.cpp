/*
 * Builds the in-memory model of the asset query frame: a header dataset, a two-level tree of tabs,
 * and grids that each point at a data source and get a manager. The constructor fills FAbas,
 * FAtivas and FListaGrid. ConfigurarGerentes then hands each grid its source's dataset and fits
 * its columns. ConfigurarTabsVisualmente works out tab visibility from rows, resets the top page,
 * picks the focused grid and emits Atualizado. ActivePage reads FAtivas but falls back to the
 * first visible tab, so a stored page never has to be valid.
 */
#include "nFrameConsultaBem.h"

#include "TnClientDataSet.h"
#include "TnField.h"
#include "TnGerenteDBGrid.h"

namespace
{
// Top tabs carry this as their PageControl, and ConfigurarTabsVisualmente looks up no parent tab
// for a grid whose tab sits in it.
const QString PRINCIPAL = QStringLiteral("nPageControl");

// Returns a source with a name but no dataset. TemLinhas reports no rows for it, so its tab stays
// hidden until a dataset is bound.
TnDatasource Fonte(const char *nome)
{
    return TnDatasource{nullptr, QLatin1String(nome)};
}
} // namespace

TnFrameConsultaBen::TnFrameConsultaBen(QObject *owner)
    : QObject(owner), cdsBem(new TnClientDataSet(this)), dsConfiguracao(Fonte("dsConfiguracao")),
      dsConfiguracaoLinhaReta(Fonte("dsConfiguracaoLinhaReta")),
      dsConfiguracaoSaldoCrescente(Fonte("dsConfiguracaoSaldoCrescente")),
      dsConfiguracaoSaldoDecrescente(Fonte("dsConfiguracaoSaldoDecrescente")),
      dsConfiguracaoUnidadeProduzida(Fonte("dsConfiguracaoUnidadeProduzida")), dsAlocacoes(Fonte("dsAlocacoes")),
      dsEncargoFiscalConta(Fonte("dsEncargoFiscalConta")), dsEncargoSocConta(Fonte("dsEncargoSocConta")),
      dsEncargoJusConta(Fonte("dsEncargoJusConta")), dstransferencias(Fonte("dstransferencias")),
      dsBaixa(Fonte("dsBaixa")), dsAglutinado(Fonte("dsAglutinado")), dsCreditoDacon(Fonte("dsCreditoDacon")),
      dsDocumento(Fonte("dsDocumento")), dsValoresDocumento(Fonte("dsValoresDocumento"))
{
    cdsBem->setObjectName(QStringLiteral("cdsBem"));
    // Fields without a Tipo take the field type's default. CodigoEmpresa is hidden, and Valor
    // shows thousands separators and two decimals.
    cdsBem->DefinirColunas({{.Nome = QStringLiteral("CodigoEmpresa"), .Tipo = ftInteger, .Visivel = false},
                            {.Nome = QStringLiteral("DataAquisicao"), .Tipo = ftDate},
                            {.Nome = QStringLiteral("NumeroBem"), .Tipo = ftFloat},
                            {.Nome = QStringLiteral("Adicao"), .Tipo = ftInteger},
                            {.Nome = QStringLiteral("NumeroLancamento"), .Tipo = ftFloat},
                            {.Nome = QStringLiteral("NumeroChapeira"), .Tamanho = 15},
                            {.Nome = QStringLiteral("Quantidade"), .Tipo = ftInteger},
                            {.Nome = QStringLiteral("Valor"), .Tipo = ftFloat, .Formato = QStringLiteral("###,##0.00")},
                            {.Nome = QStringLiteral("DataGarantia"), .Tipo = ftDate},
                            {.Nome = QStringLiteral("BEMAGLUTINADO"), .Tipo = ftInteger},
                            {.Nome = QStringLiteral("CodigoBem"), .Tipo = ftFloat},
                            {.Nome = QStringLiteral("DescricaoBem"), .Tamanho = 200}});
    cdsBem->CreateDataSet();
    cdsBem->SetLogChanges(false);
    // Runs after CreateDataSet, so the header source refers to a dataset whose columns already
    // exist.
    dsBem = TnDatasource{cdsBem, QStringLiteral("dsBem")};

    // name, caption, page control it sits in, page control inside, data source
    const QString cfg = QStringLiteral("nPageControl4"), enc = QStringLiteral("nPageControlEncargo"),
                  mov = QStringLiteral("nPageControl1");
    // The order here matters: AbasDe returns tabs in it, and ActivePage falls back to the first
    // visible one. Entries with a fourth value (cfg, enc, mov) are parent tabs with no source.
    // Leaves point at member sources, which live as long as the frame.
    FAbas = {
        {QStringLiteral("TabConfiguracao"), QStringLiteral("&Configuração"), PRINCIPAL, cfg},
        {QStringLiteral("TabConfiguracaoFiscal"), QStringLiteral("&Fiscal"), cfg, {}, &dsConfiguracao},
        {QStringLiteral("TabConfiguracaoLinhaReta"), QStringLiteral("&Linha Reta"), cfg, {}, &dsConfiguracaoLinhaReta},
        {QStringLiteral("TabConfiguracaoSaldoCrescente"), QStringLiteral("Saldos C&rescentes"), cfg, {},
         &dsConfiguracaoSaldoCrescente},
        {QStringLiteral("TabConfiguracaoSaldoDecrescente"), QStringLiteral("Sald&os Decrescentes"), cfg, {},
         &dsConfiguracaoSaldoDecrescente},
        {QStringLiteral("TabConfiguracaoUnidadeProduzida"), QStringLiteral("&Unidades Produzidas"), cfg, {},
         &dsConfiguracaoUnidadeProduzida},
        {QStringLiteral("TabAlocacoes"), QStringLiteral("&Alocações"), PRINCIPAL, {}, &dsAlocacoes},
        {QStringLiteral("TabEncargo"), QStringLiteral("&Encargo"), PRINCIPAL, enc},
        {QStringLiteral("TabEncargoFiscal"), QStringLiteral("Fiscal"), enc, {}, &dsEncargoFiscalConta},
        {QStringLiteral("TabEncargoSocietario"), QStringLiteral("Societário"), enc, {}, &dsEncargoSocConta},
        {QStringLiteral("TabEncargoJusto"), QStringLiteral("Justo"), enc, {}, &dsEncargoJusConta},
        {QStringLiteral("TabMovimentacao"), QStringLiteral("&Movimentação"), PRINCIPAL, mov},
        {QStringLiteral("TabTransferencia"), QStringLiteral("Transferências"), mov, {}, &dstransferencias},
        {QStringLiteral("TabBaixa"), QStringLiteral("Baixa"), mov, {}, &dsBaixa},
        {QStringLiteral("TabAglutinado"), QStringLiteral("&Bens Aglutinados"), PRINCIPAL, {}, &dsAglutinado},
        {QStringLiteral("TabCreditoDacon"), QStringLiteral("Créditos DAC&ON"), PRINCIPAL, {}, &dsCreditoDacon},
        {QStringLiteral("TabDocumento"), QStringLiteral("&Documentos Fiscais"), PRINCIPAL, {}, &dsDocumento},
    };
    // The pages active as the frame is designed.
    FAtivas = {{PRINCIPAL, QStringLiteral("TabEncargo")},
               {cfg, QStringLiteral("TabConfiguracaoFiscal")},
               {enc, QStringLiteral("TabEncargoFiscal")},
               {mov, QStringLiteral("TabTransferencia")}};

    // Grids are added in focus order. ConfigurarTabsVisualmente focuses the first shown grid in
    // this list, and TabDocumento receives two grids.
    AdicionarGrade(QStringLiteral("nDBGridConfiguracoesFiscais"), QStringLiteral("TabConfiguracaoFiscal"), &dsConfiguracao);
    AdicionarGrade(QStringLiteral("nDBGridConfiguracaoLinhaReta"), QStringLiteral("TabConfiguracaoLinhaReta"),
                   &dsConfiguracaoLinhaReta);
    AdicionarGrade(QStringLiteral("nDBGridConfiguracaoSaldosDecrescentes"),
                   QStringLiteral("TabConfiguracaoSaldoDecrescente"), &dsConfiguracaoSaldoDecrescente);
    AdicionarGrade(QStringLiteral("nDBGridConfiguracoesSaldosCrescentes"), QStringLiteral("TabConfiguracaoSaldoCrescente"),
                   &dsConfiguracaoSaldoCrescente);
    AdicionarGrade(QStringLiteral("nDBGridConfiguracaoUnidadeProduzida"),
                   QStringLiteral("TabConfiguracaoUnidadeProduzida"), &dsConfiguracaoUnidadeProduzida);
    AdicionarGrade(QStringLiteral("nDBGridAlocacoes"), QStringLiteral("TabAlocacoes"), &dsAlocacoes);
    // The three charge grids share EstiloEncargo as their row style; the C strings become
    // QLatin1String views for AdicionarGrade.
    for (auto [nome, aba, fonte] : {std::tuple{"nDBGridEncargoFiscalConta", "TabEncargoFiscal", &dsEncargoFiscalConta},
                                    std::tuple{"nDBGridEncargoSocConta", "TabEncargoSocietario", &dsEncargoSocConta},
                                    std::tuple{"nDBGridEncargoJusConta", "TabEncargoJusto", &dsEncargoJusConta}})
        AdicionarGrade(QLatin1String(nome), QLatin1String(aba), fonte)->Grade.EstiloLinha = &EstiloEncargo;
    AdicionarGrade(QStringLiteral("nDBGridAglutinacao"), QStringLiteral("TabAglutinado"), &dsAglutinado);
    AdicionarGrade(QStringLiteral("nDBGridBaixa"), QStringLiteral("TabBaixa"), &dsBaixa);
    AdicionarGrade(QStringLiteral("nDBGridCreditoDACON"), QStringLiteral("TabCreditoDacon"), &dsCreditoDacon);
    AdicionarGrade(QStringLiteral("nDBGridTransferencia"), QStringLiteral("TabTransferencia"), &dstransferencias);
    AdicionarGrade(QStringLiteral("nDBGridDocumento"), QStringLiteral("TabDocumento"), &dsDocumento);
    // The values grid keeps the grid's defaults (editable, no whole-row selection).
    AdicionarGrade(QStringLiteral("nDBGridValoresDocumento"), QStringLiteral("TabDocumento"), &dsValoresDocumento)
        ->Grade.ReadOnly = false;
}

TnFrameConsultaBen::~TnFrameConsultaBen() = default;

// Each grid starts read-only. It is heap-owned through FListaGrid, so the returned pointer, and
// the keys in FGridsGerentes, stay valid when the vector reallocates.
TnGradeFrame *TnFrameConsultaBen::AdicionarGrade(const QString &nome, const QString &aba, TnDatasource *fonte)
{
    auto g = std::make_unique<TnGradeFrame>();
    g->Nome = nome;
    g->Aba = aba;
    g->Fonte = fonte;
    g->Grade.ReadOnly = true;
    FListaGrid.push_back(std::move(g));
    return FListaGrid.back().get();
}

void TnFrameConsultaBen::AlterarSituacao(const QString &texto)
{
    FSituacao = texto;
}

// Linear, case-insensitive search that returns the first match, or nullptr when there is none.
TnAbaFrame *TnFrameConsultaBen::Aba(const QString &nome)
{
    for (TnAbaFrame &a : FAbas)
        if (a.Nome.compare(nome, Qt::CaseInsensitive) == 0)
            return &a;
    return nullptr;
}

// Matches the page control name exactly (case-sensitive), unlike Aba and Grade.
QList<TnAbaFrame *> TnFrameConsultaBen::AbasDe(const QString &pageControl)
{
    QList<TnAbaFrame *> r;
    for (TnAbaFrame &a : FAbas)
        if (a.PageControl == pageControl)
            r << &a;
    return r;
}

// Example: if FAtivas maps nPageControl to TabEncargo but that tab is hidden, the result is the
// first visible top tab in FAbas order. It is an empty string when the control has no visible tab.
QString TnFrameConsultaBen::ActivePage(const QString &pageControl) const
{
    const auto it = FAtivas.find(pageControl);
    const QString ativa = it == FAtivas.end() ? QString() : it->second;
    QString primeira;
    for (const TnAbaFrame &a : FAbas) {
        if (a.PageControl != pageControl || !a.Visivel)
            continue;
        if (a.Nome == ativa)
            return ativa;
        if (primeira.isEmpty())
            primeira = a.Nome;
    }
    return primeira;
}

// The name is stored unchecked; ActivePage validates it against visibility when it is read.
void TnFrameConsultaBen::SetActivePage(const QString &pageControl, const QString &aba)
{
    FAtivas[pageControl] = aba;
}

TnGradeFrame *TnFrameConsultaBen::Grade(const QString &nome) const
{
    for (const auto &g : FListaGrid)
        if (g->Nome.compare(nome, Qt::CaseInsensitive) == 0)
            return g.get();
    return nullptr;
}

// Returns nullptr until ConfigurarGerente has run for this grid.
TnGerenteDBGrid *TnFrameConsultaBen::Gerente(const TnGradeFrame *grade) const
{
    const auto it = FGridsGerentes.find(grade);
    return it == FGridsGerentes.end() ? nullptr : it->second.get();
}

void TnFrameConsultaBen::ConfigurarGerentes()
{
    for (const auto &g : FListaGrid)
        ConfigurarGerente(g.get());
}

// Needs grade->Fonte to be non-null. operator[] inserts an empty slot on the first call, so each
// grid gets a single manager; later calls reuse it and refit the columns to the dataset bound at
// that moment.
void TnFrameConsultaBen::ConfigurarGerente(TnGradeFrame *grade)
{
    grade->Grade.DataSet = grade->Fonte->DataSet;
    std::unique_ptr<TnGerenteDBGrid> &gerente = FGridsGerentes[grade];
    if (!gerente)
        gerente = std::make_unique<TnGerenteDBGrid>(&grade->Grade);
    gerente->SetAutoSize(true);
    gerente->ConfigurarColunas();
}

// False for a null source, an unbound or inactive dataset, or an empty one.
bool TnFrameConsultaBen::TemLinhas(const TnDatasource *fonte)
{
    return fonte && fonte->DataSet && fonte->DataSet->Active() && !fonte->DataSet->IsEmpty();
}

void TnFrameConsultaBen::ConfigurarTabsVisualmente()
{
    // Leaf tabs by their rows, then the tabs holding them by their shown children.
    for (TnAbaFrame &a : FAbas)
        if (a.PageControlInterno.isEmpty())
            a.Visivel = TemLinhas(a.Fonte);
    // Parents are handled in a second pass because they read the Visivel values the first pass
    // computed for their children. Example: TabEncargo shows if any of the three charge grids has
    // rows. A parent with no children stays hidden.
    for (TnAbaFrame &a : FAbas)
        if (!a.PageControlInterno.isEmpty()) {
            a.Visivel = false;
            for (const TnAbaFrame *filha : AbasDe(a.PageControlInterno))
                a.Visivel = a.Visivel || filha->Visivel;
        }
    // Each run resets the top page to configuration; if that tab is hidden, ActivePage gives way
    // to the first shown top tab.
    SetActivePage(PRINCIPAL, QStringLiteral("TabConfiguracao"));
    // The first grid, in focus order, whose tab (and the tab holding it) is shown.
    FFocada = nullptr;
    // A grid counts as shown when its tab is visible and, if that tab sits inside a parent, the
    // parent is visible too. Example: nDBGridEncargoFiscalConta needs both TabEncargoFiscal and
    // TabEncargo. Only one level of nesting is checked. If nothing is shown, FFocada stays
    // nullptr.
    for (const auto &g : FListaGrid) {
        const TnAbaFrame *aba = Aba(g->Aba);
        bool mostrada = aba && aba->Visivel;
        for (const TnAbaFrame &p : FAbas)
            if (mostrada && aba->PageControl != PRINCIPAL && p.PageControlInterno == aba->PageControl)
                mostrada = p.Visivel;
        if (mostrada) {
            FFocada = g.get();
            break;
        }
    }
    // Emitted only after visibility and focus are both updated, so views read a consistent model.
    Q_EMIT Atualizado();
}

// A missing or null TipoEncargo counts as 1 and lands in the default case (elNormal). Types 2, 3,
// 4 and 7 give elBaixado, and types 5 and 6 give elAlterado.
TnEstiloLinha TnFrameConsultaBen::EstiloEncargo(TnClientDataSet *linha)
{
    const TnField *f = linha->FindField(QStringLiteral("TipoEncargo"));
    switch (f && !f->IsNull() ? f->AsInteger() : 1) {
    case 2:
    case 3:
    case 4:
    case 7: return elBaixado;
    case 5:
    case 6: return elAlterado;
    default: return elNormal;
    }
}
