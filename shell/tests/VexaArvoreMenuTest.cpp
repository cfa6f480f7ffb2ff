// The menu of the whole registry (every package the program loads) for each
// module, against the expected file: category, order, caption, class and flags
// of every action.

#include "Nmodos.h"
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
    // The actions the Vandra edition adds to the module's menu.
    const QStringList padrao = VexaTest::ArvoreMenu({12}).split(QLatin1Char('\n'));
    Nmodos::TnGuardaModos guarda;
    Nmodos::DefinirFlag(TnFlagModo::Vandra, true);
    texto += QStringLiteral("# módulo 12, só na edição Vandra\n");
    for (const QString &linha : VexaTest::ArvoreMenu({12}).split(QLatin1Char('\n'), Qt::SkipEmptyParts))
        if (!padrao.contains(linha))
            texto += linha + QLatin1Char('\n');
    VexaTest::ConferirTexto(QStringLiteral("esperado/menu.txt"), texto);
    Nutilform::DestruirTodosDM();
}

} // namespace
