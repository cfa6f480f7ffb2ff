#pragma once
// The periods the posting run recorded as posted for one branch, with who
// recorded them and when: those whose first day falls in the chosen months, by
// first day.

#include "TnDMPowerParamGrid.h"

#include <QDate>

struct TnParametro;

class TVexaDPConsultaPeriodoContabilizado : public TnDMPowerParamGrid {
    Q_OBJECT
public:
    explicit TVexaDPConsultaPeriodoContabilizado(QObject *parent = nullptr);

    static const QList<TnParametro> &Parametros();

    void GerarPrincAction(TnActionList &lista, const TnNotifyAction &onExecute,
                          const TnConjuntoModulos &modulos) const override;
    void Executar() override;

    // The parameters; 0 when not numbers. DataInicial: first day of the first
    // month; DataFinal: last day of the last month.
    int CodigoEmpresa() const;
    int CodigoEstab() const;
    QDate DataInicial() const;
    QDate DataFinal() const;
};
