/*
 * Keys each service singleton by the connection name nDMConexao returns.
 */
#include "NinstanciaServico.h"

#include "TnDMConexao.h"

namespace NinstanciaServico {

QString ChaveConexao()
{
    return nDMConexao().NomeConexao();
}

} // namespace NinstanciaServico
