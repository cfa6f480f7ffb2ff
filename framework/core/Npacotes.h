#pragma once
// Packages: shared libraries whose units register their classes when loaded
// and unregister them when unloaded. The programs name the packages they load
// (the build lists them in VexaPacotes.h) and load them at start.

#include <QString>
#include <QStringList>

namespace Npacotes {

// Loads a library by file path or by base name ("VexaPk": searched beside the
// program and in the library folder). Loading it again does nothing. Raises
// EnErro with the loader's reason when it fails.
void CarregarPacote(const QString &nome);
void CarregarPacotes(const QStringList &nomes);
QStringList PacotesCarregados();

// Shutdown: frees the framework-owned data modules, then the utilities, then
// unloads the packages in reverse order of loading.
void Finalizar();

} // namespace Npacotes
