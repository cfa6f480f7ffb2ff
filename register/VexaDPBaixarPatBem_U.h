#pragma once
// Write-off of an asset by loss, sale or return: the request checked, its
// quantity and value completed from the asset's current allocations, and the
// write-off carried out by the asset services in one transaction. A failure is
// reported in the message tree, not raised, and leaves nothing written. A run
// from the panel makes the request of the panel's values; a process that drives
// the write-off hands it over typed (IProcessoBaixa).

#include "TVexaServicosBaixa.h"
#include "TnDMPowerParam.h"

#include <QDate>
#include <functional>


class TVexaDPBaixarPatBem : public TnDMPowerParam, public IProcessoBaixa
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

    qint64 Baixar(const IBaixaInfo &pedido, qint64 chaveLctoFisSai) override;

    // The operation number of the last write-off carried out (0: none).
    qint64 UltimaOperacao() const { return FUltimaOperacao; }

private:
    // The asset of the company and its current allocation read; the quantity
    // of a partial write-off.
    void VerificarBem(const IBaixaInfo &pedido);
    // The early refusals of the request's date, before the write-off's
    // transaction (TVexaServicosBaixa::VerificarData reads them again there).
    void VerificarDataPreviamente(const IBaixaInfo &pedido) const;
    // The write-off of the asset and of the request `pedido` gives, carried
    // out; a failure (the request's included) goes to the message tree.
    void Efetuar(qint64 bem, const std::function<IBaixaInfo()> &pedido, qint64 chaveLctoFisSai);
    void CarregarDadosAtuaisBem(const IBaixaInfo &pedido);
    double ValorBaixa(const IBaixaInfo &pedido) const;
    int QuantidadeBaixa(const IBaixaInfo &pedido) const;
    qint64 GetCodigobem() const;

    TParams FParams;
    TFigurasBaixa FFiguras;
    qint64 FUltimaOperacao = 0;
};
