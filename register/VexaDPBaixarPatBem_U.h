#pragma once
// Write-off of an asset by loss, sale or return: the request checked, its
// quantity and value completed from the asset's current allocation, and the
// write-off carried out by the asset services in one transaction. A failure is
// reported in the message tree, not raised, and leaves nothing written.

#include "TnDMPowerParam.h"

#include <QDate>


class TVexaDPBaixarPatBem : public TnDMPowerParam
{
    Q_OBJECT
public:
    explicit TVexaDPBaixarPatBem(QObject *parent = nullptr);

    struct TParams {
        qint64 pCodigoEmpresa = 0;
        qint64 pCodigoBem = 0;
        qint64 pBaixa = 1;
        QDate pDataBaixa;
        qint64 pQuantidade = 0;
        qint64 pChaveLctoFisSai = 0;
    };

    void ValidarDado() override;
    void Executar() override;
    void DepoisConfigurar(QObject *form) override;

    // The operation number of the last write-off carried out (0: none).
    qint64 UltimaOperacao() const { return FUltimaOperacao; }

private:
    void CarregarDadosAtuaisBem();
    void ValidarReavaliacao();
    void ValidarContabilizacao(int empresa) const;
    double ValorBaixa() const;
    int QuantidadeBaixa() const;
    qint64 GetCodigobem() const;

    TParams FParams;
    double FValorAtualBem = 0;
    int FQuantidadeAtualBem = 0;
    qint64 FUltimaOperacao = 0;
};
