#include "Nutilform.h"
#include "NutilformConsulta.h"

#include "EnErro.h"
#include "TnDM.h"
#include "TnSelecao.h"

#include <QHash>
#include <QPointer>
#include <algorithm>
#include <vector>

namespace {

struct Classe {
    QString Nome;
    TnFabricaDM Fabrica;
    int Registros = 0;
    bool Abstrata = false;
    std::shared_ptr<TnDM> Modelo;
};

struct Instancia {
    QString Classe;   // upper case
    QString Chave;    // upper case
    QPointer<TnDM> DM;
};

struct Registro {
    QHash<QString, Classe> Classes;
    std::vector<Instancia> Instancias;
};

Registro &Reg()
{
    static Registro r;
    return r;
}

QString Norm(const QString &s) { return s.trimmed().toUpper(); }

// A copy: creating a module may register classes and move the table's entries.
Classe ClasseOuErro(const QString &nome)
{
    const auto it = Reg().Classes.constFind(Norm(nome));
    if (it == Reg().Classes.constEnd())
        throw EnErro(QStringLiteral("Classe não registrada: %1").arg(nome));
    if (!it->Fabrica || it->Abstrata)
        throw EnErro(QStringLiteral("Classe abstrata: %1").arg(it->Nome));
    return *it;
}

TnDM *Novo(const Classe &c, const QString &acao, const QString &chave)
{
    TnDM *dm = c.Fabrica();
    if (!dm)
        throw EnErro(QStringLiteral("Classe não pôde ser criada: %1").arg(c.Nome));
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
        throw;
    }
    return dm;
}

// Drops entries whose module was deleted behind the registry's back.
void Podar()
{
    auto &v = Reg().Instancias;
    v.erase(std::remove_if(v.begin(), v.end(), [](const Instancia &i) { return i.DM.isNull(); }), v.end());
}

void Liberar(TnDM *dm)
{
    auto &v = Reg().Instancias;
    v.erase(std::remove_if(v.begin(), v.end(), [dm](const Instancia &i) { return i.DM == dm; }), v.end());
    if (dm)
        dm->Liberar();
}

QString SemT(const QString &nome)
{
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
    Classe &c = Reg().Classes[Norm(nomeClasse)];
    c.Nome = nomeClasse.trimmed();
    c.Fabrica = std::move(fabrica);
    c.Abstrata = abstrata || !c.Fabrica;
    c.Modelo.reset();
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
    auto it = Reg().Classes.find(n);
    if (it == Reg().Classes.end())
        return;
    if (--it->Registros > 0)
        return;
    Reg().Classes.erase(it);
    // The class's code may leave with its library: its framework-owned
    // instances go first.
    Podar();
    std::vector<QPointer<TnDM>> daClasse;
    for (const Instancia &i : Reg().Instancias)
        if (i.Classe == n)
            daClasse.push_back(i.DM);
    for (auto r = daClasse.rbegin(); r != daClasse.rend(); ++r)
        if (*r)
            Liberar(*r);
}

const TnDM *ClasseModelo(const QString &nomeClasse)
{
    const QString n = Norm(nomeClasse);
    auto it = Reg().Classes.find(n);
    if (it == Reg().Classes.end() || !it->Fabrica)
        return nullptr;
    if (it->Modelo)
        return it->Modelo.get();
    const Classe c = *it;
    std::shared_ptr<TnDM> dm(c.Fabrica());
    if (!dm)
        return nullptr;
    dm->DefinirIdentidade(c.Nome, QString(), QString());
    it = Reg().Classes.find(n);
    if (it == Reg().Classes.end())
        return nullptr;
    it->Modelo = dm;
    return dm.get();
}

bool ClasseRegistrada(const QString &nomeClasse)
{
    return Reg().Classes.contains(Norm(nomeClasse));
}

QString NomeClasseRegistrada(const QString &nomeClasse)
{
    const auto it = Reg().Classes.constFind(Norm(nomeClasse));
    return it == Reg().Classes.constEnd() ? QString() : it->Nome;
}

bool ClasseAbstrata(const QString &nomeClasse)
{
    const auto it = Reg().Classes.constFind(Norm(nomeClasse));
    return it != Reg().Classes.constEnd() && it->Abstrata;
}

QStringList ClassesRegistradas()
{
    QStringList r;
    for (const Classe &c : std::as_const(Reg().Classes))
        r << c.Nome;
    r.sort(Qt::CaseInsensitive);
    return r;
}

TnDM *CriarDM(const QString &nomeClasse, const QString &acao, const QString &chave)
{
    Podar();
    const QString n = Norm(nomeClasse);
    const QString k = Norm(chave);
    for (const Instancia &i : Reg().Instancias)
        if (i.Classe == n && i.Chave == k)
            return i.DM;
    const Classe c = ClasseOuErro(nomeClasse);
    TnDM *dm = Novo(c, acao, chave);
    Reg().Instancias.push_back({n, k, dm});
    return dm;
}

TnDMPtr CriarDMNovo(const QString &nomeClasse, const QString &acao)
{
    const Classe c = ClasseOuErro(nomeClasse);
    return TnDMPtr(Novo(c, acao, QString()));
}

void DestruirDM(const QString &nomeClasse, const QString &chave)
{
    Podar();
    const QString n = Norm(nomeClasse);
    const QString k = Norm(chave);
    for (const Instancia &i : Reg().Instancias)
        if (i.Classe == n && i.Chave == k) {
            Liberar(i.DM);
            return;
        }
}

TnDM *FindGlobalDataModule(const QString &nomeInstancia)
{
    Podar();
    if (nomeInstancia.trimmed().isEmpty())
        return nullptr;
    for (const Instancia &i : Reg().Instancias)
        if (i.Chave.isEmpty() && i.DM->NomeInstancia().compare(nomeInstancia.trimmed(), Qt::CaseInsensitive) == 0)
            return i.DM;
    return nullptr;
}

void DestruirDMDefinitivo(TnDM *dm)
{
    Podar();
    for (const Instancia &i : Reg().Instancias)
        if (i.DM == dm) {
            Liberar(dm);
            return;
        }
}

void DestruirTodosDM()
{
    for (;;) {
        Podar();
        if (Reg().Instancias.empty())
            return;
        Liberar(Reg().Instancias.back().DM);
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
    for (TnDM *dm : TnDM::InstanciasAbertas())
        if (dm->Criado() && SemT(dm->NomeClasse()).compare(alvo, Qt::CaseInsensitive) == 0
            && (k.isEmpty() || dm->Chave().compare(k, Qt::CaseInsensitive) == 0)
            && (empresa == 0 || dm->CodigoEmpresa() == empresa))
            lista.append(dm);
    for (const QPointer<TnDM> &dm : std::as_const(lista))
        if (dm)
            dm->Refresh();
}

} // namespace Nutildb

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
