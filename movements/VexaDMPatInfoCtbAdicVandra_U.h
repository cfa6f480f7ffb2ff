#pragma once
// The area posting accounts of the Vandra edition: for each physical location of
// a company, the ledger accounts its depreciation charges are debited to, one per
// book (fiscal, corporate, fair value). The edition's posting service reads them.

#include "TnDMTabela.h"

class TVexaDMPatInfoCtbAdicVandra : public TnDMTabela
{
    Q_OBJECT
public:
    explicit TVexaDMPatInfoCtbAdicVandra(QObject *parent = nullptr);

    // The menu entry exists in the Vandra edition only; the class opens by name in
    // any edition.
    void GerarPrincAction(TnActionList &lista, const TnNotifyAction &onExecute,
                          const TnConjuntoModulos &modulos) const override;
};
