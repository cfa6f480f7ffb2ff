#pragma once
// A demo database with packages loaded and an administrator logged in, for
// tests that run processes by name as the job executor does (they go through
// the user's rights):
//
//   class MeuTeste : public VexaTest::TesteProcessosDemo {
//       MeuTeste() : TesteProcessosDemo({"VexaPkPb", "VexaPk"}) {}
//   };
// Header only: the test programs that use it link the framework's processes.

#include "Ndireito.h"
#include "NesquemaAdministrador.h"
#include "Npacotes.h"
#include "VexaTestEsquema.h"

#include <initializer_list>
#include <vector>

namespace VexaTest {

class TesteProcessosDemo : public TesteEsquemaDemo {
protected:
    explicit TesteProcessosDemo(std::initializer_list<const char *> pacotes) : FPacotes(pacotes) {}

    void SetUp() override
    {
        for (const char *pacote : FPacotes)
            Npacotes::CarregarPacote(QLatin1String(pacote));
        TesteEsquemaDemo::SetUp();
        NesquemaAdministrador::CriarAdministrador(Conexao(), QStringLiteral("processos"), QStringLiteral("s3nha-Pr"));
        Ndireito::LoginLocal(QStringLiteral("processos"));
    }

    void TearDown() override
    {
        Ndireito::Logout();
        TesteEsquemaDemo::TearDown();
    }

private:
    std::vector<const char *> FPacotes;
};

} // namespace VexaTest
