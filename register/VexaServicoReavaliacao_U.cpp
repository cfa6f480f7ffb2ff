/*
 * Revalues an asset's fair-value configuration (TIPOCONFIGURACAO 2). Reavaliar stores the company
 * and asset, then takes the date, value and useful life from a dialog on the desktop or from its
 * arguments in the web-server executable. RealizarNovaConfiguracao then validates under the guard,
 * closes the latest fair-value row, inserts the new one carrying the accumulated charges, and
 * regenerates the charges, all in one transaction. The steps depend on this order: ValidarOperacao
 * sets FDataUltimaValorJusto, which the close and the insert use. Falhar either raises or stores
 * the text in FMensagemErro, which is checked after validation.
 */
#include "VexaServicoReavaliacao_U.h"

#include "Abort.h"
#include "EnErro.h"
#include "Ndialogs.h"
#include "Nmodos.h"
#include "Nutil.h"
#include "Nutildb.h"
#include "Nparametros.h"
#include "TVexaServicos.h"
#include "TnDeclaracaoProcesso.h"
#include "TnPowerParam.h"
#include "TnTransacao.h"
#include "Utilitarios.h"
#include "VexaContabilizacaoMovimento.h"

TVexaServicoReavaliacao::~TVexaServicoReavaliacao()
{
    DesRegistrarUtilitarios(this);
}

TVexaServicoReavaliacao &TVexaServicoReavaliacao::ServicoReavaliacao()
{
    return Utilitarios::Obter<TVexaServicoReavaliacao>();
}

QString TVexaServicoReavaliacao::Reavaliar(int codigoEmpresa, double codigoBem, const QDate &data, double valor,
                                           int vidaUtil)
{
    // Cleared so that a previous call's error is not returned again.
    FMensagemErro.clear();
    FCodigoEmpresa = codigoEmpresa;
    FCodigoBem = codigoBem;
    // On the desktop the date, value and life arguments are ignored, and errors surface as
    // exceptions, so the text returned is empty.
    if (!Nmodos::EhHttpExe()) {
        if (ColetarDados())
            RealizarNovaConfiguracao();
        return QString();
    }
    FDataReav = data;
    FValorReav = valor;
    FVidaUtilReav = vidaUtil;
    RealizarNovaConfiguracao();
    return FMensagemErro;
}

QList<TnParametro> TVexaServicoReavaliacao::Parametros(TParams *p)
{
    // Without p the items only describe themselves; with p each one points at its member of *p.
    const auto membro = [p](auto TParams::*m) -> TnMembroParam {
        if (p)
            return &(p->*m);
        return {};
    };
    return {
        Nparametros::MesAno(p ? &p->pData : nullptr,
                            {.Alias = QStringLiteral("pData"),
                             .Caption = QStringLiteral("Data Reavaliação"),
                             .Dica = QStringLiteral("Informe a data inicial para a reavaliação")}),
        Nparametros::Numero(membro(&TParams::pValor), {.Alias = QStringLiteral("pValor"),
                                                       .Caption = QStringLiteral("Valor Reavaliação"),
                                                       .Requerido = true,
                                                       .Dica = QStringLiteral("Informe o valor para a reavaliação"),
                                                       .Dicionario = QStringLiteral("DICVALOR")}),
        Nparametros::Inteiro(membro(&TParams::pVidaUtil),
                             {.Alias = QStringLiteral("pVidaUtil"),
                              .Caption = QStringLiteral("Vida Útil"),
                              .Requerido = true,
                              .Dica = QStringLiteral("Informe a vida útil para a reavaliação"),
                              .Dicionario = QStringLiteral("DICNUMERICO")}),
    };
}

bool TVexaServicoReavaliacao::ColetarDados()
{
    TnPowerParam painel;
    painel.Caption = QStringLiteral("Informações para Reavaliação");
    // The first, unbound call only declares the items on the panel. After OK the second call binds
    // them to `valores`, and Vincular copies the panel's entries into it.
    Nparametros::Declarar(painel, Parametros());
    TnPedidoModal pedido(QStringLiteral("Informações para Reavaliação"), &painel);
    pedido.Largura = 350;
    pedido.Altura = 150;
    if (Ndialogs::ExibirModal(pedido) != mrOk)
        return false;
    TParams valores;
    QList<Nparametros::TnValorPadrao> padroes;
    Nparametros::Vincular(painel, Parametros(&valores), padroes);
    FDataReav = valores.pData;
    FValorReav = valores.pValor;
    FVidaUtilReav = int(valores.pVidaUtil);
    return true;
}

void TVexaServicoReavaliacao::Falhar(const QString &texto)
{
    // In the web executable execution goes on after the text is stored, so callers check
    // FMensagemErro before writing.
    if (Nmodos::EhHttpExe())
        FMensagemErro = texto;
    else
        throw EnErro(texto);
}

void TVexaServicoReavaliacao::ValidarOperacao(const VexaContabilizacaoMovimento::TGravacaoGuardada &guarda)
{
    // The latest start among the asset's fair-value rows; with none, the null result becomes an
    // invalid date.
    const TResultadoSQL r = Nutildb::ConsultarSQL(
        QStringLiteral("select max(DATAINICIAL) from PATCFGBEM where CODIGOEMPRESA = :pEmpresa and "
                       "CODIGOBEM = :pCodigoBem and TIPOCONFIGURACAO = 2"),
        {FCodigoEmpresa, qint64(FCodigoBem)});
    FDataUltimaValorJusto = r.Linhas.value(0).value(0).toDate();
    if (!FDataUltimaValorJusto.isValid())
        Falhar(QStringLiteral("Impossível reavaliar, o bem não possui configuração justa!"));
    else if (!FDataReav.isValid() || FDataUltimaValorJusto > FDataReav)
        Falhar(QStringLiteral("Impossível reavaliar, existe uma reavaliação com data superior a informada!"));
    // The latest fair-value row would end before its own start.
    else if (FDataUltimaValorJusto == FDataReav)
        Falhar(QStringLiteral("Impossível reavaliar, já existe uma configuração justa na data informada!"));
    else
        // The charges are written anew from the first of the month, in every
        // branch the asset lies in from then on.
        try {
            // A revaluation on 2024-06-15 is checked from 2024-06-01, the same date the charges
            // are regenerated from.
            guarda.Verificar({.Data = Nutil::StartOfTheMonth(FDataReav),
                              .Alocacoes = {.Bens = {qint64(FCodigoBem)}},
                              .MensagemContabilizado = QStringLiteral("Não é possível incluir a configuração pois "
                                                                      "existem períodos contabilizados após a data "
                                                                      "inicial da mesma")});
        } catch (const EnErro &e) {
            // Routed through Falhar, so the web executable gets the text while the desktop raises
            // it again.
            Falhar(e.Mensagem());
        }
}

void TVexaServicoReavaliacao::EncerrarConfiguracaoAtual()
{
    // A revaluation on 2024-06-15 closes the row that started on FDataUltimaValorJusto on
    // 2024-06-14.
    Nutildb::ExecutarSQLDireto(
        QStringLiteral("update PATCFGBEM set DATAFINAL = :pFinal where CODIGOBEM = :pCodigoBem and "
                       "DATAINICIAL = :pInicial and TIPOCONFIGURACAO = 2"),
        {FDataReav.addDays(-1), qint64(FCodigoBem), FDataUltimaValorJusto});
}

void TVexaServicoReavaliacao::CriarNovaConfiguracao()
{
    const qint64 bem = qint64(FCodigoBem);
    // The new row keeps the depreciation type of the row being closed; when no row is found, this
    // is 0.
    FTipoDepreciacao = Nutildb::ConsultarSQL(QStringLiteral("select TIPODEPRECIACAO from PATCFGBEM where CODIGOBEM = "
                                                            ":pCodigoBem and DATAINICIAL = :pInicial and "
                                                            "TIPOCONFIGURACAO = 2"),
                                             {bem, FDataUltimaValorJusto})
                           .Linhas.value(0)
                           .value(0)
                           .toInt();
    // Charges of kinds 1 and 6 of that type ending before the revaluation date, rounded to 2
    // places, become the new row's VALORRESIDUAL; with no such charges the sum is 0.
    FValorEncargoAcumulado =
        Nutil::RoundValor(Nutildb::ConsultarSQL(
                              QStringLiteral("select sum(VALOR) from PATENCCONTACONTABIL where CODIGOBEM = :pCodigoBem "
                                             "and TIPOCONFIGURACAO = 2 and TIPODEPRECIACAO = :pTipo and "
                                             "TIPOENCARGO in (1, 6) and DATAFINAL < :pData"),
                              {bem, FTipoDepreciacao, FDataReav})
                              .Linhas.value(0)
                              .value(0)
                              .toDouble(),
                          2);
    // The new row's code comes from the GEN_CODIGOCFGBEM generator; it starts on the revaluation
    // date with the value rounded to 2 places.
    Nutildb::ExecutarSQLDireto(
        QStringLiteral("insert into PATCFGBEM (CODIGOCFGBEM, CODIGOEMPRESA, CODIGOBEM, TIPODEPRECIACAO, "
                       "TIPOCONFIGURACAO, DATAINICIAL, VALORSOCIETARIO, VIDAUTIL, VALORRESIDUAL) values (")
            + Nutildb::GetGenCommand(QStringLiteral("GEN_CODIGOCFGBEM"))
            + QStringLiteral(", :pEmpresa, :pCodigoBem, :pTipo, 2, :pData, :pValor, :pVida, :pAcumulado)"),
        {FCodigoEmpresa, bem, FTipoDepreciacao, FDataReav, Nutil::RoundValor(FValorReav, 2), FVidaUtilReav,
         FValorEncargoAcumulado});
}

void TVexaServicoReavaliacao::RealizarNovaConfiguracao()
{
    // The new configuration and the charges regenerated from it commit together,
    // under the company's charge lock taken before the posted months are read:
    // a refusal or a failed regeneration leaves nothing written.
    TnTransacao t;
    try {
        ValidarOperacao(VexaContabilizacaoMovimento::TGravacaoGuardada(FCodigoEmpresa));
        // A refusal in the web executable leaves its text and returns before anything is written.
        if (!FMensagemErro.isEmpty())
            return;
        EncerrarConfiguracaoAtual();
        CriarNovaConfiguracao();
    } catch (...) {
        // The message is taken first, while the caught exception is still the current one.
        const QString erro = TextoDoErro();
        t.RollBack();
        Falhar(QStringLiteral("Problemas ao efetuar reavaliação: ") + erro);
        return;
    }
    try {
        TVexaServicos::RegerarEncargos(qint64(FCodigoBem), Nutil::StartOfTheMonth(FDataReav));
        t.Commit();
    } catch (...) {
        const QString erro = TextoDoErro();
        t.RollBack();
        // The two prefixes tell whether the configuration or the charge regeneration failed.
        Falhar(QStringLiteral("Problemas ao regerar encargos: ") + erro);
    }
}
