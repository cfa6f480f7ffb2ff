/*
 * Gives the interface its defaulted virtual destructor, defined out of line.
 */
#include "IConfigTamuProcedimento.h"

IConfigTamuProcedimento::~IConfigTamuProcedimento() = default;
