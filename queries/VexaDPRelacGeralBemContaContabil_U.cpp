/*
 * Declares the ledger-account asset list as a process. A panel, built once on first use, gives the
 * base report the order of its parameters, their defaults and which of them are hidden. The
 * constructor hands that panel to the base, which declares the parameters in that order and then
 * hides the listed ones.
 */
#include "VexaDPRelacGeralBemContaContabil_U.h"

#include "TnDeclaracaoProcesso.h"

VEXA_REGISTRAR_PROCESSO(TVexaDPRelacGeralBemContaContabil);

namespace {

const TVexaDPRelacGeralBem::TPainel &PainelContaContabil()
{
    // The model defaults to analytic ("0") and relating to "0". The location selection is
    // optional, and pListarMesAMes is declared as a yes/no parameter even though it is hidden.
    static const TVexaDPRelacGeralBem::TPainel painel{
        .Caption = QStringLiteral("Relação Geral de Bens Conta Contábil"),
        .Ordem = {QStringLiteral("pFormaDeprec"), QStringLiteral("pCodigoLocal"), QStringLiteral("pContaContabil"),
                  QStringLiteral("pDataAquisicaoFinal"), QStringLiteral("pDataAquisicaoInicial"), QStringLiteral("pDataFinal"),
                  QStringLiteral("pDataInicial"), QStringLiteral("pModelo"), QStringLiteral("pTotalizaBensSemAdicao"),
                  QStringLiteral("pCodigoEstab"), QStringLiteral("pCodigoEmpresa"), QStringLiteral("pRelacionarContaCtb"),
                  QStringLiteral("pListarMesAMes"), QStringLiteral("pCodigoBem")},
        .DicionarioLocal = QStringLiteral("CONTACTB"),
        .LocalRequerido = false,
        .PadraoModelo = QStringLiteral("0"),
        .PadraoRelacionar = QStringLiteral("0"),
        .RelacionarRequerido = false,
        .MesAMesSimNao = true,
        // The account list never relates the accounts: pContaContabil, which
        // only then applies, is not offered (nor named in the report's heading).
        .Ocultos = {QStringLiteral("pContaContabil"), QStringLiteral("pRelacionarContaCtb"),
                    QStringLiteral("pListarMesAMes"), QStringLiteral("pCodigoBem")},
        .OrdemMenu = 10};
    return painel;
}

} // namespace

TVexaDPRelacGeralBemContaContabil::TVexaDPRelacGeralBemContaContabil(QObject *parent) : TVexaDPRelacGeralBem(PainelContaContabil(), parent) {}
