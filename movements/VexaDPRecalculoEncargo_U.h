#pragma once
// Charge recalculation: regenerates the monthly depreciation charges of the
// chosen assets of a company from a month on, in one transaction. Refused when
// a period from that month on is already posted; merged assets are never
// recalculated.

#include "TnDMPowerParam.h"

#include <QDate>
#include <memory>

class TnProgresso;

class TVexaDPRecalculoEncargo : public TnDMPowerParam
{
    Q_OBJECT
public:
    explicit TVexaDPRecalculoEncargo(QObject *parent = nullptr);
    ~TVexaDPRecalculoEncargo() override;

    void GerarPrincAction(TnActionList &lista, const TnNotifyAction &onExecute,
                          const TnConjuntoModulos &modulos) const override;
    QString PegarVerificaSelecao() const override;
    void ValidarDado() override;
    void Executar() override;
    void DataModuleCreate() override;

    // The statement that selects the assets to recalculate.
    QString PegarSQLBens() const;

private:
    void CarregarInfoRecalculo();
    void ValidarPeriodoContabilizado();
    TnProgresso &Progresso();

    int FCodigoEmpresa = 0;
    QString FBens;
    QDate FPeriodoInicial;
    std::unique_ptr<TnProgresso> FProgresso;
};
