#pragma once
// Per-item charge account: lists the items of a company (written-off ones
// included) under a heading row per branch, lets the user set the account that
// receives each item's monthly charge (CONTACTBENCARGO), one by one or one
// account for all rows, and saves only the rows changed since the last load,
// in one transaction. Interactive: under the job executor it checks its panel
// and refuses.

#include "TnDMPowerParamTab.h"

#include <QString>

class TVexaDPConfigContabilizacaoItem : public TnDMPowerParamTab {
    Q_OBJECT
public:
    explicit TVexaDPConfigContabilizacaoItem(QObject *parent = nullptr);

    struct TParams {
        qint64 pCodigoEmpresa = 0;
        QString pCodigoEstab;
        QString pContaCtb;
        QString pCodigoPatrimonioObjCtb;
    };

    void DataModuleCreate() override;
    void ValidarDado() override;
    void Executar() override;
    void actGravarExecute(TnAction *sender) override;
    void actCancelarExecute(TnAction *sender) override;

    // "Configurar Todos": asks for one account and sets it on every row.
    void ConfigurarTodos();
    // Heading rows of a branch in bold, changed item rows in green.
    static TnEstiloLinha EstiloLinha(TnClientDataSet *ds);

private:
    void Carregar();
    // Writes the changed rows in one transaction.
    void Salvar();

    TParams FParams;
    bool FEmExecucao = false;
    // The row the user changed last, while the cursor stays on it (0: none).
    qint64 FLinhaEditada = 0;
};
