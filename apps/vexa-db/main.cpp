#include "VexaDbFerramenta.h"

#include <QCoreApplication>
#include <QTextStream>
#include <cstdio>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QTextStream saida(stdout);
    QTextStream erros(stderr);
    return VexaDbFerramenta::Executar(app.arguments(), saida, erros);
}
