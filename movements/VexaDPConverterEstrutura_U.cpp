/*
 * Validates and runs the conversion of one company at the end of a chosen year. Validation refuses
 * the run in two cases: the company's posted periods up to that 31 December, if it has any, do not
 * end exactly on it, or a conversion history row already exists for the company. Execution then
 * asks for confirmation. Inside one transaction it runs the converter from the next day, refreshes
 * the posting control and the fully-depreciated state as of the conversion date, and commits. The
 * processed count and the success message are written only after that.
 */
#include "VexaDPConverterEstrutura_U.h"

#include "EnErro.h"
#include "Ndialogs.h"
#include "Nutil.h"
#include "Nutildb.h"
#include "TVexaConversor.h"
#include "TVexaServicos.h"
#include "TnAcaoMenu.h"
#include "TnControleContabilizacaoPat.h"
#include "TnMsgTreeLista.h"
#include "TnPowerParam.h"
#include "TnTransacao.h"

VEXA_REGISTRAR_PROCESSO(TVexaDPConverterEstrutura);

TVexaDPConverterEstrutura::TVexaDPConverterEstrutura(QObject *parent)
    : TnDMPowerParam(
          {.Caption = QStringLiteral("Conversão de Estrutura"),
           .Selecao = QStringLiteral("CodigoEmpresa"),
           .Acoes = {{.Categoria = QStringLiteral("50 Utilitários\\130 Estrutura"),
                      .Caption = QStringLiteral("Conversão de Estrutura"),
                      .Ordem = 10}},
           .Parametros = {Nparametros::Empresa(&FParams.pCodigoEmpresa),
                          Nparametros::Escolha(
                              &FParams.pPeriodoConversao,
                              {.Alias = QStringLiteral("pPeriodoConversao"),
                               .Caption = QStringLiteral("Período para Conversão"),
                               .Requerido = true,
                               .Lista = QStringLiteral("2009=2009;2010=2010;2011=2011;2012=2012;2013=2013;2014=2014;"
                                                       "2015=2015;2016=2016;2017=2017"),
                               .Dica = QStringLiteral(
                                   "Utilize 2009 se for necessário fazer reavaliações em 2010, e 2010 se "
                                   "não for necessário.")})},
           .ExibirMensagens = true,
           .TransacaoPropria = true},
          parent)
{
}

// For example, "2017" gives 31/12/2017; text that does not read as a number falls back to 2010, so
// the date is 31/12/2010.
QDate TVexaDPConverterEstrutura::DataConversao(const QString &periodo)
{
    return QDate(int(Nutil::StrToIntDef(periodo, 2010)), 12, 31);
}

void TVexaDPConverterEstrutura::ValidarDado()
{
    TnDMPowerParam::ValidarDado();
    // The periods check runs before the history check, and either one stops validation with its
    // own EnErro.
    ValidarPeriodosApurados();
    ValidarConversao();
}

void TVexaDPConverterEstrutura::ValidarPeriodosApurados()
{
    const QDate data = DataConversao(FParams.pPeriodoConversao);
    const TResultadoSQL periodos = Nutildb::ConsultarSQL(
        QStringLiteral(
            "select DATAFINAL from PERIODOAPURADOPAT where CODIGOEMPRESA = :pCODIGOEMPRESA  and DATAFINAL <= "
            ":pDATAFINAL order by DATAFINAL "),
        QVariantList{FParams.pCodigoEmpresa, data});
    // Only the latest period ending on or before the date counts. With periods ending 31/12/2016
    // and 30/11/2017 and a date of 31/12/2017, the last row is 30/11/2017, so the run is refused.
    // A company with no such period passes.
    if (!periodos.Linhas.isEmpty() && periodos.Linhas.last().value(0).toDate() != data)
        throw EnErro(QStringLiteral("É necessário que a apuração do sistema anterior esteja efetuada até a data da "
                                    "conversão!"));
}

void TVexaDPConverterEstrutura::ValidarConversao()
{
    // Any history row for the company refuses the run, so each company is converted at most once.
    if (!Nutildb::ConsultarSQL(QStringLiteral("select 1 from PATHISTORICOCONVERSAO where CODIGOEMPRESA = :E"),
                               QVariantList{FParams.pCodigoEmpresa})
             .Linhas.isEmpty())
        throw EnErro(QStringLiteral("A empresa selecionada já foi convertida."));
}

void TVexaDPConverterEstrutura::ConfirmarOperacao()
{
    // Irreversible: only "Sim" goes on (a closed box cancels too). Under the job
    // executor the question is a notice and the run goes on.
    if (Ndialogs::nMessageDlgAviso(QStringLiteral("Este processo é irreversível, salvo backup. Tem certeza que deseja "
                                                  "executar o mesmo?"),
                                   TnTipoDialogo::Informacao, {QStringLiteral("Sim"), QStringLiteral("Não")}) != 0)
        throw EnErro(QStringLiteral("Cancelado pelo usuário!"));
}

void TVexaDPConverterEstrutura::Executar()
{
    TnDMPowerParam::Executar();
    // The question comes after validation, so a refused run never asks it.
    ConfirmarOperacao();
    const int empresa = int(FParams.pCodigoEmpresa);
    const QDate data = DataConversao(FParams.pPeriodoConversao);
    // The assets start the day after the conversion date: for 2017, on 01/01/2018.
    const QDate inicio = data.addDays(1);
    TVexaConversor conversor(empresa, QString(), inicio);
    {
        // The conversion, the control refresh and the fully-depreciated update commit together; an
        // exception from any of them skips Commit.
        TnTransacao transacao;
        conversor.Executar(inicio);
        ControleContabilizacaoPat().Atualizar();
        // The date passed here is the conversion date itself, not the start date.
        TVexaServicos::AtualizarTotalmenteDepreciados(empresa, data);
        transacao.Commit();
    }
    // Messages are written outside the transaction's block, so they appear only after Commit has
    // returned.
    GetMsgTreeLista()->MsgTree(ntMsgConfirmacao, QStringLiteral("Total de itens processados: ") +
                                                     QString::number(conversor.ListaProcessados().size()));
    GetMsgTreeLista()->MsgTree(ntMsgConfirmacao, QStringLiteral("Convertido com sucesso"));
}
