#pragma once
// Charge recalculation: regenerates the monthly depreciation charges of the
// chosen assets of a company from a month on, in one transaction. Refused when
// a period from that month on is already posted; merged assets are never
// recalculated.

#include "TnDMPowerParam.h"
#include "VexaContabilizacaoMovimento.h"

#include <QDate>
#include <memory>

class TnProgresso;

class TVexaDPRecalculoEncargo : public TnDMPowerParam
{
    Q_OBJECT
public:
    explicit TVexaDPRecalculoEncargo(QObject *parent = nullptr);
    ~TVexaDPRecalculoEncargo() override;

    struct TParams {
        qint64 pCodigoEmpresa = 0;
        QString pCodigoBem;
        QDate pPeriodoInicial;
    };

    void ValidarDado() override;
    void Executar() override;

    // The statement that selects the assets to recalculate.
    QString PegarSQLBens() const;

private:
    TVerificacaoGravacao PeriodoContabilizado() const;
    TnProgresso &Progresso();

    TParams FParams;
    std::unique_ptr<TnProgresso> FProgresso;
};
