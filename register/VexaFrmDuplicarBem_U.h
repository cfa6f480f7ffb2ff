#pragma once
// The list dialog of the asset duplication: the new assets about to be created,
// their description and plate still open to change. Shown modally as a grid
// form with "Ok"/"Cancelar".

#include "TnDMTabela.h"

class TVexaFrmDuplicarBem : public TnDMTabela {
    Q_OBJECT
public:
    // The plate column shows only when the company uses number plates.
    explicit TVexaFrmDuplicarBem(bool usaChapeira, QObject *parent = nullptr);

    TnClientDataSet *cdsBem() const { return nClientDataSet(); }
};
