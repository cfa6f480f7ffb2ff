// Custom queries over the demo data: the module's catalogue and join links, the
// statement a definition builds (names only from the catalogue, values bound),
// the refusals, a saved query as a menu action and its run by name.

#include "EnErro.h"
#include "Nmenu.h"
#include "Nmodos.h"
#include "Npacotes.h"
#include "Nutildb.h"
#include "Nutilform.h"
#include "TnAction.h"
#include "TnClientDataSet.h"
#include "TnField.h"
#include "TnDPConsultaPersonalizada.h"
#include "TnFrmMenuOstrane.h"
#include "TnMenuModelo.h"
#include "TnSelecao.h"
#include "VexaConstrutorConsultaPersonalizada_U.h"
#include "VexaTestBens.h"
#include "VexaTestEsquema.h"
#include "VexaTestProcesso.h"

#include <QAction>
#include <gtest/gtest.h>

namespace
{

using namespace VexaTest;

// This is the designer's class name. Designer() creates it through Nutilform::CriarDM, and the
// last two tests run it by name through ExecutarPorNome.
const QString Configurador = QStringLiteral("TVexaDPConfiguradorConsultaPersonalizada");

// Every test starts from the demo schema with the three packages loaded and company 1 selected.
// Only the test that clears or switches the company changes that selection.
class ConsultaPersonalizada : public TesteEsquemaDemo
{
protected:
    void SetUp() override
    {
        // The packages are loaded before the base SetUp runs, so their classes already exist when
        // the demo schema is prepared.
        for (const char *pacote : {"VexaPkPb", "VexaPk", "VexaPkDevExpress"})
            Npacotes::CarregarPacote(QLatin1String(pacote));
        TesteEsquemaDemo::SetUp();
        // The statements built below expect company 1: they filter PATBEM with CODIGOEMPRESA = 1,
        // and the company test changes this selection.
        Selecao().SetCodigoEmpresa(1);
    }
    void TearDown() override
    {
        // The company is cleared and every data module destroyed before the schema is torn down,
        // so that no designer or runner created by a test is still alive.
        Selecao().LimparEmpresa();
        Nutilform::DestruirTodosDM();
        TesteEsquemaDemo::TearDown();
    }
    // A query saved as it stands, whatever the designer would have offered.
    static qint64 Salvar(TnDefinicaoConsulta d)
    {
        // This path skips the designer's checks on saving. The run-time checks are therefore the
        // only ones left, as the catalogue and company tests require.
        return NconsultaPersonalizada::Salvar(d);
    }
    static TnDefinicaoConsulta Definicao(const char *nome, const QList<TnTabelaConsulta> &tabelas,
                                         const QList<TnColunaConsulta> &colunas)
    {
        // Only the name, tables and columns are set; filters stay empty. Each column's first
        // member is the index of its table in Tabelas.
        TnDefinicaoConsulta d;
        d.Nome = QString::fromUtf8(nome);
        d.Tabelas = tabelas;
        d.Colunas = colunas;
        return d;
    }
    // The designer configured as its form does it.
    static TnDPConfiguradorConsultaPersonalizada *Designer()
    {
        // The cast gives null if the created module is of another class, and the two calls below
        // would then fail on it.
        auto *dm = qobject_cast<TnDPConfiguradorConsultaPersonalizada *>(Nutilform::CriarDM(Configurador));
        // AntesConfigurar and DepoisConfigurar are called in sequence with no form, so AFormConfig
        // is prepared without a window.
        dm->AntesConfigurar(nullptr);
        dm->DepoisConfigurar(nullptr);
        return dm;
    }
    // Documents, assets and persons: the demo's saved query.
    static TnDefinicaoConsulta BensPorFornecedor()
    {
        // The first table is read through the PATBEMDOCUMENTOFISCALCOMP view. The built statement
        // aliases the three tables T1, T2 and T3 in this order.
        TnDefinicaoConsulta d;
        d.Nome = QStringLiteral("Bens por fornecedor");
        d.Tabelas = {{QStringLiteral("TVexaDMPATBEMDOCUMENTOFISCAL"), QStringLiteral("Cadastro"),
                      QStringLiteral("PATBEMDOCUMENTOFISCALCOMP")},
                     {QStringLiteral("TVexaDMPATBEM")},
                     {QStringLiteral("TCorvoDMPessoa")}};
        // Column indices point into Tabelas: 1 is the asset, 0 the document and 2 the person. The
        // lowercase codigobem comes out as CODIGOBEM in the built statement.
        d.Colunas = {{1, QStringLiteral("codigobem")}, {1, QStringLiteral("DESCRISAO")}, {0, QStringLiteral("NUMERONF")},
                     {2, QStringLiteral("NOMEPESSOA")}};
        return d;
    }
    static TnSQLConsulta Montar(const TnDefinicaoConsulta &d)
    {
        return TVexaConstrutorConsultaPersonalizada(d).Montar();
    }
};

// The catalogue has two groups, each in a fixed order. The unregistered class added below must not
// appear in either of them.
TEST_F(ConsultaPersonalizada, CatalogoEmDoisGruposNaOrdemESemClassesNaoRegistradas)
{
    TnDPConfiguradorConsultaPersonalizada *dm = Designer();
    // TVexaDMNaoExiste is not a registered class, so RebuildNavBar has to drop it even though it
    // was added to the Cadastros group.
    dm->AFormConfig->AddTabela(QStringLiteral("TVexaDMNaoExiste"), QStringLiteral("Cadastros"),
                               QStringLiteral("Cadastro"), {}, {}, {}, {});
    dm->AFormConfig->RebuildNavBar();
    QStringList texto;
    for (const TnGrupoCatalogoConsulta &g : dm->AFormConfig->Grupos()) {
        QStringList classes;
        for (const TnEntradaCatalogoConsulta &e : g.Entradas)
            classes << e.Classe + (e.Visao.isEmpty() ? QString() : QLatin1Char('(') + e.Visao + QLatin1Char(')'));
        texto << g.Nome + QStringLiteral(": ") + classes.join(QStringLiteral(", "));
    }
    EXPECT_EQ(texto.join(QLatin1Char('\n')),
              QStringLiteral("Cadastros: TVexaDMPATBEM, TVexaDMPATBEMCONTACONTABIL, TVexaDMPATCFGBEM, TVexaDMPATCFGDACON, "
                             "TVexaDMPATBEMDOCUMENTOFISCAL(PATBEMDOCUMENTOFISCALCOMP), "
                             "TVexaDMPATCFGBEMUNIDADEPRODUZIDA, TCorvoDMPessoa, TLanzaDMPlanoEspec, TVexaDMPATTABELACTB\n"
                             "Movimento: TVexaDMPATENCCONTACONTABIL, TVexaDMPATAGLUTINACAO, "
                             "TVexaDMPatBaixaBemContaContabil, TVexaDMPATREAVALIACAO"));
    EXPECT_EQ(dm->AFormConfig->TipoAction(), 10);
    // The designer builds with the module's links.
    dm->AFormConfig->Definicao = BensPorFornecedor();
    // Only the person join is checked here. It proves that the designer's MontarSQL uses the link
    // from documents to persons by CODIGOPESSOA.
    EXPECT_TRUE(dm->AFormConfig->MontarSQL().SQL.contains(QStringLiteral("left join PESSOA T3 on T3.CODIGOPESSOA = "
                                                                         "T1.CODIGOPESSOA")));
}

TEST_F(ConsultaPersonalizada, SoAsDuasLigacoesDoModuloEntreOsCadastrosDoCatalogo)
{
    QList<TnJuncaoConsulta> juncoes;
    TnDefinicaoConsulta d = BensPorFornecedor();
    // The links are asked for under a kind other than the usual one, and only the two links
    // between documents and the asset and person registers come back.
    TVexaConstrutorConsultaPersonalizada(d).OnIncluirJoinLigacao(juncoes, QStringLiteral("outro tipo"));
    QStringList texto;
    for (const TnJuncaoConsulta &j : juncoes)
        texto << QStringLiteral("%1>%2:%3=%4").arg(j.Dm1, j.Dm2, j.Chaves1.join(';'), j.Chaves2.join(';'));
    EXPECT_EQ(texto, (QStringList{QStringLiteral("TVexaDMPATBEMDOCUMENTOFISCAL>TCorvoDMPessoa:CODIGOPESSOA=CODIGOPESSOA"),
                                  QStringLiteral("TVexaDMPATBEMDOCUMENTOFISCAL>TVexaDMPATBEM:CODIGOBEM=CODIGOBEM")}));
    // Two registers without a link between them (any other pair): refused.
    TnDefinicaoConsulta semLigacao;
    // No link joins PATBEM and PATREAVALIACAO, so Montar throws, and the message names the second
    // table by its physical name.
    semLigacao.Tabelas = {{QStringLiteral("TVexaDMPATBEM")}, {QStringLiteral("TVexaDMPATREAVALIACAO")}};
    semLigacao.Colunas = {{0, QStringLiteral("CODIGOBEM")}};
    EXPECT_EQ(ErroDe([&] { Montar(semLigacao); }).Mensagem,
              QStringLiteral("A tabela PATREAVALIACAO não tem ligação com as demais tabelas da consulta."));
}

TEST_F(ConsultaPersonalizada, ComandoComNomesDoCatalogoEValoresLigados)
{
    TnDefinicaoConsulta d = BensPorFornecedor();
    // The range text 2;10..12 on CODIGOBEM becomes IN (2) OR BETWEEN 10 AND 12 inside the
    // statement. The exact value for NOMEPESSOA, which holds an apostrophe, is bound as :P1 and
    // never spliced into the text.
    d.Filtros = {{1, QStringLiteral("CODIGOBEM"), QStringLiteral("2;10..12")},
                 {2, QStringLiteral("NOMEPESSOA"), {}, QStringLiteral("Máquinas D'Ávila")}};
    const TnSQLConsulta c = Montar(d);
    // The asset join and the exists clause both carry CODIGOEMPRESA = 1 from the selected company.
    // The order by lists every selected column position, 1 to 4.
    EXPECT_EQ(c.SQL.toStdString(), QStringLiteral("select T2.CODIGOBEM as CODIGOBEM, T2.DESCRISAO as DESCRISAO, T1.NUMERONF as NUMERONF, "
                                    "T3.NOMEPESSOA as NOMEPESSOA\n"
                                    "  from PATBEMDOCUMENTOFISCALCOMP T1\n"
                                    "  left join PATBEM T2 on T2.CODIGOBEM = T1.CODIGOBEM and T2.CODIGOEMPRESA = 1\n"
                                    "  left join PESSOA T3 on T3.CODIGOPESSOA = T1.CODIGOPESSOA\n"
                                    " where 1 = 1 and exists (select 1 from PATBEM E where E.CODIGOBEM = "
                                    "T1.CODIGOBEM and E.CODIGOEMPRESA = 1) AND (T2.CODIGOBEM IN (2) OR T2.CODIGOBEM "
                                    "BETWEEN 10 AND 12) "
                                    " and T3.NOMEPESSOA = :P1\n"
                                    " order by 1, 2, 3, 4").toStdString());
    // Valores holds only the bound exact values, in the order of their placeholders; range filters
    // add nothing to it.
    EXPECT_EQ(c.Valores, (QVariantList{QStringLiteral("Máquinas D'Ávila")}));
    // The result columns are named by the catalogue's spelling, so codigobem is reported as
    // CODIGOBEM.
    EXPECT_EQ(c.Colunas, (QStringList{"CODIGOBEM", "DESCRISAO", "NUMERONF", "NOMEPESSOA"}));
    // The statement runs: the quote stays a value.
    EXPECT_NO_THROW(Nutildb::ConsultarSQL(c.SQL, c.Valores));

    // Each case changes a fresh copy of the saved query in a single way and expects Montar to
    // throw with exactly this message.
    const struct {
        const char *Caso;
        std::function<void(TnDefinicaoConsulta &)> Mudar;
        const char *Erro;
    } casos[] = {
        {"coluna removida", [](TnDefinicaoConsulta &x) { x.Colunas.append({1, QStringLiteral("VALORANTIGO")}); },
         "A consulta usa a coluna PATBEM.VALORANTIGO, que não existe mais."},
        {"nome com texto de SQL", [](TnDefinicaoConsulta &x) { x.Colunas.append({1, QStringLiteral("1; drop table PATBEM")}); },
         "A consulta usa a coluna PATBEM.1; drop table PATBEM, que não existe mais."},
        {"cadastro removido", [](TnDefinicaoConsulta &x) { x.Tabelas[2].Classe = QStringLiteral("TCorvoDMAntigo"); },
         "A consulta usa o cadastro TCorvoDMAntigo, que não existe mais."},
        {"visão removida", [](TnDefinicaoConsulta &x) { x.Tabelas[0].Visao = QStringLiteral("PATBEM T0, USUARIO"); },
         "A consulta usa a tabela PATBEM T0, USUARIO, que não existe mais."},
        {"filtro que não é inclusão", [](TnDefinicaoConsulta &x) {
             // Range filter text is accepted only in the codes-and-ranges form. Anything else,
             // such as parentheses or or, is refused with the whole text quoted.
             x.Filtros = {{1, QStringLiteral("CODIGOBEM"), QStringLiteral("1) or (1 = 1")}};
         },
         "Filtro inválido: 1) or (1 = 1"},
        {"comparação no lugar do valor", [](TnDefinicaoConsulta &x) {
             // An exact value beginning with a comparison is refused. The column name is resolved
             // first: the lowercase valor is reported as PATBEM.VALOR.
             x.Filtros = {{1, QStringLiteral("valor"), {}, QStringLiteral(">10000")}};
         },
         "Filtro inválido na coluna PATBEM.VALOR: \">10000\". Informe códigos e faixas (1;3;10..20) ou o valor "
         "exato da coluna."},
    };
    for (const auto &caso : casos) {
        TnDefinicaoConsulta x = BensPorFornecedor();
        caso.Mudar(x);
        // The case name is streamed into the failure output, so a mismatch shows which change
        // produced the wrong message.
        EXPECT_EQ(ErroDe([&] { Montar(x); }).Mensagem, QString::fromUtf8(caso.Erro)) << caso.Caso;
    }
}

TEST_F(ConsultaPersonalizada, ConsultaSalvaEhAcaoDoMenuERodaPorNome)
{
    // Saved from the designer, read back as it was.
    TnDPConfiguradorConsultaPersonalizada *dm = Designer();
    dm->AFormConfig->Definicao = BensPorFornecedor();
    dm->AFormConfig->Definicao.Nome = QStringLiteral("Bens de 2 a 12");
    // The definition is saved with a range filter 2..12 on the asset code and the new name,
    // through the designer's own Salvar.
    dm->AFormConfig->Definicao.Filtros = {{1, QStringLiteral("CODIGOBEM"), QStringLiteral("2..12")}};
    const qint64 codigo = dm->AFormConfig->Salvar();
    // The demo already holds query 1, so this first save in the test gets code 2.
    EXPECT_EQ(codigo, 2);
    const TnDefinicaoConsulta lida = NconsultaPersonalizada::Ler(codigo);
    // Comparing the JSON forms checks every member of the definition, filters included, and not
    // just the name checked next.
    EXPECT_EQ(lida.ParaJson(), dm->AFormConfig->Definicao.ParaJson());
    EXPECT_EQ(lida.Nome, QStringLiteral("Bens de 2 a 12"));

    // Both saved queries are actions opening the module's runner, before the designer's entry.
    TnActionList acoes;
    Nmenu::GerarAcoes(acoes, {}, {12});
    QStringList linhas;
    // Only the actions in the custom-query category are kept. Each one is printed as caption,
    // class, the pConsulta parameter and the separator flag.
    for (int i = 0; i < acoes.Count(); ++i)
        if (acoes.Items(i)->Category == QStringLiteral("40 Consultas\\10 Consultas Personalizadas"))
            linhas << QStringLiteral("%1|%2|%3|%4")
                          .arg(acoes.Items(i)->Caption, acoes.Items(i)->NomeClasse(),
                               acoes.Items(i)->Opcoes.value(QStringLiteral("Parametros")).toMap().value("pConsulta").toString())
                          .arg(acoes.Items(i)->MenuSeparador);
    // The saved queries come in caption order with their codes as pConsulta. The designer's entry
    // comes last, with no query code and with the separator flag 1.
    EXPECT_EQ(linhas, (QStringList{QStringLiteral("Bens de 2 a 12|TVexaDPConsultaPersonalizada|2|0"),
                                   QStringLiteral("Bens por fornecedor|TVexaDPConsultaPersonalizada|1|0"),
                                   QStringLiteral("Gerador de Consultas|TVexaDPConfiguradorConsultaPersonalizada||1")}));

    // The demo's query and the one saved here, run as vexa-job runs them.
    ConferirExecucao(QStringLiteral("esperado/consulta-personalizada/fornecedor"),
                     QStringLiteral("TVexaDPConsultaPersonalizada"), {{QStringLiteral("pConsulta"), QStringLiteral("1")}},
                     {QStringLiteral("nClientDataSet")});
    ConferirExecucao(QStringLiteral("esperado/consulta-personalizada/filtrada"),
                     QStringLiteral("TVexaDPConsultaPersonalizada"), {{QStringLiteral("pConsulta"), QStringLiteral("2")}},
                     {QStringLiteral("nClientDataSet")});
    // A code without a query; the designer, which needs a user.
    ConferirExecucao(QStringLiteral("esperado/consulta-personalizada/inexistente"),
                     QStringLiteral("TVexaDPConsultaPersonalizada"), {{QStringLiteral("pConsulta"), QStringLiteral("9")}});
    // Run by code without its form, the designer refuses itself; the job
    // executor refuses it as a usage error.
    const auto conduzido = ExecutarPorNome(Configurador, {});
    // Run by name in the default mode, the designer finishes with status 1 and reports the refusal
    // among its messages.
    EXPECT_EQ(conduzido.Status, 1);
    EXPECT_TRUE(conduzido.Mensagens.contains(QStringLiteral("Processo interativo: use o desktop.")))
        << conduzido.Mensagens.toStdString();
    Nmodos::TnGuardaModos guarda;
    Nmodos::DefinirModo(QStringLiteral("jobs"));
    // In jobs mode the same refusal comes back as the error text with status 2, not as a message.
    const auto designer = ExecutarPorNome(Configurador, {});
    EXPECT_EQ(designer.Status, 2);
    EXPECT_EQ(designer.Erro, QStringLiteral("Processo interativo: use o desktop."));
}

// A query saved from the designer reaches the open menu at once, beside the
// demo's, under the designer's entry's category.
TEST_F(ConsultaPersonalizada, ConsultaGravadaEntraNoMenuAberto)
{
    // The menu is built from a generator callback, so Executar can rebuild it later with the newly
    // saved query.
    TnActionList acoes;
    TnFrmMenuOstrane menu;
    menu.ItensTopo = {QStringLiteral("C&onsultas")};
    menu.Montar(&acoes, [](TnActionList &lista) { Nmenu::GerarAcoes(lista, {}, {12}); });
    const auto entradas = [&menu] {
        QStringList r;
        // An empty list comes back if the Consultas Personalizadas level under Consultas is
        // missing, so a missing level fails the comparisons below instead of crashing.
        if (const TnMenuItem *nivel = menu.FindMenu(QStringLiteral("Consultas Personalizadas"), QStringLiteral("Consultas")))
            for (int i = 0; i < nivel->Count(); ++i)
                r << nivel->Items(i)->Caption();
        return r;
    };
    // ASSERT stops the test here, because the later comparison of three entries only means
    // something after this starting state.
    ASSERT_EQ(entradas(), (QStringList{QStringLiteral("Bens por fornecedor"), QStringLiteral("Gerador de Consultas")}));

    TnDPConfiguradorConsultaPersonalizada *dm = Designer();
    // CriarForm comes before Executar, since saving from Executar goes through the form's
    // configuration.
    dm->CriarForm();
    dm->AFormConfig->Definicao = BensPorFornecedor();
    dm->AFormConfig->Definicao.Nome = QStringLiteral("Bens e fornecedores");
    dm->Executar();
    // The new query is placed by caption, ahead of the demo's query, and the designer's entry
    // stays last.
    EXPECT_EQ(entradas(), (QStringList{QStringLiteral("Bens e fornecedores"), QStringLiteral("Bens por fornecedor"),
                                       QStringLiteral("Gerador de Consultas")}));
    // The new entry opens the runner on the saved query.
    QAction *nova = nullptr;
    // Every QAction under the menu is scanned, and the last one with the new caption is kept.
    for (QAction *a : menu.findChildren<QAction *>())
        if (a->text() == QStringLiteral("Bens e fornecedores"))
            nova = a;
    ASSERT_NE(nova, nullptr);
    EXPECT_EQ(nova->data().toString(), QStringLiteral("TVexaDPConsultaPersonalizada"));
    // The new query got code 2, the first free code after the demo's query 1.
    EXPECT_EQ(nova->property("vexaParametros").toMap().value(QStringLiteral("pConsulta")).toLongLong(), 2);
}

// A query reads the active company's rows of every table kept per company
// (a document link is of its asset's company), whatever its definition says;
// without a company chosen it is refused.
TEST_F(ConsultaPersonalizada, LeSoAEmpresaAtiva)
{
    // An asset of company 2 with a document link; the demo's assets are all company 1's.
    TBemTeste(900, {{"CODIGOEMPRESA", 2}, {"DESCRISAO", "Bem da empresa 2"}});
    // This links asset 900 to the existing document with the smallest code, so that document now
    // also belongs to company 2's asset.
    Sql(QStringLiteral("insert into PATBEMDOCUMENTOFISCAL (CODIGOBEM, CODIGODOCUMENTOFISCAL, TIPODOCUMENTO) "
                       "select 900, min(CODIGODOCUMENTOFISCAL), 0 from LCTODOCUMENTOFISCAL"));
    // Three queries are saved directly: one over the assets, one over the plan and one over
    // documents joined to assets. Each reads the company column it can.
    const qint64 bens = Salvar(Definicao("Bens", {{QStringLiteral("TVexaDMPATBEM")}},
                                         {{0, QStringLiteral("CODIGOEMPRESA")}}));
    const qint64 plano = Salvar(Definicao("Plano", {{QStringLiteral("TLanzaDMPlanoEspec")}},
                                          {{0, QStringLiteral("CODIGOEMPRESA")}}));
    const qint64 documentos = Salvar(Definicao("Documentos",
                                               {{QStringLiteral("TVexaDMPATBEMDOCUMENTOFISCAL"), QStringLiteral("Cadastro"),
                                                 QStringLiteral("PATBEMDOCUMENTOFISCALCOMP")},
                                                {QStringLiteral("TVexaDMPATBEM")}},
                                               {{0, QStringLiteral("CODIGOBEM")}, {1, QStringLiteral("CODIGOEMPRESA")}}));
    // The distinct values of the first column, and whether the second held another company.
    const auto ler = [](qint64 consulta) {
        const TnSQLConsulta c = Montar(NconsultaPersonalizada::Ler(consulta));
        QStringList r;
        for (const QVariantList &l : Nutildb::ConsultarSQL(c.SQL, c.Valores).Linhas) {
            r << l.at(0).toString();
            // Any row whose second column differs from the selected company adds an "empresa N"
            // entry, so a leak would show up in the joined result.
            if (l.size() > 1 && l.at(1).toLongLong() != Selecao().CodigoEmpresa())
                r << QStringLiteral("empresa %1").arg(l.at(1).toString());
        }
        r.removeDuplicates();
        return r;
    };
    // PLANOESPEC holds three companies, so the plan query is only filtered when it returns just
    // the selected one.
    ASSERT_EQ(Valor(QStringLiteral("select count(distinct CODIGOEMPRESA) from PLANOESPEC")).toInt(), 3);
    for (const qint64 empresa : {1, 2}) {
        Selecao().SetCodigoEmpresa(empresa);
        SCOPED_TRACE(empresa);
        EXPECT_EQ(ler(bens).join(',').toStdString(), std::to_string(empresa));
        EXPECT_EQ(ler(plano).join(',').toStdString(), std::to_string(empresa));
        const QStringList docs = ler(documentos);
        // Under company 2 the document query returns only asset 900. Under company 1 it returns
        // the demo's documents and never 900, even though 900 shares a document with them.
        EXPECT_EQ(docs.contains(QStringLiteral("900")), empresa == 2) << docs.join(',').toStdString();
        EXPECT_EQ(docs.size() == 1, empresa == 2) << docs.join(',').toStdString();
    }
    // With no company chosen, building any saved query throws, and the message names that query.
    Selecao().LimparEmpresa();
    EXPECT_EQ(ErroDe([&] { Montar(NconsultaPersonalizada::Ler(bens)); }).Mensagem.toStdString(),
              "Escolha a empresa para executar a consulta \"Bens\".");
}

// A saved query's grid shows each column as its table's module does: the
// caption, and the value in its display format.
TEST_F(ConsultaPersonalizada, ColunasComRotuloEFormatoDoCadastro)
{
    // The query selects three columns of the asset register, one of them a monetary value and one
    // a date.
    const qint64 codigo = Salvar(Definicao("Valores", {{QStringLiteral("TVexaDMPATBEM")}},
                                           {{0, QStringLiteral("NUMEROBEM")}, {0, QStringLiteral("VALOR")},
                                            {0, QStringLiteral("DATAAQUISICAO")}}));
    const auto r = VexaTest::ExecutarPorNome(QStringLiteral("TVexaDPConsultaPersonalizada"),
                                             {{QStringLiteral("pConsulta"), QString::number(codigo)}});
    // Status 0 is required before the module is inspected, and the run's messages are printed when
    // the status is anything else.
    ASSERT_EQ(r.Status, 0) << r.Mensagens.toStdString();
    auto *dm = qobject_cast<TnDPConsultaPersonalizada *>(r.Dm.get());
    ASSERT_NE(dm, nullptr);
    TnClientDataSet *ds = dm->nClientDataSet;
    QStringList rotulos;
    // The grid's labels come from the register's display labels, not from the column names.
    for (int i = 0; i < ds->FieldCount(); ++i)
        rotulos << ds->Fields(i)->DisplayLabel();
    EXPECT_EQ(rotulos.join(QLatin1Char('|')).toStdString(), "Número do Bem|Valor do Bem|Data Aquisição");
    ASSERT_TRUE(ds->Locate(QStringLiteral("NUMEROBEM"), 1));
    // VALOR is shown with the register's display format: thousands grouped by a dot and two
    // decimals after a comma.
    EXPECT_EQ(ds->FieldByName(QStringLiteral("VALOR"))->DisplayText().toStdString(), "45.200,00");
}

// A saved query reads only what the designer offers: a table outside the
// catalogue (the users, with their password hashes) or an entry read through
// another view is refused when it runs, and the designer saves neither.
TEST_F(ConsultaPersonalizada, ForaDoCatalogoEhRecusadaAoExecutar)
{
    // Each definition is saved directly, bypassing the designer, then run by name and finally
    // handed to the designer to save.
    const struct {
        const char *Caso;
        TnDefinicaoConsulta Definicao;
        const char *Erro;
    } casos[] = {
        {"usuários", Definicao("Senhas", {{QStringLiteral("TCorvoDMUsuario")}},
                               {{0, QStringLiteral("NOMEUSUARIO")}, {0, QStringLiteral("SENHAHASH")}}),
         "A consulta \"Senhas\" usa o cadastro TCorvoDMUsuario, que não está no catálogo de consultas."},
        {"outra visão", Definicao("Visão", {{QStringLiteral("TVexaDMPATBEMDOCUMENTOFISCAL"), QStringLiteral("Cadastro"),
                                            QStringLiteral("PATBEMCOMP")}},
                                  {{0, QStringLiteral("CODIGOBEM")}}),
         "A consulta \"Visão\" usa o cadastro TVexaDMPATBEMDOCUMENTOFISCAL (PATBEMCOMP), que não está no catálogo de "
         "consultas."},
        {"sem a visão", Definicao("Tabela", {{QStringLiteral("TVexaDMPATBEMDOCUMENTOFISCAL")}},
                                  {{0, QStringLiteral("CODIGOBEM")}}),
         "A consulta \"Tabela\" usa o cadastro TVexaDMPATBEMDOCUMENTOFISCAL, que não está no catálogo de consultas."},
        {"coluna que a tabela não tem",
         Definicao("Coluna", {{QStringLiteral("TVexaDMPATBEM")}}, {{0, QStringLiteral("SENHAHASH")}}),
         "A consulta usa a coluna PATBEM.SENHAHASH, que não existe mais."},
    };
    TnDPConfiguradorConsultaPersonalizada *dm = Designer();
    for (const auto &c : casos) {
        SCOPED_TRACE(c.Caso);
        // The saving itself succeeds, since the refusal only happens when the query is run or
        // saved from the designer.
        const qint64 codigo = Salvar(c.Definicao);
        const auto r = ExecutarPorNome(QStringLiteral("TVexaDPConsultaPersonalizada"),
                                       {{QStringLiteral("pConsulta"), QString::number(codigo)}});
        EXPECT_EQ(r.Status, 1);
        EXPECT_TRUE(r.Mensagens.contains(QString::fromUtf8(c.Erro))) << r.Mensagens.toStdString();
        // No run's messages may contain the text of the stored password hashes.
        EXPECT_FALSE(r.Mensagens.contains(QStringLiteral("PBKDF2"))) << r.Mensagens.toStdString();
        dm->AFormConfig->Definicao = c.Definicao;
        // The designer refuses to save the same definition, with exactly the same message the run
        // gave.
        EXPECT_EQ(ErroDe([&] { dm->AFormConfig->Salvar(); }).Mensagem.toStdString(), c.Erro);
    }
}

// Under the job executor a saved query is run with the right of its own menu
// entry, as the desktop runs it.
TEST_F(ConsultaPersonalizada, DireitoDaAcaoDaConsultaSalva)
{
    // A second copy of the demo's query is saved; the last case runs it by its new code.
    const qint64 outra = Salvar(BensPorFornecedor());
    // Both users are active and not administrators, so a query runs only if the user has the right
    // of its action.
    Inserir("USUARIO", {"CODIGOUSUARIO", "NOMEUSUARIO", "ADMINISTRADOR", "ATIVO"},
            {{60, "consulta", "0", "1"}, {61, "outro", "0", "1"}});
    // User 60 gets the right named after query 1's menu action only.
    Inserir("USUARIODIREITO", {{"CODIGOUSUARIO", 60}, {"NOMEACAO", "actTVexaDPConsultaPersonalizada_1"}});
    const struct {
        const char *Usuario;
        const char *Consulta;
        int Status;
    } casos[] = {
        {"consulta", "1", 0},
        {"consulta", "01", 1},
        {"outro", "1", 1},
        {"consulta", "", 1},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(std::string(c.Usuario) + " " + c.Consulta);
        // An empty code stands for the query saved above, which user 60 has no right to run.
        const QString consulta = QLatin1String(c.Consulta).isEmpty() ? QString::number(outra) : QLatin1String(c.Consulta);
        const auto r = ExecutarPorNome(QStringLiteral("TVexaDPConsultaPersonalizada"),
                                       {{QStringLiteral("pConsulta"), consulta}}, QLatin1String(c.Usuario));
        EXPECT_EQ(r.Status, c.Status) << r.Erro.toStdString() << r.Mensagens.toStdString();
        // Every refused case carries the same error, naming the user and the runner's class.
        if (c.Status != 0)
            EXPECT_EQ(r.Erro, QStringLiteral("O usuário %1 não tem direito de executar TVexaDPConsultaPersonalizada.")
                                  .arg(QLatin1String(c.Usuario)));
    }
}

} // namespace
