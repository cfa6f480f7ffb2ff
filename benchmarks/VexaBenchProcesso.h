#pragma once
// The usual measure of a grid query: the process run by name as vexa-job runs
// it (job mode, a local administrator), once per iteration, the rows of its
// result counted; and the program of a run measured over generated items.
// Header only: a benchmark that includes it links VexaFwProcess and
// VexaBenchBanco.

#include "Ndireito.h"
#include "Nmodos.h"
#include "Npacotes.h"
#include "Nprocesso.h"
#include "TnClientDataSet.h"
#include "TnDMConexao.h"
#include "TnDMPowerParamGrid.h"
#include "VexaBenchBanco.h"

#include <QCoreApplication>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <benchmark/benchmark.h>
#include <functional>

// `conjunto`: the published result dataset counted (empty: the grid's own). The
// server's CPU is counted too (ContarCpuDoServidor).
inline void MedirPorNome(benchmark::State &state, const QString &classe,
                         const QList<QPair<QString, QString>> &parametros, const QString &conjunto = QString())
{
    Nmodos::DefinirModo(QStringLiteral("jobs"));
    const Ndireito::TnAdministradorLocal administrador;
    const double servidor = CpuDoServidorMs();
    int linhas = 0;
    for (auto _ : state) {
        const Nprocesso::TExecucaoPorNome r = Nprocesso::ExecutarPorNome(classe, parametros);
        if (r.Status != 0) {
            state.SkipWithError(QString(r.Erro + r.Mensagens).toStdString().c_str());
            return;
        }
        // A published dataset of any process, or a grid process's own.
        linhas = (conjunto.isEmpty()
                      ? qobject_cast<TnDMPowerParamGrid *>(r.Dm.get())->nClientDataSet
                      : qobject_cast<TnClientDataSet *>(qobject_cast<TnDMPowerParam *>(r.Dm.get())->Objetos(conjunto)))
                     ->RecordCount();
    }
    state.counters["linhas"] = linhas;
    ContarCpuDoServidor(state, servidor);
}

// The program of a benchmark over generated items, run by name as vexa-job runs
// it: "--itens=N" taken into `itens`, the packages loaded, the job mode when
// asked, a local administrator (the processes check the user's rights), the
// scratch database `banco` filled by `gerar`, then the registered benchmarks.
// Gives main's exit code:
//   int main(int argc, char **argv)
//   {
//       return MedirSobreItens(argc, argv, GItens, {.Banco = QStringLiteral("contabilizacaoitens"), ...});
//   }
struct TMedidaItens {
    QString Banco;
    QStringList Pacotes;
    bool ModoJobs = false;
    std::function<void(TnDMConexao &)> Gerar;
};
inline int MedirSobreItens(int argc, char **argv, int &itens, const TMedidaItens &m)
{
    QCoreApplication app(argc, argv);
    IniciarBenchmark(argc, argv, {{QStringLiteral("--itens"), &itens}});
    for (const QString &pacote : m.Pacotes)
        Npacotes::CarregarPacote(pacote);
    if (m.ModoJobs)
        Nmodos::DefinirModo(QStringLiteral("jobs"));
    const Ndireito::TnAdministradorLocal administrador;
    TBancoDeMedida banco(app.arguments(), m.Banco);
    m.Gerar(banco.Conexao());
    RodarBenchmarks(banco, itens);
    return 0;
}
