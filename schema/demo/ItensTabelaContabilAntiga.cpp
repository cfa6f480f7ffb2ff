#include "NesquemaDemoKit.h"

#include "TnDMConexao.h"

namespace NesquemaDemo {
namespace {

// The item posting table of the older item model: machines (201), furniture
// (202) and computers (204) in the Blumenau branch, furniture here for the
// Joinville branch (its machines' row comes with
// ItensTabelaContabilMaquinasJoinville), so that a duplication from Blumenau
// fills 204 there; and a charge percentage of 30% for item 1 from March to
// December 2026.
void ItensTabelaContabilAntiga(TnDMConexao &c)
{
    QStringList colunas{"CODIGOEMPRESA", "CONTACTB", "CODIGOESTAB"};
    for (const char *papel : {"DEBENC", "CREDENC", "REAVCUSTO", "VENDACUSTO", "PERDACUSTO", "BAIXAENC"})
        colunas << QStringLiteral("CONTACTB%1").arg(QLatin1String(papel))
                << QStringLiteral("CODIGOHISTCTB%1").arg(QLatin1String(papel))
                << QStringLiteral("COMPLHISTCTB%1").arg(QLatin1String(papel));
    colunas << "CONTACTBTRANSFENCFILIAIS" << "CODIGOHISTCTBTRANSFENC" << "COMPLHISTCTBTRANSFENC"
            << "CONTACTBTRANSFCUSTOFILIAIS" << "CODIGOHISTCTBTRANSFCUSTO" << "COMPLHISTCTBTRANSFCUSTO";
    TInsercao tabela(c, "TABELACTBPAT", colunas);
    // Each item account with its accumulated depreciation account.
    for (const auto &[conta, acumulada, estab] : {std::tuple{201, 301, 1}, std::tuple{202, 302, 1},
                                                  std::tuple{204, 304, 1}, std::tuple{202, 302, 2}})
        tabela.L({E, conta, estab,
                  501, 1, T("Depreciação do mês [COMPET]"),
                  acumulada, 1, T("Depreciação acumulada [COMPET]"),
                  conta, 1, T("Reavaliação [COMPET]"),
                  503, 2, T("Custo da venda de [DESCRBEM]"),
                  502, 3, T("Perda de bem em [COMPET]"),
                  503, 2, T("Encargo baixado de [DESCRBEM]"),
                  acumulada, 4, T("Transferência de encargo [COMPET]"),
                  conta, 4, T("Transferência de custo [COMPET]")});

    TInsercao(c, "PATRIMONIOOBJPERC", {"CODIGOEMPRESA", "CODIGOPATRIMONIOOBJCTB", "DATAINICIAL", "DATAFINAL",
                                       "PERCENTUAL"})
        .L({E, 1, AMD(2026, 3, 1), AMD(2026, 12, 31), 30});
}
VEXA_PASSO_DEMO(ItensTabelaContabilAntiga, 3400);

} // namespace
} // namespace NesquemaDemo
