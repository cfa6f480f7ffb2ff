/*
 * A dialog that shows one parameter panel's editors in a scroll area above Ok and Cancelar. Accept
 * closes it only after the editors save and the panel's required items pass their check.
 */
#include "TnFrmDlgScrollBox.h"

#include "EnParam.h"
#include "Ndialogs.h"
#include "TnPainelParametros.h"
#include "TnPowerParam.h"

#include <QDialogButtonBox>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

TnFrmDlgScrollBox::TnFrmDlgScrollBox(QWidget *pai) : QDialog(pai), FScrollBox(new QScrollArea(this))
{
    setObjectName(QStringLiteral("frmDlgScrollBox"));
    FScrollBox->setObjectName(QStringLiteral("ScrollBox"));
    // The panel is resized to the viewport, so editors stretch to the dialog's width.
    FScrollBox->setWidgetResizable(true);
    FScrollBox->setFrameShape(QFrame::NoFrame);
    auto *botoes = new QDialogButtonBox(this);
    botoes->addButton(QStringLiteral("Ok"), QDialogButtonBox::AcceptRole)->setObjectName(QStringLiteral("btnOk"));
    botoes->addButton(QStringLiteral("Cancelar"), QDialogButtonBox::RejectRole)
        ->setObjectName(QStringLiteral("btnCancelar"));
    connect(botoes, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(botoes, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(FScrollBox, 1);
    layout->addWidget(botoes);
}

TnFrmDlgScrollBox::~TnFrmDlgScrollBox() = default;

TnPainelParametros *TnFrmDlgScrollBox::DisplayParamsMake(TnPowerParam *painel)
{
    // takeWidget gives the earlier panel, or null on the first call, and deleting it keeps one
    // panel alive at a time.
    delete FScrollBox->takeWidget();
    FParametros = new TnPainelParametros(painel);
    FScrollBox->setWidget(FParametros);
    return FParametros;
}

bool TnFrmDlgScrollBox::DisplayParamsSave()
{
    // With no panel built there is nothing to confirm, so the result is true.
    return !FParametros || FParametros->Salvar();
}

void TnFrmDlgScrollBox::accept()
{
    // A refused value has already been reported by Salvar's editors; the dialog just stays open.
    if (!DisplayParamsSave())
        return;
    // A required item left empty keeps the dialog open on its editor.
    try {
        if (FParametros)
            FParametros->Painel()->VerificarObrigatorios();
    } catch (const EnParam &e) {
        Ndialogs::TratarExcecao(std::current_exception());
        // The exception names the item by alias, and that item's editor gets the focus.
        FParametros->Focar(e.Alias());
        return;
    }
    QDialog::accept();
}
