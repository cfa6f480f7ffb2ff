#pragma once
// The commands of vexa-db:
//   vexa-db [--db DB] create [--admin-password-file FILE | --generate-admin-password]
//   vexa-db [--db DB] upgrade | demo | version
//   vexa-db --version | --help
// DB is "sqlite:PATH" or "postgres:host=... dbname=... user=..."; without --db the
// program reads VEXA_DB. The administrator's password comes from the first line
// of FILE (its owner's only), from --generate-admin-password (printed once) or
// from VEXA_ADMIN_PASSWORD, never from the command line; there is no built-in
// password, and without one nothing is created.

#include <QStringList>

class QTextStream;

namespace VexaDbFerramenta {

// Runs the command line (args[0] is the program); gives the exit status: 0 done,
// 1 refused or failed, 2 wrong usage.
int Executar(const QStringList &args, QTextStream &saida, QTextStream &erros);

} // namespace VexaDbFerramenta
