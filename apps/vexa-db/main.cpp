/*
 * Entry point: prepares the Qt application and its translation, then returns
 * VexaDbFerramenta::Executar's status for its arguments.
 */
#include "VexaDbFerramenta.h"

#include "NlinhaComando.h"

#include <QCoreApplication>
#include <QTextStream>
#include <cstdio>

int main(int argc, char **argv)
{
    NlinhaComando::FiltrarAvisos();
    QCoreApplication app(argc, argv);
    NlinhaComando::CarregarTraducao(app);
    QTextStream saida(stdout);
    QTextStream erros(stderr);
    return VexaDbFerramenta::Executar(app.arguments(), saida, erros);
}
