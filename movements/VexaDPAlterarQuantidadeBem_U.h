#pragma once
// Quantity change: the quantity of an asset that has not moved is replaced in
// its register row and in all its allocations, nothing else. An asset merged
// into another, or whose allocations have write-offs or transfers, is refused
// in the message tree. Its refusals are read before the run and again under
// the guard, in the transaction that writes: a write-off, a transfer, a merge
// or the asset's removal committed meanwhile refuses it, nothing written.

#include "TnDMPowerParam.h"

class TnMsgNode;
namespace VexaContabilizacaoMovimento {
class TGravacaoGuardada;
}

class TVexaDPAlterarQuantidadeBem : public TnDMPowerParam
{
    Q_OBJECT
public:
    explicit TVexaDPAlterarQuantidadeBem(QObject *parent = nullptr);

    struct TParams {
        qint64 pCodigoEmpresa = 0;
        qint64 pCodigoBem = 0;
        double pQuantidade = 0;
    };

    void ValidarDado() override;
    void Executar() override;
    void DepoisConfigurar(QObject *form) override;
    void DataModuleCreate() override;

    void SetCodigoBem(qint64 valor) { FCodigoBem = valor; }

private:
    // What refuses the change, as one reader finds it.
    struct TRecusas {
        bool Cadastrado = false;
        bool Aglutinado = false; // the source of a merge
        qint64 Baixas = 0;
        qint64 Transferencias = 0;
        qint64 AlocacoesEmVigor = 0;
    };

    int GetCodigoEmpresa() const;
    double GetQuantidade() const;
    void MontarNode();
    TRecusas LerRecusas() const;
    // The findings under the asset's node; sets FHaMovimentacao when refused.
    void MontarMensagem(const TRecusas &recusas);
    // The early refusal (validation) and the write's, under its guard.
    void VerificarMovimentacaoPreviamente();
    void VerificarMovimentacao(const VexaContabilizacaoMovimento::TGravacaoGuardada &guarda);
    void AlterarQuantidade();

    TParams FParams;
    qint64 FCodigoBem = 0;
    TnMsgNode *FNodeMsgs = nullptr;
    bool FHaMovimentacao = false;
    TRecusas FRecusasPrevias;
};
