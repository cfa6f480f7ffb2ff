#include "Abort.h"

#include "EnErro.h"

const char *EAbort::what() const noexcept
{
    return "Operation aborted";
}

void Abort()
{
    throw EAbort();
}

void RelancarComContexto(const QString &contexto)
{
    try {
        throw;
    } catch (const EAbort &) {
        throw;
    } catch (const EnErro &e) {
        throw EnErro(contexto + e.Mensagem());
    } catch (const std::exception &e) {
        throw EnErro(contexto + QString::fromUtf8(e.what()));
    }
}
