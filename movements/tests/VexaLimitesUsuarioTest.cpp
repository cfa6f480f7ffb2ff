// The user posting window and the fiscal-year extension run by name on the demo
// (companies 1 and 3, fiscal year 2026), the two named user rights and the
// module's hook, and the area posting accounts of the Vandra edition.

#include "Ndireito.h"
#include "Nmenu.h"
#include "NesquemaAdministrador.h"
#include "Nmodos.h"
#include "Npacotes.h"
#include "Nprocesso.h"
#include "Nutilform.h"
#include "TnAction.h"
#include "TnClientDataSet.h"
#include "TnDMClientDataSet.h"
#include "TnDMPowerParam.h"
#include "TnField.h"
#include "TnPowerParam.h"
#include "TnSelecao.h"
#include "VexaDireitoUsuario_U.h"
#include "VexaTestEsquema.h"
#include "VexaTestKit.h"
#include "VexaTestProcesso.h"

#include <gtest/gtest.h>

using namespace VexaTest;

namespace {

class LimitesUsuario : public TesteEsquemaDemo {
protected:
    void SetUp() override
    {
        // Loads the package ahead of the demo schema's own SetUp, so the order here is package
        // first, then schema, then the extra company, user and login.
        Npacotes::CarregarPacote(QStringLiteral("VexaPk"));
        TesteEsquemaDemo::SetUp();
        // A company without asset settings.
        Inserir("EMPRESA", {{"CODIGOEMPRESA", 7}, {"NOMEEMPRESA", "Sem Patrimônio Ltda."}});
        // The processes run as vexa-job runs them: by a user with rights.
        NesquemaAdministrador::CriarAdministrador(Conexao(), QStringLiteral("limites"), QStringLiteral("s3nha-Lim"));
        // Logs in as the administrator just created; the processes below expect this user and its
        // rights, and TearDown logs out before the base TearDown runs.
        Ndireito::LoginLocal(QStringLiteral("limites"));
    }
    void TearDown() override
    {
        // Undoes SetUp in reverse order: logout first, then the base TearDown, which is where the
        // login was built on.
        Ndireito::Logout();
        TesteEsquemaDemo::TearDown();
    }
    static std::string Janelas()
    {
        // One "company|start|end" line per company, ordered by company, with company 2 left out;
        // unset dates print as "null", as JanelasDemo shows for company 3.
        return Linhas("select CODIGOEMPRESA, DATAINICIALLCTOUSU, DATAFINALLCTOUSU from CFGEMPRESAPAT where CODIGOEMPRESA <> 2 order by 1")
            .toStdString();
    }
    // Runs a process by class name under the "jobs" mode and flattens its outcome into "status N",
    // then Erro, then Mensagens. One string compare then checks all three.
    static std::string Executar(const QString &classe, const TParametros &parametros)
    {
        Nmodos::TnGuardaModos guarda;
        Nmodos::DefinirModo(QStringLiteral("jobs"));
        const Nprocesso::TExecucaoPorNome r = Nprocesso::ExecutarPorNome(classe, parametros);
        // The three parts are joined with no separator. The expected texts show that each message
        // already ends in "\n", so the status line needs its own "\n" and the others need none.
        return QString(QStringLiteral("status %1\n").arg(r.Status) + r.Erro + r.Mensagens).toStdString();
    }
};

// The windows as the demo leaves them: company 1 from 2019-01-01 to 2026-12-31 and company 3 with
// none. Any case that saves nothing expects this string back.
const char *const JanelasDemo = "1|2019-01-01|2026-12-31\n3|null|null";

} // namespace

TEST_F(LimitesUsuario, JanelaGravadaSoDentroDoExercicio)
{
    struct TCaso {
        const char *Empresas, *Inicio, *Fim;
        const char *Mensagens;
        const char *Janelas;
    };
    // Four cases. A window whose start equals its end is refused with status 1. The whole 2026
    // year is saved. A start of 31/12/2025 lies outside the 2026 year, so each company is
    // reported, nothing is saved and the status stays 0. Company 7 has no asset settings, so it is
    // reported and skipped while company 3 is still saved.
    const TCaso casos[] = {
        {"3", "01/03/2026", "01/03/2026", "status 1\nErro: Datas inválidas\n", JanelasDemo},
        {"3", "01/01/2026", "31/12/2026", "status 0\nInformação: Operação concluída!\n",
         "1|2019-01-01|2026-12-31\n3|2026-01-01|2026-12-31"},
        {"1;3", "31/12/2025", "31/12/2026",
         "status 0\nInconsistência: Empresa 1 - Metalúrgica Vale do Itajaí Ltda.: período fora do exercício social.\n"
         "Inconsistência: Empresa 3 - Vale do Itajaí Logística Ltda.: período fora do exercício social.\n"
         "Informação: Operação concluída!\n",
         JanelasDemo},
        {"3;7", "01/02/2026", "30/11/2026",
         "status 0\nInconsistência: Empresa 7 - Sem Patrimônio Ltda.: não configurada no Módulo Patrimonial.\n"
         "Informação: Operação concluída!\n",
         "1|2019-01-01|2026-12-31\n3|2026-02-01|2026-11-30"},
    };
    for (const TCaso &c : casos) {
        // Clears company 3's window before each case, so every case starts from JanelasDemo
        // whatever the case before it saved. Company 1 is never cleared, and no case changes it.
        Sql("update CFGEMPRESAPAT set DATAINICIALLCTOUSU = null, DATAFINALLCTOUSU = null where CODIGOEMPRESA = 3");
        // The streamed companies and start date name the failing case, since gtest reports only
        // the loop line.
        EXPECT_EQ(Executar(QStringLiteral("TVexaDPDefLctoUsu"), {{"pCodigoEmpresa", c.Empresas},
                                                                 {"pDataInicial", c.Inicio},
                                                                 {"pDataFinal", c.Fim}}),
                  c.Mensagens)
            << c.Empresas << ' ' << c.Inicio;
        EXPECT_EQ(Janelas(), c.Janelas) << c.Empresas << ' ' << c.Inicio;
    }
}

TEST_F(LimitesUsuario, ExercicioSoSeAlonga)
{
    auto estender = [](const char *empresas, const char *data) {
        return Executar(QStringLiteral("TVexaDPAumentarPeriodoExercSocial"),
                        {{"pCodigoEmpresa", empresas}, {"pDataFinal", data}});
    };
    // Reads only the fiscal-year end dates of companies 1 and 3.
    auto fins = [] { return Linhas("select CODIGOEMPRESA, DATAFINALEXERC from CFGEMPRESAPAT where CODIGOEMPRESA <> 2 order by 1").toStdString(); };
    // The expected text is matched exactly as the process writes it, spelling included.
    EXPECT_EQ(estender("3", "31/12/2027"), "status 0\nConfirmação: Foram alterardas 1 empresas\n");
    EXPECT_EQ(fins(), "1|2026-12-31\n3|2027-12-31");
    // An earlier end or the same one changes nothing and counts nothing.
    EXPECT_EQ(estender("1;3", "30/06/2026"), "status 0\nConfirmação: Foram alterardas 0 empresas\n");
    // Company 1 and the demo's company 2 (in the item model, its year ending in 2018).
    EXPECT_EQ(estender("1..7", "31/12/2027"), "status 0\nConfirmação: Foram alterardas 2 empresas\n");
    // After the "1..7" run, company 1 has moved from 2026 to 2027. Company 3 was already at 2027
    // and was not counted. Company 7 has no settings row.
    EXPECT_EQ(fins(), "1|2027-12-31\n3|2027-12-31");

    // A date that is not one is refused on its parameter; nothing changes.
    TnDMPtr dm = Nutilform::CriarDMNovo(QStringLiteral("TVexaDPAumentarPeriodoExercSocial"));
    // The module is driven directly instead of through Executar. A refused parameter then surfaces
    // as an error that ErroDe captures together with its field, which the flattened text would
    // lose.
    auto *p = qobject_cast<TnDMPowerParam *>(dm.get());
    ASSERT_NE(p, nullptr);
    p->Param(QStringLiteral("pCodigoEmpresa"))->SetAsString(QStringLiteral("1;3"));
    // An impossible calendar date (31 February) and a word that is not a date get the same
    // message, tied to pDataFinal.
    for (const char *invalida : {"31/02/2028", "amanhã"}) {
        p->Param(QStringLiteral("pDataFinal"))->SetAsString(QLatin1String(invalida));
        EXPECT_EQ(ErroDe([&] { Nprocesso::ExecutarConduzido(*p); }),
                  Erro(QStringLiteral("A nova data para o exercício social das empresas é inválida!"),
                       QStringLiteral("pDataFinal")))
            << invalida;
    }
    // An empty date is refused as well; here only the field the error names is checked.
    p->Param(QStringLiteral("pDataFinal"))->SetAsString(QString());
    EXPECT_EQ(ErroDe([&] { Nprocesso::ExecutarConduzido(*p); }).Campo, QStringLiteral("pDataFinal"));
    // None of the three refused runs moved either end date.
    EXPECT_EQ(fins(), "1|2027-12-31\n3|2027-12-31");
}

TEST_F(LimitesUsuario, DireitosSoNoModuloDoze)
{
    const TnDM *direitos = Nutilform::ClasseModelo(QStringLiteral("TVexaDMDireitoUsuario"));
    ASSERT_NE(direitos, nullptr);
    TnActionList fiscal;
    // Module 4 gets no rights at all; the same class gives its two actions only for module 12.
    direitos->GerarPrincAction(fiscal, {}, {4});
    EXPECT_EQ(fiscal.Count(), 0);

    TnActionList doze;
    direitos->GerarPrincAction(doze, {}, {12});
    QStringList texto;
    for (int i = 0; i < doze.Count(); ++i) {
        const TnAction *a = doze.Items(i);
        // Each action is flattened to name|category|caption|tag|CriarMenu|ControlaDireito|handler
        // present, with the booleans printed as 0 or 1.
        texto << QStringLiteral("%1|%2|%3|%4|%5|%6|%7")
                     .arg(a->Name, a->Category, a->Caption)
                     .arg(a->Tag)
                     .arg(a->CriarMenu)
                     .arg(a->ControlaDireito())
                     .arg(bool(a->OnExecute));
    }
    // Both rights carry tag 3, create no menu entry, are controlled by rights and have no
    // OnExecute handler, in this order.
    EXPECT_EQ(texto.join('\n').toStdString(),
              "DireitoLctoPat|03 Lançamento Patrimonial|Usuário pode Lançar fora do Período Definido|3|0|1|0\n"
              "DireitoLctoCtb|03 Lançamento Contábil|Usuário pode Lançar fora do Período Definido|3|0|1|0");
}

TEST_F(LimitesUsuario, GanchoInstaladoUmaVezPorCarga)
{
    using namespace VexaDireitoUsuario_U;
    // True only when module 12's hook holds a plain function pointer equal to
    // VexaDoGerarPrincAction. target returns null for an empty function or for any other callable
    // type.
    auto nosso = [] {
        const auto gancho = Nmenu::OnGerarPrincActionMod(12);
        const auto *f = gancho.target<void (*)(TnActionList &)>();
        return f && *f == &VexaDoGerarPrincAction;
    };
    ASSERT_TRUE(nosso());
    // A second load of the library finds the hook installed and installs nothing,
    // even when another took its place meanwhile.
    Nmenu::SetOnGerarPrincActionMod(12, {});
    // With the slot emptied first, running Inicializar again leaves it empty, as the check on the
    // next line expects.
    Inicializar();
    EXPECT_FALSE(Nmenu::OnGerarPrincActionMod(12));
    Finalizar();
    // Puts the module's own handler back by hand, so the hook is as the library left it for the
    // tests that follow.
    Nmenu::SetOnGerarPrincActionMod(12, VexaDoGerarPrincAction);
    EXPECT_TRUE(nosso());
}

TEST_F(LimitesUsuario, ContasDeAreaSoNaEdicaoVandra)
{
    auto acao = [] {
        TnActionList lista;
        // Builds module 12's actions afresh on each call, so the edition flag set later is seen by
        // the second call.
        Nmenu::GerarAcoes(lista, {}, {12});
        const TnAction *a = lista.FindClasse(QStringLiteral("TVexaDMPatInfoCtbAdicVandra"));
        return (a ? a->Category + '|' + a->Caption + '|' + QString::number(a->MenuIndex) : QStringLiteral("nenhuma"))
            .toStdString();
    };
    EXPECT_EQ(acao(), "nenhuma");
    {
        Nmodos::TnGuardaModos guarda;
        // The flag is set inside the guard's block; the action with its category, caption and menu
        // index 100 appears only while the flag is on.
        Nmodos::DefinirFlag(TnFlagModo::Vandra, true);
        EXPECT_EQ(acao(), "Cadastros\\Contabilização|Configurações de Área|100");
    }

    // Opened by name outside the edition; the key refuses a second row of a location.
    Selecao().SetCodigoEmpresa(1);
    TnDMPtr dm = Nutilform::CriarDMNovo(QStringLiteral("TVexaDMPatInfoCtbAdicVandra"));
    auto *area = qobject_cast<TnDMClientDataSet *>(dm.get());
    ASSERT_NE(area, nullptr);
    area->Abrir();
    TnClientDataSet *cds = area->nClientDataSet();
    // The demo holds 11 rows for company 1. Location 3 is one of them, as the count at the end
    // confirms.
    EXPECT_EQ(cds->RecordCount(), 11);
    cds->Append();
    // Company 1 and location 3 repeat an existing row; only the three accounts differ.
    for (const auto &[campo, valor] : {std::pair{"CODIGOEMPRESA", 1}, std::pair{"CODIGOLOCALFISICO", 3},
                                       std::pair{"CONTACTBENCFISCAL", 501}, std::pair{"CONTACTBENCSOCIETARIO", 504},
                                       std::pair{"CONTACTBENCJUSTO", 505}})
        cds->FieldByName(QLatin1String(campo))->SetAsInteger(valor);
    // Only the fact that the post is refused is checked, not the message.
    EXPECT_TRUE(ErroDe([&] { cds->Post(); }).Houve);
    // Cancel drops the refused append, so the dataset leaves insert mode before the module is
    // released.
    cds->Cancel();
    EXPECT_EQ(Valor("select count(*) from PATINFOCTBADICVANDRA where CODIGOLOCALFISICO = 3").toInt(), 1);
    // The module is released before the company selection is cleared, the reverse of the order in
    // which they were set.
    dm.reset();
    Selecao().LimparEmpresa();
}
