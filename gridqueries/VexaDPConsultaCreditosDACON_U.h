#pragma once
// The PIS and COFINS credits a company's assets give in one month: one detail
// row per asset credit under one total row per credit rule (12, 24 or 48
// months, integral, by depreciation, ...), rules in ascending order. The
// credits come from the credit services; the report "VexaRRCreditosDacon" prints
// each rule's total line followed by its assets. A detail row opens the asset
// register.

#include "TnDMPowerParamcxGrid.h"

#include <QDate>
#include <QString>
#include <array>
#include <optional>

class TVexaDPConsultaCreditosDACON : public TnDMPowerParamcxGrid
{
    Q_OBJECT
public:
    explicit TVexaDPConsultaCreditosDACON(QObject *parent = nullptr);

    struct TParams {
        QDate pPeriodo;
        qint64 pCodigoEmpresa = 0;
        // Inclusion texts; empty: all.
        QString pCodigoEstab;
        QString pContaCTB;
        QString pTipoDaconCredito;
        QString pCSTPISCOFINS;
    };

    // The rules that have a total row, and the text of each.
    static constexpr int PrimeiraRegra = 2;
    static constexpr int UltimaRegra = 9;
    static QString TextoRegra(int regra);

    void DepoisConfigurar(QObject *form) override;
    void ConfigurarCxGrid() override;
    void Executar() override;
    QStringList PegarRelatorios() const override;
    std::optional<TnRelatorio> Relatorio() override;

    // The rule rows (the grid's main level), their credits (its detail level)
    // and the report's lines.
    TnClientDataSet *cdsDados() const { return nClientDataSet; }
    TnClientDataSet *cdsDadosDetalhe;
    TnClientDataSet *cdsRelatorio;
    TnDatasource nDatasourceDetalhe;

private:
    void AbrirCadastroDoDetalhe();

    TParams FParams;
};
