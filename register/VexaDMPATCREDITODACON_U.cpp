/*
 * Declares two table modules over PATCREDITODACON that share the instalment columns from
 * CamposParcela, where every visible column except the two CST codes is read-only. The first is
 * linked as the embedded detail under a credit rule and also offers a recalculation: it asks for a
 * start period, refuses when accounting periods are posted after it, and regenerates the current
 * asset's credits in one transaction before reloading. The second is a query grid with its own
 * key, column list and ordering, and no SEQ in the key.
 */
#include "VexaDMPATCREDITODACON_U.h"

#include "EnErro.h"
#include "NbloqueioBem.h"
#include "Ndialogs.h"
#include "Nmodos.h"
#include "Nutil.h"
#include "TVexaServicosDACON.h"
#include "TnAction.h"
#include "TnClientDataSet.h"
#include "TnControleContabilizacaoPat.h"
#include "TnDMConexao.h"
#include "TnDefinicaoCampo.h"
#include "TnField.h"
#include "TnSelecao.h"
#include "TnTransacao.h"

namespace VexaCreditoDacon {

// The instalment columns as both modules show them.
QList<TnCampoTabela> CamposParcela()
{
    // Money columns show two decimals with thousands separators.
    const QString dinheiro = QStringLiteral("#,##0.00");
    // Written by the credit services only.
    const auto somenteLeitura = [](TnDefinicaoCampo &d) { d.SomenteLeitura = true; };
    return {
        {.Campo = QStringLiteral("CODIGOBEM"), .Visivel = false},
        {.Campo = QStringLiteral("SEQ"), .Visivel = false},
        {.Campo = QStringLiteral("CODIGOESTAB"), .Rotulo = QStringLiteral("Filial"), .Ajustar = somenteLeitura},
        {.Campo = QStringLiteral("PARCELA"),
         .Rotulo = QStringLiteral("Número Parcela"),
         .Dica = QStringLiteral("Número da parcela dos créditos"),
         .Ajustar = somenteLeitura},
        {.Campo = QStringLiteral("PERIODO"),
         .Rotulo = QStringLiteral("Período"),
         .Dica = QStringLiteral("Período ao qual a parcela dos créditos refere-se"),
         .Dicionario = QStringLiteral("DICDATAMESANO"),
         .Ajustar = somenteLeitura},
        {.Campo = QStringLiteral("VALOROPERACAO"), .Rotulo = QStringLiteral("Valor Operação"),
         .FormatoExibicao = dinheiro,
         .Ajustar = somenteLeitura},
        {.Campo = QStringLiteral("QUOTAMENSAL"),
         .Rotulo = QStringLiteral("Base Cálculo"),
         .Dica = QStringLiteral("Quota mensal do valor usado para cálculo dos créditos PIS e COFNS"),
         .FormatoExibicao = dinheiro,
         .Ajustar = somenteLeitura},
        {.Campo = QStringLiteral("VALORPIS"),
         .Rotulo = QStringLiteral("Crédito PIS"),
         .Dica = QStringLiteral("Valor do crédito relativo ao imposto PIS"),
         .FormatoExibicao = dinheiro,
         .Ajustar = somenteLeitura},
        {.Campo = QStringLiteral("VALORCOFINS"),
         .Rotulo = QStringLiteral("Crédito COFINS"),
         .Dica = QStringLiteral("Valor do crédito relativo ao imposto COFINS"),
         .FormatoExibicao = dinheiro,
         .Ajustar = somenteLeitura},
        {.Campo = QStringLiteral("CDSITUATRIBUTPIS"),
         .Rotulo = QStringLiteral("CST PIS"),
         .Dica = QStringLiteral("Informe o código da situação tributária do bem para PIS"),
         .FormatoExibicao = QStringLiteral("00"),
         .Dicionario = QStringLiteral("CSTPISCOFINSENT")},
        {.Campo = QStringLiteral("CDSITUATRIBUTCOFINS"),
         .Rotulo = QStringLiteral("CST COFINS"),
         .Dica = QStringLiteral("Informe o código da situação tributária do bem para COFINS"),
         .FormatoExibicao = QStringLiteral("00"),
         .Dicionario = QStringLiteral("CSTPISCOFINSENT")},
    };
}

} // namespace VexaCreditoDacon

// Ordered by CODIGOBEM;SEQ first, matching the CODIGOBEM;SEQ link the rule module uses to embed
// these rows.
TVexaDMPATCREDITODACON::TVexaDMPATCREDITODACON(QObject *parent)
    : TnDMTabela({.Tabela = QStringLiteral("PATCREDITODACON"),
                  .Caption = QStringLiteral("Detalhamento dos Créditos"),
                  .TipoObjeto = 1,
                  .TipoForm = ntfConGrid,
                  .Parceiro = QStringLiteral("VexaDCPATCREDITODACON"),
                  .Pacote = QStringLiteral("Pb"),
                  .Ordem = QStringLiteral("CODIGOBEM;SEQ;PARCELA;CODIGOESTAB"),
                  .PodeAlterarChave = false,
                  .Acoes = {{.Categoria = QStringLiteral("01 Cadastros\\Bem"),
                             .Caption = QStringLiteral("Detalhamento dos Créditos"),
                             .Ordem = 50,
                             .Modulos = {12},
                             .Menu = false,
                             .Pai = QStringLiteral("actTVexaDMPATBEM")},
                            {.Categoria = QStringLiteral("01 Cadastros\\Bem"),
                             .Caption = QStringLiteral("Detalhamento dos Créditos"),
                             .Ordem = 50,
                             .Modulos = {4},
                             .Menu = false,
                             .Imagem = 232,
                             .Pai = QStringLiteral("actTVexaDMPATBEM")}},
                  .Campos = VexaCreditoDacon::CamposParcela()},
                 parent)
{
}

// Returns false only when the dialog is cancelled; text that is not a date still returns true,
// with an invalid date.
bool TVexaDMPATCREDITODACON::nInputQueryData(QDate &data)
{
    const std::optional<QString> texto =
        Ndialogs::nInputQueryBox(QStringLiteral("DICDATAMESANO"), QStringLiteral("Informe a data inicial para recálculo"),
                                 QStringLiteral("Período Inicial para Recálculo"), QString());
    if (!texto)
        return false;
    // An invalid date reaches RecalcularCreditosDesde as an invalid month and is passed on as is.
    data = Nutil::StrToDateDef(*texto, QDate());
    return true;
}

void TVexaDMPATCREDITODACON::RecalcularCreditos()
{
    QDate data;
    // Cancelling the dialog skips both the recalculation and the message.
    if (!nInputQueryData(data))
        return;
    RecalcularCreditosDesde(data);
    Ndialogs::nShowMessage(QStringLiteral("Recálculo concluído"));
}

void TVexaDMPATCREDITODACON::RecalcularCreditosDesde(const QDate &data)
{
    // Example: any day of a month becomes the 1st of that month; an invalid date stays invalid.
    const QDate mes = data.isValid() ? QDate(data.year(), data.month(), 1) : QDate();
    {
        // The transaction is scoped to this block; if anything throws, Commit is never reached.
        TnTransacao transacao;
        // The company falls back to 0 when the global variable is not a number.
        const int empresa = int(Nutil::StrToIntDef(ExternalVar(QStringLiteral("gCodigoEmpresa")), 0));
        // The company's charges first: the posted periods are read under the lock.
        NbloqueioBem::BloquearEncargosEmpresa(nDMConexao(), empresa);
        TnControleContabilizacaoPat &periodos = ControleContabilizacaoPat();
        periodos.SetCodigoEmpresa(empresa);
        // Any posting after the start month cancels the whole recalculation.
        if (periodos.PossuiContabilizacaoAposData(0, mes))
            throw EnErro(QStringLiteral("Operação cancelada, existem períodos apurados após o período informado!"));
        // Regenerates for the asset of the current row, starting at the normalised month.
        TVexaServicosDACON::RegerarCreditosDaconBem(
            nClientDataSet()->FieldByName(QStringLiteral("CODIGOBEM"))->AsLargeInt(), mes);
        transacao.Commit();
    }
    // The reload happens after the transaction block has closed.
    Refresh();
}

// Query grid keyed by CODIGOBEM;CODIGOESTAB;PARCELA, with its shown columns fixed by the column
// list.
TVexaDCPATCREDITODACON::TVexaDCPATCREDITODACON(QObject *parent)
    : TnDMTabela({.Tabela = QStringLiteral("PATCREDITODACON"),
                  .Caption = QStringLiteral("Detalhamento dos Créditos"),
                  .TipoObjeto = 2,
                  .TipoForm = ntfConGrid,
                  .Parceiro = QStringLiteral("VexaDMPATCREDITODACON"),
                  .Pacote = QStringLiteral("Pb"),
                  .Chave = QStringLiteral("CODIGOBEM;CODIGOESTAB;PARCELA"),
                  .Colunas = QStringLiteral("CODIGOBEM;CODIGOESTAB;PARCELA;PERIODO;QUOTAMENSAL;VALORPIS;VALORCOFINS;"
                                            "CDSITUATRIBUTPIS;CDSITUATRIBUTCOFINS;VALOROPERACAO"),
                  .Ordem = QStringLiteral("CODIGOBEM;CODIGOESTAB;PARCELA"),
                  .PodeAlterarChave = false,
                  .Acoes = {{.Categoria = QStringLiteral("01 Cadastros\\Bem"),
                             .Caption = QStringLiteral("Consulta Créditos Dacon"),
                             .Ordem = 0,
                             .Modulos = {4, 12},
                             .Menu = false,
                             .Direito = false}},
                  .Campos = VexaCreditoDacon::CamposParcela()},
                 parent)
{
}

// Both modules are registered by name so they can be created from their names.
VEXA_REGISTRAR_CLASSE(TVexaDMPATCREDITODACON);
VEXA_REGISTRAR_CLASSE(TVexaDCPATCREDITODACON);
