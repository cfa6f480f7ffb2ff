#pragma once
// The web client's revaluation page: its panel holds the revaluation data; the
// client calls ReavaliarBemCloudAjax by name.

#include "TnDMPowerParam.h"

#include <QDate>

class TVexaDPReavaliacaoBemCloud : public TnDMPowerParam {
    Q_OBJECT
public:
    explicit TVexaDPReavaliacaoBemCloud(QObject *parent = nullptr);
    // The revaluation's error text, empty on success.
    QString ReavaliarBemCloudAjax(int codigoEmpresa, qint64 codigoBem, const QDate &data, double valor, int vidaUtil);
};
