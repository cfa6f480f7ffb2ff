/*
 * Exercises the data-module registry in Nutilform: factories registered under names that ignore
 * case, shared instances kept per class and key, new instances owned by the caller, class models
 * and modal forms. It also covers refresh by class, key and company through Nutildb::AtualizarDM,
 * separate sessions per thread, the Utilitarios single instances and packages loaded with
 * Npacotes. Before each test the Registro fixture registers two names for the counting module.
 * Afterwards it destroys every module, unregisters the names and clears the selection parameters,
 * so no instance or company carries over. TVexaDMTeste writes create and destroy events to a
 * static list the fixture clears.
 */
#include "EnErro.h"
#include "Ndialogs.h"
#include "Npacotes.h"
#include "Nutilform.h"
#include "TnControleMensagem.h"
#include "TnDM.h"
#include "TnMsgTreeLista.h"
#include "TnSelecao.h"
#include "Utilitarios.h"
#include "VexaTestKit.h"
#include "VexaTestRespostas.h"

#include <atomic>
#include <gtest/gtest.h>
#include <thread>

using VexaTest::Erro;
using VexaTest::ErroDe;

namespace {

// Counts refreshes and records its life cycle.
class TVexaDMTeste : public TnDM {
public:
    // Shared by every instance and by the class model; SetUp empties it before each test.
    static inline QStringList Eventos;
    TVexaDMTeste()
    {
        // Named children let Componente find both the direct child and the one nested under it by
        // name.
        auto *cds = new QObject(this);
        cds->setObjectName(QStringLiteral("cdsEncargo"));
        auto *interno = new QObject(cds);
        interno->setObjectName(QStringLiteral("Encargo"));
        // Set in the constructor, so the class model carries these values without any create step
        // having run.
        DefAdic().VerificaSelecao = QStringLiteral("CODIGOEMPRESA");
        DefAdic().Pacote = QStringLiteral("Pb");
    }
    // An unkeyed instance has an empty Chave, which leaves a trailing space in its event text.
    void DataModuleCreate() override { Eventos << QStringLiteral("create ") + NomeClasse() + QLatin1Char(' ') + Chave(); }
    void DataModuleDestroy() override { Eventos << QStringLiteral("destroy ") + NomeClasse() + QLatin1Char(' ') + Chave(); }
    void Refresh() override { ++Atualizacoes; }
    int Atualizacoes = 0;
};

class TVexaDMFalhaAoCriar : public TnDM {
public:
    // A create step that throws lets the tests check that a failed creation leaves no instance
    // behind.
    void DataModuleCreate() override { throw EnErro(QStringLiteral("sem tabela")); }
};

class Registro : public ::testing::Test {
protected:
    void SetUp() override
    {
        TVexaDMTeste::Eventos.clear();
        // Both names share one factory, but each instance reports the spelling it was registered
        // under.
        Nutilform::nRegisterClass([] { return new TVexaDMTeste; }, QStringLiteral("TVexaDMPATBEM"));
        Nutilform::nRegisterClass([] { return new TVexaDMTeste; }, QStringLiteral("TVexaDCPatBem"));
    }
    void TearDown() override
    {
        // Modules are destroyed before their names are unregistered, and the selection is cleared
        // so the company set by one test does not reach the next.
        Nutilform::DestruirTodosDM();
        Nutilform::nUnRegisterClass(QStringLiteral("TVexaDMPATBEM"));
        Nutilform::nUnRegisterClass(QStringLiteral("TVexaDCPatBem"));
        Selecao().GetParams().Limpar();
    }
    // Assumes the module came from a TVexaDMTeste factory; both registered names use one.
    static TVexaDMTeste *Teste(TnDM *dm) { return static_cast<TVexaDMTeste *>(dm); }
};

TEST_F(Registro, NomesIgnoramCaixaEInstanciasPorChave)
{
    EXPECT_TRUE(Nutilform::ClasseRegistrada(QStringLiteral("tvexadmpatbem")));
    EXPECT_EQ(Nutilform::NomeClasseRegistrada(QStringLiteral("TVexaDMPatBem")), QStringLiteral("TVexaDMPATBEM"));

    TnDM *a = Nutilform::CriarDM(QStringLiteral("TVexaDMPatBem"));
    // A name in other capitals with empty extra arguments returns the instance already made.
    EXPECT_EQ(Nutilform::CriarDM(QStringLiteral("TVEXADMPATBEM"), QString(), QString()), a);
    TnDM *consulta = Nutilform::CriarDM(QStringLiteral("TVexaDMPatBem"), QString(), QStringLiteral("Consulta"));
    EXPECT_NE(consulta, a);
    // Keys ignore case too, so "consulta" finds the "Consulta" instance.
    EXPECT_EQ(Nutilform::CriarDM(QStringLiteral("TVexaDMPatBem"), QString(), QStringLiteral("consulta")), consulta);
    // The class name keeps the registered spelling, not the spelling used to ask for it.
    EXPECT_EQ(a->NomeClasse(), QStringLiteral("TVexaDMPATBEM"));
    EXPECT_EQ(consulta->Chave(), QStringLiteral("Consulta"));
    EXPECT_FALSE(a->TemForm());

    // Only an empty key makes a module known by its instance name.
    EXPECT_EQ(a->NomeInstancia(), QStringLiteral("VexaDMPATBEM"));
    // The instance name is the class name without its leading T, and the lookup ignores case.
    EXPECT_EQ(Nutilform::FindGlobalDataModule(QStringLiteral("VexaDMPatBem")), a);
    // Destroying by class frees only the unkeyed instance; the keyed one is returned unchanged
    // just below, with no new create event.
    Nutilform::DestruirDM(QStringLiteral("tvexadmpatbem"));
    EXPECT_EQ(Nutilform::FindGlobalDataModule(QStringLiteral("VexaDMPatBem")), nullptr);
    EXPECT_EQ(Nutilform::CriarDM(QStringLiteral("TVexaDMPatBem"), QString(), QStringLiteral("Consulta")), consulta);

    // A new instance is the caller's and independent of the keyed ones.
    {
        // TnDMPtr owns the new instance and frees it at the end of this block; it is never listed
        // as global.
        TnDMPtr novo = Nutilform::CriarDMNovo(QStringLiteral("tVexaDMPatBem"));
        EXPECT_NE(novo.get(), consulta);
        EXPECT_EQ(Nutilform::FindGlobalDataModule(QStringLiteral("VexaDMPatBem")), nullptr);
    }
    // Traced: unkeyed created, Consulta created, unkeyed destroyed by DestruirDM, new one created,
    // new one destroyed at the end of the block.
    EXPECT_EQ(TVexaDMTeste::Eventos,
              (QStringList{"create TVexaDMPATBEM ", "create TVexaDMPATBEM Consulta", "destroy TVexaDMPATBEM ",
                           "create TVexaDMPATBEM ", "destroy TVexaDMPATBEM "}));

    TnDM *global = Nutilform::CriarDM(QStringLiteral("TVexaDMPatBem"));
    // Destroying by pointer also removes the module from the global lookup.
    Nutilform::DestruirDMDefinitivo(global);
    EXPECT_EQ(Nutilform::FindGlobalDataModule(QStringLiteral("VexaDMPatBem")), nullptr);
    EXPECT_EQ(Nutilform::FindGlobalDataModule(QStringLiteral("NaoExiste")), nullptr);
}

TEST_F(Registro, ClassesAusentesAbstratasEFalhasNaCriacao)
{
    EXPECT_EQ(ErroDe([] { Nutilform::CriarDM(QStringLiteral("TVexaDMNaoExiste")); }),
              Erro("Classe não registrada: TVexaDMNaoExiste"));

    // An empty factory registers the name as abstract: the name counts as registered but cannot be
    // created, and the error uses the registered spelling.
    Nutilform::nRegisterClass(TnFabricaDM(), QStringLiteral("TVexaDPGerarRazao"));
    EXPECT_TRUE(Nutilform::ClasseRegistrada(QStringLiteral("TVexaDPGerarRazao")));
    EXPECT_EQ(ErroDe([] { Nutilform::CriarDMNovo(QStringLiteral("tvexadpgerarrazao")); }),
              Erro("Classe abstrata: TVexaDPGerarRazao"));
    Nutilform::nUnRegisterClass(QStringLiteral("TVexaDPGerarRazao"));
    // With a factory the abstract class still has its class model.
    Nutilform::nRegisterClassAbstrata([] { return new TVexaDMTeste; }, QStringLiteral("TVexaDPGerarSaldoEncargo"));
    EXPECT_THROW(Nutilform::CriarDM(QStringLiteral("TVexaDPGerarSaldoEncargo")), EnErro);
    ASSERT_NE(Nutilform::ClasseModelo(QStringLiteral("TVexaDPGerarSaldoEncargo")), nullptr);
    EXPECT_EQ(Nutilform::ClasseModelo(QStringLiteral("TVexaDPGerarSaldoEncargo"))->DefAdic().Pacote, QStringLiteral("Pb"));
    Nutilform::nUnRegisterClass(QStringLiteral("TVexaDPGerarSaldoEncargo"));

    // A creation step that fails leaves no half-made instance behind.
    Nutilform::nRegisterClass([] { return new TVexaDMFalhaAoCriar; }, QStringLiteral("TVexaDMFalha"));
    // The count of open instances is taken first so the failed creation can be shown to leave it
    // unchanged.
    const auto abertas = TnDM::InstanciasAbertas().size();
    EXPECT_THROW(Nutilform::CriarDM(QStringLiteral("TVexaDMFalha")), EnErro);
    EXPECT_EQ(TnDM::InstanciasAbertas().size(), abertas);
    EXPECT_EQ(Nutilform::FindGlobalDataModule(QStringLiteral("VexaDMFalha")), nullptr);
    Nutilform::nUnRegisterClass(QStringLiteral("TVexaDMFalha"));
}

TEST_F(Registro, AtualizarDMPorClasseChaveEEmpresa)
{
    // Each module keeps the company selected when it was created, as the next checks show.
    Selecao().SetCodigoEmpresa(1);
    auto *e1 = Teste(Nutilform::CriarDM(QStringLiteral("TVexaDMPatBem")));
    auto *e1Consulta = Teste(Nutilform::CriarDM(QStringLiteral("TVexaDMPatBem"), QString(), QStringLiteral("Consulta")));
    Selecao().SetCodigoEmpresa(2);
    auto *e2 = Teste(Nutilform::CriarDM(QStringLiteral("TVexaDMPatBem"), QString(), QStringLiteral("Auditoria")));
    TnDMPtr novo = Nutilform::CriarDMNovo(QStringLiteral("TVexaDMPatBem"));
    auto *outraClasse = Teste(Nutilform::CriarDM(QStringLiteral("TVexaDCPatBem")));
    EXPECT_EQ(e1->CodigoEmpresa(), 1);
    EXPECT_EQ(e2->CodigoEmpresa(), 2);

    struct Caso { const char *classe; const char *chave; qint64 empresa; int e1, e1c, e2, novo; };
    // Traced rows: company 0 and empty key mean all; company 1 reaches only e1 and e1Consulta;
    // Auditoria belongs to company 2, so Auditoria with company 1 reaches none. The caller-owned
    // instance, made under company 2, is refreshed like the shared ones.
    const Caso casos[] = {
        {"TVexaDMPatBem", "", 0, 1, 1, 1, 1},        // every key, every company
        {"VexaDMPatBem", "", 0, 1, 1, 1, 1},         // without the leading T
        {"vexadmpatbem", "consulta", 0, 0, 1, 0, 0}, // one key
        {"TVexaDMPatBem", "", 1, 1, 1, 0, 0},        // one company
        {"TVexaDMPatBem", "Auditoria", 1, 0, 0, 0, 0},
        {"TVexaDMOutra", "", 0, 0, 0, 0, 0},
    };
    for (const Caso &c : casos) {
        // Counters are reset before each row so every row's expectations stand alone.
        for (TVexaDMTeste *t : {e1, e1Consulta, e2, Teste(novo.get()), outraClasse})
            t->Atualizacoes = 0;
        Nutildb::AtualizarDM(QString::fromLatin1(c.classe), QString::fromLatin1(c.chave), c.empresa);
        SCOPED_TRACE(std::string(c.classe) + " / " + c.chave + " / " + std::to_string(c.empresa));
        EXPECT_EQ(e1->Atualizacoes, c.e1);
        EXPECT_EQ(e1Consulta->Atualizacoes, c.e1c);
        EXPECT_EQ(e2->Atualizacoes, c.e2);
        EXPECT_EQ(Teste(novo.get())->Atualizacoes, c.novo);
        // The other class shares the factory but its name never matches, so it stays at zero.
        EXPECT_EQ(outraClasse->Atualizacoes, 0);
    }
}

// A second session runs on a thread of its own (as the tests of two users at
// once do): it gets framework-owned instances of its own, refreshes and lists
// only its own modules and writes its messages to its own sink, and it creates
// and frees modules while the first session walks its own.
TEST_F(Registro, OutraThreadEOutraSessao)
{
    Nutilform::nRegisterClass([] { return new TVexaDMTeste; }, QStringLiteral("TVexaDMSessao"));
    TnDM *nosso = Nutilform::CriarDM(QStringLiteral("TVexaDMPatBem"));
    auto *daCorrida = Teste(Nutilform::CriarDM(QStringLiteral("TVexaDMSessao")));
    TnMsgTreeLista arvore;
    // Binds messages on this thread only; the empty tree at the end shows the other thread's
    // notice went elsewhere.
    TnVinculoMensagem vinculo(&arvore);

    TnDM *dela = nullptr;
    QList<TnDM *> abertasDela;
    QString mensagensDela;
    std::atomic<bool> fim{false};
    std::thread outra([&] {
        // The other thread gets its own instance for the same class and key.
        dela = Nutilform::CriarDM(QStringLiteral("TVexaDMPatBem"));
        Nutildb::AtualizarDM(QStringLiteral("TVexaDMPatBem"));
        abertasDela = TnDM::InstanciasAbertas();
        ControleMensagem().AddAviso(QStringLiteral("Da outra sessão"));
        mensagensDela = ControleMensagem().Destino().Texto();
        // Keeps creating, refreshing and freeing instances over eight keys, destroying odd rounds
        // at once, while the main thread refreshes and looks up its own module.
        for (int i = 0; i < 2000; ++i) {
            TnDMPtr novo = Nutilform::CriarDMNovo(QStringLiteral("TVexaDMSessao"));
            const QString chave = QString::number(i % 8);
            Nutilform::CriarDM(QStringLiteral("TVexaDMSessao"), QString(), chave);
            Nutildb::AtualizarDM(QStringLiteral("TVexaDMSessao"));
            if (i % 2)
                Nutilform::DestruirDM(QStringLiteral("TVexaDMSessao"), chave);
        }
        // Frees the keys left by the even rounds and then its own unkeyed module.
        for (int i = 0; i < 8; ++i)
            Nutilform::DestruirDM(QStringLiteral("TVexaDMSessao"), QString::number(i));
        Nutilform::DestruirDM(QStringLiteral("TVexaDMPatBem"));
        fim = true;
    });
    int atualizacoes = 0;
    // Each main-thread refresh reaches only daCorrida, so its counter must equal the number of
    // rounds, untouched by the other thread's 2000 refreshes.
    while (!fim) {
        Nutildb::AtualizarDM(QStringLiteral("TVexaDMSessao"));
        ++atualizacoes;
        EXPECT_EQ(Nutilform::CriarDM(QStringLiteral("TVexaDMSessao")), daCorrida);
    }
    outra.join();

    EXPECT_NE(dela, nosso);
    EXPECT_EQ(Teste(nosso)->Atualizacoes, 0);
    EXPECT_EQ(abertasDela, QList<TnDM *>{dela});
    EXPECT_EQ(mensagensDela.trimmed(), QStringLiteral("Aviso: Da outra sessão"));
    EXPECT_EQ(arvore.Texto(), QString());
    EXPECT_EQ(daCorrida->Atualizacoes, atualizacoes);
    // The other thread's DestruirDM on the same class did not free this session's instance.
    EXPECT_EQ(Nutilform::CriarDM(QStringLiteral("TVexaDMPatBem")), nosso);
    Nutilform::nUnRegisterClass(QStringLiteral("TVexaDMSessao"));
}

TEST_F(Registro, ComponentesPorNome)
{
    TnDM *dm = Nutilform::CriarDM(QStringLiteral("TVexaDMPatBem"));
    // Component names ignore case and include components nested below the direct children.
    EXPECT_EQ(dm->Componente(QStringLiteral("CDSENCARGO"))->objectName(), QStringLiteral("cdsEncargo"));
    EXPECT_EQ(dm->Componente(QStringLiteral("encargo"))->objectName(), QStringLiteral("Encargo"));
    // FindComponent gives nullptr for a missing name, where Componente raises an EnErro naming it.
    EXPECT_EQ(dm->FindComponent(QStringLiteral("nClientDataSet")), nullptr);
    try {
        dm->Componente(QStringLiteral("nClientDataSet"));
        FAIL();
    } catch (const EnErro &e) {
        EXPECT_TRUE(e.Mensagem().contains(QStringLiteral("nClientDataSet")));
    }
    // The typed lookup raises when the component found is not of the requested type.
    EXPECT_THROW(dm->Componente<TnDM>(QStringLiteral("cdsEncargo")), EnErro);
}

TEST_F(Registro, RegistroRepetidoEDesregistroLiberaInstancias)
{
    // Two libraries register the same name: it stays until both leave.
    Nutilform::nRegisterClass([] { return new TVexaDMTeste; }, QStringLiteral("TVexaDMDuplo"));
    // The same name in other capitals counts as a second registration.
    Nutilform::nRegisterClass([] { return new TVexaDMTeste; }, QStringLiteral("tvexadmduplo"));
    Nutilform::CriarDM(QStringLiteral("TVexaDMDuplo"));
    Nutilform::nUnRegisterClass(QStringLiteral("TVexaDMDuplo"));
    // After one of the two registrations is removed, the name and its instance remain.
    EXPECT_NE(Nutilform::FindGlobalDataModule(QStringLiteral("VexaDMDuplo")), nullptr);
    Nutilform::nUnRegisterClass(QStringLiteral("TVexaDMDuplo"));
    EXPECT_FALSE(Nutilform::ClasseRegistrada(QStringLiteral("TVexaDMDuplo")));
    // Removing the last registration also frees the instance it created.
    EXPECT_EQ(Nutilform::FindGlobalDataModule(QStringLiteral("VexaDMDuplo")), nullptr);
}

TEST_F(Registro, ModeloDaClasseEFormularioModal)
{
    // The class's model answers class-level questions without being created or refreshed.
    const TnDM *modelo = Nutilform::ClasseModelo(QStringLiteral("tvexadmpatbem"));
    ASSERT_NE(modelo, nullptr);
    EXPECT_EQ(Nutilform::ClasseModelo(QStringLiteral("TVexaDMPatBem")), modelo);
    EXPECT_EQ(modelo->DefAdic().VerificaSelecao, QStringLiteral("CODIGOEMPRESA"));
    EXPECT_EQ(modelo->NomeClasse(), QStringLiteral("TVexaDMPATBEM"));
    EXPECT_EQ(Nutilform::ClasseModelo(QStringLiteral("TVexaDMNaoExiste")), nullptr);
    Nutildb::AtualizarDM(QStringLiteral("TVexaDMPatBem"));
    EXPECT_EQ(static_cast<const TVexaDMTeste *>(modelo)->Atualizacoes, 0);
    EXPECT_TRUE(TVexaDMTeste::Eventos.isEmpty());

    // A modal form gets a new instance with its form; the answer decides the result.
    VexaTest::Respostas r;
    // The modal request is named by the registered class spelling, and its model is a module that
    // has its form.
    r.EsperarModal(QStringLiteral("TVexaDMPATBEM"), [](const TnPedidoModal &p) {
        EXPECT_TRUE(static_cast<TnDM *>(p.Modelo)->TemForm());
        return int(mrOk);
    });
    r.EsperarModal(QStringLiteral("TVexaDMPATBEM"), [](const TnPedidoModal &) { return int(mrCancel); });
    // mrOk makes ShowFormModal return true and mrCancel false; each call creates and frees its own
    // instance.
    EXPECT_TRUE(Ndialogs::ShowFormModal(nullptr, QStringLiteral("TVexaDMPatBem")));
    EXPECT_FALSE(Ndialogs::ShowFormModal(nullptr, QStringLiteral("TVexaDMPatBem")));
    EXPECT_EQ(TVexaDMTeste::Eventos.size(), 4); // two created and freed
    // Neither modal instance is left behind as the global one.
    EXPECT_EQ(Nutilform::FindGlobalDataModule(QStringLiteral("VexaDMPatBem")), nullptr);
}

struct UtilA {
    // Set by the test before any UtilA exists, since the destructor writes through it.
    static inline QStringList *Log = nullptr;
    ~UtilA() { *Log << QStringLiteral("A"); }
};
struct UtilB {
    ~UtilB()
    {
        *UtilA::Log << QStringLiteral("B");
        // Unregisters itself from inside its own destruction; the second LiberarTodos logging
        // nothing more shows neither object is destroyed twice.
        DesRegistrarUtilitarios(this);
    }
};

TEST(Utilitarios, UmaInstanciaLiberadaEmOrdemInversa)
{
    QStringList log;
    UtilA::Log = &log;
    // Obter makes one instance per type and returns it again on later calls.
    UtilA &a = Utilitarios::Obter<UtilA>();
    EXPECT_EQ(&Utilitarios::Obter<UtilA>(), &a);
    Utilitarios::Obter<UtilB>();
    Utilitarios::LiberarTodos();
    // Freed in the reverse order of creation: UtilB, made last, goes first.
    EXPECT_EQ(log, (QStringList{"B", "A"}));
    Utilitarios::LiberarTodos();
    EXPECT_EQ(log.size(), 2);
}

TEST(Pacotes, CarregarRegistraEFinalizarDescarrega)
{
    EXPECT_FALSE(Nutilform::ClasseRegistrada(QStringLiteral("TVexaDMDoPacote")));
    // By base name, beside the program or in the library folder.
    Npacotes::CarregarPacote(QStringLiteral("VexaFwCoreTestePacote"));
    Npacotes::CarregarPacote(QStringLiteral("vexafwcoretestepacote"));
    EXPECT_EQ(Npacotes::PacotesCarregados().size(), 1);
    // Loading the package registers its classes, including the abstract one, which cannot be
    // created.
    ASSERT_TRUE(Nutilform::ClasseRegistrada(QStringLiteral("tvexadmdopacote")));
    TnDM *dm = Nutilform::CriarDM(QStringLiteral("TVexaDMDoPacote"));
    EXPECT_EQ(dm->NomeInstancia(), QStringLiteral("VexaDMDoPacote"));
    EXPECT_TRUE(Nutilform::ClasseRegistrada(QStringLiteral("TVexaDPAbstratoDoPacote")));
    EXPECT_THROW(Nutilform::CriarDMNovo(QStringLiteral("TVexaDPAbstratoDoPacote")), EnErro);

    // Finalizar removes the classes the package registered and unloads it.
    Npacotes::Finalizar();
    EXPECT_FALSE(Nutilform::ClasseRegistrada(QStringLiteral("TVexaDMDoPacote")));
    EXPECT_FALSE(Nutilform::ClasseRegistrada(QStringLiteral("TVexaDPAbstratoDoPacote")));
    EXPECT_TRUE(Npacotes::PacotesCarregados().isEmpty());

    try {
        Npacotes::CarregarPacote(QStringLiteral("VexaPacoteQueNaoExiste"));
        FAIL();
    } catch (const EnErro &e) {
        // A package that cannot be found raises EnErro whose message starts with its name.
        EXPECT_TRUE(e.Mensagem().startsWith(QStringLiteral("Não foi possível carregar o pacote VexaPacoteQueNaoExiste")));
    }
}

} // namespace
