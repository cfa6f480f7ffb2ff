// Speed of the merge and of its cancellation on generated data: 10,000 assets
// of rate 0 in one branch (half with a 12-month credit rule) merged into one,
// then the merge cancelled, against the bulk load of the rows they write (the
// merge rows and the instalments). Each iteration rolls back. SQLite in a
// temporary file by default; PostgreSQL when VEXA_DB (or --db) names a server.
//
//   ./build/bin/VexaBenchAglutinacao [--bens=N]

#include "Nutildb.h"
#include "SqlExecucao.h"
#include "TVexaServicosDACON.h"
#include "TnBulkInsert.h"
#include "TnDMConexao.h"
#include "TnTransacao.h"
#include "VexaAglutinacao.h"
#include "VexaBenchBanco.h"

#include <QCoreApplication>
#include <benchmark/benchmark.h>

namespace
{

int GBens = 10000;
std::vector<qint64> GFontes;
const QDate GData(2026, 3, 15);

void GerarFontes(TnDMConexao &c, int n)
{
    using SqlExecucao::TComando;
    TnTransacao t(&c);
    TComando(c, QStringLiteral("insert into CFGEMPRESAPAT (CODIGOEMPRESA, DATAINICIALEXERC, DATAFINALEXERC) "
                               "values (1, :I, :F)"))
        .Executar({QDate(2026, 1, 1), QDate(2026, 12, 31)});
    TComando(c, QStringLiteral("insert into PLANOESPEC (CODIGOEMPRESA, CONTACTB, CLASSIFCONTA, DESCRCONTA, TIPOCONTA, "
                               "TAXAENCARGO) values (1, 1000, '1', 'Instalações', 2, 0)"))
        .Executar({});
    TnBulkInsert bem(QStringLiteral("PATBEM"), ColunasBemGerado(), &c);
    TnBulkInsert alocacao(QStringLiteral("PATBEMCONTACONTABIL"), ColunasAlocacaoGerada(), &c);
    TnBulkInsert cfg(QStringLiteral("PATCFGBEM"),
                     {"CODIGOCFGBEM", "CODIGOEMPRESA", "CODIGOBEM", "TIPODEPRECIACAO", "TIPOCONFIGURACAO",
                      "DATAINICIAL", "PERCENTUALENCARGO"},
                     &c);
    TnBulkInsert regra(QStringLiteral("PATCFGDACON"),
                       {"CODIGOBEM", "SEQ", "TIPODACONCREDITO", "DATAINICIAL", "DATAFINAL", "VALOROPERACAO",
                        "BASECALCULO", "CDSITUATRIBUTPIS", "CDSITUATRIBUTCOFINS"},
                       &c);
    GFontes.clear();
    for (int i = 1; i <= n; ++i) {
        const qint64 b = i;
        const QDate aquisicao(2025, 1 + i % 12, 1 + i % 28);
        const double valor = 500.0 + (i % 89) * 41.17;
        bem.Adicionar({b, 1, b, 0, aquisicao, aquisicao, 1.0, valor, QStringLiteral("Bem %1").arg(i)});
        alocacao.Adicionar({b, 1, b, 1, 1000, aquisicao, 1.0, valor, valor});
        cfg.Adicionar({b, 1, b, 1, 1, aquisicao, 0.0});
        if (i % 2 == 0)
            regra.Adicionar({b, 1, 2, aquisicao,
                             QDate(aquisicao.year(), aquisicao.month(), 1).addMonths(12).addDays(-1), valor, valor, 50,
                             50});
        GFontes.push_back(b);
    }
    for (TnBulkInsert *b : {&bem, &alocacao, &cfg, &regra})
        b->Finalizar();
    for (const char *g : {"GEN_CODIGOBEM", "GEN_CODIGOBEMCONTACONTABIL", "GEN_CODIGOCFGBEM"})
        Nutildb::DefinirValorGerador(QLatin1String(g), n);
    TVexaServicosDACON::RegerarCreditosDaconBens(GFontes, QDate());
    t.Commit();
}

TDadosAglutinacao Dados()
{
    TDadosAglutinacao d;
    d.CodigoEmpresa = 1;
    d.Data = GData;
    d.CodigoEstab = 1;
    d.ContaCtb = 1000;
    d.TipoDaconCredito = 2;
    d.Descricao = QStringLiteral("Instalações aglutinadas");
    return d;
}

void Aglutinar(benchmark::State &state)
{
    TnDMConexao &c = nDMConexao();
    for (auto _ : state) {
        TnTransacao t(&c);
        VexaAglutinacao::Aglutinar(Dados(), GFontes);
        t.RollBack();
    }
    state.counters["bens/s"] =
        benchmark::Counter(double(GFontes.size()), benchmark::Counter::kIsIterationInvariantRate);
}

// The merge made once in the iteration's transaction; only the cancellation is timed.
void Cancelar(benchmark::State &state)
{
    TnDMConexao &c = nDMConexao();
    for (auto _ : state) {
        state.PauseTiming();
        TnTransacao t(&c);
        const qint64 novo = VexaAglutinacao::Aglutinar(Dados(), GFontes);
        state.ResumeTiming();
        VexaAglutinacao::CancelarAglutinacao(novo);
        state.PauseTiming();
        t.RollBack();
        state.ResumeTiming();
    }
    state.counters["bens/s"] =
        benchmark::Counter(double(GFontes.size()), benchmark::Counter::kIsIterationInvariantRate);
}

// The reference: the rows a merge writes (merge rows, its record, the sources'
// instalments) loaded by the bulk insert alone, table after table.
void CargaEmMassa(benchmark::State &state)
{
    TnDMConexao &c = nDMConexao();
    struct TTabela {
        QString Nome;
        QStringList Colunas;
        QList<QVariantList> Linhas;
    };
    QList<TTabela> tabelas{
        {QStringLiteral("PATAGLUTINACAO"),
         {"CODIGOAGLUTINACAO", "CODIGOBEM", "CODIGOBEMAGLUTINADO", "DATAAGLUTINACAO"},
         {}},
        {QStringLiteral("PATAGLUTINACAOORIGEM"), {"CODIGOBEMAGLUTINADO", "CODIGOBEM", "SEQ", "SITUACAO"}, {}},
        {QStringLiteral("PATCREDITODACON"),
         {"CODIGOBEM", "SEQ", "CODIGOESTAB", "PARCELA", "PERIODO", "VALOROPERACAO", "QUOTAMENSAL", "VALORPIS",
          "VALORCOFINS", "CDSITUATRIBUTPIS", "CDSITUATRIBUTCOFINS"},
         {}}};
    {
        TnTransacao t(&c);
        VexaAglutinacao::Aglutinar(Dados(), GFontes);
        for (TTabela &tab : tabelas) {
            const TResultadoSQL r =
                SqlExecucao::TComando(
                    c, QStringLiteral("select %1 from %2").arg(tab.Colunas.join(QStringLiteral(", ")), tab.Nome))
                    .Consultar({});
            for (QVariantList l : r.Linhas) {
                for (QVariant &v : l)
                    if (v.typeId() == QMetaType::QString && v.toString().size() >= 10 && v.toString().at(4) == u'-')
                        v = QDate::fromString(v.toString().left(10), Qt::ISODate);
                tab.Linhas.append(l);
            }
        }
        t.RollBack();
    }
    for (auto _ : state) {
        state.PauseTiming();
        TnTransacao t(&c);
        // The sources' instalments of the generated data make room for the loaded ones.
        SqlExecucao::TComando(c, QStringLiteral("delete from PATCREDITODACON")).Executar({});
        state.ResumeTiming();
        for (const TTabela &tab : tabelas) {
            TnBulkInsert carga(tab.Nome, tab.Colunas, &c);
            for (const QVariantList &l : tab.Linhas)
                carga.Adicionar(l);
            carga.Finalizar();
        }
        t.RollBack();
    }
}

BENCHMARK(Aglutinar)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();
BENCHMARK(Cancelar)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();
BENCHMARK(CargaEmMassa)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    IniciarBenchmark(argc, argv, {{QStringLiteral("--bens"), &GBens}});
    {
        TBancoDeMedida banco(app.arguments(), QStringLiteral("aglutinacao"));
        GerarFontes(banco.Conexao(), GBens);
        RodarBenchmarks(banco, GBens);
    }
    return 0;
}
