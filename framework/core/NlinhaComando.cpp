/*
 * Helpers that the command-line mains call at start: a Qt message filter, the Portuguese Qt
 * translation, help-text rewriting and the mode options listed by --help. FiltrarAvisos puts
 * Filtrar in front of the handler that was installed before and keeps that handler in gAnterior,
 * so every message Filtrar does not drop still reaches it.
 */
#include "NlinhaComando.h"

#include "Nmodos.h"

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

namespace {

QtMessageHandler gAnterior = nullptr;
bool (*gOutros)(const QString &) = nullptr;

// Only warnings are dropped; debug, info, critical and fatal messages pass whatever their text.
// The program's own predicate is asked only when the Qt prefix does not match.
void Filtrar(QtMsgType tipo, const QMessageLogContext &contexto, const QString &texto)
{
    // "QStandardPaths: XDG_RUNTIME_DIR not set, defaulting to ...", and its kin
    // about the folder's owner or rights: nothing the operator's run needs.
    if (tipo == QtWarningMsg
        && (texto.startsWith(QLatin1String("QStandardPaths: ")) || (gOutros && gOutros(texto))))
        return;
    gAnterior(tipo, contexto, texto);
}

} // namespace

namespace NlinhaComando {

void FiltrarAvisos(bool (*outros)(const QString &))
{
    gOutros = outros;
    gAnterior = qInstallMessageHandler(Filtrar);
}

void CarregarTraducao(QCoreApplication &app)
{
    auto *traducao = new QTranslator(&app);
    if (traducao->load(QLocale(QLocale::Portuguese, QLocale::Brazil), QStringLiteral("qtbase"), QStringLiteral("_"),
                       QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(traducao);
}

QString Ajuda(const QCommandLineParser &parser, const QString &chamado, const QString &programa)
{
    QString texto = parser.helpText();
    // Only the first occurrence is replaced, and an empty `chamado` leaves the help as it is:
    // "Usage: ./build/prog [options]" with `chamado` "./build/prog" and `programa` "prog" becomes
    // "Usage: prog [options]".
    if (const qsizetype i = texto.indexOf(chamado); i >= 0 && !chamado.isEmpty())
        texto.replace(i, chamado.size(), programa);
    return texto;
}

QString UsoCurto(const QString &ajuda, const QString &programa)
{
    // Section 0 of the '\n' split is the help's first line, its usage line.
    return ajuda.section(QLatin1Char('\n'), 0, 0) + QStringLiteral("\n(%1 --help mostra as opções)\n").arg(programa);
}

QList<QCommandLineOption> OpcoesDeModo()
{
    QList<QCommandLineOption> opcoes{
        {QStringLiteral("modo"), QStringLiteral("modo de execução: desktop, web ou jobs"), QStringLiteral("MODO")}};
    // Each flag name becomes one option entry, so --help lists it beside --modo with its own
    // description.
    for (const QString &nome : Nmodos::NomesDasFlags())
        opcoes << QCommandLineOption(nome, QStringLiteral("liga (ou, com =0, desliga) %1; maiúsculas e minúsculas "
                                                          "tanto faz").arg(nome));
    return opcoes;
}

} // namespace NlinhaComando
