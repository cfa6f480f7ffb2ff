// The active assets of a month over a company of generated assets in three books
// (fiscal, corporate, fair value) with a year of monthly charges: the list
// service, the query by name (the grid filled) and its CSV export, next to one
// SELECT of the rows they read. SQLite in a temporary file by default; PostgreSQL
// when VEXA_DB (or --db) names a server. CPU is every thread's of the process;
// cpu_servidor_ms the PostgreSQL server's.
//
//   ./build/bin/VexaBenchConsultaBensAtivos [--bens=100000]

#include "Ndireito.h"
#include "Nmodos.h"
#include "Nprocesso.h"
#include "TLeitorSQL.h"
#include "TVexaServicos.h"
#include "TnClientDataSet.h"
#include "TnDMConexao.h"
#include "TnMsgTreeLista.h"
#include "TnPowerParam.h"
#include "VexaBenchBanco.h"
#include "VexaBenchProcesso.h"
#include "VexaDPConsultaBensAtivos_U.h"

#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace
{

int GBens = 100000;
const QDate Fim(2025, 12, 31);
const QList<QPair<QString, QString>> Painel{{QStringLiteral("pCodigoEmpresa"), QStringLiteral("1")},
                                            {QStringLiteral("pPeriodo"), QStringLiteral("12/2025")},
                                            {QStringLiteral("pFormaDepreciacao"), QStringLiteral("1")},
                                            {QStringLiteral("pDetalhaTodosDocumentosFiscais"), QStringLiteral("0")}};

// The reference: the allocations of the assets with every charge up to the month's end.
void SelectDasLinhas(benchmark::State &state)
{
    MedirLeitura(state,
                 QStringLiteral("select B.CODIGOBEM, B.DESCRISAO, B.NUMEROBEM, A.CODIGOESTAB, A.CONTACTB, "
                                "A.VALOR, E.TIPODEPRECIACAO, E.VALOR from PATBEM B join PATBEMCONTACONTABIL "
                                "A on A.CODIGOBEM = B.CODIGOBEM join PATENCCONTACONTABIL E on "
                                "E.CODIGOBEM = B.CODIGOBEM where B.CODIGOEMPRESA = :E and "
                                "E.DATAFINAL <= :F"),
                 {qint64(1), Fim}, 7);
}

void ListaBensAtivos(benchmark::State &state)
{
    const double servidor = CpuDoServidorMs();
    size_t linhas = 0;
    for (auto _ : state)
        linhas = TVexaServicos::ListaBensAtivosPeriodo(Fim, QStringLiteral("1"), {}, {}, {}, {}, 0).size();
    state.counters["linhas"] = double(linhas);
    ContarCpuDoServidor(state, servidor);
}

// The query by name, as vexa-job runs it: the grid filled.
void Consulta(benchmark::State &state)
{
    MedirPorNome(state, QStringLiteral("TVexaDPConsultaBensAtivos"), Painel, QStringLiteral("cdsDados"));
}

// The export: the rows loaded and written to the file.
void ExportacaoCSV(benchmark::State &state)
{
    QTemporaryDir temp;
    qputenv("TMPDIR", temp.path().toLocal8Bit());
    const double servidor = CpuDoServidorMs();
    qint64 bytes = 0;
    for (auto _ : state) {
        TVexaDPConsultaBensAtivos q;
        PreencherPainel(q, Painel);
        q.nActExportarDadosCSVExecute();
        state.PauseTiming();
        if (q.GetMsgTreeLista()->Quantidade(ntMsgConfirmacao) != 1) {
            state.SkipWithError(q.GetMsgTreeLista()->Texto().toStdString().c_str());
            return;
        }
        QDir pasta(TVexaDPConsultaBensAtivos::PegarPastaArquivos());
        for (const QFileInfo &f : pasta.entryInfoList(QDir::Files))
            bytes = f.size();
        pasta.removeRecursively();
        state.ResumeTiming();
    }
    state.counters["bytes"] = double(bytes);
    ContarCpuDoServidor(state, servidor);
}

BENCHMARK(SelectDasLinhas)->Unit(benchmark::kMillisecond)->MinTime(1.0)->UseRealTime()->MeasureProcessCPUTime();
BENCHMARK(ListaBensAtivos)->Unit(benchmark::kMillisecond)->MinTime(1.0)->UseRealTime()->MeasureProcessCPUTime();
BENCHMARK(Consulta)->Unit(benchmark::kMillisecond)->MinTime(1.0)->UseRealTime()->MeasureProcessCPUTime();
BENCHMARK(ExportacaoCSV)->Unit(benchmark::kMillisecond)->MinTime(1.0)->UseRealTime()->MeasureProcessCPUTime();

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    IniciarBenchmark(argc, argv, {{QStringLiteral("--bens"), &GBens}});
    TBancoDeMedida banco(app.arguments(), QStringLiteral("bensativos"));
    GerarBensComLivros(banco.Conexao(), GBens, 3, 12);
    if (banco.PostgreSQL())
        banco.Conexao().Executar(QStringLiteral("analyze"));
    RodarBenchmarks(banco, GBens);
    return 0;
}
