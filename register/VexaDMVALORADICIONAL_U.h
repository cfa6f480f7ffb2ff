#pragma once
// The kinds of additional values of fiscal documents (VALORADICIONAL), numbered
// as the greatest code plus one.

#include "TnDMTabela.h"

namespace VexaValorAdicional {
// The table as its register (1) or its lookup (2) declares it, without actions.
TnDeclaracaoTabela Declaracao(int tipoObjeto);
} // namespace VexaValorAdicional

class TVexaDMVALORADICIONAL : public TnDMTabela {
    Q_OBJECT
public:
    explicit TVexaDMVALORADICIONAL(QObject *parent = nullptr);
    void nClientDataSetBeforePost(TnClientDataSet *ds) override;
};
