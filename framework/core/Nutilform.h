#pragma once
// The class registry: data modules are created by class name. Lookups ignore
// letter case. Framework-owned instances are kept per session (thread, see
// TnDM::SessaoAtual), class and key; those with an empty key are also known by
// their instance name. Any thread may use the registry.

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <type_traits>

class TnDM;

using TnFabricaDM = std::function<TnDM *()>;

// Frees a module through its destruction step.
struct TnLiberadorDM {
    void operator()(TnDM *dm) const;
};
using TnDMPtr = std::unique_ptr<TnDM, TnLiberadorDM>;

namespace Nutilform {

// Registers a class. A second registration of the same name replaces the
// factory and is counted, so that each library may unregister its own. A null
// factory registers an abstract class: it is listed, but creating it raises.
void nRegisterClass(TnFabricaDM fabrica, const QString &nomeClasse);
// An abstract class whose factory still serves its class model (action lists,
// declared extras); creating an instance raises.
void nRegisterClassAbstrata(TnFabricaDM fabricaModelo, const QString &nomeClasse);
void nUnRegisterClass(const QString &nomeClasse);

bool ClasseRegistrada(const QString &nomeClasse);
// The registered spelling of a name, empty when absent.
QString NomeClasseRegistrada(const QString &nomeClasse);
QStringList ClassesRegistradas();

// A constructed but not created instance that stands for its class, for
// class-level questions (declared extras, class operations) without running the
// creation step. Owned by the registry; nullptr when absent or abstract.
const TnDM *ClasseModelo(const QString &nomeClasse);

// The calling session's framework-owned instance of (class, key), created on
// first use.
TnDM *CriarDM(const QString &nomeClasse, const QString &acao = QString(), const QString &chave = QString());
// A new instance owned by the caller.
TnDMPtr CriarDMNovo(const QString &nomeClasse, const QString &acao = QString());
// Frees the calling session's framework-owned instance of (class, key); nothing
// when absent.
void DestruirDM(const QString &nomeClasse, const QString &chave = QString());
// The calling session's framework-owned instance with an empty key known by
// this instance name.
TnDM *FindGlobalDataModule(const QString &nomeInstancia);
// Frees a framework-owned instance; nothing for any other pointer.
void DestruirDMDefinitivo(TnDM *dm);
// Frees every session's framework-owned instances, newest first (shutdown, with
// the program's thread alone).
void DestruirTodosDM();

// Shows a module's window, not modal, the way the installed viewer does it (the
// desktop installs one); without a viewer nothing is shown.
using TnExibidorDM = std::function<void(TnDM *)>;
void SetExibidorDM(TnExibidorDM exibidor);
void ExibirDM(TnDM *dm);

} // namespace Nutilform

namespace Nutildb {
// Refreshes the calling session's open instances of a class, given with or
// without its leading "T". An empty key means every key; company 0 means every company.
void AtualizarDM(const QString &nomeClasse, const QString &chave = QString(), qint64 empresa = 0);
} // namespace Nutildb

namespace Kxsfuncoes_u {
inline void DestruirDM(const QString &nomeClasse, const QString &chave = QString())
{
    Nutilform::DestruirDM(nomeClasse, chave);
}
} // namespace Kxsfuncoes_u

// Registers a class while its library is loaded:
//   VEXA_REGISTRAR_CLASSE(TVexaDMPatBem);
//   VEXA_REGISTRAR_CLASSE_ABSTRATA(TVexaDPGerarRazao);   // listed, never created
// at namespace scope of the class's source file.
class TnRegistroClasse {
public:
    TnRegistroClasse(const char *nomeClasse, TnFabricaDM fabrica, bool abstrata = false);
    ~TnRegistroClasse();
    TnRegistroClasse(const TnRegistroClasse &) = delete;
    TnRegistroClasse &operator=(const TnRegistroClasse &) = delete;

    template <class T> static TnFabricaDM Fabrica()
    {
        if constexpr (std::is_abstract_v<T>)
            return TnFabricaDM();
        else
            return []() -> TnDM * { return new T(); };
    }

private:
    QString FNome;
};

#define VEXA_REGISTRAR_CLASSE(Classe) \
    static const TnRegistroClasse vexaRegistro_##Classe(#Classe, TnRegistroClasse::Fabrica<Classe>())
#define VEXA_REGISTRAR_CLASSE_ABSTRATA(Classe) \
    static const TnRegistroClasse vexaRegistro_##Classe(#Classe, TnRegistroClasse::Fabrica<Classe>(), true)
