// The conversion of items into assets: the split of an item over its
// allocations, and the conversion of the demo's company 2 (an addition, two
// cost centres, a partial write-off whose remainder takes its origin's charges,
// charges ended before the start), of a company without items, and of two
// companies, or one company twice, at once.

#include "TVexaConversor.h"

#include "Ncatalogo.h"
#include "Nesquema.h"
#include "TVexaServicos.h"
#include "TnDMConexao.h"
#include "TnTransacao.h"
#include "VexaTestAmbiente.h"
#include "VexaTestEsquema.h"
#include "VexaTestKit.h"

#include <QThread>
#include <atomic>
#include <chrono>
#include <gtest/gtest.h>
#include <thread>

using namespace VexaTest;
using namespace VexaConversao;

namespace
{

QString Texto(const std::vector<TAlocacao> &r)
{
    QStringList s;
    for (const TAlocacao &a : r)
        s << QStringLiteral("%1/%2:%3x%4")
                 .arg(a.CentroCusto)
                 .arg(a.LocalFisico)
                 .arg(a.Valor, 0, 'f', 2)
                 .arg(a.Quantidade);
    return s.join(QLatin1Char(' '));
}

TEST(Rateio, DivideValorEQuantidadePelasAlocacoesEmVigor)
{
    const struct {
        const char *Caso;
        std::vector<TParte> Centros, Locais;
        const char *Esperado;
    } casos[] = {
        {"sem alocação", {}, {}, "0/0:100.00x3"},
        {"um de cada", {{11, 100, 3}}, {{7, 100, 3}}, "11/7:100.00x3"},
        {"dois centros", {{11, 60, 2}, {12, 40, 1}}, {{7, 100, 3}}, "11/7:60.00x2 12/7:40.00x1"},
        {"terços: a sobra na última", {{1, 1, 1}, {2, 1, 1}, {3, 1, 1}}, {}, "1/0:33.33x1 2/0:33.33x1 3/0:33.34x1"},
        {"dois por dois",
         {{11, 50, 1}, {12, 50, 2}},
         {{7, 25, 1}, {8, 75, 2}},
         "11/7:25.00x0.333333 11/8:75.00x0.666667 12/7:25.00x0.666667 12/8:75.00x1.33333"},
    };
    for (const auto &c : casos) {
        const double valor = QLatin1String(c.Caso).startsWith(QLatin1String("dois por")) ? 200 : 100;
        EXPECT_EQ(Texto(Ratear(valor, 3, c.Centros, c.Locais)), QLatin1String(c.Esperado)) << c.Caso;
    }
}

class Conversor : public TesteEsquemaDemo
{
protected:
    static QList<qint64> Converter(int empresa)
    {
        TnTransacao t;
        TVexaConversor conversor(empresa, QString(), D(1, 1, 2018));
        conversor.Executar(D(1, 1, 2018));
        t.Commit();
        return conversor.ListaProcessados();
    }
};

TEST_F(Conversor, ConverteOsItensDaEmpresa2EmBens)
{
    // Charges of the truck sold on 30/06/2017 (item 204, both trucks) and of its remainder 207: 207 takes
    // the share of its value in each of them, the origin's only up to the day of the partial write-off.
    const struct {
        qint64 Item;
        QDate Inicio, Fim;
        double Encargo, Base;
    } encargos[] = {
        {207, D(1, 12, 2017), D(31, 12, 2017), 1500.00, 90000.00},   // half: 750
        {204, D(1, 6, 2017), D(30, 6, 2017), 1500.00, 90000.00},     // the origin's, half: 750
        {204, D(1, 7, 2017), D(31, 7, 2017), 999.00, 90000.00},      // after its write-off: not the remainder's
    };
    for (const auto &e : encargos)
        Inserir("PATRIMONIOENCCTB", {{"CODIGOEMPRESA", 2},
                                     {"CODIGOPATRIMONIOOBJCTB", e.Item},
                                     {"CONTACTB", 203},
                                     {"DATAINICIAL", e.Inicio},
                                     {"DATAFINAL", e.Fim},
                                     {"VALORENCARGO", e.Encargo},
                                     {"VALORPATRIMONIO", e.Base},
                                     {"CODIGOESTAB", 2}});
    EXPECT_EQ(Converter(2), (QList<qint64>{201, 202, 203, 206, 207, 205}));
    EXPECT_EQ(Linhas("select H.CODIGOPATRIMONIOOBJCTB, H.CODIGOESTAB, H.DATA, B.NUMEROBEM, B.ADICAO, B.DATAAQUISICAO, "
                     "B.QUANTIDADE, B.VALOR, B.DESCRISAO, B.NUMEROCHAPEIRA from PATHISTORICOCONVERSAO H join PATBEM B "
                     "on B.CODIGOBEM = H.CODIGOBEM where H.CODIGOEMPRESA = 2 order by B.NUMEROBEM, B.ADICAO"),
              "201|1|2018-01-01|1|0|2015-03-10|1|50000|Torno mecânico da oficina de manutenção|SA-0201\n"
              "202|1|2018-01-01|1|1|2016-06-01|1|8000|Reforma do torno mecânico|SA-0202\n"
              "203|1|2018-01-01|2|0|2016-01-15|10|20000|Estantes do almoxarifado|SA-0203\n"
              "206|1|2018-01-01|3|0|2012-01-05|1|120000|Terreno do pátio de Lages|SA-0206\n"
              "207|2|2018-01-01|4|0|2014-05-20|1|45000|Caminhões baú 3/4|SA-0204\n"
              "205|2|2018-01-01|5|0|2017-02-10|5|15000|Notebooks da equipe de rotas|SA-0205");
    const QString porItem = QStringLiteral(" from PATHISTORICOCONVERSAO H join %1 X on X.CODIGOBEM = H.CODIGOBEM where "
                                           "H.CODIGOEMPRESA = 2 order by 1, 2");
    EXPECT_EQ(Linhas("select H.CODIGOPATRIMONIOOBJCTB, X.CODIGOCENTROCUSTO, X.CODIGOLOCALFISICO, X.CODIGOESTAB, "
                     "X.CONTACTB, X.DATAINICIAL, X.DATAFINAL, X.QUANTIDADE, X.VALOR, X.VALORSOCIETARIO" +
                     porItem.arg(QStringLiteral("PATBEMCONTACONTABIL"))),
              "201|23|7|1|201|2015-03-10|null|1|50000|50000\n"
              "202|23|7|1|201|2016-06-01|null|1|8000|8000\n"
              "203|11|3|1|202|2016-01-15|null|6|12000|12000\n"
              "203|12|3|1|202|2016-01-15|null|4|8000|8000\n"
              "205|31|16|2|204|2017-02-10|null|5|15000|15000\n"
              "206|11|3|1|206|2012-01-05|null|1|120000|120000\n"
              "207|32|16|2|203|2014-05-20|null|1|45000|45000");
    // The remainder's accumulated charge: its own plus half of December's charge and half of its origin's June.
    EXPECT_EQ(Linhas("select H.CODIGOPATRIMONIOOBJCTB, X.TIPODEPRECIACAO, X.DATAINICIAL, X.PERCENTUALENCARGO, "
                     "X.ENCARGOACUMULADO, X.CONTACTBENCARGO" +
                     porItem.arg(QStringLiteral("PATCFGBEM"))),
              "201|1|2018-01-01|10|13750|301\n202|1|2018-01-01|10|1266.67|301\n203|1|2018-01-01|10|3833.33|302\n"
              "205|1|2018-01-01|20|2750|304\n206|1|2018-01-01|0|0|null\n207|1|2018-01-01|20|33750|303");
    // The remainder of the trucks is credited on its own half of their base.
    EXPECT_EQ(Linhas("select H.CODIGOPATRIMONIOOBJCTB, X.SEQ, X.TIPODACONCREDITO, X.VALOROPERACAO, X.BASECALCULO" +
                     porItem.arg(QStringLiteral("PATCFGDACON"))),
              "201|1|1|50000|null\n202|1|1|8000|null\n203|1|2|20000|20000\n205|1|2|15000|15000\n"
              "206|1|1|120000|null\n207|1|6|45000|45000");
    // Charges from January 2018 after the opening balance of the accumulated charge (kind 6), credit
    // instalments of the rules, the posted year per branch.
    EXPECT_EQ(Linhas("select E.TIPOENCARGO = 6, min(E.DATAINICIAL) from PATENCCONTACONTABIL E join PATBEM B on "
                     "B.CODIGOBEM = E.CODIGOBEM where B.CODIGOEMPRESA = 2 group by E.TIPOENCARGO = 6 order by 1"),
              "0|2018-01-01\n1|2017-12-31");
    EXPECT_GT(Valor("select count(*) from PATCREDITODACON C join PATBEM B on B.CODIGOBEM = C.CODIGOBEM where "
                    "B.CODIGOEMPRESA = 2")
                  .toInt(),
              0);
    EXPECT_EQ(Linhas("select CODIGOESTAB, DATAINICIAL, DATAFINAL from PATPERIODOCONTABILIZADO where CODIGOEMPRESA = 2 "
                     "order by 1"),
              "1|2017-01-01|2017-12-31\n2|2017-01-01|2017-12-31");
}

TEST_F(Conversor, EmpresaSemItensGanhaUmRegistroDeCodigosZero)
{
    const int empresa = Valor("select max(CODIGOEMPRESA) from CFGEMPRESAPAT where CODIGOEMPRESA <> 2 and not exists "
                              "(select 1 from PATRIMONIOOBJCTB I where I.CODIGOEMPRESA = CFGEMPRESAPAT.CODIGOEMPRESA)")
                            .toInt();
    ASSERT_GT(empresa, 0);
    EXPECT_TRUE(Converter(empresa).isEmpty());
    EXPECT_EQ(Linhas("select CODIGOESTAB, CODIGOPATRIMONIOOBJCTB, CODIGOBEM, DATA from PATHISTORICOCONVERSAO where "
                     "CODIGOEMPRESA = :E",
                     {empresa}),
              "0|0|0|2018-01-01");
}

TEST_F(Conversor, EmpresaSemConfiguracaoEhRecusadaSemGravarNada)
{
    Sql("delete from CFGEMPRESAPAT where CODIGOEMPRESA = 2");
    EXPECT_TRUE(ErroDe([] { Converter(2); }).Houve);
    EXPECT_EQ(Valor("select count(*) from PATBEM where CODIGOEMPRESA = 2").toInt(), 0);
    EXPECT_EQ(Valor("select count(*) from PATHISTORICOCONVERSAO").toInt(), 0);
}

// Two sessions at once (PostgreSQL; SQLite serialises writers). The other
// session converts a company and holds its transaction a moment: another
// company goes on beside it, the same company waits for it and is then refused;
// no number given twice, no row lost.
TEST_F(Conversor, DuasSessoesAoMesmoTempo)
{
    if (!EhPostgreSQL())
        GTEST_SKIP() << "SQLite serialises writers with BEGIN IMMEDIATE";
    // Companies 5 and 6: copies of company 2's settings and items.
    for (const char *empresa : {"5", "6"})
        for (const char *tabela : {"EMPRESA", "ESTAB", "CFGEMPRESAPAT", "PATRIMONIOOBJ", "PATRIMONIOOBJCTB",
                                   "PATRIMONIOOBJCCUSTO", "PATRIMONIOOBJLFISICO", "PATRIMONIOOBJBAIXA"}) {
            QStringList colunas, valores;
            for (const Nesquema::TColuna &c : Ncatalogo::Tabela(QLatin1String(tabela))->Colunas) {
                colunas << c.Nome;
                valores << (c.Nome == QLatin1String("CODIGOEMPRESA") ? QLatin1String(empresa) : c.Nome);
            }
            Sql(QStringLiteral("insert into %1 (%2) select %3 from %1 where CODIGOEMPRESA = 2")
                    .arg(QLatin1String(tabela), colunas.join(QLatin1Char(',')), valores.join(QLatin1Char(','))));
        }
    const struct {
        const char *Caso;
        int Outra, Esta;
        TErro Esperado;
    } casos[] = {
        {"outra empresa", 2, 5, SemErro},
        {"a mesma empresa", 6, 6, Erro(QStringLiteral("A empresa selecionada já foi convertida."))},
    };
    for (const auto &c : casos) {
        std::atomic<bool> convertida{false};
        std::thread outra([&] {
            // A session of its own, opened by the thread that uses it.
            auto conexao = NovaConexao();
            conexao->TornarAtualNestaThread();
            const TErro erro = ErroDe([&] {
                TnTransacao t;
                TVexaConversor(c.Outra, QString(), D(1, 1, 2018)).Executar(D(1, 1, 2018));
                convertida = true;
                std::this_thread::sleep_for(std::chrono::milliseconds(500));
                t.Commit();
            });
            convertida = true;
            EXPECT_EQ(erro, SemErro) << c.Caso;
        });
        while (!convertida)
            std::this_thread::yield();
        EXPECT_EQ(ErroDe([&] { Converter(c.Esta); }), c.Esperado) << c.Caso;
        outra.join();
    }
    // Each company once: six assets numbered 1 to 5 (an addition shares its number), six log rows.
    EXPECT_EQ(Linhas("select B.CODIGOEMPRESA, count(*), count(distinct B.NUMEROBEM), min(B.NUMEROBEM), "
                     "max(B.NUMEROBEM), count(distinct H.CODIGOPATRIMONIOOBJCTB) from PATBEM B join "
                     "PATHISTORICOCONVERSAO H on H.CODIGOBEM = B.CODIGOBEM group by B.CODIGOEMPRESA order by 1"),
              "2|6|5|1|5|6\n5|6|5|1|5|6\n6|6|5|1|5|6");
    EXPECT_EQ(Valor("select count(*) - count(distinct CODIGOBEM) from PATBEM").toInt(), 0);
}

} // namespace
