/*
 * Lists the assets that became fully depreciated in a period, in the chosen depreciation book,
 * filtered by company, branches and account. The constructor declares the parameters and the
 * result columns. A hidden TipoItemGrid marks each row as an asset line (2) or the grand total
 * line (3), and both the grid style and the dataset's index key on it. Executar picks the asset
 * services' list for the book, loads one line per asset and then the total line, rounded to two
 * places. Double-click and the added action both run actAbrirCadastro, which opens the current
 * line's asset.
 */
#include "VexaDPConsultaBensDepreciados_U.h"

#include "EnErro.h"
#include "Nutil.h"
#include "TVexaServicos.h"
#include "TnClientDataSet.h"
#include "TnField.h"
#include "TnPowerParam.h"
#include "TnProgresso.h"
#include "VexaConsultasPeriodo.h"

VEXA_REGISTRAR_PROCESSO(TVexaDPConsultaBensDepreciados);

namespace Vcp = VexaConsultasPeriodo;

// Each parameter writes into its FParams member. The result columns are listed in the same order
// as the positional values Executar hands to CarregarLinha, so the two lists must change together.
TVexaDPConsultaBensDepreciados::TVexaDPConsultaBensDepreciados(QObject *parent)
    : TnDMPowerParamGrid(
          {.Caption = QStringLiteral("Consulta dos Bens 100% Depreciados"),
           .Acoes = {{.Categoria = QStringLiteral("40 Consultas"),
                      .Caption = QStringLiteral("Consulta dos Bens 100% Depreciados"),
                      .Ordem = 100,
                      .Http = true}},
           .Parametros = {Nparametros::Escolha(
                              &FParams.pFormaDepreciacao,
                              {.Alias = QStringLiteral("pFormaDepreciacao"),
                               .Caption = QStringLiteral("Forma Depreciação"),
                               .Requerido = true,
                               .Lista = QStringLiteral("Fiscal=1;Societária=2;Valor Justo=3;"),
                               .Padrao = QStringLiteral("1"),
                               .Dica = QStringLiteral("Informe a forma de depreciação a ser consultada")}),
                          Nparametros::DataInicial(&FParams.pDataInicial,
                                                   {.Dica = QStringLiteral("Informe a data inicial para filtro")}),
                          Nparametros::DataFinal(&FParams.pDataFinal,
                                                 {.Dica = QStringLiteral("Informe a data final para filtro")}),
                          Nparametros::Empresa(&FParams.pCodigoEmpresa,
                                               {.Caption = QStringLiteral("Empresa"),
                                                .Dica = QStringLiteral("Informe o código das empresas a serem analisadas"),
                                                .Dicionario = QStringLiteral("CodigoEmpresa")}),
                          Nparametros::Filiais(&FParams.pCodigoEstab,
                                               {.Caption = QStringLiteral("Filial"),
                                                .Dica = QStringLiteral("Informe o código das filiais a serem analisadas"),
                                                .Dicionario = QStringLiteral("CodigoEstab")}),
                          Nparametros::Selecao(&FParams.pContaCtb, {.Alias = QStringLiteral("pContaCtb"),
                                                                    .Dicionario = QStringLiteral("ContaCtbIMOB"),
                                                                    .CampoLookup = QStringLiteral("CONTACTB")})},
           .Resultados = {{.Nome = QStringLiteral("nClientDataSet"),
                           .Colunas = {Ncolunas::Coluna("CodigoEstabelecimento", ftInteger, "Estabelecimento"),
                                       Ncolunas::Coluna("CodigoBem", ftFloat, "Chave do Laçamento"),
                                       Ncolunas::Coluna("Descricao", ftString, "Descrição", 50),
                                       Ncolunas::Coluna("DataAquisicao", ftDate, "Data Aquisição"),
                                       Ncolunas::Coluna("DataOcorrencia", ftDate, "Data Ocorrência"),
                                       Ncolunas::Coluna("ContaContabil", ftFloat, "Conta Contábil"),
                                       Ncolunas::Coluna("DescrConta", ftString, "Descrição Conta", 50),
                                       {.Nome = QStringLiteral("Valor"), .Tipo = ftFloat,
                                        .Formato = QStringLiteral("###,###,##0.00")},
                                       Ncolunas::Oculta("TipoItemGrid", ftInteger),
                                       Ncolunas::Oculta("CodigoEmpresa", ftSmallint)}}}},
          parent)
{
    TnClientDataSet *ds = nClientDataSet;
    ds->SetLogChanges(false);
    // TipoItemGrid comes first in the index, so every asset line (2) sorts before the total line
    // (3). The assets are then ordered by branch and asset code.
    ds->SetIndexFieldNames(QStringLiteral("TipoItemGrid;CodigoEstabelecimento;CodigoBem"));
    // Published under the name its callers know.
    ds->setObjectName(QStringLiteral("cdsDados"));
    AddObjeto(QStringLiteral("cdsDados"), ds);
    // Any TipoItemGrid other than 2 gets the total style, so the line Executar loads with 3 stands
    // out from the asset lines.
    nDBGrid.EstiloLinha = [](TnClientDataSet *d) {
        return d->FieldByName(QStringLiteral("TipoItemGrid"))->AsInteger() == 2 ? elNormal : elTotal;
    };
    // Double-click and the action added in DepoisConfigurar share actAbrirCadastro, so both open
    // the same asset.
    nDBGrid.OnDblClick = [this] { actAbrirCadastro(); };
    FGerente.SetAutoSize(true);
    Vcp::AdicionarCadastroBem(*this, ds);
}

void TVexaDPConsultaBensDepreciados::DepoisConfigurar(QObject *form)
{
    TnDMPowerParamGrid::DepoisConfigurar(form);
    // Runs after the base class's configuration and binds the open-register action to the same
    // step that double-click runs.
    Vcp::AdicionarAbrirCadastro(*this, [this] { actAbrirCadastro(); });
}

void TVexaDPConsultaBensDepreciados::ValidarDado()
{
    TnDMPowerParamGrid::ValidarDado();
    // Equal dates pass; only a start later than the end stops the run with this error.
    if (FParams.pDataInicial > FParams.pDataFinal)
        throw EnErro(QStringLiteral("A data inicial deve ser menor que a data final!"));
}

void TVexaDPConsultaBensDepreciados::Executar()
{
    // The base step runs before any parameter in FParams is read.
    TnDMPowerParamGrid::Executar();
    // The progress window is freed when Executar returns, including when the service call throws.
    std::unique_ptr<TnProgresso> progresso = TnProgresso::Criar(this);
    progresso->MostrarSimples(QStringLiteral("Carregando informações..."));
    // Trimming lets " 2 " still pick the corporate list. The chosen static function is called once
    // below with the same five filters, whatever the book.
    const auto lista = FParams.pFormaDepreciacao.trimmed() == QLatin1String("1")
                           ? &TVexaServicos::ListaBensTotalmenteDepreciadosFiscal
                       : FParams.pFormaDepreciacao.trimmed() == QLatin1String("2")
                           ? &TVexaServicos::ListaBensTotalmenteDepreciadosSocietario
                           : &TVexaServicos::ListaBensTotalmenteDepreciadosJusto;
    // The company, branch and account texts go to the services as typed and are not parsed here.
    const std::vector<TBemTotalmenteDepreciado> bens =
        lista(FParams.pDataInicial, FParams.pDataFinal, FParams.pCodigoEmpresa, FParams.pCodigoEstab,
              FParams.pContaCtb);
    // The progress total is the number of assets, one step per loaded line.
    progresso->ConfigurarProgressoTotal(int(bens.size()));
    // For example, "  5 " gives 5, and an empty or non-numeric text gives 0. The number fills each
    // asset line's hidden company column; the total line leaves it null.
    const int empresa = int(Nutil::StrToIntDef(FParams.pCodigoEmpresa.trimmed(), 0));
    TnClientDataSet *ds = nClientDataSet;
    // Clears the previous run so a rerun does not stack lines or totals.
    ds->EmptyDataSet();
    double total = 0;
    // IniciarCarga and FinalizarCarga bracket the bulk load; every value in between is positional,
    // in the constructor's column order.
    ds->IniciarCarga();
    for (const TBemTotalmenteDepreciado &b : bens) {
        // Codes are widened to double for the ftFloat columns, and b.DataFinal fills
        // DataOcorrencia. The 2 marks an asset line for the style and the index.
        ds->CarregarLinha({b.CodigoEstab, double(b.CodigoBem), b.Descrisao, b.DataAquisicao, b.DataFinal,
                           double(b.ContaCtb), b.DescrConta, b.Valor, 2, empresa});
        // Values are summed unrounded and rounded once on the total line; for example, 10.004 and
        // 5.003 give 15.007, shown as 15.01.
        total += b.Valor;
        progresso->IncProgressoTotal();
    }
    // The total line carries only its label, the rounded sum and type 3. With no assets it still
    // loads, showing 0.
    ds->CarregarLinha({QVariant(), QVariant(), QStringLiteral("  Total Geral"), QVariant(), QVariant(), QVariant(),
                       QVariant(), Nutil::RoundValor(total, 2), 3, QVariant()});
    ds->FinalizarCarga();
    // Once the data is in, FGerente reconfigures the columns; the constructor set it to auto-size.
    FGerente.ConfigurarColunas();
}

void TVexaDPConsultaBensDepreciados::actAbrirCadastro()
{
    // Opens the asset whose code is in the current line's CodigoBem; on the total line that field
    // is null.
    Vcp::AbrirBem(nClientDataSet, QStringLiteral("CodigoBem"));
}
