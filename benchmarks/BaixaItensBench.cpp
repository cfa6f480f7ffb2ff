// Speed of the item write-off on generated items: 1,000 partial write-offs by
// quantity, each driven by class name in its own transaction as the item
// movements drive it, spread over a company of N items (each with its header,
// one cost-centre row and one location row, acquired in January so that the
// charge up to the write-off date runs the item charge calculator twice),
// against its reference (CargaEmMassa): the rows those write-offs write, by
// the bulk insert alone. Run at two sizes: the time per write-off should not
// grow with the company's items.
// SQLite in a temporary file by default; PostgreSQL when VEXA_DB (or --db)
// names a server.
//
//   ./build/bin/VexaBenchBaixaItens [--itens=N] [--baixas=N]

#include "Npacotes.h"
#include "Nprocesso.h"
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

int GItens = 100000;
int GBaixas = 1000;

void GerarItens(TnDMConexao &c, int n)
{
    using SqlExecucao::TComando;
    TnTransacao t(&c);
    TComando(c, QStringLiteral("insert into EMPRESA (CODIGOEMPRESA, NOMEEMPRESA) values (1, 'Empresa')")).Executar({});
    TComando(c, QStringLiteral("insert into CFGEMPRESAPAT (CODIGOEMPRESA, DATAINICIALEXERC, DATAFINALEXERC, "
                               "CONTROLEENCARGO, UTILCENTROCUSTO, UTILLOCALFISICO) values (1, :I, :F, '1', '1', '1')"))
        .Executar({QDate(2026, 1, 1), QDate(2026, 12, 31)});
    TComando(c, QStringLiteral("insert into PLANOESPEC (CODIGOEMPRESA, CONTACTB, CLASSIFCONTA, DESCRCONTA, TIPOCONTA, "
                               "TIPOENCARGO, LIMITEENCARGO) values (1, 201, '1.2.3.01', 'Máquinas', 2, 2, 100)"))
        .Executar({});
    TnBulkInsert cabecalho(QStringLiteral("PATRIMONIOOBJ"),
                           {"CODIGOEMPRESA", "CODIGOPATRIMONIOOBJ", "TIPOPATRIMONIO", "DATALCTOPAT", "QUANTIDADE",
                            "VALORPATRIMONIO", "DACONCREDITO", "DESCRPATRIMONIO"},
                           &c);
    TnBulkInsert item(QStringLiteral("PATRIMONIOOBJCTB"),
                      {"CODIGOEMPRESA", "CODIGOPATRIMONIOOBJCTB", "CODIGOPATRIMONIOOBJ", "CODIGOESTAB", "CONTACTB",
                       "NUMEROITEM", "NUMEROADICAO", "DATALCTOPAT", "QUANTIDADE", "VALORPATRIMONIO", "PERCENTENCARGO",
                       "VALORENCARGOACUM", "BAIXADO", "CODIGOUSUARIO", "DATAHORAUSUARIO", "ORIGEMDADO"},
                      &c);
    const QStringList alocacao{"CODIGOEMPRESA", "CODIGOPATRIMONIOOBJCTB", "", "DATALCTOPAT", "QUANTIDADE",
                               "VALORPATRIMONIO", "CODIGOUSUARIO", "DATAHORAUSUARIO"};
    QStringList centro = alocacao, local = alocacao;
    centro[2] = QStringLiteral("CODIGOCENTROCUSTO");
    local[2] = QStringLiteral("CODIGOLOCALFISICO");
    TnBulkInsert centros(QStringLiteral("PATRIMONIOOBJCCUSTO"), centro, &c);
    TnBulkInsert locais(QStringLiteral("PATRIMONIOOBJLFISICO"), local, &c);
    TnBulkInsert planoCentros(QStringLiteral("CENTROCUSTO"),
                              {"CODIGOEMPRESA", "CODIGOCENTROCUSTO", "CLASSIFCENTROCUSTO", "DESCRCENTROCUSTO",
                               "TIPOCENTROCUSTO"},
                              &c);
    TnBulkInsert planoLocais(QStringLiteral("LOCALFISICO"),
                             {"CODIGOEMPRESA", "CODIGOLOCALFISICO", "TIPOLOCALFISICO", "CLASSIFLOCALFISICO",
                              "DESCRLOCALFISICO"},
                             &c);
    for (int k = 0; k < 7; ++k) {
        planoCentros.Adicionar({1, 10 + k, QStringLiteral("1.%1").arg(k), QStringLiteral("Centro %1").arg(k), 2});
        planoLocais.Adicionar({1, 20 + k, 2, QStringLiteral("1.%1").arg(k), QStringLiteral("Local %1").arg(k)});
    }
    const QDateTime agora(QDate(2026, 1, 2), QTime(8, 0));
    for (int i = 1; i <= n; ++i) {
        const qint64 codigo = i;
        const QDate aquisicao(2026, 1, 1 + i % 28);
        const double valor = 1000.0 + (i % 97) * 137.31;
        cabecalho.Adicionar({1, codigo, 1, aquisicao, 10, valor, 1, QStringLiteral("Item %1").arg(i)});
        item.Adicionar({1, codigo, codigo, 1, 201, codigo, 0, aquisicao, 10, valor, 10.0, 0.0, QStringLiteral("0"), 1,
                        agora, 2});
        centros.Adicionar({1, codigo, 10 + i % 7, aquisicao, 10, valor, 1, agora});
        locais.Adicionar({1, codigo, 20 + i % 7, aquisicao, 10, valor, 1, agora});
    }
    for (TnBulkInsert *x : {&planoCentros, &planoLocais, &cabecalho, &item, &centros, &locais})
        x->Finalizar();
    t.Commit();
}

// The items written off: spread over the company's codes.
qint64 ItemDaBaixa(int k)
{
    return 1 + qint64(k) * (GItens / GBaixas);
}

// 3 of an item's 10 units sold on 16/02/2026, driven by class name.
void Baixar(qint64 item)
{
    TnDMPtr dm = Nutilform::CriarDMNovo(QStringLiteral("TVexaDPBaixarPatObjCtb"));
    auto *p = qobject_cast<TnDMPowerParam *>(dm.get());
    PreencherPainel(*p, {{"pCodigoEmpresa", "1"}, {"pCodigoPatrimonioObjCtb", QString::number(item)},
                         {"pTipoBaixa", "1"}, {"pBaixa", "2"}, {"pQuantidade", "3"}, {"pDataBaixa", "16/02/2026"}});
    Nprocesso::ExecutarConduzido(*p);
}

// The rows the write-offs write: taken from a run that is then undone.
QList<TLinhasTabela> LinhasDasBaixas()
{
    QList<TLinhasTabela> tabelas;
    TnTransacao t(&nDMConexao());
    for (int k = 0; k < GBaixas; ++k)
        Baixar(ItemDaBaixa(k));
    const QString novos = QStringLiteral("CODIGOPATRIMONIOOBJCTB > %1").arg(GItens);
    tabelas << LerLinhasTabela(QStringLiteral("PATRIMONIOOBJCTB"), novos)
            << LerLinhasTabela(QStringLiteral("PATRIMONIOOBJCCUSTO"), novos)
            << LerLinhasTabela(QStringLiteral("PATRIMONIOOBJLFISICO"), novos)
            << LerLinhasTabela(QStringLiteral("PATRIMONIOOBJBAIXA"));
    t.RollBack();
    return tabelas;
}

// The write-offs, each in its own transaction (the process's bracket);
// undone afterwards so that the reference finds the tables as they were.
void BaixasParciais(benchmark::State &state)
{
    for (auto _ : state) {
        for (int k = 0; k < GBaixas; ++k)
            Baixar(ItemDaBaixa(k));
        state.PauseTiming();
        TnTransacao t(&nDMConexao());
        const QString novos = QStringLiteral(" where CODIGOPATRIMONIOOBJCTB > %1").arg(GItens);
        for (const char *tabela : {"PATRIMONIOOBJCCUSTO", "PATRIMONIOOBJLFISICO", "PATRIMONIOOBJCTB"})
            SqlExecucao::TComando(nDMConexao(), QStringLiteral("delete from ") + QLatin1String(tabela) + novos).Executar({});
        SqlExecucao::TComando(nDMConexao(), QStringLiteral("delete from PATRIMONIOOBJBAIXA")).Executar({});
        SqlExecucao::TComando(nDMConexao(), QStringLiteral("update PATRIMONIOOBJCTB set BAIXADO = '0'")).Executar({});
        t.Commit();
        state.ResumeTiming();
    }
    state.counters["baixas/s"] = benchmark::Counter(double(GBaixas), benchmark::Counter::kIsIterationInvariantRate);
    state.counters["tempo/baixa"] =
        benchmark::Counter(double(GBaixas), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// The reference: the same rows written by the bulk insert alone.
void CargaEmMassa(benchmark::State &state)
{
    MedirCargaEmMassa(state, LinhasDasBaixas());
}

BENCHMARK(BaixasParciais)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();
BENCHMARK(CargaEmMassa)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    IniciarBenchmark(argc, argv, {{QStringLiteral("--itens"), &GItens}, {QStringLiteral("--baixas"), &GBaixas}});
    Npacotes::CarregarPacote(QStringLiteral("VexaPk"));
    Npacotes::CarregarPacote(QStringLiteral("VexaPkPb"));
    {
        TBancoDeMedida banco(app.arguments(), QStringLiteral("baixaitens"));
        GerarItens(banco.Conexao(), GItens);
        RodarBenchmarks(banco, GItens);
    }
    return 0;
}
