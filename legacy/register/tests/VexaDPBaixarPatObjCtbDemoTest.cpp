// The item write-off run by class name as the job executor runs it, on the
// demo's item 3 (10 units, 42,500.00, one allocation row per dimension): a
// partial write-off needs no dialog; writing off all of it stops at the
// question no one answers there, writing nothing.

#include "Nmodos.h"
#include "VexaTestKit.h"
#include "VexaTestProcesso.h"
#include "VexaTestProcessosDemo.h"

#include <gtest/gtest.h>

using namespace VexaTest;

namespace {

class BaixaItemDemo : public TesteProcessosDemo {
protected:
    BaixaItemDemo() : TesteProcessosDemo({"VexaPkPb", "VexaPk"}) {}
};

const TParametros Baixa{{QStringLiteral("pCodigoEmpresa"), QStringLiteral("1")},
                        {QStringLiteral("pCodigoPatrimonioObjCtb"), QStringLiteral("3")},
                        {QStringLiteral("pTipoBaixa"), QStringLiteral("1")},
                        {QStringLiteral("pBaixa"), QStringLiteral("2")},
                        {QStringLiteral("pDataBaixa"), QStringLiteral("16/02/2026")}};

} // namespace

TEST_F(BaixaItemDemo, ParcialPeloExecutorDeJobs)
{
    Nmodos::TnGuardaModos guarda;
    Nmodos::DefinirModo(QStringLiteral("jobs"));
    const QString itens = QStringLiteral(
        "select CODIGOPATRIMONIOOBJCTB, QUANTIDADE, VALORPATRIMONIO, BAIXADO, CODIGOPATRIMONIOOBJCTBORI from "
        "PATRIMONIOOBJCTB where CODIGOPATRIMONIOOBJ = 3 order by 1");
    const QString antes = Linhas(itens);
    ConferirExecucao(QStringLiteral("esperado/baixa-item/total-sem-resposta"), QStringLiteral("TVexaDPBaixarPatObjCtb"),
                     Baixa + TParametros{{QStringLiteral("pQuantidade"), QStringLiteral("10")}});
    EXPECT_EQ(Linhas(itens), antes);
    ConferirExecucao(QStringLiteral("esperado/baixa-item/parcial"), QStringLiteral("TVexaDPBaixarPatObjCtb"),
                     Baixa + TParametros{{QStringLiteral("pQuantidade"), QStringLiteral("4")}});
    EXPECT_EQ(Linhas(itens).section(QLatin1Char('\n'), 1), "46|6|25500|0|3");
}
