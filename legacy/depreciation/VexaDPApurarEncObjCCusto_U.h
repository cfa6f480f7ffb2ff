/*
 * Binds the shared allocation calculator to the cost-centre level and its caption. All of its
 * behaviour comes from the base.
 */
#pragma once
// The item charge per cost-centre allocation (PATRIMONIOENCCCUSTO).

#include "VexaDPApurarEncObjBase_U.h"

class TVexaDPApurarEncObjCCusto : public TVexaDPApurarEncObjBase
{
    Q_OBJECT
public:
    explicit TVexaDPApurarEncObjCCusto(QObject *parent = nullptr)
        : TVexaDPApurarEncObjBase(VexaEncargoItemBD::TNivel::CentroCusto, QStringLiteral("Apuração do Encargo do Patrimônio - Centro de Custo"), parent)
    {
    }
};
