// The posted periods of a branch: chosen by their first day, in ascending order,
// with the user's name when the user still exists.

#include "Nprocesso.h"
#include "TnClientDataSet.h"
#include "TnPowerParam.h"
#include "VexaDPConsultaPeriodoContabilizado_U.h"
#include "VexaTestEsquema.h"
#include "VexaTestProcesso.h"

#include <gtest/gtest.h>

namespace {

using namespace VexaTest;

class PeriodoContabilizado : public TesteEsquema {};

} // namespace

TEST_F(PeriodoContabilizado, PorPrimeiroDiaEmOrdemComUsuario)
{
    Inserir("EMPRESA", {{"CODIGOEMPRESA", 1}, {"NOMEEMPRESA", "Empresa"}});
    Inserir("ESTAB", {"CODIGOEMPRESA", "CODIGOESTAB"}, {{1, 1}, {1, 2}});
    Inserir("USUARIO", {{"CODIGOUSUARIO", 7}, {"NOMEUSUARIO", "maria"}});
    // branch, first day, last day, user (9 no longer exists)
    const QList<QVariantList> periodos = {
        {1, D(1, 3, 2026), D(31, 3, 2026), 7},    {1, D(1, 1, 2026), D(28, 2, 2026), 9},
        {1, D(1, 12, 2025), D(31, 12, 2025), 7},  {1, D(1, 4, 2026), D(30, 4, 2026), 7},
        {2, D(1, 2, 2026), D(28, 2, 2026), 7},
    };
    for (const QVariantList &p : periodos)
        Inserir("PATPERIODOCONTABILIZADO", {{"CODIGOEMPRESA", 1}, {"CODIGOESTAB", p[0]}, {"DATAINICIAL", p[1]},
                                            {"DATAFINAL", p[2]}, {"CODIGOUSUARIO", p[3]},
                                            {"DATAHORAUSUARIO", DH(2, 4, 2026, 10, 15, 30)}});
    TVexaDPConsultaPeriodoContabilizado q;
    q.Criar();
    for (const auto &[alias, valor] : TParametros{{"pCodigoEmpresa", "1"}, {"pCodigoEstab", "1"},
                                                  {"pPeriodoInicial", "01/2026"}, {"pPeriodoFinal", "03/2026"}})
        q.Param(alias)->SetAsString(valor);
    ASSERT_TRUE(Nprocesso::ExecutarProcesso(q));
    // January's period reaches into February and is listed; April's starts after March.
    // The user who no longer exists leaves the name empty.
    EXPECT_EQ(TextoDataSet(q.nClientDataSet).toStdString(),
              "CodigoEstab|DataInicial|DataFinal|NomeUsuario|DataHora\n"
              "null|2026-01-01|2026-02-28|null|2026-04-02 10:15:30\n"
              "null|2026-03-01|2026-03-31|maria|2026-04-02 10:15:30\n");
}
