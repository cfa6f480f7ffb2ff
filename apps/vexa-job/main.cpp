// vexa-job: runs a registered process by class name, unattended.
#include "VexaJob.h"

#include "Npacotes.h"
#include "Nsenha.h"
#include "VexaPacotes.h"

#include <QGuiApplication>
#include <QTextStream>
#include <cstdio>
#include <cstring>
#include <memory>

namespace {

QtMessageHandler GAnterior = nullptr;

// The SQL drivers' own warnings after a lost connection ("Unable to free
// statement", "database not open") say nothing the run's error does not: the
// operator reads the error alone.
void FiltrarAvisosDoDriver(QtMsgType tipo, const QMessageLogContext &contexto, const QString &texto)
{
    if (tipo == QtWarningMsg
        && (texto.startsWith(QLatin1String("Unable to free statement")) || texto.startsWith(QLatin1String("QPSQL"))
            || texto.startsWith(QLatin1String("QSqlQuery::")) || texto.startsWith(QLatin1String("QSqlDatabasePrivate::"))
            || texto.contains(QLatin1String("database not open"))))
        return;
    GAnterior(tipo, contexto, texto);
}

} // namespace

int main(int argc, char **argv)
{
    GAnterior = qInstallMessageHandler(FiltrarAvisosDoDriver);
#ifdef VEXA_PROGRAMA_DE_TESTE
    Nsenha::PermitirIteracoesDeTeste();
#endif
    // A report printed to PDF (--pdf) is drawn, though nothing is shown: only
    // then is a GUI application made, on the offscreen platform unless the
    // environment names one.
    bool pdf = false;
    for (int i = 1; i < argc; ++i)
        pdf = pdf || std::strncmp(argv[i], "--pdf", 5) == 0;
    if (pdf && !qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    const std::unique_ptr<QCoreApplication> app(pdf ? new QGuiApplication(argc, argv)
                                                    : new QCoreApplication(argc, argv));
    QTextStream saida(stdout);
    QTextStream erros(stderr);
    const int status = VexaJob::Executar(app->arguments(), saida, erros, VexaPacotes());
    saida.flush();
    erros.flush();
    Npacotes::Finalizar();
    return status;
}
