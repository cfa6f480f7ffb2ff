// Speed of the bulk credit-rule utility's listing on generated assets: an
// inclusion listing (a third of the assets without a rule, a third whose 12-month
// rule ended after six quotas, a third with an open rule) and an alteration
// listing of every rule, each against one SELECT of the rows it reads (assets,
// rules, allocations and the instalments' sums). SQLite in
// a temporary file by default; PostgreSQL when VEXA_DB (or --db) names a server.
//
//   ./build/bin/VexaBenchApropriacaoCredito [--bens=N]

#include "Nutildb.h"
#include "Nutilform.h"
#include "SqlExecucao.h"
#include "TVexaServicosDACON.h"
#include "TnBulkInsert.h"
#include "TnClientDataSet.h"
#include "TnDMConexao.h"
#include "TnPowerParam.h"
#include "TnSelecao.h"
#include "TnTransacao.h"
#include "VexaBenchBanco.h"
#include "VexaDPAlterarRegraAPropriacaoCredito_U.h"

#include <QCoreApplication>
#include <benchmark/benchmark.h>

namespace {

int GBens = 10000;

QDate D(int d, int m, int a) { return QDate(a, m, d); }

void GerarBens(TnDMConexao &c, int n)
{
    using SqlExecucao::TComando;
    TnTransacao t(&c);
    TComando(c, QStringLiteral("insert into EMPRESA (CODIGOEMPRESA, NOMEEMPRESA) values (1, 'Empresa')")).Executar({});
    TComando(c, QStringLiteral("insert into CFGEMPRESAPAT (CODIGOEMPRESA, DATAINICIALEXERC, DATAFINALEXERC) "
                               "values (1, :I, :F)"))
        .Executar({D(1, 1, 2024), D(31, 12, 2024)});
    TnBulkInsert bem(QStringLiteral("PATBEM"), ColunasBemGerado(), &c);
    TnBulkInsert alocacao(QStringLiteral("PATBEMCONTACONTABIL"), ColunasAlocacaoGerada(), &c);
    TnBulkInsert cfg(QStringLiteral("PATCFGBEM"), ColunasConfiguracaoGerada(), &c);
    TnBulkInsert regra(QStringLiteral("PATCFGDACON"),
                       {"CODIGOBEM", "SEQ", "TIPODACONCREDITO", "DATAINICIAL", "DATAFINAL", "VALOROPERACAO",
                        "BASECALCULO", "CDSITUATRIBUTPIS", "CDSITUATRIBUTCOFINS", "DATAFINALAPROVEITAMENTO"},
                       &c);
    std::vector<qint64> comRegra;
    for (int i = 1; i <= n; ++i) {
        const qint64 b = i;
        const QDate aquisicao = D(1 + i % 28, 1 + i % 12, 2022 + i % 3);
        const double valor = 1000.0 + (i % 97) * 137.31;
        bem.Adicionar({b, 1, b, 0, aquisicao, aquisicao, 1.0, valor, QStringLiteral("Bem")});
        alocacao.Adicionar({b, 1, b, 1, 1000, aquisicao, 1.0, valor, valor});
        cfg.Adicionar({b, 1, b, 1, 1, aquisicao, 0.0, 0.0, 10.0, 0, 0.0});
        if (i % 3 == 0)
            continue;
        const QVariant fimUso = i % 3 == 1 ? QVariant(aquisicao.addMonths(6).addDays(-1)) : QVariant(QMetaType::fromType<QDate>());
        regra.Adicionar({b, 1, 2, aquisicao, aquisicao.addMonths(11), valor, valor, 50, 50, fimUso});
        comRegra.push_back(b);
    }
    for (TnBulkInsert *b : {&bem, &alocacao, &cfg, &regra})
        b->Finalizar();
    TVexaServicosDACON::RegerarCreditosDaconBens(comRegra, QDate());
    t.Commit();
}

TVexaDPAlterarRegraAPropriacaoCredito *Utilitario(TnDMPtr &dm, bool alteracao)
{
    dm = Nutilform::CriarDMNovo(QStringLiteral("TVexaDPAlterarRegraAPropriacaoCredito"));
    auto *p = static_cast<TVexaDPAlterarRegraAPropriacaoCredito *>(dm.get());
    const QString todos = alteracao ? QStringLiteral("999") : QString();
    for (const auto &[alias, valor] :
         {std::pair{"pCodigoEmpresa", QStringLiteral("1")}, std::pair{"pTipoProcesso", QString::number(alteracao)},
          std::pair{"pAproveitamento", alteracao ? todos : QStringLiteral("2")},
          std::pair{"pTipoApuracao", alteracao ? todos : QStringLiteral("0")},
          std::pair{"pIdentificacao", alteracao ? todos : QStringLiteral("5")},
          std::pair{"pOrigem", alteracao ? todos : QStringLiteral("0")},
          std::pair{"pUtilizacao", alteracao ? todos : QStringLiteral("1")},
          std::pair{"pIncluirAproveitamento", QStringLiteral("0")}, std::pair{"pNovoAproveitamento", QStringLiteral("2")}})
        p->Param(QLatin1String(alias))->SetAsString(valor);
    return p;
}

void Listar(benchmark::State &state, bool alteracao)
{
    TnDMPtr dm;
    TVexaDPAlterarRegraAPropriacaoCredito *p = Utilitario(dm, alteracao);
    for (auto _ : state)
        p->Executar();
    state.counters["linhas"] = double(p->cdsDadosDacon()->RecordCount());
}

void ListarInclusao(benchmark::State &state) { Listar(state, false); }
void ListarAlteracao(benchmark::State &state) { Listar(state, true); }

// The reference: one SELECT of the rows the listing reads: the assets with their
// rules and open allocation, each rule's last sequence and latest end of use, and
// its instalments summed (in all and up to its end of use).
void ConsultaReferencia(benchmark::State &state)
{
    qint64 n = 0;
    for (auto _ : state) {
        const TResultadoSQL r = Nutildb::ConsultarSQL(
            QStringLiteral(
                "select PB.CODIGOEMPRESA, PB.CODIGOBEM, PB.NUMEROBEM, PB.ADICAO, PB.DESCRISAO, PB.DATAAQUISICAO, "
                "PD.TIPODACONCREDITO, PD.SEQ, PD.DATAINICIAL, PD.DATAFINAL, PD.BASECALCULO, PD.TIPOAPURACAO, "
                "PD.IDENTIFICACAOBEM, PD.ORIGEMBEM, PD.UTILIZACAOBEM, PD.CDSITUATRIBUTCOFINS, PD.VALOROPERACAO, "
                "PD.DATAFINALAPROVEITAMENTO, PD.CDSITUATRIBUTPIS, PB.VALOR, CC.CONTACTB, (select max(CF.SEQ) from "
                "PATCFGDACON CF where CF.CODIGOBEM = PB.CODIGOBEM) ULTIMASEQ, (select max(CF.DATAFINALAPROVEITAMENTO) "
                "from PATCFGDACON CF where CF.CODIGOBEM = PB.CODIGOBEM) MAIORFIMUSO, S.VALOROPERACAO, S.QUOTAMENSAL, "
                "S.QUOTAMENSALFIMUSO from PATBEM PB left join PATCFGDACON PD on PD.CODIGOBEM = PB.CODIGOBEM join "
                "PATBEMCONTACONTABIL CC on PB.CODIGOEMPRESA = CC.CODIGOEMPRESA and PB.CODIGOBEM = CC.CODIGOBEM and "
                "CC.DATAINICIAL = (select max(PCC.DATAINICIAL) from PATBEMCONTACONTABIL PCC where PCC.CODIGOEMPRESA = "
                "PB.CODIGOEMPRESA and PCC.CODIGOBEM = PB.CODIGOBEM) left join (select P.CODIGOBEM, P.SEQ, "
                "SUM(P.VALOROPERACAO) VALOROPERACAO, SUM(P.QUOTAMENSAL) QUOTAMENSAL, SUM(case when P.PERIODO <= "
                "R.DATAFINALAPROVEITAMENTO then P.QUOTAMENSAL end) QUOTAMENSALFIMUSO from PATCREDITODACON P join "
                "PATCFGDACON R on R.CODIGOBEM = P.CODIGOBEM and R.SEQ = P.SEQ group by P.CODIGOBEM, P.SEQ) S on "
                "S.CODIGOBEM = PD.CODIGOBEM and S.SEQ = PD.SEQ where PB.CODIGOEMPRESA = :E"),
            {1});
        n = r.Linhas.size();
    }
    state.counters["linhas"] = double(n);
}

BENCHMARK(ListarInclusao)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(ListarAlteracao)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(ConsultaReferencia)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    IniciarBenchmark(argc, argv, {{QStringLiteral("--bens"), &GBens}});
    {
        TBancoDeMedida banco(app.arguments(), QStringLiteral("apropriacao"));
        GerarBens(banco.Conexao(), GBens);
        // The server plans with the statistics of the generated rows, as after a day's work.
        if (banco.PostgreSQL())
            banco.Conexao().Executar(QStringLiteral("analyze"));
        Selecao().SetCodigoEmpresa(1);
        RodarBenchmarks(banco, GBens);
        Nutilform::DestruirTodosDM();
    }
    return 0;
}
