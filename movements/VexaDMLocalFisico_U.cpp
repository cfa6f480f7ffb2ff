/*
 * Holds three data modules over physical locations: the mask editor (CFGLOCALFISICO), its grid
 * lookup, and the chart (LOCALFISICO). The mask editor caches whether the current company uses
 * locations, keyed by the last company it read. After configuring and after each scroll, it
 * disables the masks of groups whose top-level row already exists. The chart gives a new row the
 * next free code of its company. On validation it refuses companies without locations, requires
 * the masks, and blocks turning an analytic location synthetic once allocations point to it.
 */
#include "VexaDMLocalFisico_U.h"

#include "EnField.h"
#include "Kxconsts.h"
#include "Nmodos.h"
#include "NutilSQL.h"
#include "Nutildb.h"
#include "TnClientDataSet.h"
#include "TnDMSQLDataSet.h"
#include "TnField.h"

VEXA_REGISTRAR_CLASSE(TVexaDMCfgLocalFisico);
VEXA_REGISTRAR_CLASSE(TVexaDCCfgLocalFisico);
VEXA_REGISTRAR_CLASSE(TVexaDMLocalFisico);

namespace
{

const QString MenuLocal = QStringLiteral("20 Cadastros\\60 Local Físico");

// Builds the company filter shared by the next-code lookup and the allocation check. The company
// value is rendered as an SQL integer by ValorParaSQL.
QString CondicaoEmpresaLocal(const QVariant &empresa)
{
    return QStringLiteral("CODIGOEMPRESA = ") + Nutil::ValorParaSQL(empresa, TTipoValorSQL::Inteiro);
}

} // namespace

// ---- Masks ----------------------------------------------------------------------------------------------------

TVexaDMCfgLocalFisico::TVexaDMCfgLocalFisico(QObject *parent)
    : TVexaDMCfgMascaras({.Tabela = QStringLiteral("CFGLOCALFISICO"),
                          .Caption = QStringLiteral("Configuração de Locais Físicos"),
                          .Selecao = QStringLiteral("CodigoEmpresa"),
                          .Parceiro = QStringLiteral("VexaDCCfgLocalFisico"),
                          .Ordem = QStringLiteral("CODIGOEMPRESA"),
                          .Acoes = {{.Categoria = MenuLocal,
                                     .Caption = QStringLiteral("Configuração de Locais Físicos"),
                                     .Ordem = 20}},
                          .Campos = {{.Campo = QStringLiteral("CODIGOEMPRESA"), .Visivel = false}}},
                         {.Rotulo = QStringLiteral("Classificação do Grupo %1"),
                          .Dica = QStringLiteral("Informe a máscara do grupo %1"),
                          .Seguir = QStringLiteral("IF( VAZIO(MASCGRUPO1) , MASCGRUPO%1 , MASCGRUPO1 )"),
                          .PrimeiroDigito = Kxconsts::VexaSValidarPrimDigClassificacao,
                          .Formato = Kxconsts::VexaSFormatoMascGrupoInvalido},
                         parent)
{
}

// The company's flag is looked up again only on the first call, while FEmpresaLida is still an
// invalid QVariant, or when the row's company differs from the one last read. Switching between
// rows of the same company therefore costs no query.
void TVexaDMCfgLocalFisico::ValidarEmpresa()
{
    const QVariant empresa = nClientDataSet()->FieldByName(QStringLiteral("CODIGOEMPRESA"))->Value();
    if (!FEmpresaLida.isValid() || empresa != FEmpresaLida) {
        FUsaLocalFisico = VexaPlano::UsaLocalFisico(empresa);
        FEmpresaLida = empresa;
    }
    // The refusal is raised as a field error attached to MASCGRUPO1.
    if (!FUsaLocalFisico)
        throw EnField(QStringLiteral("MASCGRUPO1"), Kxconsts::VexaSEmpresaNaoUsaLocalFisico(),
                      nClientDataSet()->FieldByName(QStringLiteral("MASCGRUPO1")));
}

// Locking runs after the base configuration, so the enabled state reflects the first row shown.
void TVexaDMCfgLocalFisico::ConfigurarTabela()
{
    TVexaDMCfgMascaras::ConfigurarTabela();
    TravarMascarasUsadas();
}

// Locking runs again after every scroll, because the locked groups depend on the current row's
// company.
void TVexaDMCfgLocalFisico::nClientDataSetAfterScroll(TnClientDataSet *ds)
{
    TVexaDMCfgMascaras::nClientDataSetAfterScroll(ds);
    TravarMascarasUsadas();
}

void TVexaDMCfgLocalFisico::TravarMascarasUsadas()
{
    TnClientDataSet *ds = nClientDataSet();
    const QVariant empresa = ds->FieldByName(QStringLiteral("CODIGOEMPRESA"))->Value();
    QStringList topos;
    // In insert state, or with no company, no query runs: topos stays empty and every mask stays
    // editable. Example: if company 5 has top rows '1' and '3', then MASCGRUPO1 and MASCGRUPO3 are
    // disabled and the rest are enabled.
    if (ds->State() != dsInsert && !empresa.isNull())
        for (const QVariantList &l :
             Nutildb::ConsultarSQL(QStringLiteral("select CLASSIFLOCALFISICO from LOCALFISICO where CODIGOEMPRESA = :E "
                                                  "and CLASSIFLOCALFISICO in ('1', '2', '3', '4', '5', '6', '7', '8', "
                                                  "'9')"),
                                   {empresa})
                 .Linhas)
            topos << l.value(0).toString();
    // Group g is matched against the classification text of g. Only the single-character codes '1'
    // to '9' are fetched, so only those groups can lock.
    for (int g = 1; g <= VexaPlano::Grupos; ++g)
        EdEnabledField(QStringLiteral("MASCGRUPO%1").arg(g), !topos.contains(QString::number(g)));
}

// Declares the grid lookup of the mask table. It is partnered with the editing module, and its
// mask columns are generated rather than listed.
TVexaDCCfgLocalFisico::TVexaDCCfgLocalFisico(QObject *parent)
    : TnDMTabela(
          {.Tabela = QStringLiteral("CFGLOCALFISICO"),
           .Caption = QStringLiteral("Configuração de Locais Físicos"),
           .OrdemCaption = QStringLiteral("Empresa"),
           .TipoObjeto = 2,
           .TipoForm = ntfConGrid,
           .Parceiro = QStringLiteral("VexaDMCfgLocalFisico"),
           .Ordem = QStringLiteral("CODIGOEMPRESA"),
           .Acoes = {{.Categoria = QStringLiteral("01 Cadastros\\00 Consultas"),
                      .Caption = QStringLiteral("Configuração de Locais Físicos"),
                      .Ordem = 1,
                      .Menu = false,
                      .Direito = false}},
           .Campos = [] {
               // Builds one column per group: group 2 yields MASCGRUPO2, labelled "Classificação
               // do Grupo 2". The column count follows VexaPlano::Grupos.
               QList<TnCampoTabela> campos;
               for (int g = 1; g <= VexaPlano::Grupos; ++g)
                   campos << TnCampoTabela{.Campo = QStringLiteral("MASCGRUPO%1").arg(g),
                                           .Rotulo = QStringLiteral("Classificação do Grupo %1").arg(g)};
               return campos;
           }()},
          parent)
{
}

// ---- Chart ----------------------------------------------------------------------------------------------------

TVexaDMLocalFisico::TVexaDMLocalFisico(QObject *parent)
    : TVexaDMPlano(
          {.Tabela = QStringLiteral("LOCALFISICO"),
           .Caption = QStringLiteral("Local Físico"),
           .Selecao = QStringLiteral("CodigoEmpresa"),
           .Parceiro = QStringLiteral("VexaDCLocalFisico"),
           .Ordem = QStringLiteral("CODIGOEMPRESA;CODIGOLOCALFISICO"),
           .Acoes = {{.Categoria = MenuLocal, .Caption = QStringLiteral("Local Físico"), .Ordem = 10, .Imagem = 122}},
           .Campos = {{.Campo = QStringLiteral("CODIGOEMPRESA"), .Visivel = false},
                      {.Campo = QStringLiteral("CODIGOLOCALFISICO"),
                       .Minimo = 1,
                       .Maximo = 9999999999LL,
                       .MensagemFaixa = QStringLiteral("Código do local físico inválido!")},
                      {.Campo = QStringLiteral("TIPOLOCALFISICO"),
                       .Rotulo = QStringLiteral("Tipo"),
                       .Dica = QStringLiteral("Tipo do local físico"),
                       .Lista = QStringLiteral("Sintético=1;Analítico=2")},
                      {.Campo = QStringLiteral("CLASSIFLOCALFISICO"),
                       .Rotulo = QStringLiteral("Classificação"),
                       .Dica = QStringLiteral("Classificação do local físico"),
                       // The web client lays the classification out in its group's mask.
                       .Ajustar =
                           [](TnDefinicaoCampo &d) {
                               // Outside cloud mode this adjustment sets no mask expression. In
                               // cloud mode, the expression yields an empty string while the
                               // classification is blank.
                               if (Nmodos::EhCloud())
                                   d.ExpressaoMascara = QStringLiteral(
                                       "IF( NOT(VAZIO(CLASSIFLOCALFISICO)), EXTERNO(\"PEGARMASCARACFGLOCALFISICO\" "
                                       ",[CODIGOEMPRESA, CLASSIFLOCALFISICO]) , \"\")");
                           }},
                      {.Campo = QStringLiteral("DESCRLOCALFISICO"),
                       .Rotulo = QStringLiteral("Descrição"),
                       .Dica = QStringLiteral("Informe uma descrição para o local físico")}}},
          {.Classificacao = QStringLiteral("CLASSIFLOCALFISICO"),
           .Tipo = QStringLiteral("TIPOLOCALFISICO"),
           .Chave = QStringLiteral("CODIGOLOCALFISICO"),
           .TabelaMascaras = QStringLiteral("CFGLOCALFISICO")},
          parent)
{
}

// Stores the flag and returns it. GetUsaLocalFisico first calls the base's PegarConfigEmpresa and
// then reads this same field.
bool TVexaDMLocalFisico::LerConfigEmpresa(const QVariant &empresa)
{
    FUsaLocalFisico = VexaPlano::UsaLocalFisico(empresa);
    return FUsaLocalFisico;
}

bool TVexaDMLocalFisico::GetUsaLocalFisico()
{
    PegarConfigEmpresa();
    return FUsaLocalFisico;
}

// The base's new-record handling runs first, so any values it sets are in place before the code is
// filled.
void TVexaDMLocalFisico::nClientDataSetNewRecord(TnClientDataSet *ds)
{
    TVexaDMPlano::nClientDataSetNewRecord(ds);
    // The next free code of the company.
    TnField *codigo = Campo(QStringLiteral("CODIGOLOCALFISICO"));
    const QVariant empresa = Campo(QStringLiteral("CODIGOEMPRESA"))->Value();
    // A code is filled in only when none is set and the company is known. Because
    // PegarProximoCodigo is filtered by company, codes are numbered per company.
    if (codigo->IsNull() && !empresa.isNull())
        codigo->SetAsLargeInt(TnDMSQLDataSet::PegarProximoCodigo(QStringLiteral("LOCALFISICO"),
                                                                 QStringLiteral("CODIGOLOCALFISICO"),
                                                                 CondicaoEmpresaLocal(empresa)));
}

// The checks run in this order: base validation, then the company's use of locations, then the
// masks, then the type change. The first failure stops the save.
void TVexaDMLocalFisico::ValidarDado()
{
    TVexaDMPlano::ValidarDado();
    if (!GetUsaLocalFisico())
        throw EnField(QStringLiteral("CODIGOLOCALFISICO"), Kxconsts::VexaSEmpresaNaoUsaLocalFisico(),
                      Campo(QStringLiteral("CODIGOLOCALFISICO")));
    ExigirMascaras(Kxconsts::VexaSFaltaConfigLocalFisico());
    // A location that legacy items are allocated to stays analytic.
    TnField *tipo = Campo(QStringLiteral("TIPOLOCALFISICO"));
    // Only a change from stored type 2 (Analítico) to type 1 (Sintético) is checked. The lookup in
    // PATRIMONIOOBJLFISICO uses this company and location code, and a non-null result means at
    // least one allocation exists.
    if (tipo->AsInteger() == 1 && tipo->OldValue().toInt() == 2
        && !TnDMSQLDataSet::PegarValorCampo(
                QStringLiteral("PATRIMONIOOBJLFISICO"), QStringLiteral("CODIGOEMPRESA"),
                CondicaoEmpresaLocal(Campo(QStringLiteral("CODIGOEMPRESA"))->Value()) + QStringLiteral(" and ")
                    + Nutil::ValorParaSQL(Campo(QStringLiteral("CODIGOLOCALFISICO")), QStringLiteral("=")))
                .isNull())
        throw EnField(tipo->FieldName(),
                      QStringLiteral("Já existem itens que utilizam este local físico, portanto não é possível "
                                     "mudar seu tipo!"),
                      tipo);
}
