/*
 * Keeps the depreciation configurations of an asset (PATCFGBEM) as a detail of the asset register.
 * It decides which fields each row's depreciation method enables and requires, suggests values on
 * entering fields, and refuses saves and deletes. Every check of other rows, later movements and
 * posted periods goes through LerRecusasDaGravacao. That reader runs twice: once from the form
 * before post, edit or delete through VerificarPreviamente, and again inside the apply's
 * transaction under the company's guard through BeforeUpdateRecord. After each stored row,
 * SalvarRegistro recomputes the asset's end dates, writes the posting type answered in
 * ValidarConfiguracaoTipoContabilizacao and regenerates the asset's charges. FTiposLancamento
 * holds that answered type per asset until the apply ends. The form's rows are then reread whether
 * the save passed or failed.
 */
#include "VexaDMPATCFGBEM_U.h"

#include "Abort.h"
#include "EnErro.h"
#include "EnField.h"
#include "Ndialogs.h"
#include "Nmenu.h"
#include "Nmodos.h"
#include "Nutil.h"
#include "NutilWeb.h"
#include "Nutildb.h"
#include "TVexaDMControleContaCtb.h"
#include "TVexaServicos.h"
#include "TnAction.h"
#include "TnClientDataSet.h"
#include "TnControleConfiguracaoPat.h"
#include "VexaContabilizacaoMovimento.h"
#include "TnDefinicaoCampo.h"
#include "TnExpressao.h"
#include "TnSelecao.h"
#include "TnTransacao.h"
#include "TnUtilCFGPat.h"
#include "VexaDCPATCFGBEM_U.h"
#include "VexaServicoReavaliacao_U.h"

#include <QJsonDocument>
#include <utility>

namespace {

// Raised whenever the user declines one of this module's confirmation questions.
const QString CANCELADO = QStringLiteral("Operação cancelada pelo usuário.");

// True when the statement returns at least one row; the values fill its parameters in list order.
bool Existe(const QString &sql, const QVariantList &valores)
{
    return !Nutildb::ConsultarSQL(sql, valores).Linhas.isEmpty();
}

// The session's company, read from gCodigoEmpresa; a missing or non-numeric value gives 0, which
// Refresh and ValidarDado ignore.
int EmpresaSelecionada()
{
    return int(Nutil::StrToIntDef(ExternalVar(QStringLiteral("gCodigoEmpresa")), 0));
}

// Texts of the posted-period and later-movement checks. One pair is for insert, one pair for
// delete, and one movement text for an edit. The movement texts go into TMovimentoPosterior and
// the posted texts into MensagemContabilizado.
const QString INCLUSAO_CONTABILIZADA = QStringLiteral(
    "Não é possível incluir a configuração pois existem períodos contabilizados após a data inicial da mesma");
const QString INCLUSAO_MOVIMENTADA = QStringLiteral(
    "Não é possível incluir a configuração pois o bem possui movimentações após a data inicial da mesma.");
const QString ALTERACAO_MOVIMENTADA = QStringLiteral(
    "Não é possível alterar as informações da configuração pois o bem possui movimentações após a data inicial da "
    "mesma.");
const QString EXCLUSAO_CONTABILIZADA = QStringLiteral(
    "Não é possível deletar a configuração pois existem períodos contabilizados após a data inicial da mesma!");
const QString EXCLUSAO_MOVIMENTADA = QStringLiteral(
    "Não é possível deletar a configuração pois existem movimentações após a data inicial da mesma!");
// Raised on insert and on delete when the same method has a row starting after the date checked.
const QString POSTERIOR =
    QStringLiteral("Existe uma configuração para esta forma de depreciação em uma data superior a informada!");

// A row starting on `inicio` (or changed from it): the asset's charges are
// written anew from then on; `movimentos` are the later movements that forbid it.
TVerificacaoGravacao Configuracao(qint64 bem, const QDate &inicio, const QString &contabilizado,
                                  std::vector<TMovimentoPosterior> movimentos = {})
{
    // With `movimentos` left empty, as in RegerarEncargosJson, the check carries no later-movement
    // message, only the posted-period one.
    return {.Data = inicio,
            .Alocacoes = {.Bens = {bem}},
            .MensagemContabilizado = contabilizado,
            .Movimentos = std::move(movimentos)};
}

// A delete uses the row's start for both checks: a posted period or a movement of the asset after
// it refuses the delete.
TVerificacaoGravacao Exclusao(qint64 bem, const QDate &inicio)
{
    return Configuracao(bem, inicio, EXCLUSAO_CONTABILIZADA, {{.Bem = bem, .Data = inicio, .Mensagem = EXCLUSAO_MOVIMENTADA}});
}

// The refusals of a row of the asset's books that another write can change: on
// insert another row of its book on its date or later; a second corporate or
// fair-value method; a corporate method already held (changed by the residual
// value change). `recusar` raises.
void LerRecusasDaLinha(qint64 bem, int tipo, int configuracao, const QDate &inicio, bool inclusao,
                       const std::function<void(const QString &)> &recusar)
{
    // Only a new row meets these two queries. They do not leave out the row's own code, so on an
    // edit the stored copy of the row itself would match them.
    if (inclusao) {
        if (Existe(QStringLiteral("select CODIGOCFGBEM from PATCFGBEM where CODIGOBEM = :B and DATAINICIAL = :D and "
                                  "TIPODEPRECIACAO = :T and TIPOCONFIGURACAO = :C"),
                   {bem, inicio, tipo, configuracao}))
            recusar(
                QStringLiteral("Existe uma configuração para esta forma de depreciação/Configuração na data informada!"));
        if (Existe(QStringLiteral("select CODIGOCFGBEM from PATCFGBEM where CODIGOBEM = :B and TIPODEPRECIACAO = :T "
                                  "and DATAINICIAL > :D"),
                   {bem, tipo, inicio}))
            recusar(POSTERIOR);
    }
    // Any method but 1 counts here. A row under the same configuration with a different method
    // other than 1 refuses the save. For example, with method 2 stored under configuration 1, a
    // new method-3 row under configuration 1 is refused with the corporate text.
    if (tipo != 1
        && Existe(QStringLiteral("select CODIGOCFGBEM from PATCFGBEM where CODIGOBEM = :B and TIPOCONFIGURACAO = :C "
                                 "and TIPODEPRECIACAO <> :T and TIPODEPRECIACAO <> 1"),
                  {bem, configuracao, tipo}))
        recusar(configuracao == 1 ? QStringLiteral("Só é permitido um tipo de configuração societária por bem!")
                                  : QStringLiteral("Só é permitido uma configuração de valor justo por bem!"));
    // Only for configuration 1 and methods other than 1: a stored configuration-1 row of the same
    // method refuses the save. The message names the menu path of the routine meant for changing
    // it.
    if (configuracao == 1 && tipo != 1
        && Existe(QStringLiteral("select CODIGOCFGBEM from PATCFGBEM where CODIGOBEM = :B and TIPODEPRECIACAO = :T "
                                 "and TIPOCONFIGURACAO = 1"),
                  {bem, tipo}))
        recusar(QStringLiteral("Forma de Depreciação Societária já incluída para este Bem! Favor proceder "
                               "alteração pela Rotina (")
                + Nutilform::GetMenuAction(QStringLiteral("actTVexaDPCustoAtribuido")) + QStringLiteral(")!"));
}

// The refusals of a row's delete besides its later movements and posted
// periods: a row a residual value change opened (its change is cancelled
// instead) and a later row of its book.
void LerRecusasDaExclusao(qint64 bem, qint64 codigo, int tipo, const QDate &inicio)
{
    // Only for methods other than 1. The asset's previous row, the highest code below this one of
    // any method, is looked up. If a revaluation points at it, the delete is refused.
    if (tipo != 1) {
        const QString sql = QStringLiteral(
            "select 1 from patcfgbem C join patbem B on B.CODIGOBEM = C.CODIGOBEM join patreavaliacao R on "
            "R.CODIGOCFGBEM = C.CODIGOCFGBEM where C.CodigoBem = :pCodigoBem and C.CODIGOCFGBEM < :pCODIGOcfgbem "
            "and C.CODIGOCFGBEM = (select max(CODIGOCFGBEM) from PATCFGBEM where codigobem = :pCODIGOBEM and "
            "CODIGOCFGBEM < :pCODIGOCFGBEM)");
        // The statement's parameters differ only in letter case: bound by name.
        if (!Nutildb::ConsultarSQL(sql, QVariantMap{{QStringLiteral("pCodigoBem"), bem},
                                                    {QStringLiteral("pCodigoCfgBem"), codigo}})
                 .Linhas.isEmpty())
            throw EnErro(QStringLiteral("Não é possível deletar configurações oriundas de alteração do valor "
                                        "residual, favor cancelar a alteração!"));
    }
    // For any method, a row of the same method starting after the stored start refuses the delete.
    // For example, with method-2 rows from two different months, the earlier row cannot be deleted
    // but the later one can.
    if (Existe(QStringLiteral("select CODIGOCFGBEM from PATCFGBEM where CODIGOBEM = :B and TIPODEPRECIACAO = :T "
                              "and DATAINICIAL > :D"),
               {bem, tipo, inicio}))
        throw EnErro(POSTERIOR);
}

// A row's save as its checks read it: the form's row before it is posted or
// deleted, the delta's in the save's transaction.
struct TLinhaGravada {
    // Selects the branch of LerRecusasDaGravacao: ukDelete, ukInsert or ukModify.
    TnUpdateKind Tipo;
    qint64 Bem;
    qint64 Codigo;
    int TipoDepreciacao;
    int TipoConfiguracao;
    QDate Inicio;
    QDate InicioArmazenado; // the stored row's start
    QDate Desde;            // InicioDaMudanca
    bool SoContaEncargo;    // an edit of the charge account alone changes no charge
};

// Reads the codes and methods through PegarValorDelta. It reads the start date from the field
// twice: as its current value and as OldValue. An edit that moves the date can therefore be
// checked at both ends.
TLinhaGravada LinhaGravada(TnClientDataSet *ds, TnUpdateKind tipo, const QDate &desde, bool soContaEncargo)
{
    auto valor = [ds](const char *coluna) { return PegarValorDelta(ds, QLatin1String(coluna)); };
    const TnField *inicio = ds->FieldByName(QStringLiteral("DATAINICIAL"));
    return {.Tipo = tipo,
            .Bem = valor("CODIGOBEM").toLongLong(),
            .Codigo = valor("CODIGOCFGBEM").toLongLong(),
            .TipoDepreciacao = valor("TIPODEPRECIACAO").toInt(),
            .TipoConfiguracao = valor("TIPOCONFIGURACAO").toInt(),
            .Inicio = inicio->AsDate(),
            .InicioArmazenado = inicio->OldValue().toDate(),
            .Desde = desde,
            .SoContaEncargo = soContaEncargo};
}

// The one reader of a save's refusals, before it and under its guard: the rows
// of the asset's books (raised through `recusar`), and its later movements and
// posted periods, handed to `verificar` (the early check or the guard's).
void LerRecusasDaGravacao(const TLinhaGravada &l, const std::function<void(const TVerificacaoGravacao &)> &verificar,
                          const std::function<void(const QString &)> &recusar)
{
    // A delete is checked only at the stored start date, then by its own row refusals; the values
    // typed play no part.
    if (l.Tipo == ukDelete) {
        verificar(Exclusao(l.Bem, l.InicioArmazenado));
        LerRecusasDaExclusao(l.Bem, l.Codigo, l.TipoDepreciacao, l.InicioArmazenado);
        return;
    }
    // Insert and edit first meet the checks against the asset's other rows, which raise through
    // `recusar`.
    LerRecusasDaLinha(l.Bem, l.TipoDepreciacao, l.TipoConfiguracao, l.Inicio, l.Tipo == ukInsert, recusar);
    // An edit that changed only CONTACTBENCARGO skips the movement and posted-period checks.
    if (l.Tipo == ukModify && l.SoContaEncargo)
        return;
    std::vector<TMovimentoPosterior> movimentos;
    // An edit is checked at the old start and at the new one. For a row moved two months later, a
    // movement after the old start already refuses it.
    if (l.Tipo == ukModify)
        movimentos.push_back({.Bem = l.Bem, .Data = l.InicioArmazenado, .Mensagem = ALTERACAO_MOVIMENTADA});
    movimentos.push_back({.Bem = l.Bem, .Data = l.Inicio, .Mensagem = INCLUSAO_MOVIMENTADA});
    // The posted-period check starts at Desde, taken from InicioDaMudanca, which need not be the
    // row's start.
    verificar(Configuracao(l.Bem, l.Desde, INCLUSAO_CONTABILIZADA, std::move(movimentos)));
}

} // namespace

// Builds the module from the field list and actions shared through VexaPatCfgBem, extended by this
// form's own field rules. It then adds the web revaluation action to nActionList.
TVexaDMPATCFGBEM::TVexaDMPATCFGBEM(QObject *parent)
    : TVexaDMPatBemDetalhe(
          {.Tabela = QStringLiteral("PATCFGBEM"),
           .Caption = QStringLiteral("Configuração Bem"),
           .Parceiro = QStringLiteral("VexaDCPATCFGBEM"),
           .Pacote = QStringLiteral("Pb"),
           .Chave = QStringLiteral("CODIGOEMPRESA;CODIGOBEM;CODIGOCFGBEM"),
           .Ordem = QStringLiteral("CODIGOBEM;TIPODEPRECIACAO;DATAINICIAL;TIPOCONFIGURACAO"),
           .PodeAlterarChave = false,
           .Acoes = VexaPatCfgBem::Acoes(QStringLiteral("01 Cadastros\\Bem"), 3, true, QStringLiteral("actTVexaDMPATBEM")),
           .Campos =
               VexaPatCfgBem::Campos()
               + QList<TnCampoTabela>{
                   {.Campo = QStringLiteral("CODIGOCFGBEM"), .PadraoGerador = QStringLiteral("GEN_CODIGOCFGBEM")},
                   // The status text (TextoComplemento) in a panel inside the method's editor.
                   {.Campo = QStringLiteral("TIPODEPRECIACAO"),
                    .AoMudar = [this](TnField *f) { nClientDataSetTIPODEPRECIACAODefIntChange(f); },
                    .Complemento = TnEstiloComplemento{.Dentro = true,
                                                       .TamanhoFonte = 10,
                                                       .Negrito = true,
                                                       .Cor = QStringLiteral("#808080"),
                                                       .Alinhamento = Qt::AlignRight | Qt::AlignTop,
                                                       .Largura = 450,
                                                       .Topo = 3}},
                   // Required by the method's rules (methods 2 to 5); a fiscal row keeps the default.
                   {.Campo = QStringLiteral("TIPOCONFIGURACAO"),
                    .Requerido = false,
                    .AoMudar = [this](TnField *f) { nClientDataSetTIPOCONFIGURACAODefIntChange(f); }},
                   {.Campo = QStringLiteral("DATAINICIAL"),
                    .AoEntrar = [this](TnField *f) { nClientDataSetDATAINICIALDefIntEnter(f); }},
                   {.Campo = QStringLiteral("DATAFINAL"), .Ajustar = [](TnDefinicaoCampo &d) { d.SomenteLeitura = true; }},
                   // Outside the web modes the asset's value at the configuration's
                   // start (all its allocations in force then); what the user types
                   // where the form lets them stands. Typed in web mode.
                   {.Campo = QStringLiteral("VALORSOCIETARIO"),
                    .AoEntrar = [this](TnField *f) { nClientDataSetVALORSOCIETARIODefIntEnter(f); },
                    .Ajustar =
                        [this](TnDefinicaoCampo &d) {
                            if (!ModoWeb())
                                d.ExpressaoValor = QStringLiteral("EXTERNO(\"PEGARVALORPATBEMCONTACONTABIL\" , "
                                                                  "[CODIGOBEM, CODIGOEMPRESA, DATAINICIAL])");
                        }},
                   {.Campo = QStringLiteral("VALORRESIDUAL"),
                    .AoEntrar = [this](TnField *f) { nClientDataSetVALORRESIDUALDefIntEnter(f); }},
                   {.Campo = QStringLiteral("PERCENTUALENCARGO"),
                    .AoEntrar = [this](TnField *f) { nClientDataSetPERCENTUALENCARGODefIntEnter(f); },
                    .Ajustar =
                        [](TnDefinicaoCampo &d) {
                            // The rate is cleared for methods 2 to 5, which
                            // ConfigurarCampoPercentualEncargo also leaves disabled and not
                            // required.
                            d.ExpressaoLimpar = QStringLiteral("IN( TIPODEPRECIACAO, [2,3,4,5] )");
                        }},
                   {.Campo = QStringLiteral("ENCARGOACUMULADO"),
                    .AoEntrar = [this](TnField *f) { nClientDataSetENCARGOACUMULADODefIntEnter(f); },
                    .Ajustar =
                        [](TnDefinicaoCampo &d) {
                            // The accumulated charge is enabled only for an asset with a code
                            // above 0 that meets two conditions. It has no stored row of this
                            // method and configuration yet, and the external PEGAVALORPATBEM
                            // answers true for DATAAQUISICAO with the start date. Otherwise the
                            // field is disabled.
                            d.ExpressaoHabilitado = QStringLiteral(
                                "IF( MAIORQUE( CODIGOBEM , 0 ) , AND([NOT(EXTERNOSEMCACHE(\"POSSUICFGTIPODEPRECIACAO\","
                                "[CODIGOBEM,TIPODEPRECIACAO,TIPOCONFIGURACAO])), EXTERNOSEMCACHE(\"PEGAVALORPATBEM\","
                                "[\"DATAAQUISICAO\",CODIGOBEM,DATAINICIAL])]) , false)");
                        }}}},
          parent),
      nActReavaliarCloud(nActionList.Add<TnActAbrirProcesso>())
{
    // DefAdic gets the same order as the table description.
    DefAdic().Ordem = QStringLiteral("CODIGOBEM;TIPODEPRECIACAO;DATAINICIAL;TIPOCONFIGURACAO");
    // The web revaluation action, with order 10, opens the process TVexaDPReavaliacaoBemCloud.
    VexaPatCfgBem::AcaoWeb(*nActReavaliarCloud, QStringLiteral("nActReavaliarCloud"), QStringLiteral("Reavaliação Bem"),
                           10, QStringLiteral("TVexaDPReavaliacaoBemCloud"));
}

// ---- Class operations ------------------------------------------------------------------------------

QString TVexaDMPATCFGBEM::PegarVerificaSelecao() const
{
    // The fields the selection must carry: the company alone in the cloud, otherwise the company
    // and the asset.
    return Nmodos::EhCloud() ? QStringLiteral("CODIGOEMPRESA") : QStringLiteral("CODIGOEMPRESA;CODIGOBEM");
}

QString TVexaDMPATCFGBEM::PegarJsonConfigExtra() const
{
    // Tells the web form whether the company posts by item, the same test that enables
    // CONTACTBENCARGO.
    QJsonObject o;
    o.insert(QStringLiteral("VerificarContabilizaItem"), ContabilizaPorItem());
    return QString::fromUtf8(QJsonDocument(o).toJson(QJsonDocument::Compact));
}

bool TVexaDMPATCFGBEM::PodeFecharCadastro()
{
    return false;
}

bool TVexaDMPATCFGBEM::onCloseQueryEvent()
{
    // A pending insert or edit is posted before closing rather than dropped; the method always
    // answers true.
    if (EstaInserindoOuAlterando())
        nClientDataSet()->Post();
    return true;
}

// ---- Life cycle ----------------------------------------------------------------------------------------

void TVexaDMPATCFGBEM::DataModuleCreate()
{
    TVexaDMPatBemDetalhe::DataModuleCreate();
    nActReavaliarCloud->Mestre = nClientDataSet();
    // Auto insert is off in web mode from creation; DepoisConfigurar turns it off in every mode
    // once the form is configured.
    if (ModoWeb())
        FAutoInsert = false;
    TnClientDataSet *ds = nClientDataSet();
    // The hooks are set in code. BeforeEdit runs the posted-period check before anything is typed.
    // AfterInsert sets the charge account for the company's posting mode.
    ds->BeforeEdit = [this](TnClientDataSet *d) { nClientDataSetBeforeEdit(d); };
    ds->AfterInsert = [this](TnClientDataSet *d) { nClientDataSetAfterInsert(d); };
    // A row given up leaves the label of the row that is current again.
    ds->AfterCancel = [this](TnClientDataSet *d) {
        if (d->Active() && !d->IsEmpty())
            AtualizarRotuloValorSocietario();
    };
    // Paired with ControleConfiguracaoPatDestroy in DataModuleDestroy.
    ControleConfiguracaoPat().IniciarVariaveis();
}

void TVexaDMPATCFGBEM::DataModuleDestroy()
{
    FLblInfo.clear();
    ControleConfiguracaoPat().ControleConfiguracaoPatDestroy();
    TVexaDMPatBemDetalhe::DataModuleDestroy();
}

void TVexaDMPATCFGBEM::Refresh()
{
    // Skipped during import and in web mode. Otherwise, after the base refresh, the session's
    // company replaces FCodigoEmpresa only when one is chosen (above 0).
    if (FImportacao || ModoWeb())
        return;
    TVexaDMPatBemDetalhe::Refresh();
    const int empresa = EmpresaSelecionada();
    if (empresa > 0)
        FCodigoEmpresa = empresa;
}

void TVexaDMPATCFGBEM::DoFormDestroy()
{
    TVexaDMPatBemDetalhe::DoFormDestroy();
    FLblInfo.clear();
}

void TVexaDMPATCFGBEM::AntesConfigurar(QObject *form)
{
    TVexaDMPatBemDetalhe::AntesConfigurar(form);
    // The web-server executable suggests the accumulated charge by a rule; the
    // desktop on entering the field.
    Definir(QStringLiteral("ENCARGOACUMULADO")).ExpressaoValor =
        Nmodos::EhHttpExe()
            ? QStringLiteral("IF(AND([MENORIGUAL( ENCARGOACUMULADO, 0), NOT(EXTERNOSEMCACHE(\"POSSUICFGTIPODEPRECIACAO\","
                             "[CODIGOBEM,TIPODEPRECIACAO,TIPOCONFIGURACAO])) ]), EXTERNO(\"CALCULARENCARGOACUMULADO\" , "
                             "[TIPODEPRECIACAO,CODIGOBEM,PERCENTUALENCARGO,DATAINICIAL,CONTACTBENCARGO,VIDAUTIL,"
                             "VALORSOCIETARIO,VALORRESIDUAL,DATAFINAL,PRODUCAOTOTALUNIDADES,PRODUCAOMENSALUNIDADES]) , )")
            : QString();
}

void TVexaDMPATCFGBEM::DepoisConfigurar(QObject *form)
{
    TVexaDMPatBemDetalhe::DepoisConfigurar(form);
    // Once configured, DATAFINAL and VALORSOCIETARIO start disabled, and VALORSOCIETARIO is also
    // not required. ConfigurarCampoValoresSocietarios decides again for each row's method.
    FAutoInsert = false;
    EdEnabledField(QStringLiteral("DATAFINAL"), false);
    AtualizarInfo();
    // CONTACTBENCARGO is enabled only when the company posts by item.
    const bool porItem = ContabilizaPorItem();
    EdEnabledField(QStringLiteral("CONTACTBENCARGO"), porItem);
    EdEnabledField(QStringLiteral("VALORSOCIETARIO"), false);
    EdRequiredField(QStringLiteral("VALORSOCIETARIO"), false);
}

// ---- Helpers ----------------------------------------------------------------------------------------------

TnField *TVexaDMPATCFGBEM::Campo(const char *nome) const
{
    return nClientDataSet()->FieldByName(QLatin1String(nome));
}

int TVexaDMPATCFGBEM::Tipo() const
{
    // The row's method. The rules below use 1 for the fiscal rate, 2, 3 and 5 for a useful life,
    // and 4 for units produced.
    return Campo("TIPODEPRECIACAO")->AsInteger();
}

bool TVexaDMPATCFGBEM::ContabilizaPorItem() const
{
    // Import never posts by item. The shared control is switched to the session's company first,
    // so the answer follows the company chosen now; posting type 2 answers true.
    if (FImportacao)
        return false;
    TnUtilCFGPat &cfg = ControlePat();
    const int empresa = EmpresaSelecionada();
    if (cfg.CodigoEmpresa() != empresa)
        cfg.SetCodigoEmpresa(empresa);
    return cfg.TipoContabilizacao() == 2;
}

int TVexaDMPATCFGBEM::PegarCodigoEstab(qint64 codigoBem, const QDate &data) const
{
    // No asset, no establishment: 0.
    if (codigoBem == 0)
        return 0;
    TnControleConfiguracaoPat &cfg = ControleConfiguracaoPat();
    cfg.SetCodigoEmpresa(FCodigoEmpresa);
    // With retroactive depreciation every allocation counts, whatever its start; otherwise only
    // allocations starting on or before `data`. The lowest allocation code among them gives the
    // establishment, and 0 when there is none. SalvarRegistro and RegerarEncargosJson regenerate
    // charges only when it is not 0.
    const bool retroativa = cfg.DepreciacaoRetroativa();
    const TResultadoSQL r = Nutildb::ConsultarSQL(
        retroativa ? QStringLiteral("select CODIGOESTAB from PATBEMCONTACONTABIL where CODIGOBEM = :pCodigoBem "
                                    "order by CODIGOBEMCONTACONTABIL")
                   : QStringLiteral("select CODIGOESTAB from PATBEMCONTACONTABIL where CODIGOBEM = :pCodigoBem and "
                                    "DATAINICIAL <= :pData order by CODIGOBEMCONTACONTABIL"),
        retroativa ? QVariantList{codigoBem} : QVariantList{codigoBem, data});
    return r.Linhas.isEmpty() ? 0 : r.Linhas.first().value(0).toInt();
}

// ---- Field rules -------------------------------------------------------------------------------------------

void TVexaDMPATCFGBEM::ConfigurarTabela()
{
    // The flag stops ConfigurarCampo from reapplying every rule while the base configures the
    // table. It is reset on failure too, and on success the rules run once at the end.
    FConfigurandoTabela = true;
    try {
        TVexaDMPatBemDetalhe::ConfigurarTabela();
    } catch (...) {
        FConfigurandoTabela = false;
        throw;
    }
    FConfigurandoTabela = false;
    AplicarRegras();
}

void TVexaDMPATCFGBEM::ConfigurarCampo(TnField *campo)
{
    TVexaDMPatBemDetalhe::ConfigurarCampo(campo);
    // Outside a table configuration, every field configured reapplies all the rules.
    if (!FConfigurandoTabela)
        AplicarRegras();
}

void TVexaDMPATCFGBEM::AplicarRegras()
{
    // Nothing is done on a closed dataset. The order matters: ConfigurarCampoValoresSocietarios
    // enables VALORRESIDUAL by method first. ConfigurarCampoValorResidual then reads that enabled
    // state together with the configuration type.
    if (!nClientDataSet()->Active())
        return;
    ConfigurarCampoValoresSocietarios();
    ConfigurarCamposUnidadeProduzida();
    ConfigurarCampoPercentualEncargo();
    ConfigurarCampoVidaUtil();
    ConfigurarCampoTipoConfiguracao();
    ConfigurarCampoValorResidual();
    ConfigurarCampoContaContabilEncargo();
    AtualizarInfo();
}

void TVexaDMPATCFGBEM::VerificaLimparValorField(TnField *campo)
{
    // VALORSOCIETARIO and TIPOCONFIGURACAO keep their values when disabled. Any other field a rule
    // disables is cleared, but only while values are suggested and only when it holds one.
    const QString nome = campo->FieldName().toUpper();
    if (nome == QLatin1String("VALORSOCIETARIO") || nome == QLatin1String("TIPOCONFIGURACAO"))
        return;
    if (!FEnabledRequiredFields && IsSugerir() && !campo->IsNull())
        campo->Clear();
}

void TVexaDMPATCFGBEM::ConfigurarHabilitadoRequerido(TnField *campo)
{
    // FEnabledRequiredFields, set by each ConfigurarCampo* just before this call, decides both
    // enabled and required for the field.
    EdEnabledField(campo, FEnabledRequiredFields);
    EdRequiredField(campo, FEnabledRequiredFields);
    VerificaLimparValorField(campo);
}

void TVexaDMPATCFGBEM::ConfigurarCampoValoresSocietarios()
{
    // Methods 2 to 5 enable and require VALORRESIDUAL. VALORSOCIETARIO is first marked required.
    // Only on insert, or for a method outside 2 to 5, is it then enabled and required by method.
    // An edit of a method-3 row keeps it required with its enabled state as it was, while method 1
    // leaves it disabled and not required.
    const int t = Tipo();
    FEnabledRequiredFields = t >= 2 && t <= 5;
    ConfigurarHabilitadoRequerido(Campo("VALORRESIDUAL"));
    EdRequiredField(QStringLiteral("VALORSOCIETARIO"), true);
    if (nClientDataSet()->State() == dsInsert || !FEnabledRequiredFields) {
        EdEnabledField(QStringLiteral("VALORSOCIETARIO"), FEnabledRequiredFields);
        EdRequiredField(QStringLiteral("VALORSOCIETARIO"), FEnabledRequiredFields);
    }
}

void TVexaDMPATCFGBEM::ConfigurarCamposUnidadeProduzida()
{
    // Only method 4 uses the three unit fields.
    FEnabledRequiredFields = Tipo() == 4;
    for (const char *campo : {"UNIDADEMEDIDA", "PRODUCAOMENSALUNIDADES", "PRODUCAOTOTALUNIDADES"})
        ConfigurarHabilitadoRequerido(Campo(campo));
}

void TVexaDMPATCFGBEM::ConfigurarCampoPercentualEncargo()
{
    // Only method 1 uses a charge rate.
    FEnabledRequiredFields = Tipo() == 1;
    ConfigurarHabilitadoRequerido(Campo("PERCENTUALENCARGO"));
}

void TVexaDMPATCFGBEM::ConfigurarCampoVidaUtil()
{
    const int t = Tipo();
    // Methods 2, 3 and 5 need a useful life; methods 1 and 4 do not.
    FEnabledRequiredFields = t == 2 || t == 3 || t == 5;
    ConfigurarHabilitadoRequerido(Campo("VIDAUTIL"));
}

void TVexaDMPATCFGBEM::ConfigurarCampoTipoConfiguracao()
{
    const int t = Tipo();
    // For method 1 TIPOCONFIGURACAO is disabled and not required, but its value is never cleared
    // by VerificaLimparValorField.
    FEnabledRequiredFields = t >= 2 && t <= 5;
    ConfigurarHabilitadoRequerido(Campo("TIPOCONFIGURACAO"));
}

void TVexaDMPATCFGBEM::ConfigurarCampoValorResidual()
{
    // A fair-value row never takes a residual value from the user.
    FEnabledRequiredFields = Campo("TIPOCONFIGURACAO")->AsString() == QLatin1String("1")
                             && EdFieldEnabled(QStringLiteral("VALORRESIDUAL"));
    ConfigurarHabilitadoRequerido(Campo("VALORRESIDUAL"));
}

void TVexaDMPATCFGBEM::ConfigurarCampoContaContabilEncargo()
{
    // The same test as in DepoisConfigurar and after an insert.
    FEnabledRequiredFields = ContabilizaPorItem();
    ConfigurarHabilitadoRequerido(Campo("CONTACTBENCARGO"));
}

void TVexaDMPATCFGBEM::AtualizarInfo()
{
    // The label is emptied first, so a closed or empty dataset, a row with no code or a row with
    // no revaluation shows nothing. Otherwise it shows the earliest revaluation date of this
    // configuration, in dd/MM/yyyy format.
    FLblInfo.clear();
    TnClientDataSet *ds = nClientDataSet();
    if (!ds->Active() || ds->IsEmpty() || Campo("CODIGOCFGBEM")->IsNull())
        return;
    const TResultadoSQL r = Nutildb::ConsultarSQL(
        QStringLiteral("select DATA from PATREAVALIACAO  where CODIGOCFGBEM = :pCodigoCFGBEM order by DATA"),
        {Campo("CODIGOCFGBEM")->AsLargeInt()});
    if (!r.Linhas.isEmpty())
        FLblInfo = QStringLiteral("Novo Valor Residual em ") + r.Linhas.first().value(0).toDate().toString(
                                                                     QStringLiteral("dd/MM/yyyy"));
}

QString TVexaDMPATCFGBEM::TituloColuna(const QString &campo) const
{
    return VexaPatCfgBem::TituloValor(nClientDataSet(), campo);
}

void TVexaDMPATCFGBEM::AtualizarRotuloValorSocietario()
{
    // The label of VALORSOCIETARIO follows the configuration type. It is reapplied to the field
    // after a scroll, after a cancel and on a change of TIPOCONFIGURACAO.
    TnDefinicaoCampo &d = Definir(QStringLiteral("VALORSOCIETARIO"));
    d.Rotulo = VexaPatCfgBem::RotuloValor(Campo("TIPOCONFIGURACAO")->AsInteger());
    d.AplicarAoCampo(Campo("VALORSOCIETARIO"));
}

void TVexaDMPATCFGBEM::nClientDataSetTIPODEPRECIACAODefIntChange(TnField *)
{
    // A change of method reruns the enabling rules except the charge account's, which depends on
    // the company, and leaves the status text as it was.
    ConfigurarCampoValoresSocietarios();
    ConfigurarCamposUnidadeProduzida();
    ConfigurarCampoPercentualEncargo();
    ConfigurarCampoVidaUtil();
    ConfigurarCampoTipoConfiguracao();
    ConfigurarCampoValorResidual();
}

void TVexaDMPATCFGBEM::nClientDataSetTIPOCONFIGURACAODefIntChange(TnField *campo)
{
    // ConfigurarCampo reapplies every rule, so the residual value follows the new configuration
    // type.
    AtualizarRotuloValorSocietario();
    ConfigurarCampo(campo);
}

void TVexaDMPATCFGBEM::nClientDataSetAfterScroll(TnClientDataSet *ds)
{
    TVexaDMPatBemDetalhe::nClientDataSetAfterScroll(ds);
    // The label is refreshed only on an existing row. The rules run only in browse state, so a
    // scroll during insert or edit leaves the fields as they are.
    if (ds->Active() && !ds->IsEmpty())
        AtualizarRotuloValorSocietario();
    // The fields of the row's method, and its status text.
    if (ds->State() == dsBrowse)
        AplicarRegras();
}

void TVexaDMPATCFGBEM::nClientDataSetAfterInsert(TnClientDataSet *)
{
    // A new row enables and requires the charge account only when the company posts by item.
    const bool porItem = ContabilizaPorItem();
    EdEnabledField(QStringLiteral("CONTACTBENCARGO"), porItem);
    EdRequiredField(QStringLiteral("CONTACTBENCARGO"), porItem);
}

// ---- Suggestions --------------------------------------------------------------------------------------------

void TVexaDMPATCFGBEM::nClientDataSetDATAINICIALDefIntEnter(TnField *campo)
{
    // On entering a start date that may be suggested, the acquisition date, when known, is written
    // and selected so typing replaces it.
    if (FDataAquisicao.isValid() && IsSugerir(campo)) {
        campo->SetAsDate(FDataAquisicao);
        SelecionarConteudo(campo);
    }
}

void TVexaDMPATCFGBEM::nClientDataSetVALORSOCIETARIODefIntEnter(TnField *campo)
{
    // The asset's total value is suggested when the field may be suggested.
    if (IsSugerir(campo))
        campo->SetAsFloat(FValorTotalBem);
}

void TVexaDMPATCFGBEM::nClientDataSetVALORRESIDUALDefIntEnter(TnField *campo)
{
    // An empty residual value shows 0 on entering; a typed value is kept. Either way the content
    // is selected.
    if (campo->IsNull())
        campo->SetAsFloat(0);
    SelecionarConteudo(campo);
}

void TVexaDMPATCFGBEM::nClientDataSetPERCENTUALENCARGODefIntEnter(TnField *campo)
{
    // On entering, a zero rate is written too.
    if (SugerirPercentualEncargo(true))
        SelecionarConteudo(campo);
}

bool TVexaDMPATCFGBEM::SugerirPercentualEncargo(bool mesmoZero)
{
    TnField *campo = Campo("PERCENTUALENCARGO");
    // Nothing is suggested during import or when the field may not be suggested. The rate comes
    // from the current asset, with configuration code 0. With `mesmoZero` false, as in
    // ValidarDado, a zero rate leaves the field untouched for the user to type.
    if (!IsSugerir(campo) || FImportacao)
        return false;
    const double taxa = GetPercentualEncargo(EmpresaSelecionada(), double(FCodigoBem), 0);
    if (taxa == 0 && !mesmoZero)
        return false;
    campo->SetAsFloat(taxa);
    return true;
}

IConfiguracao TVexaDMPATCFGBEM::ConfiguracaoEditada()
{
    // An unsaved configuration built from the row's fields and the acquisition date, for the
    // charge services; the configuration type is set after building.
    IConfiguracao cfg = TVexaServicos::PegarObjetoConfiguracaoFake(
        Tipo(), Campo("CODIGOBEM")->AsLargeInt(), Campo("PERCENTUALENCARGO")->AsFloat(),
        Campo("CONTACTBENCARGO")->AsLargeInt(), Campo("VIDAUTIL")->AsInteger(), Campo("VALORSOCIETARIO")->AsFloat(),
        Campo("VALORRESIDUAL")->AsFloat(), Campo("PRODUCAOTOTALUNIDADES")->AsFloat(),
        Campo("PRODUCAOMENSALUNIDADES")->AsFloat(), FDataAquisicao, Campo("DATAINICIAL")->AsDate(),
        Campo("DATAFINAL")->AsDate());
    cfg.Configuracao.TipoConfiguracao = Campo("TIPOCONFIGURACAO")->AsInteger();
    return cfg;
}

void TVexaDMPATCFGBEM::nClientDataSetENCARGOACUMULADODefIntEnter(TnField *campo)
{
    // No suggestion in the web-server executable, whose rule from AntesConfigurar suggests
    // instead. None either when the field already holds a value above 0, or outside insert and
    // edit.
    if (Nmodos::EhHttpExe() || campo->AsFloat() > 0 || !EstaInserindoOuAlterando())
        return;
    campo->SetAsFloat(
        TVexaServicos::PegarEncargoAcumuladoParaConfiguracao(ConfiguracaoEditada(), Campo("DATAINICIAL")->AsDate()));
    SelecionarConteudo(campo);
}

double TVexaDMPATCFGBEM::GetPercentualEncargo(int codigoEmpresa, double codigoBem, double codigoCfgBem)
{
    const qint64 bem = qint64(codigoBem);
    // In web mode, a stored configuration's own rate is read back, and 0 when the row is not
    // found.
    if (ModoWeb() && codigoCfgBem > 0) {
        const TResultadoSQL r = Nutildb::ConsultarSQL(
            QStringLiteral("select PERCENTUALENCARGO from PATCFGBEM where CODIGOEMPRESA = :pEmpresa and "
                           "CODIGOCFGBEM = :pCfg and CODIGOBEM = :pBem"),
            {codigoEmpresa, qint64(codigoCfgBem), bem});
        return r.Linhas.isEmpty() ? 0 : r.Linhas.first().value(0).toDouble();
    }
    // Otherwise the asset's allocation with the latest start, lowest code on a tie, gives the
    // account. The account's TaxaEncargo is the rate, and 0 when the asset has no allocation.
    const TResultadoSQL r = Nutildb::ConsultarSQL(
        QStringLiteral("select CONTACTB from PATBEMCONTACONTABIL where CODIGOBEM = :pBem "
                       "order by DATAINICIAL desc, CODIGOBEMCONTACONTABIL"),
        {bem});
    if (r.Linhas.isEmpty())
        return 0;
    return ControleContaCtb().AsFloat(codigoEmpresa, r.Linhas.first().value(0).toLongLong(),
                                      QStringLiteral("TaxaEncargo"));
}

// ---- Validation ---------------------------------------------------------------------------------------------

bool TVexaDMPATCFGBEM::SoContaEncargoAlterada(TnClientDataSet *ds)
{
    // Only data fields count, and a field whose old value is null is skipped. Editing
    // CONTACTBENCARGO alone, or together with a field filled for the first time, answers true.
    // Changing VIDAUTIL from 5 to 10 answers false.
    for (int i = 0; i < ds->FieldCount(); ++i) {
        TnField *f = ds->Fields(i);
        if (f->FieldKind() != fkData || f->FieldName().compare(QLatin1String("CONTACTBENCARGO"), Qt::CaseInsensitive) == 0)
            continue;
        const QVariant antigo = f->OldValue();
        if (!antigo.isNull() && !Nexpressao::Igual(antigo, f->Value()))
            return false;
    }
    return true;
}

void TVexaDMPATCFGBEM::ValidarDado()
{
    // Outside import the session's company, when chosen, is taken first, so the checks below use
    // it.
    if (!FImportacao) {
        const int empresa = EmpresaSelecionada();
        if (empresa > 0)
            FCodigoEmpresa = empresa;
    }
    // A web row saved without a configuration type gets 1.
    if (ModoWeb() && Campo("TIPOCONFIGURACAO")->IsNull())
        Campo("TIPOCONFIGURACAO")->SetAsInteger(1);
    // A fiscal row saved with its rate left empty takes the rate the field
    // proposes, before the required fields are checked; where the account
    // gives none the user types it.
    if (Tipo() == 1)
        SugerirPercentualEncargo(false);
    TVexaDMPatBemDetalhe::ValidarDado();
    if (FImportacao)
        return;

    const int tipo = Tipo();
    const QDate inicio = Campo("DATAINICIAL")->AsDate();
    TnField *data = Campo("DATAINICIAL");
    // Every refusal selects the start date in the form before raising, so the user lands on the
    // value to change.
    auto recusarNaData = [this, data](const QString &texto) {
        SelecionarConteudo(data);
        throw EnErro(texto);
    };

    // dsEdit is checked as an edit; any other state is checked as an insert.
    VerificarGravacaoPreviamente(nClientDataSet()->State() == dsEdit ? ukModify : ukInsert, recusarNaData);
    // For method 4 a monthly production above the total is refused on the monthly field, for
    // example 120 against 100.
    if (tipo == 4 && Campo("PRODUCAOMENSALUNIDADES")->AsFloat() > Campo("PRODUCAOTOTALUNIDADES")->AsFloat())
        throw EnField(QStringLiteral("PRODUCAOMENSALUNIDADES"),
                      QStringLiteral("A produção mensal estimada não pode ser maior que a capacidade de produção!"),
                      Campo("PRODUCAOMENSALUNIDADES"));
    // After the checks, VALORSOCIETARIO is again disabled and not required.
    EdEnabledField(QStringLiteral("VALORSOCIETARIO"), false);
    EdRequiredField(QStringLiteral("VALORSOCIETARIO"), false);

    TnControleConfiguracaoPat &cfg = ControleConfiguracaoPat();
    cfg.SetCodigoEmpresa(FCodigoEmpresa);
    // Asked only with retroactive depreciation and a known acquisition date, for a start before
    // it. Answer index 0 is "Não", which cancels at the start date.
    if (cfg.DepreciacaoRetroativa() && FDataAquisicao.isValid() && inicio < FDataAquisicao
        && Ndialogs::nMessageDlgAviso(QStringLiteral("Atenção! A Data de Início da Depreciação é inferior a data de entrada "
                                                "do bem no imobilizado. Deseja continuar?"),
                                 TnTipoDialogo::Confirmacao, {QStringLiteral("Não"), QStringLiteral("Sim")})
               == 0)
        recusarNaData(CANCELADO);

    // A schedule that would pass the engine's horizon short of its base is refused.
    TVexaServicos::VerificarHorizonteConfiguracao(ConfiguracaoEditada());
}

// ---- Posting type of the asset --------------------------------------------------------------------------------

void TVexaDMPATCFGBEM::nClientDataSetBeforePost(TnClientDataSet *ds)
{
    // The posting-type question comes after the base's before-post, and never during import.
    TVexaDMPatBemDetalhe::nClientDataSetBeforePost(ds);
    if (!FImportacao)
        ValidarConfiguracaoTipoContabilizacao();
}

void TVexaDMPATCFGBEM::ValidarConfiguracaoTipoContabilizacao()
{
    // One query reads three values: the asset's stored posting type (0 when empty), its count of
    // method-1 rows and its count of other rows. A missing asset row gives type 0 and both counts
    // empty.
    const qint64 bem = Campo("CODIGOBEM")->AsLargeInt();
    const TResultadoSQL r = Nutildb::ConsultarSQL(
        QStringLiteral("select coalesce(B.TIPOLANCAMENTOCONTABIL, 0), "
                       "(select count(*) from PATCFGBEM F where F.CODIGOBEM = B.CODIGOBEM and F.TIPODEPRECIACAO = 1), "
                       "(select count(*) from PATCFGBEM S where S.CODIGOBEM = B.CODIGOBEM and S.TIPODEPRECIACAO <> 1) "
                       "from PATBEM B where B.CODIGOBEM = :pCodigoBem"),
        {bem});
    const QVariantList linha = r.Linhas.value(0);
    // A type answered for a row not yet stored counts as the asset's.
    const int t = FTiposLancamento.value(bem, linha.value(0).toInt());
    const bool fiscal = linha.value(1).toLongLong() > 0;
    const bool societario = linha.value(2).toLongLong() > 0;
    // Types 1 to 3 give the name shown in the question; type 4 is the combined type the question
    // offers.
    const QString nome = t == 1 ? QStringLiteral("Normal")
                         : t == 2 ? QStringLiteral("Societária")
                         : t == 3 ? QStringLiteral("Fiscal")
                                  : QString();
    const QString ambos = QStringLiteral(". Deseja alterar o tipo de contabilização do bem para Fiscal/Societária?");
    QString final;
    int novo = 0;
    // A method-1 row on an asset with rows of other methods and type 1 or 2 offers 4; on type 2
    // without them it offers 3. Any other method on an asset with a method-1 row and type 1 or 3
    // offers 4; on type 3 without one it offers 2. The stored counts do not include a row still
    // being inserted.
    if (Tipo() == 1) {
        if (societario && (t == 1 || t == 2)) {
            final = ambos;
            novo = 4;
        } else if (t == 2) {
            final = QStringLiteral(" Deseja alterar o tipo de contabilização do bem para Fiscal?");
            novo = 3;
        }
    } else if (fiscal && (t == 1 || t == 3)) {
        final = ambos;
        novo = 4;
    } else if (t == 3) {
        final = QStringLiteral(" Deseja alterar o tipo de contabilização do bem para Societária?");
        novo = 2;
    }
    // Nothing to ask: the post goes on unchanged.
    if (novo == 0)
        return;
    const QString pergunta = QStringLiteral("Bens com configuração de contabilização ") + nome
                             + QStringLiteral(" só podem possuir uma configuração ") + nome + final;
    // Answer index 0 is "Sim"; any other answer cancels the post.
    if (Ndialogs::nMessageDlgAviso(pergunta, TnTipoDialogo::Confirmacao, {QStringLiteral("Sim"), QStringLiteral("Não")})
        != 0)
        throw EnErro(CANCELADO);
    // Stored with the row, in its save's transaction (SalvarRegistro).
    FTiposLancamento[bem] = novo;
}

// ---- Save ------------------------------------------------------------------------------------------------------

bool TVexaDMPATCFGBEM::PrimeiraConfiguracaoSocietaria(qint64 codigoBem, int tipoDepreciacao) const
{
    // True when exactly one configuration-1 row of this method is stored. It is called after the
    // row's own write, so on an insert that count includes the row just saved.
    const TResultadoSQL r = Nutildb::ConsultarSQL(
        QStringLiteral("select count(*) from PATCFGBEM where CODIGOBEM = :pCodigoBem and TIPODEPRECIACAO = :pTipo "
                       "and TIPOCONFIGURACAO = 1"),
        {codigoBem, tipoDepreciacao});
    return r.Linhas.value(0).value(0).toLongLong() == 1;
}

// The row, the check of its posted months and its charges go in the apply's one
// transaction: the company's charges are locked before anything is read, so a
// month posted since the form's checks refuses the whole save, and a save that
// fails or is cut short leaves neither the row nor its charges.
void TVexaDMPATCFGBEM::BeforeUpdateRecord(TnClientDataSet *delta, TnUpdateKind kind, bool &applied)
{
    // Skipped during import. The guard is a temporary built from the delta's company and lives for
    // the whole check call.
    if (!FImportacao) {
        const int empresa = PegarValorDelta(delta, QStringLiteral("CODIGOEMPRESA")).toInt();
        VerificarGravacao(VexaContabilizacaoMovimento::TGravacaoGuardada(empresa), delta, kind);
    }
    TVexaDMPatBemDetalhe::BeforeUpdateRecord(delta, kind, applied);
}

void TVexaDMPATCFGBEM::VerificarGravacao(const VexaContabilizacaoMovimento::TGravacaoGuardada &guarda,
                                         TnClientDataSet *delta, TnUpdateKind kind)
{
    // The same reader as the form's early check, but on the delta, with the guard's verification;
    // row refusals raise EnErro with no field selected.
    LerRecusasDaGravacao(
        LinhaGravada(delta, kind, InicioDaMudanca(delta->FieldByName(QStringLiteral("DATAINICIAL"))),
                     kind == ukModify && SoContaEncargoAlterada(delta)),
        [&guarda](const TVerificacaoGravacao &v) { guarda.Verificar(v); },
        [](const QString &texto) { throw EnErro(texto); });
}

void TVexaDMPATCFGBEM::VerificarGravacaoPreviamente(TnUpdateKind kind,
                                                    const std::function<void(const QString &)> &recusar)
{
    TnClientDataSet *ds = nClientDataSet();
    // Runs from the form, before post or delete and outside any transaction, with the module's
    // company; `recusar` decides how a row refusal is raised.
    LerRecusasDaGravacao(
        LinhaGravada(ds, kind, InicioDaMudanca(Campo("DATAINICIAL")), kind == ukModify && SoContaEncargoAlterada(ds)),
        [this](const TVerificacaoGravacao &v) { VexaContabilizacaoMovimento::VerificarPreviamente(FCodigoEmpresa, v); },
        recusar);
}

void TVexaDMPATCFGBEM::AfterUpdateRecord(TnClientDataSet *delta, TnUpdateKind kind)
{
    TVexaDMPatBemDetalhe::AfterUpdateRecord(delta, kind);
    // After the row's write in the same apply, the charges follow it; import skips this.
    if (!FImportacao)
        SalvarRegistro(delta, kind);
}

void TVexaDMPATCFGBEM::SalvarRegistro(TnClientDataSet *delta, TnUpdateKind kind)
{
    auto valor = [delta](const char *coluna) { return PegarValorDelta(delta, QLatin1String(coluna)); };
    const qint64 bem = valor("CODIGOBEM").toLongLong();
    try {
        // The end dates of the asset's rows are recomputed first, on a delete too.
        TVexaServicos::AtualizarDataFinalCFGs(bem);
        if (kind == ukDelete) {
            // A delete regenerates the asset's charges with no start date, then stops.
            TVexaServicos::RegerarEncargos(bem, QDate());
            return;
        }
        // The posting type answered for this asset, when there is one, is written with the row.
        if (const auto novo = FTiposLancamento.constFind(bem); novo != FTiposLancamento.cend())
            Nutildb::ExecutarSQLDireto(
                QStringLiteral("UPDATE PATBEM set TIPOLANCAMENTOCONTABIL = :pTipo where codigobem = :pCodigoBem"),
                {*novo, bem});
        const int tipo = valor("TIPODEPRECIACAO").toInt();
        const QDate inicio = valor("DATAINICIAL").toDate();
        // The allocations' corporate value becomes value minus residual, rounded to 2 places, so
        // 10000 and 1500 give 8500. This happens always in web mode. Elsewhere it happens only for
        // a row of a method other than 1 whose configuration is not 2, when exactly one
        // configuration-1 row of its method is stored.
        if (ModoWeb()
            || (tipo != 1 && valor("TIPOCONFIGURACAO").toInt() != 2 && PrimeiraConfiguracaoSocietaria(bem, tipo)))
            TVexaServicos::AtualizarValorSocietarioAlocacoes(
                bem, Nutil::RoundValor(valor("VALORSOCIETARIO").toDouble() - valor("VALORRESIDUAL").toDouble(), 2));
        // In web mode too: the web client's later call (RegerarEncargosJson)
        // finds them made.
        if (PegarCodigoEstab(bem, inicio) != 0)
            TVexaServicos::RegerarEncargos(bem, inicio);
    } catch (...) {
        // Any failure is handed to RelancarComContexto with this prefix.
        RelancarComContexto(QStringLiteral("Problemas ao regerar encargos: "));
    }
}

void TVexaDMPATCFGBEM::GravarERelerRegistros(const std::function<void()> &gravar)
{
    try {
        gravar();
    } catch (...) {
        // What is shown is what is stored: a refused row is not kept as if saved,
        // nor the posting type answered for it.
        FTiposLancamento.clear();
        Refresh();
        throw;
    }
    // After a success too, so the form shows the end dates and values the save wrote.
    Refresh();
}

void TVexaDMPATCFGBEM::nClientDataSetAfterApplyUpdates(TnClientDataSet *ds)
{
    TVexaDMPatBemDetalhe::nClientDataSetAfterApplyUpdates(ds);
    // The answered types last only until the apply ends.
    FTiposLancamento.clear();
}

void TVexaDMPATCFGBEM::Reposicionar(qint64 codigoCfgBem)
{
    TnClientDataSet *ds = nClientDataSet();
    // After the reread the form returns to the saved row by its code. A code of 0 or a closed
    // dataset leaves the cursor where Refresh put it.
    if (ds->Active() && codigoCfgBem != 0)
        ds->Locate(QStringLiteral("CODIGOCFGBEM"), codigoCfgBem);
}

void TVexaDMPATCFGBEM::nClientDataSetAfterPost(TnClientDataSet *ds)
{
    // The code is taken before the apply and the reread move the cursor.
    const qint64 codigo = Campo("CODIGOCFGBEM")->AsLargeInt();
    GravarERelerRegistros([&] { TVexaDMPatBemDetalhe::nClientDataSetAfterPost(ds); });
    if (!FImportacao && !ModoWeb())
        Reposicionar(codigo);
}

QJsonObject TVexaDMPATCFGBEM::RegerarEncargosJson(const QString &params)
{
    const QJsonObject o = NutilWeb::LerJson(params.toUtf8());
    // A missing CODIGOBEM is treated as asset 0.
    const qint64 bem = o.contains(QStringLiteral("CODIGOBEM"))
                           ? NutilWeb::JsonParaInteiro(o.value(QStringLiteral("CODIGOBEM")), QStringLiteral("CODIGOBEM"))
                           : 0;
    const QDate data = NutilWeb::JsonParaData(o.value(QStringLiteral("DATAINICIAL")));
    const QVariantList empresa =
        Nutildb::ConsultarSQL(QStringLiteral("select CODIGOEMPRESA from PATBEM where CODIGOBEM = :B"), {bem})
            .Linhas.value(0);
    // An asset with no PATBEM row does nothing and gets an empty object.
    if (empresa.isEmpty())
        return QJsonObject();
    // Its own transaction, committed only when the guard's check and the regeneration both pass;
    // otherwise rolled back.
    TnTransacao t;
    try {
        // The company's charges first: a posting run waits for the save, or the
        // save sees the months it posted.
        const VexaContabilizacaoMovimento::TGravacaoGuardada guarda(empresa.at(0).toInt());
        // Nothing is checked or regenerated when the asset has no establishment at the date.
        if (PegarCodigoEstab(bem, data) != 0) {
            // Posted periods from `data` on refuse the regeneration with the insert's
            // posted-period text.
            guarda.Verificar(Configuracao(bem, data, INCLUSAO_CONTABILIZADA));
            TVexaServicos::RegerarEncargos(bem, data);
        }
        t.Commit();
    } catch (...) {
        t.RollBack();
        RelancarComContexto(QStringLiteral("Problemas ao regerar encargos: "));
    }
    // Always an empty object.
    return QJsonObject();
}

// ---- Edit and delete --------------------------------------------------------------------------------------------

void TVexaDMPATCFGBEM::nClientDataSetBeforeEdit(TnClientDataSet *)
{
    if (FImportacao)
        return;
    // Before any change is typed, the posted periods and movements after the stored start are
    // checked, so an edit that could not be saved is refused at once.
    const QDate inicio = Campo("DATAINICIAL")->AsDate();
    const qint64 bem = Campo("CODIGOBEM")->AsLargeInt();
    VexaContabilizacaoMovimento::VerificarPreviamente(
        FCodigoEmpresa, Configuracao(bem, inicio,
                                     QStringLiteral("Não é possível alterar as informações da configuração pois o "
                                                    "bem possui períodos contabilizados após a data inicial da "
                                                    "mesma!"),
                                     {{.Bem = FCodigoBem, .Data = inicio, .Mensagem = ALTERACAO_MOVIMENTADA}}));
}

void TVexaDMPATCFGBEM::nClientDataSetBeforeDelete(TnClientDataSet *ds)
{
    // Import skips the checks; a refusal raises before the base's delete runs.
    if (!FImportacao)
        VerificarGravacaoPreviamente(ukDelete, [](const QString &texto) { throw EnErro(texto); });
    TVexaDMPatBemDetalhe::nClientDataSetBeforeDelete(ds);
}

void TVexaDMPATCFGBEM::nClientDataSetAfterDelete(TnClientDataSet *ds)
{
    // The delete is applied and the rows reread, as after a post.
    GravarERelerRegistros([&] { TVexaDMPatBemDetalhe::nClientDataSetAfterDelete(ds); });
}

void TVexaDMPATCFGBEM::Reavaliar()
{
    // Revalues the current asset through the service, with an empty date and zero for the last two
    // arguments, then rereads the rows.
    TVexaServicoReavaliacao::ServicoReavaliacao().Reavaliar(Campo("CODIGOEMPRESA")->AsInteger(),
                                                            double(Campo("CODIGOBEM")->AsLargeInt()), QDate(), 0, 0);
    Refresh();
}

VEXA_REGISTRAR_CLASSE(TVexaDMPATCFGBEM);

namespace {

// Web entry point: the arguments are written back to JSON text for RegerarEncargosJson.
TnRegistroMetodoWeb RegerarEncargosWeb("TVexaDMPATCFGBEM", "RegerarEncargosJson",
                                       [](TnDM *dm, const QJsonObject &argumentos) {
                                           return static_cast<TVexaDMPATCFGBEM *>(dm)->RegerarEncargosJson(
                                               QString::fromUtf8(NutilWeb::GravarJson(argumentos)));
                                       });

// Web entry point for the rate. The three codes are read as integers and passed as doubles, and
// the rate comes back as {"Resultado": rate}.
TnRegistroMetodoWeb PercentualEncargoWeb(
    "TVexaDMPATCFGBEM", "GetPercentualEncargo", [](TnDM *dm, const QJsonObject &a) {
        QJsonObject r;
        r.insert(QStringLiteral("Resultado"),
                 static_cast<TVexaDMPATCFGBEM *>(dm)->GetPercentualEncargo(
                     int(NutilWeb::JsonParaInteiro(a.value(QStringLiteral("CodigoEmpresa")), QStringLiteral("CodigoEmpresa"))),
                     double(NutilWeb::JsonParaInteiro(a.value(QStringLiteral("CodigoBem")), QStringLiteral("CodigoBem"))),
                     double(NutilWeb::JsonParaInteiro(a.value(QStringLiteral("CodigoCfgBem")), QStringLiteral("CodigoCfgBem")))));
        return r;
    });

} // namespace
