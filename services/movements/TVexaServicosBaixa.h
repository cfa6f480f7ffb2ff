#pragma once
// Write-off of an asset and its cancellation. A write-off numbers an operation
// (PATCONTROLEOPERACAO), writes one PATBAIXABEMCONTACONTABIL row per current
// allocation it takes from, marks the asset written off when nothing remains,
// links the documents of an outgoing fiscal entry and regenerates the asset's
// charges and credits from its date. The cancellation gives all of it back.
// Both run inside the caller's transaction in a bracket of their own and raise
// ErroServico with nothing changed when they refuse.

#include "VexaContabilizacaoMovimento.h"

#include <QDate>
#include <QString>
#include <QtGlobal>
#include <vector>

class TnPowerParam;

// A write-off request.
struct IBaixaInfo {
    int CodigoEmpresa = 0;
    qint64 CodigoBem = 0;
    int TipoBaixa = 0;          // 2 loss, 3 sale, 7 return
    int Baixa = 1;              // 1 total, 2 partial by quantity
    QDate DataBaixa;
    double Quantidade = 0;
    QString Sumaria;
    double Valor = -1;          // < 0: computed from the allocations
};

// What a write-off takes of the asset, over its allocations.
struct TFigurasBaixa {
    double Quantidade = 0;
    double Valor = 0;
};

class TBaixaFactory {
public:
    // The request of a panel, by alias (pCodigoEmpresa, pCodigoBem, pTipoBaixa,
    // pBaixa, pDataBaixa, pQuantidade, pSumaria, pValor). A value that is not
    // valid raises "Valor inválido para o parâmetro " + alias; an empty pValor
    // means "computed", an empty pBaixa total.
    static IBaixaInfo npqPowerParamToBaixaInfo(const TnPowerParam *painel);
};

// The write-off process as a process of another module folder drives it (the
// partner queue): the instance it created by class name takes the request
// typed. The request is checked as the panel's values are, and its quantity
// and value completed from the asset's current allocation; a refusal raises,
// and a failure of the write-off goes to the process's message tree. Gives the
// operation number, 0 when the write-off failed.
class IProcessoBaixa {
public:
    virtual qint64 Baixar(const IBaixaInfo &pedido, qint64 chaveLctoFisSai) = 0;

protected:
    ~IProcessoBaixa() = default;
};

class TVexaServicosBaixa {
public:
    // Writes the asset off; `chaveLctoFisSai` > 0 links the documents of that
    // outgoing fiscal entry of the company. Gives the operation number.
    // It takes the company's charge lock first and refuses as VerificarData.
    static qint64 EfetuarBaixa(qint64 codigoBem, const IBaixaInfo &info, qint64 chaveLctoFisSai);
    // The refusals of a write-off dated `data` that another write can change: a
    // later residual value change of the asset, then a posted period ending on
    // the date or later in a branch of its allocations held then (no write-off
    // stands that its cancellation could not undo, and no posted month
    // changes). Read under the guard in the write-off's transaction.
    static void VerificarData(const VexaContabilizacaoMovimento::TGravacaoGuardada &guarda, qint64 codigoBem,
                              const QDate &data);
    // The same before the transaction: the form's early refusal.
    static void VerificarDataPreviamente(int codigoEmpresa, qint64 codigoBem, const QDate &data);
    // Undoes the asset's write-off operation.
    static void CancelarBaixa(qint64 codigoBem, qint64 codigoControleOperacao);
    // What the cancellation changes: the allocations the operation wrote off.
    static std::vector<qint64> AlocacoesDaBaixa(qint64 codigoControleOperacao);
    // The quantity and value the write-off of the asset takes as it stands:
    // all that remains of its current allocations (`total`), or `quantidade`
    // units of them, each allocation at its own unit value. Nothing is checked.
    static TFigurasBaixa FigurasBaixa(qint64 codigoBem, bool total, double quantidade);
};
