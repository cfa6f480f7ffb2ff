#pragma once
// Restructure of the location chart of the active company: new masks for some
// groups, and every classification of those groups laid out again in its new
// mask, on condition that it keeps its levels and the value of each level. The
// location codes do not change. Rows and masks are written in one transaction.

#include "TnDMPowerParam.h"

#include <QString>
#include <array>

class TVexaDPAlterarClassifPlanoLocalFisico : public TnDMPowerParam
{
    Q_OBJECT
public:
    explicit TVexaDPAlterarClassifPlanoLocalFisico(QObject *parent = nullptr);

    struct TParams {
        // Shown for the selection; the run works on the active company.
        qint64 pCodigoEmpresa = 0;
        // The new mask of each group (index 0: group 1); empty keeps the mask.
        std::array<QString, 9> pNewMascGrupo;
    };

    void Executar() override;

private:
    TParams FParams;
};
