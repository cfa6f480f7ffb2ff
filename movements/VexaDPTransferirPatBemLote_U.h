#pragma once
// Transfer of a set of a company's assets (every asset when none is chosen) to
// one destination: the single transfer driven once per asset; a refused asset is
// reported and the run goes on. The assets go in lots whose charges and credits
// are regenerated together (VexaLoteMovimentos).

#include "TnDMPowerParam.h"

#include <QDate>
#include <vector>

class TVexaDPTransferirPatBemLote : public TnDMPowerParam
{
    Q_OBJECT
public:
    explicit TVexaDPTransferirPatBemLote(QObject *parent = nullptr);

    struct TParams {
        qint64 pCodigoEmpresa = 0;
        QString pCodigoBem;
    };

    void ValidarDado() override;
    void Executar() override;
    void npqPowerParamParamChange(TnPowerParam *sender, TnPowerParamItem *item) override;

    // The assets to transfer, in code order.
    std::vector<qint64> CarregarDadosPatBem() const;

private:
    void ProcessarTransferencia(const std::vector<qint64> &bens);

    TParams FParams;
    int FCodigoEmpresa = 0;
    QString FCodigoBem;
};
