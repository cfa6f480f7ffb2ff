#pragma once
// The program's file dialogs. A dialog lists a folder the user chooses, which
// may hold the open database: it must never open a file there. Closing any
// descriptor of a file drops every POSIX lock this process holds on it, SQLite's
// included, and another program closing the database would then take the
// -wal file away from under this connection. So the dialogs are Qt's own (a
// native dialog reads what it likes) with an icon and type provider that looks
// at names only, never at contents.

#include <QString>

class QFileDialog;
class QWidget;

namespace NdialogoArquivo {

// The name of a file to write: the user's choice or empty. `sugestao` is the
// file proposed (its folder opens) or a folder.
QString SalvarArquivo(QWidget *pai, const QString &titulo, const QString &sugestao, const QString &filtro);
// A folder: the user's choice or empty.
QString EscolherPasta(QWidget *pai, const QString &titulo, const QString &pasta);

// Makes a dialog safe as above: Qt's own, with the provider that reads nothing.
void Preparar(QFileDialog &dialogo);

} // namespace NdialogoArquivo
