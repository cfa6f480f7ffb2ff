/*
 * Registers the physical-location transferred-assets report and gives the base its caption, the
 * CODIGOLOCALFISICO lookup for pCodigoLocal and menu order 60.
 */
#include "VexaDPRelacBensTransfLocalFisico_U.h"

VEXA_REGISTRAR_PROCESSO(TVexaDPRelacBensTransfLocalFisico);

TVexaDPRelacBensTransfLocalFisico::TVexaDPRelacBensTransfLocalFisico(QObject *parent)
    : TVexaDPRelacBensTransf(QStringLiteral("Relação de Bens Transferidos - Local Físico"), QStringLiteral("CODIGOLOCALFISICO"),
                             {.Ordem = 60}, parent)
{
}
