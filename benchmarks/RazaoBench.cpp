// The asset ledger by ledger account for one year, fiscal and corporate books, over one
// company of generated assets (two branches, five accounts, a fiscal and a
// corporate configuration, an opening charge balance and twelve monthly charges
// in each book; one asset in fifty moved to the other branch mid-year, one in
// fifty with one of its two units sold), next to one SELECT of the allocation,
// write-off and charge rows it reads. SQLite in a temporary file by default;
// PostgreSQL when VEXA_DB (or --db) names a server.
//
//   ./build/bin/VexaBenchRazao [--bens=100000]

#include "Nprocesso.h"
#include "TLeitorSQL.h"
#include "TnBulkInsert.h"
#include "TnClientDataSet.h"
#include "TnDMConexao.h"
#include "TnPowerParam.h"
#include "TnTransacao.h"
#include "VexaBenchBanco.h"
#include "VexaDPRazaoContaCtb_U.h"

#include <QCoreApplication>
#include <QDate>
#include <benchmark/benchmark.h>

namespace
{

// Default asset count; `main` passes it to `IniciarBenchmark` with `--bens`, so it is settled
// before `GerarBens` reads it. It also offsets the keys of the second allocations (`GBens + b`),
// which keeps them clear of the first allocations' keys 1..GBens.
int GBens = 100000;
// Asset i goes to account 201 + i % Contas, so the accounts are 201 to 205.
constexpr int Contas = 5;

void GerarBens(TnDMConexao &c)
{
    // Every row below is written in this one transaction and committed only after all bulk inserts
    // are finalized.
    TnTransacao t(&c);
    {
        // The inner block finalizes the company, the two branches and the accounts before any
        // asset table is opened.
        TnBulkInsert empresa(QStringLiteral("EMPRESA"), {"CODIGOEMPRESA", "NOMEEMPRESA"}, &c);
        empresa.Adicionar({1, QStringLiteral("Empresa")});
        empresa.Finalizar();
        TnBulkInsert estab(QStringLiteral("ESTAB"), {"CODIGOEMPRESA", "CODIGOESTAB", "NOMEESTAB", "APELIDOESTAB"}, &c);
        estab.Adicionar({1, 1, QStringLiteral("Matriz"), QStringLiteral("Matriz")});
        estab.Adicionar({1, 2, QStringLiteral("Filial"), QStringLiteral("Filial")});
        estab.Finalizar();
        TnBulkInsert plano(QStringLiteral("PLANOESPEC"),
                           {"CODIGOEMPRESA", "CONTACTB", "CLASSIFCONTA", "DESCRCONTA", "TIPOCONTA"}, &c);
        for (int conta = 201; conta < 201 + Contas; ++conta)
            plano.Adicionar({1, conta, QStringLiteral("1.2.3.%1").arg(conta), QStringLiteral("Imobilizado"), 2});
        plano.Finalizar();
    }
    TnBulkInsert bem(QStringLiteral("PATBEM"), ColunasBemGerado(), &c);
    TnBulkInsert alocacao(QStringLiteral("PATBEMCONTACONTABIL"),
                          ColunasAlocacaoGerada() + QStringList{"DATAFINAL", "CODIGOORIGEM"}, &c);
    TnBulkInsert cfg(QStringLiteral("PATCFGBEM"), ColunasConfiguracaoGerada(), &c);
    TnBulkInsert encargo(QStringLiteral("PATENCCONTACONTABIL"),
                         {"CODIGOENCCONTACONTABIL", "CODIGOBEM", "CODIGOEMPRESA", "CODIGOESTAB", "CONTACTB",
                          "DATAINICIAL", "DATAFINAL", "VALOR", "TIPOENCARGO", "TIPODEPRECIACAO", "TIPOCONFIGURACAO"},
                         &c);
    TnBulkInsert operacao(QStringLiteral("PATCONTROLEOPERACAO"), {"CODIGOCONTROLEOPERACAO", "DATAOPERACAO"}, &c);
    TnBulkInsert transf(QStringLiteral("PATTRANSFBEMCONTACONTABIL"),
                        {"CODIGOTRANSFBEMCONTACONTABIL", "CODIGOCONTROLETRANSF", "CODIGOEMPRESA",
                         "CODIGOBEMCONTACONTABIL", "DATATRANSF", "QUANTIDADE", "VALOR", "CONTACTB"},
                        &c);
    TnBulkInsert baixa(QStringLiteral("PATBAIXABEMCONTACONTABIL"),
                       {"CODIGOBAIXABEMCONTACONTABIL", "CODIGOCONTROLEBAIXA", "CODIGOBEMCONTACONTABIL", "DATABAIXA",
                        "QUANTIDADE", "VALOR", "TIPOBAIXA", "SUMARIABAIXA"},
                       &c);
    // Typed nulls: a first allocation without a transfer gets a null end date and a null origin.
    const QVariant semData{QMetaType(QMetaType::QDate)};
    const QVariant semCodigo{QMetaType(QMetaType::LongLong)};
    const QDate meioDoAno(2025, 6, 30);
    qint64 codigoEncargo = 0;
    for (int i = 1; i <= GBens; ++i) {
        const qint64 b = i;
        // For example, i = 50 gives 2021 + 0, month 1 + 2, day 1 + 22, so 2021-03-23, and a value
        // of 1000 + 50 * 137.31 = 7865.5.
        const QDate aquisicao(2021 + i % 5, 1 + i % 12, 1 + i % 28);
        const double valor = 1000.0 + (i % 97) * 137.31;
        // Odd i goes to branch 2 and even i to branch 1.
        const int estab = 1 + i % 2;
        const int conta = 201 + i % Contas;
        // An asset is never both transferred and sold, since one needs i % 50 == 0 and the other i
        // % 50 == 25. That is why both can key their operation row by b. Assets bought after the
        // cut-off date (only possible in 2025) are left alone.
        const bool transferido = i % 50 == 0 && aquisicao < meioDoAno;
        const bool vendido = i % 50 == 25 && aquisicao < QDate(2025, 9, 15);
        const double quantidade = vendido ? 2.0 : 1.0;
        bem.Adicionar({b, 1, b, 0, aquisicao, aquisicao, quantidade, valor, QStringLiteral("Bem gerado %1").arg(i)});
        alocacao.Adicionar({b, 1, b, estab, conta, aquisicao, quantidade, valor, valor * 0.9,
                            transferido ? QVariant(meioDoAno) : semData, semCodigo});
        // Each asset gets two configuration rows, keyed 2b-1 and 2b, so no key repeats across
        // assets. The second row carries valor * 0.9 and 60, the same base and months the
        // corporate book's monthly charge uses below.
        cfg.Adicionar({2 * b - 1, 1, b, 1, 1, aquisicao, QVariant(QMetaType(QMetaType::Double)), 0.0, 10.0,
                       QVariant(QMetaType(QMetaType::Int)), 0.0});
        cfg.Adicionar(
            {2 * b, 1, b, 2, 1, aquisicao, valor * 0.9, 0.0, QVariant(QMetaType(QMetaType::Double)), 60, 0.0});
        if (transferido) {
            // The second allocation opens the day after mid-year at the other branch (3 - estab
            // swaps 1 and 2). Its CODIGOORIGEM is b, the key of the first allocation, which ends
            // on meioDoAno.
            alocacao.Adicionar(
                {GBens + b, 1, b, 3 - estab, conta, meioDoAno.addDays(1), quantidade, valor, valor * 0.9, semData, b});
            operacao.Adicionar({b, meioDoAno});
            transf.Adicionar({b, b, 1, b, meioDoAno, quantidade, valor, conta});
        }
        if (vendido) {
            operacao.Adicionar({b, QDate(2025, 9, 15)});
            baixa.Adicionar({b, b, b, QDate(2025, 9, 15), 1.0, valor / 2, 3, QStringLiteral("Venda")});
        }
        for (int livro : {1, 2}) {
            // Fiscal book: value over 120 months. Corporate book: 90 % of the value over 60
            // months. For i = 50 that is 7865.5 / 120 ≈ 65.55 and 7079.0 / 60 ≈ 117.98. A December
            // 2024 row then carries twelve of these, ahead of the twelve monthly 2025 rows.
            const double mensal = livro == 1 ? valor / 120 : valor * 0.9 / 60;
            encargo.Adicionar({++codigoEncargo, b, 1, estab, conta, QDate(2024, 12, 1), QDate(2024, 12, 31),
                               mensal * 12, 6, livro, 1});
            for (int mes = 1; mes <= 12; ++mes) {
                const QDate inicio(2025, mes, 1);
                // A transferred asset's charges from July on are booked at the branch of its
                // second allocation, so they match that allocation's branch.
                const int filial = transferido && inicio > meioDoAno ? 3 - estab : estab;
                // The period ends on the month's last day, e.g. 2025-02-01 gives 2025-02-28.
                encargo.Adicionar({++codigoEncargo, b, 1, filial, conta, inicio, inicio.addMonths(1).addDays(-1),
                                   mensal, 1, livro, 1});
            }
        }
    }
    // Rows still buffered are only written by `Finalizar`, which must run before the commit.
    for (TnBulkInsert *t : {&bem, &alocacao, &cfg, &encargo, &operacao, &transf, &baixa})
        t->Finalizar();
    t.Commit();
}

// The reference: the allocation, write-off and charge rows the ledger reads, in
// one statement.
void SelectDasLinhas(benchmark::State &state)
{
    // Only the fiscal book (TIPODEPRECIACAO = 1) is joined. The charges are matched on asset and
    // branch, so a transferred asset's two allocations each pick up only the months booked at
    // their own branch.
    MedirLeitura(state,
                 QStringLiteral("select A.CODIGOESTAB, A.CONTACTB, A.VALOR, B.VALOR, E.DATAFINAL, E.TIPOENCARGO, "
                                "E.VALOR from PATBEMCONTACONTABIL A "
                                "join PATCFGBEM C on C.CODIGOBEM = A.CODIGOBEM and C.TIPODEPRECIACAO = 1 "
                                "left join PATBAIXABEMCONTACONTABIL B on B.CODIGOBEMCONTACONTABIL = "
                                "A.CODIGOBEMCONTACONTABIL "
                                "join PATENCCONTACONTABIL E on E.CODIGOBEM = A.CODIGOBEM and "
                                "E.CODIGOESTAB = A.CODIGOESTAB and E.TIPODEPRECIACAO = 1 "
                                "where A.CODIGOEMPRESA = :E and E.DATAFINAL <= :F"),
                 {qint64(1), QDate(2025, 12, 31)}, 6);
}

// The ledger by ledger account of 2025 in the book given by the argument
// (0 fiscal, 1 corporate: each allocation's share of the asset's value).
void RazaoContaAno(benchmark::State &state)
{
    // Holds the row count of the last iteration only.
    qint64 linhas = 0;
    for (auto _ : state) {
        // A fresh ledger each iteration, so creation and filling the panel are timed along with
        // the process.
        TVexaDPRazaoContaCtb razao;
        razao.Criar();
        PreencherPainel(razao, QList<QPair<QString, QString>>{{"pCodigoEmpresa", "1"},
                                                              {"pDataInicial", "01/01/2025"},
                                                              {"pDataFinal", "31/12/2025"},
                                                              {"pTipoEncargo", QString::number(state.range(0))}});
        if (!Nprocesso::ExecutarProcesso(razao))
            state.SkipWithError("o razão foi recusado");
        // The number of rows the ledger produced, reported as the `linhas` counter.
        linhas = razao.nClientDataSet->RecordCount();
    }
    state.counters["linhas"] = double(linhas);
}

// Each of the ledger's statements read alone (arguments: its position, the book).
void Declaracao(benchmark::State &state)
{
    // All setup is outside the loop, so only executing and reading the statement is timed.
    TVexaDPRazaoContaCtb razao;
    razao.Criar();
    PreencherPainel(razao, QList<QPair<QString, QString>>{{"pCodigoEmpresa", "1"},
                                                          {"pDataInicial", "01/01/2025"},
                                                          {"pDataFinal", "31/12/2025"},
                                                          {"pTipoEncargo", QString::number(state.range(1))}});
    razao.ValidarDado();
    // The array order is the position argument: ArgsProduct gives 0..5 for it and 0 or 1 for the
    // book, which makes twelve runs.
    const QString sql[] = {razao.GetSQLSaldos(),     razao.GetSQLEncargos(),     razao.GetSQLAcrescimos(),
                           razao.GetSQLBaixas(),     razao.GetSQLTransfSaidas(), razao.GetSQLEntradaTransf()};
    qint64 linhas = 0;
    for (auto _ : state) {
        linhas = 0;
        // Each iteration reads every row of the chosen statement with the ledger's own parameter
        // values and counts them.
        for (TLeitorSQL l(sql[state.range(0)], razao.Valores()); l.Proxima();)
            ++linhas;
    }
    state.counters["linhas"] = double(linhas);
}

BENCHMARK(Declaracao)
    ->ArgsProduct({benchmark::CreateDenseRange(0, 5, 1), {0, 1}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(SelectDasLinhas)->Unit(benchmark::kMillisecond)->MinTime(1.0)->UseRealTime();
BENCHMARK(RazaoContaAno)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->MinTime(1.0)->UseRealTime();

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    IniciarBenchmark(argc, argv, {{QStringLiteral("--bens"), &GBens}});
    TBancoDeMedida banco(app.arguments(), QStringLiteral("razao"));
    GerarBens(banco.Conexao());
    // Refreshes the planner's statistics after the bulk load, before anything is measured.
    if (banco.PostgreSQL())
        banco.Conexao().Executar(QStringLiteral("analyze"));
    RodarBenchmarks(banco, GBens);
    return 0;
}
