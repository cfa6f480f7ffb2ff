// The kinds of additional values: a new kind takes the greatest code plus one.

#include "Nutilform.h"
#include "TnClientDataSet.h"
#include "TnDMClientDataSet.h"
#include "TnField.h"
#include "VexaTestEsquema.h"
#include "VexaTestKit.h"

#include <gtest/gtest.h>

using namespace VexaTest;

namespace {
class ValorAdicional : public TesteEsquema {};
} // namespace

// Two kinds get codes 1 and 2. Moving the second to 7 leaves a gap, so the third must take 7 + 1 =
// 8 rather than 3.
TEST_F(ValorAdicional, NovoTipoNumeradoComoMaiorMaisUm)
{
    TnDMPtr dm = Nutilform::CriarDMNovo(QStringLiteral("TVexaDMVALORADICIONAL"));
    auto *tabela = static_cast<TnDMClientDataSet *>(dm.get());
    tabela->Abrir();
    TnClientDataSet *ds = tabela->nClientDataSet();
    for (const char *descricao : {"Frete", "Seguro"}) {
        ds->Append();
        ds->FieldByName(QStringLiteral("DESCRICAO"))->SetAsString(QLatin1String(descricao));
        ds->Post();
    }
    // The update makes 7 the greatest code before the next Append.
    Sql("update VALORADICIONAL set CODIGOVALORADICIONAL = 7 where CODIGOVALORADICIONAL = 2");
    ds->Append();
    ds->FieldByName(QStringLiteral("DESCRICAO"))->SetAsString(QStringLiteral("Outras"));
    ds->Post();
    // Linhas gives each row as code|description, one per line, in code order.
    EXPECT_EQ(Linhas("select CODIGOVALORADICIONAL, DESCRICAO from VALORADICIONAL order by 1"),
              "1|Frete\n7|Seguro\n8|Outras");
}
