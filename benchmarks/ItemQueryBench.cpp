// Speed of the item query's active list on generated items, each with twelve
// months of charges, run by name as vexa-job runs it (ConsultaItens), against
// its reference (LeituraItens): one statement reading the item and charge rows
// the list reads, to the end. No statement runs per listed item.
// SQLite in a temporary file by default; PostgreSQL when VEXA_DB (or --db)
// names a server.
//
//   ./build/bin/VexaBenchItemQuery [--itens=N]

#include "Npacotes.h"
#include "TnDMConexao.h"
#include "VexaBenchBanco.h"
#include "VexaBenchProcesso.h"

#include <QCoreApplication>
#include <benchmark/benchmark.h>

namespace {

int GItens = 100000;

void ConsultaItens(benchmark::State &state)
{
    MedirPorNome(state, QStringLiteral("TVexaDPConsultaItem"),
                 {{"pCodigoEmpresa", "1"}, {"pItem", "1"}, {"pDataInicial", "01/12/2025"}, {"pDataFinal", "31/12/2025"}});
}

void LeituraItens(benchmark::State &state)
{
    MedirLeitura(state,
                 QStringLiteral("select P.CODIGOPATRIMONIOOBJCTB, P.VALORPATRIMONIO, O.DESCRPATRIMONIO, E.VALORENCARGO "
                                "from PATRIMONIOOBJCTB P join PATRIMONIOOBJ O on O.CODIGOEMPRESA = P.CODIGOEMPRESA and "
                                "O.CODIGOPATRIMONIOOBJ = P.CODIGOPATRIMONIOOBJ join PATRIMONIOENCCTB E on "
                                "E.CODIGOEMPRESA = P.CODIGOEMPRESA and E.CODIGOPATRIMONIOOBJCTB = "
                                "P.CODIGOPATRIMONIOOBJCTB where P.CODIGOEMPRESA = :E and E.DATAINICIAL <= :F"),
                 {1, QDate(2025, 12, 31)}, 3);
}

BENCHMARK(ConsultaItens)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();
BENCHMARK(LeituraItens)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    IniciarBenchmark(argc, argv, {{QStringLiteral("--itens"), &GItens}});
    Npacotes::CarregarPacote(QStringLiteral("VexaPk"));
    {
        TBancoDeMedida banco(app.arguments(), QStringLiteral("consultaitens"));
        GerarItensComCabecalhos(banco.Conexao(), GItens, 12);
        RodarBenchmarks(banco, GItens);
    }
    return 0;
}
