/*
 * Builds the cost-centre allocation lookup from TVexaDMObjetoCCustoLFisico::DeclaracaoConsulta,
 * with CODIGOCENTROCUSTO as the dimension column and menu order 2, and registers the class by
 * name.
 */
#include "VexaDCPatrimonioObjCCusto_U.h"

#include "VexaDMObjetoCCustoLFisico_U.h"

TVexaDCPatrimonioObjCCusto::TVexaDCPatrimonioObjCCusto(QObject *parent)
    : TnDMTabela(TVexaDMObjetoCCustoLFisico::DeclaracaoConsulta(
                     QStringLiteral("PATRIMONIOOBJCCUSTO"), QStringLiteral("CODIGOCENTROCUSTO"), QStringLiteral("Centro de Custo"),
                     QStringLiteral("VexaDMPatrimonioObjCCusto"), 2),
                 parent)
{
}

VEXA_REGISTRAR_CLASSE(TVexaDCPatrimonioObjCCusto);
