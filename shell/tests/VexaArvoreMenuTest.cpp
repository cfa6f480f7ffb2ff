// The menu of the whole registry (every package the program loads) for each
// module, against the expected file: category, order, caption, class and flags
// of every action.

#include "Nutilform.h"
#include "VexaPacotes.h"
#include "VexaTestEsquema.h"
#include "VexaTestProcesso.h"

#include <gtest/gtest.h>

namespace {

class ArvoreMenu : public VexaTest::TesteEsquema {};

TEST_F(ArvoreMenu, TodasAsAcoesDoRegistroPorModulo)
{
    VexaTest::CarregarPacotesConstruidos(VexaPacotes());
    QString texto;
    for (int modulo : {0, 4, 12})
        texto += QStringLiteral("# módulo %1\n").arg(modulo) + VexaTest::ArvoreMenu({modulo});
    VexaTest::ConferirTexto(QStringLiteral("esperado/menu.txt"), texto);
    Nutilform::DestruirTodosDM();
}

} // namespace
