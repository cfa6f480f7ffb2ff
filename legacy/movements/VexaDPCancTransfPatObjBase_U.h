#pragma once
// Cancellation of a transfer between physical locations or cost centres: the
// item's rows of the date go from the dimension's allocation table, so that the
// rows of its previous date are in force again. Charges, write-offs and the
// item stay as they are.

#include "TnDMPowerParam.h"

#include <QDate>

class TVexaDPCancTransfPatObjBase : public TnDMPowerParam
{
    Q_OBJECT
public:
    struct TParams {
        qint64 pCodigoEmpresa = 0;
        qint64 pCodigoPatrimonioObjCtb = 0;
        QDate pDataLctoPat;
    };

    void ValidarDado() override;
    void Executar() override;

    QString GetNomeCampo() const;
    QString GetNomeTabela() const;
    QString GetDisplayLabel() const;
    QString GetNomeTabelaEncargo() const;

    // The list of the item's transfer dates in the dimension (the panel's
    // company and item as typed); the one chosen becomes pDataLctoPat. False
    // when the list was closed without a choice.
    bool EscolherDataTransferencia();

protected:
    // 1 physical location, 2 cost centre.
    TVexaDPCancTransfPatObjBase(int tipoLocal, const QString &caption, int ordem, QObject *parent);

private:
    void CancelarTransf();
    // The condition on a row of the allocation table that it was written by a
    // transfer: the item's first rows in the dimension are where it was put
    // when launched, with nothing before them to be in force again.
    QString DataDeTransferencia() const;

    int FTipoLocal;
    TParams FParams;
    int FCodigoEmpresa = 0;
    qint64 FCodigoPatrimonioObjCtb = 0;
    QDate FDataLctoPat;
    // The item's description, read when the item is validated.
    QString FDescricaoItem;
};

class TVexaDPCancTransfPatObjCCusto : public TVexaDPCancTransfPatObjBase
{
    Q_OBJECT
public:
    explicit TVexaDPCancTransfPatObjCCusto(QObject *parent = nullptr);
};

class TVexaDPCancTransfPatObjLFisico : public TVexaDPCancTransfPatObjBase
{
    Q_OBJECT
public:
    explicit TVexaDPCancTransfPatObjLFisico(QObject *parent = nullptr);
};
