/*
 * Tests the process runner against a scratch table TESTEPROC, using four registered process
 * classes: one with scripted validation and an optional failure after its insert, a driver that
 * runs that process by class name for each of several names, one whose parameters are declared as
 * data with defaults, and one with company and branch lookups. Each test starts with the
 * validation counter at zero and ends by destroying every data module the factory made, before the
 * base fixture's own teardown. Rows are read back sorted by name through Nomes, so expected lists
 * are in name order, duplicates included. The cases cover how often validation runs, rollback of a
 * failed run and of a failed driven run, redirected message trees, form objects and actions,
 * declared defaults, session filters and lookup checks.
 */
#include "EnErro.h"
#include "NRegioes.h"
#include "Ndireito.h"
#include "Nprocesso.h"
#include "Nutil.h"
#include "Nutildb.h"
#include "Nutilform.h"
#include "TnControleMensagem.h"
#include "TnDMPowerParam.h"
#include "TnMsgTreeLista.h"
#include "TnParametro.h"
#include "TnPowerParam.h"
#include "TnSelecao.h"
#include "VexaTestBanco.h"
#include "VexaTestKit.h"

#include <gtest/gtest.h>

namespace {

// A process that writes one row named by pNome; its validation is scripted by
// pValidacao: "erro" leaves an error message, "aviso" a warning, "recusa"
// raises, "escreve" writes pNome itself; pFalhar makes Executar raise after
// writing.
class TVexaDPTeste : public TnDMPowerParam {
public:
    // Counts ValidarDado calls across all instances; it is static so tests can reset and read it
    // without holding a module, and SetUp and the rule test set it to zero before each case.
    static inline int Validacoes = 0;
    TVexaDPTeste()
    {
        // Later lookups use "PVALIDACAO" and "pnome", other cases of these aliases than the ones
        // added here.
        npqPowerParam->Add(QStringLiteral("pNome"), QStringLiteral("Nome"));
        npqPowerParam->Add(QStringLiteral("pValidacao"), QStringLiteral("Validação"));
        // Being SimNao, it is read in Executar with AsInteger and compared with 1.
        npqPowerParam->Add(QStringLiteral("pFalhar"), QStringLiteral("Falhar"), TnTipoParam::SimNao);
    }
    void ValidarDado() override
    {
        ++Validacoes;
        // Any value other than the four below, the empty one included, passes validation with no
        // message.
        const QString v = Param(QStringLiteral("PVALIDACAO"))->AsString();
        if (v == QLatin1String("erro")) {
            // Two errors, so a test can check that ErrosUltimaExecucao counts both (2) and that
            // PrimeiroErroValidacao gives the first.
            GetMsgTreeLista()->MsgTree(ntMsgErro, QStringLiteral("Período já contabilizado."));
            GetMsgTreeLista()->MsgTree(ntMsgErro, QStringLiteral("Segundo erro."));
        } else if (v == QLatin1String("aviso")) {
            GetMsgTreeLista()->MsgTree(ntMsgAviso, QStringLiteral("Bem sem conta."));
        } else if (v == QLatin1String("recusa")) {
            // Raising rather than leaving a message: the rule test expects "Data inválida."
            // whether the runner or a direct Executar runs it.
            throw EnErro(QStringLiteral("Data inválida."));
        } else if (v == QLatin1String("escreve")) {
            // Changes its own parameter during validation; the rule test expects this not to count
            // as new values, so Validacoes stays 1.
            Param(QStringLiteral("pNome"))->SetAsString(Param(QStringLiteral("pNome"))->AsString().toUpper());
        }
    }
    void Executar() override
    {
        // The base call comes first: with "erro" the rule test expects a direct Executar to raise
        // the first error's message here, so the insert below is skipped.
        TnDMPowerParam::Executar();
        Nutildb::ExecutarSQLDireto(QStringLiteral("INSERT INTO TESTEPROC (NOME) VALUES (:NOME)"),
                                   {Param(QStringLiteral("pNome"))->AsString()});
        // Raises after the row is inserted, so tests can see whether the runner undoes a write
        // already made.
        if (Param(QStringLiteral("pFalhar"))->AsInteger() == 1)
            throw EnErro(QStringLiteral("Falha depois de gravar."));
    }
};

// Drives TVexaDPTeste by class name for each name of pNomes (";"), keeping
// going past a failed one, after writing a row of its own.
class TVexaDPCondutor : public TnDMPowerParam {
public:
    TVexaDPCondutor()
    {
        // A list separated by ';', split in Executar.
        npqPowerParam->Add(QStringLiteral("pNomes"), QStringLiteral("Nomes"));
        npqPowerParam->Add(QStringLiteral("pFalhar"), QStringLiteral("Falhar"));
    }
    // The messages of the driven runs that raised, in run order; the loop goes on after each.
    QStringList Falhas;
    void Executar() override
    {
        TnDMPowerParam::Executar();
        // Written before any driven run, outside their savepoints; the test expects it to survive
        // a driven failure.
        Nutildb::ExecutarSQLDireto(QStringLiteral("INSERT INTO TESTEPROC (NOME) VALUES ('condutor')"));
        // "um;falha1;dois" gives three runs; an empty pNomes still gives one run with an empty
        // name.
        for (const QString &n : Param(QStringLiteral("pNomes"))->AsString().split(QLatin1Char(';'))) {
            // Created by the lowercase class name of the registered TVexaDPTeste.
            auto dm = Nutilform::CriarDMNovo(QStringLiteral("tvexadpteste"));
            auto *p = static_cast<TnDMPowerParam *>(dm.get());
            // The driven process writes its messages into the driver's tree.
            p->SetMsgTreeLista(GetMsgTreeLista());
            p->Param(QStringLiteral("pnome"))->SetAsString(n);
            // Only names beginning "falha" make the driven process raise after its insert, e.g.
            // "falha1".
            p->Param(QStringLiteral("pFalhar"))->SetAsInteger(n.startsWith(QLatin1String("falha")) ? 1 : 0);
            try {
                // The test expects a failed driven run to lose only its own row; the EnErro it
                // raises is caught here so the remaining names still run.
                Nprocesso::ExecutarConduzido(*p);
            } catch (const EnErro &e) {
                Falhas << e.Mensagem();
            }
        }
    }
};

// Declares its parameters as data, two of them with defaults, and writes the
// values it ran with ("tipo|confirmar|nome").
class TVexaDPPadroes : public TnDMPowerParam {
public:
    TVexaDPPadroes()
    {
        // Built once and shared by every instance: pTipo is a required combo with codes 1 and 2
        // and default "1", pConfirmar defaults to "0", pNome has no default.
        static const QList<TnParametro> parametros = {
            {.Alias = QStringLiteral("pTipo"), .Caption = QStringLiteral("Tipo"), .Tipo = TnTipoParam::Combo,
             .Requerido = true, .Lista = QStringLiteral("Total=1;Parcial=2"), .Padrao = QStringLiteral("1")},
            {.Alias = QStringLiteral("pConfirmar"), .Tipo = TnTipoParam::SimNao, .Padrao = QStringLiteral("0")},
            {.Alias = QStringLiteral("pNome"), .Caption = QStringLiteral("Nome")},
        };
        Nparametros::Declarar(*npqPowerParam, parametros);
    }
    void Executar() override
    {
        TnDMPowerParam::Executar();
        QStringList valores;
        // Fixed order gives rows like "1|0|a"; an empty pNome leaves a trailing '|', as in "1|0|".
        for (const char *alias : {"pTipo", "pConfirmar", "pNome"})
            valores << Param(QLatin1String(alias))->AsString();
        Nutildb::ExecutarSQLDireto(QStringLiteral("INSERT INTO TESTEPROC (NOME) VALUES (:NOME)"),
                                   {valores.join(QLatin1Char('|'))});
    }
};

// A company and a branch, each once alone and once as a multiple choice.
class TVexaDPFiltrosSessao : public TnDMPowerParam {
public:
    TVexaDPFiltrosSessao()
    {
        // Each dictionary appears once as a single value and once with MultiplaSelecao, so the
        // session test can compare how the two are filled.
        static const QList<TnParametro> parametros = {
            {.Alias = QStringLiteral("pEmpresa"), .Tipo = TnTipoParam::Lookup, .Dicionario = QStringLiteral("CODIGOEMPRESA")},
            {.Alias = QStringLiteral("pEmpresas"), .Tipo = TnTipoParam::Lookup, .Dicionario = QStringLiteral("CODIGOEMPRESA"),
             .MultiplaSelecao = true},
            {.Alias = QStringLiteral("pEstab"), .Tipo = TnTipoParam::Lookup, .Dicionario = QStringLiteral("CODIGOESTAB")},
            {.Alias = QStringLiteral("pEstabs"), .Tipo = TnTipoParam::Lookup, .Dicionario = QStringLiteral("CODIGOESTAB"),
             .MultiplaSelecao = true},
        };
        Nparametros::Declarar(*npqPowerParam, parametros);
    }
};

// Registration lets CriarDMNovo and ExecutarPorNome create these classes by name.
VEXA_REGISTRAR_CLASSE(TVexaDPTeste);
VEXA_REGISTRAR_CLASSE(TVexaDPFiltrosSessao);
VEXA_REGISTRAR_CLASSE(TVexaDPCondutor);
VEXA_REGISTRAR_CLASSE(TVexaDPPadroes);

class Processo : public VexaTest::TesteBanco {
protected:
    VexaTest::TModeloBanco Modelo() const override
    {
        // The model is named and builds TESTEPROC; NOME is NOT NULL, so every process must write a
        // name.
        return {QStringLiteral("processo-1"), [](TnDMConexao &c) {
                    c.Executar(QStringLiteral("CREATE TABLE TESTEPROC (NOME VARCHAR(40) NOT NULL)"));
                }};
    }
    void SetUp() override
    {
        VexaTest::TesteBanco::SetUp();
        // Reset after the base SetUp, so each test counts only its own validations.
        TVexaDPTeste::Validacoes = 0;
    }
    void TearDown() override
    {
        // Every data module made through the factory is destroyed before the base teardown runs.
        Nutilform::DestruirTodosDM();
        VexaTest::TesteBanco::TearDown();
    }
    static QStringList Nomes()
    {
        QStringList r;
        // Sorted by NOME, so the expected lists in tests are alphabetical, repeated names
        // adjacent.
        for (const QVariantList &l : Nutildb::ConsultarSQL(QStringLiteral("SELECT NOME FROM TESTEPROC ORDER BY NOME")).Linhas)
            r << l.at(0).toString();
        return r;
    }
    // A fresh TVexaDPTeste with name and validation script set; the caller keeps the returned
    // pointer alive while using the raw one.
    static TnDMPtr Novo(const QString &nome, const QString &validacao)
    {
        auto dm = Nutilform::CriarDMNovo(QStringLiteral("TVexaDPTeste"));
        auto *p = static_cast<TnDMPowerParam *>(dm.get());
        p->Param(QStringLiteral("pNome"))->SetAsString(nome);
        p->Param(QStringLiteral("pValidacao"))->SetAsString(validacao);
        return dm;
    }
};

TEST_F(Processo, RegraDeExecucaoValidaUmaVezPorValores)
{
    struct Caso {
        const char *Validacao;
        bool PeloExecutor;     // the runner, or Executar called by a driver
        bool Grava;
        int Validacoes;
        const char *Erro;      // raised by a direct Executar
    };
    // For "erro" the runner returns false and raises nothing, while a direct Executar raises the
    // first error; neither writes a row.
    const Caso casos[] = {
        {"", true, true, 1, ""},
        {"", false, true, 1, ""},
        {"aviso", true, true, 1, ""},
        {"aviso", false, true, 1, ""},
        {"escreve", true, true, 1, ""},   // its own writes force no second validation
        {"escreve", false, true, 1, ""},
        {"erro", true, false, 1, ""},
        {"erro", false, false, 1, "Período já contabilizado."},
        {"recusa", true, false, 1, "Data inválida."},
        {"recusa", false, false, 1, "Data inválida."},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(std::string(c.Validacao) + (c.PeloExecutor ? " executor" : " direto"));
        // Cleared each case so the row count checked below is this case's alone.
        Nutildb::ExecutarSQLDireto(QStringLiteral("DELETE FROM TESTEPROC"));
        TVexaDPTeste::Validacoes = 0;
        auto dm = Novo(QStringLiteral("a"), QString::fromUtf8(c.Validacao));
        auto *p = static_cast<TnDMPowerParam *>(dm.get());
        // ErroDe yields the raised message, empty when nothing was raised.
        const QString erro = VexaTest::ErroDe([&] {
                                 if (c.PeloExecutor)
                                     EXPECT_EQ(Nprocesso::ExecutarProcesso(*p), c.Grava);
                                 else
                                     p->Executar();
                             }).Mensagem;
        EXPECT_EQ(erro, QString::fromUtf8(c.Erro));
        EXPECT_EQ(TVexaDPTeste::Validacoes, c.Validacoes);
        EXPECT_EQ(Nomes().size(), c.Grava ? 1 : 0);
    }
}

TEST_F(Processo, NovosValoresPedemNovaValidacao)
{
    auto dm = Novo(QStringLiteral("a"), QString());
    auto *p = static_cast<TnDMPowerParam *>(dm.get());
    ASSERT_TRUE(Nprocesso::ExecutarProcesso(*p));
    // Same values as the successful run: no second validation, though a second "a" row is written.
    p->Executar();
    EXPECT_EQ(TVexaDPTeste::Validacoes, 1);
    // New values force validation again (2); after LimparParamsINI a new value forces it once more
    // (3).
    p->Param(QStringLiteral("pNome"))->SetAsString(QStringLiteral("b"));
    p->Executar();
    EXPECT_EQ(TVexaDPTeste::Validacoes, 2);
    p->LimparParamsINI();
    p->Param(QStringLiteral("pNome"))->SetAsString(QStringLiteral("c"));
    p->Executar();
    EXPECT_EQ(TVexaDPTeste::Validacoes, 3);
    EXPECT_EQ(Nomes(), (QStringList{QStringLiteral("a"), QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")}));
}

TEST_F(Processo, FalhaConduzidaVoltaAoSeuSavepoint)
{
    auto dm = Nutilform::CriarDMNovo(QStringLiteral("TVexaDPCondutor"));
    auto *condutor = static_cast<TVexaDPCondutor *>(dm.get());
    // The middle name fails after writing; the other two succeed.
    condutor->Param(QStringLiteral("pNomes"))->SetAsString(QStringLiteral("um;falha1;dois"));
    ASSERT_TRUE(Nprocesso::ExecutarProcesso(*condutor));
    EXPECT_EQ(condutor->Falhas, QStringList{QStringLiteral("Falha depois de gravar.")});
    // The runner leaves no transaction open after a run with a caught driven failure.
    EXPECT_FALSE(Conexao().EmTransacao());
    // The failed driven run's row is gone, the rest is committed.
    EXPECT_EQ(Nomes(), (QStringList{QStringLiteral("condutor"), QStringLiteral("dois"), QStringLiteral("um")}));
}

TEST_F(Processo, FalhaDoProcessoDesfazSuaTransacao)
{
    auto dm = Novo(QStringLiteral("a"), QString());
    auto *p = static_cast<TnDMPowerParam *>(dm.get());
    // The runner wraps the run in a transaction, so the failure removes the row already inserted.
    p->Param(QStringLiteral("pFalhar"))->SetAsInteger(1);
    EXPECT_THROW(Nprocesso::ExecutarProcesso(*p), EnErro);
    EXPECT_FALSE(Conexao().EmTransacao());
    EXPECT_TRUE(Nomes().isEmpty());

    // A process that brackets its own writes is not wrapped.
    p->SetNaoCriarTrans(true);
    // Without the wrapper, the row written before the raise stays.
    EXPECT_THROW(Nprocesso::ExecutarProcesso(*p), EnErro);
    EXPECT_EQ(Nomes(), QStringList{QStringLiteral("a")});
}

// The dataset regions kept before a run go back to the heap when it ends,
// whether it commits or fails.
TEST_F(Processo, RegioesGuardadasVoltamAoHeapNoFimDaExecucao)
{
    // The same check once for a committed run and once for a failed one.
    for (const bool falhar : {false, true}) {
        // Taking a region and giving it back leaves at least one kept before the run starts.
        NRegioes::Devolver(NRegioes::Tomar());
        ASSERT_GT(NRegioes::Guardadas(), 0u);
        auto dm = Novo(QStringLiteral("regioes"), QString());
        auto *p = static_cast<TnDMPowerParam *>(dm.get());
        p->Param(QStringLiteral("pFalhar"))->SetAsInteger(falhar ? 1 : 0);
        if (falhar)
            EXPECT_THROW(Nprocesso::ExecutarProcesso(*p), EnErro);
        else
            EXPECT_TRUE(Nprocesso::ExecutarProcesso(*p));
        EXPECT_EQ(NRegioes::Guardadas(), 0u) << falhar;
    }
}

TEST_F(Processo, ErrosDaUltimaExecucaoNaArvoreRedirecionada)
{
    TnMsgTreeLista arvore;
    // An earlier error already in the tree must not count toward the next run.
    arvore.MsgTree(ntMsgErro, QStringLiteral("Erro anterior."));
    auto dm = Novo(QStringLiteral("a"), QStringLiteral("erro"));
    auto *p = static_cast<TnDMPowerParam *>(dm.get());
    p->SetMsgTreeLista(&arvore);
    EXPECT_EQ(p->GetMsgTreeLista(), &arvore);
    EXPECT_THROW(p->Executar(), EnErro);
    // Only this run's two errors count, not the one already in the tree.
    EXPECT_EQ(p->ErrosUltimaExecucao(), 2);
    EXPECT_EQ(p->PrimeiroErroValidacao(), QStringLiteral("Período já contabilizado."));

    p->Param(QStringLiteral("pValidacao"))->SetAsString(QStringLiteral("aviso"));
    // Changing the script counts as new values, so validation runs again; errors drop to 0 and the
    // warning lands in the redirected tree.
    p->Executar();
    EXPECT_EQ(p->ErrosUltimaExecucao(), 0);
    EXPECT_EQ(arvore.Quantidade(ntMsgAviso), 1);
}

TEST_F(Processo, ObjetosEAcoesDoFormulario)
{
    auto dm = Novo(QStringLiteral("a"), QString());
    auto *p = static_cast<TnDMPowerParam *>(dm.get());
    // A module made by CriarDMNovo has no form and counts as driven.
    EXPECT_FALSE(p->TemForm());
    EXPECT_TRUE(p->EhConduzido());
    p->AddObjeto(QStringLiteral("cdsDados"), p->npqPowerParam);
    // Object names match ignoring case and surrounding blanks.
    EXPECT_EQ(p->Objetos(QStringLiteral("CDSDADOS")), p->npqPowerParam);
    EXPECT_EQ(p->Objetos(QStringLiteral(" cdsdados ")), p->npqPowerParam);
    EXPECT_THROW(p->Objetos(QStringLiteral("cdsOutro")), EnErro);
    // Case ignored beyond ASCII; a name added again in another case names the new object.
    QObject outro;
    p->AddObjeto(QStringLiteral("cdsAção"), &outro);
    EXPECT_EQ(p->Objetos(QStringLiteral("CDSAÇÃO")), &outro);
    // Accents are not folded: "cdsAcao" does not name "cdsAção".
    EXPECT_THROW(p->Objetos(QStringLiteral("cdsAcao")), EnErro);
    // Adding under another case of an existing name replaces the object it names.
    p->AddObjeto(QStringLiteral("CDSDADOS"), &outro);
    EXPECT_EQ(p->Objetos(QStringLiteral("cdsDados")), &outro);

    int executou = 0;
    TnAction *a = p->AddAction(new TnAction());
    a->Name = QStringLiteral("nActAuditoria");
    // With the rights check off the action runs without any permission.
    a->SetControlaDireito(false);
    a->OnExecute = [&](TnAction *) { ++executou; };
    // The action's name matches ignoring case; an unknown name is ignored without raising, so the
    // count ends at 1.
    p->ExecutarAction(QStringLiteral("NACTAUDITORIA"));
    p->ExecutarAction(QStringLiteral("nActNaoExiste"));
    EXPECT_EQ(executou, 1);
}

// A declared default is the value of a new panel, driven by name or run by the job
// executor; a given value wins over it; LimparParamsINI empties defaults too.
TEST_F(Processo, PadroesDeclaradosNoPainelNovo)
{
    auto dm = Nutilform::CriarDMNovo(QStringLiteral("TVexaDPPadroes"));
    auto *p = static_cast<TnDMPowerParam *>(dm.get());
    // A new panel shows the declared defaults: the code "1" both as value and as editor text, and
    // 0 for pConfirmar.
    EXPECT_EQ(p->Param(QStringLiteral("pTipo"))->AsString(), QStringLiteral("1"));
    EXPECT_EQ(p->Param(QStringLiteral("pTipo"))->TextoEditor(), QStringLiteral("1"));
    EXPECT_EQ(p->Param(QStringLiteral("pConfirmar"))->AsInteger(-1), 0);
    EXPECT_TRUE(p->Param(QStringLiteral("pNome"))->Vazio());

    // By name the class is for administrators: it has no menu action.
    const Ndireito::TnAdministradorLocal administrador;
    // No values gives "1|0|"; pNome "a" gives "1|0|a"; "PTIPO" matches pTipo ignoring case, giving
    // "2|1|".
    const QList<QPair<QString, QString>> casos[] = {
        {},
        {{QStringLiteral("pNome"), QStringLiteral("a")}},
        {{QStringLiteral("PTIPO"), QStringLiteral("2")}, {QStringLiteral("pConfirmar"), QStringLiteral("1")}},
    };
    for (const auto &parametros : casos) {
        const Nprocesso::TExecucaoPorNome r = Nprocesso::ExecutarPorNome(QStringLiteral("TVexaDPPadroes"), parametros);
        EXPECT_EQ(r.Status, 0) << r.Erro.toStdString() << r.Mensagens.toStdString();
    }
    EXPECT_EQ(Nomes(), (QStringList{QStringLiteral("1|0|"), QStringLiteral("1|0|a"), QStringLiteral("2|1|")}));
    // A code outside the combo's list stops the run before it starts.
    for (const char *tipo : {"3", "Total", "1;2"}) {
        const Nprocesso::TExecucaoPorNome r =
            Nprocesso::ExecutarPorNome(QStringLiteral("TVexaDPPadroes"), {{QStringLiteral("pTipo"), QLatin1String(tipo)}});
        EXPECT_EQ(r.Status, 1) << tipo;
        EXPECT_EQ(r.Mensagens, QStringLiteral("Erro: Valor inválido para o parâmetro pTipo: \"%1\". Valores aceitos: 1, 2.\n")
                                   .arg(QLatin1String(tipo)));
    }
    // The refused runs wrote no rows.
    EXPECT_EQ(Nomes().size(), 3);

    // LimparParamsINI empties defaults as well, so the required pTipo then stops Executar with its
    // caption.
    p->LimparParamsINI();
    for (const char *alias : {"pTipo", "pConfirmar"})
        EXPECT_TRUE(p->Param(QLatin1String(alias))->Vazio()) << alias;
    EXPECT_EQ(VexaTest::ErroDe([&] { p->Executar(); }).Mensagem, QStringLiteral("Informe o parâmetro \"Tipo\"."));
}

// The company and branch chosen at login fill the single fields of a new form;
// a multiple choice, where empty means all, starts empty.
TEST_F(Processo, SessaoPreencheSoCamposDeUmValor)
{
    // Session company 1 and branch 3.
    Selecao().SetCodigoEmpresa(1);
    Selecao().SetCodigoEstab(3);
    auto dm = Nutilform::CriarDMNovo(QStringLiteral("TVexaDPFiltrosSessao"));
    auto *p = static_cast<TnDMPowerParam *>(dm.get());
    // Clears saved values, so only the session can fill the fields when the form is created.
    p->LimparParamsINI();
    p->CriarForm();
    QStringList valores;
    for (const char *alias : {"pEmpresa", "pEmpresas", "pEstab", "pEstabs"})
        valores << p->Param(QLatin1String(alias))->AsString();
    // The session is cleared before the check, so it does not carry into later tests.
    Selecao().LimparEmpresa();
    EXPECT_EQ(valores, (QStringList{QStringLiteral("1"), QString(), QStringLiteral("3"), QString()}));
}

// A value changed to a missing one is refused, and a branch is found under the
// company given beside it, not under the one before.
TEST_F(Processo, EmpresaEEstabelecimentoConferidosPorValor)
{
    // These tables are made inside the test, apart from the fixture's model.
    nDMConexao().Executar(QStringLiteral("CREATE TABLE EMPRESA (CODIGOEMPRESA INTEGER NOT NULL)"));
    nDMConexao().Executar(QStringLiteral("CREATE TABLE ESTAB (CODIGOEMPRESA INTEGER NOT NULL, CODIGOESTAB INTEGER NOT NULL)"));
    Nutildb::ExecutarSQLDireto(QStringLiteral("INSERT INTO EMPRESA (CODIGOEMPRESA) VALUES (1), (2)"));
    Nutildb::ExecutarSQLDireto(QStringLiteral("INSERT INTO ESTAB (CODIGOEMPRESA, CODIGOESTAB) VALUES (1, 3)"));
    // A standalone parameter list with no data module, checked through VerificarObrigatorios.
    TnPowerParam p;
    TnPowerParamItem *empresa = p.Add(QStringLiteral("pEmpresa"), QStringLiteral("Empresa"));
    empresa->Dicionario = QStringLiteral("CodigoEmpresa");
    TnPowerParamItem *estab = p.Add(QStringLiteral("pEstab"), QStringLiteral("Estabelecimento"));
    estab->Dicionario = QStringLiteral("CodigoEstab");
    struct Caso {
        const char *Empresa, *Estab, *Erro;
    };
    // Branch 3 exists only under company 1, so with company 2 it is refused; returning to 1 passes
    // again; a missing company 4 is refused; an empty branch is not checked.
    const Caso casos[] = {
        {"1", "3", ""},
        {"2", "3", "O parâmetro \"Estabelecimento\" não indica um estabelecimento cadastrado: 3"},
        {"1", "3", ""},
        {"4", "3", "O parâmetro \"Empresa\" não indica uma empresa cadastrada: 4"},
        {"2", "", ""},
    };
    for (const Caso &c : casos) {
        empresa->SetAsString(QString::fromUtf8(c.Empresa));
        estab->SetAsString(QString::fromUtf8(c.Estab));
        EXPECT_EQ(VexaTest::ErroDe([&] { p.VerificarObrigatorios(); }).Mensagem, QString::fromUtf8(c.Erro))
            << c.Empresa << " " << c.Estab;
    }
}

// A company found by one check is sought again by the next on the same
// connection: deleted since, it is refused.
TEST_F(Processo, EmpresaApagadaRecusadaNaMesmaConexao)
{
    nDMConexao().Executar(QStringLiteral("CREATE TABLE EMPRESA (CODIGOEMPRESA INTEGER NOT NULL)"));
    Nutildb::ExecutarSQLDireto(QStringLiteral("INSERT INTO EMPRESA (CODIGOEMPRESA) VALUES (:C)"), {7});
    // Builds a new parameter list on each call, so each check starts without anything kept from a
    // previous one.
    const auto erro = [] {
        TnPowerParam p;
        TnPowerParamItem *empresa = p.Add(QStringLiteral("pEmpresa"), QStringLiteral("Empresa"));
        empresa->Dicionario = QStringLiteral("CodigoEmpresa");
        empresa->SetAsString(QStringLiteral("7"));
        return VexaTest::ErroDe([&] { p.VerificarObrigatorios(); }).Mensagem;
    };
    EXPECT_EQ(erro(), QString());
    Nutildb::ExecutarSQLDireto(QStringLiteral("DELETE FROM EMPRESA WHERE CODIGOEMPRESA = :C"), {7});
    // The second call, after the delete, must not reuse the first call's finding.
    EXPECT_EQ(erro(), QStringLiteral("O parâmetro \"Empresa\" não indica uma empresa cadastrada: 7"));
}

} // namespace
