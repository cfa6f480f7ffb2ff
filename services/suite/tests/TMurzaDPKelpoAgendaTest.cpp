// The tax calendar of a module outside this installation: reachable by name,
// it only tells the user that it is not available, on the desktop and headless.

#include "TMurzaDPKelpoAgenda.h"
#include "Abort.h"
#include "Ndialogs.h"
#include "Nmodos.h"
#include "Nprocesso.h"
#include "Nutilform.h"
#include "TnMsgTreeLista.h"
#include "VexaTestEsquema.h"
#include "VexaTestRespostas.h"

#include <gtest/gtest.h>

namespace {
const QString Aviso = QStringLiteral("Agenda de obrigações não disponível nesta instalação.");
}

TEST(TMurzaDPKelpoAgendaTeste, AbrirPeloNomeMostraOAvisoESaiSemFormulario)
{
    ASSERT_TRUE(Nutilform::ClasseRegistrada(QStringLiteral("tmurzadpkelpoagenda")));
    VexaTest::Respostas respostas;
    respostas.Esperar(Aviso, 0);
    TnDMPtr dm = Nutilform::CriarDMNovo(QStringLiteral("TMurzaDPKelpoAgenda"));
    EXPECT_THROW(Ndialogs::ExibirFormModal(dm.get()), EAbort);
    EXPECT_FALSE(dm->TemForm());
}

class AgendaConduzida : public VexaTest::TesteEsquema
{
};

TEST_F(AgendaConduzida, NoExecutorDeJobsDeixaOAvisoComoInformacao)
{
    Nmodos::TnGuardaModos guarda;
    Nmodos::DefinirModo(QStringLiteral("jobs"));
    TnDMPtr dm = Nutilform::CriarDMNovo(QStringLiteral("TMurzaDPKelpoAgenda"));
    auto *agenda = qobject_cast<TMurzaDPKelpoAgenda *>(dm.get());
    ASSERT_NE(agenda, nullptr);
    Nprocesso::ExecutarConduzido(*agenda);
    const QString texto = agenda->GetMsgTreeLista()->Texto();
    EXPECT_TRUE(texto.contains(Aviso)) << texto.toStdString();
}
