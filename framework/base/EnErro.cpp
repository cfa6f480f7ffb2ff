/*
 * Keeps the UTF-8 bytes beside the message so what() can return them.
 */
#include "EnErro.h"

EnErro::EnErro(QString mensagem)
    : FMensagem(std::move(mensagem)), FUtf8(FMensagem.toUtf8())
{
}

EnErro::~EnErro() = default;

const char *EnErro::what() const noexcept
{
    return FUtf8.constData();
}
