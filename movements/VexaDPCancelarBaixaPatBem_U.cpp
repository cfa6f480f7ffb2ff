/*
 * Registers the cancellation of an asset's write-off, built on TVexaDPCancelarOperacaoBem, whose
 * helpers give the company and asset parameters, the operation code, the date lookup and the
 * shared cancellation flow. ValidarDado first confirms that the operation is a write-off of the
 * chosen asset, keeping its date in FDataBaixa. It then hands a check closure to
 * VerificarCancelamentoPreviamente. Executar runs TVexaServicosBaixa::CancelarBaixa and a refresh
 * of the write-off query through ExecutarCancelamento, with an error prefix and a success message.
 */
#include "VexaDPCancelarBaixaPatBem_U.h"

#include "EnErro.h"
#include "Nutildb.h"
#include "Nutilform.h"
#include "TVexaDMControleApuracao.h"
#include "TVexaServicos.h"
#include "TVexaServicosBaixa.h"
#include "TnAcaoMenu.h"
#include "TnDM.h"
#include "TnPowerParam.h"
#include "VexaLeituraEncargos.h"

VEXA_REGISTRAR_PROCESSO(TVexaDPCancelarBaixaPatBem);

TVexaDPCancelarBaixaPatBem::TVexaDPCancelarBaixaPatBem(QObject *parent)
    : TVexaDPCancelarOperacaoBem(
          {.Caption = QStringLiteral("Cancelar Baixa Bem"),
           .Acoes = {{.Categoria = QStringLiteral("30 Movimentos\\30 Baixas"),
                      .Caption = QStringLiteral("Cancelar Baixa"),
                      .Ordem = 20}},
           .Parametros = {ParametroEmpresa(FParams),
                          ParametroBem(FParams, {.Caption = QStringLiteral("Chave do Laçamento"), .Requerido = true}),
                          Nparametros::Codigo(&FParams.pCodigoControleBaixa,
                                              {.Alias = QStringLiteral("pCodigoControleBaixa"),
                                               .Caption = QStringLiteral("Baixa"),
                                               .Requerido = true,
                                               .Dicionario = QStringLiteral("CODIGOCONTROLEBAIXA"),
                                               .CampoLookup = QStringLiteral("CODIGOCONTROLEOPERACAO")})}},
          parent)
{
}

void TVexaDPCancelarBaixaPatBem::ValidarDado()
{
    TnDMPowerParam::ValidarDado();
    ValidarBemDaEmpresa();
    // This must run before the closure, because ValidarPeriodoApuradoAposABaixa inside it reads
    // the FDataBaixa set here.
    ValidaCodigoControleBaixa();
    // The check date comes from its own query of DATABAIXA by operation code. It is separate from
    // FDataBaixa, which only the apuration check uses.
    const QDate data = DataDaOperacao(
        QStringLiteral("select DATABAIXA from PATBAIXABEMCONTACONTABIL where CODIGOCONTROLEBAIXA = :OPERACAO"));
    // The day's last operation may be cancelled whatever shares its day. An
    // apuration run and a residual value change or revaluation take the charge
    // lock too: they are read again there.
    VerificarCancelamentoPreviamente([this, data]() -> TVerificacaoGravacao {
        ValidarPeriodoApuradoAposABaixa();
        RecusarCustoAtribuidoApos(data, QStringLiteral("Não é possível cancelar a baixa pois existem custos "
                                                       "atribuídos após a data da mesma!"));
        // The posting check covers the allocations recorded for this write-off's operation code.
        // The movement check names the same operation as the day's operation.
        return {.Data = data,
                .Alocacoes = {.Alocacoes = TVexaServicosBaixa::AlocacoesDaBaixa(GetCodigoControle())},
                .MensagemContabilizado = QStringLiteral("Não é possível cancelar baixar o bem pois existem períodos "
                                                        "contabilizados após a data da baixa!"),
                .Movimentos = {{.Bem = GetCodigoBem(),
                                .Data = data,
                                .Mensagem = QStringLiteral("Não é possivel cancelar a baixa pois o bem possui "
                                                           "movimentação após a mesma."),
                                .OperacaoDoDia = GetCodigoControle()}}};
    });
}

void TVexaDPCancelarBaixaPatBem::ValidaCodigoControleBaixa()
{
    const TResultadoSQL r = Nutildb::ConsultarSQL(
        QStringLiteral("select B.CODIGOBAIXABEMCONTACONTABIL, B.DATABAIXA from Patbaixabemcontacontabil B join "
                       "PATBEMCONTACONTABIL P on P.CODIGOBEMCONTACONTABIL = B.CODIGOBEMCONTACONTABIL where "
                       "P.CODIGOBEM = :pCodigoBem and B.CODIGOCONTROLEBAIXA = :pControleBaixa "
                       "order by B.CODIGOBAIXABEMCONTACONTABIL"),
        QVariantList{GetCodigoBem(), GetCodigoControle()});
    // Ownership is proved by the join. A write-off whose allocations belong to another asset
    // yields no row and this message. Several allocations can match; ordered by their code, the
    // first row's date is kept.
    if (r.Linhas.isEmpty())
        throw EnErro(QStringLiteral("O código da baixa selecionado não corresponde a uma baixa do Bem Selecionado!"));
    FDataBaixa = VexaLeituraEncargos::Data(r.Linhas.first().at(1));
}

void TVexaDPCancelarBaixaPatBem::ValidarPeriodoApuradoAposABaixa()
{
    // Any apuration period the control module finds after the write-off date refuses the
    // cancellation.
    if (ControleApuracao().CarregarPosterior(GetCodigoEmpresa(), FDataBaixa, false))
        throw EnErro(QStringLiteral("Não é possível cancelar a baixa pois existem períodos apurados após a data da "
                                    "mesma!"));
}

void TVexaDPCancelarBaixaPatBem::AtualizarDMConsultaControleBaixa()
{
    // CriarDM may give no module, in which case nothing is refreshed.
    if (TnDM *consulta = Nutilform::CriarDM(QStringLiteral("TVexaDCPATCONTROLEBAIXA")))
        consulta->Refresh();
}

void TVexaDPCancelarBaixaPatBem::Executar()
{
    TnDMPowerParam::Executar();
    // Inside the step the service call comes before the refresh, so a failing cancellation leaves
    // the query untouched.
    ExecutarCancelamento(
        [this] {
            TVexaServicosBaixa::CancelarBaixa(GetCodigoBem(), GetCodigoControle());
            AtualizarDMConsultaControleBaixa();
        },
        QStringLiteral("Erro ao cancelar a baixa: "), QStringLiteral("Baixa cancelada com sucesso!"));
}
