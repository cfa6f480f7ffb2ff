#include "Abort.h"

const char *EAbort::what() const noexcept
{
    return "Operation aborted";
}

void Abort()
{
    throw EAbort();
}
