// The charge run of one company and month, its driver, the calculators driven
// by name and the calculator of one item at a time: a life charged month by
// month, the items left out, the rollback of a failing run, the per-item
// calculators against the run, their typed entry against their panel, a
// preloaded item against its monthly reads, and the driver's company checks,
// failing months and cancel.

#include "Npacotes.h"
#include "Nprocesso.h"
#include "Nutil.h"
#include "Nutilform.h"
#include "Nutildb.h"
#include "TnDMConexao.h"
#include "TnDMPowerParam.h"
#include "TnMsgTreeLista.h"
#include "TnPowerParam.h"
#include "TnProgressoConsole.h"
#include "TnTransacao.h"
#include "VexaDPApurarEncargoBase_U.h"
#include "VexaEncargoItemBD.h"
#include "VexaTestBens.h"
#include "VexaTestEsquema.h"
#include "VexaTestFalhas.h"
#include "VexaTestKit.h"
#include "VexaTestProcesso.h"

#include <gtest/gtest.h>
#include <functional>
#include <tuple>

using namespace VexaTest;

namespace {

// The processes in these tests are created by class name and handled as TnDMPowerParam, whose
// items Definir fills and whose tree the tests read.
TnDMPowerParam &PP(const TnDMPtr &dm)
{
    return *qobject_cast<TnDMPowerParam *>(dm.get());
}

void Definir(TnDMPowerParam &p, const QList<QPair<QString, QVariant>> &valores)
{
    // Each value goes to the item of its alias by type: doubles as floats, and anything else,
    // integers included, as its text.
    for (const auto &[alias, valor] : valores) {
        TnPowerParamItem *item = p.Param(alias);
        if (valor.typeId() == QMetaType::QDate)
            item->SetAsString(Nutil::FormatarData(valor.toDate()));   // as a driver's date text
        else if (valor.typeId() == QMetaType::Double)
            item->SetAsFloat(valor.toDouble());
        else
            item->SetAsString(valor.toString());
    }
}

// The run of one month, driven by name as the driver drives it.
void Apurar(const QDate &mes, int empresa = 1)
{
    TnDMPtr dm = Nutilform::CriarDMNovo(QStringLiteral("TVexaDPApuracaoEncargos"));
    // The location flag is passed as " 1 " with its spaces kept. MesAMesAteOFimDaVida expects the
    // location table to be filled, so the run must take this value as yes.
    Definir(PP(dm), {{"pCodigoEmpresa", QString::number(empresa)}, {"pDataInicial", mes},
                     {"pDataFinal", Nutil::EndOfTheMonth(mes)}, {"pIndividual", "0"}, {"pGravarEncargo", "1"},
                     {"pEncargoCtb", "1"}, {"pEncargoCCusto", "1"}, {"pEncargoLFisico", " 1 "}});
    Nprocesso::ExecutarConduzido(PP(dm));
}

// With a dimension, the columns are item, dimension, account, start, end and charge, ordered by
// item, dimension, account and start. Without one, rows are ordered by item, account and start, as
// in "7|201|2024-03-01|2024-03-31|100".
QString Encargos(const QString &tabela, const QString &dimensao = QString())
{
    return Linhas(QStringLiteral("select CODIGOPATRIMONIOOBJCTB, ") + (dimensao.isEmpty() ? QString() : dimensao + ", ")
                  + QStringLiteral("CONTACTB, DATAINICIAL, DATAFINAL, VALORENCARGO from ") + tabela
                  + QStringLiteral(" order by 1, 2, 3") + (dimensao.isEmpty() ? QString() : QStringLiteral(", 4")));
}

QString TodosEncargos()
{
    // Returns the account level, cost centres and locations, with each block separated by a "--"
    // line, so one string compares all three levels.
    return Encargos(QStringLiteral("PATRIMONIOENCCTB")) + QStringLiteral("\n--\n")
         + Encargos(QStringLiteral("PATRIMONIOENCCCUSTO"), QStringLiteral("CODIGOCENTROCUSTO"))
         + QStringLiteral("\n--\n")
         + Encargos(QStringLiteral("PATRIMONIOENCLFISICO"), QStringLiteral("CODIGOLOCALFISICO"));
}

class ApuracaoEncargos : public TesteEsquema {
protected:
    void SetUp() override
    {
        // The package is loaded before the base SetUp runs.
        Npacotes::CarregarPacote(QStringLiteral("VexaPk"));
        TesteEsquema::SetUp();
        Inserir("EMPRESA", {"CODIGOEMPRESA", "NOMEEMPRESA"}, {{1, "Metalúrgica"}, {2, "Comércio"}});
        // Company 1 has an exercise to 2034, cost centres from 01/01/2024, and locations. Company
        // 2's exercise ends in 2024 and it uses neither.
        Inserir("CFGEMPRESAPAT", {"CODIGOEMPRESA", "DATAINICIALEXERC", "DATAFINALEXERC", "CONTROLEENCARGO",
                                  "UTILCENTROCUSTO", "INICIOUTILCENTROCUSTO", "UTILLOCALFISICO"},
                {{1, D(1, 1, 2024), D(31, 12, 2034), "1", "1", D(1, 1, 2024), "1"},
                 {2, D(1, 1, 2024), D(31, 12, 2024), "1", "0", NuloData, "0"}});
        // Account 201 has limit 100 and account 202 has limit 80. Account 206 has TIPOENCARGO 1,
        // the account without charges used in ItensIgnoradosGuardamSuasLinhas.
        Inserir("PLANOESPEC", {"CODIGOEMPRESA", "CONTACTB", "TIPOCONTA", "TIPOENCARGO", "LIMITEENCARGO"},
                {{1, 201, 2, 2, 100}, {1, 202, 2, 2, 80}, {1, 206, 2, 1, 100}});
        // 12,000.00 at 10 % a year from 10/01/2024, in cost centre 32 and location 16.
        Item(7, 201, D(10, 1, 2024), 12000, 10);
    }

    // Stores the item as one unit in branch 1 with the given value, rate and accumulated charge.
    // It then allocates the whole value to cost centre 32 and location 16 from the acquisition
    // date.
    static void Item(qint64 codigo, qint64 conta, const QDate &data, double valor, double taxa, double acumulado = 0)
    {
        TItemTeste(codigo).Alocacao(codigo, {{"CODIGOESTAB", 1}, {"CONTACTB", conta}, {"NUMEROITEM", codigo},
                                             {"DATALCTOPAT", data}, {"QUANTIDADE", 1}, {"VALORPATRIMONIO", valor},
                                             {"PERCENTENCARGO", taxa}, {"VALORENCARGOACUM", acumulado},
                                             {"BAIXADO", "0"}});
        Alocar(codigo, data, 32, 16, valor);
    }

    // The same date, quantity 1 and value go to both allocation tables, so cost centres and
    // locations get matching rows.
    static void Alocar(qint64 item, const QDate &data, qint64 centro, qint64 local, double valor)
    {
        Inserir("PATRIMONIOOBJCCUSTO", {{"CODIGOEMPRESA", 1}, {"CODIGOPATRIMONIOOBJCTB", item}, {"CODIGOCENTROCUSTO", centro},
                                        {"DATALCTOPAT", data}, {"QUANTIDADE", 1}, {"VALORPATRIMONIO", valor}});
        Inserir("PATRIMONIOOBJLFISICO", {{"CODIGOEMPRESA", 1}, {"CODIGOPATRIMONIOOBJCTB", item}, {"CODIGOLOCALFISICO", local},
                                         {"DATALCTOPAT", data}, {"QUANTIDADE", 1}, {"VALORPATRIMONIO", valor}});
    }

    // The driver over months and companies, run as from the menu without a form.
    static QString Driver(const QString &inicio, const QString &fim, const QString &empresas)
    {
        TnDMPtr dm = Nutilform::CriarDMNovo(QStringLiteral("TVexaDPApurarEncargos"));
        Definir(PP(dm), {{"pCompetInicial", inicio}, {"pCompetFinal", fim}, {"pCodigoEmpresa", empresas}});
        Nprocesso::ExecutarProcesso(PP(dm));
        return PP(dm).GetMsgTreeLista()->Texto().trimmed();
    }
};

TEST_F(ApuracaoEncargos, MesAMesAteOFimDaVida)
{
    // January 2024 to February 2034 is 122 runs, hence 122 periods. At 10 % a year the life is
    // Trunc(100 / (10 / 12)) = 120 months from 10/01/2024, so charge rows run from January 2024 to
    // January 2034, 121 of them, and February 2034 charges nothing.
    for (QDate mes = D(1, 1, 2024); mes <= D(1, 2, 2034); mes = mes.addMonths(1))
        Apurar(mes);
    EXPECT_EQ(Linhas("select cast(sum(VALORENCARGO) as numeric(15,2)), min(DATAINICIAL), max(DATAFINAL), count(*) "
                     "from PATRIMONIOENCCTB"),
              "12000|2024-01-10|2034-01-10|121");
    // A full month is 12,000 × 10 % / 12 = 100. The first month's 67.74 is 21/31 of that and the
    // last month's 32.26 is the other 10/31, so the two split months add up to one month and the
    // total is 120 × 100 = 12,000.
    EXPECT_EQ(Linhas("select VALORENCARGO from PATRIMONIOENCCTB where DATAINICIAL in ('2024-01-10', '2024-02-01', "
                     "'2034-01-01') order by DATAINICIAL"),
              "67.74\n100\n32.26");
    // Each allocation carries the whole value: each level adds up to the same.
    EXPECT_EQ(Linhas("select cast(sum(VALORENCARGO) as numeric(15,2)) from PATRIMONIOENCCCUSTO"), "12000");
    EXPECT_EQ(Linhas("select cast(sum(VALORENCARGO) as numeric(15,2)) from PATRIMONIOENCLFISICO"), "12000");
    // There is one period per run, the February 2034 run included, although that run stores no
    // charge.
    EXPECT_EQ(Valor("select count(*) from PERIODOAPURADOPAT").toInt(), 122);
}

TEST_F(ApuracaoEncargos, ItensIgnoradosGuardamSuasLinhas)
{
    // 1,000.00 limited to 80 %, 500.00 accumulated and 300.00 charged before March:
    // nothing left to charge; its March row from an earlier run stays.
    Item(8, 202, D(1, 1, 2024), 1000, 10, 500);
    Inserir("PATRIMONIOENCCTB", {"CODIGOEMPRESA", "CODIGOPATRIMONIOOBJCTB", "CONTACTB", "DATAINICIAL", "DATAFINAL",
                                 "VALORENCARGO", "VALORPATRIMONIO", "QUANTIDADE", "CODIGOESTAB"},
            {{1, 8, 202, D(1, 2, 2024), D(29, 2, 2024), 300, 800, 1, 1},
             {1, 8, 202, D(1, 3, 2024), D(31, 3, 2024), 6.67, 800, 1, 1}});
    // An item on an account without charges is never selected; land keeps nothing.
    Item(9, 206, D(1, 1, 2024), 50000, 0);
    Apurar(D(1, 3, 2024));
    // Item 8's limit is 80 % of 1,000.00, which is 800.00. The 500.00 accumulated plus the 300.00
    // of February already reach it, so its 6.67 March row stays exactly as inserted.
    EXPECT_EQ(Encargos("PATRIMONIOENCCTB"),
              "7|201|2024-03-01|2024-03-31|100\n8|202|2024-02-01|2024-02-29|300\n8|202|2024-03-01|2024-03-31|6.67");
}

TEST_F(ApuracaoEncargos, FalhaDesfazEmpresaEPeriodo)
{
    // A March period and a 1.23 account row exist before the run, so a rollback shows as both
    // being left as they were.
    Inserir("PERIODOAPURADOPAT", {{"CODIGOEMPRESA", 1}, {"DATAINICIAL", D(1, 3, 2024)}, {"DATAFINAL", D(31, 3, 2024)}});
    Inserir("PATRIMONIOENCCTB", {{"CODIGOEMPRESA", 1}, {"CODIGOPATRIMONIOOBJCTB", 7}, {"CONTACTB", 201},
                                 {"DATAINICIAL", D(1, 3, 2024)}, {"DATAFINAL", D(31, 3, 2024)}, {"VALORENCARGO", 1.23}});
    // Only the location insert of item 7 fails. The expectations show that the rerun's account
    // rows and period are undone as well.
    FalharEscrita(QStringLiteral("PATRIMONIOENCLFISICO"), QStringLiteral("insert"),
                  QStringLiteral("new.CODIGOPATRIMONIOOBJCTB = 7"));
    TnDMPtr dm = Nutilform::CriarDMNovo(QStringLiteral("TVexaDPApuracaoEncargos"));
    Definir(PP(dm), {{"pCodigoEmpresa", "1"}, {"pDataInicial", D(1, 3, 2024)}, {"pDataFinal", D(31, 3, 2024)},
                     {"pIndividual", "0"}, {"pGravarEncargo", "1"}, {"pEncargoCtb", "1"}, {"pEncargoLFisico", "1"}});
    EXPECT_TRUE(ErroDe([&] { Nprocesso::ExecutarConduzido(PP(dm)); }).Mensagem.contains("falha simulada"));
    EXPECT_EQ(Encargos("PATRIMONIOENCCTB"), "7|201|2024-03-01|2024-03-31|1.23");
    EXPECT_EQ(Linhas("select DATAINICIAL from PERIODOAPURADOPAT"), "2024-03-01");
    // Besides the error thrown, the tree keeps the run's own message.
    EXPECT_TRUE(PP(dm).GetMsgTreeLista()->Texto().contains("Problema na apuração dos encargos. "));
}

TEST_F(ApuracaoEncargos, CalculadorPorItemDaAsMesmasLinhas)
{
    // Acquired in March with a total write-off of 4,000.00 on the 20th; a special
    // 12 % from the 16th with allocations changed that day.
    Item(9, 201, D(5, 3, 2024), 10000, 20);
    Inserir("PATRIMONIOOBJBAIXA", {{"CODIGOEMPRESA", 1}, {"CODIGOESTAB", 1}, {"CODIGOPATRIMONIOOBJCTB", 9},
                                   {"CONTACTB", 201}, {"SEQ", 1}, {"TIPOBAIXA", 1}, {"DATABAIXA", D(20, 3, 2024)},
                                   {"QUANTIDADE", 1}, {"VALORPATRIMONIO", 10000}, {"QUANTIDADEBAIXA", 0},
                                   {"VALORBAIXA", 4000}, {"BAIXA", 1}});
    // The special 12 % and the new allocations belong to item 7, not item 9. Item 9 keeps only the
    // allocation that Item gave it.
    Inserir("PATRIMONIOOBJPERC", {{"CODIGOEMPRESA", 1}, {"CODIGOPATRIMONIOOBJCTB", 7}, {"DATAINICIAL", D(16, 3, 2024)},
                                  {"DATAFINAL", D(31, 12, 2024)}, {"PERCENTUAL", 12}});
    Alocar(7, D(16, 3, 2024), 33, 17, 5000);
    Alocar(7, D(16, 3, 2024), 32, 16, 7000);

    struct TItemMes {
        qint64 Codigo;
        QDate Aquisicao;
        double Valor, Taxa;
    };
    // One instance per level class computes both items for March from the panel and stores their
    // rows. The tables are then emptied, and the run of the month must store the same text.
    for (const QString &classe : {QStringLiteral("TVexaDPApurarEncObjPat"), QStringLiteral("TVexaDPApurarEncObjCCusto"),
                                  QStringLiteral("TVexaDPApurarEncObjLFisico")}) {
        TnDMPtr dm = Nutilform::CriarDMNovo(classe);
        for (const TItemMes &i : {TItemMes{7, D(10, 1, 2024), 12000, 10}, TItemMes{9, D(5, 3, 2024), 10000, 20}}) {
            Definir(PP(dm), {{"pIndividual", "0"}, {"pGravarEncargo", "1"}, {"pCodigoEmpresa", "1"},
                             {"pDataInicial", D(1, 3, 2024)}, {"pDataFinal", D(31, 3, 2024)},
                             {"pCodigoPatrimonioObjCtb", QString::number(i.Codigo)}, {"pContaCtb", "201"},
                             {"pValorPatrimonio", i.Valor}, {"pQuantidade", "1"}, {"pValorEncargoAcum", "0"},
                             {"pPercentEncargo", i.Taxa}, {"pLimiteEncargo", "100"}, {"pDataAquisicao", i.Aquisicao},
                             {"pValorBaixaTotal", "0"}, {"pValorEncargoTotal", "0"}, {"pQuantidadeBaixas", "0"}});
            Nprocesso::ExecutarConduzido(PP(dm));
        }
    }
    const QString porItem = TodosEncargos();
    for (const char *t : {"PATRIMONIOENCCTB", "PATRIMONIOENCCCUSTO", "PATRIMONIOENCLFISICO"})
        Sql(QStringLiteral("delete from ") + QLatin1String(t));
    Apurar(D(1, 3, 2024));
    EXPECT_EQ(TodosEncargos(), porItem);
    // The 48.39 is 15/31 of item 7's monthly 100. Its 120 from 16 to 31 March splits by allocation
    // value: 120 × 7,000 / 12,000 = 70 to cost centre 32 and location 16, and 120 × 5,000 / 12,000
    // = 50 to 33 and 17. Item 9 has one allocation, so its rows repeat the account level.
    EXPECT_EQ(porItem, "7|201|2024-03-01|2024-03-15|48.39\n"
                       "7|201|2024-03-16|2024-03-31|120\n"
                       "9|201|2024-03-05|2024-03-20|86.02\n"
                       "9|201|2024-03-21|2024-03-31|32.26\n"
                       "--\n"
                       "7|32|201|2024-03-01|2024-03-15|48.39\n"
                       "7|32|201|2024-03-16|2024-03-31|70\n"
                       "7|33|201|2024-03-16|2024-03-31|50\n"
                       "9|32|201|2024-03-05|2024-03-20|86.02\n"
                       "9|32|201|2024-03-21|2024-03-31|32.26\n"
                       "--\n"
                       "7|16|201|2024-03-01|2024-03-15|48.39\n"
                       "7|16|201|2024-03-16|2024-03-31|70\n"
                       "7|17|201|2024-03-16|2024-03-31|50\n"
                       "9|16|201|2024-03-05|2024-03-20|86.02\n"
                       "9|16|201|2024-03-21|2024-03-31|32.26");
}

// A caller that hands a calculator its entry typed gets what a run of the same
// values from the panel gives: the rows stored and the rows published, single
// item or not, stored or not.
TEST_F(ApuracaoEncargos, CalculadorPelaEntradaDaOQueOPainelDa)
{
    Item(9, 201, D(5, 3, 2024), 10000, 20);
    Inserir("PATRIMONIOOBJBAIXA", {{"CODIGOEMPRESA", 1}, {"CODIGOESTAB", 1}, {"CODIGOPATRIMONIOOBJCTB", 9},
                                   {"CONTACTB", 201}, {"SEQ", 1}, {"TIPOBAIXA", 1}, {"DATABAIXA", D(20, 4, 2024)},
                                   {"QUANTIDADE", 3}, {"VALORPATRIMONIO", 10000}, {"QUANTIDADEBAIXA", 1},
                                   {"VALORBAIXA", 2500}, {"BAIXA", 2}});
    Inserir("PATRIMONIOOBJPERC", {{"CODIGOEMPRESA", 1}, {"CODIGOPATRIMONIOOBJCTB", 7}, {"DATAINICIAL", D(16, 4, 2024)},
                                  {"DATAFINAL", D(31, 12, 2024)}, {"PERCENTUAL", 12}});
    Alocar(7, D(16, 4, 2024), 33, 17, 5000);
    using Nutil::Currency;
    // Apart from item, acquisition and month, every entry carries the same figures: quantity 3,
    // one write-off, limit 90 % and earlier charges. Both routes below receive the identical
    // entry.
    const auto item = [](qint64 codigo, const QDate &aquisicao, double valor, double taxa, const QDate &mes) {
        return VexaEncargoItem::TItem{.CodigoEmpresa = 1,
                                      .CodigoPatrimonioObjCtb = codigo,
                                      .ContaCtb = 201,
                                      .DataInicial = mes,
                                      .DataFinal = Nutil::EndOfTheMonth(mes),
                                      .DataAquisicao = aquisicao,
                                      .Quantidade = 3,
                                      .QuantidadeBaixas = 1,
                                      .PercentEncargo = Currency::FromDouble(taxa),
                                      .ValorPatrimonio = Currency::FromDouble(valor),
                                      .ValorBaixaTotal = Currency::FromDouble(1500),
                                      .LimiteEncargo = Currency::FromDouble(90),
                                      .ValorEncargoAcum = Currency::FromDouble(250.5),
                                      .ValorEncTotal = Currency::FromDouble(1200.25)};
    };
    // Item 9 is not calculable alone in December 2023, before the fiscal year.
    const QList<VexaEncargoItem::TItem> itens = {item(7, D(10, 1, 2024), 12000, 10, D(1, 4, 2024)),
                                                 item(9, D(5, 3, 2024), 10000, 20, D(1, 4, 2024)),
                                                 item(9, D(5, 3, 2024), 10000, 20, D(1, 12, 2023))};
    using TEntrada = TVexaDPApurarEncargoBase::TEntrada;
    using TExecutar = std::function<void(TVexaDPApurarEncargoBase &, const TEntrada &)>;
    // This is the panel route. Each field of the entry goes to its panel item by alias, integers
    // as text, amounts as doubles and dates as date text, so the two routes differ only in how the
    // entry arrives.
    const auto painel = [](TnDMPowerParam &p, const TEntrada &e) {
        const VexaEncargoItem::TItem &i = e.Item;
        const auto texto = [](qint64 v) { return QVariant(QString::number(v)); };
        Definir(p, {{"pIndividual", e.Individual ? "1" : "0"}, {"pGravarEncargo", e.GravarEncargo ? "1" : "0"},
                    {"pCodigoEmpresa", texto(i.CodigoEmpresa)}, {"pDataInicial", i.DataInicial},
                    {"pDataFinal", i.DataFinal}, {"pCodigoPatrimonioObjCtb", texto(i.CodigoPatrimonioObjCtb)},
                    {"pContaCtb", texto(i.ContaCtb)}, {"pValorPatrimonio", i.ValorPatrimonio.ToDouble()},
                    {"pQuantidade", texto(i.Quantidade)}, {"pValorEncargoAcum", i.ValorEncargoAcum.ToDouble()},
                    {"pPercentEncargo", i.PercentEncargo.ToDouble()}, {"pLimiteEncargo", i.LimiteEncargo.ToDouble()},
                    {"pDataAquisicao", i.DataAquisicao}, {"pValorBaixaTotal", i.ValorBaixaTotal.ToDouble()},
                    {"pValorEncargoTotal", i.ValorEncTotal.ToDouble()},
                    {"pQuantidadeBaixas", texto(i.QuantidadeBaixas)}});
    };
    // The month's account-level rows of the run, which the allocation levels
    // follow; the allocation levels left empty.
    Apurar(D(1, 4, 2024));
    Sql(QStringLiteral("delete from PATRIMONIOENCCCUSTO"));
    Sql(QStringLiteral("delete from PATRIMONIOENCLFISICO"));
    // antes keeps the state after the deletions, in the same shape as rodar's result, so the
    // EXPECT_NE below checks that the panel route stored or published something.
    const QString antes = TodosEncargos() + QStringLiteral("\n--\n");
    // The modes are: not individual and storing, individual and storing, and individual without
    // storing. In each mode the published cdsEncargo is compared as well as the tables.
    const std::pair<bool, bool> modos[] = {{false, true}, {true, true}, {true, false}};   // individual, gravar
    for (const QString &classe : {QStringLiteral("TVexaDPApurarEncObjPat"), QStringLiteral("TVexaDPApurarEncObjCCusto"),
                                  QStringLiteral("TVexaDPApurarEncObjLFisico")})
        for (const auto &[individual, gravar] : modos) {
            SCOPED_TRACE(classe.toStdString() + (individual ? " individual" : "") + (gravar ? " gravando" : ""));
            // Every item run by one instance; what it stored and published, then undone.
            const auto rodar = [&](const TExecutar &executar) {
                TnDMPtr dm = Nutilform::CriarDMNovo(classe);
                auto *calculador = qobject_cast<TVexaDPApurarEncargoBase *>(dm.get());
                if (!calculador)
                    return QStringLiteral("não é um calculador");
                // Each route runs in a transaction that is rolled back at the end, so the second
                // route starts from the same database as the first. The result is read before the
                // rollback.
                TnTransacao transacao;
                QString publicadas;
                for (const VexaEncargoItem::TItem &i : itens) {
                    executar(*calculador, {.Item = i, .Individual = individual, .GravarEncargo = gravar});
                    // The dataset is read after each item, so a later item's publication cannot
                    // hide an earlier one's.
                    publicadas += TextoDataSet(calculador->cdsEncargo) + QLatin1Char('\n');
                }
                const QString r = TodosEncargos() + QStringLiteral("\n--\n") + publicadas;
                transacao.RollBack();
                return r;
            };
            const QString pelaTela = rodar([&](TVexaDPApurarEncargoBase &c, const TEntrada &e) {
                painel(c, e);
                Nprocesso::ExecutarConduzido(c);
            });
            EXPECT_NE(pelaTela, antes);
            // The typed route calls Apurar with the entry. Both results are compared as
            // std::string, so a mismatch prints the full text.
            EXPECT_EQ(rodar([](TVexaDPApurarEncargoBase &c, const TEntrada &e) { c.Apurar(e); }).toStdString(),
                      pelaTela.toStdString());
        }
}

TEST_F(ApuracaoEncargos, ItemPrecarregadoDaAsLinhasDaLeituraDeCadaMes)
{
    // Partial write-offs in February and April; special rates that end inside
    // the span, start inside it, and start after it.
    for (const auto &[seq, data, valor] : {std::tuple{1, D(10, 2, 2024), 2000.0}, std::tuple{2, D(20, 4, 2024), 1000.0}})
        Inserir("PATRIMONIOOBJBAIXA", {{"CODIGOEMPRESA", 1}, {"CODIGOESTAB", 1}, {"CODIGOPATRIMONIOOBJCTB", 7},
                                       {"CONTACTB", 201}, {"SEQ", seq}, {"TIPOBAIXA", 1}, {"DATABAIXA", data},
                                       {"QUANTIDADE", 1}, {"VALORPATRIMONIO", 12000}, {"QUANTIDADEBAIXA", 0},
                                       {"VALORBAIXA", valor}, {"BAIXA", 2}});
    Inserir("PATRIMONIOOBJPERC", {"CODIGOEMPRESA", "CODIGOPATRIMONIOOBJCTB", "DATAINICIAL", "DATAFINAL", "PERCENTUAL"},
            {{1, 7, D(1, 12, 2023), D(14, 2, 2024), 12}, {1, 7, D(16, 3, 2024), D(30, 6, 2024), 15},
             {1, 7, D(1, 6, 2024), D(31, 12, 2024), 20}});
    // One calculator serves both passes, so the second pass can use what Precarregar loads into
    // it.
    VexaEncargoItemBD::TCalculoItem calculo;
    const auto meses = [&] {
        QStringList linhas;
        // Covers January to April 2024, each month read through MesIndividual with the item's
        // fixed figures, and each row written as start|end|charge.
        for (QDate mes = D(1, 1, 2024); mes <= D(1, 4, 2024); mes = mes.addMonths(1)) {
            const VexaEncargoItem::TItem item{.CodigoEmpresa = 1,
                                              .CodigoPatrimonioObjCtb = 7,
                                              .ContaCtb = 201,
                                              .DataInicial = mes,
                                              .DataFinal = Nutil::EndOfTheMonth(mes),
                                              .DataAquisicao = D(10, 1, 2024),
                                              .Quantidade = 1,
                                              .PercentEncargo = Nutil::Currency::FromDouble(10),
                                              .ValorPatrimonio = Nutil::Currency::FromDouble(12000),
                                              .LimiteEncargo = Nutil::Currency::FromDouble(100)};
            for (const VexaEncargoItem::TLinha &l : calculo.MesIndividual(item))
                linhas << QStringLiteral("%1|%2|%3").arg(Nutil::FormatarData(l.DataInicial),
                                                        Nutil::FormatarData(l.DataFinal), QString::number(l.Encargo));
        }
        return linhas.join(QLatin1Char('\n'));
    };
    const QString lidos = meses();
    // Loads company 1, item 7, for 01/01/2024 to 30/04/2024 into the calculator. After the
    // deletions below, the second pass matches the first only if its months come from this load.
    calculo.Precarregar(1, 7, D(1, 1, 2024), D(30, 4, 2024));
    // Rows the months would read differently are now only in the database.
    Sql(QStringLiteral("delete from PATRIMONIOOBJPERC"));
    Sql(QStringLiteral("delete from PATRIMONIOOBJBAIXA"));
    EXPECT_EQ(meses(), lidos);
    // Eight periods: the rates and write-offs split the months.
    EXPECT_EQ(lidos.count(QLatin1Char('\n')) + 1, 8) << lidos.toStdString();
}

TEST_F(ApuracaoEncargos, ApuracoesEmOrdemCronologica)
{
    // February 2024 was never calculated, so a run starting in March stops for company 1 with this
    // error. The month's name is matched as the message spells it.
    EXPECT_EQ(Driver("03/2024", "05/2024", "1").toStdString(),
              "Informação: Empresa: 1 - Metalúrgica\n"
              "  Erro: As apurações devem seguir a ordem cronológica! É necessário apurar Fervereiro/2024 para "
              "prosseguir!");
    // Nothing is recorded for any month of the range.
    EXPECT_EQ(Valor("select count(*) from PERIODOAPURADOPAT").toInt(), 0);
}

TEST_F(ApuracaoEncargos, MesQueFalhaEncerraAEmpresa)
{
    // Account inserts of company 1 fail from February on; company 2 is not touched.
    FalharEscrita(QStringLiteral("PATRIMONIOENCCTB"), QStringLiteral("insert"),
                  QStringLiteral("new.CODIGOEMPRESA = 1 and new.DATAINICIAL >= '2024-02-01'"));
    const QString arvore = Driver("01/2024", "03/2024", "1;2");
    // Company 1 finishes January and then hits one error. Company 2 goes on through all three
    // months, as the periods below confirm.
    EXPECT_TRUE(arvore.startsWith("Informação: Empresa: 1 - Metalúrgica\n"
                                  "  Informação: Apurando 01/01/2024 e 31/01/2024\n"
                                  "  Erro: "))
        << arvore.toStdString();
    EXPECT_TRUE(arvore.endsWith("Confirmação: Empresa: 2 - Comércio\n"
                                "  Informação: Apurando 01/01/2024 e 31/01/2024\n"
                                "  Informação: Apurando 01/02/2024 e 29/02/2024\n"
                                "  Informação: Apurando 01/03/2024 e 31/03/2024"))
        << arvore.toStdString();
    EXPECT_EQ(Linhas("select CODIGOEMPRESA, DATAINICIAL from PERIODOAPURADOPAT order by 1, 2"),
              "1|2024-01-01\n2|2024-01-01\n2|2024-02-01\n2|2024-03-01");
    // Company 2 has no items, so its three periods store no charges, and the only row is item 7's
    // January.
    EXPECT_EQ(Encargos("PATRIMONIOENCCTB"), "7|201|2024-01-10|2024-01-31|67.74");
}

// The user's cancel (the progress's "Cancelar", or a signal to vexa-job) stops
// the run and its driver as a cancel: silently, with nothing stored and no
// error in the tree.
TEST_F(ApuracaoEncargos, CancelarNaoViraErro)
{
    // A console progress replaces the normal one so that the cancel request below reaches the run.
    // TRestaurar puts the previous factory back and clears the request when the test ends.
    const TnProgresso::Fabrica anterior = TnProgresso::InstalarFabrica(
        [](QObject *) { return std::make_unique<TnProgressoConsole>(TnProgressoConsole::Escritor()); });
    struct TRestaurar {
        TnProgresso::Fabrica Fabrica;
        ~TRestaurar()
        {
            TnProgressoConsole::LimparCancelamento();
            TnProgresso::InstalarFabrica(Fabrica);
        }
    } restaurar{anterior};
    // The cancel is requested before the run starts.
    TnProgressoConsole::PedirCancelamento();
    TnDMPtr apuracao = Nutilform::CriarDMNovo(QStringLiteral("TVexaDPApuracaoEncargos"));
    Definir(PP(apuracao), {{"pCodigoEmpresa", "1"}, {"pDataInicial", D(1, 1, 2024)}, {"pDataFinal", D(31, 1, 2024)},
                           {"pIndividual", "0"}, {"pGravarEncargo", "1"}, {"pExibirProgresso", "1"},
                           {"pEncargoCtb", "1"}});
    // A cancel leaves as Abortado rather than as an error message, and the tree stays empty.
    EXPECT_EQ(ErroDe([&] { Nprocesso::ExecutarConduzido(PP(apuracao)); }), Abortado());
    EXPECT_EQ(PP(apuracao).GetMsgTreeLista()->Texto().toStdString(), "");

    // The cancel is requested again, this time for the driver over two months and both companies.
    TnProgressoConsole::PedirCancelamento();
    TnDMPtr driver = Nutilform::CriarDMNovo(QStringLiteral("TVexaDPApurarEncargos"));
    Definir(PP(driver), {{"pCompetInicial", "01/2024"}, {"pCompetFinal", "02/2024"}, {"pCodigoEmpresa", "1;2"}});
    EXPECT_EQ(ErroDe([&] { Nprocesso::ExecutarProcesso(PP(driver)); }), Abortado());
    EXPECT_FALSE(PP(driver).GetMsgTreeLista()->Texto().contains("Erro")) << PP(driver).GetMsgTreeLista()->Texto().toStdString();
    // Neither run stored a period or a charge.
    EXPECT_EQ(Valor("select count(*) from PERIODOAPURADOPAT").toInt(), 0);
    EXPECT_EQ(Valor("select count(*) from PATRIMONIOENCCTB").toInt(), 0);
}

// A run again over calculated months whose middle month fails: the months
// after the last one done are no longer calculated, as their charges are gone.
TEST_F(ApuracaoEncargos, ReapuracaoQueFalhaNaoDeixaMesesPosterioresApurados)
{
    // The first four months are calculated cleanly, so the rerun goes over months already done.
    ASSERT_EQ(Driver("01/2024", "04/2024", "1").count("Apurando"), 4);
    // From March on every account insert fails, so the rerun of January and February succeeds and
    // March fails.
    FalharEscrita(QStringLiteral("PATRIMONIOENCCTB"), QStringLiteral("insert"),
                  QStringLiteral("new.DATAINICIAL >= '2024-03-01'"));
    EXPECT_TRUE(Driver("01/2024", "04/2024", "1").contains("  Erro: "));
    // March and April are no longer periods, and the charge rows keep only January's from the 10th
    // and February's.
    EXPECT_EQ(Linhas("select DATAINICIAL from PERIODOAPURADOPAT order by 1"), "2024-01-01\n2024-02-01");
    EXPECT_EQ(Linhas("select DATAINICIAL from PATRIMONIOENCCTB order by 1"), "2024-01-10\n2024-02-01");
}

// The demo's January 2026 is what the run computes.
class ApuracaoDemo : public TesteEsquemaDemo {
protected:
    void SetUp() override
    {
        // The package is loaded first, then the demo schema with its January 2026 rows.
        Npacotes::CarregarPacote(QStringLiteral("VexaPk"));
        TesteEsquemaDemo::SetUp();
    }
};

TEST_F(ApuracaoDemo, JaneiroDe2026ComoAApuracaoCalcula)
{
    // The demo's five stored rows are the expected text, and the run of January 2026 must rewrite
    // them unchanged.
    const QString demo = TodosEncargos();
    EXPECT_EQ(Valor("select count(*) from PATRIMONIOENCCTB").toInt(), 5);
    Apurar(D(1, 1, 2026));
    EXPECT_EQ(TodosEncargos(), demo);
}

} // namespace
