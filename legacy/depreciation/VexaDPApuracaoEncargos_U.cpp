/*
 * Runs the item charge calculation for one company over a date range, as a panel process with its
 * own transaction. Executar turns the panel into a VexaApuracaoItens execution and picks the
 * levels from three Sim/Não options. When asked, it wires a progress window into the execution's
 * callbacks. Then, under the company's charge lock, it calls VexaApuracaoItens::Apurar, clearing
 * the period before and recording it after only when the run is a batch that writes. Any failure
 * rolls back, logs an error and propagates, while success logs a confirmation.
 */
#include "VexaDPApuracaoEncargos_U.h"

#include "Abort.h"
#include "EnErro.h"
#include "NbloqueioBem.h"
#include "TnDMConexao.h"
#include "TVexaDMControleApuracao.h"
#include "TnAcaoMenu.h"
#include "TnDeclaracaoProcesso.h"
#include "TnMsgTreeLista.h"
#include "TnParametro.h"
#include "TnPowerParam.h"
#include "TnProgresso.h"
#include "TnTransacao.h"
#include "VexaApuracaoItens.h"

VEXA_REGISTRAR_PROCESSO(TVexaDPApuracaoEncargos);

using VexaEncargoItemBD::TNivel;

// Each parameter binds to its FParams field. The three level options are bound as texts and are
// interpreted in Executar. pIndividual and pGravarEncargo are required, and progress defaults to
// "0".
TVexaDPApuracaoEncargos::TVexaDPApuracaoEncargos(QObject *parent)
    : TnDMPowerParam(
          {.Caption = QStringLiteral("Apuração dos Encargos dos Patrimônios"),
           .Acoes = {{.Categoria = QStringLiteral("Processos"),
                      .Caption = QStringLiteral("Apuração dos Encargos dos Patrimônios"),
                      .Ordem = 1,
                      .Menu = false,
                      .Direito = false}},
           .Parametros =
               {Nparametros::Empresas(
                    &FParams.pCodigoEmpresa,
                    {.Dica = QStringLiteral("Informe o código da empresa que deseja fazer o processamento"),
                     .Dicionario = QStringLiteral("CodigoEmpresa")}),
                Nparametros::Codigo(
                    &FParams.pCodigoPatrimonioObjCtb,
                    {.Alias = QStringLiteral("pCodigoPatrimonioObjCtb"),
                     .Dica = QStringLiteral("Informe o código do objeto que deseja fazer o processamento"),
                     .Dicionario = QStringLiteral("CodigoPatrimonioObjCtb")}),
                Nparametros::DataInicial(&FParams.pDataInicial,
                                         {.Dica = QStringLiteral("Informe a data inicial para filtro do movimento")}),
                Nparametros::DataFinal(&FParams.pDataFinal,
                                       {.Dica = QStringLiteral("Informe a data final para filtro do movimento")}),
                Nparametros::SimNao(&FParams.pEncargoCtb, {.Alias = QStringLiteral("pEncargoCtb"),
                                                           .Caption = QStringLiteral("Apurar Encargo Contábil")}),
                Nparametros::SimNao(&FParams.pEncargoCCusto, {.Alias = QStringLiteral("pEncargoCCusto"),
                                                              .Caption = QStringLiteral("Apurar Centro de Custos")}),
                Nparametros::SimNao(&FParams.pEncargoLFisico, {.Alias = QStringLiteral("pEncargoLFisico"),
                                                               .Caption = QStringLiteral("Apurar Locais Físicos")}),
                Nparametros::SimNao(&FParams.pIndividual,
                                    {.Alias = QStringLiteral("pIndividual"),
                                     .Caption = QStringLiteral("Individual"),
                                     .Requerido = true,
                                     .Dica = QStringLiteral("Informe se o processamento é individual (cadastro)")}),
                Nparametros::SimNao(
                    &FParams.pGravarEncargo,
                    {.Alias = QStringLiteral("pGravarEncargo"),
                     .Caption = QStringLiteral("Gravar Encargos"),
                     .Requerido = true,
                     .Dica = QStringLiteral("Informe se deseja gravar os encargos calculados para o objeto")}),
                Nparametros::SimNao(
                    &FParams.pExibirProgresso,
                    {.Alias = QStringLiteral("pExibirProgresso"),
                     .Caption = QStringLiteral("Exibir Progresso"),
                     .Padrao = QStringLiteral("0"),
                     .Dica = QStringLiteral(
                         "Informe se deseja exibir o progresso durante a geração dos cálculos dos encargos")})},
           // Each run is its own transaction.
           .TransacaoPropria = true},
          parent)
{
}

TVexaDPApuracaoEncargos::~TVexaDPApuracaoEncargos() = default;

// Refuses a zero company and an invalid start or end date. The item code and the order of the two
// dates are not checked here.
void TVexaDPApuracaoEncargos::ValidarDado()
{
    TnDMPowerParam::ValidarDado();
    if (FParams.pCodigoEmpresa == 0)
        throw EnErro(QStringLiteral("Valor inválido para código empresa."));
    if (!FParams.pDataInicial.isValid())
        throw EnErro(QStringLiteral("Valor inválido para data inicial."));
    if (!FParams.pDataFinal.isValid())
        throw EnErro(QStringLiteral("Valor inválido para data final."));
}

void TVexaDPApuracaoEncargos::Executar()
{
    TnDMPowerParam::Executar();
    const int empresa = int(FParams.pCodigoEmpresa);
    // Stays empty unless progress was asked for. The callbacks below are only set when it exists,
    // so the calculation never reaches a null window.
    std::unique_ptr<TnProgresso> progresso;
    if (FParams.pExibirProgresso) {
        progresso = TnProgresso::Criar(this);
        progresso->MostrarSimples(npqPowerParam->Caption);
    }
    // Only a batch run that writes touches the calculation records. With pIndividual 1, or with
    // pGravarEncargo 0, the period is neither cleared nor recorded.
    const bool registrarPeriodo = !FParams.pIndividual && FParams.pGravarEncargo;
    // The item code is held as a double and truncated to qint64, so 123.0 becomes item 123.
    VexaApuracaoItens::TExecucao execucao{.Empresa = empresa,
                                          .Inicio = FParams.pDataInicial,
                                          .Fim = FParams.pDataFinal,
                                          .Item = qint64(FParams.pCodigoPatrimonioObjCtb),
                                          .Individual = FParams.pIndividual,
                                          .Gravar = FParams.pGravarEncargo};
    QList<TNivel> niveis;
    // A level runs only when its option, trimmed, reads "1". For example, Ctb "1", CCusto "0" and
    // LFisico " 1" give the levels Conta and LocalFisico, in that order.
    for (const auto &[nivel, opcao] : {std::pair{TNivel::Conta, FParams.pEncargoCtb},
                                       std::pair{TNivel::CentroCusto, FParams.pEncargoCCusto},
                                       std::pair{TNivel::LocalFisico, FParams.pEncargoLFisico}})
        if (opcao.trimmed() == QLatin1String("1"))
            niveis << nivel;
    if (progresso) {
        // The callbacks capture the local progress window by reference, so they are valid only
        // while Executar runs. At each level the total is reset to the given count, with a text
        // picked by the level's integer value.
        execucao.AoSelecionar = [&](TNivel nivel, int total) {
            static const QString textos[] = {QStringLiteral("Processando item..."),
                                             QStringLiteral("Processando centros de custo..."),
                                             QStringLiteral("Processando locais físicos...")};
            progresso->ConfigurarProgressoTotal(total, textos[int(nivel)]);
        };
        execucao.AoProcessarItem = [&] { progresso->IncProgressoTotal(1); };
    }

    // The transaction is opened before every database step below, so those steps commit or roll
    // back as one.
    TnTransacao transacao;
    try {
        // The company's charge lock first, as every writer of charges takes it.
        NbloqueioBem::BloquearEncargosEmpresa(nDMConexao(), empresa);
        // The run replaces its items' charges from the period start on, later
        // months included: those months are no longer calculated either.
        if (registrarPeriodo)
            ControleApuracao().LimparApuracaoBD(empresa, FParams.pDataInicial, QDate(), 1);
        VexaApuracaoItens::Apurar(execucao, niveis);
        if (registrarPeriodo)
            ControleApuracao().InserirPeriodoApuradoBD(empresa, FParams.pDataInicial, FParams.pDataFinal);
        // Reached only when every step above returned normally.
        transacao.Commit();
    } catch (...) {
        transacao.RollBack();
        GetMsgTreeLista()->MsgTree(ntMsgErro, QStringLiteral("Problema na apuração dos encargos. ") + TextoDoErro());
        throw;
    }
    // Logged only after the commit succeeded.
    GetMsgTreeLista()->MsgTree(ntMsgConfirmacao, QStringLiteral("Apuração dos encargos efetuada com sucesso."));
}
