#include "VexaDPConsultaAquisicaoPeriodo_U.h"

#include "EnParam.h"
#include "Nutil.h"
#include "Nutilinclusao.h"
#include "TLeitorSQL.h"
#include "TnClientDataSet.h"
#include "TnDMConexao.h"
#include "TnField.h"
#include "TnPowerParam.h"
#include "TnUtilCFGPat.h"
#include "VexaConsultasPeriodo.h"
#include "VexaFiltroGrupo.h"
#include "VexaValorLivroAlocacao.h"

#include <algorithm>
#include <optional>
#include <tuple>
#include <vector>

VEXA_REGISTRAR_PROCESSO(TVexaDPConsultaAquisicaoPeriodo);

namespace Vcp = VexaConsultasPeriodo;

namespace
{

// The columns of the acquisitions cursor, in its select order.
enum ColunaAquisicao {
    aqCodigoBem, aqNumeroBem, aqAdicao, aqDescrisao, aqDataAquisicao, aqChapeira, aqDataGarantia, aqNumeroNF,
    aqEspecieNF, aqSerieNF, aqDataLcto, aqCodigoPessoa, aqNomePessoa, aqInscrFederal, aqCodigoFamilia,
    aqDescricaoFamilia, aqQuantidade, aqValor, aqPercentualEncargo, aqCodigoEstab, aqCodigoEmpresa, aqContaCtb,
    aqCentroCusto, aqLocalFisico, aqClassifConta, aqDescrConta
};

// The result's columns, in their definition order.
enum ColunaConjunto {
    cdCodigoEstab, cdCodigoBem, cdNumeroBem, cdAdicao, cdDescricao, cdDataAquisicao, cdDataGarantia,
    cdNumeroChapeira, cdNumeroNF, cdEspecieNF, cdSerie, cdDataDocumento, cdContaCtb, cdCentroCusto, cdLocalFisico,
    cdQuantidade, cdValor, cdTipoEncargo, cdTaxaEncargo, cdTipoItemGrid, cdDescricaoContaCtb, cdCodigoPessoa,
    cdNomePessoa, cdInscrFederal, cdCodigoFamilia, cdDescricaoFamilia, cdCodigoEmpresa
};

using TAlocacao = std::tuple<qint64, qint64, qint64, qint64>;

} // namespace

TVexaDPConsultaAquisicaoPeriodo::TVexaDPConsultaAquisicaoPeriodo(QObject *parent)
    : TnDMPowerParamGrid(
          {.Caption = QStringLiteral("Consulta de Aquisições por Período"),
           .Selecao = QStringLiteral("CodigoEmpresa"),
           .Acoes = {{.Categoria = QStringLiteral("40 Consultas"),
                      .Caption = QStringLiteral("Consulta de Aquisições por Período"),
                      .Ordem = 40,
                      .Http = true}},
           .Parametros = {Nparametros::Empresa(&FParams.pCodigoEmpresa,
                                               {.Invalido = QStringLiteral("Valor inválido para Codigo da Empresa")}),
                          Nparametros::DataInicial(&FParams.pDataInicial, Vcp::DATA_INICIAL),
                          Nparametros::DataFinal(&FParams.pDataFinal, Vcp::DATA_FINAL),
                          Nparametros::Escolha(&FParams.pTipoDepreciacao,
                                               {.Alias = QStringLiteral("pTipoDepreciacao"),
                                                .Caption = QStringLiteral("Forma Depreciação"),
                                                .Requerido = true,
                                                .Lista = QStringLiteral("Fiscal=0;Societario=1;Valor Justo=2;"),
                                                .Padrao = QStringLiteral("0")}),
                          Nparametros::Filiais(&FParams.pCodigoEstab),
                          Nparametros::Selecao(&FParams.pContaContabil, Vcp::CONTAS),
                          Nparametros::Selecao(&FParams.pCentroCusto, Vcp::CENTROS),
                          Nparametros::Selecao(&FParams.pLocalFisico, Vcp::LOCAIS),
                          Nparametros::Codigo(&FParams.pGrupo, {.Alias = QStringLiteral("pGrupo"),
                                                                .Caption = QStringLiteral("Grupo"),
                                                                .Dicionario = QStringLiteral("CODIGOGRUPO")}),
                          Nparametros::Texto(&FParams.pFiltroGrupo, {.Alias = QStringLiteral("pFiltroGrupo"),
                                                                     .Caption = QStringLiteral("Filtros Grupo")})},
           .Resultados = {{.Nome = QStringLiteral("nClientDataSet"),
                           .Colunas = {Ncolunas::Coluna("CodigoEstab", ftInteger, "Estabelecimento"),
                                       Ncolunas::Oculta("CodigoBem", ftLargeint),
                                       Ncolunas::Coluna("NumeroBem", ftFloat, "Número do Bem"),
                                       Ncolunas::Coluna("Adicao", ftInteger, "Adição"),
                                       Ncolunas::Coluna("Descricao", ftString, "Descrição ", 300),
                                       Ncolunas::Coluna("DataAquisicao", ftDate, "Data da Aquisição"),
                                       Ncolunas::Coluna("DataGarantia", ftDate, "Data Garantia"),
                                       Ncolunas::Coluna("NumeroChapeira", ftString, "Número da Chapeira", 15),
                                       Ncolunas::Coluna("NumeroNF", ftInteger, "Número NF"),
                                       Ncolunas::Coluna("EspecieNF", ftString, "Espécie NF", 8),
                                       Ncolunas::Coluna("Serie", ftString, "Série NF", 4),
                                       Ncolunas::Coluna("DataDocumento", ftDate, "Data NF"),
                                       Ncolunas::Coluna("CodigoContaCTB", ftFloat, "Conta Contábil"),
                                       Ncolunas::Coluna("CodigoCentroCusto", ftFloat, "Centro Custo"),
                                       Ncolunas::Coluna("CodigoLocalFisico", ftFloat, "Local Físico"),
                                       {.Nome = QStringLiteral("Quantidade"), .Tipo = ftFloat},
                                       {.Nome = QStringLiteral("Valor"), .Tipo = ftFloat, .Formato = Vcp::FormatoValor},
                                       Ncolunas::Oculta("TipoEncargo", ftInteger),
                                       Ncolunas::Oculta("TaxaEncargo", ftFloat),
                                       Ncolunas::Oculta("TipoItemGrid", ftInteger),
                                       Ncolunas::Coluna("DescricaoContaCTB", ftString, "Descrição da Conta", 500),
                                       Ncolunas::Coluna("CODIGOPESSOA", ftInteger, "Fornecedor"),
                                       Ncolunas::Coluna("NOMEPESSOA", ftString, "Nome Fornecedor", 150),
                                       Ncolunas::Coluna("INSCRFEDERAL", ftString, "Inscrição Federal", 20),
                                       Ncolunas::Coluna("CodigoFamilia", ftInteger, "Grupo"),
                                       Ncolunas::Coluna("DescricaoFamilia", ftString, "Descrição Grupo", 50),
                                       Ncolunas::Oculta("CodigoEmpresa", ftSmallint)}}}},
          parent)
{
    nClientDataSet->SetLogChanges(false);
    nClientDataSet->FieldByName(QStringLiteral("Descricao"))->DisplayWidth = 116;
    nClientDataSet->FieldByName(QStringLiteral("EspecieNF"))->DisplayWidth = 8;
    nDBGrid.EstiloLinha = [](TnClientDataSet *ds) {
        return ds->FieldByName(QStringLiteral("TipoItemGrid"))->AsInteger() == 2 ? elNormal : elTotal;
    };
    nDBGrid.OnDblClick = [this] { actAbrirCadastro(); };
    nDBGrid.ColunasChave = {QStringLiteral("NumeroBem"), QStringLiteral("Adicao")};
    FGerente.SetAutoSize(true);
    Vcp::AdicionarCadastroBem(*this, nClientDataSet);
}

void TVexaDPConsultaAquisicaoPeriodo::DepoisConfigurar(QObject *form)
{
    TnDMPowerParamGrid::DepoisConfigurar(form);
    if (const qint64 empresa = ValorAtual(&FParams.pCodigoEmpresa))
        ControlePat().SetCodigoEmpresa(int(empresa));
    Param(QStringLiteral("pCentroCusto"))->SetEnabled(ControlePat().UtilizaCentroCusto());
    Param(QStringLiteral("pLocalFisico"))->SetEnabled(ControlePat().UtilizaLocalFisico());
    for (const char *alias : {"pGrupo", "pFiltroGrupo"})
        Param(QLatin1String(alias))->SetEnabled(ControlePat().UtilizaControleGrupo());
    Vcp::AdicionarAbrirCadastro(*this, [this] { actAbrirCadastro(); });
}

void TVexaDPConsultaAquisicaoPeriodo::ValidarDado()
{
    TnDMPowerParamGrid::ValidarDado();
    if (FParams.pDataInicial > FParams.pDataFinal)
        throw EnParam(QStringLiteral("pDataInicial"), QStringLiteral("A Data Inicial não pode ser maior que a Data Final"));
    FTipoDepreciacao = FParams.pTipoDepreciacao == 0 ? 0 : 1;
    FTipoConfiguracao = FParams.pTipoDepreciacao == 2 ? 2 : 1;
    bool grupoValido = false;
    FParams.pGrupo.trimmed().toInt(&grupoValido);
    if (!FParams.pGrupo.trimmed().isEmpty() && !grupoValido)
        throw EnParam(QStringLiteral("pGrupo"), QStringLiteral("Grupo inválido: ") + FParams.pGrupo);
    ControlePat().SetCodigoEmpresa(int(FParams.pCodigoEmpresa));
    FUsaCentroCusto = ControlePat().UtilizaCentroCusto();
    FUsaLocalFisico = ControlePat().UtilizaLocalFisico();
}

QString TVexaDPConsultaAquisicaoPeriodo::SQLAquisicao() const
{
    const bool fiscal = FTipoDepreciacao == 0;
    QString filtro = Nutilinclusao::FilterInterval(QStringLiteral("BCT.CODIGOESTAB"), FParams.pCodigoEstab.trimmed())
                     + Nutilinclusao::FilterInterval(QStringLiteral("BCT.CONTACTB"), FParams.pContaContabil.trimmed());
    if (FUsaCentroCusto)
        filtro += Nutilinclusao::FilterInterval(QStringLiteral("BCT.CODIGOCENTROCUSTO"), FParams.pCentroCusto.trimmed());
    if (FUsaLocalFisico)
        filtro += Nutilinclusao::FilterInterval(QStringLiteral("BCT.CODIGOLOCALFISICO"), FParams.pLocalFisico.trimmed());
    const bool grupo = !FParams.pGrupo.trimmed().isEmpty();
    if (grupo)
        filtro += QStringLiteral(" AND B.CODIGOGRUPO = :pGrupo");
    // The asset's code taken from its configuration (the same value: an inner
    // join), so that a server that drops the columns of a table whose key is
    // grouped keeps the asset's number and description in the key: grouping and
    // ordering then share one sort. The supplier's and the group's names follow
    // from their codes (keys), so they stay out of the list: they neither split
    // a group nor change the order, and a server that would drop them from the
    // grouping would then sort the grouped rows again for the order.
    const QString grupos = QStringLiteral(
        "B.NUMEROBEM, B.ADICAO, CF.CODIGOBEM, BCT.CODIGOESTAB, BCT.CONTACTB, BCT.CODIGOCENTROCUSTO, "
        "BCT.CODIGOLOCALFISICO, LD.NUMERONF, B.DESCRISAO, B.DATAAQUISICAO, B.NUMEROCHAPEIRA, B.DATAGARANTIA, "
        "LD.ESPECIENF, LD.SERIENF, LD.DATALCTO, PE.CODIGOPESSOA, GF.CODIGOGRUPO, CF.PERCENTUALENCARGO, "
        "BCT.CODIGOEMPRESA, PC.CLASSIFCONTA, PC.DESCRCONTA");
    // The book's configurations as the ledgers take them: outside the fiscal
    // book, an asset posted the normal way with a fiscal configuration only
    // holds its fiscal figures there (VexaValorLivroAlocacao).
    const auto livro = [&](const QString &p) {
        return VexaValorLivroAlocacao::CondicaoEncargos(p, fiscal, QStringLiteral(":pCodigoEmpresa"),
                                                        FTipoConfiguracao);
    };
    // The book's first configuration (the lowest code in the book). PostgreSQL
    // numbers the book's configurations of each asset, read in asset order from
    // its index, instead of hashing them all a second time for a comparison with
    // the others; SQLite probes the asset's others by index. The first is kept
    // as "below 2", not "= 1": the planner guesses an equality on a window's
    // result at a few hundred rows and then joins the rest by index probes one
    // asset at a time, where for a range it guesses a share of the rows and
    // merges or hashes the joins (a quarter less time at 100,000 assets).
    const QString configuracao =
        nDMConexao().Dialeto().EhPostgreSQL()
            ? QStringLiteral("(select X.CODIGOBEM, X.VALORSOCIETARIO, X.PERCENTUALENCARGO, row_number() over (partition "
                             "by X.CODIGOBEM order by X.CODIGOCFGBEM) ORDEM from PATCFGBEM X where 1 = 1%1) CF on "
                             "CF.CODIGOBEM = B.CODIGOBEM and CF.ORDEM < 2")
                  .arg(livro(QStringLiteral("X.")))
            : QStringLiteral("PATCFGBEM CF on CF.CODIGOBEM = B.CODIGOBEM%1and not exists (select 1 from PATCFGBEM C "
                             "where C.CODIGOBEM = CF.CODIGOBEM%2and C.CODIGOCFGBEM < CF.CODIGOCFGBEM)")
                  .arg(livro(QStringLiteral("CF.")), livro(QStringLiteral("C.")));
    // The value in the book: in the fiscal book the acquisition allocation's
    // own; in the others its part of the book's value in force on the
    // incorporation date, as the ledgers value it (an asset without an
    // acquisition allocation: the configuration's value).
    const QString valor = fiscal ? QStringLiteral("COALESCE(BCT.VALOR,0)")
                                 : QStringLiteral("case when BCT.CODIGOBEMCONTACONTABIL is null then "
                                                  "COALESCE(CF.VALORSOCIETARIO,0) else COALESCE(RAT.VALOR,0) end");
    const QString valores =
        fiscal ? QString()
               : QStringLiteral(" left join %1 RAT on RAT.CODIGOBEMCONTACONTABIL = BCT.CODIGOBEMCONTACONTABIL and ")
                         .arg(VexaValorLivroAlocacao::SqlValores(
                             QStringLiteral(":pCodigoEmpresa"), FTipoConfiguracao,
                             QStringLiteral("A.CODIGOBEM in (select CODIGOBEM from PATBEM where CODIGOEMPRESA = "
                                            ":pCodigoEmpresa and DATAINCORPORACAO between :pDataInicial and "
                                            ":pDataFinal)")))
                     + VexaValorLivroAlocacao::EmVigor(QStringLiteral("RAT"), QStringLiteral("B.DATAINCORPORACAO"));
    return QStringLiteral(
               "select CF.CODIGOBEM, B.NUMEROBEM, B.ADICAO, B.DESCRISAO, B.DATAAQUISICAO, B.NUMEROCHAPEIRA, "
               "B.DATAGARANTIA, LD.NUMERONF, LD.ESPECIENF, LD.SERIENF, LD.DATALCTO, PE.CODIGOPESSOA, PE.NOMEPESSOA, "
               "PE.INSCRFEDERAL, GF.CODIGOGRUPO as CODIGOFAMILIA, GF.DESCRICAO as DESCRICAOFAMILIA, sum(B.QUANTIDADE) "
               "QUANTIDADE, cast(SUM(%1) as numeric(15,2)) VALOR, CF.PERCENTUALENCARGO, BCT.CODIGOESTAB, "
               "BCT.CODIGOEMPRESA, BCT.CONTACTB, BCT.CODIGOCENTROCUSTO, BCT.CODIGOLOCALFISICO, PC.CLASSIFCONTA, "
               "PC.DESCRCONTA from PATBEM B left join PATGRUPO GF on GF.CODIGOGRUPO = B.CODIGOGRUPO left join "
               "PATBEMDOCUMENTOFISCAL D on D.CODIGOBEM = B.CODIGOBEM and D.TIPODOCUMENTO = 0 left join "
               "LCTODOCUMENTOFISCAL LD on LD.CODIGODOCUMENTOFISCAL = D.CODIGODOCUMENTOFISCAL left join PESSOA PE on "
               "PE.CODIGOPESSOA = LD.CODIGOPESSOA left join PATBEMCONTACONTABIL BCT on B.CODIGOBEM = BCT.CODIGOBEM and "
               "BCT.DATAINICIAL = B.DATAAQUISICAO left join PLANOESPEC PC on PC.CODIGOEMPRESA = B.CODIGOEMPRESA and "
               "PC.CONTACTB = BCT.CONTACTB join ")
               .arg(valor)
           + configuracao + valores
           + QStringLiteral(" WHERE B.CODIGOEMPRESA = :pCodigoEmpresa AND B.DATAINCORPORACAO BETWEEN :pDataInicial AND "
                            ":pDataFinal")
           + filtro
           // Grouped and ordered by the same list (the listed order first): one sort.
           + QStringLiteral(" group by ") + grupos
           + (grupo ? Vexasfuncoes_u::MontarHavingGrupo(FParams.pFiltroGrupo, QStringLiteral("CF.CODIGOBEM")) : QString())
           + QStringLiteral(" order by ") + grupos;
}

void TVexaDPConsultaAquisicaoPeriodo::Executar()
{
    TnDMPowerParamGrid::Executar();
    TnClientDataSet *ds = nClientDataSet;
    ds->EmptyDataSet();
    QVariantMap valores{{QStringLiteral("pCodigoEmpresa"), FParams.pCodigoEmpresa},
                        {QStringLiteral("pDataInicial"), FParams.pDataInicial},
                        {QStringLiteral("pDataFinal"), FParams.pDataFinal}};
    if (!FParams.pGrupo.trimmed().isEmpty())
        valores.insert(QStringLiteral("pGrupo"), FParams.pGrupo.trimmed().toInt());
    // An asset counts once per allocation in the total, whatever the purchase
    // documents that repeat its lines. The rows come ordered by asset, so the
    // allocations counted are those of the current asset.
    std::vector<TAlocacao> contadas;
    qint64 bemAtual = 0;
    double total = 0;
    ds->IniciarCarga();
    TnLinhaCarga linha(ds);
    for (TLeitorSQL l(SQLAquisicao(), valores); l.Proxima();) {
        linha.Limpar();
        // Each code read once: null, or its value.
        const auto codigo = [&](ColunaAquisicao a) { return l.Nulo(a) ? std::optional<qint64>() : l.Inteiro(a); };
        const auto inteiro = [&](ColunaConjunto c, ColunaAquisicao a) {
            if (const auto v = codigo(a))
                linha.Inteiro(c, int(*v));
        };
        // A null text reads as an empty one, which the row keeps as null.
        const auto texto = [&](ColunaConjunto c, ColunaAquisicao a) { linha.Texto(c, l.Texto(a)); };
        const auto usado = [&](ColunaConjunto c, const std::optional<qint64> &v, bool usa) {
            if (usa && v && *v != 0)
                linha.Real(c, double(*v));
        };
        const qint64 bem = l.Inteiro(aqCodigoBem);
        const std::optional<qint64> estab = codigo(aqCodigoEstab), conta = codigo(aqContaCtb),
                                    centro = codigo(aqCentroCusto), local = codigo(aqLocalFisico);
        if (estab)
            linha.Inteiro(cdCodigoEstab, int(*estab));
        linha.Inteiro(cdCodigoBem, bem);
        linha.Real(cdNumeroBem, double(l.Inteiro(aqNumeroBem)));
        linha.Inteiro(cdAdicao, int(l.Inteiro(aqAdicao)));
        texto(cdDescricao, aqDescrisao);
        linha.Data(cdDataAquisicao, l.Data(aqDataAquisicao));
        linha.Data(cdDataGarantia, l.Data(aqDataGarantia));
        const QString chapeira = l.Texto(aqChapeira);
        if (!chapeira.trimmed().isEmpty())
            linha.Texto(cdNumeroChapeira, Vcp::Chapeira(chapeira));
        // A document's columns only when it is dated.
        if (!l.Nulo(aqDataLcto)) {
            inteiro(cdNumeroNF, aqNumeroNF);
            texto(cdEspecieNF, aqEspecieNF);
            texto(cdSerie, aqSerieNF);
            linha.Data(cdDataDocumento, l.Data(aqDataLcto));
            inteiro(cdCodigoPessoa, aqCodigoPessoa);
            texto(cdNomePessoa, aqNomePessoa);
            texto(cdInscrFederal, aqInscrFederal);
        }
        if (conta)
            linha.Real(cdContaCtb, double(*conta));
        usado(cdCentroCusto, centro, FUsaCentroCusto);
        usado(cdLocalFisico, local, FUsaLocalFisico);
        linha.Real(cdQuantidade, l.Real(aqQuantidade));
        const TAlocacao alocacao{estab.value_or(0), conta.value_or(0), centro.value_or(0), local.value_or(0)};
        const double valor = l.Real(aqValor);
        linha.Real(cdValor, valor);
        linha.Real(cdTaxaEncargo, l.Real(aqPercentualEncargo));
        linha.Inteiro(cdTipoItemGrid, 2);
        if (!l.Nulo(aqClassifConta))
            linha.Texto(cdDescricaoContaCtb, QStringLiteral("       ") + l.Texto(aqClassifConta)
                                                 + QStringLiteral("   -   ") + l.Texto(aqDescrConta));
        inteiro(cdCodigoFamilia, aqCodigoFamilia);
        texto(cdDescricaoFamilia, aqDescricaoFamilia);
        inteiro(cdCodigoEmpresa, aqCodigoEmpresa);
        ds->CarregarLinha(linha);
        if (bem != bemAtual) {
            bemAtual = bem;
            contadas.clear();
        }
        if (std::find(contadas.begin(), contadas.end(), alocacao) == contadas.end()) {
            contadas.push_back(alocacao);
            total += valor;
        }
    }
    linha.Limpar();
    linha.Texto(cdDescricao, QStringLiteral("  Total Geral"));
    linha.Real(cdValor, Nutil::RoundValor(total, 2));
    linha.Inteiro(cdTipoItemGrid, 3);
    ds->CarregarLinha(linha);
    ds->FinalizarCarga();
    FGerente.ConfigurarColunas();
}

void TVexaDPConsultaAquisicaoPeriodo::actAbrirCadastro()
{
    Vcp::AbrirBem(nClientDataSet, QStringLiteral("CodigoBem"));
}
