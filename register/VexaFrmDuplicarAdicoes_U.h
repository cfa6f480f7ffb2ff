#pragma once
// The additions dialog of the asset duplication: every addition of the current
// asset number with its description and value, and whether it is reproduced in
// the copies (DUPLICAR, yes for every row to start with). Shown modally as a
// grid form with "Ok"/"Cancelar".

#include "TnDMTabela.h"

class TVexaFrmDuplicarAdicoes : public TnDMTabela {
    Q_OBJECT
public:
    explicit TVexaFrmDuplicarAdicoes(QObject *parent = nullptr);

    TnClientDataSet *MTEhAdicoes() const { return nClientDataSet(); }
    // The yes value of DUPLICAR (DICSIMNAO).
    static QString ValorSim();

    void nClientDataSetNewRecord(TnClientDataSet *ds) override;
};
