/*
 * Shows a month's PIS and COFINS credits on assets, grouped by credit rule: a master grid with one
 * total row per rule and, under it, a detail level with that rule's credits. The constructor
 * declares the parameters and three datasets and sets their indexes, code lists and summed fields.
 * DepoisConfigurar and ConfigurarCxGrid add the open-register action and link the detail level by
 * rule. Executar fetches the credits from the DACON services and loads the detail rows while
 * summing each rule's amounts. It then writes the rule rows and, by walking the detail rows in
 * index order, the report dataset that Relatorio hands to the printed report.
 */
#include "VexaDPConsultaCreditosDACON_U.h"

#include "Nmodos.h"
#include "Nutildicionario.h"
#include "Nutil.h"
#include "TVexaServicosDACON.h"
#include "TnAction.h"
#include "TnClientDataSet.h"
#include "TnConfigGridDataSet.h"
#include "TnField.h"
#include "TnGerentecxGrid.h"
#include "TnPowerParam.h"
#include "VexaAbrirCadastro.h"
#include "VexaGradeBem.h"

#include <QKeyCombination>
#include <array>

// Registers the process class; the screenshot process refers to it by this class name.
VEXA_REGISTRAR_PROCESSO(TVexaDPConsultaCreditosDACON);

namespace
{

// Money mask for every amount column: thousand groups and two fixed decimals, so 1234.5 shows as
// 1,234.50, with the locale's separators.
const QString FormatoValorCredito = QStringLiteral("###,###,##0.00");

// The seven amounts a rule row totals, in the order of TotaisRegra.
constexpr std::array<const char *, 7> CamposValor = {"Valor",        "QuotaMensal", "TotalApropriado", "SaldoApropriar",
                                                     "BaseCalculo", "CreditoPIS",  "CreditoCofins"};
using TotaisRegra = std::array<double, CamposValor.size()>;

// Builds a float amount column with the money mask, marked for totalling.
TnColunaResultado DinheiroCredito(const char *nome, const char *rotulo = nullptr)
{
    TnColunaResultado c = Ncolunas::Coluna(nome, ftFloat, rotulo);
    c.Formato = FormatoValorCredito;
    c.Total = true;
    return c;
}

// Integer CST column shown with two zero-padded digits, so a CST of 5 reads 05.
TnColunaResultado CstCredito(const char *nome, const char *rotulo)
{
    TnColunaResultado c = Ncolunas::Coluna(nome, ftInteger, rotulo);
    c.Formato = QStringLiteral("00");
    return c;
}

// Code list of text=code pairs, bound to the TipoDaconCredito fields so the grids show a rule's
// name instead of its number.
const QString CodigosRegra = QStringLiteral("Não utiliza=1;12 meses=2;24 meses=3;48 meses=4;"
                                            "Lei 11.529/2007 - Integral=5;Depreciação=6;Amortização=7;"
                                            "6 meses (Embalagens de bebidas frias)=8;"
                                            "Outra periodicidade definida em Lei=9");

} // namespace

// Parameter values are written straight into FParams through the pointers given. Each result
// dataset's column list fixes the positional order that every CarregarLinha call in Executar must
// follow.
TVexaDPConsultaCreditosDACON::TVexaDPConsultaCreditosDACON(QObject *parent)
    : TnDMPowerParamcxGrid(
          {.Caption = QStringLiteral("Consulta de Créditos PIS e COFINS"),
           .Acoes = {{.Categoria = QStringLiteral("40 Consultas"),
                      .Caption = QStringLiteral("Consulta de Créditos PIS e COFINS"),
                      .Ordem = 80,
                      .Http = true}},
           .Parametros =
               {Nparametros::MesAno(&FParams.pPeriodo, {.Alias = QStringLiteral("pPeriodo"),
                                                        .Caption = QStringLiteral("Período")}),
                Nparametros::Empresa(&FParams.pCodigoEmpresa),
                Nparametros::Selecao(&FParams.pCodigoEstab, {.Alias = QStringLiteral("pCodigoEstab"),
                                                             .Dicionario = QStringLiteral("CODIGOESTAB"),
                                                             .CampoLookup = QStringLiteral("CodigoEstab")}),
                Nparametros::Selecao(&FParams.pContaCTB, {.Alias = QStringLiteral("pContaCTB"),
                                                          .Dicionario = QStringLiteral("CONTACTBIMOB"),
                                                          .CampoLookup = QStringLiteral("ContaCtb")}),
                Nparametros::EscolhaMultipla(
                    &FParams.pTipoDaconCredito,
                    {.Alias = QStringLiteral("pTipoDaconCredito"),
                     .Caption = QStringLiteral("Tipo de Crédito"),
                     .Lista = QStringLiteral("6 meses=8;12 meses=2;24 meses=3;48 meses=4;Lei 11.529/2007-Integral=5;"
                                             "Depreciação=6;Amortização=7;Outras periodicidade definida em lei=9")}),
                Nparametros::Selecao(&FParams.pCSTPISCOFINS, {.Alias = QStringLiteral("pCSTPISCOFINS"),
                                                              .Caption = QStringLiteral("CST de PIS/COFINS"),
                                                              .Dicionario = QStringLiteral("CSTPISCOFINSENT")})},
           .Resultados =
               {{.Nome = QStringLiteral("nClientDataSet"),
                 .Colunas = {{.Nome = QStringLiteral("TipoDaconCredito"), .Tipo = ftInteger,
                              .Rotulo = QStringLiteral("Regra"), .Visivel = false},
                             {.Nome = QStringLiteral("CodigoBem"), .Tipo = ftFloat,
                              .Rotulo = QStringLiteral("Codigo Bem"), .Visivel = false},
                             Ncolunas::Coluna("Descricao", ftString, "Descrição", 300),
                             {.Nome = QStringLiteral("DataAquisicao"), .Tipo = ftDate,
                              .Rotulo = QStringLiteral("Data Aquisição"), .Visivel = false}, DinheiroCredito("Valor"),
                             DinheiroCredito("TotalApropriado", "Total Apropriado"),
                             DinheiroCredito("SaldoApropriar", "Saldo Apropriar"),
                             {.Nome = QStringLiteral("ContaCtb"), .Tipo = ftFloat,
                              .Rotulo = QStringLiteral("Conta Contábil"), .Visivel = false},
                             DinheiroCredito("BaseCalculo", "Base Cálculo"), DinheiroCredito("QuotaMensal", "Quota Mensal"),
                             DinheiroCredito("CreditoPIS", "Crédito PIS"), DinheiroCredito("CreditoCofins", "Crédito COFINS"),
                             Ncolunas::Oculta("TipoItemGrid", ftInteger)}},
                {.Nome = QStringLiteral("cdsDadosDetalhe"),
                 .Colunas = {Ncolunas::Oculta("CodigoEmpresa", ftInteger),
                             Ncolunas::Coluna("CodigoEstab", ftInteger, "Estabelecimento"),
                             {.Nome = QStringLiteral("TipoDaconCredito"), .Tipo = ftInteger,
                              .Rotulo = QStringLiteral("Regra"), .Visivel = false},
                             {.Nome = QStringLiteral("CodigoBem"), .Tipo = ftFloat,
                              .Rotulo = QStringLiteral("Codigo Bem"), .Visivel = false},
                             Ncolunas::Coluna("Descricao", ftString, "Descrição", 300),
                             Ncolunas::Oculta("DataAquisicao", ftDate), DinheiroCredito("Valor"),
                             DinheiroCredito("TotalApropriado", "Total Apropriado"),
                             DinheiroCredito("SaldoApropriar", "Saldo Apropriar"),
                             Ncolunas::Coluna("ContaCtb", ftFloat, "Conta Contábil"),
                             Ncolunas::Coluna("ParcelasApropriadas", ftInteger, "Parcelas Apropriadas"),
                             DinheiroCredito("BaseCalculo", "Base Cálculo"), DinheiroCredito("QuotaMensal", "Quota Mensal"),
                             CstCredito("CSTPIS", "CST PIS"), DinheiroCredito("CreditoPIS", "Crédito PIS"),
                             CstCredito("CSTCOFINS", "CST COFINS"), DinheiroCredito("CreditoCofins", "Crédito COFINS"),
                             Ncolunas::Coluna("NumeroBem", ftInteger), Ncolunas::Coluna("Adicao", ftInteger)}},
                // The report: each rule's total line (TipoItemGrid 1), then its credits.
                {.Nome = QStringLiteral("cdsRelatorio"),
                 .Colunas = {Ncolunas::Oculta("TipoItemGrid", ftInteger),
                             Ncolunas::Coluna("CodigoEstab", ftInteger, "Estabelecimento"),
                             Ncolunas::Coluna("NumeroBem", ftInteger, "Número do Bem"),
                             Ncolunas::Coluna("Adicao", ftInteger, "Adição"),
                             Ncolunas::Coluna("Descricao", ftString, "Descrição", 300),
                             Ncolunas::Coluna("ContaCtb", ftFloat, "Conta Contábil"),
                             Ncolunas::Coluna("ParcelasApropriadas", ftInteger, "Parcelas Apropriadas"),
                             DinheiroCredito("Valor"),
                             DinheiroCredito("BaseCalculo", "Base Cálculo"), DinheiroCredito("QuotaMensal", "Quota Mensal"),
                             DinheiroCredito("TotalApropriado", "Total Apropriado"),
                             DinheiroCredito("SaldoApropriar", "Saldo Apropriar"), CstCredito("CSTPIS", "CST PIS"),
                             DinheiroCredito("CreditoPIS", "Crédito PIS"), CstCredito("CSTCOFINS", "CST COFINS"),
                             DinheiroCredito("CreditoCofins", "Crédito COFINS")}}}},
          parent),
      cdsDadosDetalhe(qobject_cast<TnClientDataSet *>(Objetos(QStringLiteral("cdsDadosDetalhe")))),
      cdsRelatorio(qobject_cast<TnClientDataSet *>(Objetos(QStringLiteral("cdsRelatorio"))))
{
    // The master dataset is renamed and registered as cdsDados, so it can be found by that name
    // like the two datasets looked up through Objetos above.
    nClientDataSet->setObjectName(QStringLiteral("cdsDados"));
    AddObjeto(QStringLiteral("cdsDados"), nClientDataSet);
    // Datasource of the detail level; ConfigurarCxGrid finds or creates the grid level by this
    // Name.
    nDatasourceDetalhe = {cdsDadosDetalhe, QStringLiteral("nDatasourceDetalhe")};
    // Rows are loaded in bulk and are not kept as pending changes.
    for (TnClientDataSet *ds : {nClientDataSet, cdsDadosDetalhe, cdsRelatorio})
        ds->SetLogChanges(false);
    // Rule rows are sorted by rule code. The detail index also starts with the rule, which keeps
    // each rule's credits together; the report loop in Executar relies on that to put one total
    // line before each rule's group.
    nClientDataSet->SetIndexFieldNames(QStringLiteral("TipoDaconCredito"));
    cdsDadosDetalhe->SetIndexFieldNames(
        QStringLiteral("TipoDaconCredito;CodigoEmpresa;CodigoEstab;ContaCtb;Descricao;CodigoBem"));
    for (TnClientDataSet *ds : {nClientDataSet, cdsDadosDetalhe}) {
        // Both grids show the rule's name through CodigosRegra and sum the seven amount columns,
        // whose names are added here in upper case.
        Nutildicionario::LigarLista(ds->FieldByName(QStringLiteral("TipoDaconCredito")), CodigosRegra);
        for (const char *campo : CamposValor)
            ds->GridSumFields << QString::fromLatin1(campo).toUpper();
        // Both grids are read-only, zebra-striped, paged and totalled, and they let the user hide
        // columns.
        TnConfigGridDataSet::De(ds)->GridOptions = {goZebrar, goTotalizarValores, goPermitePaginacao,
                                                    goColumnHidingEnabled, goGridReadOnly};
    }
    // Rows whose TipoItemGrid is 1, the rule totals written by Executar, get the title style; the
    // other rows are normal.
    nDBGrid.EstiloLinha = [](TnClientDataSet *ds) {
        return ds->FieldByName(QStringLiteral("TipoItemGrid"))->AsInteger() == 1 ? elTitulo : elNormal;
    };
}

// Caption of a rule's total row. The texts run in code order from PrimeiraRegra, so PrimeiraRegra
// gives "Regra 1/12 Avos" and UltimaRegra gives the last entry. A code outside that range gives an
// empty string instead of reading past the array.
QString TVexaDPConsultaCreditosDACON::TextoRegra(int regra)
{
    static const std::array<QString, UltimaRegra - PrimeiraRegra + 1> textos = {
        QStringLiteral("Regra 1/12 Avos"),
        QStringLiteral("Regra 1/24 Avos"),
        QStringLiteral("Regra 1/48 Avos"),
        QStringLiteral("Lei 11.529/2007 - Integral"),
        QStringLiteral("Depreciação"),
        QStringLiteral("Amortização"),
        QStringLiteral("Regra 1/6 Avos (Embalagens de bebidas frias)"),
        QStringLiteral("Outra periodicidade definida em Lei")};
    return regra < PrimeiraRegra || regra > UltimaRegra ? QString() : textos[size_t(regra - PrimeiraRegra)];
}

// Names the one report this query offers, the same name that Relatorio builds.
QStringList TVexaDPConsultaCreditosDACON::PegarRelatorios() const
{
    return {QStringLiteral("VexaRRCreditosDacon")};
}

// The report reads cdsRelatorio as filled by Executar; NumeroBem and Adicao are its key columns.
std::optional<TnRelatorio> TVexaDPConsultaCreditosDACON::Relatorio()
{
    TnRelatorio r = CabecalhoRelatorio();
    r.Nome = QStringLiteral("VexaRRCreditosDacon");
    r.DataSet = cdsRelatorio;
    r.ColunasChave = {QStringLiteral("NumeroBem"), QStringLiteral("Adicao")};
    // Rows with TipoItemGrid 1 print as total lines and all others as detail lines.
    r.TipoLinha = [](TnClientDataSet *ds) {
        return ds->FieldByName(QStringLiteral("TipoItemGrid"))->AsInteger() == 1 ? tlrTotal : tlrDetalhe;
    };
    return r;
}

void TVexaDPConsultaCreditosDACON::DepoisConfigurar(QObject *form)
{
    // Sorting by column header is turned off before the base configuration, so the grids keep the
    // order of their indexes: rule rows by code and credits grouped by rule.
    SetDBGridOrdenar(false);
    TnDMPowerParamcxGrid::DepoisConfigurar(form);
    // The web client's row action on the credits; the desktop has its tool button.
    if (Nmodos::EhCloud()) {
        // The action is looked up first so a repeated configuration does not create it twice.
        // Ctrl+Enter runs it on the current detail row.
        if (!ActionsForm().Find(QStringLiteral("nActAbrirCadBem")))
            VexaGradeBem::AcaoAbrirCadastro(*this, QStringLiteral("nActAbrirCadBem"), QStringLiteral("Abrir Cadastro"),
                                            QStringLiteral("Abrir Cadastro Bem"), cdsDadosDetalhe)
                ->ShortCut = QKeyCombination(Qt::CTRL, Qt::Key_Return).toCombined();
        // The action's name is added to the detail dataset's row actions only once.
        if (!cdsDadosDetalhe->Acoes.contains(QStringLiteral("nActAbrirCadBem")))
            cdsDadosDetalhe->Acoes << QStringLiteral("nActAbrirCadBem");
    } else if (!Nmodos::EhWeb()) {
        // On the desktop the open-register action calls AbrirCadastroDoDetalhe, the same path as a
        // double-click on the detail level.
        VexaAbrirCadastro::AdicionarAcao(*this, [this] { AbrirCadastroDoDetalhe(); });
    }
}

void TVexaDPConsultaCreditosDACON::ConfigurarCxGrid()
{
    // The base grid is configured first; the steps below adjust the views it created.
    TnDMPowerParamcxGrid::ConfigurarCxGrid();
    TnGerentecxGrid *gerente = GetGerenteGrid();
    gerente->MostrarOcultarCustomizacaoRapidaColunas(false);
    // The master view takes the row style set in the constructor, so rule total rows show as
    // titles.
    gerente->ActiveView()->Grade.EstiloLinha = nDBGrid.EstiloLinha;
    // The detail level is reused if it exists and is otherwise created under the master view,
    // linked by TIPODACONCREDITO so each rule row expands to its own credits.
    TnDetalhecxGrid *detalhe = gerente->GetDetalhes(nDatasourceDetalhe.Name);
    if (!detalhe)
        detalhe = gerente->CriarNivelDetalhe(gerente->ActiveView(), &nDatasourceDetalhe,
                                             QStringLiteral("TIPODACONCREDITO"));
    detalhe->MostrarOcultarCustomizacaoRapidaColunas(false);
    // A double-click on a credit opens the register of that credit's asset.
    detalhe->Grade.OnDblClick = [this] { AbrirCadastroDoDetalhe(); };
}

void TVexaDPConsultaCreditosDACON::AbrirCadastroDoDetalhe()
{
    // Opens the register of the asset on the detail dataset's current row.
    VexaGradeBem::AbrirBemDaLinha(cdsDadosDetalhe);
}

void TVexaDPConsultaCreditosDACON::Executar()
{
    // The base run comes first, before FParams is used for the service call.
    TnDMPowerParamcxGrid::Executar();
    // The PIS filter is given for both taxes: the COFINS one, empty, takes it.
    const std::vector<TCreditoDaconPeriodo> creditos = TVexaServicosDACON::CreditosDaconPeriodo(
        QString::number(FParams.pCodigoEmpresa), FParams.pCodigoEstab, FParams.pPeriodo, FParams.pContaCTB,
        FParams.pTipoDaconCredito, QString(), FParams.pCSTPISCOFINS, QString(), false);

    // Both arrays are indexed directly by rule code, so the slots below PrimeiraRegra stay unused.
    // temRegra marks the rules that had at least one credit; only those get a total row.
    std::array<bool, UltimaRegra + 1> temRegra{};
    std::array<TotaisRegra, UltimaRegra + 1> totais{};
    // Controls stay disabled through the load and the report walk below, so the grid does not
    // follow each Next. The guard re-enables them when Executar returns or throws.
    cdsDadosDetalhe->DisableControls();
    struct TReabilitar {
        TnClientDataSet *ds;
        ~TReabilitar() { ds->EnableControls(); }
    } reabilitar{cdsDadosDetalhe};
    cdsDadosDetalhe->IniciarCarga();
    for (const TCreditoDaconPeriodo &c : creditos) {
        // The services list rules 2 to 9 only; a credit of any other rule has no
        // total row to go under and is left out.
        if (c.TipoDaconCredito < PrimeiraRegra || c.TipoDaconCredito > UltimaRegra)
            continue;
        // The balance is the calculation base less the amount already appropriated, rounded to
        // cents: a base of 1200.00 with 300.00 appropriated leaves 900.00.
        const double saldo = Nutil::RoundValor(c.BaseCalculo - c.TotalApropriado, 2);
        // Same order as CamposValor, so index i in totais holds the same amount for every credit.
        const TotaisRegra valores = {c.ValorBem,  c.QuotaMensal, c.TotalApropriado, saldo,
                                     c.BaseCalculo, c.CreditoPIS, c.CreditoCOFINS};
        // Values follow the column order of cdsDadosDetalhe. CodigoBem and ContaCtb are passed as
        // doubles to match their float columns.
        cdsDadosDetalhe->CarregarLinha({c.CodigoEmpresa, c.CodigoEstab, c.TipoDaconCredito, double(c.CodigoBem),
                                        c.Descricao, c.DataAquisicao, c.ValorBem, c.TotalApropriado, saldo,
                                        double(c.ContaCtb), c.ParcelasApropriadas, c.BaseCalculo, c.QuotaMensal,
                                        c.CstPis, c.CreditoPIS, c.CstCofins, c.CreditoCOFINS, int(c.NumeroBem),
                                        c.Adicao});
        temRegra[size_t(c.TipoDaconCredito)] = true;
        // The sums stay unrounded here and are rounded to two places only when a total row is
        // built.
        for (size_t i = 0; i < valores.size(); ++i)
            totais[size_t(c.TipoDaconCredito)][i] += valores[i];
    }
    cdsDadosDetalhe->FinalizarCarga();

    // The rule rows in ascending order; the report takes each one's total line
    // and then its credits, in the order of the detail level.
    const auto linhaRegra = [&](int regra) {
        QVariantList valores;
        for (double v : totais[size_t(regra)])
            valores << Nutil::RoundValor(v, 2);
        return valores;
    };
    nClientDataSet->IniciarCarga();
    for (int regra = PrimeiraRegra; regra <= UltimaRegra; ++regra)
        if (temRegra[size_t(regra)]) {
            const QVariantList v = linhaRegra(regra);
            // Values are taken from v by CamposValor position to fit the master column order
            // (Valor, TotalApropriado, SaldoApropriar, ContaCtb, BaseCalculo, QuotaMensal and so
            // on). The final 1 sets TipoItemGrid, so the row is styled as a title.
            nClientDataSet->CarregarLinha({regra, QVariant(), TextoRegra(regra), QVariant(), v[0], v[2], v[3],
                                           QVariant(), v[4], v[1], v[5], v[6], 1});
        }
    nClientDataSet->FinalizarCarga();

    cdsRelatorio->IniciarCarga();
    // Starts at 0, which is below the rule codes the load kept, so the first credit always writes
    // its rule's total line.
    int regraAtual = 0;
    const auto campo = [&](const char *nome) { return cdsDadosDetalhe->FieldByName(QLatin1String(nome))->Value(); };
    // Walks the detail rows in index order, so the rules arrive in ascending order with each
    // rule's credits together. A change of rule writes a total line, with TipoItemGrid 1, before
    // that rule's first credit.
    for (cdsDadosDetalhe->First(); !cdsDadosDetalhe->Eof(); cdsDadosDetalhe->Next()) {
        const int regra = campo("TipoDaconCredito").toInt();
        if (regra != regraAtual) {
            regraAtual = regra;
            const QVariantList v = linhaRegra(regra);
            cdsRelatorio->CarregarLinha({1, QVariant(), QVariant(), QVariant(), TextoRegra(regra), QVariant(),
                                         QVariant(), v[0], v[4], v[1], v[2], v[3], QVariant(), v[5], QVariant(),
                                         v[6]});
        }
        // Credit line with TipoItemGrid 0. Its fields are copied by name and placed in the
        // report's column order, which differs from the detail order.
        cdsRelatorio->CarregarLinha({0, campo("CodigoEstab"), campo("NumeroBem"), campo("Adicao"), campo("Descricao"),
                                     campo("ContaCtb"), campo("ParcelasApropriadas"), campo("Valor"),
                                     campo("BaseCalculo"), campo("QuotaMensal"), campo("TotalApropriado"),
                                     campo("SaldoApropriar"), campo("CSTPIS"), campo("CreditoPIS"), campo("CSTCOFINS"),
                                     campo("CreditoCofins")});
    }
    cdsRelatorio->FinalizarCarga();
    // Moves back to the first credit, because the walk left the cursor at the end. The guard then
    // re-enables controls, so the grid opens at the top.
    cdsDadosDetalhe->First();
}
