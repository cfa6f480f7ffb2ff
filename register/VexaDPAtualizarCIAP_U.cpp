/*
 * Updates the CIAP references of a converted company's assets for the one company the user picks.
 * Validation runs before execution. It refuses a company with no row in PATHISTORICOCONVERSAO, so
 * the service call in Executar only runs for a company that has a conversion log. Success is
 * reported as a confirmation in the message tree.
 */
#include "VexaDPAtualizarCIAP_U.h"

#include "EnErro.h"
#include "Nutildb.h"
#include "TVexaServicos.h"
#include "TnAcaoMenu.h"
#include "TnMsgTreeLista.h"

VEXA_REGISTRAR_PROCESSO(TVexaDPAtualizarCIAP);

namespace
{
// Each call builds one menu entry; the two entries differ only in category path and module number.
TnAcaoMenu AcaoCIAP(const char *categoria, int modulo)
{
    return {.Categoria = QString::fromUtf8(categoria),
            .Caption = QStringLiteral("Atualização Referência Bens no CIAP - Fiscal/Patrimonial"),
            .Ordem = 10,
            .Modulos = {modulo}};
}
} // namespace

TVexaDPAtualizarCIAP::TVexaDPAtualizarCIAP(QObject *parent)
    : TnDMPowerParam({.Caption = QStringLiteral("Atualização da Referência dos Bens no CIAP - Fiscal - Patrimonial"),
                      .Selecao = QStringLiteral("CodigoEmpresa"),
                      .Acoes = {AcaoCIAP("50 Utilitários\\140 CIAP", 12), AcaoCIAP("50 Utilitários\\150 CIAP", 4)},
                      .Parametros = {Nparametros::Empresa(
                          &FParams.pCodigoEmpresa,
                          {.Dica = QStringLiteral("Informe a empresa a atualizar, a mesma já deve estar convertida")})},
                      .ExibirMensagens = true},
                     parent)
{
}

void TVexaDPAtualizarCIAP::ValidarDado()
{
    // The company is a number before it reaches any statement (a parameter error otherwise).
    TnDMPowerParam::ValidarDado();
    // Only existence is checked: any conversion row for the company is enough, and an empty result
    // raises the error.
    if (Nutildb::ConsultarSQL(QStringLiteral("select 1 from PATHISTORICOCONVERSAO where CODIGOEMPRESA = :E"),
                              QVariantList{FParams.pCodigoEmpresa})
            .Linhas.isEmpty())
        throw EnErro(QStringLiteral("A empresa selecionada não foi convertida!"));
}

void TVexaDPAtualizarCIAP::Executar()
{
    TnDMPowerParam::Executar();
    // The company code is narrowed to int for the service.
    TVexaServicos::AtualizarBensCIAPFiscal(int(FParams.pCodigoEmpresa));
    GetMsgTreeLista()->MsgTree(ntMsgConfirmacao, QStringLiteral("Atualização efetuada com sucesso!"));
}
