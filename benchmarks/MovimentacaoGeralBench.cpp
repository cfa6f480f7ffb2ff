// The general movement report, fiscal book, over one year of one company of
// generated assets (two branches, five accounts, a fiscal and a corporate
// configuration, twelve monthly charges per book, one asset in ten transferred
// to the other branch in June), next to one SELECT of the rows it reads (the
// allocations with their asset and account, the configurations and the year's
// charges). SQLite in a temporary file by default; PostgreSQL when VEXA_DB (or
// --db) names a server.
//
//   ./build/bin/VexaBenchMovimentacaoGeral [--bens=100000]

#include "Nprocesso.h"
#include "TLeitorSQL.h"
#include "TnBulkInsert.h"
#include "TnClientDataSet.h"
#include "TnDMConexao.h"
#include "TnPowerParam.h"
#include "TnTransacao.h"
#include "VexaBenchBanco.h"
#include "VexaDPMovimentacaoGeral_U.h"

#include <QCoreApplication>
#include <QDate>
#include <benchmark/benchmark.h>

namespace
{

// Number of generated assets; main overwrites it from --bens before any data is generated.
int GBens = 100000;
// Accounts 201 to 205, since each asset takes account 201 + i % Contas.
constexpr int Contas = 5;

void GerarBens(TnDMConexao &c)
{
    // All five tables are filled inside this one transaction, and it commits only after every bulk
    // insert is finalized.
    TnTransacao t(&c);
    GerarEmpresaGerada(c, Contas);
    TnBulkInsert bem(QStringLiteral("PATBEM"), ColunasBemGerado(), &c);
    TnBulkInsert alocacao(QStringLiteral("PATBEMCONTACONTABIL"),
                          {"CODIGOBEMCONTACONTABIL", "CODIGOORIGEM", "CODIGOEMPRESA", "CODIGOBEM", "CODIGOESTAB",
                           "CONTACTB", "DATAINICIAL", "DATAFINAL", "QUANTIDADE", "VALOR"},
                          &c);
    TnBulkInsert cfg(QStringLiteral("PATCFGBEM"), ColunasConfiguracaoGerada(), &c);
    TnBulkInsert transf(QStringLiteral("PATTRANSFBEMCONTACONTABIL"),
                        {"CODIGOTRANSFBEMCONTACONTABIL", "CODIGOEMPRESA", "CODIGOBEMCONTACONTABIL", "DATATRANSF",
                         "QUANTIDADE", "VALOR", "CONTACTB"},
                        &c);
    TnBulkInsert encargo(QStringLiteral("PATENCCONTACONTABIL"),
                         {"CODIGOENCCONTACONTABIL", "CODIGOBEM", "CODIGOEMPRESA", "CODIGOESTAB", "CONTACTB",
                          "DATAINICIAL", "DATAFINAL", "VALOR", "TIPOENCARGO", "TIPODEPRECIACAO", "TIPOCONFIGURACAO"},
                         &c);
    // Typed nulls, so that empty date and key columns still carry a date or bigint type.
    const QVariant semData{QMetaType(QMetaType::QDate)};
    const QVariant semCodigo{QMetaType(QMetaType::LongLong)};
    const QDate transferencia(2025, 6, 15);
    // Each table numbers its own keys from 1.
    qint64 codigoEncargo = 0, codigoAlocacao = 0, codigoTransf = 0;
    for (int i = 1; i <= GBens; ++i) {
        const qint64 b = i;
        // The year runs 2020 to 2025 and the day is capped at 28, so every date is valid; for
        // example, i = 7 gives 2021-08-08 and a value of 1000 + 7 × 137.31 = 1961.17.
        const QDate aquisicao(2020 + i % 6, 1 + i % 12, 1 + i % 28);
        const double valor = 1000.0 + (i % 97) * 137.31;
        // Assets alternate between branches 1 and 2, and 3 - estab is always the other one.
        const int estab = 1 + i % 2;
        const int conta = 201 + i % Contas;
        const bool transferido = i % 10 == 0;
        bem.Adicionar({b, 1, b, 0, aquisicao, aquisicao, 1.0, valor, QStringLiteral("Bem gerado %1").arg(i)});
        // This is the asset's first allocation. For a transferred asset it ends on 14 June 2025,
        // the day before the transfer.
        const qint64 origem = ++codigoAlocacao;
        alocacao.Adicionar({origem, semCodigo, 1, b, estab, conta, aquisicao,
                            transferido ? QVariant(transferencia.addDays(-1)) : semData, 1.0, valor});
        if (transferido) {
            // The second allocation points back to the first through CODIGOORIGEM, lies in the
            // other branch from 15 June, and the transfer row names the first allocation.
            alocacao.Adicionar({++codigoAlocacao, origem, 1, b, 3 - estab, conta, transferencia, semData, 1.0, valor});
            transf.Adicionar({++codigoTransf, 1, origem, transferencia, 1.0, valor, conta});
        }
        // Two configurations per asset with keys 2b - 1 and 2b, so asset 1 takes 1 and 2 and asset
        // 2 takes 3 and 4, and no two keys collide.
        cfg.Adicionar({2 * b - 1, 1, b, 1, 1, aquisicao, QVariant(QMetaType(QMetaType::Double)), 0.0, 10.0,
                       QVariant(QMetaType(QMetaType::Int)), 0.0});
        cfg.Adicionar({2 * b, 1, b, 2, 1, aquisicao, valor * 0.9, 0.0, 12.0, QVariant(QMetaType(QMetaType::Int)), 0.0});
        for (int mes = 1; mes <= 12; ++mes) {
            const QDate inicio(2025, mes, 1);
            // Only months starting after 15 June switch branch, so a transferred asset's June
            // charge stays in its original branch and July's moves.
            const int estabMes = transferido && inicio > transferencia ? 3 - estab : estab;
            // Both books get a charge each month, 24 rows per asset. The 1961.17 asset gets 16.34
            // in book 1 and 19.61 in book 2.
            for (int livro = 1; livro <= 2; ++livro)
                encargo.Adicionar({++codigoEncargo, b, 1, estabMes, conta, inicio, inicio.addMonths(1).addDays(-1),
                                   valor / (livro == 1 ? 120 : 100), 1, livro, 1});
        }
    }
    for (TnBulkInsert *t : {&bem, &alocacao, &cfg, &transf, &encargo})
        t->Finalizar();
    t.Commit();
}

// The reference: every row the report reads, in one statement.
void SelectDasLinhas(benchmark::State &state)
{
    // The charges join on the allocation's branch and book 1. A transferred asset's first
    // allocation therefore meets its January to June charges, and its second allocation meets July
    // to December.
    MedirLeitura(state,
                 QStringLiteral("select A.CODIGOBEM, A.CODIGOESTAB, A.CONTACTB, A.DATAINICIAL, A.VALOR, "
                                "P.DESCRISAO, P.NUMEROBEM, PL.DESCRCONTA, C.PERCENTUALENCARGO, E.DATAINICIAL, "
                                "E.VALOR from PATBEMCONTACONTABIL A join PATBEM P on P.CODIGOBEM = A.CODIGOBEM "
                                "join PLANOESPEC PL on PL.CODIGOEMPRESA = A.CODIGOEMPRESA and PL.CONTACTB = "
                                "A.CONTACTB join PATCFGBEM C on C.CODIGOBEM = A.CODIGOBEM and "
                                "C.TIPODEPRECIACAO = 1 join PATENCCONTACONTABIL E on E.CODIGOBEM = "
                                "A.CODIGOBEM and E.CODIGOESTAB = A.CODIGOESTAB and E.TIPODEPRECIACAO = 1 "
                                "where A.CODIGOEMPRESA = :E and E.DATAINICIAL between :I and :F"),
                 {qint64(1), QDate(2025, 1, 1), QDate(2025, 12, 31)}, 10);
}

// Each iteration builds, fills and runs a fresh report, so the report's setup is part of the
// measured time.
void MovimentacaoGeralAno(benchmark::State &state)
{
    qint64 linhas = 0;
    for (auto _ : state) {
        TVexaDPMovimentacaoGeral relatorio;
        relatorio.Criar();
        PreencherPainel(relatorio, QList<QPair<QString, QString>>{{"pCodigoEmpresa", "1"},
                                                                  {"pDataInicial", "01/01/2025"},
                                                                  {"pDataFinal", "31/12/2025"},
                                                                  {"pFormaDeprec", "0"},
                                                                  {"pModelo", "1"},
                                                                  {"pListarTaxaEncargo", "0"},
                                                                  {"pOrdem", "1"}});
        if (!Nprocesso::ExecutarProcesso(relatorio))
            state.SkipWithError("o relatório foi recusado");
        // Only the last iteration's row count of cdsDados survives to be reported as the linhas
        // counter.
        linhas = qobject_cast<TnClientDataSet *>(relatorio.Objetos(QStringLiteral("cdsDados")))->RecordCount();
    }
    state.counters["linhas"] = double(linhas);
}

// Both benchmarks run for at least one second and are timed by wall clock, because the database
// work is not all in this process's CPU time.
BENCHMARK(SelectDasLinhas)->Unit(benchmark::kMillisecond)->MinTime(1.0)->UseRealTime();
BENCHMARK(MovimentacaoGeralAno)->Unit(benchmark::kMillisecond)->MinTime(1.0)->UseRealTime();

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    // Arguments are read before GerarBens, so --bens sets the size of the generated data.
    IniciarBenchmark(argc, argv, {{QStringLiteral("--bens"), &GBens}});
    TBancoDeMedida banco(app.arguments(), QStringLiteral("movimentacaogeral"));
    GerarBens(banco.Conexao());
    // After the bulk load, PostgreSQL gets fresh statistics, so its planner chooses plans for the
    // real table sizes.
    if (banco.PostgreSQL())
        banco.Conexao().Executar(QStringLiteral("analyze"));
    RodarBenchmarks(banco, GBens);
    return 0;
}
