#pragma once
// Text files for outside systems: Windows-1252 with CR LF after every line; a
// character outside Windows-1252 becomes '?'.

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace Nutilarquivo {

// The text in Windows-1252, one byte per character ('?' for characters outside it).
QByteArray ParaWindows1252(const QString &texto);

// Writes the lines (CR LF after each, the last included) into a new file beside
// the final one (created exclusively, so never through a symbolic link), whose
// path is returned; raises EnErro with the system's message on any I/O error,
// leaving no file behind. Give the file its name with RenomearArquivo (a run
// that names its files only after its commit does so then; remove the file if
// the run fails).
//   nomeArquivo: an ending equal to the extension (any case) is dropped, the file
//     is named with the extension appended, and the name is left without it
//     ("... + nome + '.txt'" names the file); a name that is a folder (or ends
//     in one) is refused, naming it;
//   webExe: true in the web-executable mode: the file goes to the user's
//     download folder and nomeArquivo becomes that path (without extension).
//   codificacao: empty or "Windows-1252"/"ANSI" (the default), or "UTF-8".
QString GravarConteudoTemporario(const QStringList &linhas, QString &nomeArquivo, bool webExe,
                                 const QString &extensao = QStringLiteral(".txt"),
                                 const QString &codificacao = QString());
// The same for bytes already made (a drawn document, say).
QString GravarBytesTemporario(const QByteArray &bytes, QString &nomeArquivo, bool webExe,
                              const QString &extensao);
// Renames `temporario` to `final`, replacing a file (or a link, never followed)
// of that name; raises EnErro saying where the file stays.
void RenomearArquivo(const QString &temporario, const QString &final);

// The folder where web-executable mode puts a user's files: the configured one
// (VEXA_DOWNLOAD_DIR, else the system's download folder) and the user's name.
QString PastaDownload();
void DefinirPastaDownload(const QString &pasta);

} // namespace Nutilarquivo

namespace Nutil {
// A folder for temporary files of this program.
QString PegarDirTemp();
} // namespace Nutil
