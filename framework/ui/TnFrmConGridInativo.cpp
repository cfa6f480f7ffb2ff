/*
 * Adds a "Mostrar inativos" switch to a form model's grid and filters the model's dataset by an
 * inactive-rows rule while the form lives. The constructor saves the dataset's previous filter and
 * filtered state. FormCreate takes the module's rule, and each setter updates that rule; all of
 * them end in Aplicar, which applies the rule to the dataset and re-reads the model. The
 * destructor restores the saved filter and returns to the last chosen row.
 */
#include "TnFrmConGridInativo.h"

#include "Nutilformqt.h"
#include "TnClientDataSet.h"
#include "TnDMClientDataSet.h"
#include "TnFormModelo.h"

#include <QCheckBox>
#include <QVBoxLayout>

TnFrmConGridInativo::TnFrmConGridInativo(TnFormModelo *modelo, QWidget *pai)
    : TnFrmVisDataSet(modelo, pai), FChkInativos(new QCheckBox(QStringLiteral("Mostrar inativos"), this)),
      FDs(modelo->DataSet())
{
    setObjectName(QStringLiteral("frmConGridInativo"));
    // These are saved before any rule is applied, so the destructor can put them back.
    FFiltroAnterior = FDs->OnFilterRecord;
    FFiltradoAntes = FDs->Filtered();
    FChkInativos->setObjectName(QStringLiteral("chkMostrarInativos"));
    // The switch is inserted at index 1, below the first widget of the base form's layout; it is
    // not placed at all when that layout is not vertical.
    if (auto *l = qobject_cast<QVBoxLayout *>(layout()))
        l->insertWidget(1, FChkInativos);
    connect(FChkInativos, &QCheckBox::toggled, this, [this](bool marcado) {
        // Aplicar's setChecked emits toggled after FMostrarInativos is already set, and this check
        // keeps that signal from applying the rule a second time.
        if (marcado != FMostrarInativos)
            SetMostrarInativos(marcado);
    });
}

TnFrmConGridInativo::~TnFrmConGridInativo()
{
    // The module's rows as they were before the form, on the row last chosen;
    // when that row is one the previous filter hides, the form's rule stays so
    // that the caller still reads the chosen row.
    if (!FDs || !FDs->Active())
        return;
    try {
        const TnBookmark marca = FDs->IsEmpty() ? 0 : FDs->GetBookmark();
        auto regra = FDs->OnFilterRecord;
        FDs->OnFilterRecord = FFiltroAnterior;
        // Turning filtering off and then on makes the dataset apply the restored filter afresh.
        FDs->SetFiltered(false);
        FDs->SetFiltered(FFiltradoAntes);
        if (marca == 0)
            return;
        if (!FDs->BookmarkValid(marca)) {
            FDs->OnFilterRecord = regra;
            FDs->SetFiltered(false);
            FDs->SetFiltered(true);
        }
        FDs->GotoBookmark(marca);
    } catch (const std::exception &) {
        // A destructor does not raise; the rows stay as filtered.
    }
}

void TnFrmConGridInativo::FormCreate()
{
    if (auto *dm = qobject_cast<TnDMClientDataSet *>(FModelo->Modulo))
        FRegra = dm->FiltroInativos();
    FRegra.SetSomenteInativos(FSomenteInativos);
    FRegra.SetMostrarInativos(FMostrarInativos);
    Aplicar();
}

void TnFrmConGridInativo::Aplicar()
{
    FChkInativos->setVisible(!FSomenteInativos);
    FChkInativos->setChecked(FMostrarInativos);
    if (!FDs->Active())
        return;
    FRegra.Aplicar(FDs);
    FModelo->Ler();
}

void TnFrmConGridInativo::SetTipo(int tipo)
{
    FRegra.SetTipo(tipo);
    Aplicar();
}

void TnFrmConGridInativo::SetCampoString(const QString &campos)
{
    FRegra.SetCampoString(campos);
    Aplicar();
}

void TnFrmConGridInativo::SetFiltroString(const QString &valores)
{
    FRegra.SetFiltroString(valores);
    Aplicar();
}

void TnFrmConGridInativo::SetSomenteInativos(bool somente)
{
    FSomenteInativos = somente;
    FRegra.SetSomenteInativos(somente);
    Aplicar();
}

void TnFrmConGridInativo::SetMostrarInativos(bool mostrar)
{
    FMostrarInativos = mostrar;
    FRegra.SetMostrarInativos(mostrar);
    Aplicar();
}

namespace {

// Modules name the form by its class.
struct TRegistroForm {
    TRegistroForm() { Nutilformqt::RegistrarClasseForm<TnFrmConGridInativo>(QStringLiteral("TnFrmConGridInativo")); }
    ~TRegistroForm() { Nutilformqt::RemoverClasseForm(QStringLiteral("TnFrmConGridInativo")); }
} registroForm;

} // namespace
