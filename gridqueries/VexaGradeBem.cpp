/*
 * Builds the action that opens the asset register on the current row of a master dataset, and
 * opens that register directly from a dataset's current row. The action is configured field by
 * field, added to the data module with AddAction, and then returned. The direct path reads the
 * row's CodigoBem and passes it on as a 64-bit code.
 */
#include "VexaGradeBem.h"

#include "TVexaServicos.h"
#include "TnAction.h"
#include "TnClientDataSet.h"
#include "TnDMPowerParam.h"
#include "TnField.h"

#include <QKeyCombination>

namespace VexaGradeBem
{

TnActAbrirCadastro *AcaoAbrirCadastro(TnDMPowerParam &dm, const QString &nome, const QString &caption,
                                      const QString &hint, TnClientDataSet *mestre)
{
    auto *a = new TnActAbrirCadastro();
    a->Name = nome;
    a->Caption = caption;
    a->Hint = hint;
    a->Category = QStringLiteral("Actions Ostrane");
    a->ImageIndex = 88;
    a->CriarHTTP = true;
    a->SetControlaDireito(false);
    a->LogarDB = false;
    a->ClasseAbrir = QStringLiteral("TVexaDMPatBem");
    a->Mestre = mestre;
    a->CamposMestre = QStringLiteral("CODIGOEMPRESA;CODIGOBEM");
    a->CamposDetalhe = QStringLiteral("CODIGOEMPRESA;CODIGOBEM");
    dm.AddAction(a);
    return a;
}

void AbrirBemDaLinha(TnClientDataSet *ds)
{
    // The tests run in order, so a null, inactive or empty dataset is never asked for its field.
    // The float is truncated to qint64, so 12.0 becomes 12.
    if (ds && ds->Active() && !ds->IsEmpty())
        TVexaServicos::AbrirDMPatBemParaCodigo(qint64(ds->FieldByName(QStringLiteral("CodigoBem"))->AsFloat()));
}

} // namespace VexaGradeBem
