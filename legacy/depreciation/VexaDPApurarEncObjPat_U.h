#pragma once
// The item charge at ledger-account level for one item and one month, stored in
// PATRIMONIOENCCTB on request: VexaEncargoItemBD::TCalculoItem's month, the
// single-item checks first in single-item mode.

#include "VexaDPApurarEncargoBase_U.h"
#include <memory>

class TnSQLDataSet;

class TVexaDPApurarEncObjPat : public TVexaDPApurarEncargoBase
{
    Q_OBJECT
public:
    explicit TVexaDPApurarEncObjPat(QObject *parent = nullptr);
    ~TVexaDPApurarEncObjPat() override;

protected:
    void Calcular() override;
    void PrepararSQLs() override;
    void InserirEncargos() override;
    void ExcluirEncargoBD() override;

private:
    std::unique_ptr<TnSQLDataSet> sdtEncInsert;
};
