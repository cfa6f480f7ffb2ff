// The complete asset query's ten loaders for one asset in a company of generated
// assets (two books, monthly charges, credit instalments for every tenth
// asset), next to one SELECT per table of the rows they read for that asset.
// SQLite in a temporary file by default; PostgreSQL when VEXA_DB (or --db)
// names a server.
//
//   ./build/bin/VexaBenchConsultaBem [--bens=100000]

#include "Nprocesso.h"
#include "Npacotes.h"
#include "Nutilform.h"
#include "TLeitorSQL.h"
#include "TnClientDataSet.h"
#include "TnDMConexao.h"
#include "TnDMPowerParam.h"
#include "TnPowerParam.h"
#include "TnSelecao.h"
#include "VexaBenchBanco.h"

#include <QCoreApplication>
#include <benchmark/benchmark.h>

namespace
{

int GBens = 100000;

qint64 Bem()
{
    return GBens / 2 + 10 - (GBens / 2) % 10;
}

// The reference: the rows each loader reads for the asset, one statement per table.
void SelectPorTabela(benchmark::State &state)
{
    const QStringList sqls{
        QStringLiteral("select * from PATBEM where CODIGOBEM = :B"),
        QStringLiteral("select * from PATBEMCONTACONTABIL where CODIGOBEM = :B"),
        QStringLiteral("select * from PATCFGBEM where CODIGOBEM = :B"),
        QStringLiteral("select * from PATENCCONTACONTABIL where CODIGOBEM = :B"),
        QStringLiteral("select * from PATAGLUTINACAO where CODIGOBEMAGLUTINADO = :B"),
        QStringLiteral("select * from PATCREDITODACON where CODIGOBEM = :B"),
        QStringLiteral("select * from PATCFGDACON where CODIGOBEM = :B"),
        QStringLiteral("select * from PATBEMDOCUMENTOFISCAL where CODIGOBEM = :B"),
        QStringLiteral("select * from LCTODOCUMENTOFISCAL where CODIGODOCUMENTOFISCAL = :B"),
    };
    qint64 linhas = 0;
    const double servidor = CpuDoServidorMs();
    for (auto _ : state) {
        linhas = 0;
        for (const QString &sql : sqls)
            for (TLeitorSQL l(sql, {Bem()}); l.Proxima();)
                ++linhas;
    }
    state.counters["linhas"] = double(linhas);
    state.counters["cpu_servidor_ms"] = benchmark::Counter(CpuDoServidorMs() - servidor, benchmark::Counter::kAvgIterations);
}

// The query run again for the asset (validated once, as after the first run).
void CarregadoresDoBem(benchmark::State &state)
{
    TnDMPtr dm = Nutilform::CriarDMNovo(QStringLiteral("TVexaDPConsultaBen"));
    auto *p = qobject_cast<TnDMPowerParam *>(dm.get());
    if (!p) {
        state.SkipWithError("TVexaDPConsultaBen não registrado");
        return;
    }
    p->Param(QStringLiteral("pCodigoEmpresa"))->SetAsString(QStringLiteral("1"));
    p->Param(QStringLiteral("pCodigoBem"))->SetAsString(QString::number(Bem()));
    if (!Nprocesso::ExecutarProcesso(*p)) {
        state.SkipWithError("a consulta foi recusada");
        return;
    }
    qint64 linhas = 0;
    const double servidor = CpuDoServidorMs();
    for (auto _ : state) {
        p->Executar();
        linhas = 0;
        for (const char *ds : {"cdsAlocacoes", "cdsConfiguracao", "cdsLinhaReta", "cdsEncargoFiscal",
                               "cdsEncargoSocietario", "cdsCreditoDACON", "cdsDocumentoFiscal"})
            linhas += qobject_cast<TnClientDataSet *>(p->Objetos(QLatin1String(ds)))->RecordCount();
    }
    state.counters["linhas"] = double(linhas);
    state.counters["cpu_servidor_ms"] = benchmark::Counter(CpuDoServidorMs() - servidor, benchmark::Counter::kAvgIterations);
}

// CPU: every thread of the client; the server's apart (cpu_servidor_ms).
BENCHMARK(SelectPorTabela)->Unit(benchmark::kMillisecond)->MinTime(1.0)->UseRealTime()->MeasureProcessCPUTime();
BENCHMARK(CarregadoresDoBem)->Unit(benchmark::kMillisecond)->MinTime(1.0)->UseRealTime()->MeasureProcessCPUTime();

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    IniciarBenchmark(argc, argv, {{QStringLiteral("--bens"), &GBens}});
    for (const char *pacote : {"VexaPkPb", "VexaPk"})
        Npacotes::CarregarPacote(QLatin1String(pacote));
    TBancoDeMedida banco(app.arguments(), QStringLiteral("consultabem"));
    GerarBensComLivros(banco.Conexao(), GBens, 2, 24);
    if (banco.PostgreSQL())
        banco.Conexao().Executar(QStringLiteral("analyze"));
    Selecao().SetCodigoEmpresa(1);
    RodarBenchmarks(banco, GBens);
    return 0;
}
