#pragma once
// The fiscal-year closing of the item model: in one transaction, written-off
// items go with everything that hangs from them, the year's charges move into
// each item's accumulated charge, allocations keep their latest date only, the
// company's charges and special percentages are emptied, headers without items
// go, and the company's fiscal year moves to the new dates.

#include "TnDMPowerParam.h"

#include <QDate>

class TVexaDPEncerrarPeriodoExercSocial : public TnDMPowerParam
{
    Q_OBJECT
public:
    explicit TVexaDPEncerrarPeriodoExercSocial(QObject *parent = nullptr);
    ~TVexaDPEncerrarPeriodoExercSocial() override;

    struct TParams {
        qint64 pCodigoEmpresa = 0;
        QDate pDataInicialAtual, pDataFinalAtual, pDataInicial, pDataFinal;
    };

    void DepoisConfigurar(QObject *form) override;
    void npqPowerParamParamExit(TnPowerParam *sender, TnPowerParamItem *item) override;
    void ValidarDado() override;
    void Executar() override;

    // The company typed in the panel: its current fiscal year, and the next
    // calendar year proposed.
    void CarregarExercicioSocial();

    int CodigoEmpresa() const { return FCodigoEmpresa; }
    const QDate &DataInicial() const { return FDataInicial; }
    const QDate &DataFinal() const { return FDataFinal; }

private:
    void AtualizarCampos();
    void ExcluirBaixados();
    void AtualizaEncargo();
    void VerificaCentCustos();
    void LimparTabela();
    void ExcluiObjto();
    void AtualizarDataCfg();

    TParams FParams;
    int FCodigoEmpresa = 0;
    QDate FDataInicial;
    QDate FDataFinal;
    QDate FDataInicialAtual;
    QDate FDataFinalAtual;
};
