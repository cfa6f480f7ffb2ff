#pragma once
// Cancellation of an item write-off of the older item model: the item's
// write-off rows of the date go, with the remainder a partial write-off
// created, and the item gets back its written-off state and credit end
// (VexaAglutinacaoItens::CancelarBaixa). Asks the user first.

#include "TnDMPowerParam.h"

#include <QDate>

class TVexaDPCancBaixarPatObjCtb : public TnDMPowerParam
{
    Q_OBJECT
public:
    explicit TVexaDPCancBaixarPatObjCtb(QObject *parent = nullptr);

    struct TParams {
        qint64 pCodigoEmpresa = 0;
        qint64 pCodigoPatrimonioObjCtb = 0;
        QDate pDataBaixa;
    };

    void ValidarDado() override;
    void Executar() override;
    void DepoisConfigurar(QObject *form) override;
    // Leaving any parameter proposes the item's latest write-off date into an
    // empty date, or into the date proposed before.
    void npqPowerParamParamExit(TnPowerParam *sender, TnPowerParamItem *item) override;
    // The latest write-off date of the item in the editors, or null.
    QDate UltimaBaixa() const;
    // Lists the item's write-offs; the one chosen gives the date.
    void EscolherBaixa();

private:
    TParams FParams;
    QDate FDataProposta;
};
