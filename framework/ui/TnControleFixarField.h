#pragma once
// Fields held above the pages of a form: the module names them (AddField),
// then FixarField moves their editors out of the pages and the form's own
// area into the fixed strip at the top, and gives the area below it (the form
// model, where pages are then created with Nutilform::CriarTabSheet).

#include <QStringList>

class QObject;
class TnClientDataSet;
class TnFormModelo;

class TnControleFixarField {
public:
    // The form (a TnFormModelo) and the dataset whose fields are fixed.
    TnControleFixarField(QObject *form, TnClientDataSet *ds = nullptr);
    void AddField(const QString &campo);
    const QStringList &Campos() const { return FCampos; }
    // Raises EnErro when a field is not on the form.
    QObject *FixarField();

private:
    TnFormModelo *FForm;
    QStringList FCampos;
};
