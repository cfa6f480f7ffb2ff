#include "VexaDPConsultaAquisicaoPeriodo_U.h"

#include "EnParam.h"
#include "Nutil.h"
#include "Nutilinclusao.h"
#include "TLeitorSQL.h"
#include "TnClientDataSet.h"
#include "TnField.h"
#include "TnPowerParam.h"
#include "TnUtilCFGPat.h"
#include "VexaConsultasPeriodo.h"
#include "VexaFiltroGrupo.h"

#include <set>
#include <tuple>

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

} // namespace

TVexaDPConsultaAquisicaoPeriodo::TVexaDPConsultaAquisicaoPeriodo(QObject *parent)
    : TnDMPowerParamGrid(
          {.Caption = QStringLiteral("Consulta de Aquisições por Período"),
           .Selecao = QStringLiteral("CodigoEmpresa"),
           .Acoes = {{.Categoria = QStringLiteral("40 Consultas"),
                      .Caption = QStringLiteral("Consulta de Aquisições por Período"),
                      .Ordem = 40,
                      .Http = true}},
           .Parametros = {[this] {
                              TnParametro p = Nparametros::Empresa(&FParams.pCodigoEmpresa);
                              p.Invalido = QStringLiteral("Valor inválido para Codigo da Empresa");
                              return p;
                          }(),
                          Vcp::Data("pDataInicial", "DATAINICIAL", &FParams.pDataInicial, "Data inicial inválida"),
                          Vcp::Data("pDataFinal", "DATAFINAL", &FParams.pDataFinal, "Data final inválida"),
                          {.Alias = QStringLiteral("pTipoDepreciacao"),
                           .Caption = QStringLiteral("Forma Depreciação"),
                           .Tipo = TnTipoParam::Combo,
                           .Requerido = true,
                           .Lista = QStringLiteral("Fiscal=0;Societario=1;Valor Justo=2;"),
                           .Padrao = QStringLiteral("0"),
                           .Membro = &FParams.pTipoDepreciacao},
                          Vcp::Multipla("pCodigoEstab", "CODIGOESTAB", &FParams.pCodigoEstab),
                          Vcp::Multipla("pContaContabil", "CONTACTBIMOB", &FParams.pContaContabil, "CONTACTB"),
                          Vcp::Multipla("pCentroCusto", "CODIGOCENTROCUSTO", &FParams.pCentroCusto),
                          Vcp::Multipla("pLocalFisico", "CODIGOLOCALFISICO", &FParams.pLocalFisico),
                          {.Alias = QStringLiteral("pGrupo"),
                           .Caption = QStringLiteral("Grupo"),
                           .Tipo = TnTipoParam::Lookup,
                           .Dicionario = QStringLiteral("CODIGOGRUPO"),
                           .Membro = &FParams.pGrupo},
                          {.Alias = QStringLiteral("pFiltroGrupo"),
                           .Caption = QStringLiteral("Filtros Grupo"),
                           .Tipo = TnTipoParam::Texto,
                           .Membro = &FParams.pFiltroGrupo}},
           .Resultados = {{.Nome = QStringLiteral("nClientDataSet"),
                           .Colunas = {Vcp::Coluna("CodigoEstab", ftInteger, "Estabelecimento"),
                                       Vcp::Oculta("CodigoBem", ftLargeint),
                                       Vcp::Coluna("NumeroBem", ftFloat, "Número do Bem"),
                                       Vcp::Coluna("Adicao", ftInteger, "Adição"),
                                       Vcp::Coluna("Descricao", ftString, "Descrição ", 300),
                                       Vcp::Coluna("DataAquisicao", ftDate, "Data da Aquisição"),
                                       {.Nome = QStringLiteral("DataGarantia"), .Tipo = ftDate},
                                       Vcp::Coluna("NumeroChapeira", ftString, "Número da Chapeira", 15),
                                       {.Nome = QStringLiteral("NumeroNF"), .Tipo = ftInteger},
                                       {.Nome = QStringLiteral("EspecieNF"), .Tamanho = 8},
                                       {.Nome = QStringLiteral("Serie"), .Tamanho = 4},
                                       {.Nome = QStringLiteral("DataDocumento"), .Tipo = ftDate},
                                       Vcp::Coluna("CodigoContaCTB", ftFloat, "Conta Contábil"),
                                       Vcp::Coluna("CodigoCentroCusto", ftFloat, "Centro Custo"),
                                       Vcp::Coluna("CodigoLocalFisico", ftFloat, "Local Físico"),
                                       {.Nome = QStringLiteral("Quantidade"), .Tipo = ftFloat},
                                       {.Nome = QStringLiteral("Valor"), .Tipo = ftFloat, .Formato = Vcp::FormatoValor},
                                       Vcp::Oculta("TipoEncargo", ftInteger),
                                       Vcp::Oculta("TaxaEncargo", ftFloat),
                                       Vcp::Oculta("TipoItemGrid", ftInteger),
                                       {.Nome = QStringLiteral("DescricaoContaCTB"), .Tamanho = 500},
                                       Vcp::Coluna("CODIGOPESSOA", ftInteger, "Fornecedor"),
                                       Vcp::Coluna("NOMEPESSOA", ftString, "Nome Fornecedor", 150),
                                       Vcp::Coluna("INSCRFEDERAL", ftString, "Inscrição Federal", 20),
                                       {.Nome = QStringLiteral("CodigoFamilia"), .Tipo = ftInteger},
                                       {.Nome = QStringLiteral("DescricaoFamilia"), .Tamanho = 50},
                                       Vcp::Oculta("CodigoEmpresa", ftSmallint)}}}},
          parent)
{
    nClientDataSet->SetLogChanges(false);
    nClientDataSet->FieldByName(QStringLiteral("Descricao"))->DisplayWidth = 116;
    nClientDataSet->FieldByName(QStringLiteral("EspecieNF"))->DisplayWidth = 8;
    nDBGrid.EstiloLinha = [](TnClientDataSet *ds) {
        return ds->FieldByName(QStringLiteral("TipoItemGrid"))->AsInteger() == 2 ? elNormal : elTotal;
    };
    nDBGrid.OnDblClick = [this] { actAbrirCadastro(); };
    FGerente.SetAutoSize(true);
    Vcp::AdicionarCadastroBem(*this, nClientDataSet);
}

void TVexaDPConsultaAquisicaoPeriodo::DepoisConfigurar(QObject *form)
{
    TnDMPowerParamGrid::DepoisConfigurar(form);
    ControlePat().SetCodigoEmpresa(int(Nutil::StrToIntDef(Param(QStringLiteral("pCodigoEmpresa"))->AsString(),
                                                          ControlePat().CodigoEmpresa())));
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
    const QString op = FTipoDepreciacao == 0 ? QStringLiteral("=") : QStringLiteral("<>");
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
    // ordering then share one sort.
    const QString grupos = QStringLiteral(
        "B.NUMEROBEM, B.ADICAO, CF.CODIGOBEM, BCT.CODIGOESTAB, BCT.CONTACTB, BCT.CODIGOCENTROCUSTO, "
        "BCT.CODIGOLOCALFISICO, LD.NUMERONF, B.DESCRISAO, B.DATAAQUISICAO, B.NUMEROCHAPEIRA, B.DATAGARANTIA, "
        "LD.ESPECIENF, LD.SERIENF, LD.DATALCTO, PE.CODIGOPESSOA, PE.NOMEPESSOA, PE.INSCRFEDERAL, GF.CODIGOGRUPO, "
        "GF.DESCRICAO, CF.PERCENTUALENCARGO, BCT.CODIGOEMPRESA, PC.CLASSIFCONTA, PC.DESCRCONTA");
    return QStringLiteral(
               "select CF.CODIGOBEM, B.NUMEROBEM, B.ADICAO, B.DESCRISAO, B.DATAAQUISICAO, B.NUMEROCHAPEIRA, "
               "B.DATAGARANTIA, LD.NUMERONF, LD.ESPECIENF, LD.SERIENF, LD.DATALCTO, PE.CODIGOPESSOA, PE.NOMEPESSOA, "
               "PE.INSCRFEDERAL, GF.CODIGOGRUPO as CODIGOFAMILIA, GF.DESCRICAO as DESCRICAOFAMILIA, sum(B.QUANTIDADE) "
               "QUANTIDADE, cast(SUM(case CF.TIPODEPRECIACAO when 1 then COALESCE(BCT.VALOR,0) else "
               "COALESCE(CF.VALORSOCIETARIO,0) end) as numeric(15,2)) VALOR, CF.PERCENTUALENCARGO, BCT.CODIGOESTAB, "
               "BCT.CODIGOEMPRESA, BCT.CONTACTB, BCT.CODIGOCENTROCUSTO, BCT.CODIGOLOCALFISICO, PC.CLASSIFCONTA, "
               "PC.DESCRCONTA from PATBEM B left join PATGRUPO GF on GF.CODIGOGRUPO = B.CODIGOGRUPO left join "
               "PATBEMDOCUMENTOFISCAL D on D.CODIGOBEM = B.CODIGOBEM and D.TIPODOCUMENTO = 0 left join "
               "LCTODOCUMENTOFISCAL LD on LD.CODIGODOCUMENTOFISCAL = D.CODIGODOCUMENTOFISCAL left join PESSOA PE on "
               "PE.CODIGOPESSOA = LD.CODIGOPESSOA left join PATBEMCONTACONTABIL BCT on B.CODIGOBEM = BCT.CODIGOBEM and "
               "BCT.DATAINICIAL = B.DATAAQUISICAO left join PLANOESPEC PC on PC.CODIGOEMPRESA = B.CODIGOEMPRESA and "
               "PC.CONTACTB = BCT.CONTACTB join PATCFGBEM CF on CF.CODIGOBEM = B.CODIGOBEM and CF.TIPODEPRECIACAO ")
           + op
           // The book's first configuration: none lower in the book (a server
           // estimates this better than a comparison with a correlated min).
           + QStringLiteral(" 1 and CF.TIPOCONFIGURACAO = :pTipoConfiguracao and not exists (select 1 from PATCFGBEM C "
                            "where C.CODIGOBEM = CF.CODIGOBEM and C.TIPODEPRECIACAO ")
           + op
           + QStringLiteral(" 1 and C.TIPOCONFIGURACAO = :pTipoConfiguracao and C.CODIGOCFGBEM < CF.CODIGOCFGBEM) "
                            "WHERE B.CODIGOEMPRESA = :pCodigoEmpresa AND B.DATAINCORPORACAO BETWEEN :pDataInicial AND "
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
                        {QStringLiteral("pDataFinal"), FParams.pDataFinal},
                        {QStringLiteral("pTipoConfiguracao"), FTipoConfiguracao}};
    if (!FParams.pGrupo.trimmed().isEmpty())
        valores.insert(QStringLiteral("pGrupo"), FParams.pGrupo.trimmed().toInt());
    // An asset counts once in the total: once per allocation in the fiscal book
    // (its value), once in the others (the configuration's value), whatever the
    // purchase documents that repeat its lines.
    std::set<std::tuple<qint64, qint64, qint64, qint64, qint64>> contados;
    double total = 0;
    ds->IniciarCarga();
    for (TLeitorSQL l(SQLAquisicao(), valores); l.Proxima();) {
        const auto se = [&](int c, const QVariant &v) { return l.Nulo(c) ? QVariant() : v; };
        const auto codigoUsado = [&](int c, bool usa) {
            return usa && !l.Nulo(c) && l.Inteiro(c) != 0 ? QVariant(double(l.Inteiro(c))) : QVariant();
        };
        const bool documento = !l.Nulo(aqDataLcto);
        const auto doDocumento = [&](int c, const QVariant &v) { return documento && !l.Nulo(c) ? v : QVariant(); };
        const QString chapeira = l.Texto(aqChapeira);
        const QString descrConta =
            l.Nulo(aqClassifConta) ? QString()
                                   : QStringLiteral("       ") + l.Texto(aqClassifConta) + QStringLiteral("   -   ")
                                         + l.Texto(aqDescrConta);
        const qint64 bem = l.Inteiro(aqCodigoBem);
        ds->CarregarLinha({se(aqCodigoEstab, int(l.Inteiro(aqCodigoEstab))), bem, double(l.Inteiro(aqNumeroBem)),
                           int(l.Inteiro(aqAdicao)), l.Texto(aqDescrisao), l.Data(aqDataAquisicao),
                           se(aqDataGarantia, l.Data(aqDataGarantia)),
                           chapeira.trimmed().isEmpty() ? QVariant() : QVariant(Vcp::Chapeira(chapeira)),
                           doDocumento(aqNumeroNF, int(l.Inteiro(aqNumeroNF))), doDocumento(aqEspecieNF, l.Texto(aqEspecieNF)),
                           doDocumento(aqSerieNF, l.Texto(aqSerieNF)), doDocumento(aqDataLcto, l.Data(aqDataLcto)),
                           se(aqContaCtb, double(l.Inteiro(aqContaCtb))), codigoUsado(aqCentroCusto, FUsaCentroCusto),
                           codigoUsado(aqLocalFisico, FUsaLocalFisico), l.Real(aqQuantidade), l.Real(aqValor),
                           QVariant(), l.Real(aqPercentualEncargo), 2, descrConta,
                           doDocumento(aqCodigoPessoa, int(l.Inteiro(aqCodigoPessoa))),
                           doDocumento(aqNomePessoa, l.Texto(aqNomePessoa)),
                           doDocumento(aqInscrFederal, l.Texto(aqInscrFederal)),
                           se(aqCodigoFamilia, int(l.Inteiro(aqCodigoFamilia))),
                           se(aqDescricaoFamilia, l.Texto(aqDescricaoFamilia)),
                           se(aqCodigoEmpresa, int(l.Inteiro(aqCodigoEmpresa)))});
        const bool porAlocacao = FTipoDepreciacao == 0;
        if (contados
                .insert({bem, porAlocacao ? l.Inteiro(aqCodigoEstab) : 0, porAlocacao ? l.Inteiro(aqContaCtb) : 0,
                         porAlocacao ? l.Inteiro(aqCentroCusto) : 0, porAlocacao ? l.Inteiro(aqLocalFisico) : 0})
                .second)
            total += l.Real(aqValor);
    }
    ds->CarregarLinha({QVariant(), QVariant(), QVariant(), QVariant(), QStringLiteral("  Total Geral"), QVariant(),
                       QVariant(), QVariant(), QVariant(), QVariant(), QVariant(), QVariant(), QVariant(), QVariant(),
                       QVariant(), QVariant(), Nutil::RoundValor(total, 2), QVariant(), QVariant(), 3, QVariant(),
                       QVariant(), QVariant(), QVariant(), QVariant(), QVariant(), QVariant()});
    ds->FinalizarCarga();
    FGerente.ConfigurarColunas();
}

void TVexaDPConsultaAquisicaoPeriodo::actAbrirCadastro()
{
    Vcp::AbrirBem(nClientDataSet, QStringLiteral("CodigoBem"));
}
