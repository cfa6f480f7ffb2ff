// vexa-job: runs a registered process by class name, unattended.
#include "VexaJob.h"

#include "Npacotes.h"
#include "VexaPacotes.h"

#include <QCoreApplication>
#include <QTextStream>
#include <cstdio>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QTextStream saida(stdout);
    QTextStream erros(stderr);
    const int status = VexaJob::Executar(app.arguments(), saida, erros, VexaPacotes());
    saida.flush();
    erros.flush();
    Npacotes::Finalizar();
    return status;
}
