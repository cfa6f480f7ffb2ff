/*
 * Maintains asset items, which are PATRIMONIOOBJCTB rows read together with columns of their
 * PATRIMONIOOBJ header row. The constructor declares the query, the menu actions and the field
 * definitions. Change hooks on several fields call CampoMudou, which re-runs ConfigurarRegistro to
 * enable and require fields from the account's charge type, the establishment's settings, the
 * DACON rule and the company's accounting mode. On a post, ConfigurarAutoValor fills codes and
 * defaults, and ValidarDado then refuses bad values and changes to items in assessed periods,
 * items with write-offs, or items that originated other items; it also decides whether the
 * allocation modules open after the post. Deletes are stopped in assessed periods or when a CIAP
 * asset entry points at the item. During import, per-field reconfiguration is skipped and account
 * and period lookups are cached per key.
 */
#include "VexaDMPatrimonioObjCtb_U.h"

#include "Abort.h"
#include "EnErro.h"
#include "EnField.h"
#include "Ndialogs.h"
#include "Nutil.h"
#include "NutilSQL.h"
#include "Nutildb.h"
#include "Nutilform.h"
#include "PrepararDM.h"
#include "SqlExecucao.h"
#include "TVexaDMControleApuracao.h"
#include "TVexaDMControleContaCtb.h"
#include "TnClientDataSet.h"
#include "TnDMControleEstab.h"
#include "TnDMControleUsuario.h"
#include "TnDMSQLDataSet.h"
#include "TnDefinicaoCampo.h"
#include "TnExpressao.h"
#include "TnProvedor.h"

#include <QScopedValueRollback>
#include <tuple>

namespace {

// Fields that CampoAlterado checks against their old values when an item lies in an assessed
// period or has a write-off. The trailing semicolon is harmless because the list is split with
// SkipEmptyParts, and matching against the upper-case dataset names ignores case.
const QString CAMPOS_APURACAO =
    QStringLiteral("CodigoEstab;ContaCtb;DataLctoPat;Quantidade;ValorPatrimonio;PercentEncargo;ValorEncargoAcum;"
                   "ContaCtbEncargo;");
// A change to any of these, in an establishment that uses cost centers or physical locations, sets
// FAtualizarCabecalho. ExibirDMAuxiliar then calls AtualizarCabecalho on the allocation module
// before it filters.
const QString CAMPOS_CABECALHO = QStringLiteral(
    "CodigoEstab;ContaCtb;DescrPatrimonio;NumeroItem;NumeroAdicao;Quantidade;ValorPatrimonio;ContaCtbEncargo");
// Shared by the insert refusal in ValidarAlteracao and by the delete refusal in
// nClientDataSetBeforeDelete.
const QString MSG_PERIODO_APURADO =
    QStringLiteral("Não é possível inserir, excluir ou alterar itens em períodos apurados! Para realizar está operação "
                   "é necessário limpar a apuração dos períodos já apurados!");

// Builds a hidden field definition and leaves every other setting at its default.
TnCampoTabela Oculto(const char *campo)
{
    return {.Campo = QLatin1String(campo), .Visivel = false};
}

// Builds a labelled money field shown with thousands grouping and two decimals.
TnCampoTabela Valor(const char *campo, const QString &rotulo, const QString &dica)
{
    return {.Campo = QLatin1String(campo), .Rotulo = rotulo, .Dica = dica, .FormatoExibicao = QStringLiteral("#,##0.00")};
}

// Treats null and whitespace-only text alike, so a value of "   " counts as empty.
bool Vazio(const TnField *f)
{
    return f->IsNull() || f->AsString().trimmed().isEmpty();
}

} // namespace

// Only CONTACTB, DATALCTOPAT, BAIXADO and DACONCREDITO have change hooks. Editing any of them
// re-runs the row set-up, which can switch other fields between enabled and required. The
// header-table columns at the end of the select, together with the user stamp fields, are marked
// NaoImportar.
TVexaDMPatrimonioObjCtb::TVexaDMPatrimonioObjCtb(QObject *parent)
    : TnDMTabela(
          {.Tabela = QStringLiteral("PATRIMONIOOBJCTB"),
           .Caption = QStringLiteral("Item"),
           .Selecao = QStringLiteral("CodigoEmpresa"),
           .Parceiro = QStringLiteral("VexaDCPatrimonioObjCtb"),
           .Pacote = QStringLiteral("Pb"),
           // The five header columns are shown with the row and written to the header.
           .CommandText = QStringLiteral(
               "select POC.CODIGOEMPRESA, POC.CODIGOPATRIMONIOOBJCTB, POC.CODIGOPATRIMONIOOBJ, POC.CODIGOESTAB, "
               "POC.CONTACTB, POC.NUMEROITEM, POC.NUMEROADICAO, POC.DATALCTOPAT, POC.CODIGOPESSOA, POC.NUMERONF, "
               "POC.QUANTIDADE, POC.VALORPATRIMONIO, POC.PERCENTENCARGO, POC.VALORENCARGOACUM, POC.CONTACTBENCARGO, "
               "POC.BAIXADO, POC.CODIGOUSUARIO, POC.DATAHORAUSUARIO, POC.ORIGEMDADO, POC.CODIGOPATRIMONIOOBJCTBORI, "
               "POC.TIPOENTRADA, POC.DATAINICIALCRED, POC.DATAFINALCRED, POC.DACONBASECALCULO, PO.TIPOPATRIMONIO, "
               "PO.DACONCREDITO, PO.NUMEROCHAP, PO.DATAGARANTIA, PO.DESCRPATRIMONIO from PATRIMONIOOBJCTB POC "
               "left join PATRIMONIOOBJ PO on PO.CODIGOEMPRESA = POC.CODIGOEMPRESA and "
               "PO.CODIGOPATRIMONIOOBJ = POC.CODIGOPATRIMONIOOBJ order by POC.CODIGOEMPRESA, "
               "POC.CODIGOPATRIMONIOOBJCTB"),
           .PodeAlterarChave = false,
           .Acoes = {{.Categoria = QStringLiteral("80 Antigo Patrimonial\\20 Movimentos\\10 Item"),
                      .Caption = QStringLiteral("Item"),
                      .Ordem = 10,
                      .Imagem = 232},
                     {.Categoria = QStringLiteral("02 Movimentos\\01 Item"),
                      .Caption = QStringLiteral("Item"),
                      .Ordem = 1,
                      .Modulos = {4},
                      .Menu = false}},
           .Campos =
               {{.Campo = QStringLiteral("CODIGOPATRIMONIOOBJCTB"),
                 .Complemento = TnEstiloComplemento{.Dentro = true, .TamanhoFonte = 10, .Negrito = true,
                                                    .Cor = QStringLiteral("#808080"),
                                                    .Alinhamento = Qt::AlignRight | Qt::AlignTop, .Largura = 250,
                                                    .Topo = 3}},
                {.Campo = QStringLiteral("CODIGOPATRIMONIOOBJ"),
                 .Requerido = false,
                 .Visivel = false,
                 .CamposChaveLookup = QStringLiteral("CODIGOEMPRESA;CODIGOPATRIMONIOOBJ")},
                {.Campo = QStringLiteral("CONTACTB"),
                 .CamposChaveLookup = QStringLiteral("CODIGOEMPRESA;CONTACTB"),
                 .AoMudar = [this](TnField *) { CampoMudou(); }},
                {.Campo = QStringLiteral("NUMEROITEM"),
                 .Rotulo = QStringLiteral("Número do Item"),
                 .Dica = QStringLiteral("Informe o código do item."),
                 .Minimo = 0,
                 .Maximo = Q_INT64_C(9999999999),
                 .AoEntrar = [this](TnField *f) { nClientDataSetNUMEROITEMDefIntEnter(f); }},
                {.Campo = QStringLiteral("NUMEROADICAO"),
                 .Rotulo = QStringLiteral("Adição"),
                 .Dica = QStringLiteral("Informe o código da adição do item."),
                 .Minimo = 0,
                 .Maximo = 999999999,
                 .AoEntrar = [this](TnField *f) { nClientDataSetNUMEROADICAODefIntEnter(f); },
                 .AoSair = [this](TnField *f) { nClientDataSetNUMEROADICAODefIntExit(f); }},
                {.Campo = QStringLiteral("DATALCTOPAT"),
                 .Rotulo = QStringLiteral("Data de Aquisição"),
                 .Dica = QStringLiteral("Informe a data de aquisição do item."),
                 .AoSair = [this](TnField *f) { nClientDataSetDATALCTOPATDefIntExit(f); },
                 .AoMudar = [this](TnField *) { CampoMudou(); }},
                {.Campo = QStringLiteral("CODIGOPESSOA"),
                 .Rotulo = QStringLiteral("Fornecedor"),
                 .Dica = QStringLiteral("Informe o código do fornecedor."),
                 .AoSair = [this](TnField *f) { SetarDadosPessoa(f); },
                 .Ajustar =
                     [](TnDefinicaoCampo &d) {
                         // The supplier code is looked up in the person class, and NOMEPESSOA is
                         // shown as the result.
                         d.ClasseLookup = QStringLiteral("TCorvoDCPessoa");
                         d.CamposChaveLookup = QStringLiteral("CODIGOPESSOA");
                         d.CampoResultadoLookup = QStringLiteral("NOMEPESSOA");
                     }},
                {.Campo = QStringLiteral("NUMERONF"),
                 .Rotulo = QStringLiteral("Número da NF"),
                 .Dica = QStringLiteral("Informe o número da NF que deu origem ao item que está sendo cadastrado.")},
                {.Campo = QStringLiteral("QUANTIDADE"),
                 .Rotulo = QStringLiteral("Quantidade"),
                 .Dica = QStringLiteral("Informe a quantidade de itens."),
                 .Minimo = 1,
                 .Maximo = 999999999,
                 .MensagemFaixa = QStringLiteral("Quantidade inválida!")},
                Valor("VALORPATRIMONIO", QStringLiteral("Valor do Item"), QStringLiteral("Informe o valor do item")),
                {.Campo = QStringLiteral("PERCENTENCARGO"),
                 .Rotulo = QStringLiteral("Percentual do Encargo"),
                 .Dica = QStringLiteral("Informe o percentual do encargo do item"),
                 .FormatoExibicao = QStringLiteral("#,##0.00"),
                 .AoEntrar = [this](TnField *f) { nClientDataSetPERCENTENCARGODefIntEnter(f); }},
                {.Campo = QStringLiteral("VALORENCARGOACUM"),
                 .Rotulo = QStringLiteral("Encargo acumulado"),
                 .Dica = QStringLiteral("Informe o encargo acumulado"),
                 .FormatoExibicao = QStringLiteral("#,##0.00"),
                 .AoEntrar = [this](TnField *f) { nClientDataSetVALORENCARGOACUMDefIntEnter(f); }},
                {.Campo = QStringLiteral("CONTACTBENCARGO"),
                 .Rotulo = QStringLiteral("Conta Contábil Encargo"),
                 .CamposChaveLookup = QStringLiteral("CONTACTB"),
                 .Ajustar = [](TnDefinicaoCampo &d) { d.ClasseLookup = QStringLiteral("TLanzaDCPlanoEspec"); }},
                {.Campo = QStringLiteral("BAIXADO"),
                 .Lista = QStringLiteral("Não=0;Sim=1"),
                 .Visivel = false,
                 .AoMudar = [this](TnField *) { CampoMudou(); }},
                {.Campo = QStringLiteral("CODIGOUSUARIO"), .Visivel = false, .NaoImportar = true},
                {.Campo = QStringLiteral("DATAHORAUSUARIO"),
                 .Rotulo = QStringLiteral("Data Hora Cadastro"),
                 .Visivel = false,
                 .NaoImportar = true},
                Oculto("ORIGEMDADO"),
                {.Campo = QStringLiteral("CODIGOPATRIMONIOOBJCTBORI"),
                 .Visivel = false,
                 .CamposChaveLookup = QStringLiteral("CODIGOEMPRESA;CODIGOPATRIMONIOOBJCTB")},
                Oculto("TIPOENTRADA"),
                {.Campo = QStringLiteral("DATAINICIALCRED"),
                 .Rotulo = QStringLiteral("Data Inicial Crédito"),
                 .Dica = QStringLiteral("Informe a data inicial para utilização do crédito."),
                 .AoEntrar = [this](TnField *f) { nClientDataSetDATAINICIALCREDDefIntEnter(f); }},
                {.Campo = QStringLiteral("DATAFINALCRED"),
                 .Rotulo = QStringLiteral("Data Final Crédito"),
                 .Dica = QStringLiteral("Informe a data final para utilização do crédito."),
                 .AoEntrar = [this](TnField *f) { nClientDataSetDATAFINALCREDDefIntEnter(f); }},
                {.Campo = QStringLiteral("DACONBASECALCULO"),
                 .Rotulo = QStringLiteral("Valor DACON Base Cálculo"),
                 .Dica = QStringLiteral("Informe o valor do item"),
                 .FormatoExibicao = QStringLiteral("#,##0.00"),
                 .AoEntrar = [this](TnField *f) { nClientDataSetDACONBASECALCULODefIntEnter(f); }},
                {.Campo = QStringLiteral("TIPOPATRIMONIO"),
                 .Rotulo = QStringLiteral("Tipo"),
                 .Dica = QStringLiteral("Informe a forma como foi adquirido esse item."),
                 .Lista = QStringLiteral("Aquisição=1;Reavaliação=2"),
                 .Requerido = true,
                 .Padrao = 1,
                 .NaoImportar = true},
                {.Campo = QStringLiteral("DACONCREDITO"),
                 .Rotulo = QStringLiteral("DACON"),
                 .Dica = QStringLiteral("Informe a forma como deve ser apropriado esse item nos créditos da DACON."),
                 .Lista = QStringLiteral("Não utiliza=1;12 meses=2;24 meses=3;48 meses=4;Lei 11.529/2007 - "
                                         "Integral=5;Depreciação=6"),
                 .Requerido = true,
                 .Padrao = 1,
                 .NaoImportar = true,
                 .AoMudar = [this](TnField *) { CampoMudou(); }},
                {.Campo = QStringLiteral("NUMEROCHAP"),
                 .Rotulo = QStringLiteral("Número da Chapeira"),
                 .Dica = QStringLiteral("Informe o número da chapeira do item."),
                 .NaoImportar = true},
                {.Campo = QStringLiteral("DATAGARANTIA"),
                 .Rotulo = QStringLiteral("Data Garantia"),
                 .Dica = QStringLiteral("Informe a data de termino da garantia desse item."),
                 .NaoImportar = true},
                {.Campo = QStringLiteral("DESCRPATRIMONIO"),
                 .Rotulo = QStringLiteral("Descrição"),
                 .Requerido = true,
                 .NaoImportar = true,
                 .Memo = true}}},
          parent)
{
    // Keeps the data module's ordering the same as the command text's order by clause.
    DefAdic().Ordem = QStringLiteral("CodigoEmpresa,CodigoPatrimonioObjCtb");
    // The handlers write and read the header table alone (a delete's handler
    // runs once its row is gone): rows go to the table in groups. A group undone
    // gives back the header codes counted for it.
    Provedor()->GravarEmGrupos = true;
    // The pair is captured in the order FChaveConfigObj, FCodigoPatObj, and AntesDeRefazer unpacks
    // it in that same order. Both lambdas must change together if either member changes.
    Provedor()->AoIniciarGrupo = [this] { FCodigosNoGrupo = {FChaveConfigObj, FCodigoPatObj}; };
    Provedor()->AntesDeRefazer = [this] { std::tie(FChaveConfigObj, FCodigoPatObj) = FCodigosNoGrupo; };
}

TVexaDMPatrimonioObjCtb::~TVexaDMPatrimonioObjCtb() = default;

// ---- Helpers -------------------------------------------------------------------------------------------

TnField *TVexaDMPatrimonioObjCtb::Campo(const char *nome) const
{
    // Every field access in this class goes through here. The names are passed as Latin-1, so they
    // must stay plain ASCII.
    return nClientDataSet()->FieldByName(QLatin1String(nome));
}

int TVexaDMPatrimonioObjCtb::CodigoEmpresa() const
{
    return Campo("CODIGOEMPRESA")->AsInteger();
}

int TVexaDMPatrimonioObjCtb::CodigoEstab() const
{
    return Campo("CODIGOESTAB")->AsInteger();
}

// Returns 0 when there is no account, and otherwise the account's TipoEncargo from the
// account-control cache. Callers read 1 as "no charge rate" (zero defaults, DACON 6 refused) and
// anything above 1 as "has a charge" (charge fields enabled).
int TVexaDMPatrimonioObjCtb::TipoEncargoConta() const
{
    if (Campo("CONTACTB")->IsNull())
        return 0;
    return ControleContaCtb().AsInteger(CodigoEmpresa(), Campo("CONTACTB")->AsLargeInt(), QStringLiteral("TipoEncargo"));
}

// ConfigurarRegistro compares this fiscal-year start with the acquisition date to decide whether
// an accumulated charge can be typed.
QDate TVexaDMPatrimonioObjCtb::InicioExercicio() const
{
    return ControleEstab().AsDateTime(CodigoEmpresa(), CodigoEstab(), QStringLiteral("DataInicialExerc"));
}

// Scans in dataset field order, not list order, and returns the first listed field whose value
// differs from its old value, or nullptr if none does. For example, with "ContaCtb;Quantidade" and
// only QUANTIDADE edited, the QUANTIDADE field is returned.
TnField *TVexaDMPatrimonioObjCtb::CampoAlterado(const QString &lista) const
{
    const QStringList nomes = lista.split(QLatin1Char(';'), Qt::SkipEmptyParts);
    TnClientDataSet *ds = nClientDataSet();
    for (int i = 0; i < ds->FieldCount(); ++i) {
        TnField *f = ds->Fields(i);
        if (nomes.contains(f->FieldName(), Qt::CaseInsensitive) && !Nexpressao::Igual(f->Value(), f->OldValue()))
            return f;
    }
    return nullptr;
}

// ---- Life cycle ----------------------------------------------------------------------------------------

void TVexaDMPatrimonioObjCtb::Refresh()
{
    TnDMTabela::Refresh();
    // The account cache is refreshed with the table, so TipoEncargo reads reflect current account
    // data.
    ControleContaCtb().Refresh();
}

void TVexaDMPatrimonioObjCtb::LimparChaveConfig()
{
    TnDMTabela::LimparChaveConfig();
    FChaveConfigObj.clear();
    // Clearing the supplier key makes the next ConfigurarRegistro reload the supplier data even if
    // the code has not changed.
    FChavePessoa.clear();
}

// Caches the company's accounting mode, keyed by the company code as text, and queries again only
// when the company changes. A null or blank TIPOCONTABILIZACAO counts as 1, and only 2 means
// per-item accounting. For example, a company set to 2 yields true, and later calls for that
// company return without a query.
void TVexaDMPatrimonioObjCtb::CarregarContabilizaItem()
{
    const QString empresa = Campo("CODIGOEMPRESA")->AsString();
    if (empresa == FEmpresaContabiliza)
        return;
    const QVariant tipo = TnDMSQLDataSet::PegarValorCampo(
        QStringLiteral("CFGEMPRESAPAT"), QStringLiteral("TIPOCONTABILIZACAO"),
        Nutil::ValorParaSQL(Campo("CODIGOEMPRESA"), QStringLiteral("=")));
    FContabilizaPorItem = (tipo.isNull() || tipo.toString().trimmed().isEmpty() ? 1 : tipo.toInt()) == 2;
    FEmpresaContabiliza = empresa;
}

bool TVexaDMPatrimonioObjCtb::GetContabilizaPorItem()
{
    CarregarContabilizaItem();
    return FContabilizaPorItem;
}

// ---- Field set-up ----------------------------------------------------------------------------------------

void TVexaDMPatrimonioObjCtb::ConfigurarRegistro()
{
    TnClientDataSet *ds = nClientDataSet();
    if (!ds->Active() || FConfigurandoTabela)
        return;
    // A current row exists when the dataset has rows or is inserting one; each lookup below runs
    // only when the keys it needs are present.
    const bool linha = !ds->IsEmpty() || ds->State() == dsInsert;
    const bool temConta = linha && !Campo("CONTACTB")->IsNull() && !Campo("CODIGOEMPRESA")->IsNull();
    const int tipoEncargo = temConta ? TipoEncargoConta() : 0;
    const QDate exercicio = linha && !Campo("CODIGOESTAB")->IsNull() ? InicioExercicio() : QDate();
    const bool garantia = linha && !Campo("CODIGOEMPRESA")->IsNull()
                          && ControleEstab().AsBoolean(CodigoEmpresa(), CodigoEstab(),
                                                       QStringLiteral("UsaControleGarantia"));
    const int dacon = Campo("DACONCREDITO")->AsInteger();
    // Example: with TipoEncargo 2, the charge percentage is enabled. The accumulated charge is
    // enabled only if the fiscal year also began after the acquisition date, so an item acquired
    // on the year's first day or later cannot take one.
    EdEnabledField(QStringLiteral("PERCENTENCARGO"), tipoEncargo > 1);
    EdEnabledField(QStringLiteral("VALORENCARGOACUM"),
                   tipoEncargo > 1 && exercicio.isValid() && exercicio > Campo("DATALCTOPAT")->AsDate());
    EdEnabledField(QStringLiteral("DATAGARANTIA"), garantia);
    // DACON 1 (not used) and 6 (depreciation) keep the base-calculation value disabled;
    // ConfigurarAutoValor also zeroes it for those two codes.
    EdEnabledField(QStringLiteral("DACONBASECALCULO"), dacon >= 2 && dacon <= 5);
    // The charge account is both enabled and required only under per-item accounting.
    // ConfigurarAutoRequerido applies the same rule when requirements are set.
    const bool porItem = linha && !Campo("CODIGOEMPRESA")->IsNull() && GetContabilizaPorItem();
    EdEnabledField(QStringLiteral("CONTACTBENCARGO"), porItem);
    EdRequiredField(QStringLiteral("CONTACTBENCARGO"), porItem);
    // Both credit dates are enabled and required for DACON codes 2 through 6, which includes
    // depreciation.
    for (const char *c : {"DATAINICIALCRED", "DATAFINALCRED"}) {
        EdEnabledField(QLatin1String(c), dacon >= 2 && dacon <= 6);
        EdRequiredField(QLatin1String(c), dacon >= 2 && dacon <= 6);
    }
    // The supplier data is reloaded only when the code differs from the last one handled, so
    // scrolling between rows with the same supplier does not query again.
    if (linha && !Campo("CODIGOPESSOA")->IsNull() && Campo("CODIGOPESSOA")->AsString() != FChavePessoa) {
        SetarDadosPessoa(Campo("CODIGOPESSOA"));
        FChavePessoa = Campo("CODIGOPESSOA")->AsString();
    }
    // The status text is rebuilt here and shown through TextoComplemento.
    FStatus = MontarTextoAux();
}

void TVexaDMPatrimonioObjCtb::CampoMudou()
{
    // During import, the set-up runs once per row from ConfigurarAutoValor instead of on every
    // field change.
    if (!FImportacao)
        ConfigurarRegistro();
}

void TVexaDMPatrimonioObjCtb::ConfigurarTabela()
{
    // The row's set-up runs once, after every field is configured.
    {
        // While the flag is true, ConfigurarRegistro returns at once. The rollback restores the
        // flag's earlier value when the block exits, including when the exit is by an exception.
        const QScopedValueRollback<bool> configurando(FConfigurandoTabela, true);
        TnDMTabela::ConfigurarTabela();
    }
    ConfigurarRegistro();
}

void TVexaDMPatrimonioObjCtb::ConfigurarCampo(TnField *campo)
{
    TnDMTabela::ConfigurarCampo(campo);
    // Runs after the base configuration, so the base does not override the supplier column width.
    if (campo->FieldName().compare(QLatin1String("CODIGOPESSOA"), Qt::CaseInsensitive) == 0)
        campo->DisplayWidth = 18;
}

void TVexaDMPatrimonioObjCtb::ConfigurarAutoRequerido()
{
    // The base decides first. The charge-account requirement is then overridden by the per-item
    // rule, but only when a current row with a company exists.
    TnDMTabela::ConfigurarAutoRequerido();
    TnClientDataSet *ds = nClientDataSet();
    if (ds->Active() && (!ds->IsEmpty() || ds->State() == dsInsert) && !Campo("CODIGOEMPRESA")->IsNull())
        EdRequiredField(QStringLiteral("CONTACTBENCARGO"), GetContabilizaPorItem());
}

void TVexaDMPatrimonioObjCtb::nClientDataSetAfterScroll(TnClientDataSet *ds)
{
    TnDMTabela::nClientDataSetAfterScroll(ds);
    // Scrolling while the dataset is inserting or editing leaves field states alone. In browse,
    // each row reached gets its own enabled and required states and its own status text.
    if (ds->State() == dsBrowse)
        ConfigurarRegistro();
}

QString TVexaDMPatrimonioObjCtb::MontarTextoAux() const
{
    TnClientDataSet *ds = nClientDataSet();
    // Only written-off rows (BAIXADO "1") get a status text; every other row returns an empty
    // string.
    if (!ds->Active() || ds->IsEmpty() || Campo("BAIXADO")->AsString() != QLatin1String("1"))
        return QString();
    // The latest write-off; of two on that date, the later one.
    const std::optional<QVariantList> baixa = TnDMSQLDataSet::PegarValoresCampos(
        QStringLiteral("PATRIMONIOOBJBAIXA P"), QStringLiteral("P.TIPOBAIXA, P.DATABAIXA"),
        QStringLiteral("P.CODIGOEMPRESA = ") + Nutil::ValorParaSQL(Campo("CODIGOEMPRESA")->Value())
            + QStringLiteral(" and P.CODIGOPATRIMONIOOBJCTB = ")
            + Nutil::ValorParaSQL(Campo("CODIGOPATRIMONIOOBJCTB")->Value())
            + QStringLiteral(" and P.DATABAIXA = (select max(PB.DATABAIXA) from PATRIMONIOOBJBAIXA PB where "
                             "PB.CODIGOEMPRESA = P.CODIGOEMPRESA and PB.CODIGOPATRIMONIOOBJCTB = "
                             "P.CODIGOPATRIMONIOOBJCTB)"),
        QStringLiteral("P.SEQ desc"));
    // No write-off row, or a null type, gives no text.
    if (!baixa || baixa->value(0).isNull())
        return QString();
    // Write-off types 1 to 4 index this table and any other type gives no text. For example, type
    // 3 gives "Transferido em: " followed by the formatted write-off date.
    static const char *const textos[] = {"Vendido em: ", "Perdido em: ", "Transferido em: ", "Aglutinado em: "};
    const int tipo = baixa->value(0).toInt();
    if (tipo < 1 || tipo > 4)
        return QString();
    return QString::fromUtf8(textos[tipo - 1]) + Nutil::FormatarData(baixa->value(1).toDate());
}

QVariant TVexaDMPatrimonioObjCtb::TextoComplemento(const QString &campo) const
{
    // The status is attached only to the item-code column, which the constructor styles as an
    // in-cell grey bold note. Every other column gets a null value.
    return campo.compare(QLatin1String("CODIGOPATRIMONIOOBJCTB"), Qt::CaseInsensitive) == 0 ? QVariant(FStatus)
                                                                                            : QVariant();
}

// ---- Defaults --------------------------------------------------------------------------------------------

void TVexaDMPatrimonioObjCtb::ConfigurarAutoValor()
{
    TnDMTabela::ConfigurarAutoValor();
    TnClientDataSet *ds = nClientDataSet();
    // A new row's code: the company's next.
    TnField *codigo = Campo("CODIGOPATRIMONIOOBJCTB");
    // The code is assigned only to a new row that has no code yet and has a company, so a code
    // that was typed or imported is kept. The next value is counted within the company.
    if (ds->State() == dsInsert && codigo->IsNull() && !Campo("CODIGOEMPRESA")->IsNull())
        codigo->SetAsLargeInt(TnDMSQLDataSet::PegarProximoCodigo(
            QStringLiteral("PATRIMONIOOBJCTB"), QStringLiteral("CODIGOPATRIMONIOOBJCTB"),
            Nutil::ValorParaSQL(Campo("CODIGOEMPRESA"), QStringLiteral("=")), Q_INT64_C(9999999999), 1));
    // New or changed rows are stamped. Typed rows are marked as entry type 1, while imports keep
    // the entry type they bring.
    if (ds->State() == dsInsert || HouveAlteracoes()) {
        CarimbarRegistro();
        if (!FImportacao)
            Campo("TIPOENTRADA")->SetAsInteger(1);
    }
    const int dacon = Campo("DACONCREDITO")->AsInteger();
    // The DACON rules that do not use a base (1 and 6) save it as zero rather than keep a stale
    // value.
    if (dacon == 1 || dacon == 6)
        Campo("DACONBASECALCULO")->SetAsFloat(0);
    // An import gets a placeholder for the required description and its single row set-up here. It
    // skips the interactive defaults below.
    if (FImportacao) {
        if (Vazio(Campo("DESCRPATRIMONIO")))
            Campo("DESCRPATRIMONIO")->SetAsString(QStringLiteral("*** Importacao ***"));
        ConfigurarRegistro();
        return;
    }
    // When the account's charge type is 1 and both charge fields are empty, they are saved as
    // zero; values already present are kept.
    if (!Campo("CONTACTB")->IsNull() && TipoEncargoConta() == 1 && Campo("PERCENTENCARGO")->IsNull()
        && Campo("VALORENCARGOACUM")->IsNull()) {
        Campo("PERCENTENCARGO")->SetAsFloat(0);
        Campo("VALORENCARGOACUM")->SetAsFloat(0);
    }
    // A guarantee date is discarded when the establishment does not use guarantee control,
    // matching the field being disabled in ConfigurarRegistro.
    if (!Campo("CODIGOEMPRESA")->IsNull() && !Campo("CODIGOESTAB")->IsNull()
        && !ControleEstab().AsBoolean(CodigoEmpresa(), CodigoEstab(), QStringLiteral("UsaControleGarantia")))
        Campo("DATAGARANTIA")->Clear();
    // A missing write-off flag becomes "0", the list's "Não".
    if (Vazio(Campo("BAIXADO")))
        Campo("BAIXADO")->SetAsString(QStringLiteral("0"));
}

// ---- Save ------------------------------------------------------------------------------------------------

void TVexaDMPatrimonioObjCtb::ValidarDado()
{
    // A null in any of these three is replaced with zero before the base validation runs, so the
    // row is saved with 0 instead of null.
    for (const char *c : {"CODIGOPATRIMONIOOBJ", "PERCENTENCARGO", "VALORENCARGOACUM"})
        if (Campo(c)->IsNull())
            Campo(c)->SetAsFloat(0);

    TnDMTabela::ValidarDado();

    TnClientDataSet *ds = nClientDataSet();
    // The user's permission check is keyed on the acquisition date and is skipped for imports.
    if (!FImportacao)
        ControleUsuario().ValidarAcaoUsuarioPat(*ds, QStringLiteral("DataLctoPat"));

    // A negative value is refused as well: the message asks for a value greater than zero.
    if (Campo("VALORPATRIMONIO")->AsFloat() <= 0)
        throw EnField(QStringLiteral("VALORPATRIMONIO"), QStringLiteral("Valor do item deve ser maior que zero."),
                      Campo("VALORPATRIMONIO"));

    // The account rules apply only to inserts. The account must have a CONTAIMOB that is not empty
    // and not "0", and a TIPOCONTA that is present and not 1.
    if (ds->State() == dsInsert) {
        const std::optional<QVariantList> conta = DadosConta();
        const QVariant imob = conta ? conta->value(0) : QVariant();
        if (imob.isNull() || imob.toString().trimmed().isEmpty() || imob.toString().trimmed() == QLatin1String("0"))
            throw EnField(QStringLiteral("CONTACTB"), QStringLiteral("A conta contábil deve ser uma conta patrimonial!"),
                          Campo("CONTACTB"));
        // Here conta always holds a value: when no account row was found, imob was null and the
        // check above had already thrown.
        const QVariant tipo = conta->value(1);
        if (tipo.isNull() || tipo.toInt() == 1)
            throw EnField(QStringLiteral("CONTACTB"), QStringLiteral("A conta contábil não deve ser sintética!"),
                          Campo("CONTACTB"));
    }

    // Depreciation as the DACON rule needs an account with a charge, so TipoEncargo 0 (no account)
    // and 1 are refused.
    if (Campo("DACONCREDITO")->AsInteger() == 6 && TipoEncargoConta() <= 1)
        throw EnField(QStringLiteral("DACONCREDITO"),
                      QStringLiteral("Para utilizar a regra da DACON igual a \"Depreciação\" a conta contábil deve "
                                     "obrigatoriamente, possuir encargo!"),
                      Campo("DACONCREDITO"));

    // The period, write-off and origin rules run only after all of the field checks above pass.
    ValidarAlteracao();
}

std::optional<QVariantList> TVexaDMPatrimonioObjCtb::DadosConta()
{
    const auto ler = [this] {
        return TnDMSQLDataSet::PegarValoresCampos(
            QStringLiteral("PLANOESPEC"), QStringLiteral("CONTAIMOB, TIPOCONTA"),
            Nutil::ValorParaSQL(Campo("CODIGOEMPRESA"), QStringLiteral("=")) + QStringLiteral(" and ")
                + Nutil::ValorParaSQL(Campo("CONTACTB"), QStringLiteral("=")));
    };
    // Outside import, or with either key missing, the account is read every time. During import,
    // each company and account pair is read once. A missing account is cached as well, so later
    // rows do not query it again.
    if (!FImportacao || Campo("CODIGOEMPRESA")->IsNull() || Campo("CONTACTB")->IsNull())
        return ler();
    const QPair<int, qint64> chave{CodigoEmpresa(), Campo("CONTACTB")->AsLargeInt()};
    auto it = FContasImportacao.constFind(chave);
    if (it == FContasImportacao.constEnd())
        it = FContasImportacao.insert(chave, ler());
    return *it;
}

bool TVexaDMPatrimonioObjCtb::PeriodoApurado(int empresa, const QDate &data)
{
    // A date counts as assessed if either of the two apuração lookups finds it.
    const auto ler = [&] {
        return ControleApuracao().ProcurarApuracao(empresa, data, true)
               || ControleApuracao().ProcurarApuracao(empresa, data, false);
    };
    // Only imports cache the answer per company and date. Interactive saves always ask the
    // apuração control.
    if (!FImportacao)
        return ler();
    const QPair<int, QDate> chave{empresa, data};
    auto it = FApuradoImportacao.constFind(chave);
    if (it == FApuradoImportacao.constEnd())
        it = FApuradoImportacao.insert(chave, ler());
    return *it;
}

void TVexaDMPatrimonioObjCtb::ValidarAlteracao()
{
    TnClientDataSet *ds = nClientDataSet();
    const int empresa = CodigoEmpresa();
    // The date being saved is checked, so an edit that moves the acquisition date out of an
    // assessed period is judged by the new date.
    const QDate data = Campo("DATALCTOPAT")->AsDate();
    const bool apurado = PeriodoApurado(empresa, data);
    // An assessed period also stops the allocation modules from opening after this post.
    FMostrarDMAux = !apurado;
    const bool insercao = ds->State() == dsInsert;
    if (apurado) {
        if (insercao)
            throw EnField(QStringLiteral("CODIGOPATRIMONIOOBJCTB"), MSG_PERIODO_APURADO, Campo("CODIGOPATRIMONIOOBJCTB"));
        // On an edit in an assessed period, only the fields in CAMPOS_APURACAO are frozen. The
        // message names the first changed field by its label.
        if (TnField *f = CampoAlterado(CAMPOS_APURACAO))
            throw EnField(f->FieldName(),
                          QStringLiteral("Não é possível alterar \"%1\" em períodos apurados.").arg(f->DisplayLabel()),
                          f);
    }
    if (!insercao) {
        const QString condicao = Nutil::ValorParaSQL(Campo("CODIGOEMPRESA"), QStringLiteral("="))
                                 + QStringLiteral(" and ")
                                 + Nutil::ValorParaSQL(Campo("CODIGOPATRIMONIOOBJCTB"), QStringLiteral("="));
        // An item with any write-off row keeps the same fields frozen, whatever its period.
        if (TnDMSQLDataSet::PegarTemRegistro(QStringLiteral("PATRIMONIOOBJBAIXA"), condicao))
            if (TnField *f = CampoAlterado(CAMPOS_APURACAO))
                throw EnField(f->FieldName(),
                              QStringLiteral("Não é possível alterar \"%1\" em itens que contenham alguma baixa.")
                                  .arg(f->DisplayLabel()),
                              f);
        // An item that other items name as their origin refuses every edit, even one that changes
        // none of the frozen fields.
        if (TnDMSQLDataSet::PegarTemRegistro(
                QStringLiteral("PATRIMONIOOBJCTB"),
                QStringLiteral("CODIGOEMPRESA = ") + Nutil::ValorParaSQL(Campo("CODIGOEMPRESA")->Value())
                    + QStringLiteral(" and CODIGOPATRIMONIOOBJCTBORI = ")
                    + Nutil::ValorParaSQL(Campo("CODIGOPATRIMONIOOBJCTB")->Value())))
            throw EnField(QStringLiteral("CODIGOPATRIMONIOOBJCTB"),
                          QStringLiteral("Não é possível alterar itens que deram origem a outros itens (transferência "
                                         "ou aglutinação)!"),
                          Campo("CODIGOPATRIMONIOOBJCTB"));
    }
    VerificarAlteracaoCabecalho();
}

void TVexaDMPatrimonioObjCtb::VerificarAlteracaoCabecalho()
{
    // The flag is reset on every validation, so a post without header changes never asks the
    // allocation module to refresh its header.
    FAtualizarCabecalho = false;
    if (Campo("CODIGOESTAB")->IsNull())
        return;
    TnDMControleEstab &estab = ControleEstab();
    // Header changes matter only when the establishment uses cost centers or physical locations,
    // because only then do the allocation modules open.
    if (estab.AsBoolean(CodigoEmpresa(), CodigoEstab(), QStringLiteral("UtilCentroCusto"))
        || estab.AsBoolean(CodigoEmpresa(), CodigoEstab(), QStringLiteral("UtilLocalFisico")))
        FAtualizarCabecalho = CampoAlterado(CAMPOS_CABECALHO) != nullptr;
}

// ---- Delete ------------------------------------------------------------------------------------------------

void TVexaDMPatrimonioObjCtb::nClientDataSetBeforeDelete(TnClientDataSet *ds)
{
    TnDMTabela::nClientDataSetBeforeDelete(ds);
    // The permission check applies only to rows already stored; deleting a row that is being
    // inserted skips it.
    if (ds->State() != dsInsert)
        ControleUsuario().ValidarAcaoUsuarioPat(*ds, QStringLiteral("DataLctoPat"));
    const int empresa = CodigoEmpresa();
    const QDate data = Campo("DATALCTOPAT")->AsDate();
    // Deletes do not use the import cache and always query both apuração lookups.
    if (ControleApuracao().ProcurarApuracao(empresa, data, false) || ControleApuracao().ProcurarApuracao(empresa, data, true))
        throw EnField(QStringLiteral("CODIGOPATRIMONIOOBJCTB"), MSG_PERIODO_APURADO, Campo("CODIGOPATRIMONIOOBJCTB"));
    // Looks for a CIAP asset entry with the same company, establishment and item code.
    const std::optional<QVariantList> ciap = TnDMSQLDataSet::PegarValoresCampos(
        QStringLiteral("LCTOBEM"), QStringLiteral("CHAVELCTOBEM,DESCRBEM"),
        Nutil::ValorParaSQL(Campo("CODIGOEMPRESA"), QStringLiteral("=")) + QStringLiteral(" and ")
            + Nutil::ValorParaSQL(Campo("CODIGOESTAB"), QStringLiteral("=")) + QStringLiteral(" and ")
            + Nutil::ValorParaSQL(Campo("CODIGOPATRIMONIOOBJCTB"), QStringLiteral("=")));
    // The delete is blocked only when the entry has both its key and its description.
    if (!ciap || ciap->value(0).isNull() || ciap->value(1).isNull())
        return;
    Ndialogs::nMessageDlg(
        QStringLiteral("Existem lançamentos no \"CIAP - Cadastro de Bens\" vinculados a este Item!\r\n\r\n"
                       "Número do Bem: %1\r\nDescrição: %2\r\n\r\nPara poder excluir este Item, primeiramente deverá "
                       "ser excluído o Bem no \"CIAP - Cadastro de Bens\".")
            .arg(ciap->value(0).toString(), ciap->value(1).toString()),
        TnTipoDialogo::Informacao, {QStringLiteral("Ok")});
    // Abort cancels the delete after the message has been shown.
    Abort();
}

// ---- After a post: the allocations ------------------------------------------------------------------------

void TVexaDMPatrimonioObjCtb::nClientDataSetAfterPost(TnClientDataSet *ds)
{
    TnDMTabela::nClientDataSetAfterPost(ds);
    // The allocation modules open only for interactive desktop posts with a form present, and only
    // when ValidarAlteracao found the period unassessed.
    if (!FImportacao && FMostrarDMAux && TemForm() && !ModoWeb()) {
        TnDMControleEstab &estab = ControleEstab();
        if (estab.AsBoolean(CodigoEmpresa(), CodigoEstab(), QStringLiteral("UtilCentroCusto")))
            ExibirDMCentroCusto();
        if (estab.AsBoolean(CodigoEmpresa(), CodigoEstab(), QStringLiteral("UtilLocalFisico")))
            ExibirDMLocalFisico();
    }
    // Reset after every post, so the flag carries no leftover value into the next post.
    FMostrarDMAux = true;
    // The status text is rebuilt, because the post can change BAIXADO and the write-off shown.
    FStatus = MontarTextoAux();
}

void TVexaDMPatrimonioObjCtb::ExibirDMCentroCusto()
{
    ExibirDMAuxiliar(QStringLiteral("TVexaDMPatrimonioObjCCusto"));
}

void TVexaDMPatrimonioObjCtb::ExibirDMLocalFisico()
{
    ExibirDMAuxiliar(QStringLiteral("TVexaDMPatrimonioObjLFisico"));
}

void TVexaDMPatrimonioObjCtb::ExibirDMAuxiliar(const QString &classe)
{
    // A manual selection (the item audit's) goes with a new instance of the module.
    TnDMPtr proprio;
    TnDMClientDataSet *dm = nullptr;
    // The new instance is held by proprio only for the length of this call. If it is not a
    // TnDMClientDataSet, dm stays null and the error below is raised.
    if (TemVerificaSelecaoManual()) {
        proprio = Nutilform::CriarDMNovo(classe);
        if (auto *novo = qobject_cast<TnDMClientDataSet *>(proprio.get())) {
            novo->SetVerificaSelecaoManual(VerificaSelecaoManual());
            dm = Nutildb::PrepararDM(novo, false, true, QString());
        }
    } else {
        dm = Nutildb::PrepararDM(classe, QString(), false, true, QString());
    }
    // A null module, whether from a refused permission or a failed cast, stops the post-processing
    // with the class name in the message.
    if (!dm)
        throw EnErro(QStringLiteral("Não é possível chamar a tabela auxiliar do item!\r\nVerifique a permissão de "
                                    "acesso para ") + classe);
    // The allocation module takes the item from the current row and shows its
    // rows; it serves the menu again once its form is closed.
    QMetaObject::invokeMethod(dm, "SetAcessoMenu", Q_ARG(bool, false));
    // The keys are set before FiltrarDados so the filter uses them. The calls go by slot name, so
    // Qt returns false, with no exception, if the class lacks one.
    QMetaObject::invokeMethod(dm, "SetCodigoEmpresa", Q_ARG(int, CodigoEmpresa()));
    QMetaObject::invokeMethod(dm, "SetCodigoPatrimonioObjCtb", Q_ARG(qint64, Campo("CODIGOPATRIMONIOOBJCTB")->AsLargeInt()));
    QMetaObject::invokeMethod(dm, "SetDataLctoPat", Q_ARG(QDate, Campo("DATALCTOPAT")->AsDate()));
    if (FAtualizarCabecalho)
        QMetaObject::invokeMethod(dm, "AtualizarCabecalho");
    QMetaObject::invokeMethod(dm, "FiltrarDados");
    TnClientDataSet *ds = dm->nClientDataSet();
    // An empty allocation list on desktop opens with a new row already appended for typing.
    if (ds->Active() && ds->IsEmpty() && !ModoWeb()) {
        ds->Append();
    }
    Ndialogs::ExibirFormModal(dm);
    QMetaObject::invokeMethod(dm, "SetAcessoMenu", Q_ARG(bool, true));
}

// ---- Tools ----------------------------------------------------------------------------------------------------

void TVexaDMPatrimonioObjCtb::actRecalcularCampo(const QString &campo)
{
    // Nothing happens for an empty name, an unknown field, a field with no definition or no
    // DefIntEnter handler, or when IsCalcular is false.
    TnField *f = campo.isEmpty() ? nullptr : nClientDataSet()->FindField(campo);
    TnDefinicaoCampo *d = f ? Definicao(f->FieldName()) : nullptr;
    if (!d || !d->DefIntEnter || !IsCalcular())
        return;
    // The field is cleared first, so its DefIntEnter handler recomputes the value from a null
    // field.
    f->Clear();
    d->DefIntEnter(f);
}

VEXA_REGISTRAR_CLASSE(TVexaDMPatrimonioObjCtb);
