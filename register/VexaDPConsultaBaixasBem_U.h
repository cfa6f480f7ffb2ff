#pragma once
// The write-offs of one asset: one row per allocation written off, in date
// order, with the kind's description and the summary's first 40 characters.

#include "TnDMPowerParam.h"

class TnClientDataSet;

class TVexaDPConsultaBaixasBem : public TnDMPowerParam {
    Q_OBJECT
public:
    explicit TVexaDPConsultaBaixasBem(QObject *parent = nullptr);

    struct TParams {
        qint64 pCodigoBem = 0;
    };

    void Executar() override;

    void SetCodigoBem(qint64 codigoBem);
    qint64 GetCodigoBem();
    // "Baixa por Perda", "Baixa por Venda", "Baixa por Devolução"; raises for another kind.
    static QString DescrisaoTipoBaixa(int tipoBaixa);
    TnClientDataSet *cdsBaixasContaContabil = nullptr;

private:
    void CarregarBaixasContaContabil();
    TParams FParams;
};
