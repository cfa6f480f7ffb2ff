#pragma once
// The runner of processes: ValidarDado, then Executar inside the framework's
// transaction rule. A process without NaoCriarTrans has its Executar wrapped in
// StartTransaction(1)/Commit(1), rolled back when it raises; inside a driver's
// bracket the wrap is a savepoint, so a failure undoes only the driven work.
// The message sink is bound to the process's tree during the run.

#include "Nutilform.h"

#include "TnRelatorio.h"

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

class TnDMPowerParam;
class TnDMPowerParamGrid;

namespace Nprocesso {

// A run from the menu, a form or the job executor. False when validation left
// error messages (Executar did not run; the tree holds them). Errors raise. A
// run from the form saves the user's values of the panel.
bool ExecutarProcesso(TnDMPowerParam &dm);

// A run driven by another process: validation errors raise EnErro with the first
// message, like the inherited Executar.
void ExecutarConduzido(TnDMPowerParam &dm);

// A run by class name, as the job executor makes it: a new instance, the user's
// right to the class checked, parameters set by alias as a user would in the
// panel (TnPowerParam::PreencherComoUsuario), then ExecutarProcesso; an error
// raised by the run becomes an error message of the tree. A question left
// unanswered (Ndialogs::nMessageDlg in a headless mode) fails the run, and is
// the run's error message when the run reported none. Status: 0 success, 1 the
// run raised, left error messages, left a question unanswered or the user
// lacks the right, 2 the class is unknown or no process, or a parameter unknown,
// or `verificar`, asked of the instance before anything runs, gave an error text
// (it may complete the parameters first), or, under the job executor, the
// values given make a run only the desktop makes (TnInterativo), or a required
// parameter, not given, is still empty once the given ones are set, or a date
// or month given is not one (Nparametros::VerificarFormatoData), or a company
// or branch given does not exist (before validation). `aoMensagem`, when given, receives each message of the run as
// it is added.
struct TExecucaoPorNome {
    int Status = 0;
    QString Erro;        // why the run did not start (status 2, or the right)
    QString Mensagens;   // the message tree as text
    QStringList PerguntasSemResposta;   // answered "Não" for want of a dialog
    TnDMPtr Dm;          // the instance that ran, for its result datasets
};
using TParametrosPorAlias = QList<QPair<QString, QString>>;
TExecucaoPorNome ExecutarPorNome(const QString &classe, const TParametrosPorAlias &parametros,
                                 const std::function<QString(TnDMPowerParam &, TParametrosPorAlias &)> &verificar = {},
                                 const std::function<void(const QString &linha)> &aoMensagem = {});

// The report of a process: the one it names (TnDMPowerParam::Relatorio), else a
// grid process's grid (nClientDataSet with the grid's columns and totals, heading
// and total rows by the grid's row style), else none.
// A grid process's grid as a report: its columns and totals, the heading and
// total rows by its row style.
TnRelatorio RelatorioDaGrade(TnDMPowerParamGrid &grade);
std::optional<TnRelatorio> RelatorioDoProcesso(TnDMPowerParam &dm);
// Every report of a process's results: the one it names; else a grid process's
// grid when it has fields (a tab process's own grid among its tabs); else its
// result datasets, each a report named after it (TnRelatorio::Parte, its title
// after the process's): a tab process's own grid, detail grid and each tab's (a
// grid of detail rows with all its rows), then the declared results no grid
// shows, named as the dataset without its "cds", and the datasets the process
// titles for a view (TnClientDataSet::Caption), named so; the names are left
// empty when there is only one. A grid process with none of them has its grid
// (whose fields its run may make); any other process none.
QList<TnRelatorio> RelatoriosDoProcesso(TnDMPowerParam &dm);
// The reports a print or an export of the process writes: those of
// RelatoriosDoProcesso with rows, the first when none has.
QList<TnRelatorio> RelatoriosAGravar(TnDMPowerParam &dm);
// The CSV file of one report among several: the name given with the report's
// part appended ("lancamentos.csv" gives "lancamentos-Bens.csv"); the name
// itself for a report without a part.
QString ArquivoDaParte(const QString &arquivo, const QString &parte);

} // namespace Nprocesso
