#pragma once
// "Duplicar Configurações Tabela Contábil Patrimonial": within one company,
// replaces the templates of a table by copies of another table's templates.
// Opened from the accounting table's form.

#include "TnDMPowerParam.h"

class TVexaDPPatTabelaCtb : public TnDMPowerParam
{
    Q_OBJECT
public:
    explicit TVexaDPPatTabelaCtb(QObject *parent = nullptr);

    struct TParams {
        qint64 pCodigoEmpresa = 0, pCodigoContaCtb = 0, pCodigoTabelaOrigem = 0;
    };

    void Executar() override;
    void DepoisConfigurar(QObject *form) override;
    void DataModuleCreate() override;
    void DataModuleDestroy() override;

    // True when the copy may go on: the target has no templates, or the user
    // accepts replacing them.
    bool ValidarDetalhe(int empresa, qint64 tabela);

private:
    TParams FParams;
};
