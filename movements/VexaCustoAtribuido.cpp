#include "VexaCustoAtribuido.h"

#include "NbloqueioBem.h"
#include "TnDMConexao.h"

namespace VexaCustoAtribuido
{

void Bloquear(int codigoEmpresa, qint64 codigoBem)
{
    // The company's charge lock first, then the asset's.
    NbloqueioBem::BloquearEncargosEmpresa(nDMConexao(), codigoEmpresa);
    NbloqueioBem::BloquearBens(nDMConexao(), &codigoBem, 1);
}

} // namespace VexaCustoAtribuido
