#pragma once
// The acquisitions of a period ("Consulta de Aquisições por Período"): for one
// company, a range of incorporation dates and one depreciation book, every
// asset incorporated in the range with the allocation made on its acquisition
// date, its value in the book (as the ledgers value it), rate (the book's first
// configuration), purchase document, supplier and group, then the grand total
// line. From a line the user
// opens the asset register.

#include "TnDMPowerParamGrid.h"
#include "TnGerenteDBGrid.h"

#include <QDate>

class TVexaDPConsultaAquisicaoPeriodo : public TnDMPowerParamGrid
{
    Q_OBJECT
public:
    explicit TVexaDPConsultaAquisicaoPeriodo(QObject *parent = nullptr);

    struct TParams {
        qint64 pCodigoEmpresa = 0;
        QDate pDataInicial, pDataFinal;
        // 0 fiscal, 1 corporate, 2 fair value.
        int pTipoDepreciacao = 0;
        // Inclusion texts; empty: all.
        QString pCodigoEstab, pContaContabil, pCentroCusto, pLocalFisico;
        // A group code, and its details' filter ("code=value;...").
        QString pGrupo, pFiltroGrupo;
    };

    void ValidarDado() override;
    void DepoisConfigurar(QObject *form) override;
    void Executar() override;

    // The run's statement (CarregarControleAquisicao).
    QString SQLAquisicao() const;

    void actAbrirCadastro();

private:
    TParams FParams;
    // 0 fiscal book, 1 any other; 1 useful life, 2 fair value.
    int FTipoDepreciacao = 0;
    int FTipoConfiguracao = 1;
    bool FUsaCentroCusto = false, FUsaLocalFisico = false;
    TnGerenteDBGrid FGerente{&nDBGrid};
};
