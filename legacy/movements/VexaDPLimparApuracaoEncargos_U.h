#pragma once
// The clearing of the item charge calculations: for a range of competences and
// a selection of companies it deletes the item charges at account, location
// and cost-centre level whose period starts in the range and forgets the range
// as calculated, so that it can be calculated again. Each company is cleared in
// a transaction of its own; a company refused by its checks or failing is
// reported under its node and the others go on.

#include "TnDMPowerParam.h"

#include <QDate>

class TnMsgNode;

class TVexaDPLimparApuracaoEncargos : public TnDMPowerParam
{
    Q_OBJECT
public:
    explicit TVexaDPLimparApuracaoEncargos(QObject *parent = nullptr);

    struct TParams {
        QDate pCompetInicial;
        QDate pCompetFinal;
        QString pCodigoEmpresa;
    };

    void ValidarDado() override;
    void Executar() override;

private:
    // In the company's transaction: false when the company was refused
    // (reported under its node).
    bool LimparEmpresa(int empresa, TnMsgNode *no);

    TParams FParams;
    QDate FCompetInicial;
    QDate FCompetFinal;
};
