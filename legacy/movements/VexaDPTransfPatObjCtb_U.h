#pragma once
// Transfer of an item of the older model to another ledger account: total,
// partial (the rest stays as a new item in the origin's account) or over
// several accounts (split in TVexaDMTransfMultCtb). The item is never edited:
// new rows on the same header point back to it (TIPOENTRADA 3), carry their
// share of its accumulated charge plus the charge up to the transfer date and
// get new allocations, and the origin is written off by transfer, all in one
// transaction.

#include "TnDMPowerParam.h"
#include "VexaEncargoItemBD.h"
#include "VexaMovimentoItem.h"

#include <QDate>
#include <QVariant>

class TnMsgNode;

class TVexaDPTransfPatObjCtb : public TnDMPowerParam
{
    Q_OBJECT
public:
    explicit TVexaDPTransfPatObjCtb(QObject *parent = nullptr);

    struct TParams : NmovimentoItem::TEntradasTransferencia {
        qint64 pCodigoEstab = 0;
        qint64 pContaCtb = 0;
        qint64 pQuantidade = 0;
        double pValorPatrimonio = 0;
    };

    void ValidarDado() override;
    void Executar() override;

    // The charge the value earned in the origin's account from its entry date
    // (not before the fiscal year's start) up to the day before the transfer:
    // the item charge calculator month by month, the transfer's month in
    // proportion to the transfer's day. Not rounded.
    double CalcularEncargoApuracao(double valor);
    // The month's rows (the item charge calculator's; a test gives a double).
    void SetCalculoEncargo(VexaEncargoItemBD::TCalculoMes calculo) { FCalculoEncargo = std::move(calculo); }
    void SetCodigoEmpresa(int v) { FTransf.CodigoEmpresa = v; }
    void SetCodigoPatrimonioObjCtb(qint64 v) { FTransf.CodigoPatrimonioObjCtb = v; }
    void SetDataTransf(const QDate &v) { FTransf.DataTransf = v; }
    int TipoTransf() const { return FTransf.TipoTransf; }

private:
    static TnInterativo SoNoDesktop(const TVexaDPTransfPatObjCtb *dm);
    // The amounts are required while the transfer is partial.
    static TnRequeridoQuando Parcial(const TVexaDPTransfPatObjCtb *dm);
    // The origin's columns the new rows copy.
    struct TOrigem {
        qint64 Objeto = 0;
        int Estab = 0;
        qint64 Conta = 0;
        qint64 NumeroItem = 0;
        int NumeroAdicao = 0;
        QVariant Pessoa, NumeroNF;
        double Percentual = 0;
        double Acumulado = 0;
        QVariant InicioCred, FimCred;
    };
    // A new row: destination (Remanescente false) or what stays in the origin's account.
    struct TNovo {
        bool Remanescente = false;
        bool Total = false;
        int Estab = 0;
        qint64 Conta = 0;
        int Quantidade = 0;
        double Valor = 0;
        double Acumulado = 0;
    };

    void TransfTotal();
    void TransfParcial();
    void TransfMultiplos();
    // Runs the kind's writes in one transaction with the item and numbering locks.
    template <class F> void Transacao(F &&escrever);
    TOrigem LerOrigem() const;
    // Inserts the row, reports it and (Alocar) allocates it; gives its code.
    qint64 Inserir(const TOrigem &o, const TNovo &n, bool alocar);
    void BaixarOrigem(bool comValores);
    // Allocation of a new item by cost centre, then by location, each when the company uses it.
    void Alocar(qint64 item, int quantidade, double valor);
    // Allocation of a new item by cost centre (centro) or location, split by the user.
    void AlocarObj(bool centro, int quantidade, qint64 item, double valor);
    void MensagemObjInserido(qint64 item, qint64 conta, int quantidade, double valor);

    TParams FParams;
    NmovimentoItem::TTransferencia FTransf;
    double FValorPatrimonio = 0;
    int FQuantidade = 0;
    int FCodigoEstab = 0;
    qint64 FContaCtb = 0;
    TnMsgNode *FNodeItem = nullptr;
    VexaEncargoItemBD::TCalculoMes FCalculoEncargo;
};
