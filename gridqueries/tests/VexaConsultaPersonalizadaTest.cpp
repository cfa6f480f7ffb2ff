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
#include "TnDPConsultaPersonalizada.h"
#include "VexaConstrutorConsultaPersonalizada_U.h"
#include "VexaTestEsquema.h"
#include "VexaTestProcesso.h"

#include <gtest/gtest.h>

namespace
{

using namespace VexaTest;

const QString Configurador = QStringLiteral("TVexaDPConfiguradorConsultaPersonalizada");

class ConsultaPersonalizada : public TesteEsquemaDemo
{
protected:
    void SetUp() override
    {
        for (const char *pacote : {"VexaPkPb", "VexaPk", "VexaPkDevExpress"})
            Npacotes::CarregarPacote(QLatin1String(pacote));
        TesteEsquemaDemo::SetUp();
    }
    void TearDown() override
    {
        Nutilform::DestruirTodosDM();
        TesteEsquemaDemo::TearDown();
    }
    // The designer configured as its form does it.
    static TnDPConfiguradorConsultaPersonalizada *Designer()
    {
        auto *dm = qobject_cast<TnDPConfiguradorConsultaPersonalizada *>(Nutilform::CriarDM(Configurador));
        dm->AntesConfigurar(nullptr);
        dm->DepoisConfigurar(nullptr);
        return dm;
    }
    // Documents, assets and persons: the demo's saved query.
    static TnDefinicaoConsulta BensPorFornecedor()
    {
        TnDefinicaoConsulta d;
        d.Nome = QStringLiteral("Bens por fornecedor");
        d.Tabelas = {{QStringLiteral("TVexaDMPATBEMDOCUMENTOFISCAL"), QStringLiteral("Cadastro"),
                      QStringLiteral("PATBEMDOCUMENTOFISCALCOMP")},
                     {QStringLiteral("TVexaDMPATBEM")},
                     {QStringLiteral("TCorvoDMPessoa")}};
        d.Colunas = {{1, QStringLiteral("codigobem")}, {1, QStringLiteral("DESCRISAO")}, {0, QStringLiteral("NUMERONF")},
                     {2, QStringLiteral("NOMEPESSOA")}};
        return d;
    }
    static TnSQLConsulta Montar(const TnDefinicaoConsulta &d)
    {
        return TVexaConstrutorConsultaPersonalizada(d).Montar();
    }
};

TEST_F(ConsultaPersonalizada, CatalogoEmDoisGruposNaOrdemESemClassesNaoRegistradas)
{
    TnDPConfiguradorConsultaPersonalizada *dm = Designer();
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
    EXPECT_TRUE(dm->AFormConfig->MontarSQL().SQL.contains(QStringLiteral("left join PESSOA T3 on T3.CODIGOPESSOA = "
                                                                         "T1.CODIGOPESSOA")));
}

TEST_F(ConsultaPersonalizada, SoAsDuasLigacoesDoModuloEntreOsCadastrosDoCatalogo)
{
    QList<TnJuncaoConsulta> juncoes;
    TnDefinicaoConsulta d = BensPorFornecedor();
    TVexaConstrutorConsultaPersonalizada(d).OnIncluirJoinLigacao(juncoes, QStringLiteral("outro tipo"));
    QStringList texto;
    for (const TnJuncaoConsulta &j : juncoes)
        texto << QStringLiteral("%1>%2:%3=%4").arg(j.Dm1, j.Dm2, j.Chaves1.join(';'), j.Chaves2.join(';'));
    EXPECT_EQ(texto, (QStringList{QStringLiteral("TVexaDMPATBEMDOCUMENTOFISCAL>TCorvoDMPessoa:CODIGOPESSOA=CODIGOPESSOA"),
                                  QStringLiteral("TVexaDMPATBEMDOCUMENTOFISCAL>TVexaDMPATBEM:CODIGOBEM=CODIGOBEM")}));
    // Two registers without a link between them (any other pair): refused.
    TnDefinicaoConsulta semLigacao;
    semLigacao.Tabelas = {{QStringLiteral("TVexaDMPATBEM")}, {QStringLiteral("TVexaDMPATREAVALIACAO")}};
    semLigacao.Colunas = {{0, QStringLiteral("CODIGOBEM")}};
    EXPECT_EQ(ErroDe([&] { Montar(semLigacao); }).Mensagem,
              QStringLiteral("A tabela PATREAVALIACAO não tem ligação com as demais tabelas da consulta."));
}

TEST_F(ConsultaPersonalizada, ComandoComNomesDoCatalogoEValoresLigados)
{
    TnDefinicaoConsulta d = BensPorFornecedor();
    d.Filtros = {{1, QStringLiteral("CODIGOBEM"), QStringLiteral("2;10..12")},
                 {2, QStringLiteral("NOMEPESSOA"), {}, QStringLiteral("Máquinas D'Ávila")}};
    const TnSQLConsulta c = Montar(d);
    EXPECT_EQ(c.SQL, QStringLiteral("select T2.CODIGOBEM as CODIGOBEM, T2.DESCRISAO as DESCRISAO, T1.NUMERONF as NUMERONF, "
                                    "T3.NOMEPESSOA as NOMEPESSOA\n"
                                    "  from PATBEMDOCUMENTOFISCALCOMP T1\n"
                                    "  left join PATBEM T2 on T2.CODIGOBEM = T1.CODIGOBEM\n"
                                    "  left join PESSOA T3 on T3.CODIGOPESSOA = T1.CODIGOPESSOA\n"
                                    " where 1 = 1 AND (T2.CODIGOBEM IN (2) OR T2.CODIGOBEM BETWEEN 10 AND 12) "
                                    " and T3.NOMEPESSOA = :P1\n"
                                    " order by 1, 2, 3, 4"));
    EXPECT_EQ(c.Valores, (QVariantList{QStringLiteral("Máquinas D'Ávila")}));
    EXPECT_EQ(c.Colunas, (QStringList{"CODIGOBEM", "DESCRISAO", "NUMERONF", "NOMEPESSOA"}));
    // The statement runs: the quote stays a value.
    EXPECT_NO_THROW(Nutildb::ConsultarSQL(c.SQL, c.Valores));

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
             x.Filtros = {{1, QStringLiteral("CODIGOBEM"), QStringLiteral("1) or (1 = 1")}};
         },
         "Filtro inválido: 1) or (1 = 1"},
    };
    for (const auto &caso : casos) {
        TnDefinicaoConsulta x = BensPorFornecedor();
        caso.Mudar(x);
        EXPECT_EQ(ErroDe([&] { Montar(x); }).Mensagem, QString::fromUtf8(caso.Erro)) << caso.Caso;
    }
}

TEST_F(ConsultaPersonalizada, ConsultaSalvaEhAcaoDoMenuERodaPorNome)
{
    // Saved from the designer, read back as it was.
    TnDPConfiguradorConsultaPersonalizada *dm = Designer();
    dm->AFormConfig->Definicao = BensPorFornecedor();
    dm->AFormConfig->Definicao.Nome = QStringLiteral("Bens de 2 a 12");
    dm->AFormConfig->Definicao.Filtros = {{1, QStringLiteral("CODIGOBEM"), QStringLiteral("2..12")}};
    const qint64 codigo = dm->AFormConfig->Salvar();
    EXPECT_EQ(codigo, 2);
    const TnDefinicaoConsulta lida = NconsultaPersonalizada::Ler(codigo);
    EXPECT_EQ(lida.ParaJson(), dm->AFormConfig->Definicao.ParaJson());
    EXPECT_EQ(lida.Nome, QStringLiteral("Bens de 2 a 12"));

    // Both saved queries are actions opening the module's runner, before the designer's entry.
    TnActionList acoes;
    Nmenu::GerarAcoes(acoes, {}, {12});
    QStringList linhas;
    for (int i = 0; i < acoes.Count(); ++i)
        if (acoes.Items(i)->Category == QStringLiteral("40 Consultas\\10 Consultas Personalizadas"))
            linhas << QStringLiteral("%1|%2|%3|%4")
                          .arg(acoes.Items(i)->Caption, acoes.Items(i)->NomeClasse(),
                               acoes.Items(i)->Opcoes.value(QStringLiteral("Parametros")).toMap().value("pConsulta").toString())
                          .arg(acoes.Items(i)->MenuSeparador);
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
    Nmodos::TnGuardaModos guarda;
    Nmodos::DefinirModo(QStringLiteral("jobs"));
    const auto designer = ExecutarPorNome(Configurador, {});
    EXPECT_NE(designer.Status, 0);
    EXPECT_TRUE(QString(designer.Erro + designer.Mensagens).contains(QStringLiteral("Processo interativo: use o desktop.")));
}

} // namespace
