/*
 * Sets up the CST PIS/COFINS replacement as a process whose panel parameters are bound into
 * FParams, and runs it through TVexaServicosDACON. The getters turn the raw parameters into what
 * the service takes: the period widened to whole months, the asset code trimmed and the choice
 * mapped to a TTipoCst. ValidarDado checks the period order after the framework's own checks.
 * Executar asks for confirmation, fills a TRecAtualizacaoCST, calls AtualizarCSTPisCofins,
 * refreshes the credit data module and reports the count; an EnErro becomes a message in the tree.
 */
#include "VexaDPAlterarCstPisCofins_U.h"

#include "EnErro.h"
#include "Ndialogs.h"
#include "Nutil.h"
#include "Nutildb.h"
#include "TnAcaoMenu.h"
#include "TnMsgTreeLista.h"
#include "TnPowerParam.h"

VEXA_REGISTRAR_PROCESSO(TVexaDPAlterarCstPisCofins);

// The asset parameter is optional. The choice list maps CST Pis, CST Cofins and Ambos to 1, 2 and
// 3, with 1 as the default, and GetTipoCst turns that number into the CST type.
TVexaDPAlterarCstPisCofins::TVexaDPAlterarCstPisCofins(QObject *parent)
    : TnDMPowerParam({.Caption = QStringLiteral("Alterar CST Pis e Cofins"),
                      .Selecao = QStringLiteral("CodigoEmpresa"),
                      .Acoes = {{.Categoria = QStringLiteral("50 Utilitários\\80 Dacon"),
                                 .Caption = QStringLiteral("Alterar CST Pis e Cofins"),
                                 .Ordem = 20,
                                 .Http = true}},
                      .Parametros = {Nparametros::Empresa(&FParams.pCodigoEmpresa),
                                     Nparametros::MesAno(&FParams.pPeriodoInicial,
                                                         {.Alias = QStringLiteral("pPeriodoInicial"),
                                                          .Caption = QStringLiteral("Período Inicial")}),
                                     Nparametros::MesAno(&FParams.pPeriodoFinal,
                                                         {.Alias = QStringLiteral("pPeriodoFinal"),
                                                          .Caption = QStringLiteral("Período Final")}),
                                     Nparametros::Bens(&FParams.pCodigoBem, {.Requerido = false}),
                                     Nparametros::Escolha(&FParams.pAlterar,
                                                          {.Alias = QStringLiteral("pAlterar"),
                                                           .Caption = QStringLiteral("Alterar"),
                                                           .Requerido = true,
                                                           .Lista = QStringLiteral("CST Pis=1;CST Cofins=2;Ambos=3"),
                                                           .Padrao = QStringLiteral("1")}),
                                     // Any whole number: credits that carry a code the table lacks
                                     // can still be given a valid one.
                                     Nparametros::Inteiro(
                                         &FParams.pCstAtual,
                                         {.Alias = QStringLiteral("pCstAtual"),
                                          .Caption = QStringLiteral("Valor Atual"),
                                          .Requerido = true,
                                          .Dicionario = QStringLiteral("CSTPISCOFINSENT"),
                                          .Invalido = QStringLiteral("'%1' não é um valor inteiro válido")}),
                                     Nparametros::Codigo(
                                         &FParams.pCstNova,
                                         {.Alias = QStringLiteral("pCstNova"),
                                          .Caption = QStringLiteral("Valor Novo"),
                                          .Requerido = true,
                                          .Dicionario = QStringLiteral("CSTPISCOFINS"),
                                          .Invalido = QStringLiteral("'%1' não é um valor inteiro válido")})},
                      .ExibirMensagens = true},
                     parent)
{
}

// The company code is narrowed from qint64 to int for the service record.
int TVexaDPAlterarCstPisCofins::GetCodigoEmpresa() const { return int(FParams.pCodigoEmpresa); }
int TVexaDPAlterarCstPisCofins::GetAlterar() const { return FParams.pAlterar; }
int TVexaDPAlterarCstPisCofins::GetCSTAtual() const { return FParams.pCstAtual; }
int TVexaDPAlterarCstPisCofins::GetCstNova() const { return FParams.pCstNova; }
// Trimmed, so spaces around the typed asset code do not reach the service.
QString TVexaDPAlterarCstPisCofins::GetCodigoBem() const { return FParams.pCodigoBem.trimmed(); }

QDate TVexaDPAlterarCstPisCofins::GetPeriodoInicial() const
{
    const QDate d = FParams.pPeriodoInicial;
    // Any day of the chosen month becomes day 1 of that month; an unset period stays a null date.
    return d.isValid() ? QDate(d.year(), d.month(), 1) : QDate();
}

QDate TVexaDPAlterarCstPisCofins::GetPeriodoFinal() const
{
    // The final period moves to its month's last day, so the whole month is included; an unset
    // period stays null.
    return FParams.pPeriodoFinal.isValid() ? Nutil::EndOfTheMonth(FParams.pPeriodoFinal) : QDate();
}

TTipoCst TVexaDPAlterarCstPisCofins::GetTipoCst() const
{
    // Any value other than 1 or 2, the listed 3 included, means both.
    switch (GetAlterar()) {
    case 1: return tcstPIS;
    case 2: return tcstCOFINS;
    default: return tcstAmbos;
    }
}

void TVexaDPAlterarCstPisCofins::ValidarDado()
{
    // The framework's checks run first, then the normalised bounds are compared, so the same month
    // as start and end passes.
    TnDMPowerParam::ValidarDado();
    if (GetPeriodoInicial() > GetPeriodoFinal())
        throw EnErro(QStringLiteral("Período inicial não pode ser maior que o período final!"));
}

// Under the job executor the question is a notice and the run goes on.
bool TVexaDPAlterarCstPisCofins::ConfirmacaoDoUsuario() const
{
    // True only for answer 0, "Sim".
    return Ndialogs::nMessageDlgAviso(
               QStringLiteral("Você está prestes a alterar as informações dos créditos DACON. Lembre-se que não há "
                              "como desfazer as alterações sem um Backup do banco de dados. Deseja realmente continuar?"),
               TnTipoDialogo::Confirmacao, {QStringLiteral("Sim"), QStringLiteral("Não")})
        == 0;
}

void TVexaDPAlterarCstPisCofins::Executar()
{
    TnDMPowerParam::Executar();
    // A refusal ends the run with an error message and no change.
    if (!ConfirmacaoDoUsuario()) {
        GetMsgTreeLista()->MsgTree(ntMsgErro, QStringLiteral("Cancelado pelo usuário"));
        return;
    }
    // The record carries the normalised values from the getters, not FParams as typed.
    TRecAtualizacaoCST rec;
    rec.Tipo = GetTipoCst();
    rec.CodigoEmpresa = GetCodigoEmpresa();
    rec.DataInicial = GetPeriodoInicial();
    rec.DataFinal = GetPeriodoFinal();
    rec.CstAtual = GetCSTAtual();
    rec.CstNova = GetCstNova();
    rec.Bens = GetCodigoBem();
    try {
        // The returned count is shown as the number of records changed.
        const int alterados = TVexaServicosDACON::AtualizarCSTPisCofins(rec);
        // Runs only after the service returned, so a failed update leaves the module unrefreshed.
        Nutildb::AtualizarDM(QStringLiteral("TVexaDMPATCREDITODACON"));
        GetMsgTreeLista()->MsgTree(ntMsgInformacao,
                                   QStringLiteral("Número de registros alterados: ") + QString::number(alterados));
        GetMsgTreeLista()->MsgTree(ntMsgConfirmacao, QStringLiteral("Concluído"));
    } catch (const EnErro &e) {
        GetMsgTreeLista()->MsgTree(ntMsgErro, QStringLiteral("Erro ao atualizar informações: ") + e.Mensagem());
    }
}
