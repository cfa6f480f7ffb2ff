// Speed of the item import through the item module (import mode: each row
// checked, its header inserted by the module's prepared statement with a code
// from its cache) into a company that already holds many items, against its
// reference (CargaEmMassa): the same header and item rows written by the bulk
// insert alone.
// SQLite in a temporary file by default; PostgreSQL when VEXA_DB (or --db)
// names a server.
//
//   ./build/bin/VexaBenchImportacaoItens [--bens=N] [--importados=N]

#include "Npacotes.h"
#include "SqlExecucao.h"
#include "TnBulkInsert.h"
#include "TnDMClientDataSet.h"
#include "TnDMConexao.h"
#include "TnSelecao.h"
#include "TnTransacao.h"
#include "VexaBenchBanco.h"

#include <QCoreApplication>
#include <benchmark/benchmark.h>

namespace {

int GBens = 100000;
int GImportados = 10000;

void GerarItens(TnDMConexao &c, int n)
{
    using SqlExecucao::TComando;
    TnTransacao t(&c);
    TComando(c, QStringLiteral("insert into EMPRESA (CODIGOEMPRESA, NOMEEMPRESA) values (1, 'Empresa')")).Executar({});
    TComando(c, QStringLiteral("insert into CFGEMPRESAPAT (CODIGOEMPRESA, DATAINICIALEXERC, DATAFINALEXERC) "
                               "values (1, :I, :F)"))
        .Executar({QDate(2025, 1, 1), QDate(2025, 12, 31)});
    TComando(c, QStringLiteral("insert into PLANOESPEC (CODIGOEMPRESA, CONTACTB, CLASSIFCONTA, DESCRCONTA, TIPOCONTA, "
                               "CONTAIMOB, TIPOENCARGO, TAXAENCARGO) values (1, 201, '1.2.3.01', 'Máquinas', 2, '1', 2, "
                               "10)"))
        .Executar({});
    TnBulkInsert cabecalho(QStringLiteral("PATRIMONIOOBJ"),
                           {"CODIGOEMPRESA", "CODIGOPATRIMONIOOBJ", "TIPOPATRIMONIO", "DATALCTOPAT", "QUANTIDADE",
                            "VALORPATRIMONIO", "DACONCREDITO", "DESCRPATRIMONIO"},
                           &c);
    TnBulkInsert item(QStringLiteral("PATRIMONIOOBJCTB"), ColunasItemGerado(), &c);
    const QDateTime agora(QDate(2025, 1, 2), QTime(8, 0));
    for (int i = 1; i <= n; ++i) {
        const QDate aquisicao(2023 + i % 2, 1 + i % 12, 1 + i % 28);
        const double valor = 1000.0 + (i % 97) * 137.31;
        cabecalho.Adicionar({1, i, 1, aquisicao, 1, valor, 1, QStringLiteral("Item %1").arg(i)});
        item.Adicionar({1, i, i, 1, 201, i, 0, aquisicao, 1, valor, 10.0, 0.0, QStringLiteral("0"), 1, agora, 2});
    }
    for (TnBulkInsert *x : {&cabecalho, &item})
        x->Finalizar();
    t.Commit();
}

// The rows of an import: items after the generated ones, without header.
QList<QVariantMap> Linhas()
{
    QList<QVariantMap> linhas;
    for (int i = 1; i <= GImportados; ++i) {
        const qint64 codigo = GBens + i;
        linhas << QVariantMap{{"CODIGOEMPRESA", 1}, {"CODIGOPATRIMONIOOBJCTB", codigo}, {"CODIGOESTAB", 1},
                              {"CONTACTB", 201}, {"NUMEROITEM", codigo}, {"NUMEROADICAO", 0},
                              {"DATALCTOPAT", QDate(2025, 2, 1 + i % 28)}, {"QUANTIDADE", 1},
                              {"VALORPATRIMONIO", 500.0 + i % 50}, {"PERCENTENCARGO", 10.0},
                              {"VALORENCARGOACUM", 0.0}};
    }
    return linhas;
}

void Importar(const QList<QVariantMap> &linhas)
{
    TnDMClientDataSet::ImportarRegistros(QStringLiteral("TVexaDMPatrimonioObjCtb"), linhas);
}

// The import; each iteration is undone.
void Importacao(benchmark::State &state)
{
    const QList<QVariantMap> linhas = Linhas();
    TnDMConexao &c = nDMConexao();
    for (auto _ : state) {
        TnTransacao t(&c);
        Importar(linhas);
        t.RollBack();
    }
    state.counters["itens/s"] = benchmark::Counter(double(GImportados), benchmark::Counter::kIsIterationInvariantRate);
}

// The reference: the imported headers and items written by the bulk insert alone.
void CargaEmMassa(benchmark::State &state)
{
    QList<TLinhasTabela> tabelas;
    {
        TnTransacao t(&nDMConexao());
        Importar(Linhas());
        const QString novos = QStringLiteral("CODIGOPATRIMONIOOBJ > %1").arg(GBens);
        tabelas << LerLinhasTabela(QStringLiteral("PATRIMONIOOBJ"), novos)
                << LerLinhasTabela(QStringLiteral("PATRIMONIOOBJCTB"), novos);
        t.RollBack();
    }
    MedirCargaEmMassa(state, tabelas);
}

BENCHMARK(Importacao)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();
BENCHMARK(CargaEmMassa)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    IniciarBenchmark(argc, argv, {{QStringLiteral("--bens"), &GBens}, {QStringLiteral("--importados"), &GImportados}});
    Npacotes::CarregarPacote(QStringLiteral("VexaPkPb"));
    {
        TBancoDeMedida banco(app.arguments(), QStringLiteral("importacaoitens"));
        GerarItens(banco.Conexao(), GBens);
        Selecao().SetCodigoEmpresa(1);
        banco.Conexao().SetCodigoUsuario(1);
        RodarBenchmarks(banco, GBens);
    }
    return 0;
}
