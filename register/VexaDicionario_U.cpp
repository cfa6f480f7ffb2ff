// The dictionary entries of the fixed-asset module's columns: the asset,
// location, group, item and additional-value lookups and the module's kinds.
#include "Nutildicionario.h"

namespace {

// Builds a large-integer column that looks itself up: the lookup key field has the column's own
// name, and the result field is what is shown. For example, Consulta("CODIGOGRUPO", ...) looks up
// CODIGOGRUPO in TVexaDCPatGrupo and shows DESCRICAO.
TnEntradaDicionario Consulta(const char *nome, const QString &rotulo, const char *classe, const char *resultado)
{
    return {.Nome = QLatin1String(nome),
            .Tipo = ftLargeint,
            .Rotulo = rotulo,
            .ClasseLookup = QLatin1String(classe),
            .CamposChaveLookup = QLatin1String(nome),
            .CampoResultadoLookup = QLatin1String(resultado)};
}

// The asset's code is what every process takes and what the user does not see
// on the reports, which show the asset's number.
TnEntradaDicionario ConsultaBem()
{
    // The label matches the column heading of the general asset listing's CSV named in the text
    // below, so a user can find the code there by name.
    TnEntradaDicionario e = Consulta("CODIGOBEM", QStringLiteral("Chave do Lançamento"), "TVexaDCPATBEM", "DESCRISAO");
    e.SobreCodigos = QStringLiteral("o código interno do bem, não o \"Número do Bem\" que os relatórios mostram: no CSV da "
                            "relação geral de bens (TVexaDPRelacGeralBemContaContabil), a coluna \"Chave do "
                            "Lançamento\"");
    return e;
}

// A plain large-integer code column with a label and no lookup.
TnEntradaDicionario Codigo(const char *nome, const QString &rotulo)
{
    return {.Nome = QLatin1String(nome), .Tipo = ftLargeint, .Rotulo = rotulo};
}

// Registered once at static initialisation. CODIGOTABCTBPAT is written out in full because its
// lookup key, CONTACTB, differs from its column name, which Consulta cannot express. FILTROGRUPO
// and REGRACALCULOPAT are 255-character text columns.
const TnRegistroDicionario vexaDicionarioPatrimonio({
    Consulta("CODIGOLOCALFISICO", QStringLiteral("Local Físico"), "TVexaDCLocalFisico", "DESCRLOCALFISICO"),
    Consulta("CODIGOGRUPO", QStringLiteral("Grupo"), "TVexaDCPatGrupo", "DESCRICAO"),
    ConsultaBem(),
    Consulta("CODIGOPATRIMONIOOBJCTB", QStringLiteral("Item"), "TVexaDCPatrimonioObjCtb", "DESCRPATRIMONIO"),
    Consulta("CODIGOPATRIMONIOOBJ", QStringLiteral("Patrimônio - Itens"), "TVexaDCPatrimonioObj", "DESCRPATRIMONIO"),
    Consulta("CODIGOVALORADICIONAL", QStringLiteral("Valor Adicional"), "TVexaDCVALORADICIONAL", "DESCRICAO"),
    {.Nome = QStringLiteral("FILTROGRUPO"), .Tipo = ftString, .Tamanho = 255, .Rotulo = QStringLiteral("Grupo")},
    Codigo("NUMEROBEM", QStringLiteral("Número do Bem")),
    {.Nome = QStringLiteral("REGRACALCULOPAT"),
     .Tipo = ftString,
     .Tamanho = 255,
     .Rotulo = QStringLiteral("Regra de Cálculo")},
    {.Nome = QStringLiteral("CODIGOTABCTBPAT"),
     .Tipo = ftLargeint,
     .Rotulo = QStringLiteral("Tabela Contábil"),
     .ClasseLookup = QStringLiteral("TVexaDCPATTABELACTB"),
     .CamposChaveLookup = QStringLiteral("CONTACTB"),
     .CampoResultadoLookup = QStringLiteral("DESCRISAO")},
    Codigo("CODIGOCONTROLEOPERACAO", QStringLiteral("Operação")),
    Codigo("CODIGOCONTROLEOPERACAOBAIXA", QStringLiteral("Operação de Baixa")),
    Codigo("CODIGOCONTROLEOPERACAOTRANSF", QStringLiteral("Operação de Transferência")),
});

} // namespace
