#include "NesquemaDemoKit.h"

#include "Ncatalogo.h"
#include "Nesquema.h"
#include "TnDMConexao.h"

namespace NesquemaDemo
{
namespace
{

// The machines (201) in the Joinville branch, whose items are charged every
// month: their posting-table row, a copy of Blumenau's.
void ItensTabelaContabilMaquinasJoinville(TnDMConexao &c)
{
    QStringList colunas, valores;
    for (const Nesquema::TColuna &col : Ncatalogo::Tabela(QStringLiteral("TABELACTBPAT"))->Colunas) {
        colunas << col.Nome;
        valores << (col.Nome == QLatin1String("CODIGOESTAB") ? QStringLiteral("2") : col.Nome);
    }
    c.Executar(QStringLiteral("INSERT INTO TABELACTBPAT (%1) SELECT %2 FROM TABELACTBPAT WHERE CODIGOEMPRESA = %3 "
                              "AND CONTACTB = 201 AND CODIGOESTAB = 1")
                   .arg(colunas.join(QStringLiteral(", ")), valores.join(QStringLiteral(", ")))
                   .arg(E));
}
VEXA_PASSO_DEMO(ItensTabelaContabilMaquinasJoinville, 3410);

} // namespace
} // namespace NesquemaDemo
