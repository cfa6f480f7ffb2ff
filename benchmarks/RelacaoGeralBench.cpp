// The general asset list by ledger account, analytic, for one year month by
// month over one company of generated assets (two branches, five accounts, a
// fiscal configuration, a purchase document and twelve monthly charges each),
// next to one SELECT of the rows it reads (the assets with their allocation,
// configuration and the year's charges). SQLite in a temporary file by default;
// PostgreSQL when VEXA_DB (or --db) names a server.
//
//   ./build/bin/VexaBenchRelacaoGeral [--bens=100000]
//
// faltas_pagina: the pages the client faulted in per pass of the list.

#include "Nprocesso.h"
#include "TLeitorSQL.h"
#include "TnBulkInsert.h"
#include "TnClientDataSet.h"
#include "TnDMConexao.h"
#include "TnPowerParam.h"
#include "TnTransacao.h"
#include "VexaBenchBanco.h"
#include "VexaDPRelacGeralBemContaContabil_U.h"

#include <QCoreApplication>
#include <QDate>
#include <benchmark/benchmark.h>
#include <sys/resource.h>

namespace
{

int GBens = 100000;
constexpr int Contas = 5;

// The pages the process faulted in so far (minor faults: fresh memory).
double FaltasDePagina()
{
    rusage uso{};
    getrusage(RUSAGE_SELF, &uso);
    return double(uso.ru_minflt);
}

void GerarBens(TnDMConexao &c)
{
    TnTransacao t(&c);
    GerarEmpresaGerada(c, Contas);
    TnBulkInsert bem(QStringLiteral("PATBEM"), ColunasBemGerado(), &c);
    TnBulkInsert alocacao(QStringLiteral("PATBEMCONTACONTABIL"), ColunasAlocacaoGerada(), &c);
    TnBulkInsert cfg(QStringLiteral("PATCFGBEM"), ColunasConfiguracaoGerada(), &c);
    TnBulkInsert documento(
        QStringLiteral("LCTODOCUMENTOFISCAL"),
        {"CODIGODOCUMENTOFISCAL", "CODIGOPESSOA", "NUMERONF", "ESPECIENF", "DATALCTO", "VALORCONTABIL"}, &c);
    TnBulkInsert documentoBem(QStringLiteral("PATBEMDOCUMENTOFISCAL"), {"CODIGOBEM", "CODIGODOCUMENTOFISCAL"}, &c);
    TnBulkInsert encargo(QStringLiteral("PATENCCONTACONTABIL"),
                         {"CODIGOENCCONTACONTABIL", "CODIGOBEM", "CODIGOEMPRESA", "CODIGOESTAB", "CONTACTB",
                          "DATAINICIAL", "DATAFINAL", "VALOR", "TIPOENCARGO", "TIPODEPRECIACAO", "TIPOCONFIGURACAO"},
                         &c);
    qint64 codigoEncargo = 0;
    for (int i = 1; i <= GBens; ++i) {
        const qint64 b = i;
        const QDate aquisicao(2021 + i % 5, 1 + i % 12, 1 + i % 28);
        const double valor = 1000.0 + (i % 97) * 137.31;
        const int estab = 1 + i % 2;
        const int conta = 201 + i % Contas;
        bem.Adicionar({b, 1, b, 0, aquisicao, aquisicao, 1.0, valor, QStringLiteral("Bem gerado %1").arg(i)});
        alocacao.Adicionar({b, 1, b, estab, conta, aquisicao, 1.0, valor, valor});
        cfg.Adicionar({b, 1, b, 1, 1, aquisicao, QVariant(QMetaType(QMetaType::Double)), 0.0, 10.0,
                       QVariant(QMetaType(QMetaType::Int)), 0.0});
        documento.Adicionar({b, 1, 1000 + b, QStringLiteral("NFE"), aquisicao, valor});
        documentoBem.Adicionar({b, b});
        for (int mes = 1; mes <= 12; ++mes) {
            const QDate inicio(2026, mes, 1);
            encargo.Adicionar(
                {++codigoEncargo, b, 1, estab, conta, inicio, inicio.addMonths(1).addDays(-1), valor / 120, 1, 1, 1});
        }
    }
    for (TnBulkInsert *t : {&bem, &alocacao, &cfg, &documento, &documentoBem, &encargo})
        t->Finalizar();
    t.Commit();
}

// The reference: every row the list reads, in one statement.
void SelectDasLinhas(benchmark::State &state)
{
    MedirLeitura(state,
                 QStringLiteral("select P.CODIGOBEM , P.NUMEROBEM , P.ADICAO , P.VALOR , P.DESCRISAO , "
                                "P.DATAAQUISICAO , A.CODIGOESTAB , A.CONTACTB , C.TIPODEPRECIACAO , "
                                "C.PERCENTUALENCARGO , D.NUMERONF , E.DATAINICIAL , E.VALOR from PATBEM P "
                                "join PATBEMCONTACONTABIL A on A.CODIGOBEM = P.CODIGOBEM "
                                "join PATCFGBEM C on C.CODIGOBEM = P.CODIGOBEM "
                                "left join PATBEMDOCUMENTOFISCAL PD on PD.CODIGOBEM = P.CODIGOBEM "
                                "left join LCTODOCUMENTOFISCAL D on D.CODIGODOCUMENTOFISCAL = "
                                "PD.CODIGODOCUMENTOFISCAL "
                                "join PATENCCONTACONTABIL E on E.CODIGOBEM = P.CODIGOBEM "
                                "where P.CODIGOEMPRESA = :E and E.DATAFINAL <= :F"),
                 {qint64(1), QDate(2026, 12, 31)}, 12);
}

// The analytic list by ledger account, January to December month by month.
void RelacaoGeralMesAMes(benchmark::State &state)
{
    qint64 linhas = 0;
    const double servidor = CpuDoServidorMs();
    const double faltas = FaltasDePagina();
    for (auto _ : state) {
        TVexaDPRelacGeralBemContaContabil lista;
        lista.Criar();
        PreencherPainel(lista, QList<QPair<QString, QString>>{{"pCodigoEmpresa", "1"},
                                                              {"pDataInicial", "01/01/2026"},
                                                              {"pDataFinal", "31/12/2026"},
                                                              {"pDataAquisicaoInicial", "01/01/2000"},
                                                              {"pDataAquisicaoFinal", "31/12/2026"},
                                                              {"pFormaDeprec", "0"},
                                                              {"pModelo", "0"},
                                                              {"pListarMesAMes", "1"}});
        if (!Nprocesso::ExecutarProcesso(lista))
            state.SkipWithError("a lista foi recusada");
        linhas = lista.nClientDataSet->RecordCount();
    }
    state.counters["linhas"] = double(linhas);
    state.counters["cpu_servidor_ms"] = benchmark::Counter(CpuDoServidorMs() - servidor, benchmark::Counter::kAvgIterations);
    state.counters["faltas_pagina"] = benchmark::Counter(FaltasDePagina() - faltas, benchmark::Counter::kAvgIterations);
}

// CPU: every thread of the client; the server's apart (cpu_servidor_ms).
BENCHMARK(SelectDasLinhas)->Unit(benchmark::kMillisecond)->MinTime(1.0)->UseRealTime()->MeasureProcessCPUTime();
BENCHMARK(RelacaoGeralMesAMes)->Unit(benchmark::kMillisecond)->MinTime(1.0)->UseRealTime()->MeasureProcessCPUTime();

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    IniciarBenchmark(argc, argv, {{QStringLiteral("--bens"), &GBens}});
    TBancoDeMedida banco(app.arguments(), QStringLiteral("relacaogeral"));
    GerarBens(banco.Conexao());
    if (banco.PostgreSQL())
        banco.Conexao().Executar(QStringLiteral("analyze"));
    RodarBenchmarks(banco, GBens);
    return 0;
}
