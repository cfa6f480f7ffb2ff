// Speed of the batch transfer and of the partner queue on generated assets
// (half of them with a credit rule that follows the charges, half with one of
// twelve instalments): every asset transferred to another branch by the batch,
// and a queue of as many requests (half write-offs, half transfers) applied in
// one run, each regenerating the assets' charges and credits. Each against its
// reference (CargaEmMassaLote, CargaEmMassaFila): the rows that run writes
// (operations, movement rows, new allocations, charges and credits) written by
// the bulk insert alone.
// SQLite in a temporary file by default; PostgreSQL when VEXA_DB (or --db)
// names a server.
//
//   ./build/bin/VexaBenchMovimentos [--bens=N]

#include "NesquemaAtualizacao.h"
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

int GBens = 10000;

QDate DMov(int d, int m, int a) { return QDate(a, m, d); }

void GerarBensMovimento(TnDMConexao &c, int n)
{
    using SqlExecucao::TComando;
    TnTransacao t(&c);
    TComando(c, QStringLiteral("insert into EMPRESA (CODIGOEMPRESA, NOMEEMPRESA) values (1, 'Empresa')")).Executar({});
    for (int estab : {1, 2})
        TComando(c, QStringLiteral("insert into ESTAB (CODIGOEMPRESA, CODIGOESTAB, NOMEESTAB, APELIDOESTAB) "
                                   "values (1, :E, 'Filial', 'FILIAL')"))
            .Executar({estab});
    TComando(c, QStringLiteral("insert into CFGEMPRESAPAT (CODIGOEMPRESA, DATAINICIALEXERC, DATAFINALEXERC) "
                               "values (1, :I, :F)"))
        .Executar({DMov(1, 1, 2025), DMov(31, 12, 2025)});
    TnBulkInsert bem(QStringLiteral("PATBEM"), ColunasBemGerado(), &c);
    TnBulkInsert alocacao(QStringLiteral("PATBEMCONTACONTABIL"), ColunasAlocacaoGerada(), &c);
    TnBulkInsert cfg(QStringLiteral("PATCFGBEM"), ColunasConfiguracaoGerada(), &c);
    TnBulkInsert regra(QStringLiteral("PATCFGDACON"),
                       {"CODIGOBEM", "SEQ", "TIPODACONCREDITO", "DATAINICIAL", "DATAFINAL", "VALOROPERACAO",
                        "BASECALCULO", "CDSITUATRIBUTPIS", "CDSITUATRIBUTCOFINS"},
                       &c);
    TnBulkInsert fila(QStringLiteral("MOVTO_IMOB_OSTRANE"),
                      {"MOVIMOBOST_ID", "TP_REQ", "DT", "CD_UNID_DEST", "DESCR", "NRO_IMOB", "ADICAO_IMOB", "SIT"}, &c);
    for (int i = 1; i <= n; ++i) {
        const qint64 b = i;
        const QDate aquisicao = DMov(1 + i % 28, 1 + i % 12, 2023);
        const double valor = 1000.0 + (i % 97) * 137.31;
        bem.Adicionar({b, 1, b, 0, aquisicao, aquisicao, 1.0, valor, QStringLiteral("Bem")});
        alocacao.Adicionar({b, 1, b, 1, 1000, aquisicao, 1.0, valor, valor});
        cfg.Adicionar({b, 1, b, 1, 1, aquisicao, 0.0, 0.0, 10.0, 0, 0.0});
        const bool porEncargo = i % 2 == 0;
        regra.Adicionar({b, 1, porEncargo ? 6 : 2, aquisicao,
                         porEncargo ? aquisicao.addYears(10) : aquisicao.addMonths(11), valor, valor, 50, 50});
        fila.Adicionar({b, i % 2 ? 2 : 1, DMov(17, 3, 2025), 2, QStringLiteral("Pedido do parceiro"), b, 0, 0});
    }
    for (TnBulkInsert *x : {&bem, &alocacao, &cfg, &regra, &fila})
        x->Finalizar();
    // The generators continue after the generated keys.
    NesquemaAtualizacao::AjustarGeradores(c);
    t.Commit();
}

TnDMPowerParam *Processo(TnDMPtr &dm, const char *classe)
{
    dm = Nutilform::CriarDMNovo(QLatin1String(classe));
    return qobject_cast<TnDMPowerParam *>(dm.get());
}

// Every asset to branch 2 on 10/03/2025, by the batch.
void TransferirTodos()
{
    TnDMPtr dm;
    TnDMPowerParam *p = Processo(dm, "TVexaDPTransferirPatBemLote");
    p->Param(QStringLiteral("pCodigoEmpresa"))->SetAsString(QStringLiteral("1"));
    p->Param(QStringLiteral("pCodigoEstab"))->SetAsString(QStringLiteral("2"));
    p->Param(QStringLiteral("pDataTransferencia"))->SetAsDate(DMov(10, 3, 2025));
    p->Executar();
}

// The batch over every asset; each iteration is undone.
void TransferenciaLote(benchmark::State &state)
{
    TnDMConexao &c = nDMConexao();
    for (auto _ : state) {
        TnTransacao t(&c);
        TransferirTodos();
        t.RollBack();
    }
    state.counters["bens/s"] = benchmark::Counter(double(GBens), benchmark::Counter::kIsIterationInvariantRate);
}

// The whole queue.
void AplicarFila()
{
    TnDMPtr dm;
    TnDMPowerParam *p = Processo(dm, "TVexaTransfBaixaBemVandra");
    p->Param(QStringLiteral("pCodigoEmpresa"))->SetAsString(QStringLiteral("1"));
    p->Param(QStringLiteral("pTipoRequisicao"))->SetAsString(QStringLiteral("1;2"));
    p->Executar();
}

// The whole queue in one run; each iteration is undone.
void FilaParceiro(benchmark::State &state)
{
    TnDMConexao &c = nDMConexao();
    for (auto _ : state) {
        TnTransacao t(&c);
        AplicarFila();
        t.RollBack();
    }
    state.counters["pedidos/s"] = benchmark::Counter(double(GBens), benchmark::Counter::kIsIterationInvariantRate);
}

// The rows a run writes (the generated data has none of these but the
// allocations, whose new ones continue a moved one), read before it is undone.
QList<TLinhasTabela> LinhasEscritas(void (*executar)())
{
    TnTransacao t(&nDMConexao());
    executar();
    QList<TLinhasTabela> tabelas;
    for (const char *tabela : {"PATCONTROLEOPERACAO", "PATTRANSFBEMCONTACONTABIL", "PATBAIXABEMCONTACONTABIL",
                               "PATENCCONTACONTABIL", "PATCREDITODACON"})
        tabelas << LerLinhasTabela(QLatin1String(tabela));
    tabelas << LerLinhasTabela(QStringLiteral("PATBEMCONTACONTABIL"), QStringLiteral("CODIGOORIGEM is not null"));
    t.RollBack();
    return tabelas;
}

// The references: the rows of each run written by the bulk insert alone.
void CargaEmMassaLote(benchmark::State &state)
{
    MedirCargaEmMassa(state, LinhasEscritas(TransferirTodos));
}

void CargaEmMassaFila(benchmark::State &state)
{
    MedirCargaEmMassa(state, LinhasEscritas(AplicarFila));
}

BENCHMARK(TransferenciaLote)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();
BENCHMARK(FilaParceiro)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();
BENCHMARK(CargaEmMassaLote)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();
BENCHMARK(CargaEmMassaFila)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    IniciarBenchmark(argc, argv, {{QStringLiteral("--bens"), &GBens}});
    for (const char *pacote : {"VexaPkPb", "VexaPk"})
        Npacotes::CarregarPacote(QLatin1String(pacote));
    {
        TBancoDeMedida banco(app.arguments(), QStringLiteral("movimentos"));
        GerarBensMovimento(banco.Conexao(), GBens);
        RodarBenchmarks(banco, GBens);
    }
    return 0;
}
