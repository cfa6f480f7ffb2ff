/*
 * Base of the item charge calculators. Every subclass gets the same unbound parameter panel and an
 * in-memory dataset, cdsEncargo, with fixed columns, and prepares its statements at module
 * creation. A run comes either from the panel, where ValidarDado reads it into FEntrada and
 * Executar clears and calls Calcular, or from C++ through Apurar, which takes an entry, clears and
 * calls Calcular inside a transaction. The subclass's Calcular fills FLinhas, may call
 * GravarEncargoBD, and publishes through PublicarEncargos, which copies FLinhas into cdsEncargo.
 */
#include "VexaDPApurarEncargoBase_U.h"

#include "TnClientDataSet.h"
#include "TnParametro.h"
#include "TnPowerParam.h"
#include "TnTransacao.h"

using Nutil::Currency;

namespace {

// Declared unbound: ValidarDado reads each item itself and never refuses a value.
const QList<TnParametro> &Parametros()
{
    namespace N = Nparametros;
    // Built once and shared by every calculator. The null and empty bindings leave each value in
    // the panel, where ValidarDado reads it by alias.
    static const QList<TnParametro> parametros = {
        N::DataInicial(nullptr, {.Dica = QStringLiteral("Informe a data inicial para filtro do movimento")}),
        N::DataFinal(nullptr, {.Dica = QStringLiteral("Informe a data final para filtro do movimento")}),
        N::Empresa({}, {.Requerido = false,
                        .Dica = QStringLiteral("Informe o código da empresa que deseja fazer o processamento"),
                        .Dicionario = QStringLiteral("CodigoEmpresa")}),
        N::Codigo({}, {.Alias = QStringLiteral("pCodigoPatrimonioObjCtb"),
                       .Dica = QStringLiteral("Informe o código do objeto que deseja fazer o processamento"),
                       .Dicionario = QStringLiteral("CodigoPatrimonioObjCtb")}),
        N::Codigo({}, {.Alias = QStringLiteral("pContaCtb"), .Dicionario = QStringLiteral("ContaCtb")}),
        N::Numero({}, {.Alias = QStringLiteral("pValorPatrimonio"), .Caption = QStringLiteral("Valor Patrimônio")}),
        N::Inteiro({}, {.Alias = QStringLiteral("pQuantidade"), .Caption = QStringLiteral("Quantidade")}),
        N::Numero({}, {.Alias = QStringLiteral("pValorEncargoAcum"), .Caption = QStringLiteral("Valor Encargo Acumulado")}),
        N::Numero({}, {.Alias = QStringLiteral("pPercentEncargo"), .Caption = QStringLiteral("Percentual Encargo")}),
        N::Numero({}, {.Alias = QStringLiteral("pLimiteEncargo"), .Caption = QStringLiteral("Limite Encargo")}),
        N::Data(nullptr, {.Alias = QStringLiteral("pDataAquisicao"), .Caption = QStringLiteral("Data Aquisição"),
                          .Requerido = false}),
        N::Numero({}, {.Alias = QStringLiteral("pValorBaixaTotal"), .Caption = QStringLiteral("Valor Total Baixas"),
                       .Dica = QStringLiteral("Valor total das baixas até a data inicial")}),
        N::Numero({}, {.Alias = QStringLiteral("pValorEncargoTotal"), .Caption = QStringLiteral("Valor Total Encargos"),
                       .Dica = QStringLiteral("Valor total dos encargos calculados até a data inicial")}),
        N::Inteiro({}, {.Alias = QStringLiteral("pQuantidadeBaixas"), .Caption = QStringLiteral("Quantidade Baixada"),
                        .Dica = QStringLiteral("Valor total das quantidades baixadas até a data inicial")}),
        N::SimNao({}, {.Alias = QStringLiteral("pIndividual"), .Caption = QStringLiteral("Individual"),
                       .Requerido = true, .Dica = QStringLiteral("Informe se o processamento é individual (cadastro)")}),
        N::SimNao({}, {.Alias = QStringLiteral("pGravarEncargo"), .Caption = QStringLiteral("Gravar Encargos"),
                       .Requerido = true,
                       .Dica = QStringLiteral("Informe se deseja gravar os encargos calculados para o objeto")}),
    };
    return parametros;
}

// Any parameters a subclass put in its declaration are replaced, so every calculator gets exactly
// this list.
TnDeclaracaoProcesso ComParametros(TnDeclaracaoProcesso declaracao)
{
    declaracao.Parametros = Parametros();
    return declaracao;
}

} // namespace

// cdsEncargo is parented to the module, which owns it as a Qt child.
TVexaDPApurarEncargoBase::TVexaDPApurarEncargoBase(TnDeclaracaoProcesso declaracao, QObject *parent)
    : TnDMPowerParam(ComParametros(std::move(declaracao)), parent), cdsEncargo(new TnClientDataSet(this))
{
    cdsEncargo->setObjectName(QStringLiteral("cdsEncargo"));
    // The column order must match the value order that PublicarEncargos hands to CarregarLinha.
    // Adding or moving a column means changing both places.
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

// Statements are prepared once here, after the inherited creation, so each later run reuses them.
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
    VexaEncargoItem::TItem &item = FEntrada.Item;
    item.DataAquisicao = data("pDataAquisicao");
    item.PercentEncargo = valor("pPercentEncargo");
    item.ValorPatrimonio = valor("pValorPatrimonio");
    item.ValorBaixaTotal = valor("pValorBaixaTotal");
    item.LimiteEncargo = valor("pLimiteEncargo");
    item.ValorEncargoAcum = valor("pValorEncargoAcum");
    item.ValorEncTotal = valor("pValorEncargoTotal");
    // The account arrives through the Currency pass and is then truncated to an integer code.
    item.ContaCtb = qint64(valor("pContaCtb").ToDouble());
    item.Quantidade = int(inteiro("pQuantidade"));
    item.QuantidadeBaixas = int(inteiro("pQuantidadeBaixas"));
    item.CodigoEmpresa = int(inteiro("pCodigoEmpresa"));
    // The item code is read as a float and truncated, so 123.9 becomes 123.
    item.CodigoPatrimonioObjCtb = qint64(Param(QStringLiteral("pCodigoPatrimonioObjCtb"))->AsFloat(0));
    item.DataInicial = data("pDataInicial");
    item.DataFinal = data("pDataFinal");
    // Only exactly 1 turns a flag on. A text that is not a number keeps the default 1 and so sets
    // the flag, while 0 or 2 clear it.
    FEntrada.Individual = inteiro("pIndividual", 1) == 1;
    FEntrada.GravarEncargo = inteiro("pGravarEncargo", 1) == 1;
}

// Declared final: subclasses change Calcular, not this order of clearing and then computing.
void TVexaDPApurarEncargoBase::Executar()
{
    TnDMPowerParam::Executar();
    LimparCDSEncargo();
    Calcular();
}

// FEntrada is replaced before the clear, so Calcular sees only the given entry. Commit is reached
// only if Calcular returns normally.
void TVexaDPApurarEncargoBase::Apurar(const TEntrada &entrada)
{
    TnTransacao transacao;
    FEntrada = entrada;
    LimparCDSEncargo();
    Calcular();
    transacao.Commit();
}

// Virtual so a subclass can clear more state. Both callers run it right before Calcular.
void TVexaDPApurarEncargoBase::LimparCDSEncargo()
{
    FLinhas.clear();
    cdsEncargo->EmptyDataSet();
}

// Delete comes before insert, so rewriting a month replaces its rows rather than adding a second
// set.
void TVexaDPApurarEncargoBase::GravarEncargoBD()
{
    ExcluirEncargoBD();
    InserirEncargos();
}

void TVexaDPApurarEncargoBase::PublicarEncargos()
{
    // Absent optional values become null cells rather than 0.
    const auto opcional = [](const std::optional<double> &v) { return v ? QVariant(*v) : QVariant(); };
    // The load is bracketed by IniciarCarga and FinalizarCarga. A ContaCtb of 0 is published as
    // null.
    cdsEncargo->IniciarCarga();
    for (const VexaEncargoItem::TLinha &l : FLinhas)
        cdsEncargo->CarregarLinha({l.Dia, l.CodigoEmpresa, double(l.CodigoPatrimonioObjCtb), double(l.Codigo),
                                   l.ContaCtb ? QVariant(double(l.ContaCtb)) : QVariant(), l.DataInicial, l.DataFinal,
                                   l.ValorPatrimonio, l.Quantidade, opcional(l.TaxaMensal), opcional(l.Percentual),
                                   l.Encargo});
    cdsEncargo->FinalizarCarga();
}
