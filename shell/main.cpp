// The desktop program: the framework's project loop with this program's
// schema conversion, splash and main menu.

#include "NesquemaAtualizacao.h"
#include "Nutilprojeto.h"
#include "VexaPacotes.h"
#include "VexaSMenu_U.h"
#include "VexaSSplash_U.h"
#include "VexaVersion.h"

#include <QApplication>

namespace {
TnFrmMenuOstrane *gMainForm = nullptr;
}

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QCoreApplication::setApplicationVersion(QStringLiteral(VEXA_VERSION));
    // Version information: the product and this module's identifier in the suite.
    app.setProperty("ProductName", QStringLiteral("Ostrane"));
    app.setProperty("Modulo", QStringLiteral("npmVexa"));
    Nutilprojeto::SetPacotes(VexaPacotes());
    Nutilprojeto::SetConversao([](TnDMConexao &conexao) { NesquemaAtualizacao::Converter(conexao); });
    return Nutilprojeto::ExecutarProjeto(QStringLiteral("PAT - Ostrane"), Nutilprojeto::Classe<TVexaSSplash>(),
                                         Nutilprojeto::Classe<TVexaSMenu>(), &gMainForm, nullptr);
}
