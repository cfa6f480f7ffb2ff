// Speed of the chart-of-accounts remap of one account held by N allocations,
// each with twelve monthly charges (and one item, so that the account can be
// remapped), against its reference (Comandos): the same eleven statements run
// alone on the connection.
// SQLite in a temporary file by default; PostgreSQL when VEXA_DB (or --db)
// names a server.
//
//   ./build/bin/VexaBenchTrocaConta [--bens=N]   (N allocations)

#include "Ndialogs.h"
#include "Npacotes.h"
#include "Nutildb.h"
#include "Nutilform.h"
#include "SqlExecucao.h"
#include "TnBulkInsert.h"
#include "TnClientDataSet.h"
#include "TnDMConexao.h"
#include "TnField.h"
#include "TnPowerParam.h"
#include "TnTransacao.h"
#include "VexaBenchBanco.h"
#include "VexaDPTrocarContaCtbPatrimonio_U.h"

#include <QCoreApplication>
#include <QDate>
#include <benchmark/benchmark.h>

namespace
{

// The allocation count, overridable by --bens before any data is generated; both benchmarks also
// report their alocacoes/s rate from it.
int GAlocacoes = 100000;

// Answers the remap's notices and declines the group's deletion.
class TResponderMedida : public TnResponder
{
public:
    // Any question whose text starts with "Deseja" gets 1; every other question gets 0.
    int Perguntar(const TnPergunta &p) override { return p.Texto.startsWith(QStringLiteral("Deseja")) ? 1 : 0; }
    // Every text request gets no text back.
    std::optional<QString> PedirTexto(const TnPedidoTexto &) override { return std::nullopt; }
    // Every modal is closed as cancelled.
    int ExibirModal(const TnPedidoModal &) override { return mrCancel; }
};

// Builds one company in a single committed transaction: group 9 with analytic accounts 901 and
// 801, one item on 901, and GAlocacoes assets, each allocated to 901 with twelve monthly charges.
void Gerar(TnDMConexao &c)
{
    TnTransacao t(&c);
    SqlExecucao::TComando(c, QStringLiteral("insert into EMPRESA (CODIGOEMPRESA, NOMEEMPRESA) values (1, 'Empresa')"))
        .Executar({});
    TnBulkInsert plano(QStringLiteral("PLANOESPEC"),
                       {"CODIGOEMPRESA", "CONTACTB", "CLASSIFCONTA", "DESCRCONTA", "TIPOCONTA"}, &c);
    // 9 is the group passed as pGrupo, 901 is the account every allocation and charge holds, and
    // 801 is bound as N in the reference statements.
    plano.Adicionar({1, 9, QStringLiteral("9"), QStringLiteral("ANTIGO"), 1});
    plano.Adicionar({1, 901, QStringLiteral("9.01"), QStringLiteral("Máquinas"), 2});
    plano.Adicionar({1, 801, QStringLiteral("8.01"), QStringLiteral("Máquinas"), 2});
    plano.Finalizar();
    SqlExecucao::TComando(c, QStringLiteral("insert into PATRIMONIOOBJCTB (CODIGOEMPRESA, CODIGOPATRIMONIOOBJCTB, "
                                            "CODIGOPATRIMONIOOBJ, CODIGOESTAB, CONTACTB, NUMEROITEM, NUMEROADICAO, "
                                            "DATALCTOPAT, QUANTIDADE, VALORPATRIMONIO, PERCENTENCARGO, "
                                            "VALORENCARGOACUM, CODIGOUSUARIO, DATAHORAUSUARIO, ORIGEMDADO) values "
                                            "(1, 1, 1, 1, 901, 1, 0, :D, 1, 100, 10, 0, 1, :H, 2)"))
        .Executar({QDate(2025, 1, 1), QDateTime(QDate(2025, 1, 1), QTime(8, 0))});
    TnBulkInsert bens(QStringLiteral("PATBEM"), ColunasBemGerado(), &c);
    TnBulkInsert alocacoes(QStringLiteral("PATBEMCONTACONTABIL"), ColunasAlocacaoGerada(), &c);
    TnBulkInsert encargos(QStringLiteral("PATENCCONTACONTABIL"),
                          {"CODIGOENCCONTACONTABIL", "CODIGOBEM", "CODIGOEMPRESA", "CODIGOESTAB", "CONTACTB",
                           "DATAINICIAL", "DATAFINAL", "VALOR", "TIPOENCARGO", "TIPODEPRECIACAO"},
                          &c);
    // All assets share one acquisition date and account 901, so one remap reaches every allocation
    // and charge.
    const QDate aquisicao(2025, 1, 1);
    qint64 encargo = 0;
    // Asset, allocation and item numbers all equal i, running from 1 to GAlocacoes.
    for (qint64 i = 1; i <= GAlocacoes; ++i) {
        bens.Adicionar({i, 1, i, 0, aquisicao, aquisicao, 1.0, 1200.0, QStringLiteral("Bem")});
        alocacoes.Adicionar({i, 1, i, 1, 901, aquisicao, 1.0, 1200.0, 1200.0});
        for (int m = 1; m <= 12; ++m) {
            const QDate inicio(2025, m, 1);
            // Charge codes keep counting across assets: with 100000 allocations they run from 1 to
            // 1,200,000. Each charge covers one calendar month of 2025; February, for example,
            // runs from 2025-02-01 to 2025-02-28.
            encargos.Adicionar({++encargo, i, 1, 1, 901, inicio, inicio.addMonths(1).addDays(-1), 10.0, 1, 1});
        }
    }
    // Each buffer is flushed before the commit so that all generated rows are written together.
    bens.Finalizar();
    alocacoes.Finalizar();
    encargos.Finalizar();
    t.Commit();
}

void Remapeamento(benchmark::State &state)
{
    TResponderMedida responder;
    // The measuring responder is installed only for the loop, and the previous responder is put
    // back afterwards.
    TnResponder *anterior = Ndialogs::InstalarResponder(&responder);
    for (auto _ : state) {
        // Each pass opens its own transaction and rolls it back, so every iteration starts from
        // the same generated data.
        TnTransacao t(&nDMConexao());
        TnDMPtr dm = Nutilform::CriarDMNovo(QStringLiteral("TVexaDPTrocarContaCtbPatrimonio"));
        auto &p = *qobject_cast<TVexaDPTrocarContaCtbPatrimonio *>(dm.get());
        p.Param(QStringLiteral("pCodigoEmpresa"))->SetAsString(QStringLiteral("1"));
        p.Param(QStringLiteral("pGrupo"))->SetAsString(QStringLiteral("9"));
        // Validation, then execution, then the save action with no sender: the same order in which
        // the screen would run them.
        p.ValidarDado();
        p.Executar();
        p.actGravarExecute(nullptr);
        t.RollBack();
    }
    Ndialogs::InstalarResponder(anterior);
    state.counters["alocacoes/s"] =
        benchmark::Counter(double(GAlocacoes), benchmark::Counter::kIsIterationInvariantRate);
}

// The reference: the eleven statements alone.
void Comandos(benchmark::State &state)
{
    // E, N and A bind company 1, account 801 and account 901 in every statement.
    const QVariantMap valores{
        {QStringLiteral("E"), QVariant(1)}, {QStringLiteral("N"), QVariant(801)}, {QStringLiteral("A"), QVariant(901)}};
    for (auto _ : state) {
        TnTransacao t(&nDMConexao());
        // Runs each of the remap's statements in order with the same bindings and nothing around
        // them.
        for (const QString &comando : VexaTrocaConta::Comandos())
            Nutildb::ExecutarSQLDireto(comando, valores);
        t.RollBack();
    }
    state.counters["alocacoes/s"] =
        benchmark::Counter(double(GAlocacoes), benchmark::Counter::kIsIterationInvariantRate);
}

// Both benchmarks report wall time and run for at least two seconds.
BENCHMARK(Remapeamento)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();
BENCHMARK(Comandos)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    IniciarBenchmark(argc, argv, {{QStringLiteral("--bens"), &GAlocacoes}});
    // The package is loaded before any data module is created by name.
    Npacotes::CarregarPacote(QStringLiteral("VexaPk"));
    {
        // The database stays open for this scope; the data is generated and analysed and the runs
        // finish inside it.
        TBancoDeMedida banco(app.arguments(), QStringLiteral("trocaconta"));
        Gerar(banco.Conexao());
        // On PostgreSQL, statistics are refreshed after the bulk load so that query plans see the
        // generated volume.
        if (banco.PostgreSQL())
            banco.Conexao().Executar(QStringLiteral("analyze"));
        RodarBenchmarks(banco, GAlocacoes);
    }
    return 0;
}
