#pragma once
// The transfers of one asset: one row per transfer of its allocations, in date
// order, with the destination and what moved.

#include "TnDMPowerParam.h"

class TnClientDataSet;
struct TResultadoSQL;

// The columns of the transfer statement, by name.
struct TMapTransf {
    int CONTACTB = -1, CODIGOCENTROCUSTO = -1, CODIGOLOCALFISICO = -1, DATATRANSF = -1, QUANTIDADE = -1, VALOR = -1,
        CODIGOEMPRESA = -1;
    explicit TMapTransf(const TResultadoSQL &r);
};

class TVexaDPConsultaTransferenciasBem : public TnDMPowerParam {
    Q_OBJECT
public:
    explicit TVexaDPConsultaTransferenciasBem(QObject *parent = nullptr);

    struct TParams {
        qint64 pCodigoBem = 0;
    };

    void Executar() override;

    TnClientDataSet *cdsContaContabil = nullptr;
    // The tab "Transferências" shows when the last run found rows.
    bool TemTransferencias() const { return FTemTransferencias; }

private:
    qint64 PegarParamsTransferencia();
    void CarregarTransferenciaBemContaContabil();
    TParams FParams;
    bool FTemTransferencias = false;
};
