#pragma once
// The item headers (PATRIMONIOOBJ): kind, acquisition date, quantity, value,
// PIS/COFINS credit rule, tag number, warranty and description shared by the
// account rows of one item. Opened as the maintenance partner of the header
// lookup (TVexaDCPatrimonioObj); no menu entry of its own.

#include "TnDMTabela.h"

class TVexaDMPatrimonioObj : public TnDMTabela {
    Q_OBJECT
public:
    explicit TVexaDMPatrimonioObj(QObject *parent = nullptr);

    // A new row without a code takes the company's next.
    void nClientDataSetBeforePost(TnClientDataSet *ds) override;
    void ValidarDado() override;
};
