#pragma once
// The base of the item charge calculators: the item's figures loaded from the
// parameters, the rows of one item's month kept in cdsEncargo (component
// "cdsEncargo"). The computation is VexaEncargoItem::CalcularMes over the
// entry VexaEncargoItemBD::TCalculoItem reads; the subclasses compute and
// store the rows. Abstract: never created by name.

#include "TnDMPowerParam.h"
#include "VexaEncargoItem.h"

#include <vector>

class TnClientDataSet;

class TVexaDPApurarEncargoBase : public TnDMPowerParam
{
    Q_OBJECT
public:
    // The calculator's caption and menu actions; the parameters are the same
    // for every calculator.
    TVexaDPApurarEncargoBase(TnDeclaracaoProcesso declaracao, QObject *parent);
    ~TVexaDPApurarEncargoBase() override;

    TnClientDataSet *cdsEncargo;

    // Loads the parameters; never refuses a value.
    void ValidarDado() override;
    // The inherited step, then cdsEncargo emptied.
    void Executar() override;
    void DataModuleCreate() override;

    const VexaEncargoItem::TItem &Item() const { return FItem; }
    bool Individual() const { return FIndividual; }
    bool GravarEncargo() const { return FGravarEncargo; }
    const std::vector<VexaEncargoItem::TLinha> &Linhas() const { return FLinhas; }

protected:
    virtual void PrepararSQLs() {}
    virtual void InserirEncargos() {}
    virtual void ExcluirEncargoBD() {}
    virtual void LimparCDSEncargo();
    void GravarEncargoBD();
    // The rows computed, into cdsEncargo.
    void PublicarEncargos();

    VexaEncargoItem::TItem FItem;
    bool FIndividual = true;
    bool FGravarEncargo = true;
    std::vector<VexaEncargoItem::TLinha> FLinhas;
};
