/*
 * Lists a company's asset write-offs in a range of operation dates for one depreciation book, each
 * valued as the ledgers value it, with the charges it took and the residual left, plus a detail
 * list of each write-off's allocation dimensions and a total line. ValidarDado maps the chosen
 * book to FFormaDepreciacao and FTipoConfiguracao and reads whether the company uses cost centres
 * and locations; every SQL builder reads those fields, so it must run before Executar. Executar
 * first reads the configurations and charges of the period's assets into hashes, then the
 * write-off cursor into nClientDataSet, the allocation rows into nClientDataSetDet and the
 * formatted total into cdsTotal. BensDoPeriodo is the shared asset subquery that bounds the
 * valuation, configuration and charge reads.
 */
#include "VexaDPConsultaBaixasPeriodo_U.h"

#include "EnParam.h"
#include "Nprocesso.h"
#include "Nutil.h"
#include "Nutilinclusao.h"
#include "TLeitorSQL.h"
#include "TVexaServicos.h"
#include "TnClientDataSet.h"
#include "TnField.h"
#include "TnPowerParam.h"
#include "TnUtilCFGPat.h"
#include "VexaConsultasPeriodo.h"
#include "VexaValorLivroAlocacao.h"

#include <QHash>
#include <map>
#include <optional>
#include <set>
#include <tuple>

VEXA_REGISTRAR_PROCESSO(TVexaDPConsultaBaixasPeriodo);

namespace Vcp = VexaConsultasPeriodo;

namespace
{

// The columns of the write-off cursor, in its select order.
enum ColunaBaixa {
    // Each enumerator is the position of a column in SQLBaixas' select list, from B.CODIGOBEM at 0
    // to CONFIGURACAO at 28; the last two come from `livro`, which is appended after SUMARIABAIXA,
    // so they must stay last.
    bxCodigoBem, bxNumeroBem, bxAdicao, bxChaveLctoFisEnt, bxDescrisao, bxValorBem, bxDataAquisicao, bxCodigoEstab,
    bxCodigoEmpresa, bxContaCtb, bxCentroCusto, bxLocalFisico, bxCodigoControleBaixa, bxDataBaixa, bxDataGarantia,
    bxChapeira, bxNumeroNF, bxEspecieNF, bxSerieNF, bxDataLcto, bxCodigoPessoa, bxNomePessoa, bxInscrFederal,
    bxQuantidade, bxValor, bxTipoBaixa, bxSumariaBaixa, bxValorLivro, bxConfiguracao
};

// A configuration of an asset written off.
struct TConfiguracaoBaixa {
    // CFG.TIPODEPRECIACAO; kind 1 takes the asset's own value and rate, and only kind 1 gets a
    // monthly quota in Executar.
    int TipoDepreciacao = 0;
    // The asset's value for kind 1, otherwise the configuration's VALORSOCIETARIO.
    double Valor = 0;
    // For kind 1 the percentage rate, for kind 4 the total units of production, for any other kind
    // the useful life.
    double Utilizacao = 0;
    QString UnidadeMedida;
};

// An allocation's write-off charges of one day: asset, day, branch, account,
// cost centre, location.
using TChaveBaixa = std::tuple<qint64, qint64, qint64, qint64, qint64, qint64>;

} // namespace

// Three result sets: the write-off list, whose column positions are the indexes Executar writes
// with TnLinhaCarga (0 CODIGOCONTROLEBAIXA to 33 CodigoEmpresa); the allocation detail, tied to it
// by CODIGOCONTROLEBAIXA; and a total set whose text carries the formatted amount. The book choice
// is 1 fiscal, 2 corporate, 3 fair value, default 1.
TVexaDPConsultaBaixasPeriodo::TVexaDPConsultaBaixasPeriodo(QObject *parent)
    : TnDMPowerParamGrid(
          {.Caption = QStringLiteral("Consulta de Baixas por Período"),
           .Selecao = QStringLiteral("CodigoEmpresa"),
           .Acoes = {{.Categoria = QStringLiteral("40 Consultas"),
                      .Caption = QStringLiteral("Consulta de Baixas por Período"),
                      .Ordem = 50,
                      .Http = true}},
           .Parametros = {Nparametros::Empresa(&FParams.pCodigoEmpresa,
                                               {.Invalido = QStringLiteral("Valor inválido para Codigo da Empresa")}),
                          Nparametros::Escolha(&FParams.pFormaDepreciacao,
                                               {.Alias = QStringLiteral("pFormaDepreciacao"),
                                                .Caption = QStringLiteral("Forma Depreciação"),
                                                .Requerido = true,
                                                .Lista = QStringLiteral("Fiscal=1;Societário=2;Valor Justo=3;"),
                                                .Padrao = QStringLiteral("1")}),
                          Nparametros::DataInicial(&FParams.pDataInicial, Vcp::DATA_INICIAL),
                          Nparametros::DataFinal(&FParams.pDataFinal, Vcp::DATA_FINAL),
                          Nparametros::Filiais(&FParams.pCodigoEstab),
                          Nparametros::Selecao(&FParams.pContaContabil, Vcp::CONTAS),
                          Nparametros::Selecao(&FParams.pCentroCusto, Vcp::CENTROS),
                          Nparametros::Selecao(&FParams.pLocalFisico, Vcp::LOCAIS)},
           .Form = QStringLiteral("TVexaFMConsultaBaixasPeriodo"),
           .Resultados =
               {{.Nome = QStringLiteral("nClientDataSet"),
                 .Colunas = {Ncolunas::Oculta("CODIGOCONTROLEBAIXA", ftLargeint),
                             Ncolunas::Coluna("CODIGOBEM", ftFloat, "Bem"),
                             Ncolunas::Coluna("NUMEROBEM", ftFloat, "Número Bem"),
                             Ncolunas::Coluna("ADICAO", ftSmallint, "Adição"),
                             Ncolunas::Coluna("CODIGOESTAB", ftInteger, "Estabelecimento"),
                             Ncolunas::Coluna("CONTACTB", ftFloat, "Conta Contábil"),
                             Ncolunas::Coluna("CENTROCUSTO", ftFloat, "Centro Custo"),
                             Ncolunas::Coluna("LOCALFISICO", ftFloat, "Local Físico"),
                             Ncolunas::Coluna("DESCRICAO", ftString, "Descrição", 100),
                             Ncolunas::Coluna("NUMEROCHAPEIRA", ftString, "Chapeira", 20),
                             Ncolunas::Coluna("DataGarantia", ftDate, "Data Garantia"),
                             Ncolunas::Coluna("NumeroNF", ftFloat, "Número"),
                             Ncolunas::Coluna("EspecieNF", ftString, "Espécie", 8),
                             Ncolunas::Coluna("SerieNF", ftString, "Série", 4),
                             Ncolunas::Coluna("DataLcto", ftDate, "Data Doc."),
                             Ncolunas::Coluna("TIPOBAIXA", ftString, "Tipo Baixa", 10),
                             Ncolunas::Coluna("DATABAIXA", ftDateTime, "Data da Baixa"),
                             Ncolunas::Coluna("SUMARIABAIXA", ftString, "Sumária", 300),
                             Ncolunas::Coluna("QUANTIDADE", ftFloat, "Quantidade", 0, Vcp::FormatoValor),
                             Ncolunas::Coluna("VALORBEM", ftFloat, "Valor", 0, Vcp::FormatoValor),
                             Ncolunas::Coluna("VALORBAIXADO", ftFloat, "Valor Baixado", 0, Vcp::FormatoValor),
                             Ncolunas::Coluna("EncargoAcumulado", ftFloat, "Encargo Acumulado", 0, Vcp::FormatoValor),
                             Ncolunas::Coluna("ValorResidual", ftFloat, "Valor Residual", 0, Vcp::FormatoValor),
                             Ncolunas::Oculta("CHAVELCTOFISENT", ftFloat),
                             Ncolunas::Oculta("DATAAQUISICAO", ftDate),
                             Ncolunas::Oculta("TipoDepreciacao", ftInteger),
                             Ncolunas::Coluna("UTILIZACAO", ftFloat, "Taxa de Encargo"),
                             Ncolunas::Oculta("QuotaMensal", ftFloat),
                             {.Nome = QStringLiteral("EncargoMes"), .Tipo = ftFloat, .Formato = Vcp::FormatoValor, .Visivel = false},
                             Ncolunas::Oculta("UnidadeMedida", ftString, 10),
                             Ncolunas::Coluna("CODIGOPESSOA", ftInteger, "Fornecedor"),
                             Ncolunas::Coluna("NOMEPESSOA", ftString, "Nome Fornecedor", 150),
                             Ncolunas::Coluna("INSCRFEDERAL", ftString, "Inscrição Federal", 20),
                             Ncolunas::Oculta("CodigoEmpresa", ftSmallint)}},
                {.Nome = QStringLiteral("nClientDataSetDet"),
                 .Colunas = {Ncolunas::Oculta("CODIGOCONTROLEBAIXA", ftLargeint),
                             Ncolunas::Coluna("TIPOALOCACAO", ftString, "Alocação", 20),
                             Ncolunas::Coluna("CODIGOALOCACAO", ftFloat, "Conta"),
                             Ncolunas::Coluna("DESCALOCACAO", ftString, "Descrição", 100),
                             Ncolunas::Coluna("QUANTIDADE", ftFloat, "Quantidade", 0, Vcp::FormatoValor),
                             {.Nome = QStringLiteral("VALOR"), .Tipo = ftFloat, .Rotulo = QStringLiteral("Valor"),
                              .Formato = Vcp::FormatoValor, .Visivel = false}}},
                {.Nome = QStringLiteral("cdsTotal"),
                 .Colunas = {{.Nome = QStringLiteral("Descricao"), .Tamanho = 61},
                             {.Nome = QStringLiteral("Valor"), .Tipo = ftFloat, .Formato = Vcp::FormatoValor}}}}},
          parent)
{
    // All three sets are only emptied and bulk-loaded by Executar, so no change log is kept on any
    // of them.
    for (TnClientDataSet *ds : {nClientDataSet, nClientDataSetDet(), cdsTotal()})
        ds->SetLogChanges(false);
    // Ordering the detail by write-off operation keeps each write-off's allocation lines together.
    nClientDataSetDet()->SetIndexFieldNames(QStringLiteral("CODIGOCONTROLEBAIXA"));
    SetAutoSizeField(QStringLiteral("DESCRICAO"));
    FDBGridDet.DataSet = nClientDataSetDet();
    FDBGridTotal.DataSet = cdsTotal();
    // The total grid holds only summary rows, so each row is styled as a total.
    FDBGridTotal.EstiloLinha = [](TnClientDataSet *) { return elTotal; };
    for (TnGerenteDBGrid *g : {&FGerenteGridDetalhe, &FGerenteGridTotal})
        g->SetAutoSize(true);
    nDBGrid.OnDblClick = [this] { actAbrirCadastro(); };
    // An asset is identified on screen by its number and addition, not by its internal code.
    nDBGrid.ColunasChave = {QStringLiteral("NUMEROBEM"), QStringLiteral("ADICAO")};
    Vcp::AdicionarCadastroBem(*this, nClientDataSet);
}

TnClientDataSet *TVexaDPConsultaBaixasPeriodo::nClientDataSetDet() const
{
    // The set declared in the constructor under this name; qobject_cast yields null if the object
    // found is not a TnClientDataSet.
    return qobject_cast<TnClientDataSet *>(Objetos(QStringLiteral("nClientDataSetDet")));
}

std::optional<TnRelatorio> TVexaDPConsultaBaixasPeriodo::Relatorio()
{
    // The report is built from the grid, then each total row's text is added as a summary line;
    // the amount lives inside that text, as the Valor column is left null.
    TnRelatorio r = Nprocesso::RelatorioDaGrade(*this);
    TnClientDataSet *totais = cdsTotal();
    // Before the first run the total set is inactive, and the report then has no summary.
    if (totais->Active())
        for (totais->First(); !totais->Eof(); totais->Next())
            r.Resumo << totais->FieldByName(QStringLiteral("Descricao"))->AsString();
    return r;
}

TnClientDataSet *TVexaDPConsultaBaixasPeriodo::cdsTotal() const
{
    return qobject_cast<TnClientDataSet *>(Objetos(QStringLiteral("cdsTotal")));
}

void TVexaDPConsultaBaixasPeriodo::DepoisConfigurar(QObject *form)
{
    TnDMPowerParamGrid::DepoisConfigurar(form);
    // A company of 0 leaves the controller on its current company; the enablement below then
    // follows that company's settings.
    if (const qint64 empresa = ValorAtual(&FParams.pCodigoEmpresa))
        ControlePat().SetCodigoEmpresa(int(empresa));
    Param(QStringLiteral("pCentroCusto"))->SetEnabled(ControlePat().UtilizaCentroCusto());
    Param(QStringLiteral("pLocalFisico"))->SetEnabled(ControlePat().UtilizaLocalFisico());
    Vcp::AdicionarAbrirCadastro(*this, [this] { actAbrirCadastro(); });
}

void TVexaDPConsultaBaixasPeriodo::ValidarDado()
{
    TnDMPowerParamGrid::ValidarDado();
    if (FParams.pDataInicial > FParams.pDataFinal)
        throw EnParam(QStringLiteral("pDataInicial"), QStringLiteral("A Data Inicial não pode ser maior que a Data Final"));
    // Choice 1 gives book 1 with configuration type 1, choice 2 gives book 2 with type 1, choice 3
    // gives book 2 with type 2 (fair value); book 1 is the fiscal one everywhere below.
    FFormaDepreciacao = FParams.pFormaDepreciacao == 3 ? 2 : FParams.pFormaDepreciacao;
    FTipoConfiguracao = FParams.pFormaDepreciacao == 3 ? 2 : 1;
    // The company is set again for the run, since the usage flags read next decide whether the
    // cost-centre and location filters enter SQLBaixas.
    ControlePat().SetCodigoEmpresa(int(FParams.pCodigoEmpresa));
    FUsaCentroCusto = ControlePat().UtilizaCentroCusto();
    FUsaLocalFisico = ControlePat().UtilizaLocalFisico();
}

// The assets with a write-off of the company in the period (a superset of the
// listed ones: no branch or allocation filter). Read from the period's
// operations (CROSS JOIN keeps that order on SQLite), not from every allocation
// of the company.
QString TVexaDPConsultaBaixasPeriodo::BensDoPeriodo() const
{
    // The joins go from operation to write-off row to allocation on their codes; an asset may
    // repeat, which the `in` tests that use this subquery tolerate.
    return QStringLiteral("(select CO.CODIGOBEM from PATCONTROLEOPERACAO CB cross join PATBAIXABEMCONTACONTABIL BCO "
                          "cross join PATBEMCONTACONTABIL CO where CB.CODIGOCONTROLEOPERACAO = "
                          "BCO.CODIGOCONTROLEBAIXA and BCO.CODIGOBEMCONTACONTABIL = CO.CODIGOBEMCONTACONTABIL and "
                          "CO.CODIGOEMPRESA = :pCodigoEmpresa and CB.DATAOPERACAO between :pDataInicial and "
                          ":pDataFinal)");
}

// The write-off rows of the allocations of the company (inner joins: the
// company's condition drops any row without them), so that the engine picks
// where to start.
QString TVexaDPConsultaBaixasPeriodo::SQLBaixas() const
{
    // Each write-off valued as the ledgers value it (VexaValorLivroAlocacao): in
    // the fiscal book at the value written off, in the others at its share of
    // the allocation's value in the configuration in force on its day, with that
    // configuration's code (0: an asset that holds its fiscal figures there;
    // none in the fiscal book, where the ledgers take the first configuration).
    // The inner join leaves out the assets outside the book.
    const QString baixas = QStringLiteral(
        " FROM PATCONTROLEOPERACAO CB JOIN PATBAIXABEMCONTACONTABIL BCO ON CB.CODIGOCONTROLEOPERACAO = "
        "BCO.CODIGOCONTROLEBAIXA JOIN PATBEMCONTACONTABIL CO ON BCO.CODIGOBEMCONTACONTABIL = CO.CODIGOBEMCONTACONTABIL ");
    // In the fiscal book VALORLIVRO is the written-off value itself and CONFIGURACAO 0, so
    // Executar falls back to the asset's first fiscal configuration; in the others the inner join
    // to RAT values each row in the configuration in force on its write-off date, and MAX gives
    // one configuration code per group.
    QString livro;
    if (FFormaDepreciacao == 1)
        livro = QStringLiteral("SUM(BCO.VALOR) VALORLIVRO ,0 CONFIGURACAO") + baixas;
    else
        livro = QStringLiteral("SUM(%1) VALORLIVRO ,MAX(RAT.CODIGOCFGBEM) CONFIGURACAO")
                    .arg(VexaValorLivroAlocacao::ValorDe(QStringLiteral("RAT"), QStringLiteral("CO"),
                                                         QStringLiteral("BCO.VALOR"), QStringLiteral("BCO.QUANTIDADE")))
                + baixas
                + QStringLiteral("JOIN %1 RAT ON RAT.CODIGOBEMCONTACONTABIL = CO.CODIGOBEMCONTACONTABIL AND ")
                      .arg(VexaValorLivroAlocacao::SqlValores(QStringLiteral(":pCodigoEmpresa"), FTipoConfiguracao,
                                                              QStringLiteral("A.CODIGOBEM in ") + BensDoPeriodo()))
                + VexaValorLivroAlocacao::EmVigor(QStringLiteral("RAT"), QStringLiteral("BCO.DATABAIXA"));
    // Each FilterInterval fragment is appended after the WHERE conditions; cost centre and
    // location only filter when the company uses them.
    QString filtro = Nutilinclusao::FilterInterval(QStringLiteral("CO.CODIGOESTAB"), FParams.pCodigoEstab.trimmed())
                     + Nutilinclusao::FilterInterval(QStringLiteral("CO.CONTACTB"), FParams.pContaContabil.trimmed());
    if (FUsaCentroCusto)
        filtro += Nutilinclusao::FilterInterval(QStringLiteral("CO.CODIGOCENTROCUSTO"), FParams.pCentroCusto.trimmed());
    if (FUsaLocalFisico)
        filtro += Nutilinclusao::FilterInterval(QStringLiteral("CO.CODIGOLOCALFISICO"), FParams.pLocalFisico.trimmed());
    // Every non-aggregate select column is listed, operation code first; because document columns
    // are part of the key, an asset with several purchase documents yields one row per document,
    // which Executar's total must not count twice.
    const QString grupos = QStringLiteral(
        "CB.CODIGOCONTROLEOPERACAO ,B.NUMEROBEM ,B.ADICAO ,CO.CODIGOESTAB ,CO.CONTACTB ,CO.CODIGOCENTROCUSTO "
        ",CO.CODIGOLOCALFISICO ,D.NUMERONF ,B.CODIGOBEM ,B.DESCRISAO ,CB.DATAOPERACAO ,BCO.TIPOBAIXA ,BCO.SUMARIABAIXA "
        ",B.CHAVELCTOFISENT ,B.VALOR ,B.DATAAQUISICAO ,B.NUMEROCHAPEIRA ,CO.CODIGOEMPRESA ,B.DATAGARANTIA ,D.ESPECIENF "
        ",D.SERIENF ,D.DATALCTO ,PE.CODIGOPESSOA ,PE.NOMEPESSOA ,PE.INSCRFEDERAL");
    return QStringLiteral(
               "SELECT B.CODIGOBEM ,B.NUMEROBEM ,B.ADICAO ,B.CHAVELCTOFISENT ,B.DESCRISAO ,B.VALOR VALORBEM "
               ",B.DATAAQUISICAO ,CO.CODIGOESTAB ,CO.CODIGOEMPRESA ,CO.CONTACTB ,CO.CODIGOCENTROCUSTO "
               ",CO.CODIGOLOCALFISICO ,CB.CODIGOCONTROLEOPERACAO CODIGOCONTROLEBAIXA ,CB.DATAOPERACAO DATABAIXA "
               ",B.DATAGARANTIA ,B.NUMEROCHAPEIRA ,D.NUMERONF ,D.ESPECIENF ,D.SERIENF ,D.DATALCTO ,PE.CODIGOPESSOA "
               ",PE.NOMEPESSOA ,PE.INSCRFEDERAL ,SUM(BCO.QUANTIDADE) QUANTIDADE ,cast(SUM(BCO.VALOR) as "
               "numeric(15,2)) VALOR ,case BCO.TIPOBAIXA when 2 then 'Perda' when 7 then 'Devolução' else 'Venda' "
               "end TIPOBAIXA ,BCO.SUMARIABAIXA ,")
           + livro
           + QStringLiteral(
               " LEFT JOIN PATBEM B ON CO.CODIGOBEM = "
               "B.CODIGOBEM LEFT JOIN patbemdocumentofiscal PD ON PD.CODIGOBEM = B.CODIGOBEM AND PD.TIPODOCUMENTO = "
               "0 LEFT JOIN lctodocumentofiscal D ON D.CODIGODOCUMENTOFISCAL = PD.CODIGODOCUMENTOFISCAL LEFT JOIN "
               "PESSOA PE ON PE.CODIGOPESSOA = D.CODIGOPESSOA WHERE CO.CODIGOEMPRESA = :pCodigoEmpresa AND "
               "CB.DATAOPERACAO BETWEEN :pDataInicial AND :pDataFinal")
           + filtro
           // Grouped and ordered by the same list (the listed order first): one sort.
           + QStringLiteral(" GROUP BY ") + grupos + QStringLiteral(" ORDER BY ") + grupos;
}

// The period's write-off rows with the three dimensions of their allocation,
// each with its classification and description: one read, unfolded into one
// line per kind (account, cost centre, location) as they are loaded.
QString TVexaDPConsultaBaixasPeriodo::SQLAlocacoes() const
{
    // Whether the line of each kind passes that kind's own selection.
    QString selecionada;
    // The two arrays are parallel, account, cost centre, location, and yield select columns 13, 14
    // and 15, which Executar reads as 13 plus the kind.
    const QString *filtros[] = {&FParams.pContaContabil, &FParams.pCentroCusto, &FParams.pLocalFisico};
    const char *colunas[] = {"A.CONTACTB", "A.CODIGOCENTROCUSTO", "A.CODIGOLOCALFISICO"};
    for (int i = 0; i < 3; ++i)
        selecionada += QStringLiteral(", CASE WHEN 1 = 1")
                       + Nutilinclusao::FilterInterval(QLatin1String(colunas[i]), filtros[i]->trimmed())
                       + QStringLiteral(" THEN 1 ELSE 0 END");
    // Columns: 0 write-off operation, 1 quantity, 2 value, 3 write-off kind, 4 to 6 the three
    // dimension codes, 7 to 12 each dimension's classification and description pair, then the
    // three selection flags; the branch filter applies to every row, the period to the write-off
    // date.
    return QStringLiteral("SELECT B.CODIGOCONTROLEBAIXA, B.QUANTIDADE, B.VALOR, B.TIPOBAIXA, A.CONTACTB, "
                          "A.CODIGOCENTROCUSTO, A.CODIGOLOCALFISICO, T0.CLASSIFCONTA, T0.DESCRCONTA, "
                          "T1.CLASSIFCENTROCUSTO, T1.DESCRCENTROCUSTO, T2.CLASSIFLOCALFISICO, T2.DESCRLOCALFISICO")
           + selecionada
           + QStringLiteral(" FROM PATBAIXABEMCONTACONTABIL B CROSS JOIN PATBEMCONTACONTABIL A LEFT JOIN PLANOESPEC T0 "
                          "ON T0.CODIGOEMPRESA = A.CODIGOEMPRESA AND T0.CONTACTB = A.CONTACTB LEFT JOIN CENTROCUSTO T1 "
                          "ON T1.CODIGOEMPRESA = A.CODIGOEMPRESA AND T1.CODIGOCENTROCUSTO = A.CODIGOCENTROCUSTO "
                          "LEFT JOIN LOCALFISICO T2 ON T2.CODIGOEMPRESA = A.CODIGOEMPRESA AND T2.CODIGOLOCALFISICO = "
                          "A.CODIGOLOCALFISICO WHERE B.CODIGOBEMCONTACONTABIL = A.CODIGOBEMCONTACONTABIL AND "
                          "A.CODIGOEMPRESA = :pCodigoEmpresa")
           + Nutilinclusao::FilterInterval(QStringLiteral("A.CODIGOESTAB"), FParams.pCodigoEstab.trimmed())
           + QStringLiteral(" AND B.DATABAIXA BETWEEN :pDataInicial AND :pDataFinal");
}

QString TVexaDPConsultaBaixasPeriodo::SQLConfiguracoes() const
{
    // Columns: 0 configuration code, 1 kind, 2 value, 3 utilisation, 4 unit, 5 asset, 6
    // configuration type; ordering by code makes the first kind-1 configuration met per asset its
    // lowest code.
    return QStringLiteral("select CFG.CODIGOCFGBEM ,CFG.TIPODEPRECIACAO ,case CFG.TIPODEPRECIACAO when 1 then BEM.VALOR "
                          "else CFG.VALORSOCIETARIO end Valor ,case CFG.TIPODEPRECIACAO when 1 then "
                          "CFG.PERCENTUALENCARGO when 4 then CFG.PRODUCAOTOTALUNIDADES else CFG.VIDAUTIL end UTILIZACAO "
                          ",CFG.UNIDADEMEDIDA ,CFG.CODIGOBEM ,CFG.TIPOCONFIGURACAO from PATCFGBEM CFG join PATBEM BEM "
                          "on BEM.CODIGOBEM = CFG.CODIGOBEM where CFG.CODIGOBEM in ")
           + BensDoPeriodo() + QStringLiteral(" order by CFG.CODIGOCFGBEM");
}

// The book's charges that the period's write-offs took (loss, sale, return),
// per asset, day and allocation dimensions, and each asset's charges of the
// months that end in the period (kind 1, no dimensions).
QString TVexaDPConsultaBaixasPeriodo::SQLEncargos() const
{
    // Columns: 0 asset, 1 charge kind, 2 final date, 3 branch, 4 account, 5 and 6 cost centre and
    // location coalesced to 0, 7 summed value; kind 1 rows are the monthly charges, kinds 2, 3 and
    // 7 those taken by write-offs.
    return QStringLiteral("select E.CODIGOBEM, E.TIPOENCARGO, E.DATAFINAL, E.CODIGOESTAB, E.CONTACTB, "
                          "coalesce(E.CODIGOCENTROCUSTO, 0), coalesce(E.CODIGOLOCALFISICO, 0), sum(E.VALOR) from "
                          "PATENCCONTACONTABIL E where E.CODIGOBEM in ")
           + BensDoPeriodo()
           + VexaValorLivroAlocacao::CondicaoEncargos(QStringLiteral("E."), FFormaDepreciacao == 1,
                                                      QStringLiteral(":pCodigoEmpresa"), FTipoConfiguracao)
           + QStringLiteral("and E.DATAFINAL between :pDataInicial and :pDataFinal and E.TIPOENCARGO in (1, 2, 3, 7) "
                            "group by E.CODIGOBEM, E.TIPOENCARGO, E.DATAFINAL, E.CODIGOESTAB, E.CONTACTB, "
                            "coalesce(E.CODIGOCENTROCUSTO, 0), coalesce(E.CODIGOLOCALFISICO, 0)");
}

void TVexaDPConsultaBaixasPeriodo::Executar()
{
    TnDMPowerParamGrid::Executar();
    for (TnClientDataSet *ds : {nClientDataSet, nClientDataSetDet(), cdsTotal()})
        ds->EmptyDataSet();
    // Every statement binds only these three names.
    const QVariantMap valores{{QStringLiteral("pCodigoEmpresa"), FParams.pCodigoEmpresa},
                              {QStringLiteral("pDataInicial"), FParams.pDataInicial},
                              {QStringLiteral("pDataFinal"), FParams.pDataFinal}};
    // The configurations and the book's charges of the assets written off in the
    // period, each read once; each asset's first fiscal configuration of the
    // configuration type, in force for the fiscal book and for an asset that
    // holds its fiscal figures in another (code 0).
    QHash<qint64, TConfiguracaoBaixa> configuracoes;
    QHash<qint64, qint64> primeiraFiscal;
    // Each configuration is stored under its code, so SQLBaixas' CONFIGURACAO can find it
    // directly.
    for (TLeitorSQL l(SQLConfiguracoes(), valores); l.Proxima();) {
        configuracoes.insert(l.Inteiro(0), {int(l.Inteiro(1)), l.Real(2), l.Real(3), l.Texto(4)});
        // Only the first match per asset is kept. Example: asset 7 with configuration 10 of kind 2
        // and 11 and 12 of kind 1, type 1, with FTipoConfiguracao 1, gives primeiraFiscal[7] = 11.
        if (l.Inteiro(1) == 1 && l.Inteiro(6) == FTipoConfiguracao && !primeiraFiscal.contains(l.Inteiro(5)))
            primeiraFiscal.insert(l.Inteiro(5), l.Inteiro(0));
    }
    std::map<TChaveBaixa, double> encargosBaixa;
    QHash<qint64, double> encargosMes;
    for (TLeitorSQL l(SQLEncargos(), valores); l.Proxima();) {
        // Monthly charges are summed per asset only; write-off charges go under the full six-part
        // key, with the day as a Julian day number so the key stays integral.
        if (l.Inteiro(1) == 1)
            encargosMes[l.Inteiro(0)] += l.Real(7);
        else
            encargosBaixa[{l.Inteiro(0), l.Data(2).toJulianDay(), l.Inteiro(3), l.Inteiro(4), l.Inteiro(5),
                           l.Inteiro(6)}] += l.Real(7);
    }

    // A write-off counts once per operation and allocation, whatever the
    // purchase documents that repeat its line.
    std::set<std::tuple<qint64, qint64, qint64, qint64, qint64, qint64>> contados;
    double total = 0;
    TnClientDataSet *lista = nClientDataSet;
    lista->IniciarCarga();
    TnLinhaCarga linha(lista);
    // The operation dates repeat: each made a date-time once.
    QHash<qint64, QVariant> datasBaixa;
    for (TLeitorSQL l(SQLBaixas(), valores); l.Proxima();) {
        const qint64 bem = l.Inteiro(bxCodigoBem);
        // The configuration in force on the write-off's day.
        const qint64 configuracao = l.Inteiro(bxConfiguracao);
        // A code of 0 takes the asset's first fiscal configuration; QHash::value gives 0 for an
        // asset with none, and a row whose configuration is not found is left out of both the list
        // and the total.
        const auto cfg = configuracoes.constFind(configuracao ? configuracao : primeiraFiscal.value(bem));
        if (cfg == configuracoes.constEnd())
            continue;
        // What this write-off moved: its value in the book and the charges it
        // took from the allocation that day.
        const double valorBaixado = Nutil::RoundValor(l.Real(bxValorLivro), 2);
        // A key with no charges is inserted by operator[] with 0, so a write-off that took none
        // has a charge of 0.
        const double encargoBaixado = Nutil::RoundValor(
            encargosBaixa[{bem, l.Data(bxDataBaixa).toJulianDay(), l.Inteiro(bxCodigoEstab), l.Inteiro(bxContaCtb),
                           l.Inteiro(bxCentroCusto), l.Inteiro(bxLocalFisico)}],
            2);
        linha.Limpar();
        // Each value by its kind, at its column's position; a null stays null.
        const auto inteiro = [&](int coluna, int c) {
            if (!l.Nulo(c))
                linha.Inteiro(coluna, l.Inteiro(c));
        };
        const auto data = [&](int coluna, int c) { linha.Data(coluna, l.Data(c)); };
        // Positions are those of the columns declared in the constructor for nClientDataSet.
        linha.Inteiro(0, l.Inteiro(bxCodigoControleBaixa));
        linha.Inteiro(1, bem);
        inteiro(2, bxNumeroBem);
        inteiro(3, bxAdicao);
        inteiro(4, bxCodigoEstab);
        inteiro(5, bxContaCtb);
        inteiro(6, bxCentroCusto);
        inteiro(7, bxLocalFisico);
        linha.Texto(8, l.Texto(bxDescrisao));
        linha.Texto(9, Vcp::Chapeira(l.Texto(bxChapeira)));
        data(10, bxDataGarantia);
        // A document number of 0 leaves the column null.
        if (l.Inteiro(bxNumeroNF) != 0)
            linha.Inteiro(11, l.Inteiro(bxNumeroNF));
        linha.Texto(12, l.Texto(bxEspecieNF));
        linha.Texto(13, l.Texto(bxSerieNF));
        data(14, bxDataLcto);
        linha.Texto(15, l.Texto(bxTipoBaixa));
        const QDate dataBaixa = l.Data(bxDataBaixa);
        // The QDateTime is built once per Julian day and reused as the same QVariant for every
        // later row of that date.
        auto dataHora = datasBaixa.find(dataBaixa.toJulianDay());
        if (dataHora == datasBaixa.end())
            dataHora = datasBaixa.insert(dataBaixa.toJulianDay(), QDateTime(dataBaixa, QTime(0, 0)));
        linha.Valor(16, *dataHora);
        linha.Texto(17, l.Texto(bxSumariaBaixa));
        linha.Real(18, l.Real(bxQuantidade));
        linha.Real(19, cfg->Valor);
        linha.Real(20, valorBaixado);
        linha.Real(21, encargoBaixado);
        // Example: 1,000.00 written off with 350.00 of charges leaves 650.00 residual.
        linha.Real(22, Nutil::RoundValor(valorBaixado - encargoBaixado, 2));
        inteiro(23, bxChaveLctoFisEnt);
        data(24, bxDataAquisicao);
        linha.Inteiro(25, cfg->TipoDepreciacao);
        linha.Real(26, cfg->Utilizacao);
        // Only a kind 1 configuration has a quota, computed from its value and rate; other kinds
        // show 0.
        linha.Real(27, cfg->TipoDepreciacao == 1
                           ? TVexaServicos::CalcularQuotaMensalFiscal(cfg->Valor, cfg->Utilizacao)
                           : 0);
        // The sum of every monthly charge of the asset ending in the period, repeated on each of
        // its lines.
        linha.Real(28, Nutil::RoundValor(encargosMes.value(bem), 2));
        linha.Texto(29, cfg->UnidadeMedida);
        // Supplier columns are filled only for a positive person code.
        if (l.Inteiro(bxCodigoPessoa) > 0) {
            linha.Inteiro(30, l.Inteiro(bxCodigoPessoa));
            linha.Texto(31, l.Texto(bxNomePessoa));
            linha.Texto(32, l.Texto(bxInscrFederal));
        }
        linha.Inteiro(33, l.Inteiro(bxCodigoEmpresa));
        lista->CarregarLinha(linha);
        // Every row is listed, but only the first row of an operation and allocation adds to the
        // total. Example: one write-off with two purchase documents gives two rows; the second key
        // is already in the set, so its value counts once.
        if (!contados.insert({l.Inteiro(bxCodigoControleBaixa), bem, l.Inteiro(bxCodigoEstab), l.Inteiro(bxContaCtb),
                              l.Inteiro(bxCentroCusto), l.Inteiro(bxLocalFisico)})
                 .second)
            continue;
        total += valorBaixado;
    }
    lista->FinalizarCarga();

    // One line per write-off row and kind that passes its selection; identical
    // lines once, in the order of operation, kind, code, quantity and value.
    struct TLinhaAlocacao {
        // The write-off operation the line belongs to.
        qint64 Baixa;
        // 0 account, 1 cost centre, 2 location; also the index into `tipos`.
        int Tipo;
        std::optional<qint64> Codigo;
        double Quantidade, Valor;
        qint64 TipoBaixa;
        std::optional<QString> Classif;
        QString Descr;
        // All fields form the key, so the set both drops identical lines and orders the rest; a
        // null code or classification sorts before any value.
        auto Chave() const { return std::tie(Baixa, Tipo, Codigo, Quantidade, Valor, TipoBaixa, Classif, Descr); }
        bool operator<(const TLinhaAlocacao &o) const { return Chave() < o.Chave(); }
    };
    std::set<TLinhaAlocacao> linhas;
    for (TLeitorSQL l(SQLAlocacoes(), valores); l.Proxima();)
        for (int tipo = 0; tipo < 3; ++tipo) {
            // A flag of 0 means the line of this kind fails that kind's own selection.
            if (l.Inteiro(13 + tipo) == 0)
                continue;
            // Example: kind 1 reads the code from column 5 (CODIGOCENTROCUSTO), classification
            // from 9 and description from 10.
            const int codigo = 4 + tipo, classif = 7 + 2 * tipo;
            linhas.insert({l.Inteiro(0), tipo, l.Nulo(codigo) ? std::nullopt : std::optional(l.Inteiro(codigo)),
                           l.Real(1), l.Real(2), l.Inteiro(3),
                           l.Nulo(classif) ? std::nullopt : std::optional(l.Texto(classif)), l.Texto(classif + 1)});
        }
    TnClientDataSet *det = nClientDataSetDet();
    det->IniciarCarga();
    const QString tipos[] = {QStringLiteral("Conta Contábil"), QStringLiteral("Centro Custo"),
                             QStringLiteral("Local Físico")};
    TnLinhaCarga linhaDet(det);
    for (const TLinhaAlocacao &a : linhas) {
        linhaDet.Limpar();
        linhaDet.Inteiro(0, a.Baixa);
        linhaDet.Texto(1, tipos[a.Tipo]);
        if (a.Codigo)
            linhaDet.Inteiro(2, *a.Codigo);
        // Without a classification the description column stays null, even if a description was
        // read.
        if (a.Classif)
            linhaDet.Texto(3, *a.Classif + QStringLiteral(" - ") + a.Descr);
        linhaDet.Real(4, a.Quantidade);
        linhaDet.Real(5, a.Valor);
        det->CarregarLinha(linhaDet);
    }
    det->FinalizarCarga();

    TnClientDataSet *totais = cdsTotal();
    totais->IniciarCarga();
    // The total is rounded, formatted into the description text itself, and the Valor column left
    // null.
    totais->CarregarLinha({QString(QStringLiteral("Total de baixas no período R$ ")
                                   + Nutil::FormatFloat(QStringLiteral("##,###,##0.00"), Nutil::RoundValor(total, 2))),
                           QVariant()});
    totais->FinalizarCarga();
    // Column layout of the detail and total grids is set only after their sets hold data.
    FGerenteGridDetalhe.ConfigurarColunas();
    FGerenteGridTotal.ConfigurarColunas();
}

void TVexaDPConsultaBaixasPeriodo::actAbrirCadastro()
{
    // Opens the register of the asset on the current list row, found by its CODIGOBEM column.
    Vcp::AbrirBem(nClientDataSet, QStringLiteral("CODIGOBEM"));
}
