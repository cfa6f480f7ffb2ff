// Speed of the merge and of its cancellation on generated data: 10,000 assets
// of rate 0 in one branch (half with a 12-month credit rule) merged into one,
// then the merge cancelled, each against the bulk load of the rows it inserts
// (the merged asset, the merge rows and their record, the instalments and
// charges regenerated). Each iteration rolls back. SQLite in a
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

// The rows an operation inserts, read back after it ran: per table, the rows
// the condition selects, all columns.
struct TCarga {
    QString Tabela;
    QStringList Colunas;
    QList<QVariantList> Linhas;
};

TCarga LerCarga(const QString &tabela, const QString &condicao, const QVariantMap &valores)
{
    TCarga carga{tabela, {}, {}};
    const TResultadoSQL r =
        Nutildb::ConsultarSQL(QStringLiteral("select * from %1 where %2").arg(tabela, condicao), valores);
    for (const TColunaSQL &coluna : r.Colunas)
        carga.Colunas << coluna.Nome;
    carga.Linhas = r.Linhas;
    return carga;
}

// The reference: the same rows loaded by the bulk insert alone, table after
// table, in place of the rows the operation replaces (deleted first, untimed).
void MedirCargas(benchmark::State &state, const QList<TCarga> &cargas, const QStringList &substituidas)
{
    TnDMConexao &c = nDMConexao();
    qint64 linhas = 0;
    for (const TCarga &carga : cargas)
        linhas += carga.Linhas.size();
    for (auto _ : state) {
        state.PauseTiming();
        TnTransacao t(&c);
        for (const QString &sql : substituidas)
            Nutildb::ExecutarSQLDireto(sql, QVariantMap{{QStringLiteral("D0"), QDate(GData.year(), GData.month(), 1)}});
        state.ResumeTiming();
        for (const TCarga &carga : cargas) {
            TnBulkInsert insercao(carga.Tabela, carga.Colunas, &c);
            for (const QVariantList &l : carga.Linhas)
                insercao.Adicionar(l);
            insercao.Finalizar();
        }
        state.PauseTiming();
        t.RollBack();
        state.ResumeTiming();
    }
    state.counters["linhas"] = double(linhas);
}

// The sources' instalments (all regenerated) and their charges from the merge
// month on: what the merge and the cancellation rewrite.
const QStringList SUBSTITUIDAS{QStringLiteral("delete from PATCREDITODACON"),
                               QStringLiteral("delete from PATENCCONTACONTABIL where DATAFINAL >= :D0 or TIPOENCARGO = 6")};
const QString ENCARGOS_DESDE_O_MES = QStringLiteral("DATAFINAL >= :D0 or TIPOENCARGO = 6");

// What the merge inserts: the merged asset's rows, the merge rows and their
// record, the sources' instalments and charges regenerated (and the new asset's).
void CargaAglutinacao(benchmark::State &state)
{
    TnDMConexao &c = nDMConexao();
    QList<TCarga> cargas;
    {
        TnTransacao t(&c);
        const qint64 novo = VexaAglutinacao::Aglutinar(Dados(), GFontes);
        const QVariantMap b{{QStringLiteral("B"), novo}, {QStringLiteral("D0"), QDate(GData.year(), GData.month(), 1)}};
        const QString doBem = QStringLiteral("CODIGOBEM = :B");
        for (const char *tabela : {"PATBEM", "PATBEMCONTACONTABIL", "PATCFGBEM", "PATCFGDACON", "PATBEMDOCUMENTOFISCAL"})
            cargas << LerCarga(QLatin1String(tabela), doBem, b);
        cargas << LerCarga(QStringLiteral("PATAGLUTINACAO"), QStringLiteral("CODIGOBEMAGLUTINADO = :B"), b)
               << LerCarga(QStringLiteral("PATAGLUTINACAOORIGEM"), QStringLiteral("CODIGOBEMAGLUTINADO = :B"), b)
               << LerCarga(QStringLiteral("PATCREDITODACON"), QStringLiteral("1 = 1"), b)
               << LerCarga(QStringLiteral("PATENCCONTACONTABIL"), doBem + QStringLiteral(" or ") + ENCARGOS_DESDE_O_MES, b);
        t.RollBack();
    }
    MedirCargas(state, cargas, SUBSTITUIDAS);
}

// What the cancellation inserts: the sources' instalments and charges regenerated.
void CargaCancelamento(benchmark::State &state)
{
    TnDMConexao &c = nDMConexao();
    QList<TCarga> cargas;
    {
        TnTransacao t(&c);
        VexaAglutinacao::CancelarAglutinacao(VexaAglutinacao::Aglutinar(Dados(), GFontes));
        const QVariantMap d0{{QStringLiteral("D0"), QDate(GData.year(), GData.month(), 1)}};
        cargas << LerCarga(QStringLiteral("PATCREDITODACON"), QStringLiteral("1 = 1"), d0)
               << LerCarga(QStringLiteral("PATENCCONTACONTABIL"), ENCARGOS_DESDE_O_MES, d0);
        t.RollBack();
    }
    MedirCargas(state, cargas, SUBSTITUIDAS);
}

BENCHMARK(Aglutinar)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();
BENCHMARK(CargaAglutinacao)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();
BENCHMARK(Cancelar)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();
BENCHMARK(CargaCancelamento)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();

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
