#pragma once
// The fixture of the stand-ins' tests: the schema, an administrator logged in and
// company 7 selected.

#include "Ndireito.h"
#include "Nutildb.h"
#include "TnSelecao.h"
#include "VexaTestEsquema.h"

namespace VexaSuiteTeste {

class TesteSuite : public VexaTest::TesteEsquema
{
protected:
    void SetUp() override
    {
        TesteEsquema::SetUp();
        Nutildb::ExecutarSQLDireto(
            QStringLiteral("INSERT INTO USUARIO (CODIGOUSUARIO, NOMEUSUARIO, ADMINISTRADOR, ATIVO) "
                           "VALUES (1, 'admin', '1', '1'), (2, 'operador', '0', '1')"));
        Ndireito::LoginLocal();
        Selecao().SetCodigoEmpresa(7);
    }
    void TearDown() override
    {
        Selecao().LimparEmpresa();
        Ndireito::Logout();
        TesteEsquema::TearDown();
    }
};

} // namespace VexaSuiteTeste
