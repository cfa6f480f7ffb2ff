/*
 * Cancels an item's write-off on a chosen date. The constructor binds company, item and write-off
 * date to FParams and adds a "Baixas" action that opens EscolherBaixa's list. DepoisConfigurar
 * limits the item lookup to written-off items and gives the date an action button. Each time a
 * parameter is left, the item's latest write-off date is proposed, and FDataProposta is kept so
 * that a date the user typed is never overwritten. ValidarDado checks the user limit, the apuração
 * and the item. Executar confirms, runs CancelarBaixa with its messages sent to the tree, posts
 * the identification and refreshes both item data modules.
 */
#include "VexaDPCancBaixarPatObjCtb_U.h"

#include "EnErro.h"
#include "EnParam.h"
#include "Ndialogs.h"
#include "Nmodos.h"
#include "Nutil.h"
#include "Nutildb.h"
#include "Nutilform.h"
#include "TResultadoSQL.h"
#include "TVexaDMControleApuracao.h"
#include "TnAction.h"
#include "TnClientDataSet.h"
#include "TnDMControleUsuario.h"
#include "TnField.h"
#include "TnMsgTreeLista.h"
#include "TnPowerParam.h"
#include "VexaAglutinacaoItens.h"
#include "VexaMovimentoItem.h"

#include <memory>

VEXA_REGISTRAR_PROCESSO(TVexaDPCancBaixarPatObjCtb);

TVexaDPCancBaixarPatObjCtb::TVexaDPCancBaixarPatObjCtb(QObject *parent)
    : TnDMPowerParam({.Caption = QStringLiteral("Cancelar Baixa do Item"),
                      .Selecao = QStringLiteral("CodigoEmpresa"),
                      .Acoes = {{.Categoria = QStringLiteral("80 Antigo Patrimonial\\20 Movimentos\\40 Baixas"),
                                 .Caption = QStringLiteral("Cancelar Baixa do Item"),
                                 .Ordem = 20}},
                      .Parametros = {Nparametros::Empresa(&FParams.pCodigoEmpresa),
                                     Nparametros::Codigo(&FParams.pCodigoPatrimonioObjCtb, NmovimentoItem::ITEM),
                                     Nparametros::Data(&FParams.pDataBaixa,
                                                       {.Alias = QStringLiteral("pDataBaixa"),
                                                        .Caption = QStringLiteral("Data da Baixa")})},
                      .ExibirMensagens = true,
                      .TransacaoPropria = true},
                     parent)
{
    TnAction *a = AddAction(new TnAction());
    a->Name = QStringLiteral("nSpeedBaixaButtonClick");
    a->Caption = QStringLiteral("Baixas");
    a->SetControlaDireito(false);
    // The action only fills the date from the chosen write-off; it cancels nothing itself.
    a->OnExecute = [this](TnAction *) { EscolherBaixa(); };
}

void TVexaDPCancBaixarPatObjCtb::DepoisConfigurar(QObject *form)
{
    TnDMPowerParam::DepoisConfigurar(form);
    // Only written-off items are offered.
    Param(QStringLiteral("pCodigoPatrimonioObjCtb"))->OnDepoisCriarFiltro = [](TnPowerParamItem *, QString &filtro) {
        if (!filtro.isEmpty())
            filtro += QStringLiteral(" and ");
        filtro += QStringLiteral("BAIXADO = '1'");
    };
    // The date gets an action button but no selection button.
    TnPowerParamItem *data = Param(QStringLiteral("pDataBaixa"));
    data->BotaoAcao = true;
    data->BotaoSelecao = false;
}

void TVexaDPCancBaixarPatObjCtb::npqPowerParamParamExit(TnPowerParam *sender, TnPowerParamItem *item)
{
    TnDMPowerParam::npqPowerParamParamExit(sender, item);
    // A date the user gave stays; only an empty one, or the one proposed for
    // the item before, takes the proposal.
    TnPowerParamItem *data = Param(QStringLiteral("pDataBaixa"));
    // Example: 10/03 was proposed for item A and the user switches to item B with the date still
    // 10/03. The date equals FDataProposta, so it is replaced by B's latest write-off. If the user
    // had typed 12/03, it would stay.
    if (!data->Vazio() && (!FDataProposta.isValid() || data->AsDate() != FDataProposta))
        return;
    const QDate ultima = UltimaBaixa();
    // An item with no write-off leaves both the date and FDataProposta as they were.
    if (!ultima.isValid())
        return;
    data->SetAsDate(ultima);
    // This lets the next exit tell the proposal apart from a date the user typed.
    FDataProposta = ultima;
}

QDate TVexaDPCancBaixarPatObjCtb::UltimaBaixa() const
{
    // ValorAtual reads the values now in the editors, because this runs before validation fills
    // FParams. max() over no rows returns a null, which gives an invalid date.
    return Nutildb::ConsultarSQL(QStringLiteral("select max(DATABAIXA) from PATRIMONIOOBJBAIXA where CODIGOEMPRESA = :E "
                                                "and CODIGOPATRIMONIOOBJCTB = :I"),
                                 {ValorAtual(&FParams.pCodigoEmpresa), ValorAtual(&FParams.pCodigoPatrimonioObjCtb)})
        .Linhas.value(0)
        .value(0)
        .toDate();
}

void TVexaDPCancBaixarPatObjCtb::EscolherBaixa()
{
    // The unique_ptr owns the dataset, so it is freed on every return path.
    const std::unique_ptr<TnClientDataSet> baixas(Nutildb::ExecutarSQL(
        QStringLiteral("select CODIGOPATRIMONIOOBJCTB ,SEQ ,DATABAIXA ,QUANTIDADE ,VALORPATRIMONIO from "
                       "PATRIMONIOOBJBAIXA where CODIGOEMPRESA = :pCodigoEmpresa and CODIGOPATRIMONIOOBJCTB = "
                       ":pCodigoPatrimonioObjCtb"),
        {ValorAtual(&FParams.pCodigoEmpresa), ValorAtual(&FParams.pCodigoPatrimonioObjCtb)}));
    // If the user closes the list without choosing, the date stays unchanged.
    if (!Ndialogs::nEscolherRegistro(baixas.get(), QStringLiteral("Baixas"), QStringLiteral("Ok"),
                                     {{QStringLiteral("CODIGOPATRIMONIOOBJCTB"), QStringLiteral("Número lançamento"), 12},
                                      {QStringLiteral("SEQ"), QStringLiteral("Sequência"), 10},
                                      {QStringLiteral("DATABAIXA"), QStringLiteral("Data Baixa"), 12},
                                      {QStringLiteral("QUANTIDADE"), QStringLiteral("Quantidade"), 10},
                                      {QStringLiteral("VALORPATRIMONIO"), QStringLiteral("Valor do Item"), 14}},
                                     QStringLiteral("DATABAIXA")))
        return;
    // The date comes from the dataset's current record once the list closes.
    Param(QStringLiteral("pDataBaixa"))->SetAsDate(baixas->FieldByName(QStringLiteral("DATABAIXA"))->AsDate());
}

void TVexaDPCancBaixarPatObjCtb::ValidarDado()
{
    TnDMPowerParam::ValidarDado();
    const int empresa = int(FParams.pCodigoEmpresa);
    const QDate data = FParams.pDataBaixa;
    // The write-off date is both ends of the range, and any returned text is added to the error.
    const QString limite = ControleUsuario().VerificarLimiteUsuarioLctoPat(empresa, 1, data, data, false);
    if (!limite.isEmpty())
        throw EnErro(QStringLiteral("Data de baixa inválida pois este usuário é limitado no módulo Patrimônio.") + limite);
    // An apuração found for the company at this date blocks the cancellation until that apuração
    // is deleted.
    if (ControleApuracao().ProcurarApuracao(empresa, data, true))
        throw EnParam(QStringLiteral("pDataBaixa"), QStringLiteral("Já foi efetuada a apuração nesse período. Exclua a "
                                                                   "apuração para poder cancelar a baixa do item"));
    VexaAglutinacaoItens::VerificarItemExiste(empresa, FParams.pCodigoPatrimonioObjCtb);
}

void TVexaDPCancBaixarPatObjCtb::Executar()
{
    TnDMPowerParam::Executar();
    const int empresa = int(FParams.pCodigoEmpresa);
    VexaAglutinacaoItens::Confirmar(empresa, FParams.pCodigoPatrimonioObjCtb,
                                    QStringLiteral("Deseja realmente realizar o cancelamento da baixa do item: "));
    // CancelarBaixa sends each message through the lambda, which casts the int type to
    // TnTipoMensagem.
    VexaAglutinacaoItens::CancelarBaixa(empresa, FParams.pCodigoPatrimonioObjCtb, FParams.pDataBaixa,
                                        [this](int tipo, const QString &texto) {
                                            GetMsgTreeLista()->MsgTree(TnTipoMensagem(tipo), texto);
                                        });
    // The identification is read after the cancellation, so it shows the item's restored state.
    GetMsgTreeLista()->MsgTree(ntMsgInformacao, Vexasfuncoes_u::IdentificacaoItem(empresa, FParams.pCodigoPatrimonioObjCtb));
    // Both data module classes are refreshed for the company so that open views reload.
    for (const char *classe : {"TVexaDMPatrimonioObjCtb", "TVexaDCPatrimonioObjCtb"})
        Nutildb::AtualizarDM(QLatin1String(classe), QString(), empresa);
}
