// Speed of the units-produced month grid on generated assets: loading a month
// against one SELECT of the rows it reads, and saving a figure for every asset
// (the figures and the regenerated charges) against the bulk insert of the
// same rows. SQLite in a temporary file by default; PostgreSQL when VEXA_DB (or
// --db) names a server (a scratch database beside it, dropped at the end).
//
//   ./build/bin/VexaBenchUnidadesProduzidas [--bens=N]

#include "NesquemaAtualizacao.h"
#include "Npacotes.h"
#include "Nutildb.h"
#include "Nutilform.h"
#include "SqlExecucao.h"
#include "TnBulkInsert.h"
#include "TnClientDataSet.h"
#include "TnDMConexao.h"
#include "TnField.h"
#include "TnPowerParam.h"
#include "TnSelecao.h"
#include "TnTransacao.h"
#include "VexaBenchBanco.h"
#include "VexaDPCfgBemUnidadeProduzida_U.h"

#include <QCoreApplication>
#include <benchmark/benchmark.h>

namespace {

int GBens = 10000;

QDate D(int d, int m, int a) { return QDate(a, m, d); }

// Units-produced assets acquired during 2024, each with one allocation and a
// useful-life configuration of method 4.
void GerarBens(TnDMConexao &c, int n)
{
    using SqlExecucao::TComando;
    TnTransacao t(&c);
    TComando(c, QStringLiteral("insert into EMPRESA (CODIGOEMPRESA, NOMEEMPRESA) values (1, 'Empresa')")).Executar({});
    TComando(c, QStringLiteral("insert into CFGEMPRESAPAT (CODIGOEMPRESA, DATAINICIALEXERC, DATAFINALEXERC) "
                               "values (1, :I, :F)"))
        .Executar({D(1, 1, 2025), D(31, 12, 2025)});
    TnBulkInsert bem(QStringLiteral("PATBEM"), {"CODIGOBEM", "CODIGOEMPRESA", "NUMEROBEM", "ADICAO", "DATAAQUISICAO",
                                                "DATAINCORPORACAO", "QUANTIDADE", "VALOR", "DESCRISAO", "SITUACAO"},
                     &c);
    TnBulkInsert alocacao(QStringLiteral("PATBEMCONTACONTABIL"), ColunasAlocacaoGerada(), &c);
    TnBulkInsert cfg(QStringLiteral("PATCFGBEM"),
                     {"CODIGOCFGBEM", "CODIGOEMPRESA", "CODIGOBEM", "TIPODEPRECIACAO", "TIPOCONFIGURACAO",
                      "DATAINICIAL", "VALORSOCIETARIO", "VALORRESIDUAL", "PRODUCAOMENSALUNIDADES",
                      "PRODUCAOTOTALUNIDADES", "UNIDADEMEDIDA", "ENCARGOACUMULADO"},
                     &c);
    for (qint64 b = 1; b <= n; ++b) {
        const QDate aquisicao = D(1 + int(b % 28), 1 + int(b % 12), 2024);
        const double valor = 10000.0 + double(b % 97) * 137.31;
        bem.Adicionar({b, 1, b, 0, aquisicao, aquisicao, 1.0, valor, QStringLiteral("Máquina %1").arg(b), 0});
        alocacao.Adicionar({b, 1, b, 1, 1000, aquisicao, 1.0, valor, valor});
        cfg.Adicionar({b, 1, b, 4, 1, aquisicao, valor, 0.0, 100.0, 12000.0, QStringLiteral("UN"), 0.0});
    }
    bem.Finalizar();
    alocacao.Finalizar();
    cfg.Finalizar();
    Nutildb::DefinirValorGerador(QStringLiteral("GEN_CODIGOCFGBEM"), n);
    t.Commit();
}

TVexaDPCfgBemUnidadeProduzida *Grade(TnDMPtr &dm)
{
    dm = Nutilform::CriarDMNovo(QStringLiteral("TVexaDPCfgBemUnidadeProduzida"));
    auto *p = static_cast<TVexaDPCfgBemUnidadeProduzida *>(dm.get());
    p->Param(QStringLiteral("pCodigoEmpresa"))->SetAsString(QStringLiteral("1"));
    p->Param(QStringLiteral("pPeriodo"))->SetAsString(QStringLiteral("12/2025"));
    return p;
}

// The month loaded and a figure typed on every row, as a user would.
void Digitar(TVexaDPCfgBemUnidadeProduzida *p)
{
    p->Executar();
    TnClientDataSet *ds = p->nClientDataSet;
    for (ds->First(); !ds->Eof(); ds->Next()) {
        ds->Edit();
        ds->FieldByName(QStringLiteral("producaoMensalInformada"))->SetAsFloat(90);
        ds->Post();
    }
}

// The month loaded into the grid.
void Carregar(benchmark::State &state)
{
    TnDMPtr dm;
    TVexaDPCfgBemUnidadeProduzida *p = Grade(dm);
    for (auto _ : state)
        p->Executar();
    state.counters["linhas"] = double(p->nClientDataSet->RecordCount());
}

// The reference: one SELECT of the rows the grid reads.
void ConsultaReferencia(benchmark::State &state)
{
    qint64 n = 0;
    for (auto _ : state) {
        const TResultadoSQL r = Nutildb::ConsultarSQL(
            QStringLiteral("SELECT CB.CODIGOBEM, CB.CODIGOCFGBEM, CBU.CODIGOCFGBEMUNIDADEPRODUZIDA, B.NUMEROBEM, "
                           "B.ADICAO, B.DATAAQUISICAO, B.NUMEROCHAPEIRA, B.DESCRISAO DESCRICAO, "
                           "CB.PRODUCAOMENSALUNIDADES, CBU.UNIDADESPRODUZIDAS FROM PATCFGBEM CB JOIN PATBEM B ON "
                           "CB.CODIGOBEM = B.CODIGOBEM AND B.SITUACAO = 0 AND B.CODIGOEMPRESA = :E LEFT JOIN "
                           "PATCFGBEMUNIDADEPRODUZIDA CBU ON CBU.CODIGOCFGBEM = CB.CODIGOCFGBEM AND CBU.DATACFG = :P "
                           "WHERE CB.TIPODEPRECIACAO = 4 AND B.DATAAQUISICAO <= :F and CB.DATAINICIAL <= :F and "
                           "(CB.DATAFINAL >= :F or CB.DATAFINAL is null) and CB.TIPOCONFIGURACAO = 1 ORDER BY "
                           "B.NUMEROBEM"),
            QVariantMap{{QStringLiteral("E"), 1}, {QStringLiteral("P"), D(1, 12, 2025)}, {QStringLiteral("F"), D(31, 12, 2025)}});
        n = r.Linhas.size();
    }
    state.counters["linhas"] = double(n);
}

// A figure typed for every asset and saved (figures and charges from the
// month); each iteration rolls back.
void Gravar(benchmark::State &state)
{
    TnDMConexao &c = nDMConexao();
    TnDMPtr dm;
    TVexaDPCfgBemUnidadeProduzida *p = Grade(dm);
    for (auto _ : state) {
        state.PauseTiming();
        Digitar(p);
        TnTransacao t(&c);
        state.ResumeTiming();
        p->GravarAlteracoes();
        state.PauseTiming();
        t.RollBack();
        state.ResumeTiming();
    }
}

// The reference: the rows a save writes (one figure per asset and the month's
// charges of each) through the bulk insert alone.
void CargaEmMassa(benchmark::State &state)
{
    TnDMConexao &c = nDMConexao();
    const QStringList colunas = {"CODIGOENCCONTACONTABIL", "CODIGOBEM", "CODIGOEMPRESA", "CODIGOESTAB", "CONTACTB",
                                 "DATAINICIAL", "DATAFINAL", "VALOR", "TIPOENCARGO", "TIPODEPRECIACAO",
                                 "TIPOCONFIGURACAO"};
    QList<QVariantList> encargos;
    {
        TnDMPtr dm;
        TVexaDPCfgBemUnidadeProduzida *p = Grade(dm);
        Digitar(p);
        TnTransacao t(&c);
        p->GravarAlteracoes();
        const TResultadoSQL r = Nutildb::ConsultarSQL(QStringLiteral("select ") + colunas.join(QStringLiteral(", "))
                                                      + QStringLiteral(" from PATENCCONTACONTABIL where DATAINICIAL >= :D"),
                                                      {D(1, 12, 2025)});
        for (const QVariantList &l : r.Linhas) {
            QVariantList v = l;
            for (int i : {0, 1, 2, 3, 4, 8, 9, 10})
                v[i] = v[i].toLongLong();
            for (int i : {5, 6})
                v[i] = v[i].toDate();
            v[7] = v[7].toDouble();
            encargos.append(v);
        }
        t.RollBack();
    }
    for (auto _ : state) {
        TnTransacao t(&c);
        TnBulkInsert figuras(QStringLiteral("PATCFGBEMUNIDADEPRODUZIDA"),
                             {"CODIGOCFGBEMUNIDADEPRODUZIDA", "CODIGOCFGBEM", "DATACFG", "UNIDADESPRODUZIDAS"}, &c);
        for (qint64 b = 1; b <= GBens; ++b)
            figuras.Adicionar({b, b, D(1, 12, 2025), 90.0});
        figuras.Finalizar();
        TnBulkInsert linhas(QStringLiteral("PATENCCONTACONTABIL"), colunas, &c);
        for (const QVariantList &l : encargos)
            linhas.Adicionar(l);
        linhas.Finalizar();
        t.RollBack();
    }
    state.counters["encargos"] = double(encargos.size());
}

BENCHMARK(Carregar)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(ConsultaReferencia)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(Gravar)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(CargaEmMassa)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    IniciarBenchmark(argc, argv, {{QStringLiteral("--bens"), &GBens}});

    {
        TBancoDeMedida banco(app.arguments(), QStringLiteral("unidades"));
        GerarBens(banco.Conexao(), GBens);
        Selecao().SetCodigoEmpresa(1);
        RodarBenchmarks(banco, GBens);
        Nutilform::DestruirTodosDM();
    }
    return 0;
}
