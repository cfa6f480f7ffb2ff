// The item query: the written-off list brought to the share written off (a
// partial write-off in red), the number-plate and value filters, and the demo's
// active list run by name as vexa-job runs it.

#include "Npacotes.h"
#include "Nprocesso.h"
#include "Nutilform.h"
#include "TnClientDataSet.h"
#include "TnDMControleEstab.h"
#include "TnDMPowerParamGrid.h"
#include "TnField.h"
#include "TnPowerParam.h"
#include "VexaTestBens.h"
#include "VexaTestEsquema.h"
#include "VexaTestKit.h"
#include "VexaTestProcesso.h"

#include <gtest/gtest.h>

namespace {

using namespace VexaTest;

// Fixture with three items in account 201 of establishment 1, each of quantity 10. Items 1 and 2
// carry 8.00 accumulated plus twelve 1.00 monthly charges in 2025, so each has 20.00 by the end of
// 2025. Item 3 has none. In January 2026, inside the 2026 fiscal year, item 1 is partly and item 2
// wholly written off.
class ConsultaItem : public TesteEsquema {
protected:
    void SetUp() override
    {
        // The package is loaded before the base SetUp runs.
        Npacotes::CarregarPacote(QStringLiteral("VexaPk"));
        TesteEsquema::SetUp();
        Inserir("EMPRESA", {"CODIGOEMPRESA", "NOMEEMPRESA"}, {{1, "Metalúrgica"}});
        Inserir("ESTAB", {"CODIGOEMPRESA", "CODIGOESTAB", "NOMEESTAB", "APELIDOESTAB"}, {{1, 1, "Matriz", "MTZ"}});
        Inserir("CFGEMPRESAPAT", {"CODIGOEMPRESA", "DATAINICIALEXERC", "DATAFINALEXERC"},
                {{1, D(1, 1, 2026), D(31, 12, 2026)}});
        Inserir("PLANOESPEC", {"CODIGOEMPRESA", "CONTACTB", "CLASSIFCONTA", "DESCRCONTA", "TIPOCONTA"},
                {{1, 201, "1.2.1", "Máquinas", 2}});
        // 1 and 2 charged 1.00 a month in 2025 on top of 8.00 accumulated; 1 has
        // 40 of its 100.00 written off on 10/01/2026, 2 all of its 50.00 on the
        // 15th; 3 stays active.
        struct TItem {
            qint64 Codigo;
            const char *Descricao;
            // A QVariant rather than a string, so item 3 can carry NuloTexto as its plate.
            QVariant Chapeira;
            double Valor;
        };
        for (const TItem &i : {TItem{1, "Torno CNC", "P-0001", 100}, TItem{2, "Prensa", "P-0002", 50},
                               TItem{3, "Fresadora", NuloTexto, 70}}) {
            TItemTeste(i.Codigo, {{"DATALCTOPAT", D(1, 1, 2025)}, {"QUANTIDADE", 10}, {"VALORPATRIMONIO", i.Valor},
                                  {"NUMEROCHAP", i.Chapeira}, {"DESCRPATRIMONIO", i.Descricao}})
                .Alocacao(i.Codigo, {{"CODIGOESTAB", 1}, {"CONTACTB", 201}, {"NUMEROITEM", i.Codigo},
                                     {"DATALCTOPAT", D(1, 1, 2025)}, {"QUANTIDADE", 10}, {"VALORPATRIMONIO", i.Valor},
                                     {"PERCENTENCARGO", 12}, {"VALORENCARGOACUM", i.Codigo == 3 ? 0 : 8},
                                     {"CODIGOUSUARIO", 1}, {"DATAHORAUSUARIO", DH(1, 1, 2025)}, {"ORIGEMDADO", 2}});
            // Item 3 gets no monthly charge rows, so its charges stay at zero in every query
            // below.
            if (i.Codigo == 3)
                continue;
            // DATAFINAL is the last day of the month: the first of the month plus one month minus
            // one day, e.g. 01/02/2025 gives 28/02/2025.
            for (int mes = 1; mes <= 12; ++mes)
                Inserir("PATRIMONIOENCCTB", {{"CODIGOEMPRESA", 1}, {"CODIGOPATRIMONIOOBJCTB", i.Codigo}, {"CONTACTB", 201},
                                             {"DATAINICIAL", D(1, mes, 2025)}, {"DATAFINAL", D(1, mes, 2025).addMonths(1).addDays(-1)},
                                             {"VALORENCARGO", 1}, {"VALORPATRIMONIO", i.Valor}, {"QUANTIDADE", 10},
                                             {"CODIGOESTAB", 1}});
        }
        // Row 1 writes off 4 of 10 units and 40.00 of 100.00 (type 1). Row 2 takes all 10 units
        // and the whole 50.00 (type 2).
        Inserir("PATRIMONIOOBJBAIXA", {"CODIGOEMPRESA", "CODIGOESTAB", "CODIGOPATRIMONIOOBJCTB", "CONTACTB", "SEQ",
                                       "TIPOBAIXA", "DATABAIXA", "QUANTIDADE", "VALORPATRIMONIO", "QUANTIDADEBAIXA",
                                       "VALORBAIXA", "SUMARIABAIXA", "CODIGOUSUARIO", "DATAHORAUSUARIO", "ORIGEMDADO"},
                {{1, 1, 1, 201, 1, 1, D(10, 1, 2026), 10, 100, 4, 40, "Venda parcial", 1, DH(10, 1, 2026), 1},
                 {1, 1, 2, 201, 1, 2, D(15, 1, 2026), 10, 50, 10, 50, "Perda", 1, DH(15, 1, 2026), 1}});
        ControleEstab().Refresh();
        // Each test gets a new module, so parameter values do not carry over between tests, though
        // they do carry between calls within one test.
        Dm = Nutilform::CriarDMNovo(QStringLiteral("TVexaDPConsultaItem"));
    }

    TnDMPowerParamGrid &Consulta() { return *qobject_cast<TnDMPowerParamGrid *>(Dm.get()); }

    // Sets each alias as text, runs the module, and returns one line per dataset row: the named
    // fields joined by '|', with the grid's row style appended last. Rows are joined by newlines,
    // and an empty result gives an empty string. Parameters not named in valores keep the value
    // they had before.
    std::string Consultar(const QList<QPair<QString, QString>> &valores, const QStringList &campos)
    {
        for (const auto &[alias, v] : valores)
            Consulta().Param(alias)->SetAsString(v);
        Nprocesso::ExecutarConduzido(Consulta());
        QStringList linhas;
        TnClientDataSet *ds = Consulta().nClientDataSet;
        for (ds->First(); !ds->Eof(); ds->Next()) {
            QStringList l;
            for (const QString &c : campos)
                l << Texto(ds->FieldByName(c)->Value());
            l << QString::number(int(Consulta().nDBGrid.EstiloLinha(ds)));
            linhas << l.join('|');
        }
        return linhas.join('\n').toStdString();
    }

    TnDMPtr Dm;
};

// Traced: item 1 keeps a residual of 40 − 8 = 32 with 10 − 4 = 6 units left. Item 2 keeps all
// 20.00 of charges, a residual of 50 − 20 = 30 and no units. Item 3 is absent because it was never
// written off.
TEST_F(ConsultaItem, BaixadosNaParcelaBaixada)
{
    // Item 1: 40 % of its 20.00 of charges, partial, red (style 4); item 2: all of them.
    EXPECT_EQ(Consultar({{"pCodigoEmpresa", "1"}, {"pItem", "2"}, {"pDataInicial", "01/01/2026"},
                         {"pDataFinal", "31/01/2026"}},
                        {"CodigoPatrimonioObjCtb", "ValorPatrimonio", "ValorBaixa", "Encargos", "ValorResidual",
                         "Quantidade", "BaixaParcial", "DescrPatrimonio", "TipoBaixa", "DataBaixa"}),
              "1|100|40|8|32|6|1|Chap.:P-0001 - Desc.:Torno CNC|1|2026-01-10|4\n"
              "2|50|50|20|30|0|0|Chap.:P-0002 - Desc.:Prensa|2|2026-01-15|0");
    TnClientDataSet *baixas = qobject_cast<TnClientDataSet *>(Consulta().Objetos(QStringLiteral("cdsBaixa")));
    // The cdsBaixa dataset holds one record per write-off row inserted in SetUp.
    EXPECT_EQ(baixas->RecordCount(), 2);
}

TEST_F(ConsultaItem, FiltrosDeChapeiraEValor)
{
    // At the end of December 2025 nothing is written off yet. Item 1 has 20.00 of charges and a
    // residual of 100 − 20 = 80, and the plate filter drops items 2 and 3.
    const QList<QPair<QString, QString>> ativos{{"pCodigoEmpresa", "1"}, {"pItem", "1"}, {"pDataInicial", "01/12/2025"},
                                                {"pDataFinal", "31/12/2025"}};
    EXPECT_EQ(Consultar(ativos + QList<QPair<QString, QString>>{{"pChapeira", "P-0001"}},
                        {"CodigoPatrimonioObjCtb", "NumeroChap", "Encargos", "ValorResidual"}),
              "1|P-0001|20|80|0");
    // Only these four parameters change, while company, list and December dates stay from the
    // previous call. With no plate and a value range of 60–80, item 3 (70.00) remains, and it also
    // matches "fresa" despite the different case. The trailing 0 is its row style.
    EXPECT_EQ(Consultar({{"pChapeira", ""}, {"pValorPatMin", "60"}, {"pValorPatMax", "80"}, {"pDescricao", "fresa"}},
                        {"CodigoPatrimonioObjCtb"}),
              "3|0");
    // A minimum that is not a number must make the run fail with an error naming the minimum-value
    // field.
    Consulta().Param(QStringLiteral("pValorPatMin"))->SetAsString(QStringLiteral("1 or 1=1"));
    EXPECT_TRUE(ErroDe([&] { Nprocesso::ExecutarConduzido(Consulta()); }).Mensagem.contains("Valor Mínimo"));
}

TEST_F(ConsultaItem, EncargoDoPeriodoDeItemComOrigem)
{
    // Items made from 1 (written off on 10/01/2026), 2 (on 15/01/2026) and 3
    // (never), each charged 0.25 in the period: the one created in the month its
    // origin was written off shows one month of its own 60.00 at 12 % (0.60).
    struct TDerivado {
        qint64 Codigo, Origem;
        QDate Criado;
    };
    // Item 4 is created on the day its origin was written off, item 5 in the month after its
    // origin's write-off, and item 6 from an item that stays active.
    for (const TDerivado &d : {TDerivado{4, 1, D(10, 1, 2026)}, TDerivado{5, 2, D(1, 2, 2026)},
                               TDerivado{6, 3, D(5, 1, 2026)}}) {
        TItemTeste(d.Codigo, {{"DATALCTOPAT", d.Criado}, {"QUANTIDADE", 6}, {"VALORPATRIMONIO", 60},
                              {"DESCRPATRIMONIO", "Restante"}})
            .Alocacao(d.Codigo, {{"CODIGOESTAB", 1}, {"CONTACTB", 201}, {"NUMEROITEM", d.Codigo},
                                 {"DATALCTOPAT", d.Criado}, {"QUANTIDADE", 6}, {"VALORPATRIMONIO", 60},
                                 {"PERCENTENCARGO", 12}, {"CODIGOUSUARIO", 1}, {"DATAHORAUSUARIO", DH(1, 1, 2026)},
                                 {"ORIGEMDADO", 2}, {"CODIGOPATRIMONIOOBJCTBORI", d.Origem}});
        // Each derived item gets a single 0.25 charge row, covering the whole month it was created
        // in.
        Inserir("PATRIMONIOENCCTB", {{"CODIGOEMPRESA", 1}, {"CODIGOPATRIMONIOOBJCTB", d.Codigo}, {"CONTACTB", 201},
                                     {"DATAINICIAL", D(1, d.Criado.month(), 2026)},
                                     {"DATAFINAL", D(1, d.Criado.month(), 2026).addMonths(1).addDays(-1)},
                                     {"VALORENCARGO", 0.25}, {"VALORPATRIMONIO", 60}, {"QUANTIDADE", 6},
                                     {"CODIGOESTAB", 1}});
    }
    // Over January–February 2026 the active list drops items 1 and 2, and item 3 shows zero. Item
    // 4's period charge is 60 × 12 % ÷ 12 = 0.60 while its charge rows total 0.25. Items 5 and 6
    // show just their 0.25.
    EXPECT_EQ(Consultar({{"pCodigoEmpresa", "1"}, {"pItem", "1"}, {"pDataInicial", "01/01/2026"},
                         {"pDataFinal", "28/02/2026"}},
                        {"CodigoPatrimonioObjCtb", "ValorEncargoPeriodo", "Encargos"}),
              "3|0|0|0\n4|0.6|0.25|0\n5|0.25|0.25|0\n6|0.25|0.25|0");
}

// Uses the demo schema instead of the fixture rows above.
class ConsultaItemDemo : public TesteEsquemaDemo {
protected:
    void SetUp() override
    {
        Npacotes::CarregarPacote(QStringLiteral("VexaPk"));
        TesteEsquemaDemo::SetUp();
        ControleEstab().Refresh();
    }
};

TEST_F(ConsultaItemDemo, AtivosDeJaneiro)
{
    // Runs the module by name with these parameters and checks nClientDataSet against the stored
    // expectation under esperado/consulta-itens.
    ConferirExecucao(QStringLiteral("esperado/consulta-itens"), QStringLiteral("TVexaDPConsultaItem"),
                     {{"pCodigoEmpresa", "1"}, {"pItem", "1"}, {"pDataInicial", "01/01/2026"}, {"pDataFinal", "31/01/2026"}},
                     {QStringLiteral("nClientDataSet")});
}

} // namespace
