/*
 * Writes off an asset, either from the parameter panel (ValidarDado, then Executar) or from
 * another process through Baixar. Both paths check that the asset belongs to the company and load
 * the asset's current figures into FFiguras. They then derive the quantity and value from those
 * figures and run the early date checks. Finally Efetuar calls the write-off service and sends
 * success, or an EnErro failure, to the message tree. FUltimaOperacao carries the operation number
 * out of Efetuar so that Baixar can return it.
 */
#include "VexaDPBaixarPatBem_U.h"

#include "Abort.h"
#include "EnErro.h"
#include "EnParam.h"
#include "ErroServico.h"
#include "Nmodos.h"
#include "Nutil.h"
#include "Nutildb.h"
#include "Nutilform.h"
#include "TVexaServicos.h"
#include "TVexaServicosBaixa.h"
#include "TnAcaoMenu.h"
#include "TnMsgTreeLista.h"
#include "TnPowerParam.h"

VEXA_REGISTRAR_PROCESSO(TVexaDPBaixarPatBem);

TVexaDPBaixarPatBem::TVexaDPBaixarPatBem(QObject *parent)
    : TnDMPowerParam(
          {.Caption = QStringLiteral("Baixar Bem"),
           .Acoes = {{.Categoria = QStringLiteral("30 Movimentos\\30 Baixas"),
                      .Caption = QStringLiteral("Baixar Bem"),
                      .Ordem = 10},
                     {.Categoria = QStringLiteral("01 Movimentos\\07 Baixas\\"),
                      .Caption = QStringLiteral("Baixar Bem"),
                      .Modulos = {4}}},
           .Parametros =
               {Nparametros::Empresa(&FParams.pCodigoEmpresa,
                                     {.Requerido = false,
                                      .Dicionario = QStringLiteral("CodigoEmpresa"),
                                      .Invalido = QStringLiteral("Valor inválido para o parâmetro pCodigoEmpresa")}),
                Nparametros::Bem(&FParams.pCodigoBem,
                                 {.Requerido = true,
                                  .Dica = QStringLiteral("Informe qual bem deve ser baixado"),
                                  .Invalido = QStringLiteral("Valor inválido para o parâmetro pCodigoBem")}),
                Nparametros::Escolha({}, {.Alias = QStringLiteral("pTipoBaixa"),
                                          .Caption = QStringLiteral("Tipo Baixa"),
                                          .Requerido = true,
                                          .Lista = QStringLiteral("Perda=2;Venda=3;Devolução=7;"),
                                          .Dica = QStringLiteral("Informe qual o tipo da baixa do bem")}),
                Nparametros::Escolha(&FParams.pBaixa, {.Alias = QStringLiteral("pBaixa"),
                                                       .Caption = QStringLiteral("Baixa"),
                                                       .Requerido = true,
                                                       .Lista = QStringLiteral("Total=1;Parcial Quantidade=2"),
                                                       .Padrao = QStringLiteral("1"),
                                                       .Dica = QStringLiteral("Informe qual a forma de baixa do bem")}),
                Nparametros::Data(&FParams.pDataBaixa,
                                  {.Alias = QStringLiteral("pDataBaixa"),
                                   .Caption = QStringLiteral("Data Baixa"),
                                   .Dica = QStringLiteral("Informe a data em que o bem deve ser baixado")}),
                Nparametros::Inteiro(&FParams.pQuantidade,
                                     {.Alias = QStringLiteral("pQuantidade"),
                                      .Caption = QStringLiteral("Quantidade"),
                                      .Dica = QStringLiteral("Informe a quantidade do bem a ser baixada"),
                                      .Dicionario = QStringLiteral("dicInteiro6")}),
                Nparametros::Memo({}, {.Alias = QStringLiteral("pSumaria"),
                                       .Caption = QStringLiteral("Sumária"),
                                       .Requerido = true,
                                       .Dica = QStringLiteral("Informe a sumária da baixa")}),
                Nparametros::Numero({}, {.Alias = QStringLiteral("pValor")}),
                Nparametros::Numero(
                    &FParams.pChaveLctoFisSai,
                    {.Alias = QStringLiteral("pChaveLctoFisSai"),
                     .Caption = QStringLiteral("Chave do lancamento fiscal de saída"),
                     .Dica = QStringLiteral(
                         "Utilize-se desta caso queira vincular automaticamente a baixa do bem a uma nota "
                         "fiscal de saída do fiscal")})},
           .ExibirMensagens = true,
           .TransacaoPropria = true},
          parent)
{
    // These are filled by code or by callers, not typed. pQuantidade and pValor are set in
    // ValidarDado, and pBaixa keeps its default 1 (total) unless it is set otherwise.
    for (const char *oculto : {"pBaixa", "pQuantidade", "pValor", "pChaveLctoFisSai"})
        Param(QLatin1String(oculto))->SetVisible(false);
}

void TVexaDPBaixarPatBem::DepoisConfigurar(QObject *form)
{
    TnDMPowerParam::DepoisConfigurar(form);
    // The 100-character limit on the summary applies only outside web mode.
    if (!Nmodos::EhWeb())
        Param(QStringLiteral("pSumaria"))->TamanhoMaximo = 100;
}

qint64 TVexaDPBaixarPatBem::GetCodigobem() const
{
    return FParams.pCodigoBem;
}

void TVexaDPBaixarPatBem::ValidarDado()
{
    TnDMPowerParam::ValidarDado();
    // The company may come from the selection, but one must be given.
    if (Param(QStringLiteral("pCodigoEmpresa"))->Vazio())
        throw EnErro(QStringLiteral("Valor inválido para o parâmetro pCodigoEmpresa"));
    // The request holds only what the checks need: company, asset, total or partial, date and
    // quantity.
    const IBaixaInfo pedido{.CodigoEmpresa = int(FParams.pCodigoEmpresa),
                            .CodigoBem = FParams.pCodigoBem,
                            .Baixa = int(FParams.pBaixa),
                            .DataBaixa = FParams.pDataBaixa,
                            .Quantidade = double(FParams.pQuantidade)};
    VerificarBem(pedido);
    // The completed figures are written back into the hidden parameters, because Executar builds
    // its request from the panel's values. For example, a total write-off of allocations holding 5
    // units sets pQuantidade to 5.
    Param(QStringLiteral("pQuantidade"))->SetAsString(QString::number(QuantidadeBaixa(pedido)));
    Param(QStringLiteral("pValor"))->SetAsFloat(ValorBaixa(pedido));
    // The date is checked last, after the asset's figures have been read.
    VerificarDataPreviamente(pedido);
}

void TVexaDPBaixarPatBem::VerificarBem(const IBaixaInfo &pedido)
{
    // An asset of another company is refused before any of its figures are read.
    TVexaServicos::VerificaSeBemPertenceEmpresa(pedido.CodigoBem, pedido.CodigoEmpresa);
    // This must precede QuantidadeBaixa and ValorBaixa, which both read FFiguras.
    CarregarDadosAtuaisBem(pedido);
    // The value follows the quantity: a quantity below one is refused on its own item.
    if (pedido.Baixa != 1 && pedido.Quantidade <= 0)
        throw EnParam(QStringLiteral("pQuantidade"), QStringLiteral("A quantidade da baixa deve ser maior que zero."));
}

void TVexaDPBaixarPatBem::VerificarDataPreviamente(const IBaixaInfo &pedido) const
{
    TVexaServicosBaixa::VerificarDataPreviamente(pedido.CodigoEmpresa, pedido.CodigoBem, pedido.DataBaixa);
}

// What the write-off takes of the asset's current allocations: all of them, or
// the quantity asked, each allocation at its own unit value.
void TVexaDPBaixarPatBem::CarregarDadosAtuaisBem(const IBaixaInfo &pedido)
{
    // Baixa 1 asks for every allocation; any other value passes on the quantity asked.
    FFiguras = TVexaServicosBaixa::FigurasBaixa(pedido.CodigoBem, pedido.Baixa == 1, pedido.Quantidade);
}

int TVexaDPBaixarPatBem::QuantidadeBaixa(const IBaixaInfo &pedido) const
{
    // A total write-off uses the loaded quantity, a partial one the quantity asked; both are
    // truncated to int, so 2.9 becomes 2.
    return pedido.Baixa == 1 ? int(FFiguras.Quantidade) : int(pedido.Quantidade);
}

// A partial write-off of allocations without quantity hands over 0; the
// services then refuse the quantity.
double TVexaDPBaixarPatBem::ValorBaixa(const IBaixaInfo &) const
{
    // The argument is ignored: the value comes from the last CarregarDadosAtuaisBem, so this must
    // follow VerificarBem for the same request.
    return FFiguras.Valor;
}

void TVexaDPBaixarPatBem::Executar()
{
    TnDMPowerParam::Executar();
    // The request is built inside Efetuar's try, so a failure while building it is reported like a
    // failure of the write-off.
    Efetuar(GetCodigobem(), [this] { return TBaixaFactory::npqPowerParamToBaixaInfo(npqPowerParam); },
            FParams.pChaveLctoFisSai);
}

qint64 TVexaDPBaixarPatBem::Baixar(const IBaixaInfo &pedido, qint64 chaveLctoFisSai)
{
    // A typed request passes through no panel check, so a zero company is refused here.
    if (pedido.CodigoEmpresa == 0)
        throw EnErro(QStringLiteral("Valor inválido para o parâmetro pCodigoEmpresa"));
    VerificarBem(pedido);
    // Completed as the panel hands its request over: a total write-off takes
    // the allocation's quantity itself, the value follows the quantity.
    IBaixaInfo info = pedido;
    // A total write-off sends quantity 0, and a partial one sends the truncated quantity (3.7 is
    // sent as 3.0).
    info.Quantidade = pedido.Baixa == 1 ? 0 : double(QuantidadeBaixa(pedido));
    info.Valor = ValorBaixa(pedido);
    // The date checks run on the completed copy.
    VerificarDataPreviamente(info);
    // The lambda refers to the local info, which lives until Efetuar returns; the lambda is only
    // called inside Efetuar.
    Efetuar(pedido.CodigoBem,
            [&info] {
                // A negative value is raised inside Efetuar's try, so it takes the same path with
                // context as a service error.
                if (info.Valor < 0)
                    throw ErroServico(QStringLiteral("Valor inválido para o parâmetro pValor"));
                return info;
            },
            chaveLctoFisSai);
    // The result is 0 when the write-off failed, because Efetuar clears the number and sets it
    // only after the service returns.
    return FUltimaOperacao;
}

void TVexaDPBaixarPatBem::Efetuar(qint64 bem, const std::function<IBaixaInfo()> &pedido, qint64 chaveLctoFisSai)
{
    // Cleared so that a failed run does not leave the previous operation's number.
    FUltimaOperacao = 0;
    try {
        try {
            // The service is the transaction (or the savepoint of the caller's).
            FUltimaOperacao = TVexaServicosBaixa::EfetuarBaixa(bem, pedido(), chaveLctoFisSai);
        } catch (...) {
            // This rethrows with the prefix. Only an EnErro is caught below; any other exception
            // leaves this method, and the success messages are skipped.
            RelancarComContexto(QStringLiteral("Ocorreu um erro ao executar a baixa: "));
        }
        // Reached only when the service returned.
        GetMsgTreeLista()->MsgTree(ntMsgConfirmacao, QStringLiteral("Baixa realizada com sucesso!"));
        GetMsgTreeLista()->MsgTree(ntMsgInformacao,
                                   QStringLiteral("Código do Controle da Baixa: ") + QString::number(FUltimaOperacao));
        GetMsgTreeLista()->MsgTree(ntMsgInformacao, TVexaServicos::IdentificacaoBem(bem));
    } catch (const EnErro &e) {
        GetMsgTreeLista()->MsgTree(ntMsgErro, e.Mensagem());
    }
    // The named data module is refreshed only when a form is open.
    if (TemForm())
        Nutildb::AtualizarDM(QStringLiteral("TVexaDMPATCREDITODACON"));
}
