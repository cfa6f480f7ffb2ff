/*
 * Stores the name and opaque pointer; nothing deletes the pointer.
 */
#include "EnField.h"

EnField::EnField(QString nomeCampo, QString mensagem, void *campo)
    : EnErro(std::move(mensagem)), FNomeCampo(std::move(nomeCampo)), FCampo(campo)
{
}

EnField::~EnField() = default;
