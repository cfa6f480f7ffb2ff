#include "NesquemaDemoKit.h"

#include "TnDMConexao.h"

namespace NesquemaDemo {
namespace {

// The machines (201) in the Joinville branch, whose items are charged every
// month: their posting-table row, as in Blumenau.
void ItensTabelaContabilMaquinasJoinville(TnDMConexao &c)
{
    QStringList colunas{"CODIGOEMPRESA", "CONTACTB", "CODIGOESTAB"};
    for (const char *papel : {"DEBENC", "CREDENC", "REAVCUSTO", "VENDACUSTO", "PERDACUSTO", "BAIXAENC"})
        colunas << QStringLiteral("CONTACTB%1").arg(QLatin1String(papel))
                << QStringLiteral("CODIGOHISTCTB%1").arg(QLatin1String(papel))
                << QStringLiteral("COMPLHISTCTB%1").arg(QLatin1String(papel));
    TInsercao(c, "TABELACTBPAT", colunas)
        .L({E, 201, 2,
            501, 1, T("Depreciação do mês [COMPET]"),
            301, 1, T("Depreciação acumulada [COMPET]"),
            201, 1, T("Reavaliação [COMPET]"),
            503, 2, T("Custo da venda de [DESCRBEM]"),
            502, 3, T("Perda de bem em [COMPET]"),
            503, 2, T("Encargo baixado de [DESCRBEM]")});
}
VEXA_PASSO_DEMO(ItensTabelaContabilMaquinasJoinville, 3410);

} // namespace
} // namespace NesquemaDemo
