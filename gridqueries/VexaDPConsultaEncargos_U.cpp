/*
 * Builds one month's charges for a company and a depreciation book, grouped by ledger account,
 * cost centre or physical location according to pTipoEncargo, and shows them as a tree. Executar
 * reads the charges from TVexaServicos inside a TnTransacao scope, adds each one to a
 * TPlanoServicos chart of the matching kind, then walks the chart's nodes depth first into
 * cdsDados, one row per node. When accounts are related (cost centre or location, with
 * pRelacionarConta "1"), the same charges also fill cdsContas, which the grid shows as a detail
 * level under the cdsDados rows. Both datasets are emptied and refilled on every run.
 */
#include "VexaDPConsultaEncargos_U.h"

#include "TPlanoServicos.h"
#include "TVexaServicos.h"
#include "TnClientDataSet.h"
#include "TnConfigGridDataSet.h"
#include "TnGerentecxGrid.h"
#include "TnPowerParam.h"
#include "TnTransacao.h"
#include "VexaParametrosConsulta.h"

#include <functional>

VEXA_REGISTRAR_PROCESSO(TVexaDPConsultaEncargos);

namespace
{

// One option set shared by cdsDados and cdsContas: read-only, filterable, movable and hideable
// columns, value totals, paging and automatic cell and header heights, with no goZebrar.
const TnGridOptions OpcoesGrade{goGridReadOnly,     goPermitirFiltro,   goPermitirMoverColuna,    goColumnHidingEnabled,
                                goTotalizarValores, goPermitePaginacao, goCelulaAlturaAutomatica, goHeaderAulturaAutomatica};

} // namespace

// The result definitions create two datasets: nClientDataSet, used as cdsDados, holds the chart
// rows and cdsContas the per-account breakdown. Their column order is the order of the value lists
// passed to CarregarLinha in Executar. pRelacionarConta is required only while ValorAtual gives
// type 2 or 3.
TVexaDPConsultaEncargos::TVexaDPConsultaEncargos(QObject *parent)
    : TnDMPowerParamcxGrid(
          {.Caption = QStringLiteral("Consulta de Encargos"),
           .Acoes = {{.Categoria = QStringLiteral("40 Consultas"),
                      .Caption = QStringLiteral("Consulta de Encargos"),
                      .Ordem = 120,
                      .Http = true}},
           .Parametros = {Nparametros::MesAno(&FParams.pPeriodo, VexaParametrosConsulta::PERIODO),
                          Nparametros::Escolha(
                              &FParams.pTipoEncargo,
                              {.Alias = QStringLiteral("pTipoEncargo"),
                               .Caption = QStringLiteral("Tipo"),
                               .Requerido = true,
                               .Lista = QStringLiteral("Conta Contábil=1;Centro Custo=2;Local Físico=3"),
                               .Padrao = QStringLiteral("1"),
                               .Dica = QStringLiteral("Informe o tipo de encargo Para filtro")}),
                          Nparametros::Escolha(&FParams.pTipoDepreciacao,
                                               {.Alias = QStringLiteral("pTipoDepreciacao"),
                                                .Caption = QStringLiteral("Forma Depreciação"),
                                                .Requerido = true,
                                                .Lista = QStringLiteral("Fiscal=0;Societario=1;Valor Justo=2;"),
                                                .Padrao = QStringLiteral("0")}),
                          Nparametros::Empresa(&FParams.pCodigoEmpresa, VexaParametrosConsulta::EMPRESA),
                          Nparametros::Filiais(&FParams.pCodigoEstab, VexaParametrosConsulta::FILIAIS),
                          Nparametros::Selecao(&FParams.pContaCtb, {.Alias = QStringLiteral("pContaCtb"),
                                                                    .Dicionario = QStringLiteral("CONTACTBIMOB"),
                                                                    .CampoLookup = QStringLiteral("CONTACTB")}),
                          Nparametros::Selecao(&FParams.pCodigoCentroCusto,
                                               {.Alias = QStringLiteral("pCodigoCentroCusto"),
                                                .Dicionario = QStringLiteral("CODIGOCENTROCUSTO"),
                                                .CampoLookup = QStringLiteral("CODIGOCENTROCUSTO")}),
                          Nparametros::Selecao(&FParams.pCodigoLocalFisico,
                                               {.Alias = QStringLiteral("pCodigoLocalFisico"),
                                                .Dicionario = QStringLiteral("CODIGOLOCALFISICO"),
                                                .CampoLookup = QStringLiteral("CODIGOLOCALFISICO")}),
                          Nparametros::SimNao(&FParams.pRelacionarConta,
                                              {.Alias = QStringLiteral("pRelacionarConta"),
                                               .Caption = QStringLiteral("Relacionar Conta Contábil"),
                                               .RequeridoQuando = {QStringLiteral("o tipo é Centro Custo ou Local Físico "
                                                                                  "(pTipoEncargo=2 ou 3)"),
                                                                   [this] { return ValorAtual(&FParams.pTipoEncargo) >= 2; }},
                                               .Padrao = QStringLiteral("0")})},
           .Resultados = {{.Nome = QStringLiteral("nClientDataSet"),
                           .Colunas = {{.Nome = QStringLiteral("TipoConta"), .Tamanho = 1,
                                        .Rotulo = QStringLiteral("Tipo da Conta"), .Visivel = false},
                                       {.Nome = QStringLiteral("CodigoAlocacao"), .Tipo = ftFloat,
                                        .Rotulo = QStringLiteral("Código Alocação")},
                                       {.Nome = QStringLiteral("DescrisaoAlocacao"), .Tamanho = 250,
                                        .Rotulo = QStringLiteral("Descrição Alocação")},
                                       {.Nome = QStringLiteral("Valor"), .Tipo = ftFloat,
                                        .Formato = QStringLiteral("###,###,##0.00")},
                                       {.Nome = QStringLiteral("Classificacao"), .Tamanho = 100, .Visivel = false},
                                       {.Nome = QStringLiteral("Descricao"), .Tamanho = 250, .Visivel = false},
                                       {.Nome = QStringLiteral("Tipo"), .Tipo = ftInteger, .Visivel = false}}},
                          {.Nome = QStringLiteral("cdsContas"),
                           .Colunas = {{.Nome = QStringLiteral("CODIGOALOCACAO"), .Tipo = ftFloat, .Visivel = false},
                                       {.Nome = QStringLiteral("CONTACTB"), .Tipo = ftFloat,
                                        .Rotulo = QStringLiteral("Conta Contábil")},
                                       {.Nome = QStringLiteral("DESCRICAOALOCACAO"), .Tamanho = 200,
                                        .Rotulo = QStringLiteral("Descrição")},
                                       {.Nome = QStringLiteral("VALOR"), .Tipo = ftFloat, .Rotulo = QStringLiteral("Valor"),
                                        .Formato = QStringLiteral("###,###,##0.00"), .Total = true},
                                       {.Nome = QStringLiteral("CLASSIFICACAO"), .Tamanho = 100, .Visivel = false},
                                       {.Nome = QStringLiteral("DESCRICAO"), .Tamanho = 250, .Visivel = false},
                                       {.Nome = QStringLiteral("TIPO"), .Tipo = ftInteger, .Visivel = false}}}}},
          parent),
      cdsDados(nClientDataSet), cdsContas(qobject_cast<TnClientDataSet *>(Objetos(QStringLiteral("cdsContas"))))
{
    // Each code filter is enabled only for its own charge type; for example type 2 enables
    // pCodigoCentroCusto and pRelacionarConta and disables pContaCtb and pCodigoLocalFisico.
    Param(QStringLiteral("pContaCtb"))->SetExpressaoEnabled(QStringLiteral("IN( PTIPOENCARGO, [1] )"));
    Param(QStringLiteral("pCodigoCentroCusto"))->SetExpressaoEnabled(QStringLiteral("IN( PTIPOENCARGO, [2] )"));
    Param(QStringLiteral("pCodigoLocalFisico"))->SetExpressaoEnabled(QStringLiteral("IN( PTIPOENCARGO, [3] )"));
    Param(QStringLiteral("pRelacionarConta"))->SetExpressaoEnabled(QStringLiteral("IN( PTIPOENCARGO, [2,3] )"));

    // nClientDataSet is also registered under the name cdsDados, so it can be found by name, as
    // cdsContas is through Objetos.
    cdsDados->setObjectName(QStringLiteral("cdsDados"));
    AddObjeto(QStringLiteral("cdsDados"), cdsDados);
    for (TnClientDataSet *ds : {cdsDados, cdsContas}) {
        ds->SetLogChanges(false);
        // Rows sort by classification, then by Tipo (1 for synthetic before 2 for analytic at the
        // same classification), then by description.
        ds->SetIndexFieldNames(QStringLiteral("Classificacao;tipo;descricao"));
        TnConfigGridDataSet::De(ds)->GridOptions = OpcoesGrade;
    }
    cdsContas->AddIndex(QStringLiteral("idxAlocacao"), QStringLiteral("CODIGOALOCACAO"));
    // A synthetic entry's row: bold on the button face.
    nDBGrid.EstiloLinha = [](TnClientDataSet *d) {
        return d->FieldByName(QStringLiteral("TipoConta"))->AsString() == QLatin1String("S") ? elTotal : elNormal;
    };
    // nDSConta feeds the detail level. cdsContas rows carry CODIGOALOCACAO, CLASSIFICACAO and TIPO
    // taken from each charge, and these are the key fields given to the level.
    nDSConta.DataSet = cdsContas;
    nDSConta.Name = QStringLiteral("nDSConta");
    GetGerenteGrid()->CriarNivelDetalhe(nullptr, &nDSConta, QStringLiteral("CODIGOALOCACAO;CLASSIFICACAO;TIPO"));
}

void TVexaDPConsultaEncargos::ConfigurarCxGrid()
{
    // The base configuration runs first. The row style set on nDBGrid in the constructor is then
    // copied to the active view, so that view's synthetic rows are drawn as totals too.
    TnDMPowerParamcxGrid::ConfigurarCxGrid();
    GetGerenteGrid()->ActiveView()->Grade.EstiloLinha = nDBGrid.EstiloLinha;
    // Rows with no account rows under them show no expand button; with accounts not related, that
    // is every row.
    GetGerenteGrid()->MostrarBotoesParaExpandirDetalhesVazios(false);
}

void TVexaDPConsultaEncargos::Executar()
{
    // The base Executar runs before the datasets are cleared and refilled.
    TnDMPowerParamcxGrid::Executar();
    // The choices are copied to fields. Fair value (2) reaches the services as depreciation 1 with
    // configuration 2, while fiscal (0) and corporate (1) go as they are with configuration 1.
    // Example: pTipoDepreciacao 2 gives FTipoDepreciacao 1 and FTipoConfiguracao 2.
    FTipoEncargo = FParams.pTipoEncargo;
    FTipoDepreciacao = FParams.pTipoDepreciacao;
    FTipoConfiguracao = 1;
    if (FTipoDepreciacao == 2) {
        FTipoDepreciacao = 1;
        FTipoConfiguracao = 2;
    }
    // Emptied first, so a run that finds no charges leaves no rows from the previous run.
    cdsDados->EmptyDataSet();
    cdsContas->EmptyDataSet();
    // The chart builders take the company as an int; the services take it as text.
    const int empresa = int(FParams.pCodigoEmpresa);
    const QString textoEmpresa = QString::number(FParams.pCodigoEmpresa);
    // Accounts are related only for cost centres and locations. With type 1, a "1" in
    // pRelacionarConta is ignored; " 1 " also counts, because the text is trimmed.
    const bool relacionar = FParams.pRelacionarConta.trimmed() == QLatin1String("1") && FTipoEncargo != 1;

    std::vector<TEncargoAlocacao> lista;
    std::unique_ptr<TPlanoServicos> plano;
    {
        // Only the three service calls run inside this TnTransacao scope. It ends at the closing
        // brace, before the chart is filled and the datasets are loaded.
        const TnTransacao leitura(nullptr, true);
        switch (FTipoEncargo) {
        case 2:
            lista = TVexaServicos::ListaEncargosCentrosPeriodo(FParams.pPeriodo, textoEmpresa, FParams.pCodigoEstab,
                                                               FParams.pCodigoCentroCusto, FTipoConfiguracao,
                                                               FTipoDepreciacao, relacionar);
            plano = TPlanoServicos::NovoPlanoCentroCusto(empresa);
            break;
        case 3:
            lista = TVexaServicos::ListaEncargosLocaisPeriodo(FParams.pPeriodo, textoEmpresa, FParams.pCodigoEstab,
                                                              FParams.pCodigoLocalFisico, FTipoConfiguracao,
                                                              FTipoDepreciacao, relacionar);
            plano = TPlanoServicos::NovoPlanoLocalFisico(empresa);
            break;
        // Type 1, and any other value, falls here: the charges are read per ledger account, no
        // relate flag is passed, and an account chart is built.
        default:
            lista = TVexaServicos::ListaEncargosContabeisPeriodo(FParams.pPeriodo, textoEmpresa, FParams.pCodigoEstab,
                                                                 FParams.pContaCtb, FTipoConfiguracao, FTipoDepreciacao);
            plano = TPlanoServicos::NovoPlanoConta(empresa);
            break;
        }
    }

    // cdsContas goes through a load batch even when nothing is related, and then stays empty.
    cdsContas->IniciarCarga();
    for (const TEncargoAlocacao &e : lista) {
        // Every charge goes into the chart with its allocation code, classification and value,
        // whatever relacionar is.
        plano->Adicionar({double(e.CodigoAlocacao), e.Classif, e.Valor});
        // Only when accounts are related does each charge also become a cdsContas row, so one
        // allocation can get several rows, one per charge.
        if (relacionar)
            cdsContas->CarregarLinha({double(e.CodigoAlocacao), double(e.ContaCtb), e.DescrisaoConta, e.Valor,
                                      e.Classif, e.Descrisao, e.Tipo});
    }
    cdsContas->FinalizarCarga();

    // The chart's tree, each entry before the entries under it.
    cdsDados->IniciarCarga();
    // The std::function lets the lambda call itself by name. A node's row is loaded before the
    // rows of its children, so each parent precedes its entries in load order; a null node adds
    // nothing.
    const std::function<void(const TNoPlano *)> carregar = [&](const TNoPlano *no) {
        if (!no)
            return;
        // Tipo 1 nodes are synthetic. TipoConta "S" makes EstiloLinha draw them bold, and the Tipo
        // column gets 1 for them and 2 for the rest, which puts them first in the
        // Classificacao;tipo;descricao index.
        const bool sintetico = no->Tipo() == 1;
        cdsDados->CarregarLinha({sintetico ? QStringLiteral("S") : QString(), double(no->Codigo()), no->Descricao(),
                                 no->Valor(), no->Classificacao(), no->DescricaoCompleta(), sintetico ? 1 : 2});
        for (const TNoPlano *filho : no->Filhos())
            carregar(filho);
    };
    for (const TNoPlano *no : plano->Nos())
        carregar(no);
    cdsDados->FinalizarCarga();
}
