/*
 * Loads each package once and keeps its QLibrary handle in a process-wide list in load order.
 * Finalizar uses that order: it first frees the data modules and utilities that run the packages'
 * code, then unloads the libraries last-in, first-out.
 */
#include "Npacotes.h"

#include "EnErro.h"
#include "Nutilform.h"
#include "Utilitarios.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLibrary>
#include <memory>
#include <vector>

namespace {

struct Pacote {
    QString Nome;
    std::unique_ptr<QLibrary> Biblioteca;
};

std::vector<Pacote> &Carregados()
{
    static std::vector<Pacote> v;
    return v;
}

QStringList Pastas()
{
    QStringList r;
    if (QCoreApplication::instance()) {
        const QString app = QCoreApplication::applicationDirPath();
        r << app << QDir(app).filePath(QStringLiteral("../lib"));
    }
    return r;
}

} // namespace

namespace Npacotes {

void CarregarPacote(const QString &nome)
{
    const QString n = nome.trimmed();
    // Duplicates are detected by the trimmed name, ignoring case, not by the file it resolves to:
    // a path and a bare name of the same library count as different packages.
    for (const Pacote &p : Carregados())
        if (p.Nome.compare(n, Qt::CaseInsensitive) == 0)
            return;
    auto lib = std::make_unique<QLibrary>();
    QString erro;
    bool ok = false;
    QStringList tentativas;
    if (n.contains(QLatin1Char('/')) || QFileInfo(n).isAbsolute())
        tentativas << n;
    else
        for (const QString &pasta : Pastas())
            tentativas << QDir(pasta).filePath(n);
    // The bare name comes last, letting the system loader search its own path; with no application
    // object Pastas is empty and this is the only try.
    tentativas << n;
    for (const QString &t : std::as_const(tentativas)) {
        lib->setFileName(t);
        if (lib->load()) {
            ok = true;
            break;
        }
        // Only the first failure's reason is kept: that of the first location tried.
        if (erro.isEmpty())
            erro = lib->errorString();
    }
    if (!ok)
        throw EnErro(QStringLiteral("Não foi possível carregar o pacote %1: %2").arg(n, erro));
    Carregados().push_back({n, std::move(lib)});
}

void CarregarPacotes(const QStringList &nomes)
{
    for (const QString &n : nomes)
        CarregarPacote(n);
}

QStringList PacotesCarregados()
{
    QStringList r;
    for (const Pacote &p : Carregados())
        r << p.Nome;
    return r;
}

void Finalizar()
{
    Nutilform::DestruirTodosDM();
    Utilitarios::LiberarTodos();
    auto &v = Carregados();
    while (!v.empty()) {
        // The library is unloaded before pop_back destroys its handle.
        v.back().Biblioteca->unload();
        v.pop_back();
    }
}

} // namespace Npacotes
