// The company asset settings: defaults and rules of the fields, the checks
// before a save in their order with their questions, import mode, deletes, keys
// and the menu actions.

#include "Abort.h"
#include "EnField.h"
#include "Kxconsts.h"
#include "Nmodos.h"
#include "Npacotes.h"
#include "Nutil.h"
#include "Nutildb.h"
#include "Nutilform.h"
#include "TnAction.h"
#include "TnClientDataSet.h"
#include "TnDMClientDataSet.h"
#include "TnSelecao.h"
#include "VexaTestBens.h"
#include "VexaTestEsquema.h"
#include "VexaTestKit.h"
#include "VexaTestRespostas.h"

#include <QDate>
#include <gtest/gtest.h>

using VexaTest::Sql;

namespace {

// The exact question texts of the module's prompts. The save-checks test hands each one to
// Respostas together with the answer it should get, so a changed prompt text has to be changed
// here as well.
const QString PerguntaCentroCusto =
    QStringLiteral("Já existem apurações de encargos por centro de centro. Deseja continuar com está alteração?");
const QString PerguntaLocalFisico =
    QStringLiteral("Já existem apurações de encargos por local físico. Deseja continuar com está alteração?");
const QString PerguntaDia1 = QStringLiteral("Data Inicio Exercício Social deve ser dia 01. Deseja alterar?");
// The refusal text after an answer other than yes. Salvar reports it as "UTILCENTROCUSTO: " or
// "UTILLOCALFISICO: " followed by this text.
const QString Cancelada = QStringLiteral("Alteração cancelada pelo usuário!");

// Each test gets a fresh schema with two companies, and only company 1 has a settings row. The
// clock is fixed, company 1 is selected, and the module is created by class name, given a form and
// opened. TearDown undoes these steps in reverse order.
class CfgEmpresaPat : public VexaTest::TesteEsquema {
protected:
    void SetUp() override
    {
        TesteEsquema::SetUp();
        // Company 2 has no CFGEMPRESAPAT row. Tests that select or import it therefore go through
        // the insert path: opening in dsInsert, importing, or the duplicate-row case.
        Sql(QStringLiteral("insert into EMPRESA (CODIGOEMPRESA, NOMEEMPRESA) values (1, 'Matriz'), (2, 'Outra')"));
        // Company 1 uses cost centres and physical locations from the start of its fiscal year.
        Sql(QStringLiteral(
            "insert into CFGEMPRESAPAT (CODIGOEMPRESA, DATAINICIALEXERC, DATAFINALEXERC, USANUMERACAOAUTO, "
            "USACONTROLECHAPEIRA, USACONTROLEGARANTIA, USACONTROLEGRUPO, DEPRECIACAORETROATIVA, UTILCENTROCUSTO, "
            "INICIOUTILCENTROCUSTO, UTILIZARATEIOGERENCIAL, UTILLOCALFISICO, INICIOUTILLOCALFISICO, "
            "TIPOCONTABILIZACAO, TIPOCONTABILIZACAODACON, CONTROLEENCARGO, ALTERARBSCALCULOVLOPERACAO) values "
            "(1, '2026-01-01', '2026-12-31', '0', '0', '0', '1', '0', '1', '2026-01-01', '1', '1', '2026-01-01', "
            "1, 2, '1', '0')"));
        // The clock is fixed at 17 May 2026. With a new company, entering the year fields gives
        // 2026-01-01 and 2026-12-31, the year of this clock.
        Nutil::DefinirRelogio([] { return QDateTime(QDate(2026, 5, 17), QTime(10, 0)); });
        // The company is selected before the module opens, because Abrir positions the dataset on
        // the selected company's row.
        Selecao().SetCodigoEmpresa(1);
        // CriarDMNovo finds the class by its name in the packages that SetUpTestSuite loaded.
        FDm = Nutilform::CriarDMNovo(QStringLiteral("TVexaDMCfgEmpresaPat"));
        // CriarForm makes this the with-form module. The rows test compares it with a module
        // opened without a form, where a duplicate insert fails instead of being dropped.
        Dm()->CriarForm();
        Dm()->Abrir();
    }
    void TearDown() override
    {
        // The module is destroyed first, so it is gone before the company selection and the clock
        // it used are cleared.
        FDm.reset();
        Selecao().LimparEmpresa();
        Nutil::DefinirRelogio(nullptr);
        TesteEsquema::TearDown();
    }
    // Runs once, before any SetUp, so the class name that SetUp passes to CriarDMNovo can already
    // be resolved.
    static void SetUpTestSuite()
    {
        // The module comes from its package, loaded as the programs load it.
        Npacotes::CarregarPacote(QStringLiteral("VexaPkPbCfg"));
        // The field rules call a function of the asset register's package.
        Npacotes::CarregarPacote(QStringLiteral("VexaPkPb"));
        // The company's dictionary entry comes with the suite's stand-ins, which the
        // programs always load.
        Npacotes::CarregarPacote(QStringLiteral("VexaSvcSuite"));
    }

    // The cast assumes the created module is a TnDMClientDataSet. Cds and F, and through them
    // every test, depend on that.
    TnDMClientDataSet *Dm() { return static_cast<TnDMClientDataSet *>(FDm.get()); }
    TnClientDataSet *Cds() { return Dm()->nClientDataSet(); }
    // The field is looked up by name on each call, and the result is used without a null check.
    TnField *F(const QString &nome) { return Cds()->FieldByName(nome); }
    // A column of a company's stored row, as text ("" for NULL).
    static QString Gravado(const QString &coluna, int empresa = 1)
    {
        // The query reads the first column of the first row. When the company has no row, value(0)
        // gives an empty QVariant, so a missing row also returns "". The import test relies on
        // this when it expects "" for CODIGOEMPRESA after a refused import.
        const QVariant v = Nutildb::ConsultarSQL(QStringLiteral("select %1 from CFGEMPRESAPAT where CODIGOEMPRESA = %2")
                                                     .arg(coluna)
                                                     .arg(empresa))
                               .Linhas.value(0)
                               .value(0);
        if (v.isNull())
            return QString();
        // Dates come back in ISO form, such as 2026-01-01. Any other value is cut to 10
        // characters, so a timestamp text "2026-01-01T00:00:00" also gives "2026-01-01", and a
        // flag stays "0" or "1".
        if (v.metaType().id() == QMetaType::QDate)
            return v.toDate().toString(Qt::ISODate);
        return v.toString().left(10);
    }
    // Posts the edits; gives "FIELD: message" of a refusal, empty when saved.
    QString Salvar()
    {
        try {
            Cds()->Post();
            return QString();
        } catch (const EnField &e) {
            return e.NomeCampo().toUpper() + QStringLiteral(": ") + e.Mensagem();
        }
    }

    // Owns the module for the length of one test. TearDown resets it.
    TnDMPtr FDm;
};

} // namespace

// One table of cases. Each case resets the stored row, writes its extra rows, edits the fields,
// answers the expected questions and then compares the save result and the stored columns.
TEST_F(CfgEmpresaPat, SaveChecksRunInOrderWithTheirQuestions)
{
    struct Pergunta {
        QString Texto;
        int Resposta;
    };
    // Edicao is applied in its listed order. Perguntas lists the questions the save may ask and
    // the answer to each: 0 lets the save go on, while 1 and -1 cancel it.
    struct Caso {
        const char *Nome;
        QStringList Preparo;                  // rows written before the edit
        QList<QPair<QString, QVariant>> Edicao;
        QList<Pergunta> Perguntas;
        QString Erro;                          // empty: saved
        QList<QPair<QString, QString>> Gravados;  // stored values after the attempt
    };
    // The company code is left as %1 so that one case can put the charge on company 2. That shows
    // only the edited company's charges lead to the question.
    const QString encargoCC = QStringLiteral(
        "insert into PATRIMONIOENCCCUSTO (CODIGOEMPRESA, CODIGOPATRIMONIOOBJCTB, CODIGOCENTROCUSTO, DATAINICIAL, "
        "DATAFINAL, CONTACTB, VALORENCARGO) values (%1, 1, 1, '2026-01-01', '2026-01-31', 1, 10)");
    const QString encargoLF = QStringLiteral(
        "insert into PATRIMONIOENCLFISICO (CODIGOEMPRESA, CODIGOPATRIMONIOOBJCTB, CODIGOLOCALFISICO, DATAINICIAL, "
        "DATAFINAL, CONTACTB, VALORENCARGO) values (1, 1, 1, '2026-01-01', '2026-01-31', 1, 10)");
    // A calculated period in March 2025, outside the fiscal year being edited. Its presence alone
    // is enough to refuse a change of CONTROLEENCARGO.
    const QString periodo = QStringLiteral(
        "insert into PERIODOAPURADOPAT (CODIGOEMPRESA, DATAINICIAL, DATAFINAL, CODIGOUSUARIO, DATAHORAUSUARIO) "
        "values (1, '2025-03-01', '2025-03-31', 1, '2025-04-01 08:00:00')");
    // The expected text contains "\r\n" and is compared as a whole, line break included.
    const QString controleEncargo = QStringLiteral("É impossível alterar o controle do encargo em períodos apurados!\r\n"
                                                   "Para poder efetuar está operação, limpe todos todos os períodos "
                                                   "apurados e tente novamente");
    const QString cc = QStringLiteral("UTILCENTROCUSTO"), lf = QStringLiteral("UTILLOCALFISICO");
    const QString ini = QStringLiteral("DATAINICIALEXERC"), fim = QStringLiteral("DATAFINALEXERC");
    // 15 December 2025 is not the first of a month, so it brings up PerguntaDia1. Answer 0 stores
    // 2025-12-01 and answer 1 keeps 2025-12-15.
    const QDate d15(2025, 12, 15);
    // Worked order check: in "questions come before the date checks" the cost centre question is
    // answered yes, and the save still fails on DATAFINALEXERC = 2026-01-01. The question
    // therefore came before the date check, and the stored flag stays "1". Switching cost centres
    // off also stores UTILIZARATEIOGERENCIAL = "0" and clears INICIOUTILCENTROCUSTO.
    const std::vector<Caso> casos = {
        {"cost centres off without their charges", {}, {{cc, "0"}}, {}, {},
         {{cc, "0"}, {"UTILIZARATEIOGERENCIAL", "0"}, {"INICIOUTILCENTROCUSTO", ""}}},
        {"charges of another company do not count", {encargoCC.arg(2)}, {{cc, "0"}}, {}, {}, {{cc, "0"}}},
        {"cost centres off with charges, no", {encargoCC.arg(1)}, {{cc, "0"}}, {{PerguntaCentroCusto, 1}},
         QStringLiteral("UTILCENTROCUSTO: ") + Cancelada, {{cc, "1"}}},
        {"cost centres off with charges, closed", {encargoCC.arg(1)}, {{cc, "0"}}, {{PerguntaCentroCusto, -1}},
         QStringLiteral("UTILCENTROCUSTO: ") + Cancelada, {{cc, "1"}}},
        {"cost centres off with charges, yes", {encargoCC.arg(1)}, {{cc, "0"}}, {{PerguntaCentroCusto, 0}}, {},
         {{cc, "0"}, {"UTILIZARATEIOGERENCIAL", "0"}}},
        {"locations off with charges, no", {encargoLF}, {{lf, "0"}}, {{PerguntaLocalFisico, 1}},
         QStringLiteral("UTILLOCALFISICO: ") + Cancelada, {{lf, "1"}}},
        {"questions come before the date checks", {encargoCC.arg(1)}, {{cc, "0"}, {fim, QDate(2026, 1, 1)}},
         {{PerguntaCentroCusto, 0}}, QStringLiteral("DATAFINALEXERC: ") + Kxconsts::VexaSValidarData(), {{cc, "1"}}},
        {"year from the 15th moved to the 1st", {}, {{ini, d15}}, {{PerguntaDia1, 0}}, {}, {{ini, "2025-12-01"}}},
        {"year from the 15th kept", {}, {{ini, d15}}, {{PerguntaDia1, 1}}, {}, {{ini, "2025-12-15"}}},
        {"year ending on its first day", {}, {{fim, QDate(2026, 1, 1)}}, {},
         QStringLiteral("DATAFINALEXERC: ") + Kxconsts::VexaSValidarData(), {{fim, "2026-12-31"}}},
        {"cost centres from the day before the year", {}, {{"INICIOUTILCENTROCUSTO", QDate(2025, 12, 31)}}, {},
         QStringLiteral("INICIOUTILCENTROCUSTO: Data inicial Centro de Custo não pode ser menor que a data inicial do "
                        "exercício!"),
         {{"INICIOUTILCENTROCUSTO", "2026-01-01"}}},
        {"locations from the day before the year", {}, {{"INICIOUTILLOCALFISICO", QDate(2025, 12, 31)}}, {},
         QStringLiteral("INICIOUTILLOCALFISICO: Data inicial Local Físico não pode ser menor que a data inicial do "
                        "exercício!"),
         {{"INICIOUTILLOCALFISICO", "2026-01-01"}}},
        {"charge control with a calculated period", {periodo}, {{"CONTROLEENCARGO", "2"}}, {},
         QStringLiteral("CONTROLEENCARGO: ") + controleEncargo, {{"CONTROLEENCARGO", "1"}}},
        {"charge control without calculated periods", {}, {{"CONTROLEENCARGO", "2"}}, {}, {},
         {{"CONTROLEENCARGO", "2"}}},
    };
    // Every case starts from the same stored state. The charge and period tables are emptied and
    // company 1's row is put back to its SetUp values before that case's own rows are written.
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.Nome);
        Sql(QStringLiteral("delete from PATRIMONIOENCCCUSTO"));
        Sql(QStringLiteral("delete from PATRIMONIOENCLFISICO"));
        Sql(QStringLiteral("delete from PERIODOAPURADOPAT"));
        Sql(QStringLiteral("update CFGEMPRESAPAT set DATAINICIALEXERC = '2026-01-01', DATAFINALEXERC = '2026-12-31', "
                           "UTILCENTROCUSTO = '1', INICIOUTILCENTROCUSTO = '2026-01-01', UTILIZARATEIOGERENCIAL = '1', "
                           "UTILLOCALFISICO = '1', INICIOUTILLOCALFISICO = '2026-01-01', CONTROLEENCARGO = '1'"));
        for (const QString &s : c.Preparo)
            Sql(s);
        // The rows were written through SQL, so the dataset has to be refreshed. Without the
        // refresh it would still hold the previous case's values.
        Dm()->Refresh();
        // ASSERT ends the whole test if the row is missing, so no edit can land on another record.
        ASSERT_TRUE(Cds()->Locate(QStringLiteral("CODIGOEMPRESA"), 1));
        {
            VexaTest::Respostas r;
            for (const Pergunta &p : c.Perguntas)
                r.Esperar(p.Texto, p.Resposta);
            Cds()->Edit();
            for (const auto &[campo, valor] : c.Edicao)
                F(campo)->SetValue(valor);
            EXPECT_EQ(Salvar(), c.Erro);
        }
        // A refused save leaves the dataset in dsEdit and a successful one in dsBrowse. Cancel
        // throws away the refused edits before the stored values are checked and the next case
        // begins.
        EXPECT_EQ(Cds()->State(), c.Erro.isEmpty() ? dsBrowse : dsEdit);
        if (Cds()->State() != dsBrowse)
            Cds()->Cancel();
        // The stored values are read back from the database. For refused cases this shows that
        // nothing was written, such as CONTROLEENCARGO staying "1".
        for (const auto &[coluna, valor] : c.Gravados)
            EXPECT_EQ(Gravado(coluna), valor) << coluna.toStdString();
    }
}

TEST_F(CfgEmpresaPat, NewCompanyTakesDefaultsAndSuggestionsAndSavesWithCostCentresOff)
{
    VexaTest::Respostas r;
    // The form opened for a company without settings starts its row.
    Selecao().SetCodigoEmpresa(2);
    // The selected company has no row, so Abrir starts an insert and fills CODIGOEMPRESA with 2.
    Dm()->Abrir();
    ASSERT_EQ(Cds()->State(), dsInsert);
    EXPECT_EQ(F(QStringLiteral("CODIGOEMPRESA"))->AsInteger(), 2);
    // Entering the empty year fields fills them from the fixed clock: 1 January and 31 December of
    // 2026. The field entered last becomes the selected one.
    Dm()->EntrarCampo(QStringLiteral("DATAINICIALEXERC"));
    Dm()->EntrarCampo(QStringLiteral("DATAFINALEXERC"));
    EXPECT_EQ(F(QStringLiteral("DATAINICIALEXERC"))->AsDate(), QDate(2026, 1, 1));
    EXPECT_EQ(F(QStringLiteral("DATAFINALEXERC"))->AsDate(), QDate(2026, 12, 31));
    EXPECT_EQ(Dm()->CampoSelecionado(), F(QStringLiteral("DATAFINALEXERC")));

    // The allocation starts follow their flags and suggest the fiscal year's start.
    EXPECT_FALSE(Dm()->EdFieldEnabled(QStringLiteral("INICIOUTILCENTROCUSTO")));
    EXPECT_FALSE(Dm()->EdFieldEnabled(QStringLiteral("UTILIZARATEIOGERENCIAL")));
    // Setting the flag to "1" enables the start field and the management split at once. Setting it
    // back to "0" clears the start.
    F(QStringLiteral("UTILCENTROCUSTO"))->SetAsString(QStringLiteral("1"));
    EXPECT_TRUE(Dm()->EdFieldEnabled(QStringLiteral("INICIOUTILCENTROCUSTO")));
    EXPECT_TRUE(Dm()->EdFieldEnabled(QStringLiteral("UTILIZARATEIOGERENCIAL")));
    // After the year start moves to 1 February, entering the empty cost centre start suggests
    // 2026-02-01. The suggestion follows the current field value, not the clock.
    F(QStringLiteral("DATAINICIALEXERC"))->SetAsDate(QDate(2026, 2, 1));
    Dm()->EntrarCampo(QStringLiteral("INICIOUTILCENTROCUSTO"));
    EXPECT_EQ(F(QStringLiteral("INICIOUTILCENTROCUSTO"))->AsDate(), QDate(2026, 2, 1));
    Dm()->EntrarCampo(QStringLiteral("DATAINICIALEXERC"));   // a value is kept
    EXPECT_EQ(F(QStringLiteral("DATAINICIALEXERC"))->AsDate(), QDate(2026, 2, 1));
    F(QStringLiteral("UTILCENTROCUSTO"))->SetAsString(QStringLiteral("0"));
    EXPECT_TRUE(F(QStringLiteral("INICIOUTILCENTROCUSTO"))->IsNull());

    // The management split stays empty and disabled: the save still goes through.
    F(QStringLiteral("USACONTROLEGRUPO"))->SetAsString(QStringLiteral("0"));
    F(QStringLiteral("TIPOCONTABILIZACAO"))->SetAsInteger(1);
    EXPECT_EQ(Salvar(), QString());
    // Columns the test never set are stored with their defaults, for example
    // TIPOCONTABILIZACAODACON "2" and CONTROLEENCARGO "1". DATAINICIALEXERC keeps the 2026-02-01
    // edit, and INICIOUTILLOCALFISICO stays empty.
    const QList<QPair<QString, QString>> esperados = {
        {"USANUMERACAOAUTO", "0"},       {"USACONTROLECHAPEIRA", "0"},      {"USACONTROLEGARANTIA", "0"},
        {"DEPRECIACAORETROATIVA", "0"},  {"UTILCENTROCUSTO", "0"},          {"UTILIZARATEIOGERENCIAL", "0"},
        {"UTILLOCALFISICO", "0"},        {"INICIOUTILLOCALFISICO", ""},     {"TIPOCONTABILIZACAODACON", "2"},
        {"CONTROLEENCARGO", "1"},        {"ALTERARBSCALCULOVLOPERACAO", "0"}, {"DATAINICIALEXERC", "2026-02-01"},
    };
    for (const auto &[coluna, valor] : esperados)
        EXPECT_EQ(Gravado(coluna, 2), valor) << coluna.toStdString();
}

TEST_F(CfgEmpresaPat, FiscalYearStartLocksOnceTheCompanyHasItems)
{
    // Company 1 has no items yet, so the year start can be edited.
    EXPECT_TRUE(Dm()->EdFieldEnabled(QStringLiteral("DATAINICIALEXERC")));
    // Writes an item allocation for company 1 dated 10 January 2026. That allocation is what locks
    // the field.
    VexaTest::TItemTeste(1).Alocacao(1, {{"CODIGOESTAB", 1},
                                         {"CONTACTB", 1},
                                         {"NUMEROITEM", 1},
                                         {"DATALCTOPAT", QDate(2026, 1, 10)},
                                         {"QUANTIDADE", 1},
                                         {"VALORPATRIMONIO", 100},
                                         {"PERCENTENCARGO", 10},
                                         {"CODIGOUSUARIO", 1},
                                         {"DATAHORAUSUARIO", VexaTest::DH(10, 1, 2026, 8)},
                                         {"ORIGEMDADO", 1}});
    // The allocation was stored outside the dataset, so the module is refreshed before the rules
    // are evaluated again.
    Dm()->Refresh();
    ASSERT_TRUE(Cds()->Locate(QStringLiteral("CODIGOEMPRESA"), 1));
    Cds()->Edit();
    F(QStringLiteral("DATAFINALEXERC"))->SetAsDate(QDate(2026, 12, 30));   // any change re-reads the rules
    Cds()->Cancel();
    Cds()->Edit();
    // With an item present and a value set, the field is disabled. Clearing it enables the field
    // again, so the lock holds only while the start has a value.
    F(QStringLiteral("DATAINICIALEXERC"))->SetAsDate(QDate(2026, 1, 1));
    EXPECT_FALSE(Dm()->EdFieldEnabled(QStringLiteral("DATAINICIALEXERC")));
    F(QStringLiteral("DATAINICIALEXERC"))->Clear();
    EXPECT_TRUE(Dm()->EdFieldEnabled(QStringLiteral("DATAINICIALEXERC")));
    Cds()->Cancel();
}

TEST_F(CfgEmpresaPat, ImportSkipsTheFirstDayQuestionButKeepsTheOtherChecks)
{
    VexaTest::Respostas r;   // no question may come
    // The start, 15 March, is not the first of a month. An import asks no question and stores it
    // unchanged.
    QVariantMap linha = {{"CODIGOEMPRESA", 2},           {"DATAINICIALEXERC", QDate(2026, 3, 15)},
                         {"DATAFINALEXERC", QDate(2027, 3, 14)}, {"USACONTROLEGRUPO", "0"},
                         {"TIPOCONTABILIZACAO", 2},      {"DATAINICIALLCTOUSU", QDate(2026, 3, 15)}};
    // ImportarRegistros returns the number of rows stored, which is 1 here.
    EXPECT_EQ(TnDMClientDataSet::ImportarRegistros(QStringLiteral("TVexaDMCfgEmpresaPat"), {linha}), 1);
    EXPECT_EQ(Gravado(QStringLiteral("DATAINICIALEXERC"), 2), QStringLiteral("2026-03-15"));
    EXPECT_EQ(Gravado(QStringLiteral("DATAINICIALLCTOUSU"), 2), QString());   // not imported

    // The stored row is removed so that the second import is again an insert for company 2.
    Sql(QStringLiteral("delete from CFGEMPRESAPAT where CODIGOEMPRESA = 2"));
    // With the end equal to the start, the year ends on its first day. The import is refused with
    // the same field message the form gives.
    linha[QStringLiteral("DATAFINALEXERC")] = QDate(2026, 3, 15);
    // The EnField escapes ImportarRegistros. Reaching ADD_FAILURE means the row was accepted.
    try {
        TnDMClientDataSet::ImportarRegistros(QStringLiteral("TVexaDMCfgEmpresaPat"), {linha});
        ADD_FAILURE() << "imported a year ending on its first day";
    } catch (const EnField &e) {
        EXPECT_EQ(e.NomeCampo().toUpper(), QStringLiteral("DATAFINALEXERC"));
        EXPECT_EQ(e.Mensagem(), Kxconsts::VexaSValidarData());
    }
    // An empty result means company 2 has no stored row, so the refused import wrote nothing.
    EXPECT_EQ(Gravado(QStringLiteral("CODIGOEMPRESA"), 2), QString());
}

TEST_F(CfgEmpresaPat, RowsAreNeverDeletedNorRekeyedAndASecondRowOfACompanyIsDropped)
{
    ASSERT_TRUE(Cds()->Locate(QStringLiteral("CODIGOEMPRESA"), 1));
    // Delete is stopped with EAbort, and the row stays in the table.
    EXPECT_THROW(Cds()->Delete(), EAbort);
    EXPECT_EQ(Gravado(QStringLiteral("CODIGOEMPRESA")), QStringLiteral("1"));

    Cds()->Edit();
    // The key change is refused as an EnField on CODIGOEMPRESA with a fixed message.
    F(QStringLiteral("CODIGOEMPRESA"))->SetAsInteger(2);
    EXPECT_EQ(Salvar(), QStringLiteral("CODIGOEMPRESA: O campo 'Empresa' não pode ser alterado!"));
    Cds()->Cancel();

    // Another session stored company 2 meanwhile: with the form the failed insert
    // is dropped; without it the key violation is reported.
    Sql(QStringLiteral("insert into CFGEMPRESAPAT (CODIGOEMPRESA, DATAINICIALEXERC, DATAFINALEXERC, USACONTROLEGRUPO, "
                       "TIPOCONTABILIZACAO) values (2, '2026-01-01', '2026-12-31', '1', 2)"));
    // The same insert is run on the with-form dataset and on the form-less one, so only the form
    // differs between the two outcomes.
    auto inserir = [](TnClientDataSet *ds) {
        ds->Append();
        ds->FieldByName(QStringLiteral("CODIGOEMPRESA"))->SetAsInteger(2);
        ds->FieldByName(QStringLiteral("DATAINICIALEXERC"))->SetAsDate(QDate(2026, 1, 1));
        ds->FieldByName(QStringLiteral("DATAFINALEXERC"))->SetAsDate(QDate(2026, 12, 31));
        ds->FieldByName(QStringLiteral("USACONTROLEGRUPO"))->SetAsString(QStringLiteral("0"));
        ds->FieldByName(QStringLiteral("TIPOCONTABILIZACAO"))->SetAsInteger(1);
        ds->Post();
    };
    // No exception comes back, and the stored TIPOCONTABILIZACAO is the other session's 2, not the
    // 1 that was posted. The duplicate row was dropped, not written.
    EXPECT_NO_THROW(inserir(Cds()));
    EXPECT_EQ(Gravado(QStringLiteral("TIPOCONTABILIZACAO"), 2), QStringLiteral("2"));

    // Created without CriarForm, so this module has no form.
    TnDMPtr semForm = Nutilform::CriarDMNovo(QStringLiteral("TVexaDMCfgEmpresaPat"));
    auto *dm = static_cast<TnDMClientDataSet *>(semForm.get());
    dm->Abrir();
    dm->nClientDataSet()->Locate(QStringLiteral("CODIGOEMPRESA"), 1);
    // The module opened while company 2's row still existed. Deleting the row and refreshing
    // leaves its dataset without company 2, and the row put back next exists only in the database.
    Sql(QStringLiteral("delete from CFGEMPRESAPAT where CODIGOEMPRESA = 2"));
    dm->Refresh();
    Sql(QStringLiteral("insert into CFGEMPRESAPAT (CODIGOEMPRESA, DATAINICIALEXERC, DATAFINALEXERC, USACONTROLEGRUPO, "
                       "TIPOCONTABILIZACAO) values (2, '2026-01-01', '2026-12-31', '1', 2)"));
    // Without a form, the conflicting insert reaches the caller as EnErro.
    EXPECT_THROW(inserir(dm->nClientDataSet()), EnErro);
}

TEST_F(CfgEmpresaPat, OpensOnTheSelectedCompanyWithItsMenuActions)
{
    Sql(QStringLiteral("insert into CFGEMPRESAPAT (CODIGOEMPRESA, DATAINICIALEXERC, DATAFINALEXERC, USACONTROLEGRUPO, "
                       "TIPOCONTABILIZACAO) values (2, '2026-01-01', '2026-12-31', '1', 2)"));
    Selecao().SetCodigoEmpresa(2);
    Dm()->Abrir();
    // Both companies' rows are loaded, and the cursor rests on the selected company, 2.
    EXPECT_EQ(Cds()->RecordCount(), 2);   // every company's row, on the selected one
    EXPECT_EQ(F(QStringLiteral("CODIGOEMPRESA"))->AsInteger(), 2);
    EXPECT_TRUE(F(QStringLiteral("CODIGOEMPRESA"))->Visible);
    EXPECT_FALSE(F(QStringLiteral("DATAINICIALLCTOUSU"))->Visible);
    // The display texts come from the field's list of values: stored 2 shows "Item" and "1" shows
    // "Sim".
    EXPECT_EQ(F(QStringLiteral("TIPOCONTABILIZACAODACON"))->DisplayText(), QStringLiteral("Item"));
    EXPECT_EQ(F(QStringLiteral("USACONTROLEGRUPO"))->DisplayText(), QStringLiteral("Sim"));
    EXPECT_EQ(F(QStringLiteral("DEPRECIACAORETROATIVA"))->Hint,
              QStringLiteral("Informe sim para permitir depreciar os bens com  data inicial da depreciação antes de sua "
                             "aquisição"));

    // Its menu actions (module 12 and the company manager's 0): shell/tests/esperado/menu.txt.

    // Inside the company manager the company column is hidden.
    Nmodos::DefinirModuloAtual(0);
    // The module mode is read when the module is created. It is set back to 12 before Abrir, and
    // the column still stays hidden. Restoring it also keeps later tests in module 12.
    TnDMPtr gestor = Nutilform::CriarDMNovo(QStringLiteral("TVexaDMCfgEmpresaPat"));
    Nmodos::DefinirModuloAtual(12);
    auto *g = static_cast<TnDMClientDataSet *>(gestor.get());
    g->Abrir();
    EXPECT_FALSE(g->nClientDataSet()->FieldByName(QStringLiteral("CODIGOEMPRESA"))->Visible);
}
