#include "VexaDPApuracaoEncargos_U.h"

#include "EnErro.h"
#include "NbloqueioBem.h"
#include "TnDMConexao.h"
#include "TVexaDMControleApuracao.h"
#include "TnAcaoMenu.h"
#include "TnMsgTreeLista.h"
#include "TnParametro.h"
#include "TnPowerParam.h"
#include "TnProgresso.h"
#include "TnTransacao.h"
#include "VexaApuracaoItens.h"

VEXA_REGISTRAR_PROCESSO(TVexaDPApuracaoEncargos, TVexaDPApuracaoEncargos::TParams);

using VexaEncargoItemBD::TNivel;

const QList<TnParametro> &TVexaDPApuracaoEncargos::Parametros()
{
    const auto simNao = [](const char *alias, const char *caption, bool requerido = false, const char *dica = "") {
        return TnParametro{.Alias = QLatin1String(alias), .Caption = QString::fromUtf8(caption),
                           .Tipo = TnTipoParam::SimNao, .Requerido = requerido, .Dica = QString::fromUtf8(dica),
                           .Dicionario = QStringLiteral("DICSIMNAO")};
    };
    static const QList<TnParametro> parametros = {
        {.Alias = QStringLiteral("pCodigoEmpresa"), .Tipo = TnTipoParam::Lookup,
         .Dica = QStringLiteral("Informe o código da empresa que deseja fazer o processamento"),
         .Dicionario = QStringLiteral("CodigoEmpresa"), .MultiplaSelecao = true},
        {.Alias = QStringLiteral("pCodigoPatrimonioObjCtb"), .Tipo = TnTipoParam::Lookup,
         .Dica = QStringLiteral("Informe o código do objeto que deseja fazer o processamento"),
         .Dicionario = QStringLiteral("CodigoPatrimonioObjCtb")},
        {.Alias = QStringLiteral("pDataInicial"), .Caption = QStringLiteral("Data Inicial"), .Tipo = TnTipoParam::Data,
         .Requerido = true, .Dica = QStringLiteral("Informe a data inicial para filtro do movimento"),
         .Dicionario = QStringLiteral("DICDATA")},
        {.Alias = QStringLiteral("pDataFinal"), .Caption = QStringLiteral("Data Final"), .Tipo = TnTipoParam::Data,
         .Requerido = true, .Dica = QStringLiteral("Informe a data final para filtro do movimento"),
         .Dicionario = QStringLiteral("DICDATA")},
        simNao("pEncargoCtb", "Apurar Encargo Contábil"),
        simNao("pEncargoCCusto", "Apurar Centro de Custos"),
        simNao("pEncargoLFisico", "Apurar Locais Físicos"),
        simNao("pIndividual", "Individual", true, "Informe se o processamento é individual (cadastro)"),
        simNao("pGravarEncargo", "Gravar Encargos", true, "Informe se deseja gravar os encargos calculados para o objeto"),
        {.Alias = QStringLiteral("pExibirProgresso"), .Caption = QStringLiteral("Exibir Progresso"),
         .Tipo = TnTipoParam::SimNao, .Padrao = QStringLiteral("0"),
         .Dica = QStringLiteral("Informe se deseja exibir o progresso durante a geração dos cálculos dos encargos"),
         .Dicionario = QStringLiteral("DICSIMNAO")},
    };
    return parametros;
}

TVexaDPApuracaoEncargos::TParams::TParams()
{
    Membro(QStringLiteral("pCodigoEmpresa"), pCodigoEmpresa);
    Membro(QStringLiteral("pCodigoPatrimonioObjCtb"), pCodigoPatrimonioObjCtb);
    Membro(QStringLiteral("pDataInicial"), pDataInicial);
    Membro(QStringLiteral("pDataFinal"), pDataFinal);
    Membro(QStringLiteral("pEncargoCtb"), pEncargoCtb);
    Membro(QStringLiteral("pEncargoCCusto"), pEncargoCCusto);
    Membro(QStringLiteral("pEncargoLFisico"), pEncargoLFisico);
    Membro(QStringLiteral("pIndividual"), pIndividual);
    Membro(QStringLiteral("pGravarEncargo"), pGravarEncargo);
    Membro(QStringLiteral("pExibirProgresso"), pExibirProgresso);
}

TVexaDPApuracaoEncargos::TVexaDPApuracaoEncargos(QObject *parent) : TnDMPowerParam(parent)
{
    npqPowerParam->Caption = QStringLiteral("Apuração dos Encargos dos Patrimônios");
    Nparametros::Declarar(*npqPowerParam, Parametros());
}

TVexaDPApuracaoEncargos::~TVexaDPApuracaoEncargos() = default;

void TVexaDPApuracaoEncargos::GerarPrincAction(TnActionList &lista, const TnNotifyAction &onExecute,
                                               const TnConjuntoModulos &modulos) const
{
    TnDMPowerParam::GerarPrincAction(lista, onExecute, modulos);
    Nmenu::AdicionarAcoes(lista, this, onExecute, modulos,
                          {{.Categoria = QStringLiteral("Processos"),
                            .Caption = QStringLiteral("Apuração dos Encargos dos Patrimônios"),
                            .Ordem = 1,
                            .Menu = false,
                            .Direito = false}});
}

void TVexaDPApuracaoEncargos::DataModuleCreate()
{
    TnDMPowerParam::DataModuleCreate();
    // Each run is its own transaction.
    SetNaoCriarTrans(true);
}

void TVexaDPApuracaoEncargos::ValidarDado()
{
    TnDMPowerParam::ValidarDado();
    FParams.MapearParams(npqPowerParam);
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
    std::unique_ptr<TnProgresso> progresso;
    if (FParams.pExibirProgresso) {
        progresso = TnProgresso::Criar(this);
        progresso->MostrarSimples(npqPowerParam->Caption);
    }
    const bool registrarPeriodo = !FParams.pIndividual && FParams.pGravarEncargo;
    VexaApuracaoItens::TExecucao execucao{.Empresa = empresa,
                                          .Inicio = FParams.pDataInicial,
                                          .Fim = FParams.pDataFinal,
                                          .Item = qint64(FParams.pCodigoPatrimonioObjCtb),
                                          .Individual = FParams.pIndividual,
                                          .Gravar = FParams.pGravarEncargo};
    QList<TNivel> niveis;
    for (const auto &[nivel, opcao] : {std::pair{TNivel::Conta, FParams.pEncargoCtb},
                                       std::pair{TNivel::CentroCusto, FParams.pEncargoCCusto},
                                       std::pair{TNivel::LocalFisico, FParams.pEncargoLFisico}})
        if (opcao.trimmed() == QLatin1String("1"))
            niveis << nivel;
    if (progresso) {
        execucao.AoSelecionar = [&](TNivel nivel, int total) {
            static const QString textos[] = {QStringLiteral("Processando item..."),
                                             QStringLiteral("Processando centros de custo..."),
                                             QStringLiteral("Processando locais físicos...")};
            progresso->ConfigurarProgressoTotal(total, textos[int(nivel)]);
        };
        execucao.AoProcessarItem = [&] { progresso->IncProgressoTotal(1); };
    }

    TnTransacao transacao;
    try {
        // The company's charge lock first, as every writer of charges takes it.
        NbloqueioBem::BloquearEncargosEmpresa(nDMConexao(), empresa);
        if (registrarPeriodo)
            ControleApuracao().LimparApuracaoBD(empresa, FParams.pDataInicial, FParams.pDataFinal, 3);
        VexaApuracaoItens::Apurar(execucao, niveis);
        if (registrarPeriodo)
            ControleApuracao().InserirPeriodoApuradoBD(empresa, FParams.pDataInicial, FParams.pDataFinal);
        transacao.Commit();
    } catch (const std::exception &e) {
        transacao.RollBack();
        const auto *erro = dynamic_cast<const EnErro *>(&e);
        GetMsgTreeLista()->MsgTree(ntMsgErro, QStringLiteral("Problema na apuração dos encargos. ")
                                                  + (erro ? erro->Mensagem() : QString::fromUtf8(e.what())));
        throw;
    }
    GetMsgTreeLista()->MsgTree(ntMsgConfirmacao, QStringLiteral("Apuração dos encargos efetuada com sucesso."));
}
