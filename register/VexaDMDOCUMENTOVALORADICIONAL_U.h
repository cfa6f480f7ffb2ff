#pragma once
// The additional values of a fiscal document by kind (DOCUMENTOVALORADICIONAL),
// shown under the asset's documents.

#include "TnDMTabela.h"


class TVexaDMDOCUMENTOVALORADICIONAL : public TnDMTabela {
    Q_OBJECT
public:
    explicit TVexaDMDOCUMENTOVALORADICIONAL(QObject *parent = nullptr);
};
