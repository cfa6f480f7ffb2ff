/*
 * Stores the alias and opaque pointer; nothing deletes the pointer.
 */
#include "EnParam.h"

EnParam::EnParam(QString alias, QString mensagem, void *item)
    : EnErro(std::move(mensagem)), FAlias(std::move(alias)), FItem(item)
{
}

EnParam::~EnParam() = default;
