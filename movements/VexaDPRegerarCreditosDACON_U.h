#pragma once
// DACON credit regeneration: regenerates, from a month on, the PIS/COFINS credit
// instalments of the chosen assets' credit rules that take credits and end after
// that month, all in one transaction. Refused when a period after that month is
// already posted.

#include "TnDMPowerParam.h"

#include <QDate>
#include <memory>
#include <vector>

class TnProgresso;

class TVexaDPRegerarCreditosDACON : public TnDMPowerParam
{
    Q_OBJECT
public:
    explicit TVexaDPRegerarCreditosDACON(QObject *parent = nullptr);
    ~TVexaDPRegerarCreditosDACON() override;

    struct TParams {
        qint64 pCodigoEmpresa = 0;
        QString pCodigoBem;
        QDate pPeriodo;
    };

    void ValidarDado() override;
    void Executar() override;

    // One code per credit rule to regenerate (an asset with two rules twice), in
    // code and rule order.
    std::vector<qint64> CarregarListaBens() const;
    // Refuses a period with posted months after it.
    void VerificarPeriodosContabilizados();

private:
    TParams FParams;
    QDate FPeriodo;
    std::unique_ptr<TnProgresso> FProgresso;
};
