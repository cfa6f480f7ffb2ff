/*
 * Changes an asset's residual value from a chosen month. The depreciation type of the asset's
 * corporate configuration decides whether useful life or the production units are enabled and
 * required. Validation checks the asset, its dates and state, and its book on the day before the
 * change; it refuses a residual value that the book cannot cover. Execution repeats these checks
 * under a guarded recording. In one transaction it then inserts a new configuration from that
 * month, records a revaluation row, generates allocations of the remaining amount and regenerates
 * the charges. Errors end as messages in the tree and are not raised.
 */
#include "VexaDPCustoAtribuido_U.h"

#include "Abort.h"
#include "EnErro.h"
#include "InsertPatCFGBem.h"
#include "Nutil.h"
#include "Nutildb.h"
#include "TVexaFactoryGerador.h"
#include "TVexaMotorEncargos.h"
#include "TVexaRepositorioBem.h"
#include "TVexaServicos.h"
#include "TnAcaoMenu.h"
#include "TnDMSQLDataSet.h"
#include "TnMsgTreeLista.h"
#include "TnParametro.h"
#include "TnPowerParam.h"
#include "TnTransacao.h"
#include "VexaContabilizacaoMovimento.h"
#include "VexaLeituraEncargos.h"
#include "VexaValorLivroAlocacao.h"

using namespace VexaLeituraEncargos;

VEXA_REGISTRAR_PROCESSO(TVexaDPCustoAtribuido);

// The rules for useful life and units are lambdas that read FTipoDepreciacao when they are
// evaluated. The requirement therefore follows the last call to ValidaConfiguracaoSocietaria, not
// the type the asset had when the module was built.
TVexaDPCustoAtribuido::TVexaDPCustoAtribuido(QObject *parent)
    : TnDMPowerParam({.Caption = QStringLiteral("Alterar Valor Residual"),
                      .Selecao = QStringLiteral("CodigoEmpresa"),
                      .Acoes = {{.Categoria = QStringLiteral("30 Movimentos\\40 Valor Residual"),
                                 .Caption = QStringLiteral("Alterar Valor Residual"),
                                 .Ordem = 10,
                                 .Http = true}},
                      .Parametros = {Nparametros::Empresa(&FParams.pCodigoEmpresa),
                                     Nparametros::Bem(&FParams.pCodigoBem, {.Requerido = true}),
                                     Nparametros::MesAno(&FParams.pDataReavaliacao,
                                                         {.Alias = QStringLiteral("pDataReavaliacao"),
                                                          .Caption = QStringLiteral("Competência")}),
                                     // A residual value that is not a number is refused, not taken as 0.
                                     Nparametros::Numero(
                                         &FParams.pValorResidual,
                                         {.Alias = QStringLiteral("pValorResidual"),
                                          .Caption = QStringLiteral("Valor Residual"),
                                          .Requerido = true,
                                          .Dicionario = QStringLiteral("DICVALOR"),
                                          .Invalido = QStringLiteral("Valor inválido para Valor Residual")}),
                                     Nparametros::Inteiro(
                                         &FParams.pVidaUtil,
                                         {.Alias = QStringLiteral("pVidaUtil"),
                                          .Caption = QStringLiteral("Vida Útil"),
                                          .RequeridoQuando = {QStringLiteral("a configuração societária do bem deprecia "
                                                                             "em linha reta, decrescente ou crescente"),
                                                              [this] { return UsaVidaUtil(); }},
                                          .Dica = QStringLiteral("Informe a nova vida útil do bem para a reavaliação"),
                                          .Dicionario = QStringLiteral("DICINTEIRO6")}),
                                     Nparametros::Inteiro(&FParams.pProducaoMensal,
                                                          {.Alias = QStringLiteral("pProducaoMensal"),
                                                           .Caption = QStringLiteral("Produção Mensal(Unidades)"),
                                                           .RequeridoQuando = RequeridoPorUnidades(this),
                                                           .Dica = QStringLiteral(
                                                               "Informe qual a produção mensal estimada, em unidades"),
                                                           .Dicionario = QStringLiteral("DICINTEIRO6")}),
                                     Nparametros::Inteiro(
                                         &FParams.pProducaoTotal,
                                         {.Alias = QStringLiteral("pProducaoTotal"),
                                          .Caption = QStringLiteral("Produção Total(Unidades)"),
                                          .RequeridoQuando = RequeridoPorUnidades(this),
                                          .Dica = QStringLiteral("Informe qual a produção total estimada, em unidades"),
                                          .Dicionario = QStringLiteral("DICINTEIRO6")})},
                      // Two transactions of its own: the change, then the charges.
                      .TransacaoPropria = true},
                     parent)
{
}

TVexaDPCustoAtribuido::~TVexaDPCustoAtribuido() = default;

void TVexaDPCustoAtribuido::DataModuleCreate()
{
    TnDMPowerParam::DataModuleCreate();
    GetMsgTreeLista()->SetMsgTreeExibir(true);
}

void TVexaDPCustoAtribuido::DepoisConfigurar(QObject *form)
{
    TnDMPowerParam::DepoisConfigurar(form);
    SetNaoCriarTrans(true);
    // The panel opens with the fields enabled to match the asset that is already in the
    // parameters.
    ValidaConfiguracaoSocietaria();
}

void TVexaDPCustoAtribuido::npqPowerParamParamExit(TnPowerParam *sender, TnPowerParamItem *item)
{
    TnDMPowerParam::npqPowerParamParamExit(sender, item);
    // Only leaving the asset field or the month field reads the type again; aliases are compared
    // without regard to case.
    if (item->Alias().compare(QLatin1String("pCodigoBem"), Qt::CaseInsensitive) == 0 ||
        item->Alias().compare(QLatin1String("pDataReavaliacao"), Qt::CaseInsensitive) == 0)
        ValidaConfiguracaoSocietaria();
}

void TVexaDPCustoAtribuido::ValidaConfiguracaoSocietaria()
{
    const qint64 bem = ValorAtual(&FParams.pCodigoBem);
    // Only corporate configurations (TIPOCONFIGURACAO 1) that exclude depreciation type 1 count.
    // If they differ, the lowest type wins. A type of 0 means no such configuration was found, and
    // LerRecusasDoBem refuses it later.
    const TResultadoSQL r =
        Nutildb::ConsultarSQL(QStringLiteral("select min(TIPODEPRECIACAO) from PATCFGBEM where CODIGOBEM = :BEM "
                                             "and TIPODEPRECIACAO <> 1 and TIPOCONFIGURACAO = 1"),
                              QVariantList{bem});
    FTipoDepreciacao = r.Linhas.isEmpty() ? 0 : int(Inteiro(r.Linhas.first().at(0)));
    // Required by the declaration's rules while enabled here.
    for (const auto &[alias, usa] : {std::pair{"pVidaUtil", UsaVidaUtil()}, std::pair{"pProducaoMensal", UsaUnidades()},
                                     std::pair{"pProducaoTotal", UsaUnidades()}})
        Param(QLatin1String(alias))->SetEnabled(usa);
}

bool TVexaDPCustoAtribuido::UsaVidaUtil() const
{
    // Any other type, 0 included, disables useful life.
    return FTipoDepreciacao == 2 || FTipoDepreciacao == 3 || FTipoDepreciacao == 5;
}

bool TVexaDPCustoAtribuido::UsaUnidades() const
{
    return FTipoDepreciacao == tdUnidadesProduzidas;
}

// The lambda keeps the module pointer, so the rule reads the type at the moment it is checked.
TnRequeridoQuando TVexaDPCustoAtribuido::RequeridoPorUnidades(const TVexaDPCustoAtribuido *dm)
{
    return {QStringLiteral("a configuração societária do bem deprecia por unidades produzidas"),
            [dm] { return dm->UsaUnidades(); }};
}

void TVexaDPCustoAtribuido::ValidarDado()
{
    TnDMPowerParam::ValidarDado();
    FCodigoEmpresa = int(FParams.pCodigoEmpresa);
    // An asset of another company is refused here, before it is read from the repository.
    TVexaServicos::VerificaSeBemPertenceEmpresa(FParams.pCodigoBem, FCodigoEmpresa);
    FCodigoBem = FParams.pCodigoBem;
    FBem = TVexaRepositorioBem::BemPeloCodigo(FCodigoBem);
    FDataReavaliacao = FParams.pDataReavaliacao;
    FValorResidual = FParams.pValorResidual;
    FVidaUtilReavaliacao = FParams.pVidaUtil;
    FProducaoMensalUnidades = FParams.pProducaoMensal;
    FProducaoTotalUnidades = FParams.pProducaoTotal;
    // A useful life of 0 would leave the corporate book undepreciated for good.
    if (Param(QStringLiteral("pVidaUtil"))->Required() && FVidaUtilReavaliacao <= 0)
        throw EnErro(QStringLiteral("Informe o parâmetro \"Vida Útil\"."));

    VerificarBemPreviamente();
}

void TVexaDPCustoAtribuido::VerificarBemPreviamente()
{
    // This first pass runs without locks. LerRecusasDoBem raises the asset's own refusals and
    // returns the date, the allocations and the movement rule that are checked against posted
    // periods and later movements.
    VexaContabilizacaoMovimento::VerificarPreviamente(FCodigoEmpresa, LerRecusasDoBem());
    VerificarValorResidual();
}

void TVexaDPCustoAtribuido::VerificarBem(const VexaContabilizacaoMovimento::TGravacaoGuardada &guarda)
{
    // The asset is read again under the guard, and LerRecusasDoBem recomputes the book values, so
    // the residual check uses data written since validation.
    FBem = TVexaRepositorioBem::BemPeloCodigo(FCodigoBem);
    guarda.Verificar(LerRecusasDoBem());
    VerificarValorResidual();
}

TVerificacaoGravacao TVexaDPCustoAtribuido::LerRecusasDoBem()
{
    // A change on the acquisition date itself is refused as well, since the test is >=.
    if (FBem->DataAquisicao >= FDataReavaliacao)
        throw EnErro(
            QStringLiteral("Não é possível realizar a operação em data inferior ou igual a data de aquisição do bem!"));
    // Any situation other than 0 refuses the asset.
    if (!Nutildb::ConsultarSQL(QStringLiteral("select B.SITUACAO from PATBEM B where B.CODIGOBEM = :BEM "
                                              "and B.SITUACAO <> 0"),
                               QVariantList{FCodigoBem})
             .Linhas.isEmpty())
        throw EnErro(QStringLiteral("O bem selecionado já está totalmente baixado!"));
    if (FTipoDepreciacao == 0)
        throw EnErro(QStringLiteral("O bem selecionado não possúi configuração societária!"));
    // Without an open configuration there is nothing to carry into the new one.
    if (Nutildb::ConsultarSQL(QStringLiteral("select CODIGOCFGBEM from PATCFGBEM where CODIGOBEM = :BEM "
                                             "and TIPOCONFIGURACAO = 1 and TIPODEPRECIACAO <> 1 "
                                             "and DATAFINAL is null"),
                              QVariantList{FCodigoBem})
            .Linhas.isEmpty())
        throw EnErro(QStringLiteral("O bem selecionado não possui configuração societária em aberto!"));
    // This fills the value and book fields that VerificarValorResidual, InserirNovaCFG and the
    // generation steps read, so it must run before them.
    ValorEncargosAtehAData();
    // A revaluation on the same date or on a later one refuses the change, so corporate changes on
    // an asset only move forward in time.
    if (!Nutildb::ConsultarSQL(QStringLiteral("select R.CODIGOREAVALIACAO from PATREAVALIACAO R join PATCFGBEM C "
                                              "on C.CODIGOCFGBEM = R.CODIGOCFGBEM where C.CODIGOBEM = :BEM "
                                              "and R.DATA >= :DATA and C.TIPOCONFIGURACAO = 1"),
                               QVariantList{FCodigoBem, FDataReavaliacao})
             .Linhas.isEmpty())
        throw EnErro(QStringLiteral(
            "Já existe um custo atribuído para o bem na Data Informada ou em Data Posterior a informada!"));
    return {.Data = FDataReavaliacao,
            .Alocacoes = {.Bens = {FCodigoBem}},
            .MensagemContabilizado =
                QStringLiteral("Não é possível realizar a operação pois existem perídos apurados após a mesma!"),
            .Movimentos = {{.Bem = FCodigoBem,
                            .Data = FDataReavaliacao,
                            .Mensagem = QStringLiteral("Não é possível gerar um custo atribuído ao bem pois o mesmo "
                                                       "possúi movimentação após a data informada!")}}};
}

void TVexaDPCustoAtribuido::VerificarValorResidual() const
{
    // For example, a book of 100000 with 55000 charged leaves 45000. A residual value of 40000
    // passes; 50000 is refused. Both sides are rounded to cents first.
    if (Nutil::RoundValor(FValorDoLivro - FValorEncargosAtehAData, 2) < Nutil::RoundValor(FValorResidual, 2))
        throw EnErro(QStringLiteral("O Bem não possúi valor residual suficiente para realizar a operação"));
}

// The latest corporate useful-life configuration's value (the whole asset's,
// carried into the new one), and what the book holds on the day before the
// change and has charged on it: the new configuration spreads the one less the
// other less the residual value.
void TVexaDPCustoAtribuido::ValorEncargosAtehAData()
{
    // This stays 0 when no configuration matches. The scan starts from the end of the list, so the
    // last matching configuration wins.
    FValorReavaliacao = 0;
    const auto &cfgs = FBem->Configuracoes();
    for (auto it = cfgs.rbegin(); it != cfgs.rend(); ++it)
        if (it->Configuracao.TipoDepreciacao != 1 && it->Configuracao.TipoConfiguracao == 1) {
            FValorReavaliacao = it->Configuracao.ValorSocietario;
            break;
        }
    const VexaValorLivroAlocacao::TLivroDoBem livro =
        VexaValorLivroAlocacao::LivroDoBemEm(FCodigoBem, 1, FDataReavaliacao.addDays(-1));
    FValorDoLivro = livro.Valor;
    FValorEncargosAtehAData = livro.Encargos;
}

// The inner catch rethrows with the "Erro: " prefix. Any EnErro that reaches the outer catch is
// shown as an error message instead of leaving the method.
void TVexaDPCustoAtribuido::Executar()
{
    TnDMPowerParam::Executar();
    try {
        try {
            {
                // The rows and the charges they change go together or not at all.
                TnTransacao transacao;
                // Checked again under the locks: a posting run, a movement or
                // another change may have been written since the validation.
                const VexaContabilizacaoMovimento::TGravacaoGuardada guarda(FCodigoEmpresa, {FCodigoBem});
                // This must come before the writes, since it refreshes FBem and the book values
                // that they use.
                VerificarBem(guarda);
                // The order is fixed: InserirNovaCFG sets FCodigoCFG for the revaluation row, the
                // row's insert sets FCodigoReavaliacao for the allocations, and the charges are
                // regenerated last from the change date.
                InserirNovaCFG();
                GerarReavaliacaoCFG();
                GerarReavaliacaoAlocacoes();
                TVexaServicos::RegerarEncargos(FCodigoBem, FDataReavaliacao);
                transacao.Commit();
            }
            // These messages are written after the transaction's block, so they appear only once
            // Commit has returned.
            GetMsgTreeLista()->MsgTree(ntMsgConfirmacao, QStringLiteral("Operação realizada com Sucesso"));
            GetMsgTreeLista()->MsgTree(ntMsgInformacao, TVexaServicos::IdentificacaoBem(FCodigoBem));
        } catch (...) {
            RelancarComContexto(QStringLiteral("Erro: "));
        }
    } catch (const EnErro &e) {
        GetMsgTreeLista()->MsgTree(ntMsgErro, e.Mensagem());
    }
}

void TVexaDPCustoAtribuido::InserirNovaCFG()
{
    const TResultadoSQL aberta = Nutildb::ConsultarSQL(
        QStringLiteral("select CODIGOCFGBEM, TIPODEPRECIACAO, TIPOCONFIGURACAO, CONTACTBENCARGO "
                       "from PATCFGBEM where CODIGOBEM = :BEM and TIPOCONFIGURACAO = 1 and TIPODEPRECIACAO <> 1 "
                       "and DATAFINAL is null order by CODIGOCFGBEM"),
        QVariantList{FCodigoBem});
    // The open configuration is checked again inside the transaction, since validation ran
    // earlier.
    if (aberta.Linhas.isEmpty())
        throw EnErro(QStringLiteral("O bem selecionado não possui configuração societária em aberto!"));
    // If several configurations are open, the lowest CODIGOCFGBEM is the one carried over.
    const QVariantList &cfg = aberta.Linhas.first();
    InsertPatCFGBem nova;
    nova.SetCodigoEmpresa(FCodigoEmpresa);
    nova.SetDataInicial(FDataReavaliacao);
    nova.SetCodigoBem(FCodigoBem);
    // The type, the configuration kind and the charge account come from the open configuration;
    // the value comes from the latest matching configuration found by ValorEncargosAtehAData.
    nova.SetTipoDepreciacao(int(Inteiro(cfg.at(1))));
    nova.SetTipoConfiguracao(int(Inteiro(cfg.at(2))));
    nova.SetContaCtbEncargo(cfg.at(3));
    nova.SetValorSocietario(FValorReavaliacao);
    nova.SetValorResidual(FValorResidual);
    // For units-produced, the new configuration stores life 0 and the given units. Any other type
    // stores the given life and 0 units.
    const bool producao = FTipoDepreciacao == tdUnidadesProduzidas;
    nova.SetVidaUtil(producao ? 0 : int(FVidaUtilReavaliacao));
    nova.SetProducaoMensalUnidades(producao ? FProducaoMensalUnidades : 0);
    nova.SetProducaoTotalUnidades(producao ? FProducaoTotalUnidades : 0);
    nova.ExecSQL();
    nova.Finalizar();
    // The revaluation row references the open configuration's code; the new configuration's code
    // is kept separately.
    FCodigoCFG = Inteiro(cfg.at(0));
    FCodigoCFGReavaliada = nova.GetCODIGOCFGBEM();
    // This runs after the insert, so the new configuration's start date is already in the table.
    TVexaServicos::AtualizarDataFinalCFGs(FCodigoBem);
}

// The change keeps the book's value: before and after it, what the book holds
// on the day before (the configurations' value less what write-offs took), with
// what it has charged on it.
void TVexaDPCustoAtribuido::GerarReavaliacaoCFG()
{
    // The code is assigned inside the argument list, so FCodigoReavaliacao is set before the
    // insert runs and is later used to tag the allocations. The old and new values are the same
    // rounded book value.
    Nutildb::ExecutarSQLDireto(
        QStringLiteral("insert into PATREAVALIACAO (CODIGOREAVALIACAO, CODIGOCFGBEM, DATA, VALORANTIGO, VALORNOVO, "
                       "VALORRESIDUALENCARGO) values (:pCODIGOREAVALIACAO, :pCODIGOCFGBEM, :pDATA, :pVALORANTIGO, "
                       ":pVALORNOVO, :pVALORRESIDUALENCARGO)"),
        QVariantList{FCodigoReavaliacao = TnDMSQLDataSet::PegarProximoCodigo(QStringLiteral("PATREAVALIACAO"),
                                                                             QStringLiteral("CODIGOREAVALIACAO"),
                                                                             QString()),
                     FCodigoCFG, FDataReavaliacao, Nutil::RoundValor(FValorDoLivro, 2),
                     Nutil::RoundValor(FValorDoLivro, 2), Nutil::RoundValor(FValorEncargosAtehAData, 2)});
}

void TVexaDPCustoAtribuido::GerarReavaliacaoAlocacoes()
{
    try {
        const auto gerador = TVexaFactoryGerador::GerarorReavaliacao();
        // The asset is read again after the inserts, so the generator sees the new configuration.
        FBem = TVexaRepositorioBem::BemPeloCodigo(FCodigoBem);
        // The spread amount is book less residual less charges: 100000 − 40000 − 55000 = 5000,
        // rounded to cents.
        gerador->Gerar(*FBem, FDataReavaliacao,
                       Nutil::RoundValor(FValorDoLivro - FValorResidual - FValorEncargosAtehAData, 2),
                       FCodigoReavaliacao);
        TVexaRepositorioBem::SalvarAlteracoes(*FBem);
    } catch (...) {
        // The error is raised again with the generation prefix, so Executar's handlers still
        // receive it.
        RelancarComContexto(QStringLiteral("Erro ao Gerar reavaliação:"));
    }
}
