/*
 * Builds the physical-location allocation lookup from
 * TVexaDMObjetoCCustoLFisico::DeclaracaoConsulta, with CODIGOLOCALFISICO as the dimension column
 * and menu order 3, and registers the class by name.
 */
#include "VexaDCPatrimonioObjLFisico_U.h"

#include "VexaDMObjetoCCustoLFisico_U.h"

TVexaDCPatrimonioObjLFisico::TVexaDCPatrimonioObjLFisico(QObject *parent)
    : TnDMTabela(TVexaDMObjetoCCustoLFisico::DeclaracaoConsulta(
                     QStringLiteral("PATRIMONIOOBJLFISICO"), QStringLiteral("CODIGOLOCALFISICO"), QStringLiteral("Local Físico"),
                     QStringLiteral("VexaDMPatrimonioObjLFisico"), 3),
                 parent)
{
}

VEXA_REGISTRAR_CLASSE(TVexaDCPatrimonioObjLFisico);
