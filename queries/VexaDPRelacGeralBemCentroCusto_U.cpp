/*
 * Registers the general asset list by cost centre. Its TVexaDPRelacGeralBem panel uses the
 * CODIGOCENTROCUSTO lookup for pCodigoLocal, leaves that lookup optional, requires the relating
 * choice and hides pListarMesAMes and pCodigoBem.
 */
#include "VexaDPRelacGeralBemCentroCusto_U.h"

#include "TnDeclaracaoProcesso.h"

VEXA_REGISTRAR_PROCESSO(TVexaDPRelacGeralBemCentroCusto);

namespace {

// Built on the first call and kept for the rest of the run, because it is a function-local static;
// the constructor receives it by reference.
const TVexaDPRelacGeralBem::TPainel &PainelCentroCusto()
{
    static const TVexaDPRelacGeralBem::TPainel painel{
        .Caption = QStringLiteral("Relação Geral de Bens Centro Custo"),
        .Ordem = {QStringLiteral("pFormaDeprec"), QStringLiteral("pCodigoLocal"), QStringLiteral("pContaContabil"),
                  QStringLiteral("pDataAquisicaoFinal"), QStringLiteral("pDataAquisicaoInicial"), QStringLiteral("pDataFinal"),
                  QStringLiteral("pDataInicial"), QStringLiteral("pModelo"), QStringLiteral("pCodigoEstab"),
                  QStringLiteral("pCodigoEmpresa"), QStringLiteral("pRelacionarContaCtb"), QStringLiteral("pListarMesAMes"),
                  QStringLiteral("pCodigoBem"), QStringLiteral("pTotalizaBensSemAdicao")},
        .DicionarioLocal = QStringLiteral("CODIGOCENTROCUSTO"),
        .LocalRequerido = false,
        .PadraoModelo = QString(),
        .PadraoRelacionar = QString(),
        .RelacionarRequerido = true,
        .MesAMesSimNao = false,
        .Ocultos = {QStringLiteral("pListarMesAMes"), QStringLiteral("pCodigoBem")},
        .OrdemMenu = 20};
    return painel;
}

} // namespace

TVexaDPRelacGeralBemCentroCusto::TVexaDPRelacGeralBemCentroCusto(QObject *parent) : TVexaDPRelacGeralBem(PainelCentroCusto(), parent) {}
