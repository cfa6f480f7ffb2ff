#pragma once
// The job executor:
//   vexa-job --db DB --user U [--password-file F] --company N [--branch N] [--pacote P ...] CLASS alias=value ...
//            [--pdf FILE] [--csv FILE]
//   vexa-job --db DB --user U [--password-file F] --list
// logs user U in with the password of VEXA_PASSWORD or of the first line of F (a
// file only its owner may read), checks the user's right to the class, runs it
// in the job-executor mode, prints its message tree as indented text (on stdout,
// on stderr when the run fails) and gives
// 0 on success, 1 when the run raised or left an error message or the user lacks
// the right, 2 on a usage error or an unknown class, 3 when the login is refused.
// The company and branch must exist; an option or a parameter given twice is a
// usage error; --help prints the usage. The packages the program names are
// loaded at start (those built); --pacote loads more. After a successful run
// --pdf prints the class's report (Nprocesso::RelatorioDoProcesso) and --csv
// exports it; a class without a report is a usage error found before the run,
// and a failed run writes no file.

#include <QStringList>

class QTextStream;

namespace VexaJob {

// args[0] is the program.
int Executar(const QStringList &args, QTextStream &saida, QTextStream &erros, const QStringList &pacotes);

} // namespace VexaJob
