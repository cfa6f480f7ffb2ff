#pragma once
// Merge links (PATAGLUTINACAO): each asset merged (CODIGOBEM) and the asset the
// merge produced (CODIGOBEMAGLUTINADO).

#include "TnDMTabela.h"

class TVexaDMPATAGLUTINACAO : public TnDMTabela {
    Q_OBJECT
public:
    explicit TVexaDMPATAGLUTINACAO(QObject *parent = nullptr);
};
