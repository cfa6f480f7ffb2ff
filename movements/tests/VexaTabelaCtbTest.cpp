// The accounting tables: the two vocabulary lookups, the table and template
// modules (rule checks, the whole-table check, the copy offer, the batch of the
// partner edition, the opening on a table) and the two copy processes.

#include "EnErro.h"
#include "EnField.h"
#include "EnParam.h"
#include "Ndireito.h"
#include "NesquemaAdministrador.h"
#include "Nmodos.h"
#include "Npacotes.h"
#include "Nprocesso.h"
#include "Nutildb.h"
#include "Nutilform.h"
#include "Nutilformqt.h"
#include "PrepararDM.h"
#include "TMergeUpsert.h"
#include "TnAction.h"
#include "TnClientDataSet.h"
#include "TnDMClientDataSet.h"
#include "TnDMPowerParam.h"
#include "TnDefinicaoCampo.h"
#include "TnField.h"
#include "TnFormModelo.h"
#include "TnFraCtrlDBHistorio.h"
#include "TnMsgTreeLista.h"
#include "TnPowerParam.h"
#include "TnSelecao.h"
#include "VexaDMPATTABELACTBLCTO_U.h"
#include "VexaDMPATTABELACTB_U.h"
#include "VexaTestEsquema.h"
#include "VexaTestProcesso.h"
#include "VexaTestRespostas.h"

#include <gtest/gtest.h>

namespace
{

// Runs a statement directly with positional bind values.
void Executar(const QString &sql, const QVariantList &valores = {})
{
    Nutildb::ExecutarSQLDireto(sql, valores);
}

// First column of the first row. QList::value returns a default value when out of range, so an
// empty result gives an invalid QVariant, and toInt() on it gives 0.
QVariant Valor(const QString &sql, const QVariantList &valores = {})
{
    return Nutildb::ConsultarSQL(sql, valores).Linhas.value(0).value(0);
}

// qobject_cast gives nullptr when the module is not a client-dataset module.
TnDMClientDataSet *Tabela(const TnDMPtr &dm)
{
    return qobject_cast<TnDMClientDataSet *>(dm.get());
}

// As Tabela, for process modules. The result is nullptr for any other kind of module.
TnDMPowerParam *Processo(const TnDMPtr &dm)
{
    return qobject_cast<TnDMPowerParam *>(dm.get());
}

// Sets each named parameter from its string value, in the order given.
void Preencher(TnDMPowerParam *p, std::initializer_list<std::pair<const char *, QString>> valores)
{
    for (const auto &[alias, valor] : valores)
        p->Param(QString::fromLatin1(alias))->SetAsString(valor);
}

// Walks the dataset from First to Eof, collecting one field as strings. It leaves the cursor past
// the last row.
QStringList Coluna(TnClientDataSet *ds, const char *campo)
{
    QStringList l;
    for (ds->First(); !ds->Eof(); ds->Next())
        l << ds->FieldByName(QString::fromLatin1(campo))->AsString();
    return l;
}

// ---- Vocabularies ---------------------------------------------------------------------------------------

class Vocabularios : public ::testing::Test
{
protected:
    // The package is loaded before each test, ahead of any module created by class name.
    void SetUp() override { Npacotes::CarregarPacote(QStringLiteral("VexaPk")); }
};

// The two fixed vocabularies must hold the same rows however often they are reopened or refreshed.
TEST_F(Vocabularios, ListasFixasRefeitasAoReabrirEAtualizar)
{
    struct Caso {
        const char *Classe;
        int Linhas;
        const char *Primeira;
        const char *Ultima;
    };
    // Expected row count, first entry and last entry for each vocabulary class.
    for (const Caso &c : {Caso{"TVexaDCDicRegraBaseCalculo", 43, "VlrBem", "VlrDevolJus"},
                          Caso{"TVexaDCDicComplementoHistCtb", 8, "[COMPET]", "[DESCRSUMARIA]"}}) {
        SCOPED_TRACE(c.Classe);
        TnDMPtr dm = Nutilform::CriarDMNovo(QString::fromLatin1(c.Classe));
        TnDMClientDataSet *t = Tabela(dm);
        // The first two passes call Abrir on the same module and the third calls Refresh. Any pass
        // that added rows instead of rebuilding them would fail the count, and the QSet check
        // fails if any name repeats.
        for (int vez = 0; vez < 3; ++vez) {
            if (vez == 2)
                t->Refresh();
            else
                t->Abrir();
            const QStringList nomes = Coluna(t->nClientDataSet(), "DICIONARIO");
            ASSERT_EQ(nomes.size(), c.Linhas);
            EXPECT_EQ(nomes.first(), QString::fromLatin1(c.Primeira));
            EXPECT_EQ(nomes.last(), QString::fromLatin1(c.Ultima));
            EXPECT_EQ(QSet<QString>(nomes.begin(), nomes.end()).size(), c.Linhas);
        }
        // Rebuilding the fixed list leaves no pending change in the dataset.
        EXPECT_EQ(t->nClientDataSet()->ChangeCount(), 0);
    }
    // A fresh module is used to read one description.
    TnDMPtr dm = Nutilform::CriarDMNovo(QStringLiteral("TVexaDCDicComplementoHistCtb"));
    Tabela(dm)->Abrir();
    TnClientDataSet *ds = Tabela(dm)->nClientDataSet();
    // An ASSERT, because a failed Locate would leave FieldByName reading some other row.
    ASSERT_TRUE(ds->Locate(QStringLiteral("DICIONARIO"), QStringLiteral("[DESCRBEM]")));
    EXPECT_EQ(ds->FieldByName(QStringLiteral("DESCRICAODIC"))->AsString(), QStringLiteral("Descrição do bem"));
}

// Checks the menu actions the eight classes generate for module set 12: category, caption, order,
// whether a menu entry is created and whether the action is checked against user rights.
TEST_F(Vocabularios, AcoesDeMenu)
{
    TnActionList acoes;
    for (const char *classe : {"TVexaDMPATTABELACTB", "TVexaDMPATTABELACTBLCTO", "TVexaDCPATTABELACTB",
                               "TVexaDCPATTABELACTBLCTO", "TVexaDPDuplicarTabelaContabil", "TVexaDPPatTabelaCtb",
                               "TVexaDCDicRegraBaseCalculo", "TVexaDCDicComplementoHistCtb"}) {
        TnDMPtr dm = Nutilform::CriarDMNovo(QString::fromLatin1(classe));
        // The callback does nothing. Only the generated list is inspected.
        dm->GerarPrincAction(
            acoes, [](TnAction *) {}, TnConjuntoModulos{12});
    }
    // Ordem -1 is the expected MenuIndex for the consultation entry. Menu is checked against
    // CriarMenu and Direito against ControlaDireito().
    struct Caso {
        const char *Nome, *Categoria, *Caption;
        int Ordem;
        bool Menu, Direito;
    };
    for (const Caso &c : {
             Caso{"actTVexaDMPATTABELACTB", "20 Cadastros\\30 Contabilização", "Tabela Contábil Patrimonial", 10, true,
                  true},
             Caso{"actTVexaDPDuplicarTabelaContabil", "20 Cadastros\\30 Contabilização", "Duplicar Tabela Contábil", 20,
                  true, true},
             Caso{"actTVexaDPPatTabelaCtb", "01 Cadastros\\02 Contabilização",
                  "Duplicar Configurações Tabela Contábil Patrimonial", 45, false, true},
             Caso{"actTVexaDCPATTABELACTB", "01 Cadastros\\02 Contabilização", "Tabela Contábil Patrimonial", 10, false,
                  false},
             Caso{"actTVexaDCDicRegraBaseCalculo", "Consultas", "Regras para Base de Cálculo Patrimonial", -1, false,
                  false},
         }) {
        SCOPED_TRACE(c.Nome);
        const TnAction *a = acoes.Find(QString::fromLatin1(c.Nome));
        ASSERT_NE(a, nullptr);
        EXPECT_EQ(a->Category, QString::fromUtf8(c.Categoria));
        EXPECT_EQ(a->Caption, QString::fromUtf8(c.Caption));
        EXPECT_EQ(a->MenuIndex, c.Ordem);
        EXPECT_EQ(a->CriarMenu, c.Menu);
        EXPECT_EQ(a->ControlaDireito(), c.Direito);
    }
    // The table module has exactly one detail action, the template module.
    const QList<TnAction *> detalhes = acoes.Detalhes(QStringLiteral("actTVexaDMPATTABELACTB"));
    ASSERT_EQ(detalhes.size(), 1);
    EXPECT_EQ(detalhes.first()->Name, QStringLiteral("actTVexaDMPATTABELACTBLCTO"));
    // The vocabularies serve the accounting and fiscal modules too; not the others.
    TnActionList fiscal;
    Nutilform::CriarDMNovo(QStringLiteral("TVexaDCDicComplementoHistCtb"))
        ->GerarPrincAction(
            fiscal, [](TnAction *) {}, TnConjuntoModulos{4});
    Nutilform::CriarDMNovo(QStringLiteral("TVexaDMPATTABELACTB"))
        ->GerarPrincAction(
            fiscal, [](TnAction *) {}, TnConjuntoModulos{4, 3});
    // Across both calls, module sets 4 and {4, 3} together yield a single action.
    EXPECT_EQ(fiscal.Count(), 1);
}

// ---- Table and templates, on the demo data ----------------------------------------------------------------

class TabelaContabil : public VexaTest::TesteEsquemaDemo
{
protected:
    // The order matters: package, base schema, company, then an administrator user with a local
    // login, because opening a register checks that user's rights.
    void SetUp() override
    {
        Npacotes::CarregarPacote(QStringLiteral("VexaPk"));
        TesteEsquemaDemo::SetUp();
        Selecao().SetCodigoEmpresa(1);
        // Opening a register goes through the user's rights.
        NesquemaAdministrador::CriarAdministrador(Conexao(), QStringLiteral("tabelas"), QStringLiteral("s3nha-Tab"));
        Ndireito::LoginLocal(QStringLiteral("tabelas"));
    }
    // Undoes SetUp in reverse. It also removes the form displayer a test may have installed and
    // destroys every module, so none survives into the next test.
    void TearDown() override
    {
        Ndireito::Logout();
        TnActAbrirForm::SetExibidor(nullptr);
        Nutilform::DestruirTodosDM();
        Selecao().LimparEmpresa();
        TesteEsquemaDemo::TearDown();
    }
    // The table module opened on one table, as the postings audit opens it.
    static TVexaDMPATTABELACTB *AbrirTabela(qint64 conta)
    {
        // Prepares the module under the name "Teste", keyed by company and account, so it opens
        // positioned on that table. The cast gives nullptr if the prepared module is of another
        // class.
        return qobject_cast<TVexaDMPATTABELACTB *>(
            Nutildb::PrepararDM(QStringLiteral("TVexaDMPATTABELACTB"), QStringLiteral("Teste"),
                                QVariantList{QStringLiteral("CodigoEmpresa"), 1, QStringLiteral("ContaCtb"), conta}));
    }
};

TEST_F(TabelaContabil, DemonstracaoAbrePosicionadaEPassaNaValidacao)
{
    // Accounts 201 to 206 are the demo's tables. Each must open on its own row and report no rule
    // problem.
    for (qint64 conta = 201; conta <= 206; ++conta) {
        SCOPED_TRACE(conta);
        TVexaDMPATTABELACTB *t = AbrirTabela(conta);
        ASSERT_NE(t, nullptr);
        EXPECT_EQ(t->nClientDataSet()->FieldByName(QStringLiteral("CONTACTB"))->AsLargeInt(), conta);
        EXPECT_EQ(t->TextoRegrasContabeis(), QStringLiteral("Nenhum problema Encontrado"));
        // Destroyed under the same class and name before the next account is prepared.
        Nutilform::DestruirDM(QStringLiteral("TVexaDMPATTABELACTB"), QStringLiteral("Teste"));
    }
    // Every template has its counter-template: the two sides of each rule match.
    EXPECT_EQ(Valor(QStringLiteral("select count(*) from PATTABELACTBLCTO where CODIGOEMPRESA = 1")).toInt(), 160);
    EXPECT_EQ(Valor(QStringLiteral("select sum(NATUREZA) from PATTABELACTBLCTO where CODIGOEMPRESA = 1")).toInt(), 0);
}

TEST_F(TabelaContabil, FormularioComModelosEBotoes)
{
    // Each mode gets its own guard and module, so the web pass starts clean.
    for (const bool web : {false, true}) {
        SCOPED_TRACE(web);
        Nmodos::TnGuardaModos guarda;
        Nmodos::DefinirModo(QString::fromLatin1(web ? "web" : "desktop"));
        TnDMPtr dm = Nutilform::CriarDMNovo(QStringLiteral("TVexaDMPATTABELACTB"));
        std::unique_ptr<TnFormModelo> form = Nutilformqt::CriarFormModulo(Tabela(dm));
        QStringList botoes;
        for (const TnAcaoForm &a : form->Acoes())
            botoes << a.Caption;
        EXPECT_TRUE(botoes.contains(QStringLiteral("Duplicar Configurações")));
        EXPECT_TRUE(botoes.contains(QStringLiteral("Validar Regras Contábeis")));
        // The templates of the table shown (201, the first) in their page.
        const TnPaginaModelo *pagina =
            form->PaginaPorTitulo(QStringLiteral("Tabela Contábil Patrimonial - Lançamento Contáil"));
        ASSERT_NE(pagina, nullptr);
        ASSERT_NE(pagina->Detalhe, nullptr);
        // Table 201 is the first one shown and has 32 templates. The account and lot editors are
        // hidden in the detail.
        EXPECT_EQ(pagina->Detalhe->DataSet()->RecordCount(), 32);
        EXPECT_FALSE(pagina->Detalhe->Editor(QStringLiteral("CONTACTB"))->Visivel);
        EXPECT_FALSE(pagina->Detalhe->Editor(QStringLiteral("LOTE"))->Visivel);
        auto *modelos = qobject_cast<TnDMClientDataSet *>(pagina->Detalhe->Modulo);
        const TnDefinicaoCampo *regra = modelos->Definicao(QStringLiteral("REGRAVALORLCTOCTB"));
        // Only the web form looks the rule up in the base-calculation vocabulary. The desktop form
        // leaves the lookup class empty.
        EXPECT_EQ(regra->ClasseLookup, QString::fromLatin1(web ? "TVexaDCDicRegraBaseCalculo" : ""));
        // The history control exists only on the desktop, so the web pass ends here.
        if (web)
            continue;
        TnFraCtrlDBHistorio *historico = TnFraCtrlDBHistorio::Controle(pagina->Detalhe, QStringLiteral("COMPLHISTCTB"));
        // One item per complement vocabulary entry (eight). Each item is shown as the description
        // followed by its bracketed code.
        ASSERT_EQ(historico->Itens().size(), 8);
        EXPECT_EQ(historico->Itens().first(), QStringLiteral("Período (Mês/Ano) [COMPET]"));
        EXPECT_EQ(historico->Historio(), QStringLiteral("Depreciação referente ao mês"));
    }
}

TEST_F(TabelaContabil, CopiasPeloExecutorDeJobs)
{
    // As vexa-job runs them: each question is a notice and the copy goes on.
    Nmodos::TnGuardaModos guarda;
    Nmodos::DefinirModo(QStringLiteral("jobs"));
    // Company 1, target table 206, origin table 201, run exactly as the job executor would run
    // them.
    const VexaTest::TParametros dentro = {{QStringLiteral("pCodigoEmpresa"), QStringLiteral("1")},
                                          {QStringLiteral("pCodigoContaCtb"), QStringLiteral("206")},
                                          {QStringLiteral("pCodigoTabelaOrigem"), QStringLiteral("201")}};
    // Into the table without templates, then again into the same table, now with templates.
    VexaTest::ConferirExecucao(QStringLiteral("esperado/tabela-contabil/copia-206"),
                               QStringLiteral("TVexaDPPatTabelaCtb"), dentro);
    // The second run repeats the parameters, so 206 now has templates and the replacement path
    // runs. The count of 32 equals table 201's templates.
    VexaTest::ConferirExecucao(QStringLiteral("esperado/tabela-contabil/copia-206-substitui"),
                               QStringLiteral("TVexaDPPatTabelaCtb"), dentro);
    EXPECT_EQ(Valor(QStringLiteral("select count(*) from PATTABELACTBLCTO where CODIGOEMPRESA = 1 and CONTACTB = 206"))
                  .toInt(),
              32);
    // The demo's third company lacks the buildings and land accounts.
    VexaTest::ConferirExecucao(QStringLiteral("esperado/tabela-contabil/outras-empresas"),
                               QStringLiteral("TVexaDPDuplicarTabelaContabil"),
                               {{QStringLiteral("pCodigoEmpresaOri"), QStringLiteral("1")},
                                {QStringLiteral("pAlterarTabelaDestino"), QStringLiteral("0")}});
    // Company 3 ends with 4 tables, fewer than the origin's because of its missing accounts.
    EXPECT_EQ(Valor(QStringLiteral("select count(*) from PATTABELACTB where CODIGOEMPRESA = 3")).toInt(), 4);
}

TEST_F(TabelaContabil, ValidacaoDaTabelaListaCadaRegraRecusada)
{
    // Adds templates to table 206 with nature 1. The bind order is sequence, book type, then rule.
    const QString insercao = QStringLiteral(
        "insert into PATTABELACTBLCTO (CODIGOEMPRESA, CONTACTB, SEQ, TIPOLANCAMENTO, NATUREZA, CONTACTBLCTO, "
        "CODIGOHISTCTB, COMPLHISTCTB, REGRAVALORLCTOCTB) values (1, 206, :S, :T, 1, 501, 1, 'x', :R)");
    // Sequence 12 uses a variable outside book LF, and sequence 3 an unknown variable. Sequence 5
    // uses the same variable under LS, is accepted, and does not appear in the report.
    Executar(insercao, {12, QStringLiteral("LF"), QStringLiteral("VlrEncSoc")});
    Executar(insercao, {3, QStringLiteral("LS"), QStringLiteral("VlrFoo")});
    Executar(insercao, {5, QStringLiteral("LS"), QStringLiteral("VlrEncSoc")});
    TVexaDMPATTABELACTB *t = AbrirTabela(206);
    ASSERT_NE(t, nullptr);
    // Problems are listed by sequence, zero-padded to three digits, so 003 comes before 012 even
    // though it was inserted later.
    const QString esperado = QStringLiteral(
        "Problemas encontrados: \r\n"
        "\r\n  Sequência: 003 - Erro na regra 'VlrFoo', posição 1: variável desconhecida VlrFoo."
        "\r\n  Sequência: 012 - A regra 'VlrEncSoc' usa a variável VlrEncSoc, que não pertence ao livro do lançamento "
        "LF.");
    // The text form of the check, without any dialog.
    EXPECT_EQ(t->TextoRegrasContabeis(), esperado);
    VexaTest::Respostas respostas;
    respostas.Esperar(esperado, 0);
    // The validation action shows the same text as a message, answered here with 0 through
    // Respostas.
    t->ValidarRegrasContabeis();
}

TEST_F(TabelaContabil, ModeloVerificaFormulaDepoisOLivro)
{
    TnDMPtr dm = Nutilform::CriarDMNovo(QStringLiteral("TVexaDMPATTABELACTBLCTO"));
    auto *m = qobject_cast<TVexaDMPATTABELACTBLCTO *>(dm.get());
    m->Abrir();
    TnClientDataSet *ds = m->nClientDataSet();
    // The generic message for a rule that does not parse or names an unknown variable. The book
    // check comes only after a formula is accepted.
    const QString primeira = QStringLiteral("Problema na fórmula para gerar o valor do lançamento!");
    struct Caso {
        const char *Tipo, *Regra;
        QString Erro; // empty: saved
    };
    // The prefix increment below gives sequences 31 to 35, one per case.
    int seq = 30;
    // An empty rule stops at the inherited check of required fields, on the same field.
    const QString requerido = QStringLiteral("*");
    // Syntax error and unknown variable both get the generic formula message. A variable that
    // parses but belongs to another book gets the specific one, and the LS rule with ARRED is
    // saved.
    for (const Caso &c :
         {Caso{"LF", "", requerido}, Caso{"LF", "VlrEnc +", primeira}, Caso{"LF", "VlrFoo", primeira},
          Caso{"LF", "VlrEncSoc",
               QStringLiteral("A regra 'VlrEncSoc' usa a variável VlrEncSoc, que não pertence ao livro do "
                              "lançamento LF.")},
          Caso{"LS", "ARRED(VlrEncSoc * 0.5; 2)", QString()}}) {
        SCOPED_TRACE(c.Regra);
        ds->Append();
        for (const auto &[campo, valor] :
             {std::pair{"CODIGOEMPRESA", QVariant(1)}, std::pair{"CONTACTB", QVariant(206)},
              std::pair{"SEQ", QVariant(++seq)}, std::pair{"TIPOLANCAMENTO", QVariant(QString::fromLatin1(c.Tipo))},
              std::pair{"CONTACTBLCTO", QVariant(501)}, std::pair{"CODIGOHISTCTB", QVariant(1)},
              std::pair{"COMPLHISTCTB", QVariant(QStringLiteral("[DESCRBEM]"))},
              std::pair{"REGRAVALORLCTOCTB", QVariant(QString::fromLatin1(c.Regra))}})
            ds->FieldByName(QString::fromLatin1(campo))->SetValue(valor);
        // Post either succeeds or throws EnField naming the rule field. Cancel drops the refused
        // row, so the next Append starts a fresh record.
        try {
            ds->Post();
            EXPECT_TRUE(c.Erro.isEmpty());
        } catch (const EnField &e) {
            if (c.Erro != requerido)
                EXPECT_EQ(e.Mensagem(), c.Erro);
            EXPECT_EQ(e.NomeCampo().toUpper(), QStringLiteral("REGRAVALORLCTOCTB"));
            ds->Cancel();
        }
        // Outside import mode, no rule module is kept after a Post.
        EXPECT_FALSE(m->TemRegra());
    }
    // Table 206 has no demo templates, so the single row is the accepted LS case.
    EXPECT_EQ(Valor(QStringLiteral("select count(*) from PATTABELACTBLCTO where CONTACTB = 206")).toInt(), 1);

    // Imported rows share one rule module, kept to the end.
    TnDMPtr importacao = Nutilform::CriarDMNovo(QStringLiteral("TVexaDMPATTABELACTBLCTO"));
    auto *mi = qobject_cast<TVexaDMPATTABELACTBLCTO *>(importacao.get());
    // Import mode is set before Abrir.
    mi->FImportacao = true;
    mi->Abrir();
    // Two rows of opposite nature with different counter accounts.
    for (const int natureza : {1, -1}) {
        TnClientDataSet *di = mi->nClientDataSet();
        di->Append();
        for (const auto &[campo, valor] :
             {std::pair{"CODIGOEMPRESA", QVariant(1)}, std::pair{"CONTACTB", QVariant(206)},
              std::pair{"SEQ", QVariant(natureza == 1 ? 50 : 51)}, std::pair{"NATUREZA", QVariant(natureza)},
              std::pair{"CONTACTBLCTO", QVariant(natureza == 1 ? 501 : 305)}, std::pair{"CODIGOHISTCTB", QVariant(1)},
              std::pair{"COMPLHISTCTB", QVariant(QStringLiteral("x"))},
              std::pair{"REGRAVALORLCTOCTB", QVariant(QStringLiteral("VlrEnc"))}})
            di->FieldByName(QString::fromLatin1(campo))->SetValue(valor);
        di->Post();
        // Import mode keeps the rule module after the first Post and still has it after the
        // second.
        EXPECT_TRUE(mi->TemRegra());
    }
    // In import mode the rows are written by Gravar. The count then adds both to the earlier
    // accepted row, making 3.
    mi->Gravar();
    EXPECT_EQ(Valor(QStringLiteral("select count(*) from PATTABELACTBLCTO where CONTACTB = 206")).toInt(), 3);
}

TEST_F(TabelaContabil, LoteSomenteNaEdicaoVandra)
{
    // LOTE handling under the partner edition flag, off and then on, each pass with its own guard
    // and module.
    for (const bool vandra : {false, true}) {
        SCOPED_TRACE(vandra);
        Nmodos::TnGuardaModos guarda;
        Nmodos::DefinirFlag(TnFlagModo::Vandra, vandra);
        TnDMPtr dm = Nutilform::CriarDMNovo(QStringLiteral("TVexaDMPATTABELACTBLCTO"));
        TnDMClientDataSet *m = Tabela(dm);
        m->Abrir();
        TnClientDataSet *ds = m->nClientDataSet();
        // LOTE is visible and editable only when the flag is on.
        EXPECT_EQ(ds->FieldByName(QStringLiteral("LOTE"))->Visible, vandra);
        EXPECT_EQ(m->EdFieldEnabled(QStringLiteral("LOTE")), vandra);
        ds->Append();
        // All required fields except LOTE. The sequences differ between passes, so the first
        // pass's row cannot collide with the second.
        for (const auto &[campo, valor] :
             {std::pair{"CODIGOEMPRESA", QVariant(1)}, std::pair{"CONTACTB", QVariant(206)},
              std::pair{"SEQ", QVariant(vandra ? 61 : 60)}, std::pair{"CONTACTBLCTO", QVariant(501)},
              std::pair{"CODIGOHISTCTB", QVariant(1)}, std::pair{"COMPLHISTCTB", QVariant(QStringLiteral("x"))},
              std::pair{"REGRAVALORLCTOCTB", QVariant(QStringLiteral("VlrEnc"))}})
            ds->FieldByName(QString::fromLatin1(campo))->SetValue(valor);
        // With the flag on, a Post without LOTE must throw on that field. The record then stays in
        // insert mode, so setting LOTE and posting again saves it.
        if (vandra) {
            try {
                ds->Post();
                ADD_FAILURE() << "gravou sem lote";
            } catch (const EnField &e) {
                EXPECT_EQ(e.NomeCampo().toUpper(), QStringLiteral("LOTE"));
            }
            ds->FieldByName(QStringLiteral("LOTE"))->SetValue(7);
        }
        EXPECT_NO_THROW(ds->Post());
    }
}

TEST_F(TabelaContabil, OfertaDeCopiaSomenteAoIncluirNoDesktop)
{
    QList<QPair<QString, QString>> abertos;
    // Replaces the form display with a recorder of the company and account parameters of the copy
    // process that would be opened. TearDown removes it.
    TnActAbrirForm::SetExibidor([&](TnActAbrirForm &, TnDM *instancia) {
        auto *p = qobject_cast<TnDMPowerParam *>(instancia);
        abertos << qMakePair(p->Param(QStringLiteral("pCodigoEmpresa"))->AsString(),
                             p->Param(QStringLiteral("pCodigoContaCtb"))->AsString());
    });
    const QString pergunta = QStringLiteral("Deseja duplicar os lançamentos de outra tabela já cadastrada?");
    struct Caso {
        const char *Nome;
        // Conta 0 means editing table 201's description instead of inserting a new table.
        qint64 Conta; // 0: the description of table 201 changes
        const char *Modo;
        bool Importacao;
        // Resposta -2 means no question is registered, so the copy offer must not be asked.
        int Resposta; // -2: no question
        bool Abre;
    };
    // Only a new table in desktop mode is offered a copy. "Sim" opens the copy process for that
    // account and "Não" does not. An edit, an import or web mode never ask.
    for (const Caso &c :
         {Caso{"nova, Sim", 401, "desktop", false, 0, true}, Caso{"nova, Não", 501, "desktop", false, 1, false},
          Caso{"descrição alterada", 0, "desktop", false, -2, false},
          Caso{"importação", 502, "desktop", true, -2, false}, Caso{"web", 503, "web", false, -2, false}}) {
        SCOPED_TRACE(c.Nome);
        abertos.clear();
        Nmodos::TnGuardaModos guarda;
        Nmodos::DefinirModo(QString::fromLatin1(c.Modo));
        VexaTest::Respostas respostas;
        if (c.Resposta != -2)
            respostas.Esperar(pergunta, c.Resposta);
        TnDMPtr dm = Nutilform::CriarDMNovo(QStringLiteral("TVexaDMPATTABELACTB"));
        TnDMClientDataSet *t = Tabela(dm);
        t->FImportacao = c.Importacao;
        t->Abrir();
        TnClientDataSet *ds = t->nClientDataSet();
        if (c.Conta == 0) {
            ASSERT_TRUE(ds->Locate(QStringLiteral("CONTACTB"), 201));
            ds->Edit();
        } else {
            ds->Append();
            ds->FieldByName(QStringLiteral("CODIGOEMPRESA"))->SetValue(1);
            ds->FieldByName(QStringLiteral("CONTACTB"))->SetValue(c.Conta);
        }
        ds->FieldByName(QStringLiteral("DESCRISAO"))->SetValue(QStringLiteral("Tabela"));
        ds->Post();
        // Import runs and runs where EhCloud is true are saved with Gravar. Other runs are saved
        // by Post alone.
        if (c.Importacao || Nmodos::EhCloud())
            t->Gravar();
        EXPECT_EQ(abertos.size(), c.Abre ? 1 : 0);
        // Guards first() when the size check above has already failed.
        if (c.Abre && !abertos.isEmpty())
            EXPECT_EQ(abertos.first(), qMakePair(QStringLiteral("1"), QString::number(c.Conta)));
    }
}

// ---- Copies -----------------------------------------------------------------------------------------------

class CopiaTabela : public VexaTest::TesteEsquema
{
protected:
    // An empty schema filled by this fixture: four companies, their charts, and the origin's
    // tables.
    void SetUp() override
    {
        Npacotes::CarregarPacote(QStringLiteral("VexaPk"));
        TesteEsquema::SetUp();
        Selecao().SetCodigoEmpresa(1);
        // Companies 1 (origin), 2 and 4 with asset settings, 3 without.
        for (int e = 1; e <= 4; ++e) {
            Executar(QStringLiteral("insert into EMPRESA (CODIGOEMPRESA, NOMEEMPRESA) values (:E, :N)"),
                     {e, QStringLiteral("Empresa %1").arg(e)});
            // Company 3 gets no asset settings, so copies into it are refused with a warning.
            if (e != 3)
                Executar(QStringLiteral("insert into CFGEMPRESAPAT (CODIGOEMPRESA, DATAINICIALEXERC, DATAFINALEXERC) "
                                        "values (:E, :I, :F)"),
                         {e, QDate(2026, 1, 1), QDate(2026, 12, 31)});
        }
        // Fixed-asset accounts 1001..1003 in every chart; 1004..1063 only in the origin's.
        for (int e = 1; e <= 4; ++e)
            for (qint64 conta = 1001; conta <= (e == 1 ? 1063 : 1003); ++conta)
                Executar(QStringLiteral("insert into PLANOESPEC (CODIGOEMPRESA, CONTACTB, CLASSIFCONTA, DESCRCONTA, "
                                        "TIPOCONTA, CONTAIMOB) values (:E, :C, :K, 'Conta', 2, '1')"),
                         {e, conta, QString::number(conta)});
        // Origin tables 1001, 1002 and 1004, each with VlrEnc at sequence 1 and VlrBem at sequence
        // 2.
        for (qint64 conta : {1001, 1002, 1004}) {
            Tabela(1, conta, QStringLiteral("Origem %1").arg(conta));
            Modelo(1, conta, 1, QStringLiteral("VlrEnc"));
            Modelo(1, conta, 2, QStringLiteral("VlrBem"));
        }
        // Company 2 already has table 1001 with template 1 of its own.
        Tabela(2, 1001, QStringLiteral("Destino"));
        Modelo(2, 1001, 1, QStringLiteral("VlrPerda"));
    }
    void TearDown() override
    {
        Nutilform::DestruirTodosDM();
        Selecao().LimparEmpresa();
        TesteEsquema::TearDown();
    }
    // Inserts one table row.
    static void Tabela(int empresa, qint64 conta, const QString &descricao)
    {
        Executar(QStringLiteral("insert into PATTABELACTB (CODIGOEMPRESA, CONTACTB, DESCRISAO) values (:E, :C, :D)"),
                 {empresa, conta, descricao});
    }
    // Inserts one template. Every template made here is LF with nature -1 and counter account 501;
    // only the rule differs.
    static void Modelo(int empresa, qint64 conta, int seq, const QString &regra)
    {
        Executar(QStringLiteral("insert into PATTABELACTBLCTO (CODIGOEMPRESA, CONTACTB, SEQ, TIPOLANCAMENTO, NATUREZA, "
                                "CONTACTBLCTO, CODIGOHISTCTB, COMPLHISTCTB, REGRAVALORLCTOCTB) "
                                "values (:E, :C, :S, 'LF', -1, 501, 1, '[DESCRBEM]', :R)"),
                 {empresa, conta, seq, regra});
    }
    // company:account:description|seq=rule,... of every table, in key order.
    static QStringList Tabelas()
    {
        QStringList l;
        for (const QVariantList &t :
             Nutildb::ConsultarSQL(QStringLiteral("select CODIGOEMPRESA, CONTACTB, DESCRISAO from "
                                                  "PATTABELACTB order by CODIGOEMPRESA, CONTACTB"))
                 .Linhas) {
            QStringList modelos;
            for (const QVariantList &m :
                 Nutildb::ConsultarSQL(QStringLiteral("select SEQ, REGRAVALORLCTOCTB, NATUREZA from PATTABELACTBLCTO "
                                                      "where CODIGOEMPRESA = :E and CONTACTB = :C order by SEQ"),
                                       {t.at(0), t.at(1)})
                     .Linhas)
                modelos << QStringLiteral("%1=%2%3").arg(m.at(0).toInt()).arg(m.at(1).toString()).arg(m.at(2).toInt());
            // The two-string arg call fills %3 and %4 in one step.
            l << QStringLiteral("%1:%2:%3|%4")
                     .arg(t.at(0).toInt())
                     .arg(t.at(1).toLongLong())
                     .arg(t.at(2).toString(), modelos.join(QLatin1Char(',')));
        }
        return l;
    }
};

TEST_F(CopiaTabela, ParaOutrasEmpresas)
{
    const QString pergunta = QStringLiteral(
        "Você está prestes a duplicar as tabelas contábeis. Lembre-se que não há como desfazer as alterações sem um "
        "Backup do banco de dados. Deseja realmente continuar?");
    const QStringList inicial = Tabelas();
    struct Caso {
        const char *Nome;
        const char *Destinos;
        const char *Alterar;
        const char *Contas;
        // Company 1's rows are removed before comparison, so Esperado lists only the copies.
        QStringList Esperado; // the tables of companies 2 to 4 afterwards
        const char *Mensagens;
    };
    // Header of the missing-accounts warning. Its nested lines are indented by two more spaces.
    const QString faltam = QStringLiteral("  Aviso: Contas não encontradas no destino, as mesmas foram ignoradas: \n");
    QString listaFaltam;
    {
        QStringList contas;
        for (int c = 1004; c <= 1063; ++c)
            contas << QString::number(c);
        // 43 accounts make the first warning pass 250 characters (256); the rest go in the second.
        listaFaltam = QStringLiteral("    Aviso: ") + contas.mid(0, 43).join(QStringLiteral(", ")) +
                      QStringLiteral("\n") + QStringLiteral("    Aviso: ") + contas.mid(43).join(QStringLiteral(", ")) +
                      QStringLiteral("\n");
    }
    // Company 2's own table, before any copy.
    const QString proprio = QStringLiteral("2:1001:Destino|1=VlrPerda-1");
    // With pAlterarTabelaDestino 0, the existing table 1001 keeps its description and template 1
    // and only gains template 2. Table 1002 is copied whole.
    const QStringList manter = {QStringLiteral("2:1001:Destino|1=VlrPerda-1,2=VlrBem-1"),
                                QStringLiteral("2:1002:Origem 1002|1=VlrEnc-1,2=VlrBem-1")};
    // With pAlterarTabelaDestino 1, table 1001 takes the origin's description and templates.
    const QStringList alterar = {QStringLiteral("2:1001:Origem 1001|1=VlrEnc-1,2=VlrBem-1"),
                                 QStringLiteral("2:1002:Origem 1002|1=VlrEnc-1,2=VlrBem-1")};
    const QStringList empresa4 = {QStringLiteral("4:1001:Origem 1001|1=VlrEnc-1,2=VlrBem-1"),
                                  QStringLiteral("4:1002:Origem 1002|1=VlrEnc-1,2=VlrBem-1")};
    // An empty destination means every company. Companies 2 and 4 receive copies, and company 3,
    // with no settings, receives nothing. Listing 1002;1004 for company 4 copies 1002 and reports
    // 1004 as missing.
    for (const Caso &c : {
             Caso{"todas as empresas", "", "0", "", manter + empresa4, nullptr},
             Caso{"alterar no destino", "2", "1", "", alterar, nullptr},
             Caso{"destino sem configuração",
                  "3",
                  "0",
                  "",
                  {proprio},
                  "Aviso: A empresa Destino selecionada não está configurada no Módulo Patrimonial\n"},
             Caso{"contas escolhidas",
                  "4",
                  "0",
                  "1002;1004",
                  {proprio, empresa4.at(1)},
                  "Confirmação: Empresa: 4 - Empresa 4\n  Aviso: Contas não encontradas no destino, as mesmas foram "
                  "ignoradas: \n    Aviso: 1004\n  Confirmação: Concluído\n"},
         }) {
        SCOPED_TRACE(c.Nome);
        // Each case starts from the fixture's tables.
        Executar(QStringLiteral("delete from PATTABELACTBLCTO where CODIGOEMPRESA <> 1"));
        Executar(QStringLiteral("delete from PATTABELACTB where CODIGOEMPRESA <> 1"));
        Tabela(2, 1001, QStringLiteral("Destino"));
        Modelo(2, 1001, 1, QStringLiteral("VlrPerda"));
        VexaTest::Respostas respostas;
        respostas.Esperar(pergunta, 0);
        TnDMPtr dm = Nutilform::CriarDMNovo(QStringLiteral("TVexaDPDuplicarTabelaContabil"));
        TnDMPowerParam *p = Processo(dm);
        Preencher(p, {{"pCodigoEmpresaOri", QStringLiteral("1")},
                      {"pCodigoEmpresaDest", QString::fromLatin1(c.Destinos)},
                      {"pAlterarTabelaDestino", QString::fromLatin1(c.Alterar)},
                      {"pContaCtb", QString::fromLatin1(c.Contas)}});
        // On failure, the process's message tree is printed.
        ASSERT_TRUE(Nprocesso::ExecutarProcesso(*p)) << p->GetMsgTreeLista()->Texto().toStdString();
        QStringList outras = Tabelas();
        outras.erase(std::remove_if(outras.begin(), outras.end(),
                                    [](const QString &t) { return t.startsWith(QLatin1String("1:")); }),
                     outras.end());
        EXPECT_EQ(outras, c.Esperado);
        // Messages are checked when given, and for the all-companies case are rebuilt from the two
        // company blocks. The "alterar no destino" case leaves them unchecked.
        if (c.Mensagens)
            EXPECT_EQ(p->GetMsgTreeLista()->Texto(), QString::fromUtf8(c.Mensagens));
        else if (QString::fromLatin1(c.Destinos).isEmpty())
            EXPECT_EQ(p->GetMsgTreeLista()->Texto(),
                      QStringLiteral("Confirmação: Empresa: 2 - Empresa 2\n") + faltam + listaFaltam +
                          QStringLiteral("  Confirmação: Concluído\nConfirmação: Empresa: 4 - Empresa 4\n") + faltam +
                          listaFaltam + QStringLiteral("  Confirmação: Concluído\n"));
    }
    // The origin never changes.
    const auto origem = [](QStringList l) {
        l.erase(std::remove_if(l.begin(), l.end(), [](const QString &t) { return !t.startsWith(QLatin1String("1:")); }),
                l.end());
        return l;
    };
    EXPECT_EQ(origem(Tabelas()), origem(inicial));
}

TEST_F(CopiaTabela, RecusasEModoDoExecutorDeJobs)
{
    const QString pergunta = QStringLiteral(
        "Você está prestes a duplicar as tabelas contábeis. Lembre-se que não há como desfazer as alterações sem um "
        "Backup do banco de dados. Deseja realmente continuar?");
    const QStringList antes = Tabelas();
    {
        // "Não" cancels; an origin that is not a company code is refused before the question.
        for (const auto &[origem, erro] :
             {std::pair{QStringLiteral("1"), QStringLiteral("Cancelado pelo usuário!")},
              std::pair{QStringLiteral("1 or 1=1"),
                        QStringLiteral("O parâmetro \"Empresa Origem\" não indica uma empresa cadastrada: 1 or 1=1")}}) {
            VexaTest::Respostas respostas;
            if (origem == QLatin1String("1"))
                respostas.Esperar(pergunta, 1);
            TnDMPtr dm = Nutilform::CriarDMNovo(QStringLiteral("TVexaDPDuplicarTabelaContabil"));
            Preencher(Processo(dm), {{"pCodigoEmpresaOri", origem}, {"pAlterarTabelaDestino", QStringLiteral("1")}});
            try {
                Nprocesso::ExecutarProcesso(*Processo(dm));
                ADD_FAILURE() << "executou";
            } catch (const EnErro &e) {
                EXPECT_EQ(e.Mensagem(), erro);
                // The dynamic type tells the two refusals apart: only the bad origin raises
                // EnParam.
                EXPECT_EQ(dynamic_cast<const EnParam *>(&e) != nullptr, origem != QLatin1String("1"));
            }
        }
        // Neither refusal writes anything.
        EXPECT_EQ(Tabelas(), antes);
    }
    // Under the job executor the question is a notice and the copy goes on.
    Nmodos::TnGuardaModos guarda;
    Nmodos::DefinirModo(QStringLiteral("jobs"));
    TnDMPtr dm = Nutilform::CriarDMNovo(QStringLiteral("TVexaDPDuplicarTabelaContabil"));
    Preencher(Processo(dm), {{"pCodigoEmpresaOri", QStringLiteral("1")},
                             {"pCodigoEmpresaDest", QStringLiteral("4")},
                             {"pAlterarTabelaDestino", QStringLiteral("0")},
                             {"pContaCtb", QStringLiteral("1001")}});
    ASSERT_TRUE(Nprocesso::ExecutarProcesso(*Processo(dm)));
    // In jobs mode the question is logged as an "Aviso". Company 4's block has no missing-accounts
    // warning because 1001 exists in its chart.
    EXPECT_EQ(Processo(dm)->GetMsgTreeLista()->Texto(),
              QStringLiteral("Aviso: ") + pergunta +
                  QStringLiteral("\nConfirmação: Empresa: 4 - Empresa 4\n  Confirmação: Concluído\n"));
    EXPECT_TRUE(Tabelas().contains(QStringLiteral("4:1001:Origem 1001|1=VlrEnc-1,2=VlrBem-1")));
}

// The cases run in order on shared data, so each depends on what the previous ones left behind.
TEST_F(CopiaTabela, DentroDaEmpresa)
{
    const QString pergunta = QStringLiteral("A tabela contábil já possui detalhamento de lançamentos, os mesmos serão "
                                            "substituídos, confirma duplicação?");
    // An empty table 1003 in the origin company, so the first copy needs no question.
    Tabela(1, 1003, QStringLiteral("Vazia"));
    struct Caso {
        const char *Nome;
        const char *Modo;
        const char *Origem;
        const char *Destino;
        int Resposta;        // -2: no question
        const char *Modelos; // the target's templates afterwards
        const char *Mensagens;
    };
    // In order: 1001 into 1003 copies without asking. 1002 into 1004 with "Não" leaves 1004's
    // templates as they were. 1003, now with rules changed to VlrPerda, replaces 1004's three
    // templates with two. Origin equal to target only warns. Jobs mode logs the question and
    // copies 1002 into 1003.
    for (const Caso &c : {
             Caso{"destino sem modelos", "desktop", "1001", "1003", -2, "1=VlrEnc-1,2=VlrBem-1",
                  "Confirmação: Operação concluída!\n"},
             Caso{"com modelos, Não", "desktop", "1002", "1004", 1, "1=VlrEnc-1,2=VlrBem-1", ""},
             Caso{"com modelos, Sim", "desktop", "1003", "1004", 0, "1=VlrPerda-1,2=VlrPerda-1",
                  "Confirmação: Operação concluída!\n"},
             Caso{"origem igual ao destino", "desktop", "1004", "1004", 0, "1=VlrPerda-1,2=VlrPerda-1",
                  "Aviso: A Tabela Origem é igual a Conta Contábil!\n"},
             Caso{"executor de jobs", "jobs", "1002", "1003", -2, "1=VlrEnc-1,2=VlrBem-1",
                  "Aviso: A tabela contábil já possui detalhamento de lançamentos, os mesmos serão substituídos, "
                  "confirma duplicação?\nConfirmação: Operação concluída!\n"},
         }) {
        SCOPED_TRACE(c.Nome);
        // Makes 1003's copied templates distinct from 1004's and gives 1004 a third template, so
        // the result shows a full replacement rather than a merge.
        if (QString::fromLatin1(c.Nome) == QLatin1String("com modelos, Sim")) {
            // The target's own templates go away.
            Executar(
                QStringLiteral("update PATTABELACTBLCTO set REGRAVALORLCTOCTB = 'VlrPerda' where CONTACTB = 1003"));
            Modelo(1, 1004, 3, QStringLiteral("VlrDevol"));
        }
        Nmodos::TnGuardaModos guarda;
        Nmodos::DefinirModo(QString::fromLatin1(c.Modo));
        VexaTest::Respostas respostas;
        if (c.Resposta != -2)
            respostas.Esperar(pergunta, c.Resposta);
        TnDMPtr dm = Nutilform::CriarDMNovo(QStringLiteral("TVexaDPPatTabelaCtb"));
        TnDMPowerParam *p = Processo(dm);
        // The process reports NaoCriarTrans as true.
        EXPECT_TRUE(p->NaoCriarTrans());
        Preencher(p, {{"pCodigoEmpresa", QStringLiteral("1")},
                      {"pCodigoTabelaOrigem", QString::fromLatin1(c.Origem)},
                      {"pCodigoContaCtb", QString::fromLatin1(c.Destino)}});
        ASSERT_TRUE(Nprocesso::ExecutarProcesso(*p)) << p->GetMsgTreeLista()->Texto().toStdString();
        QStringList modelos;
        // The target's templates in the same seq=rule-nature form as Tabelas.
        for (const QVariantList &m :
             Nutildb::ConsultarSQL(QStringLiteral("select SEQ, REGRAVALORLCTOCTB, NATUREZA from PATTABELACTBLCTO where "
                                                  "CODIGOEMPRESA = 1 and CONTACTB = :C order by SEQ"),
                                   {QString::fromLatin1(c.Destino).toLongLong()})
                 .Linhas)
            modelos << QStringLiteral("%1=%2%3").arg(m.at(0).toInt()).arg(m.at(1).toString()).arg(m.at(2).toInt());
        EXPECT_EQ(modelos.join(QLatin1Char(',')), QString::fromLatin1(c.Modelos));
        EXPECT_EQ(p->GetMsgTreeLista()->Texto(), QString::fromUtf8(c.Mensagens));
    }
}

TEST_F(CopiaTabela, AtualizacaoComEspacoDepoisDoPonto)
{
    // The merge form ("ORI. NATUREZA") and the insert form ("EXCLUDED. NATUREZA")
    // of a template copy run on this engine.
    const QString select =
        QStringLiteral("select CODIGOEMPRESA, CONTACTB, SEQ, TIPOLANCAMENTO, 1 NATUREZA, CONTACTBLCTO, "
                       "CODIGOHISTCTB, COMPLHISTCTB, REGRAVALORLCTOCTB from PATTABELACTBLCTO");
    const QString colunas = QStringLiteral("CODIGOEMPRESA, CONTACTB, SEQ, TIPOLANCAMENTO, NATUREZA, CONTACTBLCTO, "
                                           "CODIGOHISTCTB, COMPLHISTCTB, REGRAVALORLCTOCTB");
    for (const bool merge : {true, false}) {
        // Every row is reset to -1 before each form. A minimum of 1 afterwards means that form
        // updated every row.
        Executar(QStringLiteral("update PATTABELACTBLCTO set NATUREZA = -1"));
        TMergeUpsert m;
        // Arguments: the target table, its alias, the column list, the source query and the source
        // alias used in the update clause.
        m.getComum(QStringLiteral("PATTABELACTBLCTO"), QStringLiteral("DEST"), colunas, select, QStringLiteral("ORI"));
        if (merge)
            m.getMerge(QStringLiteral("NATUREZA = ORI. NATUREZA"));
        else
            m.getUpsert(QStringLiteral("NATUREZA = EXCLUDED. NATUREZA"));
        Executar(m.toSQL());
        EXPECT_EQ(Valor(QStringLiteral("select min(NATUREZA) from PATTABELACTBLCTO")).toInt(), 1);
    }
}

} // namespace
