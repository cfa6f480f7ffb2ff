/*
 * Tests of the rights layer and of helpers that depend on it: logins checked against stored salted
 * hashes, rights per action name, running classes by name, saved parameter values per user,
 * company and establishment lists, month periods, preparing data modules with limits, menus
 * trimmed by rights, and actions that open registers or processes from a master row. Before each
 * test the Direito fixture seeds three users: an administrator, an operator and an inactive one.
 * After each test it logs out and destroys the data modules. Test classes are registered so they
 * can be created from their names. Rights are granted as rows of USUARIODIREITO, and the tests
 * call Login again after changing that table.
 */
#include "EnErro.h"
#include "Kxsfuncoes_u.h"
#include "Nmodos.h"
#include "Ndireito.h"
#include "Nprocesso.h"
#include "Nsenha.h"
#include "Nutil.h"
#include "Nutildb.h"
#include "Nutilform.h"
#include "TnAction.h"
#include "TnClientDataSet.h"
#include "TnDMConexao.h"
#include "PrepararDM.h"
#include "TnDMClientDataSet.h"
#include "TnDMPowerParam.h"
#include "TnMenuModelo.h"
#include "TnParametro.h"
#include "TnPowerParam.h"
#include "VexaTestBanco.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

// A parameter process with a date and a two-option combo. It offers one action, and only in module
// 12; the login test grants actTVexaDPDireitoTeste so that this action runs.
class TVexaDPDireitoTeste : public TnDMPowerParam {
public:
    TVexaDPDireitoTeste()
    {
        // Static, so the list is built once for every instance. In Lista each caption is paired
        // with the value it stores, and Padrao gives 1 when nothing is saved. The value test below
        // reads "1" before any save and stores "2".
        static const QList<TnParametro> parametros = {
            {.Alias = QStringLiteral("pData"), .Caption = QStringLiteral("Data"), .Tipo = TnTipoParam::Data},
            {.Alias = QStringLiteral("pTipo"), .Tipo = TnTipoParam::Combo, .Lista = QStringLiteral("Total=1;Parcial=2"),
             .Padrao = QStringLiteral("1")},
        };
        Nparametros::Declarar(*npqPowerParam, parametros);
    }
    void GerarPrincAction(TnActionList &lista, const TnNotifyAction &onExecute,
                          const TnConjuntoModulos &modulos) const override
    {
        // No action in any other module, so the class has no menu entry outside module 12.
        if (modulos.contains(12))
            lista.NovaAction(this, onExecute)->Caption = QStringLiteral("Direito");
    }
};
// Registration lets the tests reach the class by name through CriarDMNovo and ClasseModelo.
VEXA_REGISTRAR_CLASSE(TVexaDPDireitoTeste);

// Classes run by name, each with the action it gives in module 77 (none in
// the others, as a class of another edition): in the menu or not, under rights
// control or not; the last two name in their declaration the right a run by
// name needs, one with an action outside the menu, one with no action at all.
template <int Tipo> class TVexaDPPorNome : public TnDMPowerParam {
public:
    // Types 5 and 6 declare DireitoPorNome as the right a run by name needs. Lower types declare
    // none, so their right can only come from their action.
    TVexaDPPorNome()
        : TnDMPowerParam(TnDeclaracaoProcesso{.Direito = Tipo >= 5 ? QStringLiteral("DireitoPorNome") : QString()})
    {
    }
    void GerarPrincAction(TnActionList &lista, const TnNotifyAction &onExecute,
                          const TnConjuntoModulos &modulos) const override
    {
        // Type 6 never gives an action, and no type gives one outside module 77. Type 6 can
        // therefore only be judged by its declared right.
        if (!modulos.contains(77) || Tipo == 6)
            return;
        TnAction *a = lista.NovaAction(this, onExecute);
        a->Caption = QStringLiteral("Por nome");
        // Types 1 and 2 get a category and therefore a place in the menu. For types 3 to 5 the
        // category is empty, which the test treats as an action outside the menu.
        a->Category = Tipo == 1 || Tipo == 2 ? QStringLiteral("50 Utilitários") : QString();
        // Types 1 and 3 require the action's right; types 2, 4 and 5 do not. Worked example: type
        // 2 sits in the menu without control, so in module 77 the operator may run it with no
        // rights at all (SemDireito true).
        a->SetControlaDireito(Tipo == 1 || Tipo == 3);
    }
};
using TVexaDPMenuComDireito = TVexaDPPorNome<1>;
using TVexaDPMenuLivre = TVexaDPPorNome<2>;
using TVexaDPForaDoMenuComDireito = TVexaDPPorNome<3>;
using TVexaDPForaDoMenuLivre = TVexaDPPorNome<4>;
VEXA_REGISTRAR_CLASSE(TVexaDPMenuComDireito);
VEXA_REGISTRAR_CLASSE(TVexaDPMenuLivre);
VEXA_REGISTRAR_CLASSE(TVexaDPForaDoMenuComDireito);
VEXA_REGISTRAR_CLASSE(TVexaDPForaDoMenuLivre);
using TVexaDPForaDoMenuDireitoDeclarado = TVexaDPPorNome<5>;
using TVexaDPSemAcaoDireitoDeclarado = TVexaDPPorNome<6>;
// Types 5 and 6 go through VEXA_REGISTRAR_PROCESSO instead of VEXA_REGISTRAR_CLASSE. Both are
// still run by name in the test below.
VEXA_REGISTRAR_PROCESSO(TVexaDPForaDoMenuDireitoDeclarado);
VEXA_REGISTRAR_PROCESSO(TVexaDPSemAcaoDireitoDeclarado);

// Fixture over the catalogue-backed test database. Every test starts with the users below and ends
// logged out.
class Direito : public VexaTest::TesteCatalogo {
protected:
    void SetUp() override
    {
        VexaTest::TesteCatalogo::SetUp();
        // Guardar gives a fresh hash and salt for the password, and both are stored so Login can
        // derive again and compare. This row has ADMINISTRADOR '1', and the tests below rely on
        // that for every right.
        const Nsenha::TSenhaGuardada adm = Nsenha::Guardar(QStringLiteral("s3nha-Adm"));
        Nutildb::ExecutarSQLDireto(QStringLiteral("INSERT INTO USUARIO (CODIGOUSUARIO, NOMEUSUARIO, SENHAHASH, SENHASALT, "
                                                  "ADMINISTRADOR, ATIVO) VALUES (1, 'admin', :H, :S, '1', '1')"),
                                   {adm.Hash, adm.Salt});
        // One hash and salt are bound to both rows, so operador and inativo differ only in ATIVO.
        // The inactive user must be refused even with the right password.
        const Nsenha::TSenhaGuardada s = Nsenha::Guardar(QStringLiteral("s3nha-Op"));
        Nutildb::ExecutarSQLDireto(QStringLiteral("INSERT INTO USUARIO (CODIGOUSUARIO, NOMEUSUARIO, SENHAHASH, SENHASALT, "
                                                  "ADMINISTRADOR, ATIVO) VALUES (50, 'operador', :H, :S, '0', '1'), "
                                                  "(51, 'inativo', :H, :S, '0', '0')"),
                                   {s.Hash, s.Salt});
    }
    void TearDown() override
    {
        // Ends the session and drops the data modules, including instances PrepararDM keeps,
        // before the base class tears the database down.
        Ndireito::Logout();
        Nutilform::DestruirTodosDM();
        VexaTest::TesteCatalogo::TearDown();
    }
};

TEST_F(Direito, LoginConfereSenhaEDireitosPorAcao)
{
    struct Caso {
        const char *Nome;
        const char *Senha;
        bool Entra;
    };
    // Names match regardless of case, so OPERADOR gets in. Passwords are case-sensitive, so
    // s3nha-op fails. An empty password, an inactive user and an unknown name all fail.
    const Caso casos[] = {
        {"operador", "s3nha-Op", true},  {"OPERADOR", "s3nha-Op", true}, {"operador", "s3nha-op", false},
        {"operador", "", false},         {"inativo", "s3nha-Op", false}, {"ninguem", "s3nha-Op", false},
        {"admin", "s3nha-Adm", true},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.Nome);
        // One key derivation, whether the name exists or not.
        const qint64 derivacoes = Nsenha::Derivacoes();
        struct Conta {
            qint64 antes;
            ~Conta() { EXPECT_EQ(Nsenha::Derivacoes() - antes, 1); }
        } conta{derivacoes};
        try {
            const TnUsuario u = Ndireito::Login(QString::fromUtf8(c.Nome), QString::fromUtf8(c.Senha));
            EXPECT_TRUE(c.Entra);
            EXPECT_EQ(Conexao().CodigoUsuario(), u.Codigo);
        } catch (const EnErro &e) {
            EXPECT_FALSE(c.Entra);
            EXPECT_EQ(e.Mensagem(), QStringLiteral("Usuário ou senha inválidos."));
            EXPECT_FALSE(Ndireito::UsuarioLogado());
            EXPECT_EQ(Conexao().CodigoUsuario(), 0);
        }
    }

    TnActionList acoes;
    int executou = 0;
    // The action is built from the registered class's model with a handler that counts runs. A
    // refused Execute throws before the handler runs, which the final count of 1 confirms.
    TnAction *a = acoes.NovaAction(Nutilform::ClasseModelo(QStringLiteral("TVexaDPDireitoTeste")),
                                   [&](TnAction *) { ++executou; });
    // The loop ended with admin logged in. This login switches to the operator, who holds no
    // rights yet.
    Ndireito::Login(QStringLiteral("operador"), QStringLiteral("s3nha-Op"));
    EXPECT_THROW(a->Execute(), EnErro);
    EXPECT_FALSE(Ndireito::PodeAbrirClasse(QStringLiteral("tvexadpdireitoteste")));
    // A right is either an action name (act followed by the class name) or a free name such as
    // DireitoLctoPat. The operator logs in again before the checks that rely on these rows.
    Nutildb::ExecutarSQLDireto(QStringLiteral("INSERT INTO USUARIODIREITO (CODIGOUSUARIO, NOMEACAO) "
                                              "VALUES (50, 'actTVexaDPDireitoTeste'), (50, 'DireitoLctoPat')"));
    Ndireito::Login(QStringLiteral("operador"), QStringLiteral("s3nha-Op"));
    a->Execute();
    EXPECT_TRUE(Ndireito::PodeAbrirClasse(QStringLiteral("TVexaDPDireitoTeste")));
    // Right names compare without regard to case: the row reads DireitoLctoPat.
    EXPECT_TRUE(Ndireito::TemDireito(QStringLiteral("direitolctopat")));
    EXPECT_FALSE(Ndireito::TemDireito(QStringLiteral("DireitoLctoCtb")));
    // With no name, LoginLocal logs in as admin, who holds even rights that USUARIODIREITO never
    // grants.
    Ndireito::LoginLocal();
    EXPECT_EQ(Ndireito::UsuarioAtual().Nome, QStringLiteral("admin"));
    EXPECT_TRUE(Ndireito::TemDireito(QStringLiteral("DireitoLctoCtb")));
    EXPECT_EQ(executou, 1);
}

// A hash kept with a lower work factor still lets its user in and is made again
// with the current factor at that login, once.
TEST_F(Direito, LoginRenovaHashDeFatorAntigo)
{
    // The operator's row is overwritten with a hash made at one iteration, below
    // Nsenha::Iteracoes(), as if stored under an older factor.
    const QString salt = QStringLiteral("73616c74");
    // PBKDF2-HMAC-SHA256 of "password" with salt "salt", one iteration.
    Nutildb::ExecutarSQLDireto(QStringLiteral("UPDATE USUARIO SET SENHAHASH = :H, SENHASALT = :S WHERE CODIGOUSUARIO = 50"),
                               {QStringLiteral("PBKDF2-SHA256$1$120fb6cffcf8b32c43e7225256c4f837a86548c92ccc35480805987cb70be17b"),
                                salt});
    // Derivations are counted from here across both logins. The total is 2 after the first login
    // and 3 after the second, because the renewed hash needs no renewal.
    const qint64 antes = Nsenha::Derivacoes();
    EXPECT_EQ(Ndireito::Login(QStringLiteral("operador"), QStringLiteral("password")).Codigo, 50);
    EXPECT_EQ(Nsenha::Derivacoes() - antes, 2);   // the check and the new hash
    const QVariantList guardado = Nutildb::ConsultarSQL(QStringLiteral("SELECT SENHAHASH, SENHASALT FROM USUARIO "
                                                                        "WHERE CODIGOUSUARIO = 50"))
                                      .Linhas.first();
    // The new hash carries the current iteration count in its prefix, and the next check shows a
    // new salt replaced the old one.
    EXPECT_TRUE(guardado.at(0).toString().startsWith(QStringLiteral("PBKDF2-SHA256$%1$").arg(Nsenha::Iteracoes())));
    EXPECT_NE(guardado.at(1).toString(), salt);
    EXPECT_EQ(Ndireito::Login(QStringLiteral("operador"), QStringLiteral("password")).Codigo, 50);
    EXPECT_EQ(Nsenha::Derivacoes() - antes, 3);
    // The renewal kept the password that logged in. The seeded s3nha-Op no longer works for this
    // user.
    EXPECT_THROW(Ndireito::Login(QStringLiteral("operador"), QStringLiteral("s3nha-Op")), EnErro);
}

// Run by name, a class needs its menu action's right, or the right its action
// outside the menu names; a class with neither (no action in this module, or
// an action outside the menu without a right) is for administrators only.
TEST_F(Direito, ExecutarPorNomeSoComDireitoDeclarado)
{
    // The operator gets the rights of the two controlled actions and the declared name
    // DireitoPorNome, so each class has whatever it could need.
    Nutildb::ExecutarSQLDireto(QStringLiteral("INSERT INTO USUARIODIREITO (CODIGOUSUARIO, NOMEACAO) VALUES "
                                              "(50, 'actTVexaDPMenuComDireito'), (50, 'actTVexaDPForaDoMenuComDireito'), "
                                              "(50, 'DireitoPorNome')"));
    struct Caso {
        const char *Classe;
        int Modulo;
        bool SemDireito, ComDireito;
    };
    // SemDireito is the answer once the grants are moved away, and ComDireito the answer with them
    // in place. ForaDoMenuLivre in module 77 has no menu place and no right to name, so it is
    // false either way. MenuLivre in module 4 gives no action there, so it is admin-only although
    // it is free in module 77.
    const Caso casos[] = {
        {"TVexaDPMenuComDireito", 77, false, true},
        {"TVexaDPMenuLivre", 77, true, true},
        {"TVexaDPForaDoMenuComDireito", 77, false, true},
        {"TVexaDPForaDoMenuLivre", 77, false, false},
        {"TVexaDPMenuLivre", 4, false, false},
        {"TVexaDPMenuComDireito", 4, false, false},
        {"TVexaDPForaDoMenuDireitoDeclarado", 77, false, true},
        {"TVexaDPSemAcaoDireitoDeclarado", 4, false, true},
    };
    // The module is saved here and restored after the loop, because each case changes it.
    const int modulo = Nmodos::PegarModuloAtual();
    for (const Caso &c : casos) {
        SCOPED_TRACE(std::string(c.Classe) + " " + std::to_string(c.Modulo));
        // The module decides which action each class gives, so it is set before any check.
        Nmodos::DefinirModuloAtual(c.Modulo);
        const QString classe = QString::fromLatin1(c.Classe);
        Ndireito::Logout();
        // With nobody logged in, no class can be run by name.
        EXPECT_FALSE(Ndireito::PodeExecutarPorNome(classe));
        // With a name, LoginLocal logs in as that user; admin passes every case.
        Ndireito::LoginLocal(QStringLiteral("admin"));
        EXPECT_TRUE(Ndireito::PodeExecutarPorNome(classe));
        {
            Ndireito::Logout();
            // Administrator rights last only while this object lives. Inside the block runs by
            // name pass with nobody logged in, and after it still nobody is logged in.
            const Ndireito::TnAdministradorLocal administrador;
            EXPECT_TRUE(Ndireito::PodeExecutarPorNome(classe));
        }
        EXPECT_FALSE(Ndireito::UsuarioLogado());
        Ndireito::Login(QStringLiteral("operador"), QStringLiteral("s3nha-Op"));
        EXPECT_EQ(Ndireito::PodeExecutarPorNome(classe), c.ComDireito);
        // The grants move to user 49, who is not seeded, so the operator loses them without any
        // rows being deleted. The next Login reads an empty set, and the update back restores the
        // table for the next case.
        Nutildb::ExecutarSQLDireto(QStringLiteral("UPDATE USUARIODIREITO SET CODIGOUSUARIO = 49"));
        Ndireito::Login(QStringLiteral("operador"), QStringLiteral("s3nha-Op"));
        EXPECT_EQ(Ndireito::PodeExecutarPorNome(classe), c.SemDireito);
        Nutildb::ExecutarSQLDireto(QStringLiteral("UPDATE USUARIODIREITO SET CODIGOUSUARIO = 50"));
        // Opened by code (a caller's lookup or detail), the caller's right covers it as before.
        if (c.Modulo == 4) {
            // True in module 4 even for classes the operator cannot run by name there.
            EXPECT_TRUE(Ndireito::PodeAbrirClasse(classe));
        }
        // The session is still the one that logged in without grants, because the table was
        // restored after that login. The outcome therefore follows SemDireito: Status 0 when the
        // run is allowed, 1 when refused, and Erro is printed on a mismatch.
        const Nprocesso::TExecucaoPorNome r = Nprocesso::ExecutarPorNome(classe, {});
        EXPECT_EQ(r.Status, c.SemDireito ? 0 : 1) << r.Erro.toStdString();
    }
    // Restores the module and leaves admin logged in.
    Nmodos::DefinirModuloAtual(modulo);
    Ndireito::LoginLocal();
}

TEST_F(Direito, ValoresUsadosPorUsuarioEClasse)
{
    // Saved values are kept per user and per class. The operator saves here, and admin later sees
    // nothing of them.
    Ndireito::Login(QStringLiteral("operador"), QStringLiteral("s3nha-Op"));
    {
        auto dm = Nutilform::CriarDMNovo(QStringLiteral("TVexaDPDireitoTeste"));
        auto *p = static_cast<TnDMPowerParam *>(dm.get());
        // CriarForm loads the user's saved values; before it, the parameters hold only their
        // defaults.
        p->CriarForm();
        // Nothing saved yet: the form shows the default.
        EXPECT_EQ(p->Param(QStringLiteral("pTipo"))->AsString(), QStringLiteral("1"));
        p->Param(QStringLiteral("pData"))->SetAsDate(QDate(2024, 5, 31));
        p->Param(QStringLiteral("pTipo"))->SetAsString(QStringLiteral("2"));
        // The values set before this run are the ones a later form for the same user and class
        // shows. The instance dies at the end of the block.
        ASSERT_TRUE(Nprocesso::ExecutarProcesso(*p));
    }
    auto dm = Nutilform::CriarDMNovo(QStringLiteral("TVexaDPDireitoTeste"));
    auto *p = static_cast<TnDMPowerParam *>(dm.get());
    // Driven by name: nothing loaded, the defaults stand.
    EXPECT_TRUE(p->Param(QStringLiteral("pData"))->Vazio());
    EXPECT_EQ(p->Param(QStringLiteral("pTipo"))->AsString(), QStringLiteral("1"));
    p->CriarForm();
    EXPECT_EQ(p->Param(QStringLiteral("pData"))->AsDate(), QDate(2024, 5, 31));
    EXPECT_EQ(p->Param(QStringLiteral("pTipo"))->AsString(), QStringLiteral("2"));
    // Another user does not see them; LimparParamsINI forgets them.
    Ndireito::LoginLocal();
    auto outro = Nutilform::CriarDMNovo(QStringLiteral("TVexaDPDireitoTeste"));
    outro->CriarForm();
    EXPECT_TRUE(static_cast<TnDMPowerParam *>(outro.get())->Param(QStringLiteral("pData"))->Vazio());
    // The operator logs in again so that the values cleared and checked are the operator's.
    // Afterwards the date is empty and pTipo is back to its default of 1.
    Ndireito::Login(QStringLiteral("operador"), QStringLiteral("s3nha-Op"));
    p->LimparParamsINI();
    auto depois = Nutilform::CriarDMNovo(QStringLiteral("TVexaDPDireitoTeste"));
    depois->CriarForm();
    EXPECT_TRUE(static_cast<TnDMPowerParam *>(depois.get())->Param(QStringLiteral("pData"))->Vazio());
    EXPECT_EQ(static_cast<TnDMPowerParam *>(depois.get())->Param(QStringLiteral("pTipo"))->AsString(), QStringLiteral("1"));
}

TEST_F(Direito, ListasDeEmpresasEEstabelecimentos)
{
    Nutildb::ExecutarSQLDireto(QStringLiteral("INSERT INTO EMPRESA (CODIGOEMPRESA, NOMEEMPRESA) VALUES "
                                              "(1, 'Alfa'), (2, 'Beta'), (3, 'Gama')"));
    Nutildb::ExecutarSQLDireto(QStringLiteral("INSERT INTO ESTAB (CODIGOEMPRESA, CODIGOESTAB, NOMEESTAB, APELIDOESTAB, ATIVO) VALUES "
                                              "(1, 0, 'Alfa', 'Todas', '1'), (1, 2, 'Alfa Sul', 'Sul', '1'), "
                                              "(1, 1, 'Alfa Norte', 'Norte', '0'), (2, 1, 'Beta', 'Centro', '1'), "
                                              "(3, 5, 'Gama', 'Leste', '1')"));
    // Walks the dataset from its first row and joins one "company/field" item per row with spaces.
    // With a null field name only "company/" is written, as for a company list.
    auto codigos = [](TnClientDataSet &ds, const char *campo) {
        QStringList r;
        for (ds.First(); !ds.Eof(); ds.Next())
            r << ds.FieldByName(QStringLiteral("CodigoEmpresa"))->AsString() + QLatin1Char('/')
                     + (campo ? ds.FieldByName(QString::fromLatin1(campo))->AsString() : QString());
        return r.join(QLatin1Char(' '));
    };
    struct Caso {
        const char *Empresas;
        const char *Estabs;
        bool Ativos;
        const char *Esperado;
    };
    // Codes are separated by ";" and ranges use "..", and an empty text means no limit. Worked
    // example: "1..2" drops 3/5. Estab 0 is never listed, even when asked for by code. The last
    // case lists only active estabs, so 1/1 (ATIVO '0') goes.
    const Caso casos[] = {
        {"", "", false, "1/1 1/2 2/1 3/5"},
        {"1..2", "", false, "1/1 1/2 2/1"},
        {"1;3", "2;5", false, "1/2 3/5"},
        {"", "0", false, ""},
        {"1", "", true, "1/2"},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(std::string(c.Empresas) + " | " + c.Estabs);
        auto ds = c.Ativos ? Kxsfuncoes_u::CriarListaEstabAtiva(QString::fromUtf8(c.Empresas), QString::fromUtf8(c.Estabs))
                           : Kxsfuncoes_u::CriarListaEmpresaEstab(QString::fromUtf8(c.Empresas), QString::fromUtf8(c.Estabs));
        EXPECT_EQ(codigos(*ds, "CODIGOESTAB"), QString::fromUtf8(c.Esperado));
    }
    // "3;1" lists company 1 before company 3.
    auto empresas = Kxsfuncoes_u::CriarListaEmpresa(QStringLiteral("3;1"), true);
    EXPECT_EQ(codigos(*empresas, nullptr), QStringLiteral("1/ 3/"));
    empresas->First();
    // The item text is built from the current row's code and name.
    EXPECT_EQ(Kxsfuncoes_u::CriarTextoItemEmpresa(*empresas), QStringLiteral("Empresa: 1 - Alfa"));
    auto estabs = Kxsfuncoes_u::CriarListaEmpresaEstab(QStringLiteral("2"), QString());
    EXPECT_EQ(Kxsfuncoes_u::CriarTextoItemEstab(*estabs), QStringLiteral("Empresa: 2 - Beta / Estabelecimento: 1 - Centro"));
    // Text that is not a list of codes and ranges raises EnErro.
    EXPECT_THROW(Kxsfuncoes_u::CriarListaEmpresa(QStringLiteral("1 or 1=1")), EnErro);
}

TEST(Periodo, MesesInteirosDoIntervalo)
{
    // Each month the interval touches gives one row covering the whole month, even when the
    // interval starts or ends mid-month. Worked example: 15/11/2023 to 10/02/2024 gives four
    // months, and February ends on the 29th.
    auto ds = Kxsfuncoes_u::GerarDataPeriodo(QDate(2023, 11, 15), QDate(2024, 2, 10), 3);
    QStringList r;
    for (ds->First(); !ds->Eof(); ds->Next())
        r << ds->FieldByName(QStringLiteral("PERIODO"))->AsString() + QLatin1Char(' ')
                 + Nutil::FormatarData(ds->FieldByName(QStringLiteral("DATAINICIAL"))->AsDate()) + QLatin1Char(' ')
                 + Nutil::FormatarData(ds->FieldByName(QStringLiteral("DATAFINAL"))->AsDate());
    EXPECT_EQ(r, (QStringList{QStringLiteral("11/2023 01/11/2023 30/11/2023"), QStringLiteral("12/2023 01/12/2023 31/12/2023"),
                              QStringLiteral("01/2024 01/01/2024 31/01/2024"), QStringLiteral("02/2024 01/02/2024 29/02/2024")}));
    // A start after the end gives an empty dataset, not an error.
    EXPECT_EQ(Kxsfuncoes_u::GerarDataPeriodo(QDate(2024, 2, 1), QDate(2024, 1, 31), 3)->RecordCount(), 0);
    // The third argument 2 is refused with EnErro, while 3 is accepted above.
    EXPECT_THROW(Kxsfuncoes_u::GerarDataPeriodo(QDate(2024, 1, 1), QDate(2024, 2, 1), 2), EnErro);
}

} // namespace

namespace {

// A table module over ESTAB with one action in module 12. The rights tests grant
// actTVexaDMEstabTeste for it.
class TVexaDMEstabTeste : public TnDMClientDataSet {
public:
    TVexaDMEstabTeste() { Tabela = QStringLiteral("ESTAB"); }
    void GerarPrincAction(TnActionList &lista, const TnNotifyAction &onExecute,
                          const TnConjuntoModulos &modulos) const override
    {
        if (modulos.contains(12))
            lista.NovaAction(this, onExecute)->Caption = QStringLiteral("Estabelecimentos");
    }
};
VEXA_REGISTRAR_CLASSE(TVexaDMEstabTeste);

TEST_F(Direito, PrepararDMFiltraEExigeDireito)
{
    Nutildb::ExecutarSQLDireto(QStringLiteral("INSERT INTO EMPRESA (CODIGOEMPRESA, NOMEEMPRESA) VALUES (1, 'Alfa'), (2, 'Beta')"));
    Nutildb::ExecutarSQLDireto(QStringLiteral("INSERT INTO ESTAB (CODIGOEMPRESA, CODIGOESTAB, NOMEESTAB, APELIDOESTAB, ATIVO) VALUES "
                                              "(1, 1, 'A1', 'a1', '1'), (1, 2, 'A2', 'a2', '0'), (2, 1, 'B1', 'b1', '1')"));
    Ndireito::Login(QStringLiteral("operador"), QStringLiteral("s3nha-Op"));
    // Without the class's right, PrepararDM returns null instead of raising, and an unregistered
    // class also gives null.
    EXPECT_EQ(Nutildb::PrepararDM(QStringLiteral("TVexaDMEstabTeste"), QStringLiteral("Teste")), nullptr);
    EXPECT_EQ(Nutildb::PrepararDM(QStringLiteral("TVexaDMNaoExiste"), QStringLiteral("Teste")), nullptr);

    Ndireito::LoginLocal();
    // The class name matches without regard to case. The list holds field/value pairs, and field
    // names also ignore case ("ativo"). Company 1 with ATIVO '1' leaves only A1.
    TnDMClientDataSet *dm = Nutildb::PrepararDM(QStringLiteral("tvexadmestabteste"), QStringLiteral("Teste"),
                                                {QStringLiteral("CODIGOEMPRESA"), 1, QStringLiteral("ativo"), QStringLiteral("1")});
    ASSERT_NE(dm, nullptr);
    EXPECT_EQ(dm->nClientDataSet()->RecordCount(), 1);
    EXPECT_EQ(dm->nClientDataSet()->FieldByName(QStringLiteral("NOMEESTAB"))->AsString(), QStringLiteral("A1"));
    // The same framework-owned instance for the caller, prepared again.
    EXPECT_EQ(Nutildb::PrepararDM(QStringLiteral("TVexaDMEstabTeste"), QStringLiteral("Teste"),
                                  {QStringLiteral("CODIGOEMPRESA"), 2}),
              dm);
    EXPECT_EQ(dm->nClientDataSet()->RecordCount(), 1);
    EXPECT_EQ(dm->nClientDataSet()->FieldByName(QStringLiteral("NOMEESTAB"))->AsString(), QStringLiteral("B1"));
    // Only the wanted rows were read: nothing is hidden by a dataset filter.
    EXPECT_FALSE(dm->nClientDataSet()->Filtered());
    // A value is a value: quotes in it neither break nor widen the reading.
    dm = Nutildb::PrepararDM(QStringLiteral("TVexaDMEstabTeste"), QStringLiteral("Teste"),
                             {QStringLiteral("NOMEESTAB"), QStringLiteral("A1' or '1'='1")});
    // No row matches: the whole text, quotes included, is compared as a single name.
    EXPECT_EQ(dm->nClientDataSet()->RecordCount(), 0);
    // No pairs: every row again; an unknown or malformed name raises.
    EXPECT_EQ(Nutildb::PrepararDM(QStringLiteral("TVexaDMEstabTeste"), QStringLiteral("Teste"))->nClientDataSet()->RecordCount(), 3);
    // An unknown field raises an exception. A name that is not a plain field name raises EnErro.
    EXPECT_ANY_THROW(Nutildb::PrepararDM(QStringLiteral("TVexaDMEstabTeste"), QStringLiteral("Teste"),
                                         {QStringLiteral("NAOEXISTE"), 1}));
    EXPECT_THROW(Nutildb::PrepararDM(QStringLiteral("TVexaDMEstabTeste"), QStringLiteral("Teste"),
                                     {QStringLiteral("ATIVO = '1' OR 1"), 1}),
                 EnErro);
}

TEST_F(Direito, PrepararDMComFlagsTextoDeFiltroOuInstancia)
{
    Nutildb::ExecutarSQLDireto(QStringLiteral("INSERT INTO EMPRESA (CODIGOEMPRESA, NOMEEMPRESA) VALUES (1, 'Alfa'), (2, 'Beta')"));
    Nutildb::ExecutarSQLDireto(QStringLiteral("INSERT INTO ESTAB (CODIGOEMPRESA, CODIGOESTAB, NOMEESTAB, APELIDOESTAB, ATIVO) VALUES "
                                              "(1, 1, 'A1', 'a1', '1'), (1, 2, 'A2', 'a2', '0'), (2, 1, 'B1', 'b1', '1')"));
    Ndireito::LoginLocal();
    const QString classe = QStringLiteral("TVexaDMEstabTeste");
    // With pairs, the limit applies while reading, and company 1 has two estabs, A1 and A2.
    EXPECT_EQ(Nutildb::PrepararDM(classe, QStringLiteral("Teste"), false, true, {QStringLiteral("CODIGOEMPRESA"), 1})
                  ->nClientDataSet()->RecordCount(),
              2);
    // A filter text works on the rows in memory; the next preparation drops it.
    TnDMClientDataSet *dm = Nutildb::PrepararDM(classe, QString(), false, true, "ATIVO = '1' and CODIGOESTAB = 1");
    // The filter keeps A1 and B1 out of all three rows, so the company limit of the previous call
    // is gone.
    EXPECT_EQ(dm->nClientDataSet()->RecordCount(), 2);
    // An empty filter text gives all three rows back.
    EXPECT_EQ(Nutildb::PrepararDM(classe, QString(), false, true, "")->nClientDataSet()->RecordCount(), 3);

    // A module the caller created keeps its own instance; the right still counts.
    auto proprio = Nutilform::CriarDMNovo(classe);
    // For an instance, PrepararDM returns that same instance with the filter applied. Only A2 is
    // inactive, so one row remains.
    auto *inst = qobject_cast<TnDMClientDataSet *>(proprio.get());
    EXPECT_EQ(Nutildb::PrepararDM(inst, false, true, QStringLiteral("ATIVO = '0'")), inst);
    EXPECT_EQ(inst->nClientDataSet()->RecordCount(), 1);
    Ndireito::Login(QStringLiteral("operador"), QStringLiteral("s3nha-Op"));
    // After the operator logs in, the same call returns null, because the class's right is checked
    // even for the caller's instance.
    EXPECT_EQ(Nutildb::PrepararDM(inst, false, true, QString()), nullptr);
}

// A module with its own statement: the limits are checked while loading.
class TVexaDMEstabProprioTeste : public TnDMClientDataSet {
public:
    TVexaDMEstabProprioTeste()
    {
        Tabela = QStringLiteral("ESTAB");
        // Its own statement: ATIVOSIM is null where ATIVO is '0', so limits must name the
        // statement's output columns.
        CommandText = QStringLiteral("SELECT CODIGOEMPRESA, CODIGOESTAB, NULLIF(ATIVO, '0') AS ATIVOSIM FROM ESTAB "
                                     "ORDER BY CODIGOEMPRESA, CODIGOESTAB");
    }
};
VEXA_REGISTRAR_CLASSE(TVexaDMEstabProprioTeste);

TEST_F(Direito, PrepararDMComComandoProprio)
{
    Nutildb::ExecutarSQLDireto(QStringLiteral("INSERT INTO EMPRESA (CODIGOEMPRESA, NOMEEMPRESA) VALUES (1, 'Alfa'), (2, 'Beta')"));
    Nutildb::ExecutarSQLDireto(QStringLiteral("INSERT INTO ESTAB (CODIGOEMPRESA, CODIGOESTAB, NOMEESTAB, APELIDOESTAB, ATIVO) VALUES "
                                              "(1, 1, 'A1', 'a1', '1'), (1, 2, 'A2', 'a2', '0'), (2, 1, 'B1', 'b1', '1')"));
    Ndireito::LoginLocal();
    // A lower-case field name is accepted, and company 1 has two rows.
    TnDMClientDataSet *dm = Nutildb::PrepararDM(QStringLiteral("TVexaDMEstabProprioTeste"), QStringLiteral("Teste"),
                                                {QStringLiteral("codigoempresa"), 1});
    ASSERT_NE(dm, nullptr);
    EXPECT_EQ(dm->nClientDataSet()->RecordCount(), 2);
    // A null value matches the null column.
    dm = Nutildb::PrepararDM(QStringLiteral("TVexaDMEstabProprioTeste"), QStringLiteral("Teste"),
                             {QStringLiteral("ATIVOSIM"), QVariant()});
    // Only A2 has ATIVO '0', so a null limit on ATIVOSIM leaves just estab 2.
    ASSERT_EQ(dm->nClientDataSet()->RecordCount(), 1);
    EXPECT_EQ(dm->nClientDataSet()->FieldByName(QStringLiteral("CODIGOESTAB"))->AsInteger(), 2);
    // A field the statement does not give is an error, not "no limit".
    EXPECT_THROW(Nutildb::PrepararDM(QStringLiteral("TVexaDMEstabProprioTeste"), QStringLiteral("Teste"),
                                     {QStringLiteral("NOMEESTAB"), QStringLiteral("A1")}),
                 EnErro);
}

} // namespace

namespace {

TEST_F(Direito, MenuOcultaAcoesSemDireitoDoUsuario)
{
    TnActionList acoes;
    // The caption is the name after its first three characters. The backslash parts of the
    // category become menu levels, and their leading numbers do not appear in the captions.
    auto nova = [&](const char *nome, const char *categoria, bool controla) {
        TnAction *a = acoes.Add();
        a->Name = QString::fromUtf8(nome);
        a->Caption = a->Name.mid(3);
        a->Category = QString::fromUtf8(categoria);
        a->SetControlaDireito(controla);
        return a;
    };
    nova("actTVexaDPBaixa", "30 Movimentos\\10 Baixa", true);
    nova("actTVexaDPCancBaixa", "30 Movimentos\\10 Baixa", true);
    nova("actTVexaDPTransf", "30 Movimentos\\20 Transferência", true);
    nova("actTVexaDPLivre", "30 Movimentos\\30 Consultas", false);
    nova("actTVexaDMPatBem", "01 Cadastros\\10 Bens", true);
    // The upper-case row grants actTVexaDPBaixa, because right names ignore case.
    Nutildb::ExecutarSQLDireto(QStringLiteral("INSERT INTO USUARIODIREITO (CODIGOUSUARIO, NOMEACAO) "
                                              "VALUES (50, 'ACTTVEXADPBAIXA')"));
    const QStringList topo = {QStringLiteral("&Cadastros"), QStringLiteral("&Movimentos")};
    // The entries left visible, as "level/caption" paths.
    auto visiveis = [](const TnMenuModelo &m) {
        QStringList r;
        // A std::function lets the lambda call itself. A hidden item is skipped together with all
        // its children.
        std::function<void(const TnMenuItem *, const QString &)> andar = [&](const TnMenuItem *i, const QString &caminho) {
            for (int k = 0; k < i->Count(); ++k) {
                const TnMenuItem *f = i->Items(k);
                if (!f->Visible())
                    continue;
                r << caminho + f->Caption();
                andar(f, caminho + f->Caption() + QLatin1Char('/'));
            }
        };
        andar(m.Raiz(), QString());
        return r.join(QLatin1Char(' '));
    };

    // Nobody logged in: the whole tree (tools and tests).
    TnMenuModelo menu(topo);
    // Montar builds the tree from the actions' categories under the top entries given to the
    // model.
    menu.Montar(&acoes);
    EXPECT_EQ(visiveis(menu), QStringLiteral("&Cadastros &Cadastros/Bens &Cadastros/Bens/TVexaDMPatBem &Movimentos "
                                             "&Movimentos/Baixa &Movimentos/Baixa/TVexaDPBaixa "
                                             "&Movimentos/Baixa/TVexaDPCancBaixa &Movimentos/Transferência "
                                             "&Movimentos/Transferência/TVexaDPTransf &Movimentos/Consultas "
                                             "&Movimentos/Consultas/TVexaDPLivre"));

    // The operator holds one right: the other controlled entries go, and with
    // them the levels left empty; an action without rights control stays.
    Ndireito::Login(QStringLiteral("operador"), QStringLiteral("s3nha-Op"));
    // Built again after the login, so the tree reflects the operator's rights.
    menu.Montar(&acoes);
    EXPECT_EQ(visiveis(menu), QStringLiteral("&Movimentos &Movimentos/Baixa &Movimentos/Baixa/TVexaDPBaixa "
                                             "&Movimentos/Consultas &Movimentos/Consultas/TVexaDPLivre"));
    // Showing an action again does not get round the right.
    EXPECT_TRUE(menu.EdVisibleAction(QStringLiteral("TVexaDPTransf"), true));
    // EdVisibleAction reports that it found the action, yet its level stays hidden and the item is
    // marked SemDireito.
    EXPECT_FALSE(menu.FindMenu(QStringLiteral("Transferência"), QStringLiteral("Movimentos"))->Visible());
    EXPECT_TRUE(menu.FindMenu(QStringLiteral("TVexaDPTransf"), QString())->SemDireito());

    // Another user on the same tree: the administrator holds every right.
    Ndireito::LoginLocal();
    // AplicarDireitos recomputes visibility on the existing tree for the current user without
    // rebuilding it. For admin, the levels hidden from the operator show again.
    menu.AplicarDireitos();
    EXPECT_TRUE(menu.FindMenu(QStringLiteral("Transferência"), QStringLiteral("Movimentos"))->Visible());
    EXPECT_TRUE(menu.FindMenu(QStringLiteral("Bens"), QStringLiteral("Cadastros"))->Visible());
}

} // namespace

namespace {

// A process that keeps what it ran with.
class TVexaDPAbrirTeste : public TnDMPowerParam {
public:
    // The parameters are declared in this order, pCodigoEmpresa then pData, and the open action
    // below maps master fields onto them by position.
    TVexaDPAbrirTeste()
    {
        npqPowerParam->Add(QStringLiteral("pCodigoEmpresa"), QStringLiteral("Empresa"), TnTipoParam::Inteiro);
        npqPowerParam->Add(QStringLiteral("pData"), QStringLiteral("Data"), TnTipoParam::Data);
    }
    void GerarPrincAction(TnActionList &lista, const TnNotifyAction &onExecute,
                          const TnConjuntoModulos &modulos) const override
    {
        if (modulos.contains(12))
            lista.NovaAction(this, onExecute)->Caption = QStringLiteral("Abrir Teste");
    }
    // Runs the base Executar, then records the company and date as text, so the test sees the
    // values the run used.
    void Executar() override
    {
        TnDMPowerParam::Executar();
        Execucoes << QStringLiteral("%1 %2").arg(Param(QStringLiteral("pCodigoEmpresa"))->AsInteger())
                         .arg(Param(QStringLiteral("pData"))->AsString());
    }
    // static inline, so one list is shared by every instance; the test clears it before counting
    // runs.
    static inline QStringList Execucoes;
};
VEXA_REGISTRAR_CLASSE(TVexaDPAbrirTeste);

TEST_F(Direito, AcoesDoFormularioAbremComValoresDaLinhaMestre)
{
    Nutildb::ExecutarSQLDireto(QStringLiteral("INSERT INTO EMPRESA (CODIGOEMPRESA, NOMEEMPRESA) VALUES (1, 'Alfa'), (2, 'Beta')"));
    Nutildb::ExecutarSQLDireto(QStringLiteral("INSERT INTO ESTAB (CODIGOEMPRESA, CODIGOESTAB, NOMEESTAB, APELIDOESTAB, ATIVO) VALUES "
                                              "(1, 1, 'A1', 'a1', '1'), (1, 2, 'A2', 'a2', '1'), (2, 2, 'B2', 'b2', '1')"));
    // The master: a result row of a query.
    TnClientDataSet mestre;
    // The master has three fields and no rows at first, so opening from it fails with "Nenhum
    // registro selecionado.".
    mestre.setObjectName(QStringLiteral("cdsDados"));
    mestre.AddField(QStringLiteral("CodigoEmpresa"), ftInteger);
    mestre.AddField(QStringLiteral("CodigoEstab"), ftInteger);
    mestre.AddField(QStringLiteral("DataBaixa"), ftDate);
    mestre.CreateDataSet();

    // The message of the refusal; empty when the action ran.
    auto Erro = [](TnAction &a) {
        try {
            a.Execute();
        } catch (const EnErro &e) {
            return e.Mensagem();
        }
        return QString();
    };
    QList<TnDM *> exibidos;
    // The exibidor receives each data module an action would show, so the test checks what opened
    // without any window.
    TnActAbrirForm::SetExibidor([&](TnActAbrirForm &, TnDM *dm) { exibidos << dm; });

    // The register: opened on the master row's keys; the action controls no
    // right, the register's own right still counts.
    TnActionList acoes;
    // CamposMestre and CamposDetalhe pair master fields with the register's fields by position.
    auto *cadastro = acoes.Add<TnActAbrirCadastro>();
    cadastro->Name = QStringLiteral("nActCadastroEstab");
    cadastro->SetControlaDireito(false);
    cadastro->ClasseAbrir = QStringLiteral("TVexaDMEstabTeste");
    cadastro->Mestre = &mestre;
    cadastro->CamposMestre = QStringLiteral("CODIGOEMPRESA;CODIGOESTAB");
    cadastro->CamposDetalhe = QStringLiteral("CODIGOEMPRESA;CODIGOESTAB");
    Ndireito::Login(QStringLiteral("operador"), QStringLiteral("s3nha-Op"));
    // The operator lacks actTVexaDMEstabTeste, so nothing is shown even though the action controls
    // no right.
    EXPECT_EQ(Erro(*cadastro), QStringLiteral("O usuário operador não tem direito de acesso a \"TVexaDMEstabTeste\"."));
    EXPECT_TRUE(exibidos.isEmpty());
    Nutildb::ExecutarSQLDireto(QStringLiteral("INSERT INTO USUARIODIREITO (CODIGOUSUARIO, NOMEACAO) VALUES "
                                              "(50, 'actTVexaDMEstabTeste')"));
    Ndireito::Login(QStringLiteral("operador"), QStringLiteral("s3nha-Op"));
    // With the right granted, the empty master is the next refusal.
    EXPECT_EQ(Erro(*cadastro), QStringLiteral("Nenhum registro selecionado."));
    mestre.Append();
    mestre.FieldByName(QStringLiteral("CodigoEmpresa"))->SetValue(2);
    mestre.FieldByName(QStringLiteral("CodigoEstab"))->SetValue(2);
    mestre.FieldByName(QStringLiteral("DataBaixa"))->SetValue(QDate(2024, 5, 31));
    mestre.Post();
    // The register opens limited to company 2 and estab 2: one row, B2.
    cadastro->Execute();
    ASSERT_EQ(exibidos.size(), 1);
    auto *estab = qobject_cast<TnDMClientDataSet *>(exibidos.at(0));
    ASSERT_NE(estab, nullptr);
    ASSERT_EQ(estab->nClientDataSet()->RecordCount(), 1);
    EXPECT_EQ(estab->nClientDataSet()->FieldByName(QStringLiteral("NOMEESTAB"))->AsString(), QStringLiteral("B2"));

    // The process: master fields to parameters by position, typed, over the
    // user's saved values, and run at once.
    auto *processo = acoes.Add<TnActAbrirProcesso>();
    processo->Name = QStringLiteral("nActProcesso");
    processo->SetControlaDireito(false);
    processo->ClasseAbrir = QStringLiteral("TVexaDPAbrirTeste");
    processo->Mestre = &mestre;
    processo->CamposMestre = QStringLiteral("CodigoEmpresa;DataBaixa");
    processo->CamposDetalhe = QStringLiteral("pCodigoEmpresa;pData");
    // The process runs right after it is opened.
    processo->ExecutarAoAbrir = true;
    EXPECT_THROW(processo->Execute(), EnErro);   // the process's own right
    Ndireito::LoginLocal();
    {
        // admin saves 9 and 01/01/2020 for this class. The master row must override both.
        auto salvo = Nutilform::CriarDMNovo(QStringLiteral("TVexaDPAbrirTeste"));
        auto *p = static_cast<TnDMPowerParam *>(salvo.get());
        p->CriarForm();
        p->Param(QStringLiteral("pCodigoEmpresa"))->SetAsInteger(9);
        p->Param(QStringLiteral("pData"))->SetAsDate(QDate(2020, 1, 1));
        p->SalvarParamsINI();
    }
    TVexaDPAbrirTeste::Execucoes.clear();
    processo->Execute();
    ASSERT_EQ(exibidos.size(), 2);
    // The shown module has a form, and the single run used company 2 and the master's date, not
    // the saved values.
    EXPECT_TRUE(exibidos.at(1)->TemForm());
    EXPECT_EQ(TVexaDPAbrirTeste::Execucoes, QStringList{QStringLiteral("2 31/05/2024")});

    // A handler of its own decides instead; an unknown class is refused.
    int handler = 0;
    // With OnExecute set, Execute calls only the handler, so nothing new is shown.
    processo->OnExecute = [&](TnAction *) { ++handler; };
    processo->Execute();
    EXPECT_EQ(handler, 1);
    EXPECT_EQ(exibidos.size(), 2);
    // An unregistered class is refused, and the message names it.
    cadastro->ClasseAbrir = QStringLiteral("TVexaDMNaoExiste");
    EXPECT_EQ(Erro(*cadastro), QStringLiteral("Classe não registrada: TVexaDMNaoExiste"));
    // An empty exibidor, so no later test calls a lambda that refers to the local exibidos.
    TnActAbrirForm::SetExibidor({});
}

// Master fields pair with detail fields by position when Detalhe is a plain list, and with
// themselves when it is empty. Pairs of the form "master=detail" match the master without regard
// to case, and master fields left unlisted map to themselves.
TEST(AcaoAbrir, MapeamentoPorPosicaoOuPorNome)
{
    TnActAbrirCadastro a;
    struct Caso {
        const char *Mestre;
        const char *Detalhe;
        const char *Esperado;
    };
    const Caso casos[] = {
        {"CODIGOBEM", "pCodigoBem", "CODIGOBEM>pCodigoBem"},
        {"CODIGOEMPRESA;CODIGOBEM", "CODIGOEMPRESA;CODIGOBEM", "CODIGOEMPRESA>CODIGOEMPRESA CODIGOBEM>CODIGOBEM"},
        {"CodigoEmpresa;ContaCtb", "", "CodigoEmpresa>CodigoEmpresa ContaCtb>ContaCtb"},
        {"CODIGOEMPRESA;CODIGOBEM", "codigobem=pCodigoBem", "CODIGOEMPRESA>CODIGOEMPRESA CODIGOBEM>pCodigoBem"},
    };
    for (const Caso &c : casos) {
        a.CamposMestre = QString::fromUtf8(c.Mestre);
        a.CamposDetalhe = QString::fromUtf8(c.Detalhe);
        QStringList r;
        // Mapeamento yields master and detail names, taken apart by structured binding.
        for (const auto &[m, d] : a.Mapeamento())
            r << m + QLatin1Char('>') + d;
        EXPECT_EQ(r.join(QLatin1Char(' ')), QString::fromUtf8(c.Esperado));
    }
}

} // namespace
