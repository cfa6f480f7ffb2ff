// Allocations of an asset: the proposals of a new row, the refusals of a save
// and of an edit in their order, the question on a difference from the asset's
// value, and the charges and credits regenerated after a save or a delete.

#include "EnErro.h"
#include "Nmodos.h"
#include "Npacotes.h"
#include "Nutildb.h"
#include "TnUtilCFGPat.h"
#include "Nutilform.h"
#include "TnClientDataSet.h"
#include "TnDMClientDataSet.h"
#include "TnField.h"
#include "TnSelecao.h"
#include "VexaDMPATBEMCONTACONTABIL_U.h"
#include "VexaTestBens.h"
#include "VexaTestEsquema.h"
#include "VexaTestKit.h"
#include "VexaTestRespostas.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <gtest/gtest.h>

using namespace VexaTest;

namespace {

const QString MENORES = QStringLiteral("O valores lançados são menores que o valor total do Bem! Confirma valores?");

class Alocacao : public TesteEsquema {
protected:
    void SetUp() override
    {
        TesteEsquema::SetUp();
        Inserir("CFGEMPRESAPAT", {{"CODIGOEMPRESA", 1}, {"DATAINICIALEXERC", D(1, 1, 2024)},
                                  {"DATAFINALEXERC", D(31, 12, 2024)}, {"TIPOCONTABILIZACAO", 1}});
        // 201 analytic, 200 synthetic.
        Inserir("PLANOESPEC", {"CODIGOEMPRESA", "CONTACTB", "CLASSIFCONTA", "TIPOCONTA", "CONTAIMOB"},
                {{1, 200, "1.2", 1, "1"}, {1, 201, "1.2.1", 2, "1"}});
        // The branches the allocations are stored on.
        Inserir("ESTAB", {"CODIGOEMPRESA", "CODIGOESTAB", "NOMEESTAB", "APELIDOESTAB"},
                {{1, 1, "Matriz", "MATRIZ"}, {1, 2, "Filial", "FILIAL"}});
        Bem(1, 1000.00, 4, D(10, 1, 2024));
        Nutildb::DefinirValorGerador(QStringLiteral("GEN_CODIGOBEMCONTACONTABIL"), 100);
        Selecao().SetCodigoEmpresa(1);
        Abrir(1);
    }
    static void SetUpTestSuite()
    {
        // The account lookup comes with the suite's stand-ins, which the programs always load.
        Npacotes::CarregarPacote(QStringLiteral("VexaSvcSuite"));
    }
    void TearDown() override
    {
        FDm.reset();
        Selecao().LimparEmpresa();
        TesteEsquema::TearDown();
    }

    static void Bem(qint64 codigo, double valor, double quantidade, const QDate &aquisicao)
    {
        TBemTeste(codigo, {{"VALOR", valor}, {"QUANTIDADE", quantidade}, {"DATAAQUISICAO", aquisicao}});
    }
    static void Gravada(qint64 codigo, qint64 bem, double valor, double quantidade, const QDate &inicio,
                        qint64 origem = 0)
    {
        TBemTeste::Gravado(bem).Alocacao(codigo, {{"CODIGOESTAB", 1}, {"CONTACTB", 201}, {"DATAINICIAL", inicio},
                                                  {"QUANTIDADE", quantidade}, {"VALOR", valor},
                                                  {"VALORSOCIETARIO", valor}, {"CODIGOORIGEM", origem}});
    }
    // A fiscal configuration at 10% a year; 0.5% would run past the engine's horizon of 100 years.
    static void Configuracao(qint64 bem, double taxa = 10)
    {
        TBemTeste::Gravado(bem).Livro(bem * 10, {{"TIPODEPRECIACAO", 1}, {"TIPOCONFIGURACAO", 1},
                                                 {"DATAINICIAL", D(10, 1, 2024)}, {"PERCENTUALENCARGO", taxa}});
    }
    void Abrir(qint64 bem)
    {
        FDm = Nutilform::CriarDMNovo(QStringLiteral("TVexaDMPATBEMCONTACONTABIL"));
        Dm()->CarregarInfoLancamentoBemBanco(bem);
        Dm()->Abrir();
    }
    TVexaDMPATBEMCONTACONTABIL *Dm() { return static_cast<TVexaDMPATBEMCONTACONTABIL *>(FDm.get()); }
    TnClientDataSet *Cds() { return Dm()->nClientDataSet(); }
    TnField *F(const char *nome) { return Cds()->FieldByName(QLatin1String(nome)); }
    // A new row, not posted.
    void Nova(double valor, double quantidade, const QDate &inicio, qint64 conta = 201)
    {
        Cds()->Append();
        F("CODIGOESTAB")->SetAsInteger(1);
        F("CONTACTB")->SetAsLargeInt(conta);
        F("DATAINICIAL")->SetAsDate(inicio);
        F("QUANTIDADE")->SetAsFloat(quantidade);
        F("VALOR")->SetAsFloat(valor);
    }
    // The allocations and the charges.
    static QString Estado()
    {
        return Linhas("select * from PATBEMCONTACONTABIL order by 1")
               + Linhas("select * from PATENCCONTACONTABIL order by 1");
    }
    static qint64 Encargos(qint64 bem)
    {
        return Valor("select count(*) from PATENCCONTACONTABIL where CODIGOBEM = :B", {bem}).toLongLong();
    }

    Respostas FRespostas;
    TnDMPtr FDm;
};

} // namespace

TEST_F(Alocacao, PropostasDaNovaLinha)
{
    // First allocation: the acquisition date, the whole quantity, the whole value.
    Cds()->Append();
    for (const char *campo : {"DATAINICIAL", "QUANTIDADE", "VALOR"})
        Dm()->EntrarCampo(QLatin1String(campo));
    EXPECT_EQ(F("DATAINICIAL")->AsDate(), D(10, 1, 2024));
    EXPECT_EQ(F("QUANTIDADE")->AsFloat(), 4);
    EXPECT_DOUBLE_EQ(F("VALOR")->AsFloat(), 1000.00);
    // A typed quantity gives its share of the value; a filled field keeps its value.
    F("QUANTIDADE")->SetAsFloat(3);
    F("VALOR")->Clear();
    Dm()->EntrarCampo(QStringLiteral("VALOR"));
    EXPECT_DOUBLE_EQ(F("VALOR")->AsFloat(), 750.00);
    Dm()->EntrarCampo(QStringLiteral("QUANTIDADE"));
    EXPECT_EQ(F("QUANTIDADE")->AsFloat(), 3);
    Cds()->Cancel();

    // An asset without quantity: the value not yet allocated.
    Bem(2, 1000.00, 0, D(10, 1, 2024));
    Gravada(1, 2, 400.00, 0, D(10, 1, 2024));
    Abrir(2);
    Cds()->Append();
    Dm()->EntrarCampo(QStringLiteral("VALOR"));
    Dm()->EntrarCampo(QStringLiteral("QUANTIDADE"));
    EXPECT_DOUBLE_EQ(F("VALOR")->AsFloat(), 600.00);
    EXPECT_TRUE(F("QUANTIDADE")->IsNull());
    Cds()->Cancel();
}

TEST_F(Alocacao, RecusasAoGravar)
{
    struct TCaso {
        const char *Nome;
        double Valor;
        QDate Inicio;
        qint64 Conta;
        TErro Esperado;
    };
    const QString contaInvalida =
        QStringLiteral("Conta contábil inválida!\n\rA conta contábil informada deve ser do tipo analítica!");
    const QList<TCaso> casos = {
        {"um dia após a aquisição", 1000, D(11, 1, 2024), 201,
         Erro(QStringLiteral("A data inicial deve ser igual a data de aquisição do Bem!"))},
        {"valor zero", 0, D(10, 1, 2024), 201, Erro(QStringLiteral("Valor do item deve ser maior que zero."), "VALOR")},
        {"conta sintética", 1000, D(10, 1, 2024), 200, Erro(contaInvalida, "CONTACTB")},
        {"conta inexistente", 1000, D(10, 1, 2024), 999, Erro(contaInvalida, "CONTACTB")},
    };
    for (const TCaso &c : casos) {
        Nova(c.Valor, 4, c.Inicio, c.Conta);
        EXPECT_EQ(ErroDe([&] { Cds()->Post(); }), c.Esperado) << c.Nome;
        Cds()->Cancel();
    }

    // Without an acquisition date (a master asset not saved with one) any start date passes.
    Dm()->PrepararDetalhe(1, 1, 1, 0, QDate(), 4, 1000.00);
    Nova(1000, 4, D(3, 3, 2023));
    EXPECT_EQ(ErroDe([&] { Cds()->Post(); }), SemErro);
    EXPECT_EQ(Valor("select count(*) from PATBEMCONTACONTABIL where CODIGOBEM = 1").toInt(), 1);
}

TEST_F(Alocacao, RecusasAoAlterar)
{
    Gravada(1, 1, 1000.00, 4, D(10, 1, 2024));
    Gravada(2, 1, 0.01, 0, D(1, 6, 2024), 1);
    Dm()->Abrir();
    const QString gerada = QStringLiteral("Não é permitido alterar as informações de alocações geradas automaticamente!");
    ASSERT_TRUE(Cds()->Locate(QStringLiteral("CODIGOBEMCONTACONTABIL"), 2));
    EXPECT_EQ(ErroDe([&] { Cds()->Edit(); }), Erro(gerada));

    // Posted periods after the start date refuse an edit only of a configured asset.
    Inserir("PATPERIODOCONTABILIZADO", {{"CODIGOEMPRESA", 1}, {"CODIGOESTAB", 1}, {"DATAINICIAL", D(1, 2, 2024)},
                                        {"DATAFINAL", D(29, 2, 2024)}});
    ASSERT_TRUE(Cds()->Locate(QStringLiteral("CODIGOBEMCONTACONTABIL"), 1));
    Cds()->Edit();
    F("CONTACTB")->SetAsLargeInt(201);
    EXPECT_EQ(ErroDe([&] { Cds()->Post(); }), SemErro);
    Configuracao(1);
    Cds()->Edit();
    F("VALORSOCIETARIO")->SetAsFloat(900);
    EXPECT_EQ(ErroDe([&] { Cds()->Post(); }),
              Erro(QStringLiteral("Não é permitido alterar a alocação pois existem períodos contabilizados!")));
    Cds()->Cancel();

    // Any movement of the asset comes first, even on a generated row.
    Bem(3, 10, 1, D(10, 1, 2024));
    Inserir("PATAGLUTINACAO", {{"CODIGOAGLUTINACAO", 1}, {"CODIGOBEM", 1}, {"CODIGOBEMAGLUTINADO", 3},
                               {"DATAAGLUTINACAO", D(1, 6, 2024)}});
    const TErro movimento = Erro(QStringLiteral(
        "Não é possível alterar as informações pois o bem possui movimentações após a data inicial da alocação."));
    for (qint64 codigo : {1, 2}) {
        ASSERT_TRUE(Cds()->Locate(QStringLiteral("CODIGOBEMCONTACONTABIL"), codigo));
        EXPECT_EQ(ErroDe([&] { Cds()->Edit(); }), movimento) << codigo;
    }
}

// A month posted between the post and the write (the change log written later,
// as the web modes write it) is seen when the row is written, under the charge lock.
TEST_F(Alocacao, MesContabilizadoAntesDaGravacaoRecusaAAlteracao)
{
    Gravada(1, 1, 1000.00, 4, D(10, 1, 2024));
    Configuracao(1);
    Dm()->OnLine = false;
    Dm()->Abrir();
    Cds()->Edit();
    F("VALORSOCIETARIO")->SetAsFloat(900);
    Cds()->Post();
    Inserir("PATPERIODOCONTABILIZADO", {{"CODIGOEMPRESA", 1}, {"CODIGOESTAB", 1}, {"DATAINICIAL", D(1, 2, 2024)},
                                        {"DATAFINAL", D(29, 2, 2024)}});
    EXPECT_EQ(ErroDe([&] { Dm()->Gravar(); }).Mensagem,
              QStringLiteral("Não é permitido alterar a alocação pois existem períodos contabilizados!"));
    EXPECT_EQ(Valor("select VALORSOCIETARIO from PATBEMCONTACONTABIL where CODIGOBEMCONTACONTABIL = 1").toDouble(),
              1000.0);
}

// An allocation added to or deleted from a configured asset rewrites its
// branch's charges from its start, as an edit does: a month posted there
// refuses it and nothing changes; another branch's posted month does not.
TEST_F(Alocacao, InclusaoEExclusaoRecusadasNoMesContabilizadoDoEstab)
{
    Configuracao(1);
    Nova(1000, 4, D(10, 1, 2024));
    Cds()->Post();
    ASSERT_GT(Encargos(1), 0);
    Inserir("PATPERIODOCONTABILIZADO", {{"CODIGOEMPRESA", 1}, {"CODIGOESTAB", 1}, {"DATAINICIAL", D(1, 2, 2024)},
                                        {"DATAFINAL", D(29, 2, 2024)}});
    const QString antes = Estado();
    const TErro contabilizada =
        Erro(QStringLiteral("Não é permitido alterar a alocação pois existem períodos contabilizados!"));
    EXPECT_EQ(ErroDe([&] { Cds()->Delete(); }), contabilizada);
    FRespostas.Esperar(QStringLiteral("O valores lançados são maiores que o valor total do Bem! Confirma valores?"), 0);
    Nova(500, 0, D(10, 1, 2024));
    EXPECT_EQ(ErroDe([&] { Cds()->Post(); }), contabilizada);
    Cds()->Cancel();
    EXPECT_EQ(Estado(), antes);

    Sql("update PATPERIODOCONTABILIZADO set CODIGOESTAB = 2");
    ASSERT_TRUE(Cds()->Locate(QStringLiteral("CODIGOBEMCONTACONTABIL"),
                              Valor("select min(CODIGOBEMCONTACONTABIL) from PATBEMCONTACONTABIL")));
    EXPECT_EQ(ErroDe([&] { Cds()->Delete(); }), SemErro);
    EXPECT_EQ(Encargos(1), 0);
}

// An edit that moves an allocation to another branch rewrites the charges it
// left behind too: a month posted in the branch it leaves refuses it.
TEST_F(Alocacao, MudancaDeEstabRecusadaNoMesContabilizadoDoEstabQueDeixa)
{
    Configuracao(1);
    Nova(1000, 4, D(10, 1, 2024));
    Cds()->Post();
    Inserir("PATPERIODOCONTABILIZADO", {{"CODIGOEMPRESA", 1}, {"CODIGOESTAB", 1}, {"DATAINICIAL", D(1, 2, 2024)},
                                        {"DATAFINAL", D(29, 2, 2024)}});
    const QString antes = Estado();
    Cds()->Edit();
    F("CODIGOESTAB")->SetAsInteger(2);
    EXPECT_EQ(ErroDe([&] { Cds()->Post(); }),
              Erro(QStringLiteral("Não é permitido alterar a alocação pois existem períodos contabilizados!")));
    if (Cds()->State() != dsBrowse)
        Cds()->Cancel();
    EXPECT_EQ(Estado(), antes);
}

TEST_F(Alocacao, DiferencaDoValorDoBem)
{
    // 900.00 of 1000.00: "Não" keeps the row in insert with the focus on the branch.
    FRespostas.Esperar(MENORES, 1);
    Nova(900, 4, D(10, 1, 2024));
    EXPECT_EQ(ErroDe([&] { Cds()->Post(); }), Abortado());
    EXPECT_EQ(Cds()->State(), dsInsert);
    ASSERT_TRUE(Dm()->CampoSelecionado());
    EXPECT_EQ(Dm()->CampoSelecionado()->FieldName().toUpper(), QStringLiteral("CODIGOESTAB"));
    // "Sim" stores it; closing asks again.
    FRespostas.Esperar(MENORES, 0);
    Cds()->Post();
    EXPECT_FALSE(Dm()->PodeFecharCadastro());
    FRespostas.Esperar(MENORES, 1);
    EXPECT_FALSE(Dm()->onCloseQueryEvent());
    FRespostas.Esperar(QStringLiteral("O valores lançados são maiores que o valor total do Bem! Confirma valores?"), 0);
    Nova(100.01, 0, D(10, 1, 2024));
    Cds()->Post();

    // Values that agree to the cent close without a question.
    Bem(2, 1000.00, 1, D(10, 1, 2024));
    Gravada(1, 2, 999.999999, 1, D(10, 1, 2024));
    Abrir(2);
    EXPECT_TRUE(Dm()->PodeFecharCadastro());
    EXPECT_TRUE(Dm()->onCloseQueryEvent());
}

TEST_F(Alocacao, EncargosRegeradosAoGravarEExcluir)
{
    Configuracao(1);
    Nova(1000, 4, D(10, 1, 2024));
    Cds()->Post();
    const qint64 gerados = Encargos(1);
    EXPECT_GT(gerados, 0);
    EXPECT_EQ(Valor("select count(distinct CONTACTB) from PATENCCONTACONTABIL where CODIGOBEM = 1").toInt(), 1);

    // The deleted allocation's charges go with it.
    Cds()->Delete();
    EXPECT_EQ(Encargos(1), 0);

    // A failing regeneration (a schedule past the engine's horizon) goes back
    // with the row it follows: neither the allocation added or edited nor the
    // charges change.
    const struct {
        const char *Nome;
        qint64 Bem;
        bool Alterar;
    } casos[] = {{"inclusão", 2, false}, {"alteração", 3, true}};
    for (const auto &c : casos) {
        Bem(c.Bem, 1000.00, 1, D(10, 1, 2024));
        Configuracao(c.Bem, 0.5);
        TBemTeste::Gravado(c.Bem).Encargo(c.Bem, {{"CODIGOESTAB", 1}, {"CONTACTB", 201}, {"DATAINICIAL", D(1, 1, 2024)},
                                                  {"DATAFINAL", D(31, 1, 2024)}, {"VALOR", 5.0}, {"TIPOENCARGO", 1},
                                                  {"TIPODEPRECIACAO", 1}});
        if (c.Alterar)
            Gravada(c.Bem * 10, c.Bem, 1000.00, 1, D(10, 1, 2024));
        Abrir(c.Bem);
        if (c.Alterar) {
            Cds()->Edit();
            F("VALORSOCIETARIO")->SetAsFloat(900);
        } else {
            Nova(1000, 1, D(10, 1, 2024));
        }
        const auto estado = [&c]() -> QString {
            return Linhas("select CODIGOBEMCONTACONTABIL, VALOR, VALORSOCIETARIO from PATBEMCONTACONTABIL "
                          "where CODIGOBEM = :B order by 1",
                          {c.Bem})
                   + Linhas("select CODIGOENCCONTACONTABIL, VALOR from PATENCCONTACONTABIL where CODIGOBEM = :B",
                            {c.Bem});
        };
        const QString antes = estado();
        const TErro erro = ErroDe([&] { Cds()->Post(); });
        EXPECT_TRUE(erro.Mensagem.startsWith(QStringLiteral("Problemas ao regerar encargos: ")))
            << c.Nome << ": " << erro.Mensagem.toStdString();
        EXPECT_EQ(estado().toStdString(), antes.toStdString()) << c.Nome;
    }
}

// The PIS/COFINS credits are split by the allocations' branches: a saved
// allocation brings the instalments of the asset's rule, in its branch.
TEST_F(Alocacao, CreditosRegeradosAoGravar)
{
    Inserir("PATCFGDACON", {{"CODIGOBEM", 1}, {"SEQ", 1}, {"TIPODACONCREDITO", 2}, {"DATAINICIAL", D(10, 1, 2024)},
                            {"BASECALCULO", 1200.0}, {"VALOROPERACAO", 1200.0}, {"CDSITUATRIBUTPIS", 50},
                            {"CDSITUATRIBUTCOFINS", 50}});
    Nova(1000, 4, D(10, 1, 2024));
    Cds()->Post();
    EXPECT_EQ(Linhas("select count(*), min(CODIGOESTAB), max(CODIGOESTAB), sum(QUOTAMENSAL) from PATCREDITODACON "
                     "where CODIGOBEM = 1"),
              "12|1|1|1200");
}

TEST_F(Alocacao, ImportacaoRegeraCadaBem)
{
    Bem(2, 500.00, 1, D(10, 1, 2024));
    Configuracao(1);
    Configuracao(2);
    auto linha = [](qint64 bem, double valor) {
        return QVariantMap{{"CODIGOEMPRESA", 1},  {"CODIGOBEM", bem},          {"CODIGOESTAB", 1},
                           {"CONTACTB", 201},     {"DATAINICIAL", D(10, 1, 2024)}, {"QUANTIDADE", 1},
                           {"VALOR", valor}};
    };
    EXPECT_EQ(TnDMClientDataSet::ImportarRegistros(QStringLiteral("TVexaDMPATBEMCONTACONTABIL"),
                                                   {linha(1, 1000.00), linha(2, 500.00)}),
              2);
    EXPECT_GT(Encargos(1), 0);
    EXPECT_GT(Encargos(2), 0);
}

TEST_F(Alocacao, WebSelecaoEConfiguracao)
{
    Sql("update CFGEMPRESAPAT set UTILCENTROCUSTO = '1'");
    ControlePat().Refresh();
    ControlePat().SetCodigoEmpresa(1);
    const QJsonObject json = QJsonDocument::fromJson(Dm()->PegarJsonConfigExtra().toUtf8()).object();
    EXPECT_EQ(json.value(QStringLiteral("UtilizaCentroCusto")), QJsonValue(true));
    EXPECT_EQ(json.value(QStringLiteral("UtilizaLocalFisico")), QJsonValue(false));
    EXPECT_EQ(Dm()->PegarVerificaSelecao(), QStringLiteral("CODIGOEMPRESA;CODIGOBEM"));
    Nmodos::DefinirFlag(TnFlagModo::Cloud, true);
    EXPECT_EQ(Dm()->PegarVerificaSelecao(), QStringLiteral("CODIGOEMPRESA"));
    Nmodos::DefinirFlag(TnFlagModo::Cloud, false);
}
