/*
 * Implements the silent abort and the catch-block helpers, which sort the exception in flight by
 * rethrowing it.
 */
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
        // Exceptions not derived from std::exception have no handler here and leave unchanged.
        throw;
    } catch (const EAbort &) {
        throw;
    } catch (const std::exception &) {
        throw EnErro(contexto + TextoDoErro());
    }
}

QString TextoDoErro()
{
    try {
        throw;
    } catch (const EAbort &) {
        throw;
    } catch (const EnErro &e) {
        return e.Mensagem();
    } catch (const std::exception &e) {
        return QString::fromUtf8(e.what());
    }
}
