#pragma once
// The consult grid with inactive rows: a lookup module's rows in a grid where
// the rows its inactive-rows rule names (written-off items, lost or sold
// assets) are hidden until the user ticks "Mostrar inativos". The rule starts
// from the module's (TnDMClientDataSet::FiltroInativos, set in its
// DepoisConfigurar) and may be changed on the form; SetSomenteInativos(true)
// offers only the inactive rows, the switch then hidden. While the form is
// open the rule filters the module's rows; on closing the dataset's previous
// filter is restored.

#include "TnFrmVisDataSet.h"
#include "TnFiltroInativos.h"

#include <QPointer>
#include <functional>

class QCheckBox;
class TnClientDataSet;

class TnFrmConGridInativo : public TnFrmVisDataSet {
    Q_OBJECT
public:
    TnFrmConGridInativo(TnFormModelo *modelo, QWidget *pai = nullptr);
    ~TnFrmConGridInativo() override;

    // Takes the module's rule and applies it.
    void FormCreate() override;

    void SetTipo(int tipo);
    void SetCampoString(const QString &campos);
    void SetFiltroString(const QString &valores);
    void SetSomenteInativos(bool somente);
    bool SomenteInativos() const { return FSomenteInativos; }
    // The user's switch.
    void SetMostrarInativos(bool mostrar);
    bool MostrarInativos() const { return FMostrarInativos; }
    QCheckBox *ChkMostrarInativos() const { return FChkInativos; }
    const TnFiltroInativos &Regra() const { return FRegra; }

private:
    void Aplicar();

    TnFiltroInativos FRegra;
    bool FSomenteInativos = false;
    bool FMostrarInativos = false;
    QCheckBox *FChkInativos;
    QPointer<TnClientDataSet> FDs;
    // The dataset's filter before the form's.
    std::function<void(TnClientDataSet *, bool &)> FFiltroAnterior;
    bool FFiltradoAntes = false;
};
