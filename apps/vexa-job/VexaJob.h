#pragma once
// The job executor:
//   vexa-job --db DB --user U [--password-file F] --company N [--branch N] [--pacote P ...]
//            [--progress] [--yes] [--pdf FILE] [--csv FILE] CLASS alias=value ...
//   vexa-job --db DB --user U [--password-file F] --list | --describe CLASS
//   vexa-job --version | --help
// logs user U in with the password of VEXA_PASSWORD or of the first line of F (a
// file only its owner may read), checks the user's right to the class, runs it
// in the job-executor mode, prints its message tree as indented text (on stdout,
// on stderr when the run fails) and gives
// 0 on success, 1 when the run raised, left an error message, was cancelled or
// the user lacks the right, 2 on a usage error found before the run (an unknown
// option, class or parameter, a run only the desktop makes, a required
// parameter not given, a company parameter other than --company), 3 when the
// login is refused.
// The company and branch must exist; a parameter naming the one company the run
// works on (pCodigoEmpresa, not a multiple selection) takes --company when left
// out and must equal it. An option or a parameter given twice is a usage error.
// The packages the program names are loaded at start (those built); --pacote
// loads more. After a successful run --pdf prints the class's report
// (Nprocesso::RelatoriosDoProcesso) and --csv exports it; of a query with
// several result datasets, those with rows go into the one PDF, each from a new
// page, and into one CSV file each, named after its tab (FILE-Tab.csv); without
// --pdf and --csv the run says how many rows each produced. A class without a
// report is a usage error found before the run, and a failed run writes no file.
// Progress (a terminal on stderr, or --progress): the step's count and each
// message on stderr as the run goes. A run always has the console progress view,
// so that SIGINT/SIGTERM (main.cpp) stop it at its next step, rolled back.
// --yes answers "Sim" to the run's questions; without it they get "Não".

#include <QStringList>

class QTextStream;
class TnDMConexao;

namespace VexaJob {

// args[0] is the program. With `aberta`, the job works on that open connection
// in place of opening the one --db names (a caller running many jobs on one
// database opens it once); --db is still required.
int Executar(const QStringList &args, QTextStream &saida, QTextStream &erros, const QStringList &pacotes,
             TnDMConexao *aberta = nullptr);

} // namespace VexaJob
