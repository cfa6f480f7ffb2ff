// The item ledger by ledger account for one year over one company of generated
// items (two branches, five accounts, twelve monthly charges, one item in fifty
// sold in June), run by name as vexa-job runs it, next to one SELECT of the
// item, write-off and charge rows it reads. SQLite in a temporary file by
// default; PostgreSQL when VEXA_DB (or --db) names a server.
//
//   ./build/bin/VexaBenchItemLedger [--itens=100000]

#include "Npacotes.h"
#include "TnDMConexao.h"
#include "VexaBenchBanco.h"
#include "VexaBenchProcesso.h"

#include <QCoreApplication>
#include <QDate>
#include <benchmark/benchmark.h>

namespace
{

int GItens = 100000;

// The reference: the items with their write-offs and charges of the year, read once.
void SelectDasLinhas(benchmark::State &state)
{
    MedirLeitura(state,
                 QStringLiteral("select P.CODIGOESTAB, P.CONTACTB, P.VALORPATRIMONIO, B.VALORBAIXA, C.DATAFINAL, "
                                "C.VALORENCARGO from PATRIMONIOOBJCTB P left join PATRIMONIOOBJBAIXA B on "
                                "B.CODIGOEMPRESA = P.CODIGOEMPRESA and B.CODIGOPATRIMONIOOBJCTB = "
                                "P.CODIGOPATRIMONIOOBJCTB join PATRIMONIOENCCTB C on C.CODIGOEMPRESA = P.CODIGOEMPRESA "
                                "and C.CODIGOPATRIMONIOOBJCTB = P.CODIGOPATRIMONIOOBJCTB where P.CODIGOEMPRESA = :E and "
                                "C.DATAFINAL <= :F"),
                 {qint64(1), QDate(2025, 12, 31)}, 5);
}

void RazaoItensContaAno(benchmark::State &state)
{
    MedirPorNome(state, QStringLiteral("TVexaDPGerarRazaoContaCtb"),
                 {{"pCodigoEmpresa", "1"}, {"pDataInicial", "01/01/2025"}, {"pDataFinal", "31/12/2025"}});
}

BENCHMARK(SelectDasLinhas)->Unit(benchmark::kMillisecond)->MinTime(1.0)->UseRealTime();
BENCHMARK(RazaoItensContaAno)->Unit(benchmark::kMillisecond)->MinTime(1.0)->UseRealTime();

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    IniciarBenchmark(argc, argv, {{QStringLiteral("--itens"), &GItens}});
    Npacotes::CarregarPacote(QStringLiteral("VexaPk"));
    {
        TBancoDeMedida banco(app.arguments(), QStringLiteral("razaoitens"));
        GerarItensComEncargos(banco.Conexao(), GItens, 12);
        if (banco.PostgreSQL())
            banco.Conexao().Executar(QStringLiteral("analyze"));
        RodarBenchmarks(banco, GItens);
    }
    return 0;
}
