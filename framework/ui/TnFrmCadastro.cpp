/*
 * Builds the register form by handing the dataset and module link to TnFormModelo.
 */
#include "TnFrmCadastro.h"

TnFrmCadastro::TnFrmCadastro(TnClientDataSet *ds, TnLigacaoModulo ligacao, QObject *parent)
    : TnFormModelo(ds, std::move(ligacao), parent)
{
}
