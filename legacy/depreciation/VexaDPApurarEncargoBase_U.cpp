#include "VexaDPApurarEncargoBase_U.h"

#include "TnClientDataSet.h"
#include "TnParametro.h"
#include "TnPowerParam.h"

using Nutil::Currency;

namespace {

const QList<TnParametro> &Parametros()
{
    const auto valor = [](const char *alias, const char *caption, const char *dica = "") {
        return TnParametro{.Alias = QLatin1String(alias), .Caption = QString::fromUtf8(caption),
                           .Tipo = TnTipoParam::Numero, .Dica = QString::fromUtf8(dica)};
    };
    static const QList<TnParametro> parametros = {
        {.Alias = QStringLiteral("pDataInicial"), .Caption = QStringLiteral("Data Inicial"), .Tipo = TnTipoParam::Data,
         .Requerido = true, .Dica = QStringLiteral("Informe a data inicial para filtro do movimento"),
         .Dicionario = QStringLiteral("DICDATA")},
        {.Alias = QStringLiteral("pDataFinal"), .Caption = QStringLiteral("Data Final"), .Tipo = TnTipoParam::Data,
         .Requerido = true, .Dica = QStringLiteral("Informe a data final para filtro do movimento"),
         .Dicionario = QStringLiteral("DICDATA")},
        Nparametros::Empresa({}, {.Requerido = false,
                                  .Dica = QStringLiteral("Informe o código da empresa que deseja fazer o processamento"),
                                  .Dicionario = QStringLiteral("CodigoEmpresa")}),
        {.Alias = QStringLiteral("pCodigoPatrimonioObjCtb"), .Tipo = TnTipoParam::Lookup,
         .Dica = QStringLiteral("Informe o código do objeto que deseja fazer o processamento"),
         .Dicionario = QStringLiteral("CodigoPatrimonioObjCtb")},
        {.Alias = QStringLiteral("pContaCtb"), .Tipo = TnTipoParam::Lookup, .Dicionario = QStringLiteral("ContaCtb")},
        valor("pValorPatrimonio", "Valor Patrimônio"),
        {.Alias = QStringLiteral("pQuantidade"), .Caption = QStringLiteral("Quantidade"), .Tipo = TnTipoParam::Inteiro},
        valor("pValorEncargoAcum", "Valor Encargo Acumulado"),
        valor("pPercentEncargo", "Percentual Encargo"),
        valor("pLimiteEncargo", "Limite Encargo"),
        {.Alias = QStringLiteral("pDataAquisicao"), .Caption = QStringLiteral("Data Aquisição"),
         .Tipo = TnTipoParam::Data, .Dicionario = QStringLiteral("DICDATA")},
        valor("pValorBaixaTotal", "Valor Total Baixas", "Valor total das baixas até a data inicial"),
        valor("pValorEncargoTotal", "Valor Total Encargos", "Valor total dos encargos calculados até a data inicial"),
        {.Alias = QStringLiteral("pQuantidadeBaixas"), .Caption = QStringLiteral("Quantidade Baixada"),
         .Tipo = TnTipoParam::Inteiro, .Dica = QStringLiteral("Valor total das quantidades baixadas até a data inicial")},
        {.Alias = QStringLiteral("pIndividual"), .Caption = QStringLiteral("Individual"), .Tipo = TnTipoParam::SimNao,
         .Requerido = true, .Dica = QStringLiteral("Informe se o processamento é individual (cadastro)"),
         .Dicionario = QStringLiteral("DICSIMNAO")},
        {.Alias = QStringLiteral("pGravarEncargo"), .Caption = QStringLiteral("Gravar Encargos"),
         .Tipo = TnTipoParam::SimNao, .Requerido = true,
         .Dica = QStringLiteral("Informe se deseja gravar os encargos calculados para o objeto"),
         .Dicionario = QStringLiteral("DICSIMNAO")},
    };
    return parametros;
}

TnDeclaracaoProcesso ComParametros(TnDeclaracaoProcesso declaracao)
{
    declaracao.Parametros = Parametros();
    return declaracao;
}

} // namespace

TVexaDPApurarEncargoBase::TVexaDPApurarEncargoBase(TnDeclaracaoProcesso declaracao, QObject *parent)
    : TnDMPowerParam(ComParametros(std::move(declaracao)), parent), cdsEncargo(new TnClientDataSet(this))
{
    cdsEncargo->setObjectName(QStringLiteral("cdsEncargo"));
    cdsEncargo->DefinirColunas({{.Nome = QStringLiteral("Dia"), .Tipo = ftSmallint},
                                {.Nome = QStringLiteral("CodigoEmpresa"), .Tipo = ftSmallint},
                                {.Nome = QStringLiteral("CodigoPatrimonioObjCtb"), .Tipo = ftFloat},
                                {.Nome = QStringLiteral("Codigo"), .Tipo = ftFloat},
                                {.Nome = QStringLiteral("ContaCtb"), .Tipo = ftFloat},
                                {.Nome = QStringLiteral("DataInicial"), .Tipo = ftDate},
                                {.Nome = QStringLiteral("DataFinal"), .Tipo = ftDate},
                                {.Nome = QStringLiteral("ValorPatrimonio"), .Tipo = ftFloat},
                                {.Nome = QStringLiteral("Quantidade"), .Tipo = ftInteger},
                                {.Nome = QStringLiteral("TaxaMensal"), .Tipo = ftFloat},
                                {.Nome = QStringLiteral("Percentual"), .Tipo = ftFloat},
                                {.Nome = QStringLiteral("Encargo"), .Tipo = ftFloat}});
    cdsEncargo->CreateDataSet();
}

TVexaDPApurarEncargoBase::~TVexaDPApurarEncargoBase() = default;

void TVexaDPApurarEncargoBase::DataModuleCreate()
{
    TnDMPowerParam::DataModuleCreate();
    PrepararSQLs();
}

void TVexaDPApurarEncargoBase::ValidarDado()
{
    TnDMPowerParam::ValidarDado();
    // Read item by item rather than through a parameter record: an item that is
    // not a number keeps its own default (pIndividual and pGravarEncargo: 1). A
    // driver's typed value is taken as set; a text is read with the regional
    // settings.
    const auto data = [this](const char *alias) { return Param(QLatin1String(alias))->AsDate(); };
    const auto valor = [this](const char *alias) {
        return Currency::FromDouble(Param(QLatin1String(alias))->AsFloat(0));
    };
    const auto inteiro = [this](const char *alias, qint64 def = 0) {
        return Param(QLatin1String(alias))->AsInteger(def);
    };
    FItem.DataAquisicao = data("pDataAquisicao");
    FItem.PercentEncargo = valor("pPercentEncargo");
    FItem.ValorPatrimonio = valor("pValorPatrimonio");
    FItem.ValorBaixaTotal = valor("pValorBaixaTotal");
    FItem.LimiteEncargo = valor("pLimiteEncargo");
    FItem.ValorEncargoAcum = valor("pValorEncargoAcum");
    FItem.ValorEncTotal = valor("pValorEncargoTotal");
    FItem.ContaCtb = qint64(valor("pContaCtb").ToDouble());
    FItem.Quantidade = int(inteiro("pQuantidade"));
    FItem.QuantidadeBaixas = int(inteiro("pQuantidadeBaixas"));
    FItem.CodigoEmpresa = int(inteiro("pCodigoEmpresa"));
    FItem.CodigoPatrimonioObjCtb = qint64(Param(QStringLiteral("pCodigoPatrimonioObjCtb"))->AsFloat(0));
    FItem.DataInicial = data("pDataInicial");
    FItem.DataFinal = data("pDataFinal");
    FIndividual = inteiro("pIndividual", 1) == 1;
    FGravarEncargo = inteiro("pGravarEncargo", 1) == 1;
}

void TVexaDPApurarEncargoBase::Executar()
{
    TnDMPowerParam::Executar();
    LimparCDSEncargo();
}

void TVexaDPApurarEncargoBase::LimparCDSEncargo()
{
    FLinhas.clear();
    cdsEncargo->EmptyDataSet();
}

void TVexaDPApurarEncargoBase::GravarEncargoBD()
{
    ExcluirEncargoBD();
    InserirEncargos();
}

void TVexaDPApurarEncargoBase::PublicarEncargos()
{
    const auto opcional = [](const std::optional<double> &v) { return v ? QVariant(*v) : QVariant(); };
    cdsEncargo->IniciarCarga();
    for (const VexaEncargoItem::TLinha &l : FLinhas)
        cdsEncargo->CarregarLinha({l.Dia, l.CodigoEmpresa, double(l.CodigoPatrimonioObjCtb), double(l.Codigo),
                                   l.ContaCtb ? QVariant(double(l.ContaCtb)) : QVariant(), l.DataInicial, l.DataFinal,
                                   l.ValorPatrimonio, l.Quantidade, opcional(l.TaxaMensal), opcional(l.Percentual),
                                   l.Encargo});
    cdsEncargo->FinalizarCarga();
}
