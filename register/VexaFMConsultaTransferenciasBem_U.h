#pragma once
// The form of the per-asset transfer query: its tab shows only with rows.

#include "VexaFMConsultaBaixasBem_U.h"

class TVexaDPConsultaTransferenciasBem;

class TVexaFMConsultaTransferenciasBem : public TVexaFMConsultaPorBem {
    Q_OBJECT
public:
    explicit TVexaFMConsultaTransferenciasBem(TVexaDPConsultaTransferenciasBem *dm, QWidget *pai = nullptr);
};
