#pragma once
// The residual value changes of a period: one row per change and later
// configuration of its method, with that configuration's useful life and
// residual value, and the branch and account of the asset's latest allocation.
// A row opens the asset register (double-click, "Abrir Cadastro").

#include "TnDMPowerParamGrid.h"

#include <QDate>

class TVexaDPConsultaCustoAtribuido : public TnDMPowerParamGrid
{
    Q_OBJECT
public:
    explicit TVexaDPConsultaCustoAtribuido(QObject *parent = nullptr);

    struct TParams {
        QDate pDataInicial;
        QDate pDataFinal;
        // Inclusion texts; empty: all.
        QString pCodigoEmpresa;
        QString pCodigoEstab;
        QString pContaCTB;
    };

    void ValidarDado() override;
    void Executar() override;
    void DepoisConfigurar(QObject *form) override;

    // The period's dates of the last run.
    QDate DataInicial() const { return FParams.pDataInicial; }
    QDate DataFinal() const { return FParams.pDataFinal; }

private:
    void CarregarDados();
    void actAbrirCadastro();

    TParams FParams;
};
