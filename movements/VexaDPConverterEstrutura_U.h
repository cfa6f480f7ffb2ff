#pragma once
// The conversion of a company from the item model to assets: once the item
// model's charges reach exactly the conversion date and the company was never
// converted, and after the user confirms, the converter creates the assets from
// the day after that date, in one transaction with the refresh of the posted
// periods and the fully-depreciated state.

#include "TnDMPowerParam.h"

#include <QDate>

class TVexaDPConverterEstrutura : public TnDMPowerParam
{
    Q_OBJECT
public:
    explicit TVexaDPConverterEstrutura(QObject *parent = nullptr);

    struct TParams {
        qint64 pCodigoEmpresa = 0;
        QString pPeriodoConversao;
    };

    void ValidarDado() override;
    void Executar() override;

    // 31 December of the year chosen (2010 when the text is not a year).
    static QDate DataConversao(const QString &periodo);

private:
    void ConfirmarOperacao();
    void ValidarPeriodosApurados();
    void ValidarConversao();

    TParams FParams;
};
