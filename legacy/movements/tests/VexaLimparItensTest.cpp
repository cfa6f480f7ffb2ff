// The clearing of items: what the walk from the highest code keeps (items that
// others derive from, charged items), the rows that go with a deleted item,
// the headers swept, the active and written-off filters, and the filters'
// values typed, never pasted.

#include "Nmodos.h"
#include "Npacotes.h"
#include "VexaDPLimparPatrimonioObjPat_U.h"
#include "VexaTestBens.h"
#include "VexaTestEsquema.h"
#include "VexaTestFalhas.h"
#include "VexaTestKit.h"
#include "VexaTestProcesso.h"
#include "VexaTestRespostas.h"

#include <gtest/gtest.h>

using namespace VexaTest;

namespace
{

using TLimpar = TVexaDPLimparPatrimonioObjPat;

const QString LimparItensClasse = QStringLiteral("TVexaDPLimparPatrimonioObjPat");
const QString PerguntaItens = QStringLiteral(
    "ATENÇÃO: Antes de executar esta rotina, certifique-se de ter efetuado uma ou mais cópias de segurança da base de "
    "dados.\r\nDeseja realmente efetuar a limpeza dos itens desta empresa?");
const QString ItensRestantes = QStringLiteral("select CODIGOPATRIMONIOOBJCTB from PATRIMONIOOBJCTB order by 1");

class LimparItens : public TesteEsquema
{
protected:
    void SetUp() override
    {
        Npacotes::CarregarPacote(QStringLiteral("VexaPkPb"));
        Npacotes::CarregarPacote(QStringLiteral("VexaPk"));
        TesteEsquema::SetUp();
        Inserir("EMPRESA", {{"CODIGOEMPRESA", 1}, {"NOMEEMPRESA", "Metalúrgica"}});
        Inserir("CFGEMPRESAPAT", {{"CODIGOEMPRESA", 1}, {"DATAINICIALEXERC", D(1, 1, 2026)},
                                  {"DATAFINALEXERC", D(31, 12, 2026)}});
    }

    // An item of account 201 with a header of its own (or the given one),
    // registered on the day, with one allocation row of each kind.
    static void Item(qint64 codigo, const QDate &data, double valor, const QVariant &origem = NuloInteiro,
                     qint64 cabecalho = 0, int tipo = 1)
    {
        const TItemTeste item = cabecalho ? TItemTeste::Gravado(cabecalho)
                                          : TItemTeste(codigo, {{"TIPOPATRIMONIO", tipo}, {"DATALCTOPAT", data},
                                                                {"QUANTIDADE", 1}, {"VALORPATRIMONIO", valor}});
        item.Alocacao(codigo, {{"CODIGOESTAB", 1}, {"CONTACTB", 201}, {"NUMEROITEM", codigo}, {"DATALCTOPAT", data},
                               {"QUANTIDADE", 1}, {"VALORPATRIMONIO", valor}, {"CODIGOUSUARIO", 3},
                               {"CODIGOPATRIMONIOOBJCTBORI", origem}});
        for (const auto &[tabela, dimensao] : {std::pair{"PATRIMONIOOBJCCUSTO", "CODIGOCENTROCUSTO"},
                                               std::pair{"PATRIMONIOOBJLFISICO", "CODIGOLOCALFISICO"}})
            Inserir(QLatin1String(tabela), {{"CODIGOEMPRESA", 1}, {"CODIGOPATRIMONIOOBJCTB", codigo}, {dimensao, 5},
                                            {"DATALCTOPAT", data}, {"QUANTIDADE", 1}, {"VALORPATRIMONIO", valor}});
    }

    static void Baixa(qint64 item, int seq, double disponivel, double baixado)
    {
        Inserir("PATRIMONIOOBJBAIXA", {{"CODIGOEMPRESA", 1}, {"CODIGOESTAB", 1}, {"CODIGOPATRIMONIOOBJCTB", item},
                                       {"CONTACTB", 201}, {"SEQ", seq}, {"TIPOBAIXA", 1}, {"DATABAIXA", D(1, 6, 2026)},
                                       {"QUANTIDADE", 1}, {"VALORPATRIMONIO", disponivel}, {"VALORBAIXA", baixado},
                                       {"BAIXA", 2}});
    }

    static TParametros Parametros(const TParametros &mais = {})
    {
        return TParametros{{QStringLiteral("pCodigoEmpresa"), QStringLiteral("1")},
                           {QStringLiteral("pDataInicial"), QStringLiteral("01/01/2026")},
                           {QStringLiteral("pDataFinal"), QStringLiteral("31/12/2026")}}
               + mais;
    }

    // The status and the message tree of a run answered "Sim".
    static std::string Rodar(const TParametros &p, bool pergunta = true)
    {
        Respostas r;
        if (pergunta)
            r.Esperar(PerguntaItens, 0);
        const auto e = ExecutarPorNome(LimparItensClasse, p);
        return QString(QString::number(e.Status) + QLatin1Char('\n') + e.Erro + e.Mensagens).trimmed().toStdString();
    }
};

} // namespace

// The walk from the highest code down, one case per line: the list (code,
// origin), the rows derived from each origin in the whole company, the charged
// items, and what happens to each item of the list.
TEST(LimparItensDecisao, DerivadosEApuradosGuardamOItem)
{
    using M = TLimpar::TMotivo;
    struct TCaso {
        std::vector<TLimpar::TItem> Lista;
        QHash<qint64, int> Derivados;
        QSet<qint64> Apurados;
        std::vector<M> Esperado;
        QMultiHash<qint64, qint64> Fontes = {};
    };
    const TCaso casos[] = {
        // Origin and derived both listed: the derived first, then the origin.
        {{{11, 0, 0, 10}, {10, 0, 0, 0}}, {{10, 1}}, {}, {M::Excluir, M::Excluir}},
        // The derived one is not listed: the origin stays.
        {{{10, 0, 0, 0}}, {{10, 1}}, {}, {M::GeraItens}},
        // A charged derived item keeps its origin as well.
        {{{11, 0, 0, 10}, {10, 0, 0, 0}}, {{10, 1}}, {11}, {M::Apurado, M::GeraItens}},
        // Two derived, one of them kept: the origin stays.
        {{{12, 0, 0, 10}, {10, 0, 0, 0}}, {{10, 2}}, {}, {M::Excluir, M::GeraItens}},
        // Derived and charged: the derived test comes first.
        {{{10, 0, 0, 0}}, {{10, 1}}, {10}, {M::GeraItens}},
        // 20 merged from 10 and 11: listed, it goes first and releases 10; 11 is
        // also the origin of 12, which stays.
        {{{20, 0, 0, 0}, {11, 0, 0, 0}, {10, 0, 0, 0}}, {{10, 1}, {11, 2}}, {}, {M::Excluir, M::GeraItens, M::Excluir},
         {{20, 10}, {20, 11}}},
    };
    for (const TCaso &c : casos)
        EXPECT_EQ(TLimpar::Decidir(c.Lista, c.Derivados, c.Apurados, c.Fontes), c.Esperado);
}

TEST_F(LimparItens, ExcluiDerivadoAntesDaOrigemEVarreCabecalhos)
{
    Item(10, D(5, 1, 2026), 1000);
    Item(11, D(5, 2, 2026), 600, 10);                 // remainder of 10: both go
    Item(20, D(5, 1, 2026), 800);
    Item(21, D(5, 1, 2027), 300, 20);                 // outside the dates: 20 stays
    Item(30, D(5, 3, 2026), 900);                     // charged from a later month on: stays
    Inserir("PATRIMONIOENCCTB", {{"CODIGOEMPRESA", 1}, {"CODIGOPATRIMONIOOBJCTB", 30}, {"CONTACTB", 201},
                                 {"DATAINICIAL", D(1, 4, 2026)}, {"DATAFINAL", D(30, 4, 2026)}, {"VALORENCARGO", 7.5}});
    Item(40, D(5, 4, 2026), 100);
    Item(41, D(5, 4, 2025), 100, NuloInteiro, 40);    // shares header 40 and is out of the dates
    Item(50, D(5, 5, 2026), 200);
    TItemTeste(99, {{"DATALCTOPAT", D(1, 1, 2020)}, {"QUANTIDADE", 1}, {"VALORPATRIMONIO", 1}});   // an orphan
    Baixa(50, 1, 200, 50);
    Inserir("PATRIMONIOOBJPERC", {{"CODIGOEMPRESA", 1}, {"CODIGOPATRIMONIOOBJCTB", 50}, {"DATAINICIAL", D(1, 5, 2026)},
                                  {"DATAFINAL", D(31, 12, 2026)}, {"PERCENTUAL", 20}});
    Inserir("LCTOBEM", {{"CODIGOEMPRESA", 1}, {"CHAVELCTOBEM", 1}, {"CODIGOESTAB", 1}, {"CODIGOPATRIMONIOOBJCTB", 50}});
    Item(60, D(5, 6, 2026), 250);
    Item(61, D(5, 1, 2027), 250);                     // merged from 60, outside the dates: 60 stays
    Inserir("PATRIMONIOOBJGRUPO", {{"CODIGOEMPRESA", 1}, {"CODIGOPATRIMONIOOBJCTB", 61}, {"CODIGOPATRIMONIOOBJCTBORI", 60}});

    EXPECT_EQ(Rodar(Parametros()),
              "0\nAviso: Não foi possível deletar o item: 60 pois ele gera itens apartir dele que não serão deletados!\n"
              "Aviso: Não foi possível deletar o item: 30 pois já existe apuração para este bem!\n"
              "Aviso: Não foi possível deletar o item: 20 pois ele gera itens apartir dele que não serão deletados!\n"
              "Confirmação: Operação concluída com sucesso!\n"
              "  Confirmação: Itens deletados: 4\n"
              "  Confirmação: Objetos perdidos deletados: 1");
    EXPECT_EQ(Linhas(ItensRestantes), "20\n21\n30\n41\n60\n61");
    EXPECT_EQ(Linhas("select CODIGOPATRIMONIOOBJ from PATRIMONIOOBJ order by 1"), "20\n21\n30\n40\n60\n61");
    for (const char *tabela : {"PATRIMONIOOBJCCUSTO", "PATRIMONIOOBJLFISICO"})
        EXPECT_EQ(Linhas(QStringLiteral("select CODIGOPATRIMONIOOBJCTB from %1 order by 1").arg(QLatin1String(tabela))),
                  "20\n21\n30\n41\n60\n61");
    EXPECT_EQ(Linhas("select CODIGOPATRIMONIOOBJCTB, CODIGOPATRIMONIOOBJCTBORI from PATRIMONIOOBJGRUPO"), "61|60");
    EXPECT_EQ(Linhas("select count(*) from PATRIMONIOOBJBAIXA"), "0");
    EXPECT_EQ(Linhas("select count(*) from PATRIMONIOOBJPERC"), "0");
    EXPECT_EQ(Linhas("select CHAVELCTOBEM, CODIGOPATRIMONIOOBJCTB from LCTOBEM"), "1|null");
    EXPECT_EQ(Linhas("select count(*) from PATRIMONIOENCCTB"), "1");
}

// A write-off records the value available before it: 1,000.00 with 400.00
// written off is still active, 1,000.00 with 600.00 + 400.00 is written off.
TEST_F(LimparItens, AtivosEBaixadosPeloValorBaixado)
{
    struct TCaso {
        const char *Situacao, *Tipo;
        const char *Restam;
    };
    const TCaso casos[] = {
        {"0", "0", ""},
        {"1", "0", "2"},
        {"2", "0", "1\n3"},
        {"0", "2", "1\n2"},
    };
    for (const TCaso &c : casos) {
        Sql("delete from PATRIMONIOOBJBAIXA");
        Sql("delete from PATRIMONIOOBJCTB");
        Sql("delete from PATRIMONIOOBJ");
        Item(1, D(5, 1, 2026), 1000);
        Baixa(1, 1, 1000, 400);
        Item(2, D(5, 1, 2026), 1000);
        Baixa(2, 1, 1000, 600);
        Baixa(2, 2, 400, 400);
        Item(3, D(5, 1, 2026), 500, NuloInteiro, 0, 2);
        EXPECT_EQ(Rodar(Parametros({{QStringLiteral("pSituacao"), QLatin1String(c.Situacao)},
                                    {QStringLiteral("pTipo"), QLatin1String(c.Tipo)}}))
                      .substr(0, 2),
                  "0\n")
            << c.Situacao << c.Tipo;
        EXPECT_EQ(Linhas(ItensRestantes), QLatin1String(c.Restam)) << c.Situacao << c.Tipo;
    }
}

TEST_F(LimparItens, FiltrosTipadosNuncaColados)
{
    Item(1, D(5, 1, 2026), 1000);
    Item(2, D(5, 1, 2026), 300);
    const auto valor = [](const char *minimo, const char *maximo) {
        return Parametros({{QStringLiteral("pValorMinimo"), QLatin1String(minimo)},
                           {QStringLiteral("pValorMaximo"), QLatin1String(maximo)}});
    };
    EXPECT_EQ(Rodar(valor("1 or 1=1", " "), false), "1\nErro: Valor inválido no parâmetro \"Valor Mínimo\": 1 or 1=1");
    EXPECT_EQ(Rodar(valor("2000", "100")),
              "1\nErro: Não foram encontrados itens com estes filtros! Processo Cancelado!");
    EXPECT_EQ(Rodar(Parametros({{QStringLiteral("pCodigoUsuario"), QStringLiteral("4")}})),
              "1\nErro: Não foram encontrados itens com estes filtros! Processo Cancelado!");
    EXPECT_EQ(Rodar(Parametros({{QStringLiteral("pContaCtb"), QStringLiteral("1;201) or (1=1")}}), false).substr(0, 2),
              "1\n");
    {
        // The job executor answers no question.
        Nmodos::TnGuardaModos guarda;
        Nmodos::DefinirModo(QStringLiteral("jobs"));
        const std::string r = Rodar(Parametros(), false);
        EXPECT_NE(r.find(PerguntaItens.toStdString()), std::string::npos) << r;
    }
    EXPECT_EQ(Linhas(ItensRestantes), "1\n2");
    EXPECT_EQ(Rodar(valor("500", " ")), "0\nConfirmação: Operação concluída com sucesso!\n  Confirmação: Itens deletados: 1");
    EXPECT_EQ(Rodar(Parametros({{QStringLiteral("pCodigoUsuario"), QStringLiteral("3")},
                                {QStringLiteral("pContaCtb"), QStringLiteral("201")}})),
              "0\nConfirmação: Operação concluída com sucesso!\n  Confirmação: Itens deletados: 1");
    EXPECT_EQ(Linhas(ItensRestantes), "");
}

// A database error in the last statement undoes the whole clearing.
TEST_F(LimparItens, FalhaNaVarreduraDesfazTudo)
{
    Item(10, D(5, 1, 2026), 1000);
    TItemTeste(99, {{"DATALCTOPAT", D(1, 1, 2020)}, {"QUANTIDADE", 1}, {"VALORPATRIMONIO", 1}});
    FalharEscrita(QStringLiteral("PATRIMONIOOBJ"), QStringLiteral("delete"),
                  QStringLiteral("old.CODIGOPATRIMONIOOBJ = 99"));
    const std::string r = Rodar(Parametros());
    EXPECT_EQ(r.rfind("1\nErro: Operação cancelada! Não foi possível efetuar a operação!\r\n", 0), 0u) << r;
    EXPECT_NE(r.find("falha simulada"), std::string::npos) << r;
    EXPECT_NE(r.find("\r\nProblemas ao limpar objetos perdidos:\r\ndelete from PATRIMONIOOBJ where"), std::string::npos)
        << r;
    EXPECT_EQ(Linhas(ItensRestantes), "10");
    EXPECT_EQ(Linhas("select CODIGOPATRIMONIOOBJ from PATRIMONIOOBJ order by 1"), "10\n99");
    EXPECT_EQ(Linhas("select count(*) from PATRIMONIOOBJCCUSTO"), "1");
}
