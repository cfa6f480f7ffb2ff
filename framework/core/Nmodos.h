#pragma once
// Run modes and editions. Each flag is an independent setting, read from the
// configuration file and the command line, and switchable by tests.
//   mode "desktop" (default): every mode flag clear;
//   mode "web": EhCloud, EhHttpExe, EhHttp and EhWeb;
//   mode "jobs": EhExecutorJobs.
// Editions (Vandra, internal use) are separate switches.

#include <QString>
#include <QStringList>

enum class TnFlagModo { Cloud, HttpExe, Http, Web, ExecutorJobs, Vandra, UsoInterno };

namespace Nmodos {

bool EhCloud();
bool EhHttpExe();
bool EhHttp();
bool EhWeb();
bool EhExecutorJobs();
// No dialog may be shown: web modes or the job executor.
bool SemDialogos();

bool Flag(TnFlagModo flag);
void DefinirFlag(TnFlagModo flag, bool valor);
// Sets the mode flags for "desktop", "web" or "jobs" (case ignored); editions
// are kept. Raises EnErro for any other name.
void DefinirModo(const QString &modo);

// Reads the section [Modos] of an INI file: Modo=desktop|web|jobs, then any of
// EhCloud, EhHttpExe, EhHttp, EhWeb, EhExecutorJobs, Vandra, UsoInterno = 0|1.
// A missing file changes nothing.
void LerConfiguracao(const QString &arquivo);
// Applies the options --modo=NAME (or --modo NAME) and --FLAG[=0|1] with the
// flag names above (case ignored), in order; returns the other arguments.
QStringList LerLinhaComando(const QStringList &argumentos);
// The flag names LerLinhaComando and LerConfiguracao accept, as spelled there.
QStringList NomesDasFlags();

// The suite module this program is: 12 (fixed assets) unless set. Menus are
// built for it; 4 (fiscal) exists for tests.
int PegarModuloAtual();
void DefinirModuloAtual(int modulo);

// Saves the flags and restores them when it leaves scope (tests).
class TnGuardaModos {
public:
    TnGuardaModos();
    ~TnGuardaModos();
    TnGuardaModos(const TnGuardaModos &) = delete;
    TnGuardaModos &operator=(const TnGuardaModos &) = delete;

private:
    unsigned FFlags;
};

} // namespace Nmodos

namespace Vexasfuncoes_u {
bool EhVandra();
bool EhUsoInterno();
} // namespace Vexasfuncoes_u
