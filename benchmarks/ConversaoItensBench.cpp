// Speed of the conversion of a company's items into assets on generated items
// (two branches, five accounts, a cost-centre and a location row each, one in
// five on two cost centres, one in ten with a credit rule), against its
// reference (CargaEmMassa): the rows the conversion writes (assets,
// allocations, configurations, credit rules, log, charges and instalments),
// written by the bulk insert alone. SQLite in a temporary file by default;
// PostgreSQL when VEXA_DB (or --db) names a server.
//
//   ./build/bin/VexaBenchConversaoItens [--itens=N]

#include "TVexaConversor.h"
#include "TnBulkInsert.h"
#include "TnDMConexao.h"
#include "TnTransacao.h"
#include "VexaBenchBanco.h"

#include <QCoreApplication>
#include <QDateTime>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <cmath>

namespace {

int GItens = 100000;
const QDate GInicio(2018, 1, 1);

void GerarItens(TnDMConexao &c, int n)
{
    TnTransacao t(&c);
    GerarEmpresaGerada(c, 5);
    TnBulkInsert cfg(QStringLiteral("CFGEMPRESAPAT"),
                     {"CODIGOEMPRESA", "DATAINICIALEXERC", "DATAFINALEXERC", "UTILCENTROCUSTO", "UTILLOCALFISICO"}, &c);
    cfg.Adicionar({1, GInicio, QDate(2018, 12, 31), QStringLiteral("1"), QStringLiteral("1")});
    cfg.Finalizar();
    TnBulkInsert cabecalho(QStringLiteral("PATRIMONIOOBJ"),
                           {"CODIGOEMPRESA", "CODIGOPATRIMONIOOBJ", "TIPOPATRIMONIO", "DATALCTOPAT", "QUANTIDADE",
                            "VALORPATRIMONIO", "DACONCREDITO", "DACONBASECALCULO", "NUMEROCHAP", "DESCRPATRIMONIO",
                            "DATAINICIALCRED"},
                           &c);
    TnBulkInsert item(QStringLiteral("PATRIMONIOOBJCTB"), ColunasItemGerado(), &c);
    TnBulkInsert centros(QStringLiteral("PATRIMONIOOBJCCUSTO"), ColunasAlocacaoItem("CODIGOCENTROCUSTO"), &c);
    TnBulkInsert locais(QStringLiteral("PATRIMONIOOBJLFISICO"), ColunasAlocacaoItem("CODIGOLOCALFISICO"), &c);
    const QDateTime agora(QDate(2018, 1, 2), QTime(8, 0));
    const QVariant semData(QMetaType(QMetaType::QDate)), semValor(QMetaType(QMetaType::Double));
    for (int i = 1; i <= n; ++i) {
        const qint64 codigo = i;
        // Acquired over 2013 to 2017 at 20 % a year: from none to five years of charges left.
        const QDate aquisicao(2013 + i % 5, 1 + i % 12, 1 + i % 28);
        const double valor = 1000.0 + (i % 97) * 137.31;
        const double acumulado = std::min(valor, std::round(valor * 20 * aquisicao.daysTo(GInicio) / 365.0) / 100);
        const bool credito = i % 10 == 0;
        cabecalho.Adicionar({1, codigo, 1, aquisicao, 1, valor, credito ? 2 : 1,
                             credito ? QVariant(valor) : semValor, QStringLiteral("C-%1").arg(i),
                             QStringLiteral("Item gerado %1").arg(i), credito ? QVariant(aquisicao) : semData});
        item.Adicionar({1, codigo, codigo, 1 + i % 2, 201 + i % 5, codigo, 0, aquisicao, 1, valor, 20.0, acumulado,
                        QStringLiteral("0"), 1, agora, 2});
        if (i % 5 == 0) {
            const double parte = std::round(valor * 60) / 100;
            centros.Adicionar({1, codigo, 10 + i % 7, aquisicao, 1, parte, 1, agora});
            centros.Adicionar({1, codigo, 20 + i % 7, aquisicao, 0, valor - parte, 1, agora});
        } else {
            centros.Adicionar({1, codigo, 10 + i % 7, aquisicao, 1, valor, 1, agora});
        }
        locais.Adicionar({1, codigo, 30 + i % 5, aquisicao, 1, valor, 1, agora});
    }
    for (TnBulkInsert *x : {&cabecalho, &item, &centros, &locais})
        x->Finalizar();
    t.Commit();
}

void Converter()
{
    TVexaConversor(1, QString(), GInicio).Executar(GInicio);
}

// The conversion of every item; each iteration is undone.
void Conversao(benchmark::State &state)
{
    TnDMConexao &c = nDMConexao();
    for (auto _ : state) {
        TnTransacao t(&c);
        Converter();
        t.RollBack();
    }
    state.counters["itens/s"] = benchmark::Counter(double(GItens), benchmark::Counter::kIsIterationInvariantRate);
}

// The reference: the rows of a conversion written by the bulk insert alone.
void CargaEmMassa(benchmark::State &state)
{
    MedirCargaEmMassa(state, LinhasEscritasPor(Converter, {"PATBEM", "PATBEMCONTACONTABIL", "PATCFGBEM", "PATCFGDACON",
                                                           "PATHISTORICOCONVERSAO", "PATENCCONTACONTABIL",
                                                           "PATCREDITODACON"}));
}

BENCHMARK(Conversao)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();
BENCHMARK(CargaEmMassa)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    IniciarBenchmark(argc, argv, {{QStringLiteral("--itens"), &GItens}});
    {
        TBancoDeMedida banco(app.arguments(), QStringLiteral("conversaoitens"));
        GerarItens(banco.Conexao(), GItens);
        RodarBenchmarks(banco, GItens);
    }
    return 0;
}
