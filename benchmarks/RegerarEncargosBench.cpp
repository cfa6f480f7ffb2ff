// Speed of the charge engine on generated assets: the whole schedule of every
// asset regenerated in one run (the company recalculation), and a regeneration
// from one month. SQLite in a temporary file by default; PostgreSQL when VEXA_DB
// (or --db) names a server: the run then works in a scratch database of its own,
// created beside the named one and dropped at the end. CargaEmMassa writes the
// rows of a whole regeneration with the bulk insert alone: the reference rate.
//
//   ./build/bin/VexaBenchRegerarEncargos [--bens=N]

#include "SqlExecucao.h"
#include "TVexaRegeradorEncargos.h"
#include "TnBulkInsert.h"
#include "TnDMConexao.h"
#include "TnTransacao.h"
#include "VexaBenchBanco.h"

#include <QCoreApplication>
#include <benchmark/benchmark.h>

namespace {

int GBens = 2000;
std::vector<qint64> GCodigos;

QDate D(int d, int m, int a) { return QDate(a, m, d); }

// Assets acquired over four years, each with one or two allocations, a fiscal
// configuration (10 % or 20 % a year) and a straight-line corporate one; one in
// five has a partial sale, one in ten a transfer.
void GerarBens(TnDMConexao &c, int n)
{
    using SqlExecucao::TComando;
    TnTransacao t(&c);
    TComando empresa(c, QStringLiteral("insert into CFGEMPRESAPAT (CODIGOEMPRESA, DATAINICIALEXERC, DATAFINALEXERC) "
                                       "values (1, :I, :F)"));
    empresa.Executar({D(1, 1, 2024), D(31, 12, 2024)});
    TComando bem(c, QStringLiteral("insert into PATBEM (CODIGOBEM, CODIGOEMPRESA, NUMEROBEM, ADICAO, DATAAQUISICAO, "
                                   "DATAINCORPORACAO, QUANTIDADE, VALOR, DESCRISAO) values (:B, 1, :B, 0, :D, :D, 1, :V, 'Bem')"));
    TComando alocacao(c, QStringLiteral("insert into PATBEMCONTACONTABIL (CODIGOBEMCONTACONTABIL, CODIGOORIGEM, "
                                        "CODIGOEMPRESA, CODIGOBEM, CODIGOESTAB, CONTACTB, DATAINICIAL, DATAFINAL, "
                                        "QUANTIDADE, VALOR, VALORSOCIETARIO) values (:A, :O, 1, :B, 1, :C, :DI, :DF, 1, :V, :V)"));
    alocacao.DeclararTipos({TTipoValorSQL::Inteiro, TTipoValorSQL::Inteiro, TTipoValorSQL::Inteiro,
                            TTipoValorSQL::Inteiro, TTipoValorSQL::Data, TTipoValorSQL::Data, TTipoValorSQL::Numero});
    TComando cfg(c, QStringLiteral("insert into PATCFGBEM (CODIGOCFGBEM, CODIGOEMPRESA, CODIGOBEM, TIPODEPRECIACAO, "
                                   "TIPOCONFIGURACAO, DATAINICIAL, VALORSOCIETARIO, VALORRESIDUAL, PERCENTUALENCARGO, "
                                   "VIDAUTIL) values (:C, 1, :B, :T, 1, :D, :VS, 0, :P, :V)"));
    TComando operacao(c, QStringLiteral("insert into PATCONTROLEOPERACAO (CODIGOCONTROLEOPERACAO, DATAOPERACAO) "
                                        "values (:O, :D)"));
    TComando baixa(c, QStringLiteral("insert into PATBAIXABEMCONTACONTABIL (CODIGOBAIXABEMCONTACONTABIL, "
                                     "CODIGOBEMCONTACONTABIL, DATABAIXA, QUANTIDADE, VALOR, TIPOBAIXA, SUMARIABAIXA, "
                                     "CODIGOCONTROLEBAIXA) values (:X, :A, :D, 1, :V, 3, 'Venda', :O)"));
    TComando transf(c, QStringLiteral("insert into PATTRANSFBEMCONTACONTABIL (CODIGOTRANSFBEMCONTACONTABIL, "
                                      "CODIGOEMPRESA, CODIGOCONTROLETRANSF, CODIGOBEMCONTACONTABIL, DATATRANSF, "
                                      "QUANTIDADE, VALOR, CONTACTB) values (:X, 1, :O, :A, :D, 1, 0, 2000)"));
    qint64 chave = 0;
    GCodigos.clear();
    for (int i = 1; i <= n; ++i) {
        const qint64 b = i;
        const QDate aquisicao = D(1 + i % 28, 1 + i % 12, 2020 + i % 4);
        const double valor = 1000.0 + (i % 97) * 137.31;
        bem.Executar({b, aquisicao, valor});
        const bool duas = i % 3 == 0;
        const double v1 = duas ? std::round(valor * 60) / 100 : valor;
        const qint64 a1 = ++chave, a2 = ++chave;
        const bool transfere = i % 10 == 0;
        const QDate dataTransf = aquisicao.addMonths(14);
        alocacao.Executar({a1, QVariant(QMetaType(QMetaType::LongLong)), b, 1000, aquisicao,
                           transfere ? QVariant(dataTransf) : QVariant(QMetaType(QMetaType::QDate)), v1});
        if (duas)
            alocacao.Executar({a2, QVariant(QMetaType(QMetaType::LongLong)), b, 1100, aquisicao,
                               QVariant(QMetaType(QMetaType::QDate)), valor - v1});
        if (transfere) {
            const qint64 a3 = ++chave;
            alocacao.Executar({a3, a1, b, 2000, dataTransf.addDays(1), QVariant(QMetaType(QMetaType::QDate)), v1});
            operacao.Executar({a3, dataTransf});
            transf.Executar({a3, a3, a1, dataTransf});
        }
        cfg.Executar({++chave, b, 1, aquisicao, 0, i % 2 ? 10 : 20, 0});
        cfg.Executar({++chave, b, 2, aquisicao, valor, 0, 60});
        if (i % 5 == 0) {
            const QDate dataBaixa = aquisicao.addMonths(20);
            operacao.Executar({++chave, dataBaixa});
            baixa.Executar({chave, a1, dataBaixa, std::round(v1 * 25) / 100, chave});
        }
        GCodigos.push_back(b);
    }
    t.Commit();
}

qint64 Contar(TnDMConexao &c)
{
    SqlExecucao::TComando q(c, QStringLiteral("select count(*) from PATENCCONTACONTABIL"));
    return q.Consultar({}).Linhas.first()[0].toLongLong();
}

// Every asset's whole schedule in one run; each iteration rolls back.
void RegerarTudo(benchmark::State &state)
{
    TnDMConexao &c = nDMConexao();
    qint64 linhas = 0;
    for (auto _ : state) {
        TnTransacao t(&c);
        TVexaRegeradorEncargos regerador(&c);
        regerador.Regerar(GCodigos, QDate());
        linhas = regerador.LinhasGravadas();
        t.RollBack();
    }
    state.counters["bens/s"] = benchmark::Counter(double(GCodigos.size()), benchmark::Counter::kIsIterationInvariantRate);
    state.counters["linhas/s"] = benchmark::Counter(double(linhas), benchmark::Counter::kIsIterationInvariantRate);
    state.counters["linhas"] = double(linhas);
}

// From one month on, over a stored history (as after a change of settings).
void RegerarDesdeUmMes(benchmark::State &state)
{
    TnDMConexao &c = nDMConexao();
    {
        TnTransacao t(&c);
        TVexaRegeradorEncargos(&c).Regerar(GCodigos, QDate());
        t.Commit();
    }
    qint64 linhas = 0;
    for (auto _ : state) {
        TnTransacao t(&c);
        TVexaRegeradorEncargos regerador(&c);
        regerador.Regerar(GCodigos, D(15, 6, 2024));
        linhas = regerador.LinhasGravadas();
        t.RollBack();
    }
    state.counters["bens/s"] = benchmark::Counter(double(GCodigos.size()), benchmark::Counter::kIsIterationInvariantRate);
    state.counters["linhas/s"] = benchmark::Counter(double(linhas), benchmark::Counter::kIsIterationInvariantRate);
    state.counters["total"] = double(Contar(c));
}

// The reference: the same rows (those of a whole regeneration, keys included)
// written by the framework's bulk insert alone.
void CargaEmMassa(benchmark::State &state)
{
    TnDMConexao &c = nDMConexao();
    const QStringList colunas = {"CODIGOENCCONTACONTABIL", "CODIGOBEM", "CODIGOEMPRESA", "CODIGOESTAB", "CONTACTB",
                                 "CODIGOCENTROCUSTO", "CODIGOLOCALFISICO", "DATAINICIAL", "DATAFINAL", "VALOR",
                                 "TIPOENCARGO", "TIPODEPRECIACAO", "TIPOCONFIGURACAO"};
    QList<QVariantList> linhas;
    {
        // An empty table, as a whole regeneration finds it.
        TnTransacao t(&c);
        SqlExecucao::TComando(c, QStringLiteral("delete from PATENCCONTACONTABIL")).Executar({});
        t.Commit();
    }
    {
        TnTransacao t(&c);
        TVexaRegeradorEncargos(&c).Regerar(GCodigos, QDate());
        SqlExecucao::TComando q(c, QStringLiteral("select ") + colunas.join(QStringLiteral(", "))
                                       + QStringLiteral(" from PATENCCONTACONTABIL order by CODIGOENCCONTACONTABIL"));
        const TResultadoSQL r = q.Consultar({});
        for (const QVariantList &l : r.Linhas) {
            QVariantList v = l;
            // Typed as the engine's rows are written: codes, dates, value.
            for (int i : {0, 1, 2, 3, 4, 10, 11, 12})
                v[i] = v[i].toLongLong();
            for (int i : {5, 6})
                v[i] = v[i].isNull() ? QVariant() : QVariant(v[i].toLongLong());
            for (int i : {7, 8})
                v[i] = QDate::fromString(v[i].toString().left(10), Qt::ISODate);
            v[9] = v[9].toDouble();
            linhas.append(v);
        }
        t.RollBack();
    }
    MedirCargaEmMassa(state, QStringLiteral("PATENCCONTACONTABIL"), colunas, linhas, 5000);
}

BENCHMARK(RegerarTudo)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();
BENCHMARK(RegerarDesdeUmMes)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();
BENCHMARK(CargaEmMassa)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    IniciarBenchmark(argc, argv, {{QStringLiteral("--bens"), &GBens}});

    {
        TBancoDeMedida banco(app.arguments(), QStringLiteral("encargos"));
        GerarBens(banco.Conexao(), GBens);
        RodarBenchmarks(banco, GBens);
    }
    return 0;
}
