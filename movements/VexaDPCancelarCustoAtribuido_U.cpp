/*
 * Registers the cancellation of a residual value change, a PATREAVALIACAO row, of one asset.
 * LerRecusasDoCancelamento holds every refusal: ownership, a later change, later configurations,
 * and a same-day transfer written after it. It also builds the posting and movement check. It runs
 * once during validation through VerificarPreviamente and again in Cancelar under a
 * TGravacaoGuardada. Executar wraps Cancelar in a transaction; Cancelar deletes the change's
 * configurations, removes the revaluation from the asset object, deletes the row and regenerates
 * charges from its date.
 */
#include "VexaDPCancelarCustoAtribuido_U.h"

#include "Abort.h"
#include "EnErro.h"
#include "Nutildb.h"
#include "TVexaFactoryGerador.h"
#include "TVexaRepositorioBem.h"
#include "TVexaServicos.h"
#include "TnAcaoMenu.h"
#include "TnMsgTreeLista.h"
#include "TnParametro.h"
#include "TnPowerParam.h"
#include "TnTransacao.h"
#include "VexaAlocacaoMantida.h"
#include "VexaContabilizacaoMovimento.h"
#include "VexaLeituraEncargos.h"

VEXA_REGISTRAR_PROCESSO(TVexaDPCancelarCustoAtribuido);

TVexaDPCancelarCustoAtribuido::TVexaDPCancelarCustoAtribuido(QObject *parent)
    : TnDMPowerParam({.Caption = QStringLiteral("Cancelar Alteração Valor Residual"),
                      .Selecao = QStringLiteral("CodigoEmpresa"),
                      .Acoes = {{.Categoria = QStringLiteral("30 Movimentos\\40 Valor Residual"),
                                 .Caption = QStringLiteral("Cancelar Alteraração Valor Residual"),
                                 .Ordem = 20,
                                 .Http = true}},
                      .Parametros = {Nparametros::Empresa(&FParams.pCodigoEmpresa),
                                     Nparametros::Bem(&FParams.pCodigoBem, {.Requerido = true}),
                                     Nparametros::Codigo(&FParams.pCodigoReavaliacao,
                                                         {.Alias = QStringLiteral("pCodigoReavaliacao"),
                                                          .Caption = QStringLiteral("Custo Atribuído"),
                                                          .Requerido = true,
                                                          .Dicionario = QStringLiteral("CODIGOREAVALIACAO"),
                                                          .CampoLookup = QStringLiteral("CODIGOREAVALIACAO")})},
                      .TransacaoPropria = true},
                     parent)
{
}

void TVexaDPCancelarCustoAtribuido::DataModuleCreate()
{
    TnDMPowerParam::DataModuleCreate();
    // Results and failures of Executar go only to the tree, so it is shown.
    GetMsgTreeLista()->SetMsgTreeExibir(true);
}

QDate TVexaDPCancelarCustoAtribuido::DataReavaliacao()
{
    // A null date means not yet read. If no row matches, the date stays null and the query repeats
    // on the next call.
    if (FDATAREAVALIACAO.isNull()) {
        const TResultadoSQL r =
            Nutildb::ConsultarSQL(QStringLiteral("select DATA from PATREAVALIACAO where CODIGOREAVALIACAO = :R"),
                                  QVariantList{GetCodigoReavaliacao()});
        if (!r.Linhas.isEmpty())
            FDATAREAVALIACAO = VexaLeituraEncargos::Data(r.Linhas.first().at(0));
    }
    return FDATAREAVALIACAO;
}

void TVexaDPCancelarCustoAtribuido::ValidarDado()
{
    TnDMPowerParam::ValidarDado();
    // The company parameter is narrowed to int for the ownership check, and the same cast feeds
    // the posting check.
    TVexaServicos::VerificaSeBemPertenceEmpresa(GetCodigoBem(), int(FParams.pCodigoEmpresa));
    VerificarCancelamentoPreviamente();
}

void TVexaDPCancelarCustoAtribuido::VerificarCancelamentoPreviamente()
{
    VexaContabilizacaoMovimento::VerificarPreviamente(int(FParams.pCodigoEmpresa), LerRecusasDoCancelamento());
}

void TVexaDPCancelarCustoAtribuido::VerificarCancelamento(const VexaContabilizacaoMovimento::TGravacaoGuardada &guarda)
{
    guarda.Verificar(LerRecusasDoCancelamento());
}

TVerificacaoGravacao TVexaDPCancelarCustoAtribuido::LerRecusasDoCancelamento()
{
    // Clearing the cached date makes DataReavaliacao read the row again. The guarded second
    // reading therefore uses the date as it is under the locks, not the validation's value.
    FDATAREAVALIACAO = QDate();
    // A change of another asset would take this asset's configurations with it.
    if (Nutildb::ConsultarSQL(QStringLiteral("select R.CODIGOREAVALIACAO from PATREAVALIACAO R join PATCFGBEM C "
                                             "on C.CODIGOCFGBEM = R.CODIGOCFGBEM where C.CODIGOBEM = :BEM "
                                             "and R.CODIGOREAVALIACAO = :R"),
                              QVariantList{GetCodigoBem(), GetCodigoReavaliacao()})
            .Linhas.isEmpty())
        throw EnErro(QStringLiteral("A alteração de valor residual informada não pertence ao bem!"));
    // Codes are compared as numbers, so any change of the same asset with a greater code counts as
    // later. Cancelling 40 while 41 exists is refused.
    if (!Nutildb::ConsultarSQL(QStringLiteral("select R.CODIGOREAVALIACAO from PATREAVALIACAO R join PATCFGBEM C "
                                              "on C.CODIGOCFGBEM = R.CODIGOCFGBEM where C.CODIGOBEM = :BEM "
                                              "and R.CODIGOREAVALIACAO > :R"),
                               QVariantList{GetCodigoBem(), GetCodigoReavaliacao()})
             .Linhas.isEmpty())
        throw EnErro(QStringLiteral("Não é possível cancelar a reavaliação pois o bem possúi uma reavaliação "
                                    "posterior a sendo cancelada!"));
    // This date drives the configuration count, the day and next-day bindings of the transfer
    // check, and the returned check. In the count, a total of 1 is the change's own configuration
    // and passes; 2 refuses. Configurations with TIPODEPRECIACAO 1 are not counted.
    const QDate data = DataReavaliacao();
    // The change's own configuration is one of them.
    if (VexaLeituraEncargos::Inteiro(
            Nutildb::ConsultarSQL(QStringLiteral("select count(CODIGOCFGBEM) from PATCFGBEM where CODIGOBEM = :BEM "
                                                 "and DATAINICIAL >= :DATA and TIPODEPRECIACAO <> 1"),
                                  QVariantList{GetCodigoBem(), data})
                .Linhas.first()
                .at(0)) > 1)
        throw EnErro(
            QStringLiteral("Não é possível cancelar a reavaliação pois o bem possúi configurações após a reavaliação"));
    // A transfer of the change's day written after it ended the allocations the
    // change revalued and carried their values into the ones it created, which
    // the cancellation would leave changed: that transfer is cancelled first.
    if (!Nutildb::ConsultarSQL(
             QStringLiteral("select 1 from PATREAVALIACAOALOCACAO G join PATBEMCONTACONTABIL A "
                            "on A.CODIGOBEMCONTACONTABIL = G.CODIGOBEMCONTACONTABIL where G.CODIGOREAVALIACAO = :R "
                            "and not (%1)")
                 .arg(VexaAlocacaoMantida::Sql(QStringLiteral("A"), QStringLiteral(":DIA"),
                                               QStringLiteral(":SEGUINTE"))),
             QVariantMap{{QStringLiteral("R"), GetCodigoReavaliacao()},
                         {QStringLiteral("DIA"), data},
                         {QStringLiteral("SEGUINTE"), data.addDays(1)}})
             .Linhas.isEmpty())
        throw EnErro(QStringLiteral("Não é possível cancelar a reavaliação pois o bem possúi uma transferência "
                                    "gravada após a mesma na data da reavaliação!"));
    return Verificacao(data);
}

TVerificacaoGravacao TVexaDPCancelarCustoAtribuido::Verificacao(const QDate &data) const
{
    // Posting is checked over every allocation of the asset at the change's date. Movements are
    // checked for the asset after that date.
    return {.Data = data,
            .Alocacoes = {.Bens = {GetCodigoBem()}},
            .MensagemContabilizado =
                QStringLiteral("Não é possível cancelar a operação pois existem perídos apurados após a mesma!"),
            .Movimentos = {{.Bem = GetCodigoBem(),
                            .Data = data,
                            .Mensagem = QStringLiteral("Não é possível cancelar a reavaliação pois o bem possúi "
                                                       "movimentação após a mesma!")}}};
}

void TVexaDPCancelarCustoAtribuido::Executar()
{
    TnDMPowerParam::Executar();
    // Commit is reached only when Cancelar returns. Any exception skips it and the success lines,
    // and the catch reports TextoDoErro instead of raising.
    try {
        TnTransacao transacao;
        Cancelar();
        transacao.Commit();
        GetMsgTreeLista()->MsgTree(ntMsgConfirmacao, QStringLiteral("Cancelado com Sucesso"));
        GetMsgTreeLista()->MsgTree(ntMsgInformacao, TVexaServicos::IdentificacaoBem(GetCodigoBem()));
    } catch (...) {
        GetMsgTreeLista()->MsgTree(ntMsgErro, TextoDoErro());
    }
}

void TVexaDPCancelarCustoAtribuido::Cancelar()
{
    const qint64 bem = GetCodigoBem();
    // Checked again under the locks: a posting run, a movement or a later
    // change may have been written since the validation.
    VerificarCancelamento(VexaContabilizacaoMovimento::TGravacaoGuardada(int(FParams.pCodigoEmpresa), {bem}));
    // This returns the date cached by the guarded reading just above.
    const QDate data = DataReavaliacao();
    // Only configurations with TIPOCONFIGURACAO 1 from the date onward are deleted. The services
    // then update the end dates of the configurations that remain.
    Nutildb::ExecutarSQLDireto(QStringLiteral("delete from PATCFGBEM where DATAINICIAL >= :pDATA "
                                              "and CODIGOBEM = :pCodigoBem and TIPODEPRECIACAO <> 1 "
                                              "and TIPOCONFIGURACAO = 1"),
                               QVariantList{data, bem});
    TVexaServicos::AtualizarDataFinalCFGs(bem);
    // Failures while loading, removing or saving the asset object are handed to
    // RelancarComContexto with a prefix naming the revaluation cancellation.
    try {
        std::unique_ptr<IBem> objeto = TVexaRepositorioBem::BemPeloCodigo(bem);
        TVexaFactoryGerador::GerarorReavaliacao()->Remover(*objeto, data);
        TVexaRepositorioBem::SalvarAlteracoes(*objeto);
    } catch (...) {
        RelancarComContexto(QStringLiteral("Erro ao Cancelar reavaliação:"));
    }
    // The row is deleted only after the configurations and the object's revaluation at that date
    // are gone.
    Nutildb::ExecutarSQLDireto(
        QStringLiteral("delete from PATREAVALIACAO where CODIGOREAVALIACAO = :pCODIGOREAVALIACAO"),
        QVariantList{GetCodigoReavaliacao()});
    // Charges are regenerated from the change's date as the last step, inside Executar's
    // transaction.
    TVexaServicos::RegerarEncargos(bem, data);
}
