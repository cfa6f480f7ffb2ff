/*
 * Gives the one service, a function-local static built on first call.
 */
#include "TnDMPersonalizacao.h"

TnDMPersonalizacao *nDMPersonalizacao()
{
    static TnDMPersonalizacao servico;
    return &servico;
}
