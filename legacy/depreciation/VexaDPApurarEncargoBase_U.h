#pragma once
// The base of the item charge calculators: one item's month computed from a
// typed entry (the item's figures and how the run treats them), the rows kept
// in cdsEncargo (component "cdsEncargo"). A caller in C++ hands the entry to
// Apurar; a run from the menu or vexa-job fills it from the panel. The
// computation is VexaEncargoItem::CalcularMes over the entry
// VexaEncargoItemBD::TCalculoItem reads; the subclasses compute and store the
// rows. Abstract: never created by name.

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

    // What one run computes.
    struct TEntrada {
        VexaEncargoItem::TItem Item;
        bool Individual = true;      // a single item (the register): its checks first
        bool GravarEncargo = true;   // the rows stored as well as published
    };

    // The panel read into the entry; never refuses a value.
    void ValidarDado() override;
    // The inherited step, then the panel's entry run.
    void Executar() final;
    void DataModuleCreate() override;

    // A run of the entry given, in the caller's transaction (a savepoint that
    // a failure undoes); the panel is neither read nor changed.
    void Apurar(const TEntrada &entrada);

    const TEntrada &Entrada() const { return FEntrada; }
    const std::vector<VexaEncargoItem::TLinha> &Linhas() const { return FLinhas; }

protected:
    // The entry's rows computed into FLinhas, stored when asked and published;
    // FLinhas and cdsEncargo start empty.
    virtual void Calcular() = 0;
    virtual void PrepararSQLs() {}
    virtual void InserirEncargos() {}
    virtual void ExcluirEncargoBD() {}
    virtual void LimparCDSEncargo();
    void GravarEncargoBD();
    // The rows computed, into cdsEncargo.
    void PublicarEncargos();

    TEntrada FEntrada;
    std::vector<VexaEncargoItem::TLinha> FLinhas;
};
