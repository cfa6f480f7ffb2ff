#pragma once
// The asset register's form tests: the demo database, its first company and
// branch selected, every module destroyed after each test.

#include "Nutildb.h"
#include "Nutilform.h"
#include "TnSelecao.h"
#include "VexaTestEsquema.h"

class TesteCadastroBem : public VexaTest::TesteEsquemaDemo {
protected:
    void SetUp() override
    {
        TesteEsquemaDemo::SetUp();
        FEmpresa = Valor("select min(CODIGOEMPRESA) from PATBEM").toLongLong();
        Selecao().SetCodigoEmpresa(FEmpresa);
        Selecao().SetCodigoEstab(1);
    }
    void TearDown() override
    {
        Nutilform::DestruirTodosDM();
        Selecao().LimparEmpresa();
        TesteEsquemaDemo::TearDown();
    }
    static QVariant Valor(const char *sql, const QVariantList &valores = {})
    {
        return Nutildb::ConsultarSQL(QString::fromUtf8(sql), valores).Linhas.value(0).value(0);
    }
    qint64 FEmpresa = 0;
};
