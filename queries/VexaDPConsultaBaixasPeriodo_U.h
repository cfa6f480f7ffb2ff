#pragma once
// The write-offs of a period ("Consulta de Baixas por Período"): for one company
// and one depreciation book, one line per write-off operation and allocation
// (and purchase document) with the asset, its value and the depreciation written
// off with it in the book, the depreciation of the period, the monthly quota
// and the residual value; the allocation lines (account, cost centre, location)
// of every write-off listed; and the total written off in the book. From a line
// the user opens the asset register.

#include "TnDMPowerParamGrid.h"
#include "TnGerenteDBGrid.h"

#include <QDate>

class TVexaDPConsultaBaixasPeriodo : public TnDMPowerParamGrid
{
    Q_OBJECT
public:
    explicit TVexaDPConsultaBaixasPeriodo(QObject *parent = nullptr);

    struct TParams {
        qint64 pCodigoEmpresa = 0;
        // 1 fiscal, 2 corporate, 3 fair value.
        int pFormaDepreciacao = 1;
        QDate pDataInicial, pDataFinal;
        // Inclusion texts; empty: all.
        QString pCodigoEstab, pContaContabil, pCentroCusto, pLocalFisico;
    };

    void ValidarDado() override;
    void DepoisConfigurar(QObject *form) override;
    void Executar() override;
    // The grid, then the total of the written-off value.
    std::optional<TnRelatorio> Relatorio() override;

    // The allocation lines and the total line, with their grids.
    TnClientDataSet *nClientDataSetDet() const;
    TnClientDataSet *cdsTotal() const;
    TnModeloGrid FDBGridDet, FDBGridTotal;

    // The run's statements.
    QString SQLBaixas() const;
    QString SQLAlocacoes() const;
    QString SQLConfiguracoes() const;
    QString SQLEncargos() const;

    void actAbrirCadastro();

private:
    TParams FParams;
    // The book: TIPODEPRECIACAO 1 or not, and TIPOCONFIGURACAO.
    int FFormaDepreciacao = 1;
    int FTipoConfiguracao = 1;
    bool FUsaCentroCusto = false, FUsaLocalFisico = false;
    TnGerenteDBGrid FGerenteGridDetalhe{&FDBGridDet}, FGerenteGridTotal{&FDBGridTotal};

    QString BensDoPeriodo() const;
};
