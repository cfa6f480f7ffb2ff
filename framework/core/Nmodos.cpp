/*
 * Process-wide run-mode state: one bit per TnFlagModo in gFlags, plus the current suite module
 * number. DefinirModo rewrites only the mode bits and leaves the edition bits. LerConfiguracao and
 * LerLinhaComando turn text settings into DefinirModo and DefinirFlag calls, so for a bit that
 * both set, whichever runs later wins. The Eh* queries and SemDialogos only test bits, and
 * TnGuardaModos snapshots the whole word for tests.
 */
#include "Nmodos.h"

#include "EnErro.h"

#include <QSettings>
#include <QFileInfo>

namespace {

unsigned gFlags = 0;
int gModulo = 12;

// The bit position is the enumerator's value: Web, the fourth, gives 1u << 3 = 8.
unsigned Bit(TnFlagModo f) { return 1u << unsigned(f); }

// The five mode bits, Cloud through ExecutorJobs; Vandra and UsoInterno stay outside, so
// SemDialogos and DefinirModo leave editions alone.
constexpr unsigned kModos = (1u << unsigned(TnFlagModo::Cloud)) | (1u << unsigned(TnFlagModo::HttpExe))
    | (1u << unsigned(TnFlagModo::Http)) | (1u << unsigned(TnFlagModo::Web))
    | (1u << unsigned(TnFlagModo::ExecutorJobs));

struct NomeFlag {
    const char *Nome;
    TnFlagModo Flag;
};
// The names as INI keys and as --NAME options; FlagPorNome matches them ignoring case, so "vandra"
// finds Vandra.
const NomeFlag kNomes[] = {
    {"EhCloud", TnFlagModo::Cloud},         {"EhHttpExe", TnFlagModo::HttpExe},
    {"EhHttp", TnFlagModo::Http},           {"EhWeb", TnFlagModo::Web},
    {"EhExecutorJobs", TnFlagModo::ExecutorJobs}, {"Vandra", TnFlagModo::Vandra},
    {"UsoInterno", TnFlagModo::UsoInterno},
};

bool FlagPorNome(const QString &nome, TnFlagModo &flag)
{
    for (const NomeFlag &n : kNomes)
        if (nome.compare(QLatin1String(n.Nome), Qt::CaseInsensitive) == 0) {
            flag = n.Flag;
            return true;
        }
    return false;
}

// Accepts 1/true/sim and 0/false/nao/não, with case ignored and blanks trimmed; anything else,
// empty text included, raises EnErro instead of taking a default.
bool Logico(const QString &texto)
{
    const QString t = texto.trimmed();
    if (t == QLatin1String("1") || t.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0
        || t.compare(QLatin1String("sim"), Qt::CaseInsensitive) == 0)
        return true;
    if (t == QLatin1String("0") || t.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0
        || t.compare(QLatin1String("nao"), Qt::CaseInsensitive) == 0 || t.compare(QStringLiteral("não"), Qt::CaseInsensitive) == 0)
        return false;
    throw EnErro(QStringLiteral("Valor lógico inválido: %1").arg(texto));
}

} // namespace

namespace Nmodos {

bool Flag(TnFlagModo flag) { return gFlags & Bit(flag); }

void DefinirFlag(TnFlagModo flag, bool valor)
{
    if (valor)
        gFlags |= Bit(flag);
    else
        gFlags &= ~Bit(flag);
}

bool EhCloud() { return Flag(TnFlagModo::Cloud); }
bool EhHttpExe() { return Flag(TnFlagModo::HttpExe); }
bool EhHttp() { return Flag(TnFlagModo::Http); }
bool EhWeb() { return Flag(TnFlagModo::Web); }
bool EhExecutorJobs() { return Flag(TnFlagModo::ExecutorJobs); }
bool SemDialogos() { return gFlags & kModos; }

int PegarModuloAtual() { return gModulo; }
void DefinirModuloAtual(int modulo) { gModulo = modulo; }

void DefinirModo(const QString &modo)
{
    const QString m = modo.trimmed().toLower();
    unsigned novos = 0;
    if (m == QLatin1String("web"))
        novos = Bit(TnFlagModo::Cloud) | Bit(TnFlagModo::HttpExe) | Bit(TnFlagModo::Http) | Bit(TnFlagModo::Web);
    else if (m == QLatin1String("jobs"))
        novos = Bit(TnFlagModo::ExecutorJobs);
    else if (m != QLatin1String("desktop"))
        throw EnErro(QStringLiteral("Modo de execução desconhecido: %1").arg(modo));
    // Clearing kModos first makes the modes exclusive: "jobs" after "web" leaves only ExecutorJobs
    // set, and "desktop" gives novos 0, clearing every mode bit.
    gFlags = (gFlags & ~kModos) | novos;
}

void LerConfiguracao(const QString &arquivo)
{
    if (arquivo.isEmpty() || !QFileInfo::exists(arquivo))
        return;
    QSettings s(arquivo, QSettings::IniFormat);
    s.beginGroup(QStringLiteral("Modos"));
    const QStringList chaves = s.childKeys();
    // Modo gets a pass of its own before any flag, so an explicit EhWeb=0 beside Modo=web still
    // wins, whatever the keys' order.
    for (const QString &k : chaves)
        if (k.compare(QLatin1String("Modo"), Qt::CaseInsensitive) == 0)
            DefinirModo(s.value(k).toString());
    for (const QString &k : chaves) {
        TnFlagModo f;
        // A key that is neither Modo nor a flag name is skipped silently; a flag with an
        // unreadable value raises EnErro from Logico.
        if (FlagPorNome(k, f))
            DefinirFlag(f, Logico(s.value(k).toString()));
    }
}

QStringList LerLinhaComando(const QStringList &argumentos)
{
    QStringList resto;
    for (qsizetype i = 0; i < argumentos.size(); ++i) {
        const QString &a = argumentos[i];
        if (!a.startsWith(QLatin1String("--"))) {
            resto << a;
            continue;
        }
        const QString corpo = a.mid(2);
        const qsizetype igual = corpo.indexOf(QLatin1Char('='));
        const QString nome = igual < 0 ? corpo : corpo.left(igual);
        // "--modo=web" takes the text after '='; "--modo web" consumes the next argument, which
        // therefore does not reach resto.
        if (nome.compare(QLatin1String("modo"), Qt::CaseInsensitive) == 0) {
            if (igual >= 0)
                DefinirModo(corpo.mid(igual + 1));
            else if (i + 1 < argumentos.size())
                DefinirModo(argumentos[++i]);
            else
                throw EnErro(QStringLiteral("Falta o nome do modo em --modo."));
            continue;
        }
        TnFlagModo f;
        if (FlagPorNome(nome, f)) {
            // A bare "--Vandra" turns the flag on; "--Vandra=0" turns it off.
            DefinirFlag(f, igual < 0 ? true : Logico(corpo.mid(igual + 1)));
            continue;
        }
        // Unknown long options, like the non-option arguments above, are returned unchanged and in
        // their order for the program's own parser.
        resto << a;
    }
    return resto;
}

QStringList NomesDasFlags()
{
    QStringList nomes;
    for (const NomeFlag &n : kNomes)
        nomes << QLatin1String(n.Nome);
    return nomes;
}

TnGuardaModos::TnGuardaModos() : FFlags(gFlags) {}
// Restores only the flags; the module number set by DefinirModuloAtual is not saved.
TnGuardaModos::~TnGuardaModos() { gFlags = FFlags; }

} // namespace Nmodos

namespace Vexasfuncoes_u {
bool EhVandra() { return Nmodos::Flag(TnFlagModo::Vandra); }
bool EhUsoInterno() { return Nmodos::Flag(TnFlagModo::UsoInterno); }
} // namespace Vexasfuncoes_u
