/*
 * Collects the names of fields to fix; FixarField takes each field's editor out of its place with
 * MoverCampo, adds the form's spelling of the name to CamposFixos once, then returns the form.
 */
#include "TnControleFixarField.h"

#include "EnErro.h"
#include "TnFormModelo.h"

TnControleFixarField::TnControleFixarField(QObject *form, TnClientDataSet *)
    : FForm(qobject_cast<TnFormModelo *>(form))
{
    if (!FForm)
        throw EnErro(QStringLiteral("Campos fixos precisam de um formulário de campos."));
}

void TnControleFixarField::AddField(const QString &campo)
{
    FCampos << campo;
}

QObject *TnControleFixarField::FixarField()
{
    for (const QString &campo : std::as_const(FCampos)) {
        FForm->MoverCampo(campo, nullptr);
        const QString nome = FForm->Editor(campo)->Campo;
        if (!FForm->CamposFixos.contains(nome))
            FForm->CamposFixos << nome;
    }
    return FForm;
}
