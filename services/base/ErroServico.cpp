/*
 * Passes the message to EnErro unchanged; the destructor adds nothing.
 */
#include "ErroServico.h"

ErroServico::ErroServico(QString mensagem) : EnErro(std::move(mensagem)) {}

ErroServico::~ErroServico() = default;
