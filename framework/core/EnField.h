#pragma once
// An error bound to a field of a record: the form focuses the field and the row
// stays in edit. The field object lives in the dataset layer, so it is carried
// opaquely beside its name.

#include "EnErro.h"

class EnField : public EnErro {
public:
    EnField(QString nomeCampo, QString mensagem, void *campo = nullptr);
    ~EnField() override;

    const QString &NomeCampo() const { return FNomeCampo; }
    void *Campo() const { return FCampo; }

private:
    QString FNomeCampo;
    void *FCampo;
};
