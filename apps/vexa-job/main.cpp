// vexa-job: runs a registered process by class name, unattended.
#include "VexaJob.h"

#include "NlinhaComando.h"
#include "Npacotes.h"
#include "Nsenha.h"
#include "TnProgressoConsole.h"
#include "VexaPacotes.h"

#include <QGuiApplication>
#include <QTextStream>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <memory>

namespace {

// The SQL drivers' own warnings after a lost connection ("Unable to free
// statement", "database not open") say nothing the run's error does not: the
// operator reads the error alone.
bool AvisoDoDriver(const QString &texto)
{
    return texto.startsWith(QLatin1String("Unable to free statement")) || texto.startsWith(QLatin1String("QPSQL"))
        || texto.startsWith(QLatin1String("QSqlQuery::")) || texto.startsWith(QLatin1String("QSqlDatabasePrivate::"))
        || texto.contains(QLatin1String("database not open"));
}

// SIGINT and SIGTERM only ask the run to stop (it does at its next progress
// step, rolling back); a second one ends the program as the default does.
void PedirCancelamento(int) { TnProgressoConsole::PedirCancelamento(); }

void InstalarSinais()
{
    struct sigaction acao {};
    acao.sa_handler = PedirCancelamento;
    sigemptyset(&acao.sa_mask);
    acao.sa_flags = SA_RESETHAND;
    sigaction(SIGINT, &acao, nullptr);
    sigaction(SIGTERM, &acao, nullptr);
}

} // namespace

int main(int argc, char **argv)
{
    NlinhaComando::FiltrarAvisos(AvisoDoDriver);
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
    NlinhaComando::CarregarTraducao(*app);
    InstalarSinais();
    QTextStream saida(stdout);
    QTextStream erros(stderr);
    const int status = VexaJob::Executar(app->arguments(), saida, erros, VexaPacotes());
    saida.flush();
    erros.flush();
    Npacotes::Finalizar();
    return status;
}
