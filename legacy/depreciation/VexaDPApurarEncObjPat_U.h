#pragma once
// The item charge at ledger-account level for one item and one month, stored in
// PATRIMONIOENCCTB on request. Driven by name: by the charge run (storing on)
// and by the item movements month by month (storing off, reading cdsEncargo).

#include "VexaDPApurarEncargoBase_U.h"

#include <memory>

class TnSQLDataSet;

class TVexaDPApurarEncObjPat : public TVexaDPApurarEncargoBase
{
    Q_OBJECT
public:
    explicit TVexaDPApurarEncObjPat(QObject *parent = nullptr);
    ~TVexaDPApurarEncObjPat() override;

    void GerarPrincAction(TnActionList &lista, const TnNotifyAction &onExecute,
                          const TnConjuntoModulos &modulos) const override;
    void Executar() override;

protected:
    void PrepararSQLs() override;
    void InserirEncargos() override;
    void ExcluirEncargoBD() override;

private:
    // Single-item mode: an account that bears charges and a period inside the
    // fiscal year.
    bool ValidarObjeto();
    bool ValidarContaCtb();
    bool ValidarDataExerc();
    void EstruturarCalculo();

    std::unique_ptr<TnSQLDataSet> sdtEncInsert;
};
