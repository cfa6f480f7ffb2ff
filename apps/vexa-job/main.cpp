// vexa-job: runs a registered process by class name, unattended.
#include "VexaJob.h"

#include "Npacotes.h"
#include "VexaPacotes.h"

#include <QGuiApplication>
#include <QTextStream>
#include <cstdio>

int main(int argc, char **argv)
{
    // Reports are drawn (--pdf) but nothing is shown: no display is needed.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QTextStream saida(stdout);
    QTextStream erros(stderr);
    const int status = VexaJob::Executar(app.arguments(), saida, erros, VexaPacotes());
    saida.flush();
    erros.flush();
    Npacotes::Finalizar();
    return status;
}
