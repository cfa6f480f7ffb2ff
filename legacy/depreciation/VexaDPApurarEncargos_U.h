#pragma once
// The menu's item charge run: for the chosen companies and months it checks each
// company, then runs the charge run month by month, each month its own
// transaction, and reports in its message tree. A month that fails ends that
// company's run; the months before it stay calculated.

#include "TnDMPowerParam.h"

#include <QDate>

class TnMsgNode;

class TVexaDPApurarEncargos : public TnDMPowerParam
{
    Q_OBJECT
public:
    explicit TVexaDPApurarEncargos(QObject *parent = nullptr);
    ~TVexaDPApurarEncargos() override;

    struct TParams {
        QDate pCompetInicial;
        QDate pCompetFinal;
        QString pCodigoEmpresa;
    };

    void DataModuleDestroy() override;
    void ValidarDado() override;
    void Executar() override;

    int CodigoEmpresa() const { return FCodigoEmpresa; }
    const QDate &DataInicial() const { return FDataInicial; }
    const QDate &DataFinal() const { return FDataFinal; }

private:
    bool ValidarEmpresa(TnMsgNode *no);

    TParams FParams;
    int FCodigoEmpresa = 0;
    QDate FDataInicial;
    QDate FDataFinal;
};
