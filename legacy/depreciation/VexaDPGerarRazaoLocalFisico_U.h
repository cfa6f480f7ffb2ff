/*
 * Binds the allocation ledger to the physical-location tables: the CODIGOLOCALFISICO key, the
 * charges in PATRIMONIOENCLFISICO, the allocations in PATRIMONIOOBJLFISICO and the LOCALFISICO
 * plan.
 */
#pragma once
// The item ledger by physical location. Opened by class name (no menu entry).

#include "VexaDPGerarRazaoAlocacao_U.h"

class TVexaDPGerarRazaoLocalFisico : public TVexaDPGerarRazaoAlocacao {
    Q_OBJECT
public:
    explicit TVexaDPGerarRazaoLocalFisico(QObject *parent = nullptr);

protected:
    QString GetCampoChave() const override { return QStringLiteral("CODIGOLOCALFISICO"); }
    QString GetTabelaEnc() const override { return QStringLiteral("PATRIMONIOENCLFISICO"); }
    // ParteDoAcumulado and the allocation history read this table to share an item's value and
    // charge among its codes. With an empty name, ParteDoAcumulado would leave the whole amount
    // with the code.
    QString GetTabelaAlocacao() const override { return QStringLiteral("PATRIMONIOOBJLFISICO"); }
    TPlano GetPlano() const override
    {
        return {QStringLiteral("LOCALFISICO"), QStringLiteral("DESCRLOCALFISICO"), QStringLiteral("CLASSIFLOCALFISICO"),
                QStringLiteral("TIPOLOCALFISICO")};
    }
};
