// The desktop program: the framework's project loop with this program's
// schema conversion and a plain main menu.

#include "NesquemaAtualizacao.h"
#include "Nutilprojeto.h"
#include "TnFrmMenuOstrane.h"

#include <QApplication>

namespace {
TnFrmMenuOstrane *gMainForm = nullptr;
}

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    Nutilprojeto::SetConversao([](TnDMConexao &conexao) { NesquemaAtualizacao::Atualizar(conexao); });
    return Nutilprojeto::ExecutarProjeto(QStringLiteral("PAT - Ostrane"), nullptr, [] {
        auto *menu = new TnFrmMenuOstrane();
        menu->setWindowTitle(QStringLiteral("Controle Patrimonial - Ostrane"));
        return menu;
    }, &gMainForm, nullptr);
}
