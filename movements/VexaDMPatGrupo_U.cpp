/*
 * Defines the four asset-group modules and registers each by name. The masks module keeps
 * PATCFGGRUPO rows per company and forces CODIGOEMPRESA to the selected company. The chart module
 * over PATGRUPO requires the masks before a group is saved, and links the detail register by
 * CODIGOGRUPO as a page titled CaptionDetalhe. The detail register refuses inserts under a
 * synthetic group and enables VALORES only for a list type. On edit it blocks a type change, or
 * the removal of a list entry, while PATBEMGRUPODETALHE rows use them; the lookup shares its
 * columns through CamposDetalhe.
 */
#include "VexaDMPatGrupo_U.h"

#include "EnErro.h"
#include "EnField.h"
#include "Kxconsts.h"
#include "Nmodos.h"
#include "NutilSQL.h"
#include "TnClientDataSet.h"
#include "TnDMSQLDataSet.h"
#include "TnField.h"
#include "TnSelecao.h"

// Registration lets these classes be created from their names, as AddInfoDetalhe does with
// TVexaDMPatGrupoDetalhe.
VEXA_REGISTRAR_CLASSE(TVexaDMPatCfgGrupo);
VEXA_REGISTRAR_CLASSE(TVexaDMPatGrupo);
VEXA_REGISTRAR_CLASSE(TVexaDMPatGrupoDetalhe);
VEXA_REGISTRAR_CLASSE(TVexaDCPatGrupoDetalhe);

namespace
{

const QString MenuGrupos = QStringLiteral("20 Cadastros\\80 Grupos");
const QString CategoriaDetalhe = QStringLiteral("01 Cadastros\\30 Grupos");
// The detail register, its lookup and the chart's detail page all use this caption. The group
// screenshot finds the page by this exact title, so changing it affects that too.
const QString CaptionDetalhe = QStringLiteral("Grupo/Família - Detalhes Adicionais");

// The detail fields' columns, shared by the register and its lookup.
QList<TnCampoTabela> CamposDetalhe(std::function<void(TnField *)> aoMudarTipo = {})
{
    // CODIGODETALHE is hidden and filled from GEN_CODIGODETALHE. Only TIPODETALHE gets the
    // callback, and its list stores a dictionary name or LISTA. The register passes
    // HabilitarValores here, while the lookup passes nothing, which leaves AoMudar empty.
    return {{.Campo = QStringLiteral("CODIGODETALHE"), .Visivel = false, .PadraoGerador = QStringLiteral("GEN_CODIGODETALHE")},
            {.Campo = QStringLiteral("CODIGOGRUPO"), .Rotulo = QStringLiteral("Código do Grupo"), .Visivel = false},
            {.Campo = QStringLiteral("DESCRICAO"), .Rotulo = QStringLiteral("Descrição do Detalhe")},
            {.Campo = QStringLiteral("TIPODETALHE"),
             .Rotulo = QStringLiteral("Tipo de Dado do Detalhe"),
             .Lista = QStringLiteral("Texto=DICTEXTO;Numérico=DICNUMERICO;Valor=DICVALOR;Data=DICDATA;"
                                     "Período=DICDATAMESANO;Lista Valores=LISTA"),
             .AoMudar = std::move(aoMudarTipo)},
            {.Campo = QStringLiteral("VALORES"),
             .Rotulo = QStringLiteral("Lista de Valores"),
             .Dica = QStringLiteral("Lista de Valores do Detalhe, utilize o ponto e vírgula para separar cada valor"),
             .Memo = true}};
}

// The entries of a list of values, as split at ";".
QStringList EntradasDaLista(const QString &texto)
{
    // Empty parts are kept: "Azul;;Verde;" gives four entries, two of them empty.
    return texto.split(QLatin1Char(';'));
}

} // namespace

// ---- Masks ----------------------------------------------------------------------------------------------------

TVexaDMPatCfgGrupo::TVexaDMPatCfgGrupo(QObject *parent)
    : TVexaDMCfgMascaras(
          {.Tabela = QStringLiteral("PATCFGGRUPO"),
           .Caption = QStringLiteral("Configuração de Grupo/Família"),
           .Selecao = QStringLiteral("CodigoEmpresa"),
           .Ordem = QStringLiteral("CODIGOEMPRESA"),
           .Acoes = {{.Categoria = MenuGrupos, .Caption = QStringLiteral("Configuração"), .Ordem = 20}},
           .Campos = {{.Campo = QStringLiteral("CODIGOEMPRESA"),
                       .Rotulo = QStringLiteral("Empresa"),
                       .Dica = QStringLiteral("Informe o código da empresa"),
                       .Visivel = false,
                       .Maximo = 32767,
                       .MensagemFaixa = QStringLiteral("Código da empresa inválido!")}}},
          {.Rotulo = QStringLiteral("Grupo %1"),
           .Seguir = QStringLiteral("IF(VAZIO(MASCGRUPO1), MASCGRUPO%1, EXTERNO(\"REPLICARCFGGRUPO\" , [MASCGRUPO1]))"),
           .PrimeiroDigito = Kxconsts::LanzaSValidarPrimDigClassificacao,
           .Formato = Kxconsts::LanzaSFormatoMascGrupoInvalido},
          parent)
{
}

// With no CodigoEmpresa in the selection nothing is forced; with company 7 the forced expression
// is the text "7".
void TVexaDMPatCfgGrupo::DataModuleCreate()
{
    TVexaDMCfgMascaras::DataModuleCreate();
    // The row always belongs to the selected company.
    if (Selecao().GetParams().TemValor(QStringLiteral("CodigoEmpresa")))
        Definir(QStringLiteral("CODIGOEMPRESA")).ExpressaoValorForcado =
            QString::number(Selecao().GetParams().Valor(QStringLiteral("CodigoEmpresa")).toLongLong());
}

// ---- Chart ----------------------------------------------------------------------------------------------------

TVexaDMPatGrupo::TVexaDMPatGrupo(QObject *parent)
    : TVexaDMPlano(
          {.Tabela = QStringLiteral("PATGRUPO"),
           .Caption = QStringLiteral("Grupo/Família"),
           .Selecao = QStringLiteral("CodigoEmpresa"),
           .Parceiro = QStringLiteral("VexaDCPatGrupo"),
           .Ordem = QStringLiteral("CODIGOEMPRESA;CODIGOGRUPO"),
           .Acoes = {{.Categoria = MenuGrupos, .Caption = QStringLiteral("Grupo/Família"), .Ordem = 10}},
           .Campos = {{.Campo = QStringLiteral("CODIGOEMPRESA"), .Visivel = false},
                      {.Campo = QStringLiteral("CODIGOGRUPO"),
                       .Rotulo = QStringLiteral("Código do Grupo/Família"),
                       .PadraoGerador = QStringLiteral("GEN_CODIGOGRUPO")},
                      {.Campo = QStringLiteral("TIPO"),
                       .Rotulo = QStringLiteral("Tipo "),
                       .Dica = QStringLiteral("Tipo do Grupo"),
                       .Lista = QStringLiteral("Sintético=1;Analítico=2")},
                      {.Campo = QStringLiteral("CLASSIFICACAO"),
                       .Rotulo = QStringLiteral("Classificação"),
                       .Dica = QStringLiteral("Classificação do Grupo"),
                       .Ajustar =
                           [](TnDefinicaoCampo &d) {
                               // Only in cloud mode does the classification get a display mask,
                               // fetched by the external PEGARMASCARACFGGRUPO for the row's
                               // company and classification; an empty classification yields an
                               // empty mask.
                               if (Nmodos::EhCloud())
                                   d.ExpressaoMascara = QStringLiteral(
                                       "IF( NOT(VAZIO(CLASSIFICACAO)), EXTERNO(\"PEGARMASCARACFGGRUPO\" "
                                       ",[CODIGOEMPRESA, CLASSIFICACAO]) , \"\")");
                           }},
                      {.Campo = QStringLiteral("DESCRICAO"), .Rotulo = QStringLiteral("Descrição")}}},
          {.Classificacao = QStringLiteral("CLASSIFICACAO"),
           .Tipo = QStringLiteral("TIPO"),
           .Chave = QStringLiteral("CODIGOGRUPO"),
           .TabelaMascaras = QStringLiteral("PATCFGGRUPO")},
          parent)
{
}

void TVexaDMPatGrupo::DataModuleCreate()
{
    TVexaDMPlano::DataModuleCreate();
    // The detail module is linked by CODIGOGRUPO on both sides and shown under CaptionDetalhe,
    // after the base creation has run.
    AddInfoDetalhe(QStringLiteral("TVexaDMPatGrupoDetalhe"), QStringLiteral("CODIGOGRUPO"),
                   QStringLiteral("CODIGOGRUPO"), QString(), CaptionDetalhe);
}

void TVexaDMPatGrupo::ValidarDado()
{
    TVexaDMPlano::ValidarDado();
    // Runs after the chart's own checks, so a company with no mask configuration cannot save a
    // group.
    ExigirMascaras(QStringLiteral("É necessário configurar o grupo antes de cadastrá-lo!"));
}

// ---- Detail fields --------------------------------------------------------------------------------------------

TVexaDMPatGrupoDetalhe::TVexaDMPatGrupoDetalhe(QObject *parent)
    : TnDMTabela({.Tabela = QStringLiteral("PATGRUPODETALHE"),
                  .Caption = CaptionDetalhe,
                  .TipoForm = ntfConGrid,
                  .Parceiro = QStringLiteral("VexaDCPatGrupoDetalhe"),
                  .Ordem = QStringLiteral("CODIGOGRUPO;CODIGODETALHE"),
                  .Acoes = {{.Categoria = CategoriaDetalhe,
                             .Caption = CaptionDetalhe,
                             .Menu = false,
                             .Pai = QStringLiteral("actTVexaDMPatGrupo")}},
                  .Campos = CamposDetalhe([this](TnField *) { HabilitarValores(); })},
                 parent)
{
    FAutoInsert = false;
}

void TVexaDMPatGrupoDetalhe::DataModuleCreate()
{
    TnDMTabela::DataModuleCreate();
    // Set after the base creation, which supplies nClientDataSet; the assignment replaces any
    // BeforeInsert handler set before.
    nClientDataSet()->BeforeInsert = [this](TnClientDataSet *ds) { nClientDataSetBeforeInsert(ds); };
}

void TVexaDMPatGrupoDetalhe::nClientDataSetBeforeInsert(TnClientDataSet *ds)
{
    const TnClientDataSet *mestre = ds->MasterSource();
    // Only a master that is open, has a current row and has TIPO 1 (Sintético in the chart's list)
    // blocks the insert. With no master, or an empty one, the insert goes on.
    if (mestre && mestre->Active() && !mestre->IsEmpty() && mestre->FieldByName(QStringLiteral("TIPO"))->AsInteger() == 1)
        throw EnErro(QStringLiteral("Não é permitido detalhamento de campos em Grupos sintéticos."));
}

void TVexaDMPatGrupoDetalhe::ConfigurarCampo(TnField *campo)
{
    TnDMTabela::ConfigurarCampo(campo);
    // The name test ignores case. VALORES gets its enabled state when it is configured, and again
    // on each TIPODETALHE change through CamposDetalhe's callback.
    if (campo->FieldName().compare(QLatin1String("VALORES"), Qt::CaseInsensitive) == 0)
        HabilitarValores();
}

void TVexaDMPatGrupoDetalhe::HabilitarValores()
{
    if (FImportacao)
        return;
    TnField *tipo = nClientDataSet()->FindField(QStringLiteral("TIPODETALHE"));
    // A missing TIPODETALHE field disables VALORES, as does any type other than LISTA, such as
    // DICTEXTO.
    EdEnabledField(QStringLiteral("VALORES"), tipo && tipo->AsString() == QLatin1String("LISTA"));
}

void TVexaDMPatGrupoDetalhe::ValidarDado()
{
    TnDMTabela::ValidarDado();
    ValidarTrocaTipo();
    // Base checks run first, then the type check, then the list check. Each one throws on its
    // first problem, so a refused type change stops before the list is compared.
    ValidarTrocaValores();
}

bool TVexaDMPatGrupoDetalhe::PossuiRegDetalhe()
{
    // True when PATBEMGRUPODETALHE has a row matching the current CODIGODETALHE, that is, when
    // some asset holds a value for this detail.
    return TnDMSQLDataSet::PegarTemRegistro(
        QStringLiteral("PATBEMGRUPODETALHE"), QStringLiteral("CODIGOBEM"),
        Nutil::ValorParaSQL(nClientDataSet()->FieldByName(QStringLiteral("CODIGODETALHE")), QStringLiteral("=")));
}

bool TVexaDMPatGrupoDetalhe::PossuiRegDetalheComValor(const QString &valor)
{
    // Adds the entry, as a text value, to the same condition. This match is left to the database,
    // unlike the case-insensitive list comparison in ValidarTrocaValores.
    return TnDMSQLDataSet::PegarTemRegistro(
        QStringLiteral("PATBEMGRUPODETALHE"), QStringLiteral("CODIGOBEM"),
        Nutil::ValorParaSQL(nClientDataSet()->FieldByName(QStringLiteral("CODIGODETALHE")), QStringLiteral("="))
            + QStringLiteral(" and VALOR = ") + Nutil::ValorParaSQL(valor, TTipoValorSQL::Texto));
}

void TVexaDMPatGrupoDetalhe::ValidarTrocaTipo()
{
    TnField *tipo = nClientDataSet()->FieldByName(QStringLiteral("TIPODETALHE"));
    // Only edits are checked, since a new detail has no asset values, and the database is asked
    // only when TIPODETALHE differs from its stored value. Changing DICTEXTO to LISTA on a detail
    // some asset uses throws against the TIPODETALHE field.
    if (nClientDataSet()->State() == dsEdit && tipo->Value() != tipo->OldValue() && PossuiRegDetalhe())
        throw EnField(tipo->FieldName(),
                      QStringLiteral("O tipo do detalhe não pode ser alterado pois já possúi lançamentos associados."),
                      tipo);
}

void TVexaDMPatGrupoDetalhe::ValidarTrocaValores()
{
    TnField *valores = nClientDataSet()->FieldByName(QStringLiteral("VALORES"));
    // Nothing is checked on insert, when the list is unchanged, or when the list had no stored
    // value, since then no entries existed to be removed.
    if (nClientDataSet()->State() != dsEdit || valores->Value() == valores->OldValue() || valores->OldValue().isNull())
        return;
    const QStringList novos = EntradasDaLista(valores->AsString());
    // Each old entry missing from the new list, ignoring case, is checked against asset values.
    // For old "Azul;Verde" and new "azul;Roxo", Azul stays and Verde is looked up; if an asset
    // holds Verde, the edit is refused naming it.
    for (const QString &antigo : EntradasDaLista(valores->OldValue().toString()))
        if (!novos.contains(antigo, Qt::CaseInsensitive) && PossuiRegDetalheComValor(antigo))
            throw EnField(valores->FieldName(),
                          QStringLiteral("O valor '%1' foi removido da lista mas possui lançamentos vinculados, não é "
                                         "possível remove-lo!")
                              .arg(antigo),
                          valores);
}

// The lookup over the same table: partner of the register, with no rights check on its action, and
// the shared columns without the type callback.
TVexaDCPatGrupoDetalhe::TVexaDCPatGrupoDetalhe(QObject *parent)
    : TnDMTabela({.Tabela = QStringLiteral("PATGRUPODETALHE"),
                  .Caption = CaptionDetalhe,
                  .TipoObjeto = 2,
                  .TipoForm = ntfConGrid,
                  .Parceiro = QStringLiteral("VexaDMPatGrupoDetalhe"),
                  .Ordem = QStringLiteral("CODIGOGRUPO;CODIGODETALHE"),
                  .Acoes = {{.Categoria = CategoriaDetalhe, .Caption = CaptionDetalhe, .Menu = false, .Direito = false}},
                  .Campos = CamposDetalhe()},
                 parent)
{
}
