// Speed of the location chart restructure on a generated chart of one company
// (group 1 in mask 9.99.999: its top row, 99 second-level rows and analytic
// rows below them), every row rewritten into 9.999.9999 by one run, against
// its reference (CargaEmMassa): the rewritten rows written by the bulk insert
// alone (under another company, beside the chart).
// SQLite in a temporary file by default; PostgreSQL when VEXA_DB (or --db)
// names a server.
//
//   ./build/bin/VexaBenchRestruturacaoLocalFisico [--bens=N]   (N locations)

#include "Nmodos.h"
#include "Npacotes.h"
#include "Nutilform.h"
#include "SqlExecucao.h"
#include "TnBulkInsert.h"
#include "TnDMConexao.h"
#include "TnDMPowerParam.h"
#include "TnPowerParam.h"
#include "TnSelecao.h"
#include "TnTransacao.h"
#include "VexaBenchBanco.h"

#include <QCoreApplication>
#include <benchmark/benchmark.h>

namespace
{

int GLocais = 100000;
const QStringList colunas{"CODIGOEMPRESA", "CODIGOLOCALFISICO", "TIPOLOCALFISICO", "CLASSIFLOCALFISICO",
                          "DESCRLOCALFISICO"};

// Row i of the chart: 1, then 1.NN synthetic rows each followed by their
// analytic rows 1.NN.MMM.
QString Classificacao(int i, int &tipo)
{
    const int porNivel = (GLocais - 1) / 99 + 1;
    if (i == 0) {
        tipo = 1;
        return QStringLiteral("1");
    }
    const int segundo = 1 + (i - 1) / porNivel;
    const int terceiro = (i - 1) % porNivel;
    tipo = terceiro == 0 ? 1 : 2;
    return terceiro == 0
               ? QStringLiteral("1.%1").arg(segundo, 2, 10, QLatin1Char('0'))
               : QStringLiteral("1.%1.%2").arg(segundo, 2, 10, QLatin1Char('0')).arg(terceiro, 3, 10, QLatin1Char('0'));
}

void GerarPlano(TnDMConexao &c)
{
    TnTransacao t(&c);
    for (int empresa : {1, 2})
        SqlExecucao::TComando(c,
                              QStringLiteral("insert into EMPRESA (CODIGOEMPRESA, NOMEEMPRESA) values (:E, 'Empresa')"))
            .Executar({empresa});
    SqlExecucao::TComando(c, QStringLiteral("insert into CFGLOCALFISICO (CODIGOEMPRESA, MASCGRUPO1, MASCGRUPO2, "
                                            "MASCGRUPO3, MASCGRUPO4, MASCGRUPO5, MASCGRUPO6, MASCGRUPO7, MASCGRUPO8, "
                                            "MASCGRUPO9) values (1, :M, :M, :M, :M, :M, :M, :M, :M, :M)"))
        .Executar({QStringLiteral("9.99.999")});
    TnBulkInsert locais(QStringLiteral("LOCALFISICO"), colunas, &c);
    for (int i = 0; i < GLocais; ++i) {
        int tipo = 0;
        const QString classificacao = Classificacao(i, tipo);
        locais.Adicionar({1, qint64(i + 1), tipo, classificacao, QStringLiteral("Local")});
    }
    locais.Finalizar();
    t.Commit();
}

void Restruturar()
{
    TnDMPtr dm = Nutilform::CriarDMNovo(QStringLiteral("TVexaDPAlterarClassifPlanoLocalFisico"));
    auto *p = qobject_cast<TnDMPowerParam *>(dm.get());
    p->Param(QStringLiteral("pNewMascGrupo1"))->SetAsString(QStringLiteral("9.999.9999"));
    p->Executar();
}

// The whole chart rewritten; each iteration is undone.
void Restruturacao(benchmark::State &state)
{
    TnDMConexao &c = nDMConexao();
    for (auto _ : state) {
        TnTransacao t(&c);
        Restruturar();
        t.RollBack();
    }
    state.counters["locais/s"] = benchmark::Counter(double(GLocais), benchmark::Counter::kIsIterationInvariantRate);
}

// The reference: the rewritten rows, under company 2, by the bulk insert alone.
void CargaEmMassa(benchmark::State &state)
{
    QList<QVariantList> linhas;
    {
        TnTransacao t(&nDMConexao());
        Restruturar();
        const TResultadoSQL r = SqlExecucao::TComando(nDMConexao(), QStringLiteral("select ") + colunas.join(", ") +
                                                                        QStringLiteral(" from LOCALFISICO"))
                                    .Consultar({});
        for (const QVariantList &l : r.Linhas)
            linhas.append({2, l[1].toLongLong(), l[2].toInt(), l[3].toString(), l[4].toString()});
        t.RollBack();
    }
    MedirCargaEmMassa(state, QStringLiteral("LOCALFISICO"), colunas, linhas);
}

BENCHMARK(Restruturacao)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();
BENCHMARK(CargaEmMassa)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    IniciarBenchmark(argc, argv, {{QStringLiteral("--bens"), &GLocais}});
    // No one to answer the question: it becomes a notice and the run goes on.
    Nmodos::DefinirModo(QStringLiteral("jobs"));
    Npacotes::CarregarPacote(QStringLiteral("VexaPk"));
    {
        TBancoDeMedida banco(app.arguments(), QStringLiteral("restruturacao"));
        GerarPlano(banco.Conexao());
        if (banco.PostgreSQL())
            banco.Conexao().Executar(QStringLiteral("analyze"));
        Selecao().SetCodigoEmpresa(1);
        RodarBenchmarks(banco, GLocais);
    }
    return 0;
}
