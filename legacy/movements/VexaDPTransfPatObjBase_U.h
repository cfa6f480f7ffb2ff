#pragma once
// Transfer of an item of the older model to other physical locations or cost
// centres on a date: the rows of the date become the item's allocation in
// force in that dimension, each naming in its "ORIG" column the place it
// replaces. Total (one destination) or split over several in TVexaDMTransfMult.
// The two dimensions differ only in their table, code column and setting.

#include "TnDMPowerParam.h"
#include "VexaMovimentoItem.h"

class TVexaDPTransfPatObjBase : public TnDMPowerParam
{
    Q_OBJECT
public:
    struct TParams : NmovimentoItem::TEntradasTransferencia {
        qint64 pDestino = 0;
    };

    void ValidarDado() override;
    void Executar() override;

    // 1 physical location, 2 cost centre.
    int GetTipoLocal() const { return FTipoLocal; }
    QString GetNomeTabela() const;
    QString GetNomeCampoCodigo() const;

protected:
    // The class of the dimension `tipoLocal`: its caption and menu entry.
    TVexaDPTransfPatObjBase(int tipoLocal, const QString &caption, const QString &menu, int ordem, QObject *parent);

private:
    void TransfTotal();
    void TransfMult();
    // The item's key in a statement (:pCODIGOEMPRESA, :pCODIGOPATRIMONIOOBJCTB).
    QString DoItem() const;
    // Asks before replacing the item's rows of the date, then deletes them.
    void SubstituirData();
    // Writes the row of a destination and its message; unless `substituir`,
    // nothing when the item has rows of the date already (false).
    bool Inserir(qint64 destino, int quantidade, double valor, bool substituir);
    void MensagemObjInserido(qint64 codigo, int quantidade, double valor, const QString &descricao);

    int FTipoLocal;
    TParams FParams;
    NmovimentoItem::TTransferencia FTransf;
    qint64 FDestino = 0;
};

class TVexaDPTransfPatObjLFisico : public TVexaDPTransfPatObjBase
{
    Q_OBJECT
public:
    explicit TVexaDPTransfPatObjLFisico(QObject *parent = nullptr);
};

class TVexaDPTransfPatObjCCusto : public TVexaDPTransfPatObjBase
{
    Q_OBJECT
public:
    explicit TVexaDPTransfPatObjCCusto(QObject *parent = nullptr);
};
