#pragma once
// The usual measure of a grid query: the process run by name as vexa-job runs
// it (job mode, a local administrator), once per iteration, the rows of its
// result counted. Header only: a benchmark that includes it links VexaFwProcess.

#include "Ndireito.h"
#include "Nmodos.h"
#include "Nprocesso.h"
#include "TnClientDataSet.h"
#include "TnDMPowerParamGrid.h"

#include <QList>
#include <QPair>
#include <QString>
#include <benchmark/benchmark.h>

// `conjunto`: the published result dataset counted (empty: the grid's own).
inline void MedirPorNome(benchmark::State &state, const QString &classe,
                         const QList<QPair<QString, QString>> &parametros, const QString &conjunto = QString())
{
    Nmodos::DefinirModo(QStringLiteral("jobs"));
    const Ndireito::TnAdministradorLocal administrador;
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
}
