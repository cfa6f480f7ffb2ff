#pragma once
// The item charge per cost-centre or location allocation for one item and one
// month: every allocation in force on a day that an account-level row of the
// item covers is charged on its own value with the item's rate and figures. An
// item without account-level rows in the period is left as it is. Abstract.

#include "VexaDPApurarEncargoBase_U.h"
#include "VexaEncargoItemBD.h"

#include <memory>

class TnSQLDataSet;

class TVexaDPApurarEncObjBase : public TVexaDPApurarEncargoBase
{
    Q_OBJECT
public:
    TVexaDPApurarEncObjBase(VexaEncargoItemBD::TNivel nivel, const QString &caption, QObject *parent);
    ~TVexaDPApurarEncObjBase() override;

    // The insert of the level's table.
    QString GetSQL_Insert() const;

protected:
    void Calcular() override;
    void PrepararSQLs() override;
    void InserirEncargos() override;
    void ExcluirEncargoBD() override;

private:
    VexaEncargoItemBD::TNivel FNivel;
    std::unique_ptr<TnSQLDataSet> sdtEncInsert;
};
