/*
 * Declares the physical-location asset list as a process, handing the base report a panel that is
 * built once on first use and sets the order, defaults and visibility of its parameters.
 */
#include "VexaDPRelacGeralBemLocalFisico_U.h"

#include "TnDeclaracaoProcesso.h"

VEXA_REGISTRAR_PROCESSO(TVexaDPRelacGeralBemLocalFisico);

namespace {

const TVexaDPRelacGeralBem::TPainel &PainelLocalFisico()
{
    // The locations and pRelacionarContaCtb are required, and neither the model nor the relate
    // choice gets a default. pListarMesAMes is declared as free text rather than yes/no, and it is
    // hidden along with pCodigoBem.
    static const TVexaDPRelacGeralBem::TPainel painel{
        .Caption = QStringLiteral("Relação Geral de Bens Local Físico"),
        .Ordem = {QStringLiteral("pFormaDeprec"), QStringLiteral("pRelacionarContaCtb"), QStringLiteral("pContaContabil"),
                  QStringLiteral("pDataAquisicaoFinal"), QStringLiteral("pDataAquisicaoInicial"), QStringLiteral("pCodigoLocal"),
                  QStringLiteral("pDataInicial"), QStringLiteral("pModelo"), QStringLiteral("pDataFinal"),
                  QStringLiteral("pCodigoEstab"), QStringLiteral("pCodigoEmpresa"), QStringLiteral("pListarMesAMes"),
                  QStringLiteral("pCodigoBem"), QStringLiteral("pTotalizaBensSemAdicao")},
        .DicionarioLocal = QStringLiteral("CODIGOLOCALFISICO"),
        .LocalRequerido = true,
        .PadraoModelo = QString(),
        .PadraoRelacionar = QString(),
        .RelacionarRequerido = true,
        .MesAMesSimNao = false,
        .Ocultos = {QStringLiteral("pListarMesAMes"), QStringLiteral("pCodigoBem")},
        .OrdemMenu = 30};
    return painel;
}

} // namespace

TVexaDPRelacGeralBemLocalFisico::TVexaDPRelacGeralBemLocalFisico(QObject *parent) : TVexaDPRelacGeralBem(PainelLocalFisico(), parent) {}
