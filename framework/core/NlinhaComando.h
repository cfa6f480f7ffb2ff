#pragma once
// What the command-line programs share: Qt's own texts (the option parser's
// errors and help) in Portuguese, Qt's start-up warnings about the user's
// runtime folder kept off the operator's screen (cron, root), and the run-mode
// options of Nmodos::LerLinhaComando described for --help.

#include <QList>

class QString;

class QCommandLineOption;
class QCommandLineParser;
class QCoreApplication;

namespace NlinhaComando {

// Drops Qt's warnings that concern no run (the runtime folder) and, when
// `outros` says so, the program's own further ones. Call it before the
// application object is made: some come from its construction.
void FiltrarAvisos(bool (*outros)(const QString &aviso) = nullptr);
// Installs the pt-BR translation of Qt's texts.
void CarregarTraducao(QCoreApplication &app);

// The parser's help with the program named as people call it (`programa`),
// not by the path it was started with (`chamado`).
QString Ajuda(const QCommandLineParser &parser, const QString &chamado, const QString &programa);
// After a usage error: the help's usage line and where the rest is.
QString UsoCurto(const QString &ajuda, const QString &programa);

// --modo NOME and each mode or edition flag (--Vandra[=0|1], ...), for the
// parser's help only: Nmodos::LerLinhaComando applies them, ignoring case,
// before the parser sees the rest.
QList<QCommandLineOption> OpcoesDeModo();

} // namespace NlinhaComando
