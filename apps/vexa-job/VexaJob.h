#pragma once
// The job executor:
//   vexa-job --db DB --company N [--branch N] [--user U] [--pacote P ...] CLASS alias=value ...
//   vexa-job --db DB --list
// runs a registered process by class name in the job-executor mode as user U
// (default: the first administrator; no password: a local command for whoever
// may already open the database), prints its message tree as indented text and
// gives 0 on success, 1 when the run raised or left an error message, 2 on a
// usage error or an unknown class. The packages the program names are loaded at
// start (those built); --pacote loads more.

#include <QStringList>

class QTextStream;

namespace VexaJob {

// args[0] is the program.
int Executar(const QStringList &args, QTextStream &saida, QTextStream &erros, const QStringList &pacotes);

} // namespace VexaJob
