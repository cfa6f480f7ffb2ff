// The item charge balances: by account, cost centre and location in the four
// branch modes, the crossed balance of accounts and allocations, and the
// account balance over the demo against its definition.
//
// One company, branches 1 and 2, period January 2026:
//   item 1  branch 1, account 101 (1.1.01), 1000.00, accumulated 100.00; cost
//           centre 10, moved to 20 on 01/01/2026; charges of 10.00 in December,
//           January and February
//   item 2  branch 2, account 101, 2000.00; centre 20, location 50; 20.00 in January
//   item 3  branch 1, account 102 (1.1.02), 500.00, accumulated 50.00, written off
//           on 15/01/2026; centre 10; 5.00 in January
//   item 4  branch 1, account 102, 300.00, acquired 10/01/2026; centre 30; 3.00 in January
// Account 213 (2.1.3) is a fixed-asset account without items; synthetic 1.3
// holds only a non fixed-asset account.

#include "Npacotes.h"
#include "Nutil.h"
#include "Nutilform.h"
#include "TnClientDataSet.h"
#include "TnDMPowerParam.h"
#include "VexaSaldoEncCtbGer.h"
#include "VexaTestBens.h"
#include "VexaTestEsquema.h"
#include "VexaTestKit.h"
#include "VexaTestProcesso.h"

#include <gtest/gtest.h>

using namespace VexaTest;

namespace {

class SaldoEncargoItens : public TesteEsquema {
protected:
    void SetUp() override
    {
        Npacotes::CarregarPacote(QStringLiteral("VexaPk"));
        TesteEsquema::SetUp();
        Inserir("EMPRESA", {"CODIGOEMPRESA", "NOMEEMPRESA"}, {{1, "Metalúrgica"}});
        Inserir("ESTAB", {"CODIGOEMPRESA", "CODIGOESTAB", "NOMEESTAB", "APELIDOESTAB"},
                {{1, 1, "Matriz", "MATRIZ"}, {1, 2, "Filial Sul", "SUL"}});
        Inserir("PLANOESPEC", {"CODIGOEMPRESA", "CONTACTB", "CLASSIFCONTA", "DESCRCONTA", "TIPOCONTA", "CONTAIMOB",
                               "TIPOENCARGO"},
                {{1, 1, "1", "Ativo", 1, "0", 1},
                 {1, 11, "1.1", "Imobilizado", 1, "0", 1},
                 {1, 101, "1.1.01", "Máquinas", 2, "1", 2},
                 {1, 102, "1.1.02", "Veículos", 2, "1", 2},
                 {1, 13, "1.3", "Estoques", 1, "0", 1},
                 {1, 131, "1.3.01", "Mercadorias", 2, "0", 1},
                 {1, 2, "2", "Filiais", 1, "0", 1},
                 {1, 21, "2.1", "Imobilizado Filiais", 1, "0", 1},
                 {1, 213, "2.1.3", "Terrenos", 2, "1", 2}});
        Inserir("CFGPLANOESPEC", {{"CODIGOEMPRESA", 1}, {"MASCGRUPO1", "9.9.99.999"}, {"MASCGRUPO2", "9.9.9.99"}});
        Inserir("CENTROCUSTO", {"CODIGOEMPRESA", "CODIGOCENTROCUSTO", "CLASSIFCENTROCUSTO", "DESCRCENTROCUSTO",
                                "TIPOCENTROCUSTO"},
                {{1, 1, "1", "Administração", 1},
                 {1, 10, "1.01", "Diretoria", 2},
                 {1, 20, "1.02", "Financeiro", 2},
                 {1, 3, "2", "Produção", 1},
                 {1, 30, "2.01", "Usinagem", 2}});
        Inserir("LOCALFISICO", {"CODIGOEMPRESA", "CODIGOLOCALFISICO", "CLASSIFLOCALFISICO", "DESCRLOCALFISICO",
                                "TIPOLOCALFISICO"},
                {{1, 5, "1", "Sede", 1}, {1, 50, "1.01", "Galpão", 2}});
        const struct {
            int Item, Estab, Conta;
            double Valor, Acumulado;
            QDate Data;
        } itens[] = {{1, 1, 101, 1000, 100, D(1, 6, 2025)},
                     {2, 2, 101, 2000, 0, D(1, 6, 2025)},
                     {3, 1, 102, 500, 50, D(1, 6, 2025)},
                     {4, 1, 102, 300, 0, D(10, 1, 2026)}};
        for (const auto &i : itens) {
            TItemTeste(i.Item, {{"DESCRPATRIMONIO", "Item"}})
                .Alocacao(i.Item, {{"CODIGOESTAB", i.Estab}, {"CONTACTB", i.Conta}, {"DATALCTOPAT", i.Data},
                                   {"QUANTIDADE", 1}, {"VALORPATRIMONIO", i.Valor}, {"VALORENCARGOACUM", i.Acumulado}});
        }
        Inserir("PATRIMONIOOBJBAIXA", {{"CODIGOEMPRESA", 1}, {"CODIGOPATRIMONIOOBJCTB", 3}, {"SEQ", 1},
                                       {"CODIGOESTAB", 1}, {"CONTACTB", 102}, {"DATABAIXA", D(15, 1, 2026)},
                                       {"VALORBAIXA", 500}});
        Inserir("PATRIMONIOOBJCCUSTO", {"CODIGOEMPRESA", "CODIGOPATRIMONIOOBJCTB", "CODIGOCENTROCUSTO", "DATALCTOPAT",
                                        "VALORPATRIMONIO"},
                {{1, 1, 10, D(1, 6, 2025), 1000},
                 {1, 1, 20, D(1, 1, 2026), 1000},
                 {1, 2, 20, D(1, 6, 2025), 2000},
                 {1, 3, 10, D(1, 6, 2025), 500},
                 {1, 4, 30, D(10, 1, 2026), 300}});
        Inserir("PATRIMONIOOBJLFISICO", {{"CODIGOEMPRESA", 1}, {"CODIGOPATRIMONIOOBJCTB", 2},
                                         {"CODIGOLOCALFISICO", 50}, {"DATALCTOPAT", D(1, 6, 2025)},
                                         {"VALORPATRIMONIO", 2000}});
        // Item, account, centre, month, charge.
        const struct {
            int Item, Conta, Centro;
            QDate Mes;
            double Encargo;
        } encargos[] = {{1, 101, 10, D(1, 12, 2025), 10}, {1, 101, 20, D(1, 1, 2026), 10},
                        {1, 101, 20, D(1, 2, 2026), 10},  {2, 101, 20, D(1, 1, 2026), 20},
                        {3, 102, 10, D(1, 1, 2026), 5},   {4, 102, 30, D(1, 1, 2026), 3}};
        for (const auto &e : encargos) {
            const QDate fim = Nutil::EndOfTheMonth(e.Mes);
            Inserir("PATRIMONIOENCCTB", {{"CODIGOEMPRESA", 1}, {"CODIGOPATRIMONIOOBJCTB", e.Item}, {"CONTACTB", e.Conta},
                                         {"DATAINICIAL", e.Mes}, {"DATAFINAL", fim}, {"VALORENCARGO", e.Encargo}});
            Inserir("PATRIMONIOENCCCUSTO", {{"CODIGOEMPRESA", 1}, {"CODIGOPATRIMONIOOBJCTB", e.Item},
                                            {"CODIGOCENTROCUSTO", e.Centro}, {"DATAINICIAL", e.Mes},
                                            {"DATAFINAL", fim}, {"CONTACTB", e.Conta}, {"VALORENCARGO", e.Encargo}});
        }
        Inserir("PATRIMONIOENCLFISICO", {{"CODIGOEMPRESA", 1}, {"CODIGOPATRIMONIOOBJCTB", 2}, {"CODIGOLOCALFISICO", 50},
                                         {"DATAINICIAL", D(1, 1, 2026)}, {"DATAFINAL", D(31, 1, 2026)},
                                         {"CONTACTB", 101}, {"VALORENCARGO", 20}});
    }

    static TParametros Janeiro(const TParametros &outros)
    {
        return TParametros{{"pCodigoEmpresa", "1"}, {"pDataInicial", "01/01/2026"}, {"pDataFinal", "31/01/2026"}}
             + outros;
    }
};

// Each provider over the fixture: the branch modes with and without the rows
// whose amounts are all zero, a code filter, the detail by account.
TEST_F(SaldoEncargoItens, ProvedoresPorModoDeFiliais)
{
    const struct {
        const char *Esperado;
        const char *Classe;
        TParametros Parametros;
    } casos[] = {
        // Item 3, written off on the 15th, counts nowhere; item 1 holds its
        // accumulated charge and December's charge before the period.
        {"esperado/saldo-conta-nao", "TVexaDPGerarSaldoEncargoCtb", {{"pRelacionarEstab", "0"}}},
        // Account 213, without items, once with zeros, its synthetic accounts
        // too; synthetic 1.3 has no fixed-asset account below it.
        {"esperado/saldo-conta-nao-zeros", "TVexaDPGerarSaldoEncargoCtb",
         {{"pRelacionarEstab", "0"}, {"pListarMovimentoZero", "1"}}},
        {"esperado/saldo-conta-sem-sintetica", "TVexaDPGerarSaldoEncargoCtb", {{"pRelacionarEstab", "1"}}},
        // Account 213 as two zero branch rows and its type-1 total.
        {"esperado/saldo-conta-com-sintetica-zeros", "TVexaDPGerarSaldoEncargoCtb",
         {{"pRelacionarEstab", "2"}, {"pListarMovimentoZero", "1"}}},
        // Account 101 has charges in both branches (two rows and the total),
        // account 102 in branch 1 only (that row alone).
        {"esperado/saldo-conta-mais-uma-filial", "TVexaDPGerarSaldoEncargoCtb", {{"pRelacionarEstab", "3"}}},
        {"esperado/saldo-conta-sem-totalizar", "TVexaDPGerarSaldoEncargoCtb",
         {{"pRelacionarEstab", "2"}, {"pTotalizarSintetica", "0"}}},
        // Item 1 moved from centre 10 to 20: its accumulated charge once, under
        // centre 10; each centre with its own charges and allocated value. The
        // detail sums each item's charges to date and accumulated charge once.
        {"esperado/saldo-centro-nao-contas", "TVexaDPGerarSaldoEncargoCCusto",
         {{"pRelacionarEstab", "0"}, {"pRelacConta", "1"}}},
        {"esperado/saldo-centro-com-sintetica-contas", "TVexaDPGerarSaldoEncargoCCusto",
         {{"pRelacionarEstab", "2"}, {"pRelacConta", "1"}}},
        // One analytic centre chosen: no synthetic row, as none is in the structure.
        {"esperado/saldo-centro-um-analitico", "TVexaDPGerarSaldoEncargoCCusto", {{"pCCusto", "10"}}},
        // A synthetic centre chosen by classification brings the centres below it.
        {"esperado/saldo-centro-classificacao", "TVexaDPGerarSaldoEncargoCCusto", {{"pClassif", "1"}}},
        {"esperado/saldo-local-nao", "TVexaDPGerarSaldoEncargoLFisico", {{"pRelacionarEstab", "0"}}},
        // The chosen items only.
        {"esperado/saldo-conta-itens", "TVexaDPGerarSaldoEncargoCtb", {{"pCodigoPatrimonio", "2;4"}}},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.Esperado);
        ConferirExecucao(QLatin1String(c.Esperado), QLatin1String(c.Classe), Janeiro(c.Parametros),
                         {QStringLiteral("nClientDataSet"), QStringLiteral("cdsDetalhamento")});
    }
}

// A caller that sets the published properties gets what the panel gives; the
// detail is never built that way.
TEST_F(SaldoEncargoItens, PropriedadesPublicadas)
{
    TnDMPtr dm = Nutilform::CriarDMNovo(QStringLiteral("TVexaDPGerarSaldoEncargoCCusto"));
    auto *p = qobject_cast<TnDMPowerParam *>(dm.get());
    ASSERT_TRUE(p);
    ASSERT_TRUE(p->setProperty("CodigoEmpresa", 1));
    ASSERT_TRUE(p->setProperty("DataInicial", D(1, 1, 2026)));
    ASSERT_TRUE(p->setProperty("DataFinal", D(31, 1, 2026)));
    ASSERT_TRUE(p->setProperty("RelacionarEstab", 2));
    p->Executar();
    ConferirTexto(QStringLiteral("esperado/saldo-centro-com-sintetica-contas/nClientDataSet.txt"),
                  TextoDataSet(qobject_cast<TnClientDataSet *>(p->Objetos(QStringLiteral("nClientDataSet")))));
    EXPECT_EQ(qobject_cast<TnClientDataSet *>(p->Objetos(QStringLiteral("cdsDetalhamento")))->RecordCount(), 0);
}

// An item moved away from a cost centre and back has its charges there once,
// with the value of its latest allocation there; the centre it passed through
// lists it with that allocation's value.
TEST_F(SaldoEncargoItens, ItemDeVoltaAoCentroContaUmaVez)
{
    Inserir("PATRIMONIOOBJCCUSTO", {"CODIGOEMPRESA", "CODIGOPATRIMONIOOBJCTB", "CODIGOCENTROCUSTO", "DATALCTOPAT",
                                    "VALORPATRIMONIO"},
            {{1, 4, 10, D(20, 1, 2026), 300}, {1, 4, 30, D(25, 1, 2026), 280}});
    const Nprocesso::TExecucaoPorNome r =
        ExecutarPorNome(QStringLiteral("TVexaDPGerarSaldoEncargoCCusto"), Janeiro({{"pTotalizarSintetica", "0"}}));
    ASSERT_EQ(r.Status, 0) << r.Erro.toStdString();
    EXPECT_EQ(TextoDataSet(qobject_cast<TnClientDataSet *>(
                  qobject_cast<TnDMPowerParam *>(r.Dm.get())->Objetos(QStringLiteral("nClientDataSet")))),
              "Codigo|Tipo|Classif|Descr|CodigoEstab|ValorEncargo|TotalAnterior|TotalPeriodo|TotalEncargo|"
              "SaldoEncargo|ApelidoEstab|ValorAquisicao\n"
              "10|2|1.01|Diretoria|0|null|110|0|110|null|null|1300\n"
              "20|2|1.02|Financeiro|0|null|0|30|30|null|null|3000\n"
              "30|2|2.01|Usinagem|0|null|0|3|3|null|null|280\n");
}

// Without a company or a date the result stays empty.
TEST_F(SaldoEncargoItens, SemEmpresaOuDataNadaAListar)
{
    for (const TParametros &parametros :
         {TParametros{{"pDataInicial", "01/01/2026"}, {"pDataFinal", "31/01/2026"}},
          TParametros{{"pCodigoEmpresa", "1"}, {"pDataFinal", "31/01/2026"}}}) {
        const Nprocesso::TExecucaoPorNome r = ExecutarPorNome(QStringLiteral("TVexaDPGerarSaldoEncargoCtb"), parametros);
        ASSERT_EQ(r.Status, 0) << r.Erro.toStdString();
        EXPECT_EQ(qobject_cast<TnClientDataSet *>(qobject_cast<TnDMPowerParam *>(r.Dm.get())->Objetos(
                      QStringLiteral("nClientDataSet")))->RecordCount(),
                  0);
    }
}

// The crossed balance: accounts by cost centre with the mask of group 1, and
// centres by account; a charge before the period in the previous balance, one
// within it in the movement, one after it nowhere; written-off items count.
TEST_F(SaldoEncargoItens, SaldoCruzado)
{
    const struct {
        const char *Esperado;
        TParametros Parametros;
    } casos[] = {
        {"esperado/cruzado-conta-centro", {{"pTipoPlano", "1"}}},
        {"esperado/cruzado-conta-centro-mais-uma-filial", {{"pTipoPlano", "1"}, {"pRelacionarEstab", "3"}}},
        {"esperado/cruzado-conta-centro-sem-sintetica", {{"pTipoPlano", "1"}, {"pRelacionarEstab", "1"}}},
        {"esperado/cruzado-conta-centro-sem-totalizar", {{"pTipoPlano", "1"}, {"pTotalizarSintetica", "0"}}},
        {"esperado/cruzado-conta-centro-zeros", {{"pTipoPlano", "1"}, {"pListarContasMovimentoZero", "1"}}},
        {"esperado/cruzado-conta-local", {{"pTipoPlano", "2"}, {"pRelacionarEstab", "2"}}},
        {"esperado/cruzado-centro-conta", {{"pTipoPlano", "3"}, {"pRelacionarEstab", "2"}}},
        // Item 2 alone.
        {"esperado/cruzado-conta-centro-item", {{"pTipoPlano", "1"}, {"pCodigoPatrimonio", "2"}}},
        // Account 101 and centre 20 chosen.
        {"esperado/cruzado-conta-centro-filtros", {{"pTipoPlano", "1"}, {"pContaCtb", "101"}, {"pCodigoCentroCusto", "20"}}},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.Esperado);
        ConferirExecucao(QLatin1String(c.Esperado), QStringLiteral("TVexaDPGerarSaldoEncCtbGer"), Janeiro(c.Parametros),
                         {QStringLiteral("nClientDataSet")});
    }
}

TEST(SaldoEncargoCruzado, ClassificacaoDoSegundoNivel)
{
    const QStringList mascaras{"9.9.99.999", "9.9.99.99", "9.99", "", "", "", "", "", ""};
    const struct {
        const char *Classif;
        QStringList Mascaras;
        const char *Esperada;
    } casos[] = {
        {"1.1.01", mascaras, "1.1.01.001"},
        {"2.1.01", mascaras, "2.1.01.01"},
        // No level below in the mask, no mask for the group, none at all: three digits.
        {"3.01", mascaras, "3.01.001"},
        {"4.1", mascaras, "4.1.001"},
        {"2.1.01", {}, "2.1.01.001"},
        // A classification that does not begin with a digit takes group 1.
        {"A.1.01", mascaras, "A.1.01.001"},
    };
    for (const auto &c : casos)
        EXPECT_EQ(VexaSaldoEncCtbGer::ArrumarClassif(QLatin1String(c.Classif), c.Mascaras), QLatin1String(c.Esperada))
            << c.Classif;
}

class SaldoEncargoDemo : public TesteEsquemaDemo {
protected:
    void SetUp() override
    {
        Npacotes::CarregarPacote(QStringLiteral("VexaPk"));
        TesteEsquemaDemo::SetUp();
    }
};

// Over the demo, the analytic accounts' balance is the accumulated charge of
// the items in fixed-asset accounts plus their charges up to the final date.
TEST_F(SaldoEncargoDemo, SaldoDasContasAnaliticasEhOAcumuladoMaisOsEncargos)
{
    const Nprocesso::TExecucaoPorNome r =
        ExecutarPorNome(QStringLiteral("TVexaDPGerarSaldoEncargoCtb"),
                        {{"pCodigoEmpresa", "1"}, {"pDataInicial", "01/01/2026"}, {"pDataFinal", "31/01/2026"},
                         {"pRelacionarEstab", "2"}, {"pTotalizarSintetica", "1"}, {"pListarMovimentoZero", "0"}});
    ASSERT_EQ(r.Status, 0) << r.Erro.toStdString();
    auto *ds = qobject_cast<TnClientDataSet *>(qobject_cast<TnDMPowerParam *>(r.Dm.get())->Objetos(
        QStringLiteral("nClientDataSet")));
    Nutil::Currency total;
    int contas = 0;
    for (ds->First(); !ds->Eof(); ds->Next())
        if (ds->FieldByName(QStringLiteral("CodigoEstab"))->AsInteger() != 0) {
            total += Nutil::Currency::FromDouble(ds->FieldByName(QStringLiteral("TotalEncargo"))->AsFloat());
            ++contas;
        }
    const QString definicao = Texto(Valor(
        "select cast(sum(P.VALORENCARGOACUM + coalesce((select sum(E.VALORENCARGO) from PATRIMONIOENCCTB E where "
        "E.CODIGOEMPRESA = P.CODIGOEMPRESA and E.CODIGOPATRIMONIOOBJCTB = P.CODIGOPATRIMONIOOBJCTB and E.DATAINICIAL "
        "<= :F), 0)) as numeric(15,2)) from PATRIMONIOOBJCTB P join PLANOESPEC PE on PE.CODIGOEMPRESA = "
        "P.CODIGOEMPRESA and PE.CONTACTB = P.CONTACTB where P.CODIGOEMPRESA = 1 and PE.CONTAIMOB <> '0' and "
        "PE.TIPOCONTA = 2 and P.DATALCTOPAT <= :F and P.VALORPATRIMONIO > 0 and not exists (select 1 from "
        "PATRIMONIOOBJBAIXA B where B.CODIGOEMPRESA = P.CODIGOEMPRESA and B.CODIGOPATRIMONIOOBJCTB = "
        "P.CODIGOPATRIMONIOOBJCTB and B.DATABAIXA <= :F)",
        {D(31, 1, 2026)}));
    EXPECT_GT(contas, 1);
    EXPECT_EQ(Texto(Nutil::RoundValor(total.ToDouble(), 2)), definicao);
}

} // namespace
