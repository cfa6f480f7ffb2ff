/*
 * Tests a table module subclass, TTesteDMLocal, against a small database built by CriarTabela with
 * three seed rows in two companies. The ModuloTabela fixture selects company 1, fixes the clock,
 * creates the module by its class name and opens it before each test, then undoes these steps in
 * reverse order. The subclass defines field rules and overrides validation, update and after-post
 * hooks. The hooks record what they saw in Vistos and Eventos, and the flags IgnorarDuplicados and
 * NaoGravar change how an apply treats failing or handled rows. The tests check results by reading
 * the table back with SQL (the Tabela helper) and by comparing the recorded hook strings.
 */
#include "EnErro.h"
#include "EnField.h"
#include "Nmodos.h"
#include "Nutil.h"
#include "Nutildicionario.h"
#include "Nutildb.h"
#include "Nutilform.h"
#include "TnClientDataSet.h"
#include "TnDMClientDataSet.h"
#include "TnDMConexao.h"
#include "TnDefinicaoCampo.h"
#include "TnSelecao.h"
#include "VexaTestBanco.h"

#include <QDate>
#include <gtest/gtest.h>

// A location chart table module declared the way modules declare theirs.
class TTesteDMLocal : public TnDMClientDataSet {
    Q_OBJECT
public:
    // With company 1 selected, opening reads 2 of the 3 seed rows. A custom statement without this
    // column is rejected when the module opens (see the ConsultaPropria test).
    QString PegarVerificaSelecao() const override { return QStringLiteral("CodigoEmpresa"); }
    void DataModuleCreate() override
    {
        // The base setup runs first; the definitions below are added on top of what it prepares.
        TnDMClientDataSet::DataModuleCreate();
        Tabela = QStringLiteral("TESTELOCAL");
        CadCons = QStringLiteral("TesteDCLocal");
        // New rows take their code from this generator. CriarTabela creates it so that the first
        // Append gets 101, as the tests expect.
        Definir(QStringLiteral("CODIGOLOCALFISICO")).PadraoGerador = QStringLiteral("GEN_TESTELOCAL");
        auto &descr = Definir(QStringLiteral("DESCRLOCALFISICO"));
        descr.Rotulo = QStringLiteral("Descrição");
        // Both a null and an all-blank description are refused with "O campo 'Descrição' deve ser
        // informado!", which uses the label set just above.
        descr.Requerido = true;
        // A new row starts with TIPO 1, which switches on CLASSIF's rules below. Incluir overrides
        // it with 2 so that CLASSIF need not be filled.
        Definir(QStringLiteral("TIPO")).Padrao = 1;
        auto &classif = Definir(QStringLiteral("CLASSIF"));
        // The three expressions read TIPO on the current row. With TIPO 1, CLASSIF is enabled and
        // required; with any other TIPO it is disabled and its value is cleared.
        classif.ExpressaoHabilitado = QStringLiteral("IGUAL ( TIPO , 1 )");
        classif.ExpressaoRequerido = QStringLiteral("IGUAL ( TIPO , 1 )");
        classif.ExpressaoLimpar = QStringLiteral("DIFERENTE( TIPO , 1 )");
        auto &valor = Definir(QStringLiteral("VALOR"));
        // With a minimum of 0, a VALOR of -1 is refused with MensagemFaixa as the message, while 0
        // passes.
        valor.Minimo = 0;
        valor.MensagemFaixa = QStringLiteral("Valor inválido!");
        // An import drops OBS, so the test's "ignorada" value never reaches the table.
        Definir(QStringLiteral("OBS")).NaoImportar = true;
        // Runs when the user enters DATACADASTRO. It fills and selects the clock's date only when
        // IsSugerir allows it: in insert mode and with the field still empty.
        Definir(QStringLiteral("DATACADASTRO")).DefIntEnter = [this](TnField *f) {
            if (IsSugerir(f)) {
                f->SetAsDate(Nutil::Date());
                SelecionarConteudo(f);
            }
        };
        // CODIGOLOCALPAI looks up rows of this same class by CODIGOLOCALFISICO. A value of 2
        // resolves to "Depósito", and 77 resolves to null.
        auto &pai = Definir(QStringLiteral("CODIGOLOCALPAI"));
        pai.ClasseLookup = QStringLiteral("TTesteDMLocal");
        pai.CamposChaveLookup = QStringLiteral("CODIGOLOCALFISICO");
    }
    // The base checks run first, so a missing description is reported before this extra rule is
    // reached.
    void ValidarDado() override
    {
        TnDMClientDataSet::ValidarDado();
        // An EnField names the column. The tests expect the row to stay in dsInsert after the
        // throw.
        if (nClientDataSet()->FieldByName(QStringLiteral("DESCRLOCALFISICO"))->AsString().startsWith(QLatin1Char('X')))
            throw EnField(QStringLiteral("DESCRLOCALFISICO"), QStringLiteral("Descrição não pode começar com X"));
    }
    // The base decides the response first. Only when IgnorarDuplicados is set and ErroBanco gives
    // 1 (the value the tests get for a repeated key) is the failing row skipped instead of undoing
    // the apply.
    void UpdateError(const EnErro &erro, TnClientDataSet *delta, TnUpdateKind kind, TnResolverResponse &r) override
    {
        TnDMClientDataSet::UpdateError(erro, delta, kind, r);
        if (IgnorarDuplicados && Nutildb::ErroBanco(erro) == 1)
            r = rrIgnore;
    }
    void BeforeUpdateRecord(TnClientDataSet *delta, TnUpdateKind kind, bool &applied) override
    {
        // Each row being applied is logged as "kind:old>new". In the first test an insert logs 1
        // with an empty old value, a change logs 0, and a delete logs 2 with the same value on
        // both sides.
        Vistos << QStringLiteral("%1:%2>%3")
                      .arg(int(kind))
                      .arg(delta->FieldByName(QStringLiteral("DESCRLOCALFISICO"))->OldValue().toString(),
                           PegarValorDelta(delta, QStringLiteral("DESCRLOCALFISICO")).toString());
        // When NaoGravar is true, the row is reported as already written. The change log then
        // empties while the table stays untouched.
        applied = NaoGravar;
    }
    void ConfigurarAutoValor() override
    {
        TnDMClientDataSet::ConfigurarAutoValor();
        // After the base auto values, the row gets its user, time and origin stamps. The
        // CarimbosDeUsuario test shows that a post without changes keeps the stored stamps.
        CarimbarRegistro();
    }
    void nClientDataSetAfterPost(TnClientDataSet *ds) override
    {
        TnDMClientDataSet::nClientDataSetAfterPost(ds);
        Eventos << QStringLiteral("post:%1:%2").arg(FCDSUpdateKind == ukInsert ? "I" : "A").arg(LinhasNaTabela());
    }
    void nClientDataSetAfterDelete(TnClientDataSet *ds) override
    {
        TnDMClientDataSet::nClientDataSetAfterDelete(ds);
        // Only the delete kind is expected here; anything else shows as "?".
        Eventos << QStringLiteral("exclusao:%1:%2").arg(FCDSUpdateKind == ukDelete ? "D" : "?").arg(LinhasNaTabela());
    }
    void nClientDataSetAfterApplyUpdates(TnClientDataSet *ds) override
    {
        TnDMClientDataSet::nClientDataSetAfterApplyUpdates(ds);
        // Marks the end of an apply, so the order of "gravado" against "post"/"exclusao" shows
        // whether writing happened before the after-post step.
        Eventos << QStringLiteral("gravado:%1").arg(LinhasNaTabela());
    }
    static qint64 LinhasNaTabela()
    {
        // Counts every company's rows, so the seed data alone gives 3.
        return Nutildb::ConsultarSQL(QStringLiteral("select count(*) from TESTELOCAL")).Linhas[0][0].toLongLong();
    }
    // When set, UpdateError skips rows with a repeated key instead of failing the whole apply.
    bool IgnorarDuplicados = false;
    // Copied into BeforeUpdateRecord's applied flag for every row.
    bool NaoGravar = false;
    // Filled by BeforeUpdateRecord, one entry per applied row, in apply order.
    QStringList Vistos;
    // Filled by the after-post, after-delete and after-apply hooks, in call order.
    QStringList Eventos;
};
// Registers the class under its name. CriarDMNovo, the lookup definition and ImportarRegistros all
// create the module by "TTesteDMLocal".
VEXA_REGISTRAR_CLASSE(TTesteDMLocal);

namespace {

// Builds the test schema. The key is company plus code, so the same code may appear in two
// companies. The last three columns receive the stamps.
void CriarTabela(TnDMConexao &)
{
    Nutildb::ExecutarSQLDireto(QStringLiteral(
        "CREATE TABLE TESTELOCAL (CODIGOEMPRESA BIGINT NOT NULL, CODIGOLOCALFISICO BIGINT NOT NULL, "
        "DESCRLOCALFISICO VARCHAR(60) NOT NULL, TIPO INTEGER, CLASSIF VARCHAR(20), DATACADASTRO DATE, "
        "VALOR NUMERIC(15,2), OBS VARCHAR(40), CODIGOLOCALPAI BIGINT, "
        "CODIGOUSUARIO BIGINT, DATAHORAUSUARIO TIMESTAMP, ORIGEMDADO SMALLINT, "
        "PRIMARY KEY (CODIGOEMPRESA, CODIGOLOCALFISICO))"));
    // The tests expect the first generated code to be 101 and the next one 102.
    Nutildb::CriarGerador(QStringLiteral("GEN_TESTELOCAL"), 100);
    // Seed rows: 1/1 and 1/2 belong to the selected company, and 2/1 checks the company filter.
    // Each seed row has origin 1 and no user or time stamp.
    Nutildb::ExecutarSQLDireto(QStringLiteral(
        "insert into TESTELOCAL (CODIGOEMPRESA, CODIGOLOCALFISICO, DESCRLOCALFISICO, TIPO, CLASSIF, VALOR, ORIGEMDADO) "
        "values (1, 1, 'Matriz', 1, '1', 10, 1), (1, 2, 'Depósito', 2, null, 0, 1), (2, 1, 'Outra empresa', 1, '1', 5, 1)"));
}

class ModuloTabela : public VexaTest::TesteBanco {
protected:
    // Pairs a model name with CriarTabela for TesteBanco to build the database.
    VexaTest::TModeloBanco Modelo() const override { return {QStringLiteral("dados-testelocal-2"), &CriarTabela}; }
    // The database comes first, then the selection and the fixed clock (17/05/2024 10:00). The
    // module is created and opened last, so its first read already sees company 1.
    void SetUp() override
    {
        TesteBanco::SetUp();
        Selecao().SetCodigoEmpresa(1);
        Nutil::DefinirRelogio([] { return QDateTime(QDate(2024, 5, 17), QTime(10, 0)); });
        FDm = Nutilform::CriarDMNovo(QStringLiteral("TTesteDMLocal"));
        Dm()->Abrir();
    }
    // The module is destroyed before the clock and the selection are reset, and the base teardown
    // runs last.
    void TearDown() override
    {
        FDm.reset();
        Nutil::DefinirRelogio(nullptr);
        Selecao().LimparEmpresa();
        TesteBanco::TearDown();
    }
    // The cast relies on FDm always being created from the "TTesteDMLocal" name in SetUp.
    TTesteDMLocal *Dm() { return static_cast<TTesteDMLocal *>(FDm.get()); }
    TnClientDataSet *Cds() { return Dm()->nClientDataSet(); }
    // Field names match regardless of case; the first test reads "descrlocalfisico".
    TnField *F(const char *nome) { return Cds()->FieldByName(QLatin1String(nome)); }
    // "empresa/codigo=descrição" of the table's rows, in key order.
    QString Tabela()
    {
        // The query reads all companies ordered by company and code. The seed data gives
        // "1/1=Matriz,1/2=Depósito,2/1=Outra empresa".
        QStringList r;
        for (const auto &l : Nutildb::ConsultarSQL(QStringLiteral(
                 "select CODIGOEMPRESA, CODIGOLOCALFISICO, DESCRLOCALFISICO from TESTELOCAL order by 1, 2")).Linhas)
            r << QStringLiteral("%1/%2=%3").arg(l[0].toString(), l[1].toString(), l[2].toString());
        return r.join(QLatin1Char(','));
    }
    // Appends and posts a row with the given description. The default TIPO of 2 leaves CLASSIF
    // optional. The company is not set here, yet the tests find these rows under company 1.
    void Incluir(const QString &descr, int tipo = 2)
    {
        Cds()->Append();
        F("DESCRLOCALFISICO")->SetAsString(descr);
        F("TIPO")->SetAsInteger(tipo);
        Cds()->Post();
    }

    // Owns the module from SetUp until TearDown.
    TnDMPtr FDm;
};

} // namespace

// In desktop mode each Post and Delete is written at once. ChangeCount is 0 right after each one,
// and the table shows the result immediately.
TEST_F(ModuloTabela, AbreLimitadoAEmpresaEGravaInclusaoAlteracaoEExclusao)
{
    EXPECT_EQ(Cds()->RecordCount(), 2);
    EXPECT_EQ(F("descrlocalfisico")->DisplayLabel(), QStringLiteral("Descrição"));
    EXPECT_EQ(Dm()->ChavePrimaria().toUpper(), QStringLiteral("CODIGOEMPRESA;CODIGOLOCALFISICO"));

    Cds()->Append();
    // This is the first generated value, and TIPO already holds its default of 1, which makes
    // CLASSIF required and is why CLASSIF is filled below.
    EXPECT_EQ(F("CODIGOLOCALFISICO")->AsLargeInt(), 101);
    EXPECT_EQ(F("TIPO")->AsInteger(), 1);
    F("CODIGOEMPRESA")->SetAsInteger(1);
    F("DESCRLOCALFISICO")->SetAsString(QStringLiteral("Almoxarifado"));
    F("CLASSIF")->SetAsString(QStringLiteral("1.2"));
    Cds()->Post();
    EXPECT_EQ(Cds()->ChangeCount(), 0);
    EXPECT_EQ(Tabela(), QStringLiteral("1/1=Matriz,1/2=Depósito,1/101=Almoxarifado,2/1=Outra empresa"));

    ASSERT_TRUE(Cds()->Locate(QStringLiteral("CODIGOLOCALFISICO"), 2));
    Cds()->Edit();
    F("DESCRLOCALFISICO")->SetAsString(QStringLiteral("Depósito Central"));
    Cds()->Post();
    Cds()->First();
    // First is row 1/1 (Matriz), so that row is the one deleted.
    Cds()->Delete();
    EXPECT_EQ(Tabela(), QStringLiteral("1/2=Depósito Central,1/101=Almoxarifado,2/1=Outra empresa"));
    // Shows the apply order: the insert, then the change, then the delete.
    EXPECT_EQ(Dm()->Vistos, QStringList({QStringLiteral("1:>Almoxarifado"), QStringLiteral("0:Depósito>Depósito Central"),
                                         QStringLiteral("2:Matriz>Matriz")}));

    // Refresh reads the table again and keeps the row.
    Nutildb::ExecutarSQLDireto(QStringLiteral("update TESTELOCAL set DESCRLOCALFISICO = 'Novo' where CODIGOLOCALFISICO = 101"));
    ASSERT_TRUE(Cds()->Locate(QStringLiteral("CODIGOLOCALFISICO"), 101));
    // Refresh re-reads the table and stays on row 101, so the change made directly in SQL is
    // visible.
    Dm()->Refresh();
    EXPECT_EQ(F("DESCRLOCALFISICO")->AsString(), QStringLiteral("Novo"));
}

// Each case starts from a valid row, breaks one field, and expects Post to throw an EnField naming
// that field.
TEST_F(ModuloTabela, ErrosDeCampoNomeiamOCampoEMantemAEdicao)
{
    struct Caso {
        const char *Campo;
        QVariant Valor;
        const char *CampoErro;
        const char *Mensagem;
    };
    // The last case leaves CLASSIF null while TIPO keeps its default 1. It has no label, so the
    // message uses the column name.
    const std::vector<Caso> casos = {
        {"DESCRLOCALFISICO", QVariant(), "DESCRLOCALFISICO", "O campo 'Descrição' deve ser informado!"},
        {"DESCRLOCALFISICO", QStringLiteral("   "), "DESCRLOCALFISICO", "O campo 'Descrição' deve ser informado!"},
        {"DESCRLOCALFISICO", QStringLiteral("Xis"), "DESCRLOCALFISICO", "Descrição não pode começar com X"},
        {"VALOR", -1, "VALOR", "Valor inválido!"},
        {"CLASSIF", QVariant(), "CLASSIF", "O campo 'CLASSIF' deve ser informado!"},
    };
    for (const auto &c : casos) {
        Cds()->Append();
        F("DESCRLOCALFISICO")->SetAsString(QStringLiteral("Sala"));
        F("CLASSIF")->SetAsString(QStringLiteral("1"));
        Cds()->FieldByName(QLatin1String(c.Campo))->SetValue(c.Valor);
        try {
            Cds()->Post();
            ADD_FAILURE() << "aceito: " << c.Campo;
        } catch (const EnField &e) {
            EXPECT_EQ(e.NomeCampo(), QLatin1String(c.CampoErro));
            EXPECT_EQ(e.Mensagem(), QString::fromUtf8(c.Mensagem));
        }
        // A failed Post keeps the insert open, so Cancel is needed before the next case appends
        // again.
        EXPECT_EQ(Cds()->State(), dsInsert) << c.Campo;
        Cds()->Cancel();
    }
    // None of the rejected rows reached the table.
    EXPECT_EQ(Tabela(), QStringLiteral("1/1=Matriz,1/2=Depósito,2/1=Outra empresa"));
}

// While OnLine is false, posts stay pending until Gravar. The second row reuses key 1/1 to force a
// key violation.
TEST_F(ModuloTabela, ViolacaoDeChaveDesfazAGravacaoInteiraOuEIgnorada)
{
    Dm()->OnLine = false;
    Incluir(QStringLiteral("Nova"));
    Cds()->Append();
    F("CODIGOLOCALFISICO")->SetAsInteger(1);
    F("DESCRLOCALFISICO")->SetAsString(QStringLiteral("Repetida"));
    F("TIPO")->SetAsInteger(2);
    Cds()->Post();
    EXPECT_EQ(Cds()->ChangeCount(), 2);
    try {
        Dm()->Gravar();
        FAIL() << "chave repetida aceita";
    } catch (const EnErro &e) {
        EXPECT_EQ(Nutildb::ErroBanco(e), 1) << e.what();
    }
    // The whole apply was undone: both changes are still pending, and even the valid row "Nova"
    // was not written.
    EXPECT_EQ(Cds()->ChangeCount(), 2);
    EXPECT_EQ(Tabela(), QStringLiteral("1/1=Matriz,1/2=Depósito,2/1=Outra empresa"));

    Dm()->IgnorarDuplicados = true;
    // With duplicates ignored, only the repeated row is skipped. Nova is written as 1/101, and the
    // change log empties.
    Dm()->Gravar();
    EXPECT_EQ(Cds()->ChangeCount(), 0);
    EXPECT_EQ(Tabela(), QStringLiteral("1/1=Matriz,1/2=Depósito,1/101=Nova,2/1=Outra empresa"));

    // A handler may write the row itself.
    Dm()->NaoGravar = true;
    Cds()->Last();
    Cds()->Delete();
    // The delete is reported as handled by BeforeUpdateRecord, so nothing is removed from the
    // table.
    Dm()->Gravar();
    EXPECT_EQ(Cds()->ChangeCount(), 0);
    EXPECT_EQ(Tabela(), QStringLiteral("1/1=Matriz,1/2=Depósito,1/101=Nova,2/1=Outra empresa"));
}

// Rows written in groups (more than one group, several multi-row inserts, a
// change and a delete among them): a repeated key is still found and reported
// once, with the whole apply undone or only that row left out.
TEST_F(ModuloTabela, GravacaoEmGruposAchaALinhaQueFalha)
{
    // Writes in groups. The 1300 inserts exist so that the apply spans more than one group.
    Dm()->Provedor()->GravarEmGrupos = true;
    Dm()->OnLine = false;
    const int novas = 1300;
    // Gives the count and the highest description among company 1's rows; value(0) yields an empty
    // list if there is no row.
    const auto linhas = [] {
        return Nutildb::ConsultarSQL(QStringLiteral("select count(*), max(DESCRLOCALFISICO) "
                                                    "from TESTELOCAL where CODIGOEMPRESA = 1"))
            .Linhas.value(0);
    };
    for (int i = 0; i < novas; ++i)
        Incluir(QStringLiteral("Sala %1").arg(i, 4, 10, QLatin1Char('0')));
    ASSERT_TRUE(Cds()->Locate(QStringLiteral("CODIGOLOCALFISICO"), 2));
    Cds()->Edit();
    F("DESCRLOCALFISICO")->SetAsString(QStringLiteral("Depósito Central"));
    Cds()->Post();
    ASSERT_TRUE(Cds()->Locate(QStringLiteral("CODIGOLOCALFISICO"), 1));
    Cds()->Delete();
    Incluir(QStringLiteral("Depois"));
    Cds()->Append();
    F("CODIGOLOCALFISICO")->SetAsInteger(2);
    F("DESCRLOCALFISICO")->SetAsString(QStringLiteral("Repetida"));
    F("TIPO")->SetAsInteger(2);
    Cds()->Post();
    Incluir(QStringLiteral("Ultima"));
    // The pending changes are 1300 inserts plus the edit, the delete, "Depois", the repeated row
    // and "Ultima": 1300 + 5 = 1305.
    const int alteracoes = novas + 5;
    ASSERT_EQ(Cds()->ChangeCount(), alteracoes);

    try {
        Dm()->Gravar();
        FAIL() << "chave repetida aceita";
    } catch (const EnErro &e) {
        EXPECT_EQ(Nutildb::ErroBanco(e), 1) << e.what();
    }
    // The repeated key is reported once, even though the rows are sent in groups.
    EXPECT_EQ(Dm()->Provedor()->Erros().size(), 1);
    EXPECT_EQ(Cds()->ChangeCount(), alteracoes);
    // Nothing from any group remains after the failure.
    EXPECT_EQ(Tabela(), QStringLiteral("1/1=Matriz,1/2=Depósito,2/1=Outra empresa"));

    Dm()->IgnorarDuplicados = true;
    Dm()->Gravar();
    EXPECT_EQ(Dm()->Provedor()->Erros().size(), 1);
    EXPECT_EQ(Cds()->ChangeCount(), 0);
    // The new rows, the changed row 2 and none of the repeated one.
    const QVariantList l = linhas();
    // Company 1 had 2 rows, lost row 1 and gained 1300 + 2 new ones, giving 1303. "Ultima" sorts
    // above every "Sala" and "Depósito" value.
    EXPECT_EQ(l.value(0).toLongLong(), novas + 3);
    EXPECT_EQ(l.value(1).toString(), QStringLiteral("Ultima"));
    // Row 1 is gone and row 2 carries the change. Code 1201 holds "Sala 1100" because "Sala i" got
    // code 101 + i.
    EXPECT_EQ(Nutildb::ConsultarSQL(QStringLiteral("select DESCRLOCALFISICO from TESTELOCAL where CODIGOEMPRESA = 1 "
                                                   "and CODIGOLOCALFISICO in (1, 2, 1201) order by CODIGOLOCALFISICO"))
                  .Linhas,
              QList<QVariantList>({{QStringLiteral("Depósito Central")}, {QStringLiteral("Sala 1100")}}));
}

// The rules are re-evaluated whenever TIPO changes. Going 1 → 2 → 1 shows that a value cleared at
// TIPO 2 stays empty after CLASSIF is enabled again.
TEST_F(ModuloTabela, RegrasDeCampoSeguemOsValoresQueLeem)
{
    struct Caso {
        int Tipo;
        bool Habilitado;
        bool Requerido;
        bool Limpo;
    };
    const std::vector<Caso> casos = {{1, true, true, false}, {2, false, false, true}, {1, true, true, true}};
    Cds()->Append();
    F("CLASSIF")->SetAsString(QStringLiteral("9"));
    for (const auto &c : casos) {
        F("TIPO")->SetAsInteger(c.Tipo);
        EXPECT_EQ(Dm()->EdFieldEnabled(QStringLiteral("CLASSIF")), c.Habilitado) << c.Tipo;
        EXPECT_EQ(F("CLASSIF")->Required, c.Requerido) << c.Tipo;
        EXPECT_EQ(F("CLASSIF")->IsNull(), c.Limpo) << c.Tipo;
    }
    Cds()->Cancel();
    // Moving to a stored row evaluates its rules.
    ASSERT_TRUE(Cds()->Locate(QStringLiteral("CODIGOLOCALFISICO"), 2));
    EXPECT_FALSE(Dm()->EdFieldEnabled(QStringLiteral("CLASSIF")));
    Cds()->First();
    EXPECT_TRUE(Dm()->EdFieldEnabled(QStringLiteral("CLASSIF")));
}

// Suggestions apply only while inserting and only to empty fields. A default (TIPO) or an explicit
// 0 (VALOR) counts as filled.
TEST_F(ModuloTabela, SugestaoAoEntrarNoCampo)
{
    EXPECT_FALSE(Dm()->IsSugerir());
    // Browsing a stored row suggests nothing, so the field stays null.
    Dm()->EntrarCampo(QStringLiteral("DATACADASTRO"));
    EXPECT_TRUE(F("DATACADASTRO")->IsNull());

    Cds()->Append();
    EXPECT_TRUE(Dm()->IsSugerir());
    EXPECT_FALSE(Dm()->IsSugerir(F("TIPO")));
    F("VALOR")->SetAsFloat(0);
    EXPECT_FALSE(Dm()->IsSugerir(F("VALOR")));
    Dm()->EntrarCampo(QStringLiteral("DATACADASTRO"));
    // The date is the fixed clock's date, and the field is also selected.
    EXPECT_EQ(F("DATACADASTRO")->AsDate(), QDate(2024, 5, 17));
    EXPECT_EQ(Dm()->CampoSelecionado(), F("DATACADASTRO"));
    F("DATACADASTRO")->SetAsDate(QDate(2020, 1, 1));
    Dm()->EntrarCampo(QStringLiteral("DATACADASTRO"));
    EXPECT_EQ(F("DATACADASTRO")->AsDate(), QDate(2020, 1, 1));
    // This is true only while the module of that class is inserting; it turns false after Cancel.
    EXPECT_TRUE(TnDMClientDataSet::GetFormInsercao(QStringLiteral("TTesteDMLocal")));
    Cds()->Cancel();
    EXPECT_FALSE(TnDMClientDataSet::GetFormInsercao(QStringLiteral("TTesteDMLocal")));
}

// Imported column names match regardless of case, OBS is dropped, and the codes come from the
// generator (101 and 102). The second row has TIPO 1, so it must bring CLASSIF.
TEST_F(ModuloTabela, ImportacaoPulaSugestoesECamposNaoImportados)
{
    const QList<QVariantMap> linhas = {
        {{"CODIGOEMPRESA", 1}, {"DESCRLOCALFISICO", "Importada"}, {"TIPO", 2}, {"OBS", "ignorada"}},
        {{"codigoempresa", 1}, {"descrlocalfisico", "Outra"}, {"tipo", 1}, {"classif", "3"}},
    };
    EXPECT_EQ(TnDMClientDataSet::ImportarRegistros(QStringLiteral("TTesteDMLocal"), linhas), 2);
    EXPECT_EQ(Tabela(), QStringLiteral("1/1=Matriz,1/2=Depósito,1/101=Importada,1/102=Outra,2/1=Outra empresa"));
    EXPECT_TRUE(Nutildb::ConsultarSQL(QStringLiteral("select OBS from TESTELOCAL where CODIGOLOCALFISICO = 101"))
                    .Linhas[0][0].isNull());
    // Required checks still run: nothing of a failing import is written.
    const QList<QVariantMap> falha = {{{"DESCRLOCALFISICO", "Boa"}, {"TIPO", 2}}, {{"TIPO", 2}}};
    // The second row lacks the required description. The first, valid row "Boa" is not written
    // either.
    EXPECT_THROW(TnDMClientDataSet::ImportarRegistros(QStringLiteral("TTesteDMLocal"), falha), EnField);
    EXPECT_EQ(Tabela(), QStringLiteral("1/1=Matriz,1/2=Depósito,1/101=Importada,1/102=Outra,2/1=Outra empresa"));
}

// The second instance is named after the module's CadCons. After that, rows that Dm writes or
// deletes show up in it without pending changes, and its own hooks never apply anything (Vistos
// stays empty).
TEST_F(ModuloTabela, ParceiroAbertoRecebeGravacoesEExclusoes)
{
    TnDMPtr consulta = Nutilform::CriarDMNovo(QStringLiteral("TTesteDMLocal"));
    auto *dc = static_cast<TTesteDMLocal *>(consulta.get());
    dc->SetNomeInstancia(QStringLiteral("TesteDCLocal"));
    dc->Abrir();
    Incluir(QStringLiteral("Sincronizada"));
    ASSERT_TRUE(dc->nClientDataSet()->Locate(QStringLiteral("CODIGOLOCALFISICO"), 101));
    EXPECT_EQ(dc->nClientDataSet()->FieldByName(QStringLiteral("DESCRLOCALFISICO"))->AsString(), QStringLiteral("Sincronizada"));
    EXPECT_EQ(dc->nClientDataSet()->ChangeCount(), 0);
    Cds()->Delete();
    EXPECT_FALSE(dc->nClientDataSet()->Locate(QStringLiteral("CODIGOLOCALFISICO"), 101));
    // Only the two seed rows of company 1 remain after the delete.
    EXPECT_EQ(dc->nClientDataSet()->RecordCount(), 2);
    EXPECT_TRUE(dc->Vistos.isEmpty());

    // The lookup's row of the field's value.
    Cds()->First();
    Cds()->Edit();
    F("CODIGOLOCALPAI")->SetAsInteger(2);
    // The lookup finds the row whose code equals the field's value and returns the requested
    // column from it.
    EXPECT_EQ(Dm()->EdFindValueDataSetLookup(QStringLiteral("CODIGOLOCALPAI"), QStringLiteral("DESCRLOCALFISICO")).toString(),
              QStringLiteral("Depósito"));
    F("CODIGOLOCALPAI")->SetAsInteger(77);
    EXPECT_TRUE(Dm()->EdFindValueDataSetLookup(QStringLiteral("CODIGOLOCALPAI"), QStringLiteral("DESCRLOCALFISICO")).isNull());
    Cds()->Cancel();
    Nutilform::DestruirDM(QStringLiteral("TTesteDMLocal"));
}

// An editable result over a bound query. One change is valid; the other reuses key 2/1 and must
// fail.
TEST_F(ModuloTabela, ResultadoEditavelEGravarCDS)
{
    std::unique_ptr<TnClientDataSet> ds(Nutildb::ExecutarSQLEditavel(
        QStringLiteral("select * from TESTELOCAL where CODIGOEMPRESA = :pEmpresa order by CODIGOLOCALFISICO"), {1},
        QStringLiteral("TESTELOCAL"), QStringLiteral("CODIGOEMPRESA;CODIGOLOCALFISICO")));
    ds->First();
    ds->Edit();
    ds->FieldByName(QStringLiteral("DESCRLOCALFISICO"))->SetAsString(QStringLiteral("Sede"));
    ds->Post();
    ds->Append();
    ds->FieldByName(QStringLiteral("CODIGOEMPRESA"))->SetAsInteger(2);
    ds->FieldByName(QStringLiteral("CODIGOLOCALFISICO"))->SetAsInteger(1);
    ds->FieldByName(QStringLiteral("DESCRLOCALFISICO"))->SetAsString(QStringLiteral("Repetida"));
    ds->Post();
    // Given 0, the apply stops at the first error. It reports 1 error, writes nothing and keeps
    // both changes.
    EXPECT_EQ(ds->ApplyUpdates(0), 1);
    EXPECT_EQ(ds->ChangeCount(), 2);
    EXPECT_EQ(Tabela(), QStringLiteral("1/1=Matriz,1/2=Depósito,2/1=Outra empresa"));
    // Given -1, errors do not stop the apply. The valid edit is written and only the failing row
    // stays pending.
    EXPECT_EQ(ds->ApplyUpdates(-1), 1);
    EXPECT_EQ(ds->ChangeCount(), 1);
    EXPECT_EQ(Tabela(), QStringLiteral("1/1=Sede,1/2=Depósito,2/1=Outra empresa"));

    TnClientDataSet gravar;
    gravar.FieldDefs()->Add(QStringLiteral("CODIGOEMPRESA"), ftLargeint);
    gravar.FieldDefs()->Add(QStringLiteral("CODIGOLOCALFISICO"), ftLargeint);
    gravar.FieldDefs()->Add(QStringLiteral("DESCRLOCALFISICO"), ftString, 60);
    // EXTRA has no matching column in TESTELOCAL, and the loaded rows leave it unset.
    gravar.FieldDefs()->Add(QStringLiteral("EXTRA"), ftString, 10);
    gravar.IniciarCarga();
    gravar.CarregarLinha({1, 2, QStringLiteral("Trocada")});
    gravar.CarregarLinha({3, 1, QStringLiteral("Nova")});
    gravar.FinalizarCarga();
    // With the third argument false, the existing key 1/2 is left alone (0 changed) and only the
    // missing 3/1 is inserted. A trailing ';' in the key list is accepted.
    auto r = Kxsfuncoes_u::GravarCDS(QStringLiteral("TESTELOCAL"), &gravar, false, QStringLiteral("CODIGOEMPRESA;CODIGOLOCALFISICO;"),
                                     true, false, false, true);
    EXPECT_EQ(r.Inseridos, 1);
    EXPECT_EQ(r.Alterados, 0);
    EXPECT_EQ(Tabela(), QStringLiteral("1/1=Sede,1/2=Depósito,2/1=Outra empresa,3/1=Nova"));
    // With true, both loaded keys now exist and both count as changed, so 1/2 becomes "Trocada".
    r = Kxsfuncoes_u::GravarCDS(QStringLiteral("TESTELOCAL"), &gravar, true, QStringLiteral("CODIGOEMPRESA;CODIGOLOCALFISICO"));
    EXPECT_EQ(r.Inseridos, 0);
    EXPECT_EQ(r.Alterados, 2);
    EXPECT_EQ(Tabela(), QStringLiteral("1/1=Sede,1/2=Trocada,2/1=Outra empresa,3/1=Nova"));
}

// The detail follows the master's current row through the two key columns. Each master row yields
// exactly one detail row, namely itself.
TEST_F(ModuloTabela, DetalheSegueALinhaDoMestre)
{
    TnDMClientDataSet *detalhe =
        Dm()->CriarDetalhe(QStringLiteral("TTesteDMLocal"), QStringLiteral("CODIGOEMPRESA;CODIGOLOCALFISICO"));
    // The class name is matched regardless of case. A second CriarDetalhe returns the existing
    // detail even with a different key list.
    EXPECT_EQ(Dm()->GetDetalhe(QStringLiteral("ttestedmlocal")), detalhe);
    EXPECT_EQ(Dm()->CriarDetalhe(QStringLiteral("TTesteDMLocal"), QStringLiteral("CODIGOEMPRESA")), detalhe);
    TnClientDataSet *d = detalhe->nClientDataSet();
    for (Cds()->First(); !Cds()->Eof(); Cds()->Next()) {
        EXPECT_EQ(d->RecordCount(), 1);
        EXPECT_EQ(d->FieldByName(QStringLiteral("DESCRLOCALFISICO"))->AsString(), F("DESCRLOCALFISICO")->AsString());
    }
    Cds()->First();
    detalhe->OnLine = false;
    d->Append();
    // A new detail row takes the key from the master's first row (1/1), not from the generator.
    EXPECT_EQ(d->FieldByName(QStringLiteral("CODIGOLOCALFISICO"))->AsLargeInt(), 1);
    d->Cancel();
    Dm()->DetalheUnRegister(QStringLiteral("TTesteDMLocal"));
    EXPECT_EQ(Dm()->GetDetalhe(QStringLiteral("TTesteDMLocal")), nullptr);
}

#include "TnDMClientDataSetTest.moc"

// In desktop mode, "gravado" comes before each "post"/"exclusao". The counts (4 after the insert,
// 3 after the delete) show the row was already written when the hook ran.
TEST_F(ModuloTabela, TipoDaAlteracaoEGravacaoAposPostNoDesktopOuNoPedidoWeb)
{
    // Desktop: each post or delete is written at once, then the after-post step
    // sees the kind of the change with the row already in the table.
    Incluir(QStringLiteral("Sala"));
    Cds()->Edit();
    F("DESCRLOCALFISICO")->SetAsString(QStringLiteral("Sala 2"));
    Cds()->Post();
    Cds()->Delete();
    EXPECT_EQ(Dm()->Eventos.join(QLatin1Char(',')),
              QStringLiteral("gravado:4,post:I:4,gravado:4,post:A:4,gravado:3,exclusao:D:3"));

    // Web: rows are only posted; the request's save writes them all, then the
    // after-apply step runs (where details save in that mode).
    Nmodos::TnGuardaModos modos;
    // In web mode the same steps only post. The counts stay at 3 until Gravar writes all 3 changes
    // and runs the after-apply step.
    Nmodos::DefinirModo(QStringLiteral("web"));
    Dm()->Eventos.clear();
    Incluir(QStringLiteral("Galpão"));
    Cds()->First();
    Cds()->Edit();
    F("DESCRLOCALFISICO")->SetAsString(QStringLiteral("Matriz nova"));
    Cds()->Post();
    Cds()->Locate(QStringLiteral("CODIGOLOCALFISICO"), 2);
    Cds()->Delete();
    EXPECT_EQ(Dm()->Eventos.join(QLatin1Char(',')), QStringLiteral("post:I:3,post:A:3,exclusao:D:3"));
    EXPECT_EQ(Cds()->ChangeCount(), 3);
    Dm()->Gravar();
    EXPECT_EQ(Dm()->Eventos.last(), QStringLiteral("gravado:3"));
    EXPECT_EQ(Cds()->ChangeCount(), 0);
    // The new row got 102 because 101 was taken by the desktop "Sala" row, which was later
    // deleted.
    EXPECT_EQ(Tabela(), QStringLiteral("1/1=Matriz nova,1/102=Galpão,2/1=Outra empresa"));
}

// All four load paths (SqlResult, CarregarConsulta, ExecutarSQLEditavel and the module's own open)
// must give ftLargeint for the comparison column.
TEST_F(ModuloTabela, ColunaLogicaEhInteiroDeUmOuZeroNosDoisMotores)
{
    // PostgreSQL gives a boolean, SQLite an integer: both load as 64-bit 1/0, so
    // the same filters and readings hold on either engine.
    const QString sql = QStringLiteral("select CODIGOLOCALFISICO, (VALOR > 0) as POSITIVO from TESTELOCAL "
                                       "where CODIGOEMPRESA = :pEmpresa order by CODIGOLOCALFISICO");
    SqlResult consulta(sql, {1});
    TnClientDataSet carregado;
    Nutildb::CarregarConsulta(&carregado, sql, {1});
    std::unique_ptr<TnClientDataSet> editavel(
        Nutildb::ExecutarSQLEditavel(sql, {1}, QStringLiteral("TESTELOCAL"), QStringLiteral("CODIGOLOCALFISICO")));
    Dm()->CommandText = QStringLiteral("select L.*, (L.VALOR > 0) as POSITIVO from TESTELOCAL L order by L.CODIGOLOCALFISICO");
    Dm()->Abrir();
    // For company 1, row 1 (VALOR 10) yields 1 and row 2 (VALOR 0) yields 0, so filtering on 1
    // leaves one row.
    for (TnClientDataSet *ds : {consulta.get(), &carregado, editavel.get(), Cds()}) {
        TnField *f = ds->FieldByName(QStringLiteral("positivo"));
        EXPECT_EQ(f->DataType(), ftLargeint);
        ds->First();
        EXPECT_EQ(f->Value(), QVariant(qint64(1)));
        EXPECT_TRUE(f->AsBoolean());
        ds->Next();
        EXPECT_EQ(f->AsInteger(), 0);
        ds->SetFilter(QStringLiteral("POSITIVO = 1"));
        ds->SetFiltered(true);
        EXPECT_EQ(ds->RecordCount(), 1);
    }
}

// A custom CommandText is limited to the selected company and to the field filters, and its ORDER
// BY is kept: the descending order gives "1/2,1/1".
TEST_F(ModuloTabela, ConsultaPropriaLeSoAsLinhasDaSelecaoEDosFiltrosNaOrdemDela)
{
    const QString propria = QStringLiteral(
        "select L.CODIGOEMPRESA, L.CODIGOLOCALFISICO, L.DESCRLOCALFISICO || '!' as ROTULO, L.TIPO, L.CLASSIF "
        "from TESTELOCAL L order by L.CODIGOLOCALFISICO desc");
    const QString semEmpresa = QStringLiteral(
        "select L.CODIGOLOCALFISICO, L.DESCRLOCALFISICO from TESTELOCAL L order by L.DESCRLOCALFISICO;");
    struct Caso {
        QString Sql;
        QList<QPair<QString, QVariant>> Filtros;
        const char *Esperado;  // "empresa/código" in the order read, or the error
    };
    // Tipo is matched regardless of case, and a null filter value matches the null CLASSIF of row
    // 2. The quoted text is bound as a value, so it matches no row and yields "".
    const Caso casos[] = {
        {propria, {}, "1/2,1/1"},
        // A statement without the selection's column would read every company's rows.
        {semEmpresa, {}, "o comando do módulo não traz a coluna CODIGOEMPRESA da seleção"},
        {propria, {{QStringLiteral("tipo"), 2}}, "1/2"},
        {propria, {{QStringLiteral("CLASSIF"), QVariant()}}, "1/2"},
        // A column named by the statement itself, and a value that is bound.
        {propria, {{QStringLiteral("ROTULO"), QStringLiteral("Matriz!")}}, "1/1"},
        {propria, {{QStringLiteral("ROTULO"), QStringLiteral("x' or 'a' = 'a")}}, ""},
        {propria, {{QStringLiteral("NAOEXISTE"), 1}}, "campo não encontrado: NAOEXISTE"},
    };
    for (const Caso &c : casos) {
        Dm()->CommandText = c.Sql;
        Dm()->SetFiltroCampos(c.Filtros);
        QString lido;
        try {
            Dm()->Abrir();
            QStringList r;
            for (Cds()->First(); !Cds()->Eof(); Cds()->Next()) {
                TnField *empresa = Cds()->FindField(QStringLiteral("CODIGOEMPRESA"));
                r << QStringLiteral("%1/%2").arg(empresa ? empresa->AsString() : QStringLiteral("?"),
                                                 F("CODIGOLOCALFISICO")->AsString());
            }
            lido = r.join(QLatin1Char(','));
        } catch (const EnErro &e) {
            // Keeps everything after the first ": ". For example, "X: campo não encontrado:
            // NAOEXISTE" becomes "campo não encontrado: NAOEXISTE".
            lido = e.Mensagem().section(QStringLiteral(": "), 1);
        }
        EXPECT_EQ(lido, QString::fromUtf8(c.Esperado)) << c.Sql.toStdString();
    }
    // Opened empty until the user searches: the statement's fields, no row.
    Dm()->SetFiltroCampos({});
    Dm()->CommandText = propria;
    Dm()->FPerfCadNaoTrazNadaManual = 2;
    // With this setting, the tests expect the open to bring no rows while still creating the
    // statement's fields, including ROTULO.
    Dm()->Abrir();
    EXPECT_TRUE(Cds()->IsEmpty());
    EXPECT_NE(Cds()->FindField(QStringLiteral("ROTULO")), nullptr);
}

// A field with a lookup class resolves to a loaded dataset of that class, separate from the
// module's own. A field with no lookup resolves to nullptr.
TEST_F(ModuloTabela, PegarDefinicaoDaOConjuntoDaConsultaDoCampo)
{
    // The module's own definition names the lookup class.
    TnClientDataSet *pai = Nutil::PegarDefinicao(F("CODIGOLOCALPAI"));
    ASSERT_NE(pai, nullptr);
    EXPECT_NE(pai, Cds());
    pai->SetIndexFieldNames(QStringLiteral("CODIGOLOCALFISICO"));
    // FindKey needs the index set just above. Key 2 exists in company 1, and key 9 does not.
    EXPECT_TRUE(pai->FindKey({2}));
    EXPECT_EQ(pai->FieldByName(QStringLiteral("DESCRLOCALFISICO"))->AsString(), QStringLiteral("Depósito"));
    EXPECT_FALSE(pai->FindKey({9}));
    EXPECT_EQ(Nutil::PegarDefinicao(F("DESCRLOCALFISICO")), nullptr);

    // A dataset outside a module goes by the dictionary entry of the field's name.
    TnEntradaDicionario e;
    e.Nome = QStringLiteral("TESTELOCALPAI");
    e.Tipo = ftLargeint;
    e.ClasseLookup = QStringLiteral("TTesteDMLocal");
    // Registers a dictionary entry so that a loose dataset's field can be resolved by name alone.
    Nutildicionario::Registrar(e);
    TnClientDataSet avulso;
    avulso.AddField(QStringLiteral("TesteLocalPai"), ftLargeint);
    avulso.CreateDataSet();
    // The field name differs only in case from the entry, and it resolves to the same dataset
    // object as the module field did.
    EXPECT_EQ(Nutil::PegarDefinicao(avulso.FieldByName(QStringLiteral("TESTELOCALPAI"))), pai);
    Nutilform::DestruirDM(QStringLiteral("TTesteDMLocal"));
}

TEST_F(ModuloTabela, CarimbosDeUsuarioDataHoraEOrigem)
{
    nDMConexao().SetCodigoUsuario(7);
    // Formats one row's stamps as "user|dd/MM hh:mm|origin", with "-" for a null user. A null time
    // formats as empty.
    const auto carimbos = [](qint64 codigo) {
        const auto l = Nutildb::ConsultarSQL(QStringLiteral("select CODIGOUSUARIO, DATAHORAUSUARIO, ORIGEMDADO from "
                                                            "TESTELOCAL where CODIGOEMPRESA = 1 and CODIGOLOCALFISICO = :c"),
                                             {codigo}).Linhas.value(0);
        return QStringLiteral("%1|%2|%3").arg(l.value(0).isNull() ? QStringLiteral("-") : l.value(0).toString(),
                                              l.value(1).toDateTime().toString(QStringLiteral("dd/MM hh:mm")),
                                              l.value(2).toString());
    };
    Incluir(QStringLiteral("Digitado"));
    // A typed row gets user 7, the fixed clock time and origin 2.
    EXPECT_EQ(carimbos(101), QStringLiteral("7|17/05 10:00|2"));

    // A row a process wrote: saved without changes it keeps its stamps; a change
    // stamps the user and time and makes it typed.
    Nutil::DefinirRelogio([] { return QDateTime(QDate(2024, 5, 18), QTime(9, 30)); });
    ASSERT_TRUE(Cds()->Locate(QStringLiteral("CODIGOLOCALFISICO"), 1));
    Cds()->Edit();
    Cds()->Post();
    // Posting with no change keeps the seed row's empty stamps and origin 1.
    EXPECT_EQ(carimbos(1), QStringLiteral("-||1"));
    Cds()->Edit();
    F("DESCRLOCALFISICO")->SetAsString(QStringLiteral("Matriz 2"));
    Cds()->Post();
    // A real change stamps user 7, the new clock time and origin 2.
    EXPECT_EQ(carimbos(1), QStringLiteral("7|18/05 09:30|2"));

    // Imported rows; with nobody logged in the user stays empty.
    nDMConexao().SetCodigoUsuario(0);
    QVariantMap linha;
    linha.insert(QStringLiteral("DESCRLOCALFISICO"), QStringLiteral("Importado"));
    linha.insert(QStringLiteral("TIPO"), 2);
    linha.insert(QStringLiteral("ORIGEMDADO"), 2);
    EXPECT_EQ(TnDMClientDataSet::ImportarRegistros(QStringLiteral("TTesteDMLocal"), {linha}), 1);
    // With user 0 the user stays null. The import gets origin 3 even though the row passed 2, and
    // takes code 102 because 101 was already used.
    EXPECT_EQ(carimbos(102), QStringLiteral("-|18/05 09:30|3"));
}
