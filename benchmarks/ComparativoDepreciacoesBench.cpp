// The depreciation comparison for one year over a company of generated assets
// in three books (fiscal, corporate, fair value) with monthly charges, next to
// one SELECT of the rows it reads. SQLite in a temporary file by default;
// PostgreSQL when VEXA_DB (or --db) names a server. CPU is every thread's of
// the process; cpu_servidor_ms the PostgreSQL server's.
//
//   ./build/bin/VexaBenchComparativoDepreciacoes [--bens=100000]

#include "Nprocesso.h"
#include "TLeitorSQL.h"
#include "TnClientDataSet.h"
#include "TnDMConexao.h"
#include "TnMsgTreeLista.h"
#include "TnPowerParam.h"
#include "VexaBenchBanco.h"
#include "VexaDPComparativoDepreciacoes_U.h"

#include <QCoreApplication>
#include <QDate>
#include <benchmark/benchmark.h>

namespace
{

int GBens = 100000;

// The reference: the assets with their allocation, configurations and the year's charges.
void SelectDasLinhas(benchmark::State &state)
{
    const double servidor = CpuDoServidorMs();
    qint64 linhas = 0;
    for (auto _ : state) {
        linhas = 0;
        double soma = 0;
        for (TLeitorSQL l(QStringLiteral("select B.CODIGOBEM, B.DESCRISAO, B.NUMEROBEM, B.VALOR, A.CODIGOESTAB, "
                                         "A.CONTACTB, C.VALORSOCIETARIO, C.VALORRESIDUAL, E.VALOR from PATBEM B "
                                         "join PATBEMCONTACONTABIL A on A.CODIGOBEM = B.CODIGOBEM "
                                         "join PATENCCONTACONTABIL E on E.CODIGOBEM = B.CODIGOBEM "
                                         "join PATCFGBEM C on C.CODIGOBEM = B.CODIGOBEM and C.TIPODEPRECIACAO = "
                                         "E.TIPODEPRECIACAO and C.TIPOCONFIGURACAO = E.TIPOCONFIGURACAO "
                                         "where B.CODIGOEMPRESA = :E and E.DATAFINAL <= :F"),
                          {qint64(1), QDate(2025, 12, 31)});
             l.Proxima();) {
            soma += l.Real(8);
            ++linhas;
        }
        benchmark::DoNotOptimize(soma);
    }
    state.counters["linhas"] = double(linhas);
    ContarCpuDoServidor(state, servidor);
}

void ComparativoDoAno(benchmark::State &state)
{
    const double servidor = CpuDoServidorMs();
    qint64 linhas = 0;
    for (auto _ : state) {
        TVexaDPComparativoDepreciacoes p;
        p.Criar();
        for (const auto &[alias, valor] : QList<QPair<QString, QString>>{{"pCodigoEmpresa", "1"},
                                                                         {"pPeriodoInicial", "01/2025"},
                                                                         {"pPeriodoFinal", "12/2025"},
                                                                         {"pFormaDepreciacao", "0"}})
            p.Param(alias)->SetAsString(valor);
        if (!Nprocesso::ExecutarProcesso(p) || !p.GetMsgTreeLista()->Lista().isEmpty())
            state.SkipWithError("o comparativo falhou");
        linhas = p.nClientDataSet->RecordCount();
    }
    state.counters["linhas"] = double(linhas);
    ContarCpuDoServidor(state, servidor);
}

BENCHMARK(SelectDasLinhas)->Unit(benchmark::kMillisecond)->MinTime(1.0)->UseRealTime()->MeasureProcessCPUTime();
BENCHMARK(ComparativoDoAno)->Unit(benchmark::kMillisecond)->MinTime(1.0)->UseRealTime()->MeasureProcessCPUTime();

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    IniciarBenchmark(argc, argv, {{QStringLiteral("--bens"), &GBens}});
    TBancoDeMedida banco(app.arguments(), QStringLiteral("comparativo"));
    GerarBensComLivros(banco.Conexao(), GBens, 3, 12);
    if (banco.PostgreSQL())
        banco.Conexao().Executar(QStringLiteral("analyze"));
    RodarBenchmarks(banco, GBens);
    return 0;
}
