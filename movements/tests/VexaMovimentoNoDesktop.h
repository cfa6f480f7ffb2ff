#pragma once
// A movement driven on its desktop form over the demo data: the packages
// loaded, a user with rights logged in, company 1 chosen; every module the
// form opened is freed at the end.

#include "Ndireito.h"
#include "NesquemaAdministrador.h"
#include "Npacotes.h"
#include "Nutilform.h"
#include "TnSelecao.h"
#include "VexaTestEsquema.h"
#include "VexaTestKit.h"

#include <string>

namespace VexaTest {

class MovimentoNoDesktop : public TesteEsquemaDemo {
protected:
    void SetUp() override
    {
        Npacotes::CarregarPacote(QStringLiteral("VexaPk"));
        TesteEsquemaDemo::SetUp();
        NesquemaAdministrador::CriarAdministrador(Conexao(), QStringLiteral("movimentos"), QStringLiteral("s3nha-Mov"));
        Ndireito::LoginLocal(QStringLiteral("movimentos"));
        Selecao().SetCodigoEmpresa(1);
    }
    void TearDown() override
    {
        Nutilform::DestruirTodosDM();
        Selecao().LimparEmpresa();
        Ndireito::Logout();
        TesteEsquemaDemo::TearDown();
    }
    // The rows a statement reads, as gtest prints them.
    static std::string Tabela(const QString &sql, const QVariantList &valores = {})
    {
        return Linhas(sql, valores).toStdString();
    }
};

} // namespace VexaTest
