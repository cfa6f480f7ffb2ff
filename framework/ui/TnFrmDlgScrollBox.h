#pragma once
// A dialog with a scroll box and "Ok"/"Cancelar" buttons. A stand-alone
// parameter panel is shown in it with DisplayParamsMake; on Ok the editors are
// confirmed into the panel's items (DisplayParamsSave); a refused value or a
// required item left empty keeps the dialog open.

#include <QDialog>

class QScrollArea;
class TnPainelParametros;
class TnPowerParam;

class TnFrmDlgScrollBox : public QDialog {
    Q_OBJECT
public:
    explicit TnFrmDlgScrollBox(QWidget *pai = nullptr);
    ~TnFrmDlgScrollBox() override;

    QScrollArea *ScrollBox() const { return FScrollBox; }

    // Builds the editors of the panel inside the scroll box (replacing any
    // built before) and gives them.
    TnPainelParametros *DisplayParamsMake(TnPowerParam *painel);
    // Confirms every editor's text into its item; false when one was refused.
    bool DisplayParamsSave();
    TnPainelParametros *Parametros() const { return FParametros; }

    void accept() override;

private:
    QScrollArea *FScrollBox;
    TnPainelParametros *FParametros = nullptr;
};
