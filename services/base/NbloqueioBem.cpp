#include "NbloqueioBem.h"

#include "EnErro.h"
#include "NutilSQL.h"
#include "SqlExecucao.h"
#include "TnDMConexao.h"

#include <algorithm>

namespace NbloqueioBem {

void BloquearBens(TnDMConexao &conexao, const qint64 *codigos, int n)
{
    if (!conexao.EmTransacao())
        throw EnErro(QStringLiteral("Os bens só podem ser bloqueados dentro de uma transação."));
    if (n <= 0 || conexao.Dialeto().EhSQLite())
        return;
    std::vector<qint64> ordenados(codigos, codigos + n);
    std::sort(ordenados.begin(), ordenados.end());
    ordenados.erase(std::unique(ordenados.begin(), ordenados.end()), ordenados.end());
    QString lista;
    for (const qint64 codigo : ordenados) {
        if (!lista.isEmpty())
            lista += QStringLiteral(", ");
        lista += Nutil::ValorParaSQL(QVariant(codigo), TTipoValorSQL::Inteiro);
    }
    // The rows are locked as the sorted result is produced: in code order.
    SqlExecucao::TComando(conexao, QStringLiteral("select CODIGOBEM from PATBEM where CODIGOBEM in (") + lista
                                       + QStringLiteral(") order by CODIGOBEM for update"))
        .Consultar({});
}

void BloquearBens(TnDMConexao &conexao, const std::vector<qint64> &codigos)
{
    BloquearBens(conexao, codigos.data(), int(codigos.size()));
}

} // namespace NbloqueioBem
