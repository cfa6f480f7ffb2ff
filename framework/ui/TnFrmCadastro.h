#pragma once
// The register form: the form model of a table module whose form is a record
// form (not a grid consult). A module tests the kind of the form it is given
// (qobject_cast<TnFrmCadastro *>) before adding what only a register form has.

#include "TnFormModelo.h"

class TnFrmCadastro : public TnFormModelo {
    Q_OBJECT
public:
    explicit TnFrmCadastro(TnClientDataSet *ds, TnLigacaoModulo ligacao = TnLigacaoModulo(),
                           QObject *parent = nullptr);
};
