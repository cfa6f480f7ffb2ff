// The transfers of a period: one row per asset and transfer with the allocation
// left and the one made, the asset's value on each, the filters on the allocation
// left only (several codes at once), and the cost-centre and location filters
// only for a company that uses them.

#include "Nprocesso.h"
#include "Nutilform.h"
#include "TnClientDataSet.h"
#include "TnField.h"
#include "TnPowerParam.h"
#include "TnSelecao.h"
#include "VexaDPConsultaTransferenciasPeriodo_U.h"
#include "VexaTestBens.h"
#include "VexaTestEsquema.h"
#include "VexaTestProcesso.h"

#include <gtest/gtest.h>

namespace
{

using namespace VexaTest;

// Company 1 has centre and location use turned on and a 2026 fiscal year; the transfer rows point
// at the allocation each one left.
class TransferenciasPeriodo : public TesteEsquema
{
protected:
    void SetUp() override
    {
        TesteEsquema::SetUp();
        Inserir("EMPRESA", {"CODIGOEMPRESA", "NOMEEMPRESA"}, {{1, "Um"}, {2, "Dois"}});
        Inserir("ESTAB", {"CODIGOEMPRESA", "CODIGOESTAB"}, {{1, 1}, {1, 2}});
        Inserir("CFGEMPRESAPAT", {{"CODIGOEMPRESA", 1}, {"DATAINICIALEXERC", D(1, 1, 2026)},
                                  {"DATAFINALEXERC", D(31, 12, 2026)}, {"UTILCENTROCUSTO", "1"},
                                  {"UTILLOCALFISICO", "1"}});
        // NUMEROBEM is ten times the code and ADICAO alternates, 1 for odd codes and 0 for even
        // ones.
        const auto bem = [](qint64 codigo, int empresa, double valor) {
            return TBemTeste(codigo, {{"CODIGOEMPRESA", empresa},
                                      {"NUMEROBEM", codigo * 10},
                                      {"ADICAO", codigo % 2},
                                      {"DESCRISAO", QStringLiteral("Bem %1").arg(codigo)},
                                      {"VALOR", valor}});
        };
        // allocation, came from, branch, account, cost centre, location
        const QStringList colunas = {"CODIGOBEMCONTACONTABIL", "CODIGOORIGEM",      "CODIGOESTAB",
                                     "CONTACTB",               "CODIGOCENTROCUSTO", "CODIGOLOCALFISICO"};
        // Asset 1: moved twice, the first time split into two allocations.
        bem(1, 1, 1000.0).Alocacoes(colunas, {{11, NuloInteiro, 1, 201, 31, 41},
                                              {12, 11, 2, 202, 32, 42},
                                              {13, 11, 1, 203, 33, NuloInteiro},
                                              {14, 12, 1, 204, 34, 44}});
        // Asset 2, from branch 2 to branch 1.
        bem(2, 1, 500.0).Alocacoes(colunas, {{21, NuloInteiro, 2, 202, 32, 42}, {22, 21, 1, 201, 31, 41}});
        // Asset 3 moved after the period, asset 4 of another company.
        bem(3, 1, 70.0).Alocacoes(colunas, {{31, NuloInteiro, 1, 201, 31, 41}, {32, 31, 2, 202, 32, 42}});
        // Asset 4 mirrors asset 3 under company 2, so its transfer 104 must never appear in
        // company 1 results.
        bem(4, 2, 90.0).Alocacoes(colunas, {{41, NuloInteiro, 1, 201, 31, 41}, {42, 41, 2, 202, 32, 42}});
        // transfer, company, control, allocation left, date
        Inserir("PATTRANSFBEMCONTACONTABIL",
                {"CODIGOTRANSFBEMCONTACONTABIL", "CODIGOEMPRESA", "CODIGOCONTROLETRANSF", "CODIGOBEMCONTACONTABIL",
                 "DATATRANSF", "CONTACTB"},
                {{1, 1, 100, 11, D(15, 3, 2026), 202},
                 {2, 1, 101, 21, D(1, 3, 2026), 201},
                 {3, 1, 102, 12, D(31, 3, 2026), 204},
                 {4, 1, 103, 31, D(1, 4, 2026), 202},
                 {5, 2, 104, 41, D(20, 3, 2026), 202}});
    }

    // The period runs from 01/03/2026 to 31/03/2026 inclusive: transfers on the first and last day
    // count, the one on 01/04 does not.
    static TParametros Parametros(const TParametros &filtros = {})
    {
        return TParametros{{QStringLiteral("pCodigoEmpresa"), QStringLiteral("1")},
                           {QStringLiteral("pDataInicial"), QStringLiteral("01/03/2026")},
                           {QStringLiteral("pDataFinal"), QStringLiteral("31/03/2026")}} +
               filtros;
    }
    // "asset/control" of each row, in the grid's order.
    static QString Grade(const TParametros &filtros)
    {
        // On failure the error text is returned in place of the rows, so the mismatch message
        // shows why the run failed.
        const auto r = ExecutarPorNome(QStringLiteral("TVexaDPConsultaTransferenciasPeriodo"), Parametros(filtros));
        if (r.Status != 0)
            return r.Erro + r.Mensagens;
        TnClientDataSet *ds = qobject_cast<TVexaDPConsultaTransferenciasPeriodo *>(r.Dm.get())->nClientDataSet;
        QStringList linhas;
        for (ds->First(); !ds->Eof(); ds->Next())
            linhas << ds->FieldByName(QStringLiteral("CodigoBem"))->AsString() + QLatin1Char('/') +
                          ds->FieldByName(QStringLiteral("CodigoControle"))->AsString();
        return linhas.join(QLatin1Char(' '));
    }
};

TEST_F(TransferenciasPeriodo, UmaLinhaPorBemETransferenciaComOrigemDestinoEValorDoBem)
{
    ConferirExecucao(QStringLiteral("esperado/transferencias-periodo"),
                     QStringLiteral("TVexaDPConsultaTransferenciasPeriodo"), Parametros(), {QStringLiteral("cdsDados")});
}

// Transfer 100 stores account 202 but left allocation 11 (account 201), so the 202 case returning
// only 1/102 and 2/101 shows the filter reads the allocation left.
TEST_F(TransferenciasPeriodo, FiltrosTestamAOrigem)
{
    struct TCaso {
        TParametros Filtros;
        const char *Esperado;
    };
    // Allocations left are 11 (branch 1, centre 31, location 41), 12 and 21 (both branch 2, centre
    // 32, location 42); that gives, for instance, only 1/100 for location 41 and none for branch 2
    // with location 41.
    const TCaso casos[] = {
        {{}, "1/100 1/102 2/101"},
        // Asset 2 arrives at branch 1 but leaves branch 2.
        {{{QStringLiteral("pCodigoEstab"), QStringLiteral("1")}}, "1/100"},
        {{{QStringLiteral("pCodigoEstab"), QStringLiteral("1;2")}}, "1/100 1/102 2/101"},
        {{{QStringLiteral("pContaContabil"), QStringLiteral("202")}}, "1/102 2/101"},
        {{{QStringLiteral("pCentroCusto"), QStringLiteral("32")}}, "1/102 2/101"},
        {{{QStringLiteral("pLocalFisico"), QStringLiteral("41")}}, "1/100"},
        {{{QStringLiteral("pCodigoEstab"), QStringLiteral("2")}, {QStringLiteral("pLocalFisico"), QStringLiteral("41")}},
         ""},
    };
    for (const TCaso &c : casos)
        EXPECT_EQ(Grade(c.Filtros), QString::fromUtf8(c.Esperado)) << c.Esperado;
}

TEST_F(TransferenciasPeriodo, SemCentroDeCustoOuLocalSeuFiltroNaoValeEFicaDesabilitado)
{
    // With both flags at '0', a filter value of 99 that matches no allocation still returns all
    // three rows, so the filter is ignored.
    Sql("update CFGEMPRESAPAT set UTILCENTROCUSTO = '0', UTILLOCALFISICO = '0'");
    for (const char *alias : {"pCentroCusto", "pLocalFisico"})
        EXPECT_EQ(Grade({{QLatin1String(alias), QStringLiteral("99")}}), "1/100 1/102 2/101") << alias;

    // DepoisConfigurar needs a current company, and company 1's flags were just set to '0'.
    Selecao().SetCodigoEmpresa(1);
    TnDMPtr dm = Nutilform::CriarDMNovo(QStringLiteral("TVexaDPConsultaTransferenciasPeriodo"));
    auto *p = qobject_cast<TVexaDPConsultaTransferenciasPeriodo *>(dm.get());
    p->DepoisConfigurar(nullptr);
    EXPECT_FALSE(p->Param(QStringLiteral("pCentroCusto"))->Enabled());
    EXPECT_FALSE(p->Param(QStringLiteral("pLocalFisico"))->Enabled());
    EXPECT_TRUE(p->Param(QStringLiteral("pContaContabil"))->Enabled());
    // Reached even when a check above fails, since only EXPECT is used, so no later test inherits
    // company 1 as the current company.
    Selecao().LimparEmpresa();
}

} // namespace
