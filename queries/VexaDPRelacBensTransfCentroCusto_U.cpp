/*
 * Registers the cost-centre transferred-assets report and gives the base its caption, the
 * CODIGOCENTROCUSTO lookup for pCodigoLocal and menu order 50.
 */
#include "VexaDPRelacBensTransfCentroCusto_U.h"

VEXA_REGISTRAR_PROCESSO(TVexaDPRelacBensTransfCentroCusto);

TVexaDPRelacBensTransfCentroCusto::TVexaDPRelacBensTransfCentroCusto(QObject *parent)
    : TVexaDPRelacBensTransf(QStringLiteral("Relação de Bens Transferidos - Centro de Custo"), QStringLiteral("CODIGOCENTROCUSTO"),
                             {.Ordem = 50}, parent)
{
}
