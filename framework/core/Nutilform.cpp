/*
 * A process-wide registry of data-module classes and of framework-owned instances, guarded by one
 * mutex. Packages register factories by name, through TnRegistroClasse when their library loads.
 * CriarDM finds or builds the calling session's instance for a class and key, and unregistering a
 * class frees its instances before its code can leave. Creating, freeing and refreshing modules
 * always run with the lock released: lookups copy what they need under it, work outside it, then
 * take it again to record the result.
 */
#include "Nutilform.h"
#include "NutilformConsulta.h"

#include "EnErro.h"
#include "TnDM.h"
#include "TnSelecao.h"

#include <QHash>
#include <QPointer>
#include <algorithm>
#include <mutex>
#include <vector>

namespace {

struct Classe {
    QString Nome;
    TnFabricaDM Fabrica;
    // The registration count: a name registered twice needs two unregistrations before the class
    // goes away.
    int Registros = 0;
    bool Abstrata = false;
    // Built lazily by ClasseModelo and shared by every session; a new registration of the name
    // drops it.
    std::shared_ptr<TnDM> Modelo;
};

// A framework-owned instance belongs to the session (thread) that created it
// (TnDM::SessaoAtual): another session has an instance of its own.
struct Instancia {
    QString Classe;   // upper case
    QString Chave;    // upper case
    quint64 Sessao;
    // Becomes null when the module is deleted elsewhere; Podar then removes the entry.
    QPointer<TnDM> DM;
};

// Every thread reads and changes the tables under the lock; no module code runs
// under it (creating or freeing a module may come back to the registry, or wait
// for the database while another session needs the registry).
struct Registro {
    std::mutex Trava;
    QHash<QString, Classe> Classes;
    std::vector<Instancia> Instancias;
};

Registro &Reg()
{
    static Registro r;
    return r;
}

using TTrava = std::lock_guard<std::mutex>;

// Names and keys compare trimmed and in upper case: " tdmx " and "TDMX" are the same class.
QString Norm(const QString &s) { return s.trimmed().toUpper(); }

// A copy: creating a module may register classes and move the table's entries.
Classe ClasseOuErro(const QString &nome)
{
    TTrava trava(Reg().Trava);
    const auto it = Reg().Classes.constFind(Norm(nome));
    if (it == Reg().Classes.constEnd())
        throw EnErro(QStringLiteral("Classe não registrada: %1").arg(nome));
    if (!it->Fabrica || it->Abstrata)
        throw EnErro(QStringLiteral("Classe abstrata: %1").arg(it->Nome));
    return *it;
}

TnDM *Novo(const Classe &c, const QString &acao, const QString &chave)
{
    // The factory runs outside the lock, so it may register classes itself.
    TnDM *dm = c.Fabrica();
    if (!dm)
        throw EnErro(QStringLiteral("Classe não pôde ser criada: %1").arg(c.Nome));
    // Identity and company are set before Criar, so the creation code already sees its class, key
    // and company.
    dm->DefinirIdentidade(c.Nome, acao, chave);
    dm->SetCodigoEmpresa(Selecao().CodigoEmpresa());
    try {
        dm->Criar();
    } catch (...) {
        // The creation error is the one to report.
        try {
            dm->Liberar();
        } catch (...) {
        }
        // The bare throw rethrows Criar's error; the half-created module has already been released
        // and is never returned.
        throw;
    }
    return dm;
}

// Drops the calling session's entries whose module was deleted behind the
// registry's back (every session's at shutdown). Under the lock.
void Podar(bool todas = false)
{
    const quint64 sessao = TnDM::SessaoAtual();
    auto &v = Reg().Instancias;
    // Without todas, only the calling session's dead entries go; other sessions' entries are left
    // for them.
    v.erase(std::remove_if(v.begin(), v.end(),
                           [&](const Instancia &i) { return (todas || i.Sessao == sessao) && i.DM.isNull(); }),
            v.end());
}

// The calling session's instance of (class, key), both normalised. Under the lock.
TnDM *DaSessao(const QString &classe, const QString &chave)
{
    Podar();
    const quint64 sessao = TnDM::SessaoAtual();
    for (const Instancia &i : Reg().Instancias)
        if (i.Sessao == sessao && i.Classe == classe && i.Chave == chave)
            return i.DM;
    return nullptr;
}

void Liberar(TnDM *dm)
{
    {
        TTrava trava(Reg().Trava);
        auto &v = Reg().Instancias;
        // The entry is removed under the lock, then Liberar runs without it, since freeing a
        // module may call back into the registry.
        v.erase(std::remove_if(v.begin(), v.end(), [dm](const Instancia &i) { return i.DM == dm; }), v.end());
    }
    if (dm)
        dm->Liberar();
}

QString SemT(const QString &nome)
{
    // Strips one leading T, case ignored: "TDMBens" and "DMBens" both become "DMBens".
    return nome.startsWith(QLatin1Char('T'), Qt::CaseInsensitive) ? nome.mid(1) : nome;
}

} // namespace

void TnLiberadorDM::operator()(TnDM *dm) const
{
    if (dm)
        dm->Liberar();
}

namespace Nutilform {

namespace {
void Registrar(TnFabricaDM fabrica, const QString &nomeClasse, bool abstrata)
{
    if (nomeClasse.trimmed().isEmpty())
        throw EnErro(QStringLiteral("Nome de classe vazio."));
    std::shared_ptr<TnDM> modeloAnterior;   // freed after the lock
    TTrava trava(Reg().Trava);
    // operator[] creates the entry on the first registration; a later one under the same name
    // overwrites the display name and factory and raises the count.
    Classe &c = Reg().Classes[Norm(nomeClasse)];
    c.Nome = nomeClasse.trimmed();
    c.Fabrica = std::move(fabrica);
    // A null factory makes the class abstract whatever the flag says.
    c.Abstrata = abstrata || !c.Fabrica;
    // Moving the model out discards the one built by the previous factory; the next ClasseModelo
    // builds a new one.
    modeloAnterior = std::move(c.Modelo);
    ++c.Registros;
}
} // namespace

void nRegisterClass(TnFabricaDM fabrica, const QString &nomeClasse)
{
    Registrar(std::move(fabrica), nomeClasse, false);
}

void nRegisterClassAbstrata(TnFabricaDM fabricaModelo, const QString &nomeClasse)
{
    Registrar(std::move(fabricaModelo), nomeClasse, true);
}

void nUnRegisterClass(const QString &nomeClasse)
{
    const QString n = Norm(nomeClasse);
    std::vector<QPointer<TnDM>> daClasse;
    std::shared_ptr<TnDM> modelo;   // freed after the lock
    {
        TTrava trava(Reg().Trava);
        auto it = Reg().Classes.find(n);
        if (it == Reg().Classes.end())
            return;
        // Only the last unregistration removes the class.
        if (--it->Registros > 0)
            return;
        modelo = std::move(it->Modelo);
        Reg().Classes.erase(it);
        // The class's code may leave with its library: its framework-owned
        // instances go first, every session's.
        Podar(true);
        for (const Instancia &i : Reg().Instancias)
            if (i.Classe == n)
                daClasse.push_back(i.DM);
    }
    // Freed newest first and outside the lock; the QPointer check skips a module that an earlier
    // Liberar has already deleted.
    for (auto r = daClasse.rbegin(); r != daClasse.rend(); ++r)
        if (*r)
            Liberar(*r);
}

// Shared by every session: a class model answers class-level questions only.
const TnDM *ClasseModelo(const QString &nomeClasse)
{
    const QString n = Norm(nomeClasse);
    Classe c;
    {
        TTrava trava(Reg().Trava);
        const auto it = Reg().Classes.constFind(n);
        if (it == Reg().Classes.constEnd() || !it->Fabrica)
            return nullptr;
        // A cached model is answered under the lock; otherwise the class is copied and the model
        // is built outside it.
        if (it->Modelo)
            return it->Modelo.get();
        c = *it;
    }
    std::shared_ptr<TnDM> dm(c.Fabrica());
    if (!dm)
        return nullptr;
    // The model gets no action, key or company and no Criar call, so it only answers class-level
    // questions.
    dm->DefinirIdentidade(c.Nome, QString(), QString());
    TTrava trava(Reg().Trava);
    const auto it = Reg().Classes.find(n);
    // The class was unregistered while the model was being built: nullptr, and dm is freed on
    // return.
    if (it == Reg().Classes.end())
        return nullptr;
    // Another session may have made it meanwhile: one model stands for the class.
    if (!it->Modelo)
        it->Modelo = dm;
    // When another thread won, this dm is dropped on return; trava was declared after dm, so the
    // lock is released before dm is destroyed.
    return it->Modelo.get();
}

bool ClasseRegistrada(const QString &nomeClasse)
{
    TTrava trava(Reg().Trava);
    return Reg().Classes.contains(Norm(nomeClasse));
}

QString NomeClasseRegistrada(const QString &nomeClasse)
{
    TTrava trava(Reg().Trava);
    const auto it = Reg().Classes.constFind(Norm(nomeClasse));
    return it == Reg().Classes.constEnd() ? QString() : it->Nome;
}

bool ClasseAbstrata(const QString &nomeClasse)
{
    TTrava trava(Reg().Trava);
    const auto it = Reg().Classes.constFind(Norm(nomeClasse));
    return it != Reg().Classes.constEnd() && it->Abstrata;
}

QStringList ClassesRegistradas()
{
    QStringList r;
    {
        TTrava trava(Reg().Trava);
        for (const Classe &c : std::as_const(Reg().Classes))
            r << c.Nome;
    }
    // QHash iteration order is unspecified, hence the sort.
    r.sort(Qt::CaseInsensitive);
    return r;
}

TnDM *CriarDM(const QString &nomeClasse, const QString &acao, const QString &chave)
{
    const QString n = Norm(nomeClasse);
    const QString k = Norm(chave);
    {
        TTrava trava(Reg().Trava);
        // An existing instance is returned as it is, keeping the acao it was created with.
        if (TnDM *dm = DaSessao(n, k))
            return dm;
    }
    const Classe c = ClasseOuErro(nomeClasse);
    TnDM *dm = Novo(c, acao, chave);
    TTrava trava(Reg().Trava);
    // Recorded under the creating session with the normalised key, so a later " abc " or "ABC"
    // finds it.
    Reg().Instancias.push_back({n, k, dm->Sessao(), dm});
    return dm;
}

TnDMPtr CriarDMNovo(const QString &nomeClasse, const QString &acao)
{
    const Classe c = ClasseOuErro(nomeClasse);
    // Not recorded in the registry: the caller owns it through TnDMPtr, whose deleter calls
    // Liberar, and CriarDM and FindGlobalDataModule never see it.
    return TnDMPtr(Novo(c, acao, QString()));
}

void DestruirDM(const QString &nomeClasse, const QString &chave)
{
    TnDM *dm = nullptr;
    {
        TTrava trava(Reg().Trava);
        dm = DaSessao(Norm(nomeClasse), Norm(chave));
    }
    if (dm)
        Liberar(dm);
}

TnDM *FindGlobalDataModule(const QString &nomeInstancia)
{
    if (nomeInstancia.trimmed().isEmpty())
        return nullptr;
    const quint64 sessao = TnDM::SessaoAtual();
    TTrava trava(Reg().Trava);
    Podar();
    // Only this session's keyless instances qualify, matched on NomeInstancia rather than on the
    // class name.
    for (const Instancia &i : Reg().Instancias)
        if (i.Sessao == sessao && i.Chave.isEmpty()
            && i.DM->NomeInstancia().compare(nomeInstancia.trimmed(), Qt::CaseInsensitive) == 0)
            return i.DM;
    return nullptr;
}

void DestruirDMDefinitivo(TnDM *dm)
{
    bool doRegistro = false;
    if (dm) {
        TTrava trava(Reg().Trava);
        const auto &v = Reg().Instancias;
        // A module that CriarDM did not record, or one already released, is left untouched.
        doRegistro = std::any_of(v.begin(), v.end(), [dm](const Instancia &i) { return i.DM == dm; });
    }
    if (doRegistro)
        Liberar(dm);
}

// Every session's, when only the program's thread is left.
void DestruirTodosDM()
{
    for (;;) {
        TnDM *dm = nullptr;
        {
            TTrava trava(Reg().Trava);
            Podar(true);
            if (Reg().Instancias.empty())
                return;
            // Newest first, one per pass: the lock is released for each Liberar and the list is
            // read again, since freeing one module may free others.
            dm = Reg().Instancias.back().DM;
        }
        Liberar(dm);
    }
}

namespace {
TnExibidorDM &Exibidor()
{
    static TnExibidorDM e;
    return e;
}
} // namespace

void SetExibidorDM(TnExibidorDM exibidor)
{
    Exibidor() = std::move(exibidor);
}

void ExibirDM(TnDM *dm)
{
    // With no exhibitor set, or a null dm, the call does nothing.
    if (dm && Exibidor())
        Exibidor()(dm);
}

} // namespace Nutilform

namespace Nutildb {

void AtualizarDM(const QString &nomeClasse, const QString &chave, qint64 empresa)
{
    const QString alvo = SemT(nomeClasse.trimmed());
    if (alvo.isEmpty())
        return;
    const QString k = chave.trimmed();
    QList<QPointer<TnDM>> lista;
    // Walks every open module, not only those in the registry; an empty key matches any key and
    // empresa 0 matches any company.
    for (TnDM *dm : TnDM::InstanciasAbertas())
        if (dm->Criado() && SemT(dm->NomeClasse()).compare(alvo, Qt::CaseInsensitive) == 0
            && (k.isEmpty() || dm->Chave().compare(k, Qt::CaseInsensitive) == 0)
            && (empresa == 0 || dm->CodigoEmpresa() == empresa))
            lista.append(dm);
    // Refreshing one module may delete another, so the matches are collected first and each
    // QPointer is checked before use.
    for (const QPointer<TnDM> &dm : std::as_const(lista))
        if (dm)
            dm->Refresh();
}

} // namespace Nutildb

// As a static object of a package, it registers the class when the library loads, and its
// destructor unregisters it when the library unloads.
TnRegistroClasse::TnRegistroClasse(const char *nomeClasse, TnFabricaDM fabrica, bool abstrata)
    : FNome(QString::fromLatin1(nomeClasse))
{
    if (abstrata)
        Nutilform::nRegisterClassAbstrata(std::move(fabrica), FNome);
    else
        Nutilform::nRegisterClass(std::move(fabrica), FNome);
}

TnRegistroClasse::~TnRegistroClasse()
{
    Nutilform::nUnRegisterClass(FNome);
}
