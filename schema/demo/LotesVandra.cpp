#include "NesquemaDemoKit.h"

#include "SqlExecucao.h"

namespace NesquemaDemo {
namespace {

// The batches of the Vandra edition, which number the entries with the branch
// (branch x 1000 + batch): 1 for the fiscal book's templates, 2 for the
// corporate book's.
void LotesVandra(TnDMConexao &c)
{
    SqlExecucao::TComando(c, QStringLiteral("UPDATE PATTABELACTBLCTO SET LOTE = CASE WHEN TIPOLANCAMENTO = 'LF' THEN 1 "
                                            "ELSE 2 END WHERE CODIGOEMPRESA = :EMPRESA"))
        .Executar({E});
}
VEXA_PASSO_DEMO(LotesVandra, 1420);

} // namespace
} // namespace NesquemaDemo
