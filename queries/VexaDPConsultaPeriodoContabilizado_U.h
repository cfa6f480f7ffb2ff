#pragma once
// The periods the posting run recorded as posted for one branch, with who
// recorded them and when: those whose first day falls in the chosen months, by
// first day.

#include "TnDMPowerParamGrid.h"

#include <QDate>

class TVexaDPConsultaPeriodoContabilizado : public TnDMPowerParamGrid {
    Q_OBJECT
public:
    explicit TVexaDPConsultaPeriodoContabilizado(QObject *parent = nullptr);

    void Executar() override;

    struct TParams {
        qint64 pCodigoEmpresa = 0;
        qint64 pCodigoEstab = 0;
        // The first day of the first month, of the last month.
        QDate pPeriodoInicial, pPeriodoFinal;
    };

private:
    // The last day of the last month.
    QDate DataFinal() const;

    TParams FParams;
};
