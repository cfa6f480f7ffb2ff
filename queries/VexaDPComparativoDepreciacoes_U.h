#pragma once
// The depreciation comparison: the fiscal, corporate and fair-value books of
// each asset side by side for a period, with the residuals and their
// differences; the depreciation form chosen decides which value columns are
// shown. Its form (TVexaFMComparativoDepreciacoes) lays the columns out in bands.

#include "TnDMPowerParamcxGrid.h"
#include "VexaComparativoDepreciacaoConfig_U.h"

class TVexaDPComparativoDepreciacoes : public TnDMPowerParamcxGrid
{
    Q_OBJECT
public:
    explicit TVexaDPComparativoDepreciacoes(QObject *parent = nullptr);

    void AntesConfigurar(QObject *form) override;
    // Never raises: a failure becomes one error message in the tree.
    void Executar() override;

    struct TParams {
        qint64 pCodigoEmpresa = 0;
        QString pCodigoEstab;
        QDate pPeriodoInicial, pPeriodoFinal;
        int pFormaDepreciacao = 0;
        QString pContaContabil;
        QString pNumeroBem;
    };

private:
    void CarregarParametros();
    void CarregarDadosConsulta();
    void AtualizaProgresso(const QString &texto);
    void ExecutarActionConfigurarGrid();

    TParams FRegistro;
    TnParametroConf FParams;
    class TnProgresso *FProgresso = nullptr;
};
