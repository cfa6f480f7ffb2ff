// The calculated periods query: periods chosen by their first day (one
// starting before the range is left out, one starting on its last day is in),
// the user's name or "Desconhecido", capitalised, a second run showing only its
// own rows, and the parameter checks in their order.

#include "Nprocesso.h"
#include "Nutilform.h"
#include "TnClientDataSet.h"
#include "TnDMPowerParamGrid.h"
#include "TnPowerParam.h"
#include "VexaItensCabecalhoTeste.h"
#include "VexaTestProcesso.h"

#include <gtest/gtest.h>

using namespace VexaTest;

namespace {

class PeriodosApurados : public ItensCabecalho {
protected:
    void SetUp() override
    {
        ItensCabecalho::SetUp();
        Inserir("USUARIO", {"CODIGOUSUARIO", "NOMEUSUARIO"}, {{1, "JOÃO DA SILVA"}});
        Inserir("PERIODOAPURADOPAT", {"CODIGOEMPRESA", "DATAINICIAL", "DATAFINAL", "CODIGOUSUARIO", "DATAHORAUSUARIO"},
                {{1, D(1, 12, 2025), D(31, 1, 2026), 1, DH(2, 2, 2026, 8)},
                 {1, D(1, 2, 2026), D(28, 2, 2026), 9, DH(2, 3, 2026, 8, 30)},
                 {1, D(31, 3, 2026), D(30, 4, 2026), 1, DH(2, 5, 2026, 17, 5)},
                 {2, D(1, 2, 2026), D(28, 2, 2026), 1, DH(2, 3, 2026, 9)}});
    }
};

TParametros Parametros(const char *empresa, const char *inicio, const char *fim)
{
    return {{QStringLiteral("pCodigoEmpresa"), QLatin1String(empresa)},
            {QStringLiteral("pDataInicial"), QLatin1String(inicio)},
            {QStringLiteral("pDataFinal"), QLatin1String(fim)}};
}

} // namespace

TEST_F(PeriodosApurados, PelaDataInicialComONomeDoUsuario)
{
    ConferirExecucao(QStringLiteral("esperado/periodos-apurados"), QStringLiteral("TVexaDPConsultaPeriodoApurado"),
                     Parametros("1", "01/01/2026", "31/03/2026"), {QStringLiteral("nClientDataSet")});
    // The same instance run twice shows only the second result.
    TnDMPtr dm = Nutilform::CriarDMNovo(QStringLiteral("TVexaDPConsultaPeriodoApurado"));
    auto &p = *qobject_cast<TnDMPowerParamGrid *>(dm.get());
    for (const auto &[alias, valor] : Parametros("1", "01/01/2026", "31/03/2026"))
        p.Param(alias)->SetAsString(valor);
    Nprocesso::ExecutarProcesso(p);
    Nprocesso::ExecutarProcesso(p);
    EXPECT_EQ(p.nClientDataSet->RecordCount(), 2);
}

TEST_F(PeriodosApurados, VerificacoesDosParametros)
{
    struct Caso {
        const char *Empresa, *Inicio, *Fim, *Esperado;
    };
    for (const Caso &c : {Caso{"", "01/01/2026", "31/03/2026", "Código da empresa inválido!"},
                          Caso{"1", "01/04/2026", "31/03/2026", "A data inicial não pode ser posterior a final."}}) {
        const Nprocesso::TExecucaoPorNome r = ExecutarPorNome(QStringLiteral("TVexaDPConsultaPeriodoApurado"),
                                                              Parametros(c.Empresa, c.Inicio, c.Fim));
        EXPECT_NE(r.Status, 0);
        EXPECT_TRUE(QString(r.Erro + r.Mensagens).contains(QString::fromUtf8(c.Esperado)))
            << QString(r.Erro + r.Mensagens).toStdString();
    }
}
