// Speed of the item model's charge run on generated items: one month of one
// company whose items each have one cost-centre and one location row, at the
// three levels, against its reference (CargaEmMassa): the charge rows that run
// writes, written by the bulk insert alone.
// SQLite in a temporary file by default; PostgreSQL when VEXA_DB (or --db)
// names a server.
//
//   ./build/bin/VexaBenchApuracaoItens [--bens=N]

#include "Npacotes.h"
#include "Nutilform.h"
#include "SqlExecucao.h"
#include "TnBulkInsert.h"
#include "TnDMConexao.h"
#include "TnDMPowerParam.h"
#include "TnPowerParam.h"
#include "TnTransacao.h"
#include "VexaBenchBanco.h"

#include <QCoreApplication>
#include <benchmark/benchmark.h>

namespace {

int GBens = 100000;

void GerarItens(TnDMConexao &c, int n)
{
    using SqlExecucao::TComando;
    TnTransacao t(&c);
    TComando(c, QStringLiteral("insert into EMPRESA (CODIGOEMPRESA, NOMEEMPRESA) values (1, 'Empresa')")).Executar({});
    TComando(c, QStringLiteral("insert into CFGEMPRESAPAT (CODIGOEMPRESA, DATAINICIALEXERC, DATAFINALEXERC, "
                               "CONTROLEENCARGO, UTILCENTROCUSTO, UTILLOCALFISICO) values (1, :I, :F, '1', '1', '1')"))
        .Executar({QDate(2025, 1, 1), QDate(2025, 12, 31)});
    TComando(c, QStringLiteral("insert into PLANOESPEC (CODIGOEMPRESA, CONTACTB, CLASSIFCONTA, DESCRCONTA, TIPOCONTA, "
                               "TIPOENCARGO, LIMITEENCARGO) values (1, 201, '1.2.3.01', 'Máquinas', 2, 2, 100)"))
        .Executar({});
    TnBulkInsert item(QStringLiteral("PATRIMONIOOBJCTB"), ColunasItemGerado(), &c);
    TnBulkInsert centros(QStringLiteral("PATRIMONIOOBJCCUSTO"), ColunasAlocacaoItem("CODIGOCENTROCUSTO"), &c);
    TnBulkInsert locais(QStringLiteral("PATRIMONIOOBJLFISICO"), ColunasAlocacaoItem("CODIGOLOCALFISICO"), &c);
    const QDateTime agora(QDate(2025, 1, 2), QTime(8, 0));
    for (int i = 1; i <= n; ++i) {
        const qint64 codigo = i;
        // Acquired over 2023 and 2024 (a tenth in the month run: day rows).
        const QDate aquisicao = i % 10 == 0 ? QDate(2025, 3, 1 + i % 28) : QDate(2023 + i % 2, 1 + i % 12, 1 + i % 28);
        const double valor = 1000.0 + (i % 97) * 137.31;
        item.Adicionar({1, codigo, codigo, 1, 201, codigo, 0, aquisicao, 1, valor, 10.0, 0.0, QStringLiteral("0"), 1,
                        agora, 2});
        centros.Adicionar({1, codigo, 10 + i % 7, aquisicao, 1, valor, 1, agora});
        locais.Adicionar({1, codigo, 20 + i % 5, aquisicao, 1, valor, 1, agora});
    }
    for (TnBulkInsert *x : {&item, &centros, &locais})
        x->Finalizar();
    t.Commit();
}

void Apurar()
{
    TnDMPtr dm = Nutilform::CriarDMNovo(QStringLiteral("TVexaDPApuracaoEncargos"));
    auto *p = qobject_cast<TnDMPowerParam *>(dm.get());
    for (const auto &[alias, valor] :
         {std::pair{"pCodigoEmpresa", "1"}, std::pair{"pDataInicial", "01/03/2025"}, std::pair{"pDataFinal", "31/03/2025"},
          std::pair{"pIndividual", "0"}, std::pair{"pGravarEncargo", "1"}, std::pair{"pEncargoCtb", "1"},
          std::pair{"pEncargoCCusto", "1"}, std::pair{"pEncargoLFisico", "1"}})
        p->Param(QLatin1String(alias))->SetAsString(QLatin1String(valor));
    p->Executar();
}

// The month at the three levels; each iteration is undone.
void ApuracaoMes(benchmark::State &state)
{
    TnDMConexao &c = nDMConexao();
    for (auto _ : state) {
        TnTransacao t(&c);
        Apurar();
        t.RollBack();
    }
    state.counters["itens/s"] = benchmark::Counter(double(GBens), benchmark::Counter::kIsIterationInvariantRate);
}

// The reference: the charge rows of the month written by the bulk insert alone.
void CargaEmMassa(benchmark::State &state)
{
    MedirCargaEmMassa(state, LinhasEscritasPor(Apurar, {"PATRIMONIOENCCTB", "PATRIMONIOENCCCUSTO", "PATRIMONIOENCLFISICO"}));
}

BENCHMARK(ApuracaoMes)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();
BENCHMARK(CargaEmMassa)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    IniciarBenchmark(argc, argv, {{QStringLiteral("--bens"), &GBens}});
    Npacotes::CarregarPacote(QStringLiteral("VexaPk"));
    {
        TBancoDeMedida banco(app.arguments(), QStringLiteral("apuracaoitens"));
        GerarItens(banco.Conexao(), GBens);
        RodarBenchmarks(banco, GBens);
    }
    return 0;
}
