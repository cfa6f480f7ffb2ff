/*
 * Maintains how an asset's value and quantity are split across accounts, branches, cost centres
 * and locations. Propor fills empty fields from the asset's data and the running totals kept by
 * CarregarInfoLancamentoBem. ValidarDado and the close hooks compare those totals with the asset's
 * total value. Posting, deleting and applying refuse the change when a configured asset already
 * has posted periods from the change's start. After each applied row, the asset's charges and
 * credits are regenerated from that date.
 */
#include "VexaDMPATBEMCONTACONTABIL_U.h"

#include "Abort.h"
#include "EnErro.h"
#include "EnField.h"
#include "Ndialogs.h"
#include "Nmodos.h"
#include "Nutil.h"
#include "NutilSQL.h"
#include "Nutildb.h"
#include "TVexaServicos.h"
#include "TVexaServicosDACON.h"
#include "TnClientDataSet.h"
#include "TnProvedor.h"
#include "TnDMControleUsuario.h"
#include "TnDMSQLDataSet.h"
#include "TnExpressao.h"
#include "TnField.h"
#include "TnSelecao.h"
#include "TnUtilCFGPat.h"
#include "VexaContabilizacaoMovimento.h"
#include "VexaDCPATBEMCONTACONTABIL_U.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <cmath>

// The column list is the shared one from the lookup plus four entries: a generator for the
// allocation code, and entry handlers on DATAINICIAL, QUANTIDADE and VALOR that call Propor. The
// handlers capture this, so they must not outlive the module.
TVexaDMPATBEMCONTACONTABIL::TVexaDMPATBEMCONTACONTABIL(QObject *parent)
    : TVexaDMPatBemDetalhe(
          {.Tabela = QStringLiteral("PATBEMCONTACONTABIL"),
           .Caption = QStringLiteral("Conta Contabil"),
           .Selecao = QStringLiteral("CODIGOEMPRESA;CODIGOBEM"),
           .Parceiro = QStringLiteral("VexaDCPATBEMCONTACONTABIL"),
           .Pacote = QStringLiteral("Pb"),
           .Chave = QStringLiteral("CODIGOEMPRESA;CODIGOBEM;CODIGOBEMCONTACONTABIL"),
           .Ordem = QStringLiteral("CODIGOBEM;CODIGOBEMCONTACONTABIL"),
           .PodeAlterarChave = false,
           .Acoes = Nmenu::UmaPorModulo({.Categoria = QStringLiteral("01 Cadastros\\Bem"),
                                         .Caption = QStringLiteral("Conta Contabil"),
                                         .Ordem = 5,
                                         .Menu = false,
                                         .Pai = QStringLiteral("actTVexaDMPATBEM")}),
           .Campos = VexaPatBemContaContabil::Campos()
                     + QList<TnCampoTabela>{
                         {.Campo = QStringLiteral("CODIGOBEMCONTACONTABIL"),
                          .PadraoGerador = QStringLiteral("GEN_CODIGOBEMCONTACONTABIL")},
                         {.Campo = QStringLiteral("DATAINICIAL"), .AoEntrar = [this](TnField *f) { Propor(f); }},
                         {.Campo = QStringLiteral("QUANTIDADE"), .AoEntrar = [this](TnField *f) { Propor(f); }},
                         {.Campo = QStringLiteral("VALOR"), .AoEntrar = [this](TnField *f) { Propor(f); }}}},
          parent)
{
    // The start date must equal the acquisition date (ValidarDado).
    FRecusarDataAnteriorAquisicao = false;
}

// Registers the module by class name.
VEXA_REGISTRAR_CLASSE(TVexaDMPATBEMCONTACONTABIL);

TnField *TVexaDMPATBEMCONTACONTABIL::Campo(const char *nome) const
{
    return nClientDataSet()->FieldByName(QLatin1String(nome));
}

// In cloud mode only the company has to be selected. Otherwise both company and asset are
// required.
QString TVexaDMPATBEMCONTACONTABIL::PegarVerificaSelecao() const
{
    return Nmodos::EhCloud() ? QStringLiteral("CODIGOEMPRESA") : QStringLiteral("CODIGOEMPRESA;CODIGOBEM");
}

void TVexaDMPATBEMCONTACONTABIL::AntesConfigurar(QObject *form)
{
    TVexaDMPatBemDetalhe::AntesConfigurar(form);
    Caption = QStringLiteral("Detalhamento de Conta Contábil");
}

void TVexaDMPATBEMCONTACONTABIL::DepoisConfigurar(QObject *form)
{
    TVexaDMPatBemDetalhe::DepoisConfigurar(form);
    // The company comes from the external variable gCodigoEmpresa, and a missing or non-numeric
    // value gives 0. It is set before the two Habiliar calls, which read ControlePat.
    ControlePat().SetCodigoEmpresa(int(Nutil::StrToIntDef(ExternalVar(QStringLiteral("gCodigoEmpresa")), 0)));
    // Allocations are ended by the movements, not deleted from the form.
    HabilitaDesabilitaActions({1}, false);
    // DATAFINAL and VALORSOCIETARIO are read-only in the form. VALORSOCIETARIO is filled from
    // VALOR in ValidarDado.
    EdEnabledField(QStringLiteral("DATAFINAL"), false);
    EdEnabledField(QStringLiteral("VALORSOCIETARIO"), false);
    HabiliarContaContabil();
    HabiliarLocalFisico();
}

void TVexaDMPATBEMCONTACONTABIL::DataModuleCreate()
{
    TVexaDMPatBemDetalhe::DataModuleCreate();
    // BeforeEdit is hooked after the base creation, so every edit first runs
    // VerificarAlteracaoPreviamente.
    nClientDataSet()->BeforeEdit = [this](TnClientDataSet *ds) { nClientDataSetBeforeEdit(ds); };
}

// Cost centre is enabled and required together, following the configuration flag read from
// ControlePat.
void TVexaDMPATBEMCONTACONTABIL::HabiliarContaContabil()
{
    const bool usa = ControlePat().UtilizaCentroCusto();
    EdEnabledField(QStringLiteral("CODIGOCENTROCUSTO"), usa);
    EdRequiredField(QStringLiteral("CODIGOCENTROCUSTO"), usa);
}

// Physical location follows the same rule as cost centre, with its own configuration flag.
void TVexaDMPATBEMCONTACONTABIL::HabiliarLocalFisico()
{
    const bool usa = ControlePat().UtilizaLocalFisico();
    EdEnabledField(QStringLiteral("CODIGOLOCALFISICO"), usa);
    EdRequiredField(QStringLiteral("CODIGOLOCALFISICO"), usa);
}

// Compact JSON holding both flags, for example
// {"UtilizaCentroCusto":true,"UtilizaLocalFisico":false}.
QString TVexaDMPATBEMCONTACONTABIL::PegarJsonConfigExtra() const
{
    QJsonObject o;
    o.insert(QStringLiteral("UtilizaCentroCusto"), ControlePat().UtilizaCentroCusto());
    o.insert(QStringLiteral("UtilizaLocalFisico"), ControlePat().UtilizaLocalFisico());
    return QString::fromUtf8(QJsonDocument(o).toJson(QJsonDocument::Compact));
}

// ---- Running totals -------------------------------------------------------------------------------------

void TVexaDMPATBEMCONTACONTABIL::CarregarInfoLancamentoBem()
{
    // Sums the stored allocations of FCodigoBem that start on the acquisition date. When the query
    // gives nothing, value_or yields an empty list and both totals become 0.
    const QVariantList soma = TnDMSQLDataSet::PegarValoresCampos(
        QStringLiteral("PATBEMCONTACONTABIL"),
        QStringLiteral("coalesce(sum(Valor), 0), coalesce(sum(Quantidade), 0)"),
        QStringLiteral("CODIGOBEM = ") + Nutil::ValorParaSQL(FCodigoBem, TTipoValorSQL::Inteiro)
            + QStringLiteral(" and DATAINICIAL = ") + Nutil::ValorParaSQL(FDataAquisicao, TTipoValorSQL::Data))
                                 .value_or(QVariantList());
    FValorAlocado = soma.value(0).toDouble();
    // The quantity sum is rounded to a whole number, so 2.6 becomes 3.
    FQuantidadeAlocada = std::llround(soma.value(1).toDouble());
    // CarregarInfoLancamentoBemBanco runs only when an asset code is set.
    if (FCodigoBem != 0)
        CarregarInfoLancamentoBemBanco(FCodigoBem);

    TnClientDataSet *ds = nClientDataSet();
    if (!ds->Active())
        return;
    TnField *valor = Campo("VALOR");
    TnField *quantidade = Campo("QUANTIDADE");
    // The stored sum does not yet include an inserted row, so its values are added. An edited row
    // is already in the sum with its old values, so only the difference is added. For example,
    // stored rows of 600 and 400 with the 400 row edited to 500 give 1000 + 500 - 400 = 1100.
    if (ds->State() == dsInsert) {
        FValorAlocado += valor->AsFloat();
        FQuantidadeAlocada += std::llround(quantidade->AsFloat());
    } else if (ds->State() == dsEdit) {
        FValorAlocado += valor->AsFloat() - valor->OldValue().toDouble();
        FQuantidadeAlocada += std::llround(quantidade->AsFloat() - quantidade->OldValue().toDouble());
    }
}

void TVexaDMPATBEMCONTACONTABIL::Propor(TnField *campo)
{
    // Proposes a value only while the record is being inserted or edited and the field is still
    // empty, so a value the user typed is never overwritten.
    if (!EstaInserindoOuAlterando() || !Nexpressao::Vazio(campo->Value()))
        return;
    const QString nome = campo->FieldName().toUpper();
    if (nome == QLatin1String("DATAINICIAL")) {
        if (!FDataAquisicao.isValid())
            return;
        campo->SetAsDate(FDataAquisicao);
    } else {
        CarregarInfoLancamentoBem();
        if (nome == QLatin1String("QUANTIDADE")) {
            // With no asset quantity there is nothing to propose. Otherwise the proposal is what
            // is left, for example 10 - 6 already allocated = 4.
            if (FQuantidade == 0)
                return;
            campo->SetAsFloat(FQuantidade - double(FQuantidadeAlocada));
        } else {
            if (FValorTotalBem == 0)
                return;
            // Without a quantity, the proposal is the unallocated value. With one, it is unit
            // value times the row's quantity. For example, 1000 / 10 × 4 = 400.00, rounded to two
            // places.
            campo->SetAsFloat(FQuantidade == 0
                                  ? Nutil::RoundValor(FValorTotalBem - FValorAlocado, 2)
                                  : Nutil::RoundValor(FValorTotalBem / FQuantidade * Campo("QUANTIDADE")->AsFloat(), 2));
        }
    }
    // Selects the proposed content so that typing replaces it.
    SelecionarConteudo(campo);
}

// ---- Checks -----------------------------------------------------------------------------------------------

namespace {

// A stored allocation is not changed once its asset has moved.
void LerMovimentosDoBem(qint64 bem)
{
    // A null QDate is passed as the date.
    if (TVexaServicos::PossuiMovimentoAposData(bem, QDate()))
        throw EnErro(QStringLiteral("Não é possível alterar as informações pois o bem possui movimentações após a data "
                                    "inicial da alocação."));
}

} // namespace

void TVexaDMPATBEMCONTACONTABIL::nClientDataSetBeforeEdit(TnClientDataSet *)
{
    // Runs before the dataset enters edit state, so a refused row never becomes editable.
    VerificarAlteracaoPreviamente();
}

void TVexaDMPATBEMCONTACONTABIL::VerificarAlteracaoPreviamente() const
{
    LerMovimentosDoBem(FCodigoBem);
    // A row with a nonzero CODIGOORIGEM was generated automatically and is refused.
    if (Campo("CODIGOORIGEM")->AsLargeInt() != 0)
        throw EnErro(QStringLiteral("Não é permitido alterar as informações de alocações geradas automaticamente!"));
}

void TVexaDMPATBEMCONTACONTABIL::ValidarAnalitico(const char *campo, const char *tipo, const QString &mensagem)
{
    TnField *f = Campo(campo);
    if (f->IsNull())
        return;
    const QVariant valor = EdFindValueDataSetLookup(f->FieldName(), QLatin1String(tipo));
    // An empty field is not checked. When the lookup finds no type, or the type is "1", the field
    // is refused with the given message, attached to that field.
    if (valor.isNull() || valor.toString().trimmed() == QLatin1String("1"))
        throw EnField(f->FieldName(), mensagem, f);
}

void TVexaDMPATBEMCONTACONTABIL::ValidarDado()
{
    TVexaDMPatBemDetalhe::ValidarDado();
    // During an import, every check below is skipped, including the totals confirmation.
    if (FImportacao)
        return;
    TnClientDataSet *ds = nClientDataSet();
    ControleUsuario().ValidarAcaoUsuarioPat(*ds, QStringLiteral("DATAINICIAL"));
    TnField *valor = Campo("VALOR");
    // Zero and negative values are refused.
    if (valor->AsFloat() <= 0)
        throw EnField(valor->FieldName(), QStringLiteral("Valor do item deve ser maior que zero."), valor);
    // The date check runs only when an acquisition date is known. An invalid FDataAquisicao lets
    // any start date through.
    if (FDataAquisicao.isValid() && Campo("DATAINICIAL")->AsDate() != FDataAquisicao)
        throw EnErro(QStringLiteral("A data inicial deve ser igual a data de aquisição do Bem!"));
    // VALORSOCIETARIO is filled from VALOR when IsSugerir allows it, which matters because the
    // form keeps that column read-only.
    if (TnField *societario = Campo("VALORSOCIETARIO"); IsSugerir(societario))
        societario->SetAsFloat(valor->AsFloat());
    ValidarAnalitico("CONTACTB", "TIPOCONTA",
                     QStringLiteral("Conta contábil inválida!\n\rA conta contábil informada deve ser do tipo analítica!"));
    ValidarAnalitico("CODIGOCENTROCUSTO", "TIPOCENTROCUSTO",
                     QStringLiteral("Centro de custo inválido!\n\rO centro de custo informado deve ser do tipo analítico!"));
    ValidarAnalitico("CODIGOLOCALFISICO", "TIPOLOCALFISICO",
                     QStringLiteral("Local inválido!\n\rO local informado deve ser do tipo analítico!"));
    // Totals are reloaded with this row included before the comparison, so the question reflects
    // the values about to be posted.
    CarregarInfoLancamentoBem();
    // When the user declines, focus moves to CODIGOESTAB and Abort cancels the post silently.
    if (!ConfirmarDiferenca()) {
        SelecionarConteudo(Campo("CODIGOESTAB"));
        Abort();
    }
}

bool TVexaDMPATBEMCONTACONTABIL::ConfirmarDiferenca()
{
    // Both sides are rounded to cents before comparing, so 999.999 and 1000.00 count as equal.
    const double bem = Nutil::RoundValor(FValorTotalBem, 2);
    const double alocado = Nutil::RoundValor(FValorAlocado, 2);
    if (bem == alocado)
        return true;
    const QString pergunta = bem > alocado
                                 ? QStringLiteral("O valores lançados são menores que o valor total do Bem! Confirma valores?")
                                 : QStringLiteral("O valores lançados são maiores que o valor total do Bem! Confirma valores?");
    // Only the first button, "Sim", confirms the difference.
    return Ndialogs::nMessageDlgAviso(pergunta, TnTipoDialogo::Confirmacao, {QStringLiteral("Sim"), QStringLiteral("Não")})
           == 0;
}

// Unlike onCloseQueryEvent, this asks nothing and never skips for imports. Any difference in cents
// returns false.
bool TVexaDMPATBEMCONTACONTABIL::PodeFecharCadastro()
{
    CarregarInfoLancamentoBem();
    return Nutil::RoundValor(FValorTotalBem, 2) == Nutil::RoundValor(FValorAlocado, 2);
}

bool TVexaDMPATBEMCONTACONTABIL::onCloseQueryEvent()
{
    CarregarInfoLancamentoBem();
    // Totals are reloaded even during an import, but the question is asked only outside one.
    return FImportacao || ConfirmarDiferenca();
}

// ---- Storing -----------------------------------------------------------------------------------------------

bool TVexaDMPATBEMCONTACONTABIL::JapossuiCFG(qint64 codigoBem) const
{
    // Any PATCFGBEM row for the asset makes it configured. Only configured assets are checked for
    // posted periods and have their charges regenerated.
    return !Nutildb::ConsultarSQL(QStringLiteral("select 1 from PATCFGBEM where CODIGOBEM = :pCodigoBem"), {codigoBem})
                .Linhas.isEmpty();
}

bool TVexaDMPATBEMCONTACONTABIL::JapossuiDACON(qint64 codigoBem) const
{
    // Any PATCFGDACON row for the asset decides whether its credits are regenerated after a save.
    return !Nutildb::ConsultarSQL(QStringLiteral("select 1 from PATCFGDACON where CODIGOBEM = :pCodigoBem"), {codigoBem})
                .Linhas.isEmpty();
}

namespace {

// One message shared by the post, delete and apply checks.
const QString ALOCACAO_CONTABILIZADA =
    QStringLiteral("Não é permitido alterar a alocação pois existem períodos contabilizados!");

// The allocations whose charges a save of the row rewrites from its start: the
// asset's charges are regenerated whole from then on and the corporate book is
// shared by the allocations' weights, so every allocation of the asset held
// then, in whichever branch, with the branch the row holds and the one a
// stored row held.
TAlocacoesMovimento AlocacoesDaLinha(qint64 bem, int estab, const QVariant &estabAntigo)
{
    TAlocacoesMovimento alocacoes{.Bens = {bem}, .Estabs = {estab}};
    // A branch the row held before is added when its old value is not null. A row moved from
    // branch 1 to branch 2 therefore checks both {2, 1}.
    if (!estabAntigo.isNull())
        alocacoes.Estabs.push_back(estabAntigo.toInt());
    return alocacoes;
}

} // namespace

bool TVexaDMPATBEMCONTACONTABIL::PossuiContabilizacao() const
{
    TnField *estab = Campo("CODIGOESTAB");
    // Checks from the change's start date over the row's asset and branches, using the row being
    // edited in the form.
    return VexaContabilizacaoMovimento::PossuiContabilizacao(
        int(Campo("CODIGOEMPRESA")->AsInteger()), InicioDaMudanca(Campo("DATAINICIAL")),
        AlocacoesDaLinha(Campo("CODIGOBEM")->AsLargeInt(), int(estab->AsInteger()), estab->OldValue()));
}

void TVexaDMPATBEMCONTACONTABIL::nClientDataSetBeforePost(TnClientDataSet *ds)
{
    TVexaDMPatBemDetalhe::nClientDataSetBeforePost(ds);
    // A new or changed allocation of a configured asset rewrites its branch's
    // charges from its start.
    if (ds->State() != dsBrowse && JapossuiCFG(Campo("CODIGOBEM")->AsLargeInt()) && PossuiContabilizacao())
        throw EnErro(ALOCACAO_CONTABILIZADA);
}

void TVexaDMPATBEMCONTACONTABIL::nClientDataSetBeforeDelete(TnClientDataSet *ds)
{
    TVexaDMPatBemDetalhe::nClientDataSetBeforeDelete(ds);
    // The deleted allocation's charges and credits go with it.
    if (JapossuiCFG(Campo("CODIGOBEM")->AsLargeInt()) && PossuiContabilizacao())
        throw EnErro(ALOCACAO_CONTABILIZADA);
}

// The row, the checks of its asset's movements and posted periods and the
// asset's charges (and credits) go in the apply's one transaction: the
// company's charges are locked before the checks, so a movement or a month
// posted since the form's checks refuses the whole save, and a save that fails
// or is cut short leaves neither the row nor its charges.
void TVexaDMPATBEMCONTACONTABIL::BeforeUpdateRecord(TnClientDataSet *delta, TnUpdateKind kind, bool &applied)
{
    TVexaDMPatBemDetalhe::BeforeUpdateRecord(delta, kind, applied);
    // The guard is a temporary that lives until VerificarGravacao returns, and it is built from
    // the delta's company.
    VerificarGravacao(
        VexaContabilizacaoMovimento::TGravacaoGuardada(PegarValorDelta(delta, QStringLiteral("CODIGOEMPRESA")).toInt()),
        delta, kind);
}

void TVexaDMPATBEMCONTACONTABIL::VerificarGravacao(const VexaContabilizacaoMovimento::TGravacaoGuardada &guarda,
                                                   TnClientDataSet *delta, TnUpdateKind kind) const
{
    const qint64 bem = PegarValorDelta(delta, QStringLiteral("CODIGOBEM")).toLongLong();
    // Only changes to stored rows run the movement check. Inserts and deletes skip it.
    if (kind == ukModify)
        LerMovimentosDoBem(bem);
    // Uses the delta's values and the old branch, like PossuiContabilizacao does for the form row,
    // so both checks cover the same branches.
    if (JapossuiCFG(bem))
        guarda.Verificar({.Data = InicioDaMudanca(delta->FieldByName(QStringLiteral("DATAINICIAL"))),
                          .Alocacoes = AlocacoesDaLinha(bem, PegarValorDelta(delta, QStringLiteral("CODIGOESTAB")).toInt(),
                                                        delta->FieldByName(QStringLiteral("CODIGOESTAB"))->OldValue()),
                          .MensagemContabilizado = ALOCACAO_CONTABILIZADA});
}

void TVexaDMPATBEMCONTACONTABIL::AfterUpdateRecord(TnClientDataSet *delta, TnUpdateKind kind)
{
    TVexaDMPatBemDetalhe::AfterUpdateRecord(delta, kind);
    const qint64 bem = PegarValorDelta(delta, QStringLiteral("CODIGOBEM")).toLongLong();
    // The regeneration start is the same date the checks used.
    const QDate desde = InicioDaMudanca(delta->FieldByName(QStringLiteral("DATAINICIAL")));
    try {
        if (JapossuiCFG(bem))
            TVexaServicos::RegerarEncargos(bem, desde);
        // The credits follow the allocations' branches.
        if (JapossuiDACON(bem))
            TVexaServicosDACON::RegerarCreditosDaconBem(bem, desde);
    } catch (...) {
        // Any exception is rethrown with the prefix "Problemas ao regerar encargos: ", so the
        // caller sees which step failed.
        RelancarComContexto(QStringLiteral("Problemas ao regerar encargos: "));
    }
}
