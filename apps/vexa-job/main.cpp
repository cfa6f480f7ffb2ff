// vexa-job: runs a registered process by class name, unattended.
#include "VexaJob.h"

#include "Npacotes.h"
#include "VexaPacotes.h"

#include <QGuiApplication>
#include <QTextStream>
#include <cstdio>
#include <cstring>
#include <memory>

int main(int argc, char **argv)
{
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
