// vexa-job: runs a registered process by class name, unattended.
#include "VexaJob.h"

#include "Npacotes.h"
#include "VexaPacotes.h"

#include <QCoreApplication>
#include <QTextStream>
#include <cstdio>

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
    QCoreApplication app(argc, argv);
    QTextStream saida(stdout);
    QTextStream erros(stderr);
    const int status = VexaJob::Executar(app.arguments(), saida, erros, VexaPacotes());
    saida.flush();
    erros.flush();
    Npacotes::Finalizar();
    return status;
}
