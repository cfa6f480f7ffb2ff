#pragma once
// Transfer of an asset to another branch, account, cost centre and location,
// and its cancellation. A transfer numbers an operation, ends each current
// allocation on its date with a PATTRANSFBEMCONTACONTABIL row and continues it
// at the destination from the next day (CODIGOORIGEM naming it), then
// regenerates the asset's charges and credits from the date. The cancellation
// gives all of it back. Both run inside the caller's transaction in a bracket of
// their own and raise ErroServico with nothing changed when they refuse. A
// transfer is refused on a date before a later movement of the asset.

#include <QDate>
#include <QtGlobal>
#include <vector>

class TnPowerParam;
namespace VexaContabilizacaoMovimento {
class TGravacaoGuardada;
}

// A transfer request; 0 leaves the account as it is and means no cost centre
// or location.
struct ITransferenciaInfo {
    int CodigoEmpresa = 0;
    qint64 CodigoBem = 0;
    QDate DataTransferencia;
    int CodigoEstab = 0;
    qint64 ContaCtb = 0;
    qint64 CodigoCentroCusto = 0;
    qint64 CodigoLocalFisico = 0;
    bool RelacionarDoc = true;
};

class TTransferenciaFactory {
public:
    // The request of a panel, by alias (pCodigoEmpresa, pCodigoBem,
    // pDataTransferencia, pCodigoEstab, pContaCTB, pCodigoCentroCusto,
    // pCodigoLocalFisico, pRelacionarDoc). A value that is not valid raises
    // "Valor inválido para o parâmetro " + alias; the account, cost centre and
    // location may be empty.
    static ITransferenciaInfo npqPowerParamToTransferenciaInfo(const TnPowerParam *painel);
};

class TVexaServicosTransferencia {
public:
    // Transfers the asset; gives the operation number.
    static qint64 EFetuarTranferencia(qint64 codigoBem, const ITransferenciaInfo &info);
    // Refused when the asset has a residual value change (PATREAVALIACAO) or a
    // revaluation (a fair-value configuration that follows another of its
    // book) dated after the date: read by the transfer under its locks.
    static void VerificarReavaliacao(const VexaContabilizacaoMovimento::TGravacaoGuardada &guarda, qint64 codigoBem,
                                     const QDate &data);
    // The same refusal before the transfer's transaction, for the form.
    static void VerificarReavaliacaoPreviamente(qint64 codigoBem, const QDate &data);
    // Undoes the asset's transfer operation; refused when the asset moved again
    // from the destination.
    static void CancelarTransferencia(qint64 codigoBem, qint64 codigoControleOperacao);
    // What the cancellation changes: the allocations the operation left (it
    // reopens them) and those it created for the asset (it deletes them).
    static std::vector<qint64> AlocacoesDaTransferencia(qint64 codigoBem, qint64 codigoControleOperacao);
};
