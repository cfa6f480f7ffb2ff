#pragma once
// The runner of processes: ValidarDado, then Executar inside the framework's
// transaction rule. A process without NaoCriarTrans has its Executar wrapped in
// StartTransaction(1)/Commit(1), rolled back when it raises; inside a driver's
// bracket the wrap is a savepoint, so a failure undoes only the driven work.
// The message sink is bound to the process's tree during the run.

#include "Nutilform.h"

#include <QList>
#include <QPair>
#include <QString>

class TnDMPowerParam;

namespace Nprocesso {

// A run from the menu, a form or the job executor. False when validation left
// error messages (Executar did not run; the tree holds them). Errors raise. A
// run from the form saves the user's values of the panel.
bool ExecutarProcesso(TnDMPowerParam &dm);

// A run driven by another process: validation errors raise EnErro with the first
// message, like the inherited Executar.
void ExecutarConduzido(TnDMPowerParam &dm);

// A run by class name, as the job executor makes it: a new instance, parameters
// set as text by alias, the user's right to the class checked, then
// ExecutarProcesso; an error raised by the run becomes an error message of the
// tree. Status: 0 success, 1 the run raised, left error messages or the user
// lacks the right, 2 the class is unknown or no process, or a parameter unknown.
struct TExecucaoPorNome {
    int Status = 0;
    QString Erro;        // why the run did not start (status 2, or the right)
    QString Mensagens;   // the message tree as text
    TnDMPtr Dm;          // the instance that ran, for its result datasets
};
TExecucaoPorNome ExecutarPorNome(const QString &classe, const QList<QPair<QString, QString>> &parametros);

} // namespace Nprocesso
