/*
 * Tests how menu actions built by registered module classes become a menu tree, and how they are
 * then found, enabled, hidden and executed. SetUp registers eleven factory classes, each with a
 * fixed table of action rows. Nmenu::GerarAcoes fills a TnActionList for a set of modules, and
 * TnMenuModelo builds the tree from that list below the program's declared top entries. The tests
 * check the tree's text, lookups by class name that ignore case, an action's menu path, the
 * per-module hook, and the right and selection checks on Execute. TearDown undoes the
 * registrations and the module-12 hook so that no test sees another's.
 */
#include "EnErro.h"
#include "Ndireito.h"
#include "Nmenu.h"
#include "Nutilform.h"
#include "TnAction.h"
#include "TnMenuModelo.h"
#include "TnSelecao.h"

#include <gtest/gtest.h>

namespace {

// A class whose menu actions are given by a table: one action per row, for the
// module of the row.
struct DefAcao {
    // Module number of the row. The row yields an action only when GerarPrincAction is asked for a
    // module set that contains it.
    int Modulo;
    // Menu path with levels separated by backslashes. A leading number orders a level and is
    // dropped from the shown text, so "30 Movimentos\\40 Valor Residual" shows as Movimentos, then
    // Valor Residual.
    const char *Categoria;
    const char *Caption;
    // Orders actions within one level. A value of -1 counts as unset and sorts after the set ones;
    // actions tied on it keep list order, as Processo A before Processo B shows.
    int MenuIndex;
    // When false, the action is still generated but gets no menu item. A level or top entry
    // holding only such actions is not built, which is why "Outros" and "00 Consultas" are absent
    // from the tree.
    bool CriarMenu;
};

// Module class whose actions come from the table alone, so each registered class name yields known
// actions.
class TVexaDMMenuTeste : public TnDM {
public:
    explicit TVexaDMMenuTeste(QList<DefAcao> acoes) : FAcoes(std::move(acoes)) {}
    void GerarPrincAction(TnActionList &lista, const TnNotifyAction &onExecute,
                          const TnConjuntoModulos &modulos) const override
    {
        // Base actions come first, then one action per row in table order; that order breaks
        // MenuIndex ties.
        TnDM::GerarPrincAction(lista, onExecute, modulos);
        for (const DefAcao &d : FAcoes) {
            // Rows for other modules are skipped. This is how module 4 gets only "Bens Fiscal"
            // from TVexaDMPatBem.
            if (!modulos.contains(d.Modulo))
                continue;
            // The action is tied to this module and to the handler given to GerarAcoes, which
            // AcaoExigeDireitoESelecao counts.
            TnAction *a = lista.NovaAction(this, onExecute);
            a->Category = QString::fromUtf8(d.Categoria);
            a->Caption = QString::fromUtf8(d.Caption);
            a->MenuIndex = d.MenuIndex;
            a->CriarMenu = d.CriarMenu;
        }
    }

private:
    QList<DefAcao> FAcoes;
};

// Top entries in the order they must appear, even when empty. Lookups by menu text ignore the
// ampersand: FindMenu finds the same entry with "Cadastros" and with "&Cadastros".
const QStringList TopoPrograma = {QStringLiteral("&Pat 2.0"), QStringLiteral("&Cadastros"),
                                  QStringLiteral("&Movimentos"), QStringLiteral("Ant&igo Patrimonial")};

class Menu : public ::testing::Test {
protected:
    // The lambda captures the table by copy, so each module created later gets its own rows. The
    // name is kept for TearDown.
    void Registrar(const QString &classe, QList<DefAcao> acoes)
    {
        Nutilform::nRegisterClass([acoes] { return new TVexaDMMenuTeste(acoes); }, classe);
        FClasses << classe;
    }
    void SetUp() override
    {
        // Names chosen so that name order differs from the wanted menu order.
        Registrar(QStringLiteral("TVexaDPCustoAtribuido"),
                  {{12, "30 Movimentos\\40 Valor Residual", "Alterar Valor Residual", 1, true}});
        Registrar(QStringLiteral("TVexaDPCancCustoAtribuido"),
                  {{12, "30 Movimentos\\40 Valor Residual", "Cancelar Valor Residual", 2, true}});
        Registrar(QStringLiteral("TVexaDPBaixa"), {{12, "30 Movimentos\\10 Baixa", "Baixa", -1, true}});
        Registrar(QStringLiteral("TVexaDPAntigo"), {{12, "80 Antigo Patrimonial", "Antigo", 5, true}});
        // One class with rows for two modules: module 12 sees "Bens" and module 4 sees "Bens
        // Fiscal".
        Registrar(QStringLiteral("TVexaDMPatBem"),
                  {{12, "01 Cadastros\\Bem", "Bens", 1, true}, {4, "01 Cadastros\\Bem", "Bens Fiscal", 1, true}});
        Registrar(QStringLiteral("TVexaDMPatGrupo"), {{12, "20 Cadastros\\10 Grupos", "Grupos", -1, true}});
        // Not put in the menu, so its "00 Consultas" level never appears under Cadastros.
        Registrar(QStringLiteral("TVexaDCPatBem"), {{12, "01 Cadastros\\00 Consultas", "Consulta Bens", 0, false}});
        Registrar(QStringLiteral("TVexaDPProcessoA"), {{12, "Processos", "Processo A", -1, true}});
        Registrar(QStringLiteral("TVexaDPProcessoB"), {{12, "Processos", "Processo B", -1, true}});
        Registrar(QStringLiteral("TVexaDPOculto"), {{12, "Outros", "Oculto", 1, false}});
        // An empty category with no menu item: the action exists in the list but sits in no tree
        // level.
        Registrar(QStringLiteral("TVexaDPDetalhe"), {{12, "", "Detalhe", 1, false}});
    }
    // Modules are destroyed before their classes are unregistered. The module-12 hook set by
    // CaminhoDaAcaoHashEGanchoDoModulo is reset to an empty function so later builds run without
    // it.
    void TearDown() override
    {
        Nutilform::DestruirTodosDM();
        for (const QString &c : std::as_const(FClasses))
            Nutilform::nUnRegisterClass(c);
        Nmenu::SetOnGerarPrincActionMod(12, {});
    }
    QStringList FClasses;
};

TEST_F(Menu, ArvoreSegueCategoriasPrefixosEMenuIndex)
{
    TnActionList acoes;
    Nmenu::GerarAcoes(acoes, {}, {12});
    TnMenuModelo menu(TopoPrograma);
    // Example: "20 Cadastros\\10 Grupos" and "01 Cadastros\\Bem" merge under "&Cadastros". Grupos,
    // prefixed 10, comes before Bem, which has no prefix. Under Movimentos, Baixa (10) precedes
    // Valor Residual (40), and inside it Alterar (1) precedes Cancelar (2).
    menu.Montar(&acoes);
    // Declared top entries keep their order, even when empty; "Processos" gets
    // its own entry after them; "Outros" holds no menu action and gets none.
    // Levels of the same text merge ("01 Cadastros", "20 Cadastros"); levels
    // come before actions and order by prefix (none last); actions by
    // MenuIndex, unset last, ties in list order.
    EXPECT_EQ(menu.Raiz()->Texto(), QStringLiteral("&Pat 2.0\n"
                                                   "&Cadastros\n"
                                                   "  Grupos\n"
                                                   "    Grupos\n"
                                                   "  Bem\n"
                                                   "    Bens\n"
                                                   "&Movimentos\n"
                                                   "  Baixa\n"
                                                   "    Baixa\n"
                                                   "  Valor Residual\n"
                                                   "    Alterar Valor Residual\n"
                                                   "    Cancelar Valor Residual\n"
                                                   "Ant&igo Patrimonial\n"
                                                   "  Antigo\n"
                                                   "Processos\n"
                                                   "  Processo A\n"
                                                   "  Processo B\n"));
}

TEST_F(Menu, AcoesEEntradasPorNomeDeClasseIgnorandoCaixa)
{
    TnActionList acoes;
    Nmenu::GerarAcoes(acoes, {}, {12});
    TnMenuModelo menu(TopoPrograma);
    menu.Montar(&acoes);

    // The lowercase name still finds TVexaDMPatGrupo. Disabling the action also disables its menu
    // item, and an unknown class returns false without throwing.
    EXPECT_TRUE(menu.EdEnabledAction(QStringLiteral("tvexadmpatgrupo"), false));
    EXPECT_FALSE(acoes.FindClasse(QStringLiteral("TVexaDMPatGrupo"))->Enabled);
    EXPECT_FALSE(menu.FindMenu(QStringLiteral("Grupos"), QStringLiteral("Cadastros"))->Items(0)->Enabled());
    EXPECT_FALSE(menu.EdEnabledAction(QStringLiteral("TVexaDMNaoExiste"), false));

    // A submenu is looked up by its text under a named top entry. The same text under another top
    // entry is not found and returns false.
    EXPECT_TRUE(menu.EdEnabledMenu(QStringLiteral("Bem"), false, QStringLiteral("Cadastros")));
    EXPECT_FALSE(menu.FindMenu(QStringLiteral("bem"), QStringLiteral("&Cadastros"))->Enabled());
    EXPECT_FALSE(menu.EdEnabledMenu(QStringLiteral("Bem"), false, QStringLiteral("Movimentos")));

    EXPECT_TRUE(menu.EdVisibleAction(QStringLiteral("TVexaDPBaixa"), false));
    EXPECT_FALSE(menu.FindMenu(QStringLiteral("Baixa"), QStringLiteral("Movimentos"))->Items(0)->Visible());
}

TEST_F(Menu, CaminhoDaAcaoHashEGanchoDoModulo)
{
    // The path is the category with numeric prefixes dropped, plus the caption, joined by " > ".
    // The name is "act" followed by the class name, and an unknown name gives an empty string.
    EXPECT_EQ(Nutilform::GetMenuAction(QStringLiteral("actTVexaDPCustoAtribuido")),
              QStringLiteral("Movimentos > Valor Residual > Alterar Valor Residual"));
    EXPECT_EQ(Nutilform::GetMenuAction(QStringLiteral("actTVexaDMNaoExiste")), QString());

    // The hash ignores case: both spellings of the name give the same value.
    EXPECT_EQ(TnActionList::Hash(QStringLiteral("actTVexaDMPATBEM")), 3008492203u);
    EXPECT_EQ(TnActionList::Hash(QStringLiteral("actTVexaDMPatBem")), 3008492203u);

    int chamadas = 0;
    // The hook adds a detail action tied to TVexaDMPatBem's action through its hash. It runs only
    // when module 12 is generated, so it runs once for doze and never for quatro.
    Nmenu::SetOnGerarPrincActionMod(12, [&](TnActionList &l) {
        ++chamadas;
        TnAction *d = l.Add();
        d->Name = QStringLiteral("DireitoLctoPat");
        d->Tag = 3;
        d->FHash = TnActionList::Hash(QStringLiteral("actTVexaDMPatBem"));
    });
    TnActionList doze, quatro;
    Nmenu::GerarAcoes(doze, {}, {12});
    Nmenu::GerarAcoes(quatro, {}, {4});
    EXPECT_EQ(chamadas, 1);
    // Details are looked up by name in upper case and still find the hook's action.
    ASSERT_EQ(doze.Detalhes(QStringLiteral("ACTTVEXADMPATBEM")).size(), 1);
    EXPECT_EQ(doze.Detalhes(QStringLiteral("ACTTVEXADMPATBEM")).at(0)->Name, QStringLiteral("DireitoLctoPat"));
    // Module 4 gets only the class that builds a module-4 action.
    ASSERT_EQ(quatro.Count(), 1);
    EXPECT_EQ(quatro.Items(0)->Caption, QStringLiteral("Bens Fiscal"));
}

TEST_F(Menu, AcaoExigeDireitoESelecao)
{
    TnActionList acoes;
    int executou = 0;
    Nmenu::GerarAcoes(acoes, [&](TnAction *) { ++executou; }, {12});
    TnAction *a = acoes.FindClasse(QStringLiteral("TVexaDPBaixa"));
    ASSERT_NE(a, nullptr);
    // With no user logged in, the right check fails, so the first Execute throws.
    Ndireito::Logout();
    // Nobody logged in holds no right.
    EXPECT_THROW(a->Execute(), EnErro);
    // With the right check off, the selection check still blocks, because no company is selected
    // yet.
    a->SetControlaDireito(false);
    a->VerificaSelecao = QStringLiteral("CodigoEmpresa");
    EXPECT_THROW(a->Execute(), EnErro);
    // Once a company is set, the action runs. The selection is cleared again so that later tests
    // start without one; executou shows that exactly one run reached the handler.
    Selecao().SetCodigoEmpresa(1);
    a->Execute();
    Selecao().LimparEmpresa();
    EXPECT_EQ(executou, 1);
}

} // namespace
