#pragma once
// The assets that became fully depreciated in a period in one book ("Consulta
// dos Bens 100% Depreciados"): one line per asset from the asset services' list
// of the book, then the grand total line. From a line the user opens the asset
// register.

#include "TnDMPowerParamGrid.h"
#include "TnGerenteDBGrid.h"

#include <QDate>

class TVexaDPConsultaBensDepreciados : public TnDMPowerParamGrid
{
    Q_OBJECT
public:
    explicit TVexaDPConsultaBensDepreciados(QObject *parent = nullptr);

    struct TParams {
        // "1" fiscal, "2" corporate, any other fair value.
        QString pFormaDepreciacao;
        QDate pDataInicial, pDataFinal;
        // Handed to the services as typed.
        QString pCodigoEmpresa, pCodigoEstab, pContaCtb;
    };

    void ValidarDado() override;
    void DepoisConfigurar(QObject *form) override;
    void Executar() override;

    void actAbrirCadastro();

private:
    TParams FParams;
    TnGerenteDBGrid FGerente{&nDBGrid};
};
