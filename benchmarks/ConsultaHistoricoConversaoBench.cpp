// Speed of the conversion history query over generated log rows of one company
// (one converted asset each, across two branches): the query by name, against
// its reference (LeituraDireta), one SELECT of the rows it reads, read to the end.
// SQLite in a temporary file by default; PostgreSQL when VEXA_DB (or --db)
// names a server.
//
//   ./build/bin/VexaBenchConsultaHistoricoConversao [--linhas=N]

#include "Ndireito.h"
#include "NesquemaAtualizacao.h"
#include "Nmodos.h"
#include "Npacotes.h"
#include "Nprocesso.h"
#include "TLeitorSQL.h"
#include "TnBulkInsert.h"
#include "TnClientDataSet.h"
#include "TnDMConexao.h"
#include "TnDMPowerParamGrid.h"
#include "TnTransacao.h"
#include "VexaBenchBanco.h"
#include "VexaBenchProcesso.h"

#include <QCoreApplication>
#include <benchmark/benchmark.h>

namespace
{

int GLinhas = 100000;

void GerarHistorico(TnDMConexao &c, int n)
{
    TnTransacao t(&c);
    GerarEmpresaGerada(c, 5);
    TnBulkInsert bem(QStringLiteral("PATBEM"), ColunasBemGerado(), &c);
    TnBulkInsert historico(
        QStringLiteral("PATHISTORICOCONVERSAO"),
        {"CODIGOHISTORICOCONVERSAO", "CODIGOEMPRESA", "CODIGOESTAB", "CODIGOPATRIMONIOOBJCTB", "DATA", "CODIGOBEM"},
        &c);
    const QDate conversao(2026, 1, 1);
    for (int i = 1; i <= n; ++i) {
        const qint64 b = i;
        const QDate aquisicao(2015 + i % 10, 1 + i % 12, 1 + i % 28);
        bem.Adicionar({b, 1, b, 0, aquisicao, aquisicao, 1.0, 1000.0 + (i % 97) * 137.31,
                       QStringLiteral("Item convertido %1").arg(i)});
        historico.Adicionar({b, 1, 1 + i % 2, qint64(500000 + i), conversao, b});
    }
    bem.Finalizar();
    historico.Finalizar();
    NesquemaAtualizacao::AjustarGeradores(c);
    t.Commit();
}

// The query of company 1, every branch, by name; its rows are counted.
void Consulta(benchmark::State &state)
{
    MedirPorNome(state, QStringLiteral("TVexaDPConsultaHistoricoConversao"),
                 {{QStringLiteral("pCodigoEmpresa"), QStringLiteral("1")}});
}

// The reference: the same rows by one SELECT, each value read.
void LeituraDireta(benchmark::State &state)
{
    int linhas = 0;
    for (auto _ : state) {
        linhas = 0;
        for (TLeitorSQL r(QStringLiteral("select H.CODIGOEMPRESA, H.CODIGOESTAB, H.CODIGOPATRIMONIOOBJCTB, H.DATA, "
                                         "P.NUMEROBEM, P.ADICAO, P.NUMEROCHAPEIRA, P.DESCRISAO, H.CODIGOBEM "
                                         "from PATHISTORICOCONVERSAO H join PATBEM P on P.CODIGOBEM = H.CODIGOBEM "
                                         "where H.CODIGOEMPRESA = :E order by P.NUMEROBEM, P.ADICAO"),
                          QVariantList{1});
             r.Proxima();) {
            benchmark::DoNotOptimize(r.Inteiro(0) + r.Inteiro(1) + r.Inteiro(2) + r.Inteiro(4) + r.Inteiro(5) +
                                     r.Inteiro(8));
            benchmark::DoNotOptimize(r.Data(3));
            benchmark::DoNotOptimize(r.Texto(6));
            benchmark::DoNotOptimize(r.Texto(7));
            ++linhas;
        }
    }
    state.counters["linhas"] = linhas;
}

BENCHMARK(Consulta)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();
BENCHMARK(LeituraDireta)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    IniciarBenchmark(argc, argv, {{QStringLiteral("--linhas"), &GLinhas}});
    Npacotes::CarregarPacote(QStringLiteral("VexaPk"));
    {
        TBancoDeMedida banco(app.arguments(), QStringLiteral("historicoconversao"));
        GerarHistorico(banco.Conexao(), GLinhas);
        if (banco.PostgreSQL())
            banco.Conexao().Executar(QStringLiteral("analyze"));
        RodarBenchmarks(banco, GLinhas);
    }
    return 0;
}
