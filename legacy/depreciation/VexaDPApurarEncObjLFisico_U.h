/*
 * Binds the shared allocation calculator to the physical-location level and its caption. All of
 * its behaviour comes from the base.
 */
#pragma once
// The item charge per physical-location allocation (PATRIMONIOENCLFISICO).

#include "VexaDPApurarEncObjBase_U.h"

class TVexaDPApurarEncObjLFisico : public TVexaDPApurarEncObjBase
{
    Q_OBJECT
public:
    explicit TVexaDPApurarEncObjLFisico(QObject *parent = nullptr)
        : TVexaDPApurarEncObjBase(VexaEncargoItemBD::TNivel::LocalFisico, QStringLiteral("Apuração do Encargo do Patrimônio - Local Físico"), parent)
    {
    }
};
