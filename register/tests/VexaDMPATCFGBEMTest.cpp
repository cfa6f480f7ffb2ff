// Depreciation configurations: the checks of a save in their order, the asset's
// posting type kept in step with its books, the save's end dates and charges,
// the delete's checks and regeneration; the revaluation of the fair-value book.

#include "EnErro.h"
#include "EnField.h"
#include "NbloqueioBem.h"
#include "Nmenu.h"
#include "Nmodos.h"
#include "NutilWeb.h"
#include "Nutildb.h"
#include "Nutilform.h"
#include "TVexaDMControleContaCtb.h"
#include "TnClientDataSet.h"
#include "TnPowerParam.h"
#include "TnSelecao.h"
#include "TnTransacao.h"
#include "TnDMConexao.h"
#include "TVexaServicos.h"
#include "VexaDMPATCFGBEM_U.h"
#include "VexaServicoReavaliacao_U.h"
#include "VexaTestBens.h"
#include "VexaTestEsquema.h"
#include "VexaTestKit.h"
#include "VexaTestRespostas.h"

#include <QJsonObject>
#include <gtest/gtest.h>
#include <thread>

using VexaTest::D;
using VexaTest::Sql;
using VexaTest::Valor;

namespace {

// Fixture for every test below: a company with a 2024 fiscal year, asset 1 with one allocation and
// fiscal row 10 from 1 Feb 2024, asset 2 with neither, and a depreciation-configuration data
// module opened on asset 1 and kept in FDm.
class ConfiguracaoBem : public VexaTest::TesteEsquema {
protected:
    // Order matters: the schema comes first, then the stored rows, the generators and the selected
    // company, and only then the module, which loads the asset's posting info from those rows when
    // it opens.
    void SetUp() override
    {
        TesteEsquema::SetUp();
        // Company 1's fiscal year runs from 1 Jan to 31 Dec 2024, so the 2024 dates used by the
        // tests fall inside it.
        Sql("insert into CFGEMPRESAPAT (CODIGOEMPRESA, DATAINICIALEXERC, DATAFINALEXERC, TIPOCONTABILIZACAO) "
                 "values (1, :I, :F, 1)",
                 {D(1, 1, 2024), D(31, 12, 2024)});
        // Asset 1 has an allocation and a fiscal configuration; asset 2 has none.
        Bem(1, 1).Alocacao(1, {{"CODIGOESTAB", 1}, {"CONTACTB", 100}, {"VALOR", 1200}, {"VALORSOCIETARIO", 1200}});
        // Asset 2 is the case without an allocation: its saves compute end dates but no charges,
        // and its account gives no rate.
        Bem(2, 1);
        // Row 10 is fiscal (kind 1, configuration 1) from 1 Feb 2024; the edit, delete and
        // end-date tests locate it by this code.
        Cfg(10, 1, 1, 1, D(1, 2, 2024));
        // Rows the module creates take codes above 100, which is how the revaluation test picks
        // out the new row with CODIGOCFGBEM > 100.
        Nutildb::DefinirValorGerador(QStringLiteral("GEN_CODIGOCFGBEM"), 100);
        // Generated charge keys start at 1000, apart from the small keys the tests insert by hand
        // through Encargo.
        Nutildb::DefinirValorGerador(QStringLiteral("GEN_CODIGOENCCONTACONTABIL"), 1000);
        // Cleared again in TearDown, so no test inherits the selected company.
        Selecao().SetCodigoEmpresa(1);
        Abrir(1);
    }
    // Teardown runs in reverse: the module goes first, while the schema and the company selection
    // it may use still exist.
    void TearDown() override
    {
        FDm.reset();
        Selecao().LimparEmpresa();
        TesteEsquema::TearDown();
    }

    // The asset is acquired and incorporated on 10 Jan 2024 for 1200; the builder is returned so
    // callers can chain Alocacao.
    static VexaTest::TBemTeste Bem(qint64 codigo, int tipoLancamento)
    {
        return VexaTest::TBemTeste(codigo, {{"DATAAQUISICAO", D(10, 1, 2024)}, {"DATAINCORPORACAO", D(10, 1, 2024)},
                                            {"QUANTIDADE", 1}, {"VALOR", 1200}, {"DESCRISAO", "Bem"},
                                            {"TIPOLANCAMENTOCONTABIL", tipoLancamento}});
    }
    // Writes a book row straight to the table, past the module's checks, with rate 10, life 60 and
    // corporate value 1200; a module already open must call Abrir again to show it.
    static void Cfg(qint64 codigo, qint64 bem, int tipo, int configuracao, const QDate &inicio)
    {
        VexaTest::TBemTeste::Gravado(bem).Livro(codigo, {{"TIPODEPRECIACAO", tipo}, {"TIPOCONFIGURACAO", configuracao},
                                                         {"DATAINICIAL", inicio}, {"PERCENTUALENCARGO", 10},
                                                         {"VIDAUTIL", 60}, {"VALORSOCIETARIO", 1200}});
    }
    // Each call builds a fresh module in FDm, dropping the previous one, and loads the asset's
    // posting info before opening so the dataset holds that asset's rows.
    void Abrir(qint64 bem)
    {
        FDm = Nutilform::CriarDMNovo(QStringLiteral("TVexaDMPATCFGBEM"));
        Dm()->CarregarInfoLancamentoBemBanco(bem);
        Dm()->Abrir();
    }
    // The cast relies on FDm being filled only by Abrir, which always creates this class.
    TVexaDMPATCFGBEM *Dm() { return static_cast<TVexaDMPATCFGBEM *>(FDm.get()); }
    TnClientDataSet *Cds() { return Dm()->nClientDataSet(); }
    TnField *F(const char *nome) { return Cds()->FieldByName(QLatin1String(nome)); }
    // A new row of the method, not posted.
    void Nova(int tipo, const QDate &inicio, int configuracao = 1)
    {
        Cds()->Append();
        F("TIPODEPRECIACAO")->SetAsInteger(tipo);
        F("TIPOCONFIGURACAO")->SetAsInteger(configuracao);
        F("DATAINICIAL")->SetAsDate(inicio);
        if (tipo == 1)
            F("PERCENTUALENCARGO")->SetAsFloat(10);
        else if (tipo == 4) {
            F("PRODUCAOMENSALUNIDADES")->SetAsFloat(50);
            F("PRODUCAOTOTALUNIDADES")->SetAsFloat(50);
        } else
            F("VIDAUTIL")->SetAsInteger(60);
    }
    // The refusal of posting the current row; empty when it was posted.
    QString Postar()
    {
        try {
            Cds()->Post();
            return QString();
        } catch (const EnErro &e) {
            // Cancelling drops the refused row, so the next Nova appends on a browsing dataset
            // instead of editing the failed one.
            Cds()->Cancel();
            return e.Mensagem();
        }
    }
    // Returns the refusal text, or an empty string once the row is deleted; unlike Postar, a
    // refused delete leaves the dataset as it was.
    QString Excluir(qint64 codigo)
    {
        // A missing code is only reported, and the delete still runs on whatever row is current.
        EXPECT_TRUE(Cds()->Locate(QStringLiteral("CODIGOCFGBEM"), codigo)) << codigo;
        try {
            Cds()->Delete();
            return QString();
        } catch (const EnErro &e) {
            return e.Mensagem();
        }
    }
    // Counts every charge row of the asset, whatever its kind.
    static qint64 Encargos(qint64 bem) { return Valor("select count(*) from PATENCCONTACONTABIL where CODIGOBEM = :B", {bem}).toLongLong(); }

    // Scripted answers: Esperar registers the question text and the index of the button to press,
    // and Recebidas keeps what was shown.
    VexaTest::Respostas FRespostas;
    TnDMPtr FDm;
};

} // namespace

// Each case would pass every check before the one it expects, so the message it gets shows that
// the checks run in this order.
TEST_F(ConfiguracaoBem, ValidacaoNaOrdem)
{
    Cfg(20, 1, 2, 1, D(1, 2, 2024));
    Cfg(21, 1, 2, 2, D(1, 2, 2024));
    // Reopened so the dataset also holds rows 20 and 21.
    Dm()->Abrir();
    // The corporate refusal names the menu action's label, so the expected text is built from the
    // same lookup.
    const QString societaria = QStringLiteral("Forma de Depreciação Societária já incluída para este Bem! Favor "
                                              "proceder alteração pela Rotina (")
                               + Nutilform::GetMenuAction(QStringLiteral("actTVexaDPCustoAtribuido")) + QStringLiteral(")!");
    struct TCaso {
        int Tipo, Configuracao;
        QDate Inicio;
        QString Mensagem;
    } casos[] = {
        {1, 1, D(1, 2, 2024), QStringLiteral("Existe uma configuração para esta forma de depreciação/Configuração na "
                                             "data informada!")},
        {1, 1, D(15, 1, 2024), QStringLiteral("Existe uma configuração para esta forma de depreciação em uma data "
                                              "superior a informada!")},
        {3, 1, D(1, 3, 2024), QStringLiteral("Só é permitido um tipo de configuração societária por bem!")},
        {3, 2, D(1, 3, 2024), QStringLiteral("Só é permitido uma configuração de valor justo por bem!")},
        {2, 1, D(1, 3, 2024), societaria},
    };
    // Each case is appended and posted on its own; a refusal cancels the row, so no case sees an
    // earlier one.
    for (const TCaso &c : casos) {
        Nova(c.Tipo, c.Inicio, c.Configuracao);
        EXPECT_EQ(Postar(), c.Mensagem) << c.Tipo << " " << c.Inicio.toString().toStdString();
    }

    // A change to the stored straight-line useful-life row finds the row itself.
    ASSERT_TRUE(Cds()->Locate(QStringLiteral("CODIGOCFGBEM"), 20));
    // Editing stored row 20 gives the same refusal as inserting a kind 2 row, so the check also
    // runs on edits and counts the edited row itself.
    Cds()->Edit();
    F("VIDAUTIL")->SetAsInteger(48);
    EXPECT_EQ(Postar(), societaria);

    // Units produced: the monthly estimate may not exceed the capacity.
    Sql("delete from PATCFGBEM where CODIGOCFGBEM in (20, 21)");
    // With rows 20 and 21 gone, only fiscal row 10 remains, so the corporate checks no longer
    // fire.
    Dm()->Abrir();
    Nova(4, D(1, 3, 2024));
    // A monthly estimate of 100 against a capacity of 50 is refused.
    F("PRODUCAOMENSALUNIDADES")->SetAsFloat(100);
    try {
        Cds()->Post();
        ADD_FAILURE() << "produção mensal maior que a capacidade aceita";
    } catch (const EnField &e) {
        EXPECT_EQ(e.NomeCampo(), QStringLiteral("PRODUCAOMENSALUNIDADES"));
        EXPECT_EQ(e.Mensagem(), QStringLiteral("A produção mensal estimada não pode ser maior que a capacidade de "
                                               "produção!"));
        // The failed post was not cancelled, so the row is still being inserted and can be posted
        // again once corrected.
        F("PRODUCAOMENSALUNIDADES")->SetAsFloat(50);
    }
    // A fiscal asset taking a corporate book is asked about its posting type first.
    FRespostas.Esperar(QStringLiteral("Bens com configuração de contabilização Normal só podem possuir uma "
                                      "configuração Normal. Deseja alterar o tipo de contabilização do bem para "
                                      "Fiscal/Societária?"),
                       0);
    EXPECT_EQ(Postar(), QString());
}

// A schedule that would run past the engine's horizon short of its base is
// refused on save, after the other checks.
TEST_F(ConfiguracaoBem, CronogramaAlemDoHorizonteRecusado)
{
    // Row 10 starts in February, so a March row passes the date checks and reaches the schedule
    // check, which comes after them.
    Nova(1, D(1, 3, 2024));
    F("PERCENTUALENCARGO")->SetAsFloat(0.01);
    EXPECT_EQ(Postar(), QStringLiteral("O cronograma de depreciação do bem 1 (adição 0) no livro fiscal passaria do "
                                       "limite de 1.200 meses (100 anos) sem chegar à base: revise a taxa, a vida útil "
                                       "ou a produção mensal."));
    // The refused row was cancelled, so a second March row with the default rate of 10 posts.
    Nova(1, D(1, 3, 2024));
    EXPECT_EQ(Postar(), QString());
}

// A fiscal row saved with its rate left empty takes the rate of the asset's
// account, as entering the field proposes it, before the required fields are
// checked; an asset whose account gives no rate (none: asset 2 has no
// allocation) is refused on the empty rate, for the user to type it.
TEST_F(ConfiguracaoBem, TaxaVaziaTomaADaContaNoPrimeiroGravar)
{
    // Account 100 is the one asset 1's allocation uses, so its 12.5 rate is what the save
    // proposes.
    Sql("insert into PLANOESPEC (CODIGOEMPRESA, CONTACTB, CLASSIFCONTA, DESCRCONTA, TIPOCONTA, TAXAENCARGO) "
        "values (1, 100, '1.2.3.01', 'Máquinas', 2, 12.5)");
    // Refreshed so the account controller reads the account inserted just above.
    ControleContaCtb().Refresh();
    Nova(1, D(1, 3, 2024));
    // Nova had filled in 10; clearing it leaves the rate empty for the save to take from the
    // account.
    F("PERCENTUALENCARGO")->Clear();
    EXPECT_EQ(Postar(), QString());
    EXPECT_EQ(Valor("select PERCENTUALENCARGO from PATCFGBEM where CODIGOBEM = 1 and DATAINICIAL = :D", {D(1, 3, 2024)})
                  .toDouble(),
              12.5);

    // Asset 2 has no allocation, hence no account to take a rate from.
    Abrir(2);
    Nova(1, D(1, 3, 2024));
    F("PERCENTUALENCARGO")->Clear();
    EXPECT_EQ(Postar(), QStringLiteral("O campo 'Percentual de Encargo' deve ser informado!"));
    // The refusal left nothing stored for asset 2.
    EXPECT_EQ(Valor("select count(*) from PATCFGBEM where CODIGOBEM = 2").toLongLong(), 0);
}

TEST_F(ConfiguracaoBem, InicioAnteriorAAquisicaoComDepreciacaoRetroativa)
{
    // Set before Abrir, so the module is opened with retroactive depreciation already on.
    Sql("update CFGEMPRESAPAT set DEPRECIACAORETROATIVA = '1'");
    Abrir(2);
    const QString pergunta = QStringLiteral("Atenção! A Data de Início da Depreciação é inferior a data de entrada do "
                                            "bem no imobilizado. Deseja continuar?");
    // "Não" is the first button.
    FRespostas.Esperar(pergunta, 0);
    // A start of 1 Jan 2024 falls before asset 2's entry date of 10 Jan 2024.
    Nova(1, D(1, 1, 2024));
    EXPECT_EQ(Postar(), QStringLiteral("Operação cancelada pelo usuário."));
    // Confirms which button index 0 pressed: "Não" is listed first for this question.
    EXPECT_EQ(FRespostas.Recebidas().last().Botoes, (QStringList{QStringLiteral("Não"), QStringLiteral("Sim")}));
}

// Each case builds its own asset, adds the stored rows, posts one new row and reads the posting
// type the asset ends with.
TEST_F(ConfiguracaoBem, TipoDeContabilizacaoDoBem)
{
    // (posting type, fiscal row, corporate row, row posted) -> question, new type.
    struct TCaso {
        int T;
        bool Fiscal, Societario;
        int Tipo;
        const char *Pergunta;
        int Novo;
    } casos[] = {
        {2, false, false, 1,
         "Bens com configuração de contabilização Societária só podem possuir uma configuração Societária Deseja "
         "alterar o tipo de contabilização do bem para Fiscal?",
         3},
        {1, false, true, 1,
         "Bens com configuração de contabilização Normal só podem possuir uma configuração Normal. Deseja alterar o "
         "tipo de contabilização do bem para Fiscal/Societária?",
         4},
        {3, false, false, 2,
         "Bens com configuração de contabilização Fiscal só podem possuir uma configuração Fiscal Deseja alterar o "
         "tipo de contabilização do bem para Societária?",
         2},
        {1, true, false, 2,
         "Bens com configuração de contabilização Normal só podem possuir uma configuração Normal. Deseja alterar o "
         "tipo de contabilização do bem para Fiscal/Societária?",
         4},
        {4, true, true, 1, nullptr, 4},
        {1, false, false, 1, nullptr, 1},
    };
    // Codes 51 to 56 give each case its own asset, so no case sees another's rows.
    qint64 bem = 50;
    for (const TCaso &c : casos) {
        ++bem;
        Bem(bem, c.T);
        if (c.Fiscal)
            Cfg(bem * 10, bem, 1, 1, D(1, 2, 2024));
        if (c.Societario)
            Cfg(bem * 10 + 1, bem, 5, 2, D(1, 2, 2024));
        Abrir(bem);
        // A question is scripted only where the case expects one, and its answer 0 accepts the
        // change.
        if (c.Pergunta)
            FRespostas.Esperar(QString::fromUtf8(c.Pergunta), 0);
        // A fiscal row uses configuration 1; the corporate kind 2 uses configuration 2.
        Nova(c.Tipo, D(1, 3, 2024), c.Tipo == 1 ? 1 : 2);
        EXPECT_EQ(Postar(), QString()) << bem;
        EXPECT_EQ(Valor("select TIPOLANCAMENTOCONTABIL from PATBEM where CODIGOBEM = :B", {bem}).toInt(), c.Novo)
            << bem;
    }
    // "Não": the row is not posted and the asset stays as it was.
    Bem(70, 2);
    Abrir(70);
    FRespostas.Esperar(QStringLiteral("Bens com configuração de contabilização Societária só podem possuir uma "
                                      "configuração Societária Deseja alterar o tipo de contabilização do bem para "
                                      "Fiscal?"),
                       1);
    Nova(1, D(1, 3, 2024));
    EXPECT_EQ(Postar(), QStringLiteral("Operação cancelada pelo usuário."));
    EXPECT_EQ(Valor("select TIPOLANCAMENTOCONTABIL from PATBEM where CODIGOBEM = 70").toInt(), 2);
    EXPECT_EQ(Valor("select count(*) from PATCFGBEM where CODIGOBEM = 70").toInt(), 0);
}

TEST_F(ConfiguracaoBem, GravarRecalculaDatasFinaisEEncargos)
{
    // With an allocation: the previous fiscal row ends and charges start.
    Nova(1, D(1, 6, 2024));
    EXPECT_EQ(Postar(), QString());
    EXPECT_EQ(Valor("select DATAFINAL from PATCFGBEM where CODIGOCFGBEM = 10").toDate(), D(31, 5, 2024));
    EXPECT_GT(Encargos(1), 0);
    EXPECT_EQ(Valor("select min(DATAINICIAL) from PATENCCONTACONTABIL where CODIGOBEM = 1").toDate(), D(1, 6, 2024));

    // Without one: end dates only.
    Cfg(30, 2, 1, 1, D(1, 2, 2024));
    Abrir(2);
    Nova(1, D(1, 4, 2024));
    EXPECT_EQ(Postar(), QString());
    EXPECT_EQ(Valor("select DATAFINAL from PATCFGBEM where CODIGOCFGBEM = 30").toDate(), D(31, 3, 2024));
    EXPECT_EQ(Encargos(2), 0);
}

// An asset split over two allocations: a new corporate row proposes the whole
// value, whose charges reach it; a value the user types on the new row is
// the one saved. The allocations take their shares.
TEST_F(ConfiguracaoBem, ValorSocietarioDoBemEmDuasAlocacoes)
{
    // Worked shares: 800 and 400 make 1200; a typed 1000 is split 1000*800/1200 = 666.67 and
    // 1000*400/1200 = 333.33.
    struct Caso {
        qint64 bem;
        QVariant digitado;
        double gravado;
        const char *alocacoes;
    } casos[] = {{3, QVariant(), 1200, "800\n400"}, {4, 1000.0, 1000, "666.67\n333.33"}};
    for (const Caso &c : casos) {
        Bem(c.bem, 1)
            .Alocacao(c.bem * 10 + 1, {{"CODIGOESTAB", 1}, {"CONTACTB", 100}, {"VALOR", 800}})
            .Alocacao(c.bem * 10 + 2, {{"CODIGOESTAB", 1}, {"CONTACTB", 100}, {"VALOR", 400}});
        Abrir(c.bem);
        Nova(2, D(1, 3, 2024));
        // The corporate row is posted with a zero residual value.
        F("VALORRESIDUAL")->SetAsFloat(0);
        // The proposed value is the sum of the two allocations, 800 + 400.
        EXPECT_DOUBLE_EQ(F("VALORSOCIETARIO")->AsFloat(), 1200) << c.bem;
        EXPECT_TRUE(Dm()->EdFieldEnabled(QStringLiteral("VALORSOCIETARIO"))) << c.bem;
        if (!c.digitado.isNull())
            F("VALORSOCIETARIO")->SetAsFloat(c.digitado.toDouble());
        EXPECT_EQ(Postar(), QString()) << c.bem;
        EXPECT_DOUBLE_EQ(Valor("select VALORSOCIETARIO from PATCFGBEM where CODIGOBEM = :B", {c.bem}).toDouble(),
                         c.gravado)
            << c.bem;
        // Within half a cent, the kind 2 charges add up to the saved value.
        EXPECT_NEAR(Valor("select sum(VALOR) from PATENCCONTACONTABIL where CODIGOBEM = :B and TIPODEPRECIACAO = 2",
                          {c.bem})
                        .toDouble(),
                    c.gravado, 0.005)
            << c.bem;
        // Linhas joins the rows with newlines, in allocation-code order.
        EXPECT_EQ(VexaTest::Linhas("select VALORSOCIETARIO from PATBEMCONTACONTABIL where CODIGOBEM = :B "
                                   "order by CODIGOBEMCONTACONTABIL",
                                   {c.bem}),
                  QLatin1String(c.alocacoes))
            << c.bem;
    }
}

TEST_F(ConfiguracaoBem, ExcluirERecusas)
{
    // Row 11 starts on 1 May, after row 10, and the hand-made charge of 999 stands for one that
    // regeneration must replace.
    Cfg(11, 1, 1, 1, D(1, 5, 2024));
    VexaTest::TBemTeste::Gravado(1).Encargo(1, {{"CODIGOESTAB", 1}, {"CONTACTB", 100}, {"DATAINICIAL", D(1, 1, 2024)},
                                                {"DATAFINAL", D(31, 1, 2024)}, {"VALOR", 999}, {"TIPOENCARGO", 1},
                                                {"TIPODEPRECIACAO", 1}, {"TIPOCONFIGURACAO", 1}});
    Dm()->Abrir();
    const QString naoUltima =
        QStringLiteral("Existe uma configuração para esta forma de depreciação em uma data superior a informada!");
    // Row 10 is not the latest fiscal row, so its delete is refused with the same text as an
    // earlier-dated insert.
    EXPECT_EQ(Excluir(10), naoUltima);

    // A corporate row right after a configuration with a residual-value change.
    Cfg(40, 1, 2, 1, D(1, 2, 2024));
    Cfg(41, 1, 2, 1, D(1, 4, 2024));
    Sql("insert into PATREAVALIACAO (CODIGOREAVALIACAO, CODIGOCFGBEM, DATA, VALORANTIGO, VALORNOVO, "
             "VALORRESIDUALENCARGO) values (1, 40, :D, 0, 100, 0)",
             {D(1, 3, 2021)});
    Dm()->Abrir();
    EXPECT_EQ(Excluir(41), QStringLiteral("Não é possível deletar configurações oriundas de alteração do valor "
                                          "residual, favor cancelar a alteração!"));
    ASSERT_TRUE(Cds()->Locate(QStringLiteral("CODIGOCFGBEM"), 40));
    // Row 40's info text shows the change's date as dd/MM/yyyy; row 41 has none of its own.
    EXPECT_EQ(Dm()->TextoInfo(), QStringLiteral("Novo Valor Residual em 01/03/2021"));
    ASSERT_TRUE(Cds()->Locate(QStringLiteral("CODIGOCFGBEM"), 41));
    EXPECT_EQ(Dm()->TextoInfo(), QString());

    // The latest row goes; every charge of the asset is regenerated.
    EXPECT_EQ(Excluir(11), QString());
    EXPECT_EQ(Valor("select count(*) from PATCFGBEM where CODIGOCFGBEM = 11").toInt(), 0);
    // The hand-made 999 charge is gone, so the delete regenerated the asset's charges rather than
    // only removing its own.
    EXPECT_EQ(Valor("select count(*) from PATENCCONTACONTABIL where VALOR = 999").toInt(), 0);
    EXPECT_GT(Encargos(1), 0);
    // With row 11 gone, row 10 is the latest fiscal row again and has no end date.
    EXPECT_TRUE(Valor("select DATAFINAL from PATCFGBEM where CODIGOCFGBEM = 10").isNull());

    // Posted periods after the start forbid editing it.
    Sql("insert into PATPERIODOCONTABILIZADO (CODIGOEMPRESA, CODIGOESTAB, DATAINICIAL, DATAFINAL, CODIGOUSUARIO, "
             "DATAHORAUSUARIO) values (1, 1, :I, :F, 1, :H)",
             {D(1, 3, 2024), D(31, 3, 2024), QDateTime(D(1, 4, 2024), QTime(8, 0))});
    ASSERT_TRUE(Cds()->Locate(QStringLiteral("CODIGOCFGBEM"), 10));
    try {
        // The refusal comes at Edit, before any field is changed.
        Cds()->Edit();
        ADD_FAILURE() << "alteração sob período contabilizado aceita";
    } catch (const EnErro &e) {
        EXPECT_EQ(e.Mensagem(), QStringLiteral("Não é possível alterar as informações da configuração pois o bem possui "
                                               "períodos contabilizados após a data inicial da mesma!"));
    }
}

// A month posted by another session after the form's checks passed and before
// the row is written: the save finds it under the company's charge lock and
// writes nothing, neither the row nor the allocations' values nor the charges;
// the page shows the stored rows again.
TEST_F(ConfiguracaoBem, ContabilizacaoEntreAVerificacaoEAGravacaoRecusada)
{
    // Asset 3 has posting type 4 and two allocations; fiscal row 35 starts on 1 Feb 2024 and is
    // left open below.
    Bem(3, 4)
        .Alocacao(31, {{"CODIGOESTAB", 1}, {"CONTACTB", 100}, {"VALOR", 800}})
        .Alocacao(32, {{"CODIGOESTAB", 1}, {"CONTACTB", 100}, {"VALOR", 400}});
    Cfg(35, 3, 1, 1, D(1, 2, 2024));
    Sql("update PATCFGBEM set DATAFINAL = null where CODIGOBEM = 3");
    {
        // The charges are made inside a committed transaction, so the snapshot below starts from
        // stored charges.
        TnTransacao t;
        TVexaServicos::RegerarEncargos(3, QDate());
        t.Commit();
    }
    ASSERT_GT(Encargos(3), 0);
    Abrir(3);
    // The snapshot covers the asset's rows, the allocations' corporate values and, for each kind,
    // the charges' count, first and last start and total, so any write by a refused save shows up
    // as a difference.
    auto tabelas = []() -> QString {
        return VexaTest::Linhas("select CODIGOCFGBEM, TIPODEPRECIACAO, DATAINICIAL, DATAFINAL, PERCENTUALENCARGO, "
                                "VALORSOCIETARIO from PATCFGBEM where CODIGOBEM = 3 order by 1")
               + QLatin1Char('\n')
               + VexaTest::Linhas("select CODIGOBEMCONTACONTABIL, VALORSOCIETARIO from PATBEMCONTACONTABIL "
                                  "where CODIGOBEM = 3 order by 1")
               + QLatin1Char('\n')
               + VexaTest::Linhas("select TIPODEPRECIACAO, count(*), min(DATAINICIAL), max(DATAINICIAL), "
                                  "sum(VALOR) from PATENCCONTACONTABIL where CODIGOBEM = 3 group by TIPODEPRECIACAO "
                                  "order by 1");
    };
    const QString antes = tabelas();
    // March 2024 posted by another session, once the row has passed its checks.
    auto contabilizarMarco = [this](TnDataSetNotifyEvent &evento) {
        // The previous handler is copied into the wrapper as seguinte, so reassigning the event
        // does not lose it.
        evento = [this, seguinte = evento](TnClientDataSet *ds) {
            NovaConexao()->Executar(QStringLiteral(
                "insert into PATPERIODOCONTABILIZADO (CODIGOEMPRESA, CODIGOESTAB, DATAINICIAL, DATAFINAL, "
                "CODIGOUSUARIO, DATAHORAUSUARIO) values (1, 1, '2024-03-01', '2024-03-31', 1, '2024-04-01 08:00:00')"));
            seguinte(ds);
        };
    };
    // Inserts and edits share this refusal text; only the delete has its own.
    const QString incluir = QStringLiteral("Não é possível incluir a configuração pois existem períodos contabilizados "
                                           "após a data inicial da mesma");
    struct TCaso {
        const char *Nome;
        std::function<void()> Preparar;
        bool Excluir;
        QString Mensagem;
    } casos[] = {
        {"nova societária",
         [&] {
             Nova(2, D(1, 3, 2024));
             F("VALORRESIDUAL")->SetAsFloat(0);
         },
         false, incluir},
        {"taxa da fiscal alterada",
         [&] {
             ASSERT_TRUE(Cds()->Locate(QStringLiteral("CODIGOCFGBEM"), 35));
             Cds()->Edit();
             F("PERCENTUALENCARGO")->SetAsFloat(20);
         },
         false, incluir},
        {"fiscal excluída", [&] { ASSERT_TRUE(Cds()->Locate(QStringLiteral("CODIGOCFGBEM"), 35)); }, true,
         QStringLiteral("Não é possível deletar a configuração pois existem períodos contabilizados após a data "
                        "inicial da mesma!")},
    };
    // Each case starts without posted periods and from a reopened module, so no March posting or
    // pending change carries over.
    for (const TCaso &c : casos) {
        Sql("delete from PATPERIODOCONTABILIZADO");
        Dm()->Abrir();
        c.Preparar();
        // A reference to the event member, so the hook can be installed and then restored.
        auto &evento = c.Excluir ? Cds()->AfterDelete : Cds()->AfterPost;
        const auto original = evento;
        contabilizarMarco(evento);
        const QString erro = VexaTest::ErroDe([&] {
                                 if (c.Excluir)
                                     Cds()->Delete();
                                 else
                                     Cds()->Post();
                             }).Mensagem;
        // Restored right after the attempt, so later cases and reopenings run the module's own
        // handler alone.
        evento = original;
        EXPECT_EQ(erro.toStdString(), c.Mensagem.toStdString()) << c.Nome;
        EXPECT_EQ(tabelas().toStdString(), antes.toStdString()) << c.Nome;
        // The dataset again shows exactly the stored rows, and no change is pending.
        EXPECT_EQ(Cds()->RecordCount(), Valor("select count(*) from PATCFGBEM where CODIGOBEM = 3").toInt()) << c.Nome;
        EXPECT_EQ(Cds()->ChangeCount(), 0) << c.Nome;
    }
}

// The web modes save the posted rows when the request ends: each row comes
// with its end dates and charges, in the one transaction; the web client's
// regeneration afterwards checks the posted months as the save does.
TEST_F(ConfiguracaoBem, NoModoWebALinhaGravadaTrazOsEncargos)
{
    Nmodos::TnGuardaModos modos;
    // Set before Abrir, so the module is created in web mode.
    Nmodos::DefinirFlag(TnFlagModo::HttpExe, true);
    Abrir(1);
    Nova(1, D(1, 6, 2024));
    EXPECT_EQ(Postar(), QString());
    // In web mode the post alone writes no charges.
    EXPECT_EQ(Encargos(1), 0);
    // Saving writes the row's end date on row 10 and its charges, as the desktop post does.
    Dm()->Gravar();
    EXPECT_EQ(Valor("select DATAFINAL from PATCFGBEM where CODIGOCFGBEM = 10").toDate(), D(31, 5, 2024));
    EXPECT_EQ(Valor("select min(DATAINICIAL) from PATENCCONTACONTABIL where CODIGOBEM = 1").toDate(), D(1, 6, 2024));

    // June 2024 is posted, the month the new row starts.
    Sql("insert into PATPERIODOCONTABILIZADO (CODIGOEMPRESA, CODIGOESTAB, DATAINICIAL, DATAFINAL, CODIGOUSUARIO, "
        "DATAHORAUSUARIO) values (1, 1, :I, :F, 1, :H)",
        {D(1, 6, 2024), D(30, 6, 2024), QDateTime(D(1, 7, 2024), QTime(8, 0))});
    const QString encargos = VexaTest::Linhas("select DATAINICIAL, VALOR from PATENCCONTACONTABIL order by 1");
    // The regeneration from June is refused with the save's own text behind its prefix, and the
    // charges are left as they were.
    EXPECT_EQ(VexaTest::ErroDe([&] {
                  Dm()->RegerarEncargosJson(QStringLiteral("{\"CODIGOBEM\": 1, \"DATAINICIAL\": \"2024-06-01\"}"));
              }).Mensagem.toStdString(),
              "Problemas ao regerar encargos: Não é possível incluir a configuração pois existem períodos "
              "contabilizados após a data inicial da mesma");
    EXPECT_EQ(VexaTest::Linhas("select DATAINICIAL, VALOR from PATENCCONTACONTABIL order by 1"), encargos);
}

// What another session commits after the form's checks passed is seen by the
// save under the company's charge lock: a posted month or a movement of the
// asset refuses it whole, and the posting type the user accepted for the row
// is not stored without it.
TEST_F(ConfiguracaoBem, GravacaoRecusadaNaoGuardaOTipoNemIgnoraMovimentos)
{
    // Asset 80 has posting type 2, so a fiscal row asks to change it to 3.
    Bem(80, 2).Alocacao(81, {{"CODIGOESTAB", 1}, {"CONTACTB", 100}, {"VALOR", 1200}});
    const QString fiscal = QStringLiteral("Bens com configuração de contabilização Societária só podem possuir uma "
                                          "configuração Societária Deseja alterar o tipo de contabilização do bem "
                                          "para Fiscal?");
    const char *contabilizado = "insert into PATPERIODOCONTABILIZADO (CODIGOEMPRESA, CODIGOESTAB, DATAINICIAL, "
                                "DATAFINAL, CODIGOUSUARIO, DATAHORAUSUARIO) values (1, 1, '2024-03-01', "
                                "'2024-03-31', 1, '2024-04-01 08:00:00')";
    // A movement of asset 1 dated 1 Jul 2024, after the 1 Feb and 1 Jun starts the cases use.
    const char *aglutinado = "insert into PATAGLUTINACAO (CODIGOAGLUTINACAO, CODIGOBEM, CODIGOBEMAGLUTINADO, "
                             "DATAAGLUTINACAO) values (1, 1, 2, '2024-07-01')";
    struct TCaso {
        const char *Nome;
        qint64 Bem;
        std::function<void()> Preparar;
        bool Excluir;
        const char *Outra;
        QString Mensagem;
    } casos[] = {
        {"tipo aceito e mês contabilizado", 80,
         [&] {
             FRespostas.Esperar(fiscal, 0);
             Nova(1, D(1, 3, 2024));
         },
         false, contabilizado,
         QStringLiteral("Não é possível incluir a configuração pois existem períodos contabilizados após a data "
                        "inicial da mesma")},
        {"inclusão e movimentação", 1, [&] { Nova(1, D(1, 6, 2024)); }, false, aglutinado,
         QStringLiteral("Não é possível incluir a configuração pois o bem possui movimentações após a data inicial "
                        "da mesma.")},
        {"alteração e movimentação", 1,
         [&] {
             ASSERT_TRUE(Cds()->Locate(QStringLiteral("CODIGOCFGBEM"), 10));
             Cds()->Edit();
             F("PERCENTUALENCARGO")->SetAsFloat(20);
         },
         false, aglutinado,
         QStringLiteral("Não é possível alterar as informações da configuração pois o bem possui movimentações após "
                        "a data inicial da mesma.")},
        {"exclusão e movimentação", 1, [&] { ASSERT_TRUE(Cds()->Locate(QStringLiteral("CODIGOCFGBEM"), 10)); }, true,
         aglutinado,
         QStringLiteral("Não é possível deletar a configuração pois existem movimentações após a data inicial da "
                        "mesma!")},
    };
    for (const TCaso &c : casos) {
        Sql("delete from PATPERIODOCONTABILIZADO");
        Sql("delete from PATAGLUTINACAO");
        // Binds the case's asset into each snapshot query.
        const QVariantList b{c.Bem};
        // The posting type is part of the snapshot, so a type accepted for a refused row would
        // show up.
        auto tabelas = [&b]() -> std::string {
            return QString(VexaTest::Linhas("select TIPOLANCAMENTOCONTABIL from PATBEM where CODIGOBEM = :B", b)
                    + QLatin1Char('\n')
                    + VexaTest::Linhas("select CODIGOCFGBEM, DATAINICIAL, DATAFINAL, PERCENTUALENCARGO from PATCFGBEM "
                                       "where CODIGOBEM = :B order by 1",
                                       b)
                    + QLatin1Char('\n')
                    + VexaTest::Linhas("select count(*), min(DATAINICIAL), sum(VALOR) from PATENCCONTACONTABIL "
                                       "where CODIGOBEM = :B",
                                       b))
                .toStdString();
        };
        // Taken before the module opens and before any question is answered.
        const std::string antes = tabelas();
        Abrir(c.Bem);
        c.Preparar();
        auto &evento = c.Excluir ? Cds()->AfterDelete : Cds()->AfterPost;
        const auto original = evento;
        // Installed after Preparar, so the other session's commit comes between the checks that
        // passed and the write.
        evento = [&](TnClientDataSet *ds) {
            NovaConexao()->Executar(QLatin1String(c.Outra));
            original(ds);
        };
        const QString erro = VexaTest::ErroDe([&] {
                                 if (c.Excluir)
                                     Cds()->Delete();
                                 else
                                     Cds()->Post();
                             }).Mensagem;
        evento = original;
        EXPECT_EQ(erro.toStdString(), c.Mensagem.toStdString()) << c.Nome;
        EXPECT_EQ(tabelas(), antes) << c.Nome;
    }

    // Saved, the row brings the type with it.
    Sql("delete from PATPERIODOCONTABILIZADO");
    Abrir(80);
    FRespostas.Esperar(fiscal, 0);
    Nova(1, D(1, 3, 2024));
    EXPECT_EQ(Postar(), QString());
    EXPECT_EQ(Valor("select TIPOLANCAMENTOCONTABIL from PATBEM where CODIGOBEM = 80").toInt(), 3);
}

TEST_F(ConfiguracaoBem, Reavaliacao)
{
    Nmodos::TnGuardaModos modos;
    // Set before the web page and the service are used, so both run in web mode.
    Nmodos::DefinirFlag(TnFlagModo::HttpExe, true);
    TVexaServicoReavaliacao &servico = ServicoReavaliacao();
    // The web page's method answers with the service's text.
    TnDMPtr web = Nutilform::CriarDMNovo(QStringLiteral("TVexaDPReavaliacaoBemCloud"));
    // Asset 1 has only fiscal row 10 here, so there is no fair-value row and the page returns the
    // service's refusal in Resultado.
    const QJsonObject r = NutilWeb::InvocarMetodoWeb(
        web.get(), QStringLiteral("ReavaliarBemCloudAjax"),
        QJsonObject{{QStringLiteral("CodigoEmpresa"), 1}, {QStringLiteral("CodigoBem"), 1},
                    {QStringLiteral("Data"), QStringLiteral("2023-07-01")}, {QStringLiteral("Valor"), 900},
                    {QStringLiteral("VidaUtil"), 48}});
    EXPECT_EQ(r.value(QStringLiteral("Resultado")).toString(),
              QStringLiteral("Impossível reavaliar, o bem não possui configuração justa!"));

    // Row 60 becomes asset 1's only row: fair value (kind 2, configuration 2) from 1 Jun 2023,
    // valued at 1000.
    Cfg(60, 1, 2, 2, D(1, 6, 2023));
    Sql("update PATCFGBEM set VALORSOCIETARIO = 1000 where CODIGOCFGBEM = 60");
    Sql("delete from PATCFGBEM where CODIGOCFGBEM = 10");
    // Fair-value rows before the date: kinds 1 and 6 count, a write-off does not,
    // nor a row ending on the date or another book's row.
    int chave = 0;
    // All five charges start on 1 Jun 2023 under keys 1 to 5.
    for (const auto &[tipo, configuracao, encargo, fim, valor] :
         {std::tuple{2, 2, 1, D(30, 6, 2023), 10.0}, std::tuple{2, 2, 6, D(30, 6, 2023), 5.0},
          std::tuple{2, 2, 3, D(30, 6, 2023), 7.0}, std::tuple{2, 1, 1, D(30, 6, 2023), 100.0},
          std::tuple{2, 2, 1, D(1, 7, 2023), 1000.0}})
        VexaTest::TBemTeste::Gravado(1).Encargo(
            ++chave, {{"CODIGOESTAB", 1}, {"CONTACTB", 100}, {"DATAINICIAL", D(1, 6, 2023)}, {"DATAFINAL", fim},
                      {"VALOR", valor}, {"TIPOENCARGO", encargo}, {"TIPODEPRECIACAO", tipo},
                      {"TIPOCONFIGURACAO", configuracao}});

    // 1 May 2023 falls before row 60's start, and 1 Jun 2023 is its start date; both are refused
    // and no row is added.
    EXPECT_EQ(servico.Reavaliar(1, 1, D(1, 5, 2023), 900, 48),
              QStringLiteral("Impossível reavaliar, existe uma reavaliação com data superior a informada!"));
    EXPECT_EQ(servico.Reavaliar(1, 1, D(1, 6, 2023), 900, 48),
              QStringLiteral("Impossível reavaliar, já existe uma configuração justa na data informada!"));
    EXPECT_EQ(Valor("select count(*) from PATCFGBEM where CODIGOBEM = 1").toInt(), 1);

    EXPECT_EQ(servico.Reavaliar(1, 1, D(1, 7, 2023), 900, 48), QString());
    // The July revaluation closes row 60 on 30 Jun 2023.
    EXPECT_EQ(Valor("select DATAFINAL from PATCFGBEM where CODIGOCFGBEM = 60").toDate(), D(30, 6, 2023));
    const auto nova = Nutildb::ConsultarSQL(QStringLiteral(
        "select TIPODEPRECIACAO, TIPOCONFIGURACAO, DATAINICIAL, VALORSOCIETARIO, VIDAUTIL, VALORRESIDUAL, DATAFINAL "
        "from PATCFGBEM where CODIGOBEM = 1 and CODIGOCFGBEM > 100"));
    ASSERT_EQ(nova.Linhas.size(), 1);
    const QVariantList &l = nova.Linhas[0];
    EXPECT_EQ(l[0].toInt(), 2);
    EXPECT_EQ(l[1].toInt(), 2);
    EXPECT_EQ(l[2].toDate(), D(1, 7, 2023));
    EXPECT_DOUBLE_EQ(l[3].toDouble(), 900);
    EXPECT_EQ(l[4].toInt(), 48);
    // The residual 15 is the 10 of kind 1 plus the 5 of kind 6; the 7 write-off, the 100 of
    // configuration 1 and the 1000 ending on 1 Jul are left out.
    EXPECT_DOUBLE_EQ(l[5].toDouble(), 15);
    EXPECT_TRUE(l[6].isNull());
    // Charges regenerated from July: the row of July was replaced.
    EXPECT_EQ(Valor("select count(*) from PATENCCONTACONTABIL where VALOR = 1000").toInt(), 0);
    EXPECT_EQ(Valor("select min(DATAINICIAL) from PATENCCONTACONTABIL where CODIGOBEM = 1 and DATAINICIAL >= :D",
                    {D(1, 7, 2023)})
                  .toDate(),
              D(1, 7, 2023));
}

// The revaluation takes the company's charges before it writes anything: while
// another session holds them, it waits, then gives up with nothing written.
TEST_F(ConfiguracaoBem, ReavaliacaoEsperaOsEncargosDaEmpresa)
{
    Nmodos::TnGuardaModos modos;
    Nmodos::DefinirFlag(TnFlagModo::HttpExe, true);
    Cfg(60, 1, 2, 2, D(1, 6, 2023));
    // A one-second wait, which the expected message repeats as "(1 s)".
    qputenv("VEXA_LOCK_TIMEOUT", "1");
    QString resposta;
    {
        // The transaction keeps the lock on this connection until the thread has been joined,
        // which happens inside this block.
        TnTransacao bloqueio;
        NbloqueioBem::BloquearEncargosEmpresa(Conexao(), 1);
        // The revaluation runs on a second connection, current only in that thread, standing for
        // another session.
        std::thread([&] {
            auto conexao = NovaConexao();
            conexao->TornarAtualNestaThread();
            // SQLite: the database's write lock, before the bracket opens.
            const QString erro = VexaTest::ErroDe([&] {
                                     resposta = ServicoReavaliacao().Reavaliar(1, 1, D(1, 7, 2023), 900, 48);
                                 }).Mensagem;
            // A thrown refusal counts as the answer, so either route can carry the timeout text.
            if (!erro.isEmpty())
                resposta = erro;
        }).join();
    }
    // Cleared so later tests wait for the default time.
    qunsetenv("VEXA_LOCK_TIMEOUT");
    EXPECT_TRUE(resposta.contains(QStringLiteral("Tempo de espera esgotado (1 s)"))) << resposta.toStdString();
    // Still rows 10 and 60 only: the revaluation wrote nothing.
    EXPECT_EQ(Valor("select count(*) from PATCFGBEM where CODIGOBEM = 1").toInt(), 2);
}

TEST_F(ConfiguracaoBem, ReavaliacaoPeloDialogo)
{
    Cfg(60, 1, 2, 2, D(1, 6, 2023));
    // Cancelling changes nothing; the desktop's refusals arrive wrapped.
    FRespostas.EsperarModal(QStringLiteral("Informações para Reavaliação"), [](const TnPedidoModal &) { return mrCancel; });
    // With an empty date and zero values the service asks through the dialog; cancelling returns
    // an empty text and writes nothing.
    EXPECT_EQ(ServicoReavaliacao().Reavaliar(1, 1, QDate(), 0, 0), QString());
    EXPECT_EQ(Valor("select count(*) from PATCFGBEM where CODIGOBEM = 1").toInt(), 2);

    // Fills the dialog with the given date, a value of 800 and a life of 36, then presses OK.
    auto preencher = [](const QDate &data) {
        return [data](const TnPedidoModal &p) {
            auto *painel = qobject_cast<TnPowerParam *>(p.Modelo);
            painel->Param(QStringLiteral("pData"))->SetAsDate(data);
            painel->Param(QStringLiteral("pValor"))->SetAsFloat(800);
            painel->Param(QStringLiteral("pVidaUtil"))->SetAsInteger(36);
            return int(mrOk);
        };
    };
    // 1 May 2023 is before row 60's start of 1 Jun 2023, so the refusal is thrown with the
    // desktop's prefix.
    FRespostas.EsperarModal(QStringLiteral("Informações para Reavaliação"), preencher(D(1, 5, 2023)));
    try {
        ServicoReavaliacao().Reavaliar(1, 1, QDate(), 0, 0);
        ADD_FAILURE() << "reavaliação anterior aceita";
    } catch (const EnErro &e) {
        EXPECT_EQ(e.Mensagem(), QStringLiteral("Problemas ao efetuar reavaliação: Impossível reavaliar, existe uma "
                                               "reavaliação com data superior a informada!"));
    }
    FRespostas.EsperarModal(QStringLiteral("Informações para Reavaliação"), preencher(D(1, 9, 2023)));
    // Through the module, a 1 Sep 2023 revaluation writes the new row, and the dataset then holds
    // it.
    Dm()->Reavaliar();
    EXPECT_EQ(Valor("select VIDAUTIL from PATCFGBEM where CODIGOBEM = 1 and DATAINICIAL = :D", {D(1, 9, 2023)}).toInt(), 36);
    EXPECT_TRUE(Cds()->Locate(QStringLiteral("DATAINICIAL"), D(1, 9, 2023)));
}

TEST_F(ConfiguracaoBem, ReavaliacaoPeloClienteWeb)
{
    // The web form's action opens the revaluation page on the current row.
    TnDM *pagina = Dm()->nActReavaliarCloud->Abrir();
    ASSERT_NE(pagina, nullptr);
    EXPECT_STREQ(pagina->metaObject()->className(), "TVexaDPReavaliacaoBemCloud");
    // An asset without configurations: nothing to revalue.
    Abrir(2);
    try {
        Dm()->nActReavaliarCloud->Abrir();
        ADD_FAILURE() << "reavaliação sem configuração aberta";
    } catch (const EnErro &e) {
        EXPECT_EQ(e.Mensagem(), QStringLiteral("Nenhum registro selecionado."));
    }
}
