/*
 * Defines the comparison's result columns, which value columns each depreciation form shows, and
 * the grid bands that group them. Inicializar stores the parameters and ConfigurarDataSet then
 * applies them to a dataset. The fields, index, grid options and bands are built only when the
 * dataset has no fields yet, while the visibility of the twelve value fields is set from the
 * stored form on every call. ValorVisivel reads the bit table and is static, so it can be asked
 * without an instance.
 */
#include "VexaComparativoDepreciacaoDataSetDados_U.h"

#include "TnClientDataSet.h"
#include "TnConfigGridDataSet.h"
#include "TnField.h"

namespace VexaComparativoDepreciacaoDataSetDados_U
{

// Two decimals with thousands separators, shared by every value and difference column.
const QString FormatoComparativo = QStringLiteral("###,###,##0.00");

// The result's fields in column order; the nine descriptive fields come first, and every value or
// difference field is formatted and totalled. The names must match FormasComparativo, Bandas and
// the fields that ProcessarDados writes through its map.
const TnColunaResultado ColunasComparativo[] = {
    {.Nome = QStringLiteral("CodigoEstab"), .Tipo = ftFloat, .Rotulo = QStringLiteral("Estabelecimento")},
    {.Nome = QStringLiteral("CodigoBem"), .Tipo = ftFloat, .Rotulo = QStringLiteral("Chave Lançamento")},
    {.Nome = QStringLiteral("Descricao"), .Tamanho = 100, .Rotulo = QStringLiteral("Descrição")},
    {.Nome = QStringLiteral("NumeroBem"), .Tipo = ftInteger, .Rotulo = QStringLiteral("Número Bem")},
    {.Nome = QStringLiteral("Adicao"), .Tipo = ftInteger, .Rotulo = QStringLiteral("Adição")},
    {.Nome = QStringLiteral("DataAquisicao"), .Tipo = ftDate, .Rotulo = QStringLiteral("Data Aquisição")},
    {.Nome = QStringLiteral("PeriodoInicial"), .Tipo = ftDate, .Rotulo = QStringLiteral("Período Inicial")},
    {.Nome = QStringLiteral("PeriodoFinal"), .Tipo = ftDate, .Rotulo = QStringLiteral("Período Final")},
    {.Nome = QStringLiteral("ContaCtb"), .Tipo = ftFloat, .Rotulo = QStringLiteral("Conta Contábil")},
    {.Nome = QStringLiteral("FiscalValor"), .Tipo = ftFloat, .Rotulo = QStringLiteral("Valor"),
     .Formato = FormatoComparativo, .Total = true},
    {.Nome = QStringLiteral("FiscalDepreciacao"), .Tipo = ftFloat, .Rotulo = QStringLiteral("Depreciação"),
     .Formato = FormatoComparativo, .Total = true},
    {.Nome = QStringLiteral("FiscalResidual"), .Tipo = ftFloat, .Rotulo = QStringLiteral("Residual"),
     .Formato = FormatoComparativo, .Total = true},
    {.Nome = QStringLiteral("SocietarioValor"), .Tipo = ftFloat, .Rotulo = QStringLiteral("Valor"),
     .Formato = FormatoComparativo, .Total = true},
    {.Nome = QStringLiteral("SocietarioDepreciacao"), .Tipo = ftFloat, .Rotulo = QStringLiteral("Depreciação"),
     .Formato = FormatoComparativo, .Total = true},
    {.Nome = QStringLiteral("SocietarioResidual"), .Tipo = ftFloat, .Rotulo = QStringLiteral("Residual"),
     .Formato = FormatoComparativo, .Total = true},
    {.Nome = QStringLiteral("JustoValor"), .Tipo = ftFloat, .Rotulo = QStringLiteral("Valor"),
     .Formato = FormatoComparativo, .Total = true},
    {.Nome = QStringLiteral("JustoDepreciacao"), .Tipo = ftFloat, .Rotulo = QStringLiteral("Depreciação"),
     .Formato = FormatoComparativo, .Total = true},
    {.Nome = QStringLiteral("JustoResidual"), .Tipo = ftFloat, .Rotulo = QStringLiteral("Residual"),
     .Formato = FormatoComparativo, .Total = true},
    {.Nome = QStringLiteral("DifResidualFiscalSocietario"), .Tipo = ftFloat,
     .Rotulo = QStringLiteral("Diferença Residual"), .Formato = FormatoComparativo, .Total = true},
    {.Nome = QStringLiteral("DifResidualFiscalJusto"), .Tipo = ftFloat, .Rotulo = QStringLiteral("Diferença Residual"),
     .Formato = FormatoComparativo, .Total = true},
    {.Nome = QStringLiteral("DifResidualSocietarioJusto"), .Tipo = ftFloat,
     .Rotulo = QStringLiteral("Diferença Residual"), .Formato = FormatoComparativo, .Total = true},
};

// The forms that show each value column, bit n for form n.
const std::pair<QString, unsigned> FormasComparativo[] = {
    {QStringLiteral("FiscalValor"), 0x63},
    {QStringLiteral("FiscalDepreciacao"), 0x63},
    {QStringLiteral("FiscalResidual"), 0x73},
    {QStringLiteral("SocietarioValor"), 0xA5},
    {QStringLiteral("SocietarioDepreciacao"), 0xA5},
    {QStringLiteral("SocietarioResidual"), 0xB5},
    {QStringLiteral("JustoValor"), 0xC9},
    {QStringLiteral("JustoDepreciacao"), 0xC9},
    {QStringLiteral("JustoResidual"), 0xD9},
    {QStringLiteral("DifResidualFiscalSocietario"), 0x31},
    {QStringLiteral("DifResidualFiscalJusto"), 0x51},
    {QStringLiteral("DifResidualSocietarioJusto"), 0x91},
};

// Bands: name, caption, fields.
const std::tuple<const char *, const char *, QStringList> Bandas[] = {
    {"Vazio", "",
     {"CodigoEstab", "CodigoBem", "Descricao", "NumeroBem", "Adicao", "DataAquisicao", "PeriodoInicial", "PeriodoFinal",
      "ContaCtb"}},
    {"Fiscal", "Fiscal", {"FiscalValor", "FiscalDepreciacao", "FiscalResidual"}},
    {"Societaria", "Societária", {"SocietarioValor", "SocietarioDepreciacao", "SocietarioResidual"}},
    {"ValorJusto", "Valor Justo", {"JustoValor", "JustoDepreciacao", "JustoResidual"}},
    {"FiscalSocietario", "Fiscal/Societário", {"DifResidualFiscalSocietario"}},
    {"FiscalValorJusto", "Fiscal/Valor Justo", {"DifResidualFiscalJusto"}},
    {"SocietarioValorJusto", "Societário/Valor Justo", {"DifResidualSocietarioJusto"}},
};

// The sort order of the result, set on the dataset the first time its fields are defined.
const char *const INDICE = "CodigoEstab;CodigoBem;NumeroBem";

} // namespace VexaComparativoDepreciacaoDataSetDados_U

using namespace VexaComparativoDepreciacaoDataSetDados_U;

// A new, unconfigured instance; it must be held by a shared pointer because Inicializar returns
// shared_from_this().
std::shared_ptr<IDataSetDados> TVexaComparativoDepreciacaoDataSetDados::New()
{
    return std::make_shared<TVexaComparativoDepreciacaoDataSetDados>();
}

// Copies the parameters and returns this same object, so the call can be chained onto New(); of
// the parameters, only the form is read later, by ConfigurarDataSet.
std::shared_ptr<IDataSetDados> TVexaComparativoDepreciacaoDataSetDados::Inicializar(const TnParametroConf &AParam)
{
    FParam = AParam;
    return shared_from_this();
}

// Finds the field by a case-insensitive name match and tests bit forma of its mask. For
// FiscalValor, mask 0x63, form 1 gives (0x63 >> 1) & 1 = 1 and the column shows, while form 2
// gives 0x18 & 1 = 0 and it hides; a form below 0 or above 7 hides every value field.
bool TVexaComparativoDepreciacaoDataSetDados::ValorVisivel(const QString &campo, int forma)
{
    for (const auto &[nome, formas] : FormasComparativo)
        if (campo.compare(nome, Qt::CaseInsensitive) == 0)
            return forma >= 0 && forma < 8 && ((formas >> forma) & 1u);
    // Reached for any name not in the table, such as the descriptive fields.
    return false;
}

void TVexaComparativoDepreciacaoDataSetDados::ConfigurarDataSet(TnClientDataSet *ADataSet)
{
    cdsDados = ADataSet;
    // A dataset that already has fields keeps them, its bands and its grid options, so a second
    // call on the same dataset only changes the visibility below.
    if (cdsDados->FieldCount() == 0) {
        cdsDados->GridSumFields.clear();
        cdsDados->DefinirColunas(
            QList<TnColunaResultado>(std::begin(ColunasComparativo), std::end(ColunasComparativo)));
        cdsDados->CreateDataSet();
        cdsDados->SetLogChanges(false);
        cdsDados->SetIndexFieldNames(QLatin1String(INDICE));
        TnConfigGridDataSet *cfg = TnConfigGridDataSet::De(cdsDados);
        cfg->GridOptions = {goAutoInsert,          goPermitirFiltro,         goPermitirMoverColuna,
                            goTotalizarValores,    goPermitePaginacao,       goColumnHidingEnabled,
                            goGridReadOnly,        goCriarColunasOcultas,    goMostrarExpandirDetalhesVazios,
                            goFiltrarDatasetAoFiltrarGrid, goCelulaAlturaAutomatica, goHeaderAulturaAutomatica};
        // One top band per Bandas entry: "Vazio" with an empty caption over the descriptive
        // fields, then one band per book or comparison over its value fields.
        for (const auto &[nome, caption, campos] : Bandas) {
            TnGridBandsItem &banda = cfg->AddBanda(QLatin1String(nome), QString::fromUtf8(caption), {}, true);
            // The book or the comparison tells apart the columns of one label.
            banda.NomeiaColunas = true;
            // Each field under a child band named after it.
            for (const QString &campo : campos)
                banda.Filhas.push_back(TnGridBandsItem{campo, QString(), true, {campo}, {}});
        }
    }
    // With no Inicializar call the form keeps its default, tpTodas, 0.
    const int forma = int(FParam.FormaDepreciacao);
    // Only the value fields are touched; the descriptive fields keep the visibility they got when
    // they were defined.
    for (const auto &[nome, formas] : FormasComparativo)
        cdsDados->FieldByName(nome)->Visible = ValorVisivel(nome, forma);
    // Runs on every call, after the visibility changes.
    TnConfigGridDataSet::De(cdsDados)->AtualizarBandasGrid();
}
