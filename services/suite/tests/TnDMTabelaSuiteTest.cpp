// The stand-in registers of the suite: each opens by either spelling of its
// name, writes a row through its maintenance module and finds it through its
// lookup; the charts keep their synthetic/analytic distinction; users are kept
// by an administrator only, their passwords as hashes.

#include "TnDMTabelaSuite.h"
#include "EnErro.h"
#include "EnField.h"
#include "Ndireito.h"
#include "Nmenu.h"
#include "Nutildb.h"
#include "Nutilform.h"
#include "TCorvoDMUsuario.h"
#include "TResultadoSQL.h"
#include "TnAction.h"
#include "TnClientDataSet.h"
#include "TnField.h"
#include "VexaSuiteTeste.h"
#include "VexaTestKit.h"

#include <gtest/gtest.h>

namespace {

using Valores = QList<QPair<const char *, QVariant>>;

// Converts to std::string so gtest prints the compared values readably.
std::string S(const QString &s)
{
    return s.toStdString();
}

// Creates a new instance of the named class. When it is a TnDMTabelaSuite, builds its form before
// the caller uses its dataset. Returns null for any other class, and dm owns the instance in both
// cases.
TnDMTabelaSuite *Abrir(TnDMPtr &dm, const QString &classe)
{
    dm = Nutilform::CriarDMNovo(classe);
    auto *t = qobject_cast<TnDMTabelaSuite *>(dm.get());
    if (t)
        t->CriarForm();
    return t;
}

// Assigns each name/value pair to the current record in list order, so the key listed first is set
// before the other fields.
void Preencher(TnClientDataSet *ds, const Valores &valores)
{
    for (const auto &[campo, valor] : valores)
        ds->FieldByName(QLatin1String(campo))->SetValue(valor);
}

// Counts the rows of tabela matching condicao, binding valores to its placeholders in order, and
// reads the single COUNT(*) cell.
qint64 Contar(const QString &tabela, const QString &condicao, const QVariantList &valores)
{
    // Table and condition come from the test's own cases.
    return Nutildb::ConsultarSQL(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2").arg(tabela, condicao), valores)
        .Linhas.at(0)
        .at(0)
        .toLongLong();
}

// Uses the suite fixture, so every test here runs as the administrator with company 7 selected.
class Cadastros : public VexaSuiteTeste::TesteSuite
{
};

} // namespace

// For each register: open it by the given spelling, append and post one row, and check that
// exactly one row with that key reached the table. Then open the matching lookup and locate the
// same key in it.
TEST_F(Cadastros, CadaCadastroGravaEOLookupEncontraPorQualquerGrafia)
{
    struct Caso {
        const char *Cadastro;
        const char *Lookup;
        const char *Tabela;
        Valores Linha; // the key first; CODIGOEMPRESA comes from the selection
    };
    // The class names alternate between the form with a leading T and the form without, so both
    // spellings must resolve. A null Lookup means the register is checked only by its table count.
    const QList<Caso> casos = {
        {"TCorvoDMEmpresa", "CorvoDCEmpresa", "EMPRESA", {{"CODIGOEMPRESA", 9}, {"NOMEEMPRESA", "Empresa Nove"}}},
        {"CorvoDMEstab",
         "TCorvoDCEstab",
         "ESTAB",
         {{"CODIGOESTAB", 3}, {"NOMEESTAB", "Filial Três"}, {"APELIDOESTAB", "FILIAL 3"}}},
        {"TLanzaDMPlanoEspec",
         "LanzaDCPlanoEspec",
         "PLANOESPEC",
         {{"CONTACTB", 201}, {"CLASSIFCONTA", "1.2.3.01"}, {"DESCRCONTA", "Máquinas"}, {"CONTAIMOB", "1"}}},
        {"TLanzaDMCentroCusto",
         "CorvoDCCentroCusto",
         "CENTROCUSTO",
         {{"CODIGOCENTROCUSTO", 11}, {"CLASSIFCENTROCUSTO", "1.01"}, {"DESCRCENTROCUSTO", "Diretoria"}}},
        {"TCorvoDMPessoa", "TCorvoDCPessoa", "PESSOA", {{"CODIGOPESSOA", 101}, {"NOMEPESSOA", "Fornecedor Ltda."}}},
        {"TCorvoDMHistoricoCtb",
         "CorvoDCHistoricoCtb",
         "HISTORICOCTB",
         {{"CODIGOHISTCTB", 1}, {"DESCRHISTCTB", "Depreciação do mês"}}},
        {"TLanzaDMCfgPlanoEspec", nullptr, "CFGPLANOESPEC", {{"MASCGRUPO1", "9.9.99"}}},
        {"TLanzaDMCfgCentroCusto", nullptr, "CFGCENTROCUSTO", {{"MASCGRUPO1", "9.99"}}},
        {"TCorvoDMUsuario", nullptr, "USUARIO", {{"CODIGOUSUARIO", 3}, {"NOMEUSUARIO", "contador"}}},
        {"TCorvoDMUsuarioDireito", nullptr, "USUARIODIREITO", {{"CODIGOUSUARIO", 2}, {"NOMEACAO", "DireitoLctoPat"}}},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.Cadastro);
        TnDMPtr dm;
        TnDMTabelaSuite *cadastro = Abrir(dm, QLatin1String(c.Cadastro));
        ASSERT_NE(cadastro, nullptr);
        // The tests expect 1 from maintenance modules and 2 from lookups.
        EXPECT_EQ(cadastro->PegarTipoObjeto(), 1);
        EXPECT_TRUE(cadastro->nClientDataSet()->Active());
        cadastro->nClientDataSet()->Append();
        Preencher(cadastro->nClientDataSet(), c.Linha);
        cadastro->nClientDataSet()->Post();

        // The first pair of Linha is the key used both for the count and for Locate.
        const QString chave = QLatin1String(c.Linha.first().first);
        const QVariant valor = c.Linha.first().second;
        EXPECT_EQ(Contar(QLatin1String(c.Tabela), chave + QStringLiteral(" = :V"), {valor}), 1);
        if (!c.Lookup)
            continue;
        TnDMPtr l;
        TnDMTabelaSuite *lookup = Abrir(l, QLatin1String(c.Lookup));
        ASSERT_NE(lookup, nullptr);
        EXPECT_EQ(lookup->PegarTipoObjeto(), 2);
        EXPECT_TRUE(lookup->nClientDataSet()->Locate(chave, valor)) << c.Lookup;
    }
    // Rows of a company-limited register belong to the selected company.
    EXPECT_EQ(Contar(QStringLiteral("ESTAB"), QStringLiteral("CODIGOEMPRESA = :E"), {7}), 1);
    // The chart row above sets no TIPOCONTA, so this count of one for company 7 expects it to end
    // up analytic (2).
    EXPECT_EQ(Contar(QStringLiteral("PLANOESPEC"), QStringLiteral("CODIGOEMPRESA = :E AND TIPOCONTA = 2"), {7}), 1);
}

// These lookups have no maintenance module, so each case writes its row straight with SQL when
// needed, then locates it by key.
TEST_F(Cadastros, LookupsSomenteDeLeituraAbremPorNome)
{
    struct Caso {
        const char *Classe;
        const char *Insercao;
        const char *Chave;
        QVariant Valor;
    };
    // No case inserts CODIGOCST 99, so the first case relies on the codes the schema brings. The
    // fiscal and posting entries are written for company 7, the selected one.
    const QList<Caso> casos = {
        {"CorvoDCCodigoCSTEnt", nullptr, "CODIGOCST", 99}, // the codes come with the database
        {"TCorvoDCDocumentoFiscal",
         "INSERT INTO LCTODOCUMENTOFISCAL (CODIGODOCUMENTOFISCAL, CODIGOPESSOA, NUMERONF, ESPECIENF, DATALCTO, "
         "VALORCONTABIL, EMITENTENF) VALUES (5, 101, 4512, 'NFE', '2026-01-12', 100, 'T')",
         "NUMERONF", 4512},
        {"CorvoDCLctoFisEnt",
         "INSERT INTO LCTOFISENT (CODIGOEMPRESA, CHAVELCTOFISENT, DATALCTOFIS) "
         "VALUES (7, 12, '2026-01-12')",
         "CHAVELCTOFISENT", 12},
        {"LanzaDCLctoCtb",
         "INSERT INTO LCTOCTB (CODIGOEMPRESA, CHAVELCTOCTB, CODIGOESTAB, DATALCTOCTB, VALORLCTOCTB) "
         "VALUES (7, 40, 1, '2026-01-31', 10)",
         "CHAVELCTOCTB", 40},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.Classe);
        if (c.Insercao)
            Nutildb::ExecutarSQLDireto(QLatin1String(c.Insercao));
        TnDMPtr dm;
        TnDMTabelaSuite *lookup = Abrir(dm, QLatin1String(c.Classe));
        ASSERT_NE(lookup, nullptr);
        EXPECT_EQ(lookup->PegarTipoObjeto(), 2);
        EXPECT_TRUE(lookup->nClientDataSet()->Locate(QLatin1String(c.Chave), c.Valor));
    }
}

// The posting destination and the ledger read the chart lookup by class name,
// indexed on company and account, for DESCRCONTAAUX.
TEST_F(Cadastros, PlanoDeContasDaEmpresaIndexadoPorEmpresaEConta)
{
    // Companies 7 and 8 both have account 201. The lookup must show only company 7's two rows, and
    // FindKey on (8, 201) must fail.
    Nutildb::ExecutarSQLDireto(QStringLiteral(
        "INSERT INTO PLANOESPEC (CODIGOEMPRESA, CONTACTB, CLASSIFCONTA, DESCRCONTA, TIPOCONTA) VALUES "
        "(7, 201, '1.2.3.01', 'Máquinas', 2), (7, 5, '1.2.3', 'IMOBILIZADO', 1), (8, 201, '1.2.3.01', 'Outra', 2)"));
    // Takes the instance registered under the class name rather than a new TnDMPtr, and releases
    // it by name at the end.
    TnDM *dm = Nutilform::CriarDM(QStringLiteral("TLanzaDCPlanoEspec"));
    dm->CriarForm();
    TnClientDataSet *ds = qobject_cast<TnDMClientDataSet *>(dm)->nClientDataSet();
    EXPECT_EQ(ds->RecordCount(), 2);
    // Indexing on company, then account, makes FindKey take the pair {company, account}.
    ds->SetIndexFieldNames(QStringLiteral("CodigoEmpresa;ContaCtb"));
    ASSERT_TRUE(ds->FindKey({7, 201}));
    // DESCRCONTAAUX carries the account's description.
    EXPECT_EQ(S(ds->FieldByName(QStringLiteral("DESCRCONTAAUX"))->AsString()), "Máquinas");
    ASSERT_TRUE(ds->FindKey({7, 5}));
    EXPECT_EQ(ds->FieldByName(QStringLiteral("TIPOCONTA"))->AsInteger(), 1);
    EXPECT_FALSE(ds->FindKey({8, 201}));
    Nutilform::DestruirDM(QStringLiteral("TLanzaDCPlanoEspec"));
}

// Each bad row must be refused by Post with an EnField naming the offending column, and nothing
// may be written. Afterwards, a valid synthetic account must post.
TEST_F(Cadastros, ContasECentrosSinteticosOuAnaliticos)
{
    struct Caso {
        const char *Classe;
        Valores Linha;
        const char *Campo;
        const char *Mensagem;
    };
    const Valores conta{{"CONTACTB", 9}, {"CLASSIFCONTA", "1.9"}, {"DESCRCONTA", "Conta"}};
    const Valores centro{{"CODIGOCENTROCUSTO", 9}, {"CLASSIFCENTROCUSTO", "9"}, {"DESCRCENTROCUSTO", "Centro"}};
    // TIPOCONTA 3 and TIPOCENTROCUSTO 0 fall outside 1..2. A synthetic account marked CONTAIMOB
    // '1' is refused. An empty DESCRCONTA fails the required-field check, whose text is not
    // compared.
    const QList<Caso> casos = {
        {"TLanzaDMPlanoEspec", conta + Valores{{"TIPOCONTA", 3}}, "TIPOCONTA",
         "Tipo de conta inválido: 1 (sintética) ou 2 (analítica)."},
        {"TLanzaDMPlanoEspec", conta + Valores{{"TIPOCONTA", 1}, {"CONTAIMOB", "1"}}, "CONTAIMOB",
         "Conta sintética não pode ser conta do imobilizado."},
        {"TLanzaDMPlanoEspec", conta + Valores{{"DESCRCONTA", QVariant()}}, "DESCRCONTA", nullptr},
        {"TLanzaDMCentroCusto", centro + Valores{{"TIPOCENTROCUSTO", 0}}, "TIPOCENTROCUSTO",
         "Tipo de centro de custo inválido: 1 (sintético) ou 2 (analítico)."},
    };
    for (const Caso &c : casos) {
        // Cases without a message are traced by their field name.
        SCOPED_TRACE(c.Mensagem ? c.Mensagem : c.Campo);
        TnDMPtr dm;
        TnDMTabelaSuite *m = Abrir(dm, QLatin1String(c.Classe));
        m->nClientDataSet()->Append();
        Preencher(m->nClientDataSet(), c.Linha);
        try {
            m->nClientDataSet()->Post();
            ADD_FAILURE() << "gravou";
        } catch (const EnField &e) {
            // The field name is compared upper-cased, so the error's letter case does not matter.
            EXPECT_EQ(S(e.NomeCampo().toUpper()), c.Campo);
            if (c.Mensagem)
                EXPECT_EQ(S(e.Mensagem()), c.Mensagem);
        }
        // Cancel drops the refused record before the next case opens its own module.
        m->nClientDataSet()->Cancel();
    }
    // Both tables are empty, so none of the refused rows reached the database.
    EXPECT_EQ(Contar(QStringLiteral("PLANOESPEC"), QStringLiteral("1 = 1"), {}), 0);
    EXPECT_EQ(Contar(QStringLiteral("CENTROCUSTO"), QStringLiteral("1 = 1"), {}), 0);

    // A synthetic account outside the fixed assets is kept.
    TnDMPtr dm;
    TnDMTabelaSuite *m = Abrir(dm, QStringLiteral("TLanzaDMPlanoEspec"));
    m->nClientDataSet()->Append();
    Preencher(m->nClientDataSet(), conta + Valores{{"TIPOCONTA", 1}});
    m->nClientDataSet()->Post();
    // The account was posted without CONTAIMOB and must be stored with '0'.
    EXPECT_EQ(Contar(QStringLiteral("PLANOESPEC"), QStringLiteral("TIPOCONTA = 1 AND CONTAIMOB = '0'"), {}), 1);
}

// Sets the operator's password and checks that only a hidden hash is stored. Then rejects a name
// that differs only in case, logs in as the operator, and checks that a non-administrator cannot
// open user or rights maintenance.
TEST_F(Cadastros, UsuariosSoPeloAdministradorComSenhaGuardadaComoHash)
{
    TnDMPtr dm;
    auto *usuarios = static_cast<TCorvoDMUsuario *>(Abrir(dm, QStringLiteral("TCorvoDMUsuario")));
    ASSERT_TRUE(usuarios->nClientDataSet()->Locate(QStringLiteral("NOMEUSUARIO"), QStringLiteral("operador")));
    // Sets the password on the located operator record; the Post below stores it.
    usuarios->DefinirSenha(QStringLiteral("s3gr3d0-forte"));
    usuarios->nClientDataSet()->Post();
    const TResultadoSQL r = Nutildb::ConsultarSQL(
        QStringLiteral("SELECT SENHAHASH, SENHASALT FROM USUARIO WHERE NOMEUSUARIO = 'operador'"));
    // The stored hash must not contain the clear text.
    EXPECT_FALSE(r.Linhas.at(0).at(0).toString().contains(QStringLiteral("s3gr3d0")));
    EXPECT_FALSE(usuarios->nClientDataSet()->FieldByName(QStringLiteral("SENHAHASH"))->Visible);
    // Logins ignore letter case: a name that differs only in it is refused.
    usuarios->nClientDataSet()->Append();
    Preencher(usuarios->nClientDataSet(), {{"CODIGOUSUARIO", 9}, {"NOMEUSUARIO", "OPERADOR"}});
    EXPECT_EQ(VexaTest::ErroDe([&] { usuarios->nClientDataSet()->Post(); }),
              VexaTest::Erro("Já existe um usuário com o nome OPERADOR (maiúsculas e minúsculas não distinguem "
                             "usuários).",
                             "NOMEUSUARIO"));
    usuarios->nClientDataSet()->Cancel();
    dm.reset();

    // The operator logs in with it, and may keep neither users nor rights.
    EXPECT_THROW(Ndireito::Login(QStringLiteral("operador"), QStringLiteral("errada")), EnErro);
    // Code 2 is the operator row the fixture inserts.
    EXPECT_EQ(Ndireito::Login(QStringLiteral("operador"), QStringLiteral("s3gr3d0-forte")).Codigo, 2);
    // Both spellings, with and without the leading T, are refused when the module is created.
    for (const char *classe : {"TCorvoDMUsuario", "CorvoDMUsuarioDireito"}) {
        SCOPED_TRACE(classe);
        EXPECT_EQ(VexaTest::ErroDe([&] { Nutilform::CriarDMNovo(QLatin1String(classe)); }),
                  VexaTest::Erro("Somente um administrador pode manter os usuários e seus direitos."));
    }
}

// Maintenance modules have a menu entry under their class name; lookups and the
// spelling without "T" add none.
TEST_F(Cadastros, AcoesDeMenuSoDosCadastros)
{
    // Module set 12 yields the maintenance actions, each named "act" followed by the class name
    // with its leading T.
    TnActionList lista;
    Nmenu::GerarAcoes(lista, nullptr, TnConjuntoModulos{12});
    for (const char *classe : {"TCorvoDMEmpresa", "TCorvoDMEstab", "TCorvoDMPessoa", "TLanzaDMPlanoEspec",
                               "TLanzaDMCfgPlanoEspec", "TLanzaDMCentroCusto", "TLanzaDMCfgCentroCusto",
                               "TCorvoDMHistoricoCtb", "TCorvoDMUsuario", "TCorvoDMUsuarioDireito"})
        EXPECT_NE(lista.Find(QStringLiteral("act") + QLatin1String(classe)), nullptr) << classe;
    // Lookups and spellings without the T get no action.
    for (const char *classe : {"CorvoDMEmpresa", "TCorvoDCEmpresa", "TLanzaDCPlanoEspec", "LanzaDCPlanoEspec"})
        EXPECT_EQ(lista.Find(QStringLiteral("act") + QLatin1String(classe)), nullptr) << classe;
    // The menu path is built from the action's categories and caption.
    EXPECT_EQ(S(Nutilform::GetMenuAction(QStringLiteral("actTLanzaDMCentroCusto"))),
              "Cadastros > Centro de Custos > Centro de Custos");
    TnActionList fiscal;
    // Module set 4 leaves the company register out.
    Nmenu::GerarAcoes(fiscal, nullptr, TnConjuntoModulos{4});
    EXPECT_EQ(fiscal.Find(QStringLiteral("actTCorvoDMEmpresa")), nullptr);
}

// Every field a stand-in's form shows has a caption, not its column name.
TEST_F(Cadastros, CamposVisiveisTemRotulo)
{
    // Collects the registered classes that start with T and whose model is a TnDMTabelaSuite, so
    // each module is checked once, under its T spelling.
    QStringList modulos;
    for (const QString &classe : Nutilform::ClassesRegistradas())
        if (classe.startsWith(QLatin1Char('T')) &&
            dynamic_cast<const TnDMTabelaSuite *>(Nutilform::ClasseModelo(classe)))
            modulos << classe;
    // Stops the test from passing on an empty list.
    ASSERT_TRUE(modulos.contains(QStringLiteral("TLanzaDCPlanoEspec")));
    for (const QString &classe : std::as_const(modulos)) {
        TnDMPtr dm;
        TnClientDataSet *ds = Abrir(dm, classe)->nClientDataSet();
        for (int i = 0; i < ds->FieldCount(); ++i) {
            const TnField *f = ds->Fields(i);
            // Hidden fields are skipped. A visible field whose DisplayLabel equals its FieldName
            // has no caption of its own.
            if (f->Visible)
                EXPECT_NE(S(f->DisplayLabel()), S(f->FieldName())) << S(classe);
        }
    }
}

// The chart's lookup shows its coded columns by their captions, as its
// maintenance module does.
TEST_F(Cadastros, LookupDoPlanoMostraOsValoresPelosNomes)
{
    // Adds an analytic fixed-asset account 201 ('1.2.01') and a synthetic one, 2 ('1.2'), for
    // company 7. The expected list puts account 2 first.
    Nutildb::ExecutarSQLDireto(QStringLiteral(
        "INSERT INTO PLANOESPEC (CODIGOEMPRESA, CONTACTB, CLASSIFCONTA, DESCRCONTA, TIPOCONTA, CONTAIMOB) "
        "VALUES (7, 201, '1.2.01', 'Máquinas', 2, '1'), (7, 2, '1.2', 'Imobilizado', 1, '0')"));
    // The lookup and the maintenance module must show the same captions.
    for (const char *classe : {"TLanzaDCPlanoEspec", "TLanzaDMPlanoEspec"}) {
        TnDMPtr dm;
        TnClientDataSet *ds = Abrir(dm, QLatin1String(classe))->nClientDataSet();
        QStringList linhas;
        // Joins the DisplayText of both coded columns, giving the caption shown for each stored
        // value.
        for (ds->First(); !ds->Eof(); ds->Next())
            linhas << ds->FieldByName(QStringLiteral("TIPOCONTA"))->DisplayText() + QLatin1Char('|')
                          + ds->FieldByName(QStringLiteral("CONTAIMOB"))->DisplayText();
        EXPECT_EQ(linhas, (QStringList{QStringLiteral("Sintética|Não"), QStringLiteral("Analítica|Sim")})) << classe;
    }
}
