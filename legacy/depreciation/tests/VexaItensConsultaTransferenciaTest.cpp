// The item transfer queries and the merged items query on small seeded rows:
// chains of account transfers loaded back before the period, two chains from
// one item, locations and cost centres exchanged back and forth, remainders
// and filters, the node selection, no transfers; the merges with their
// sources chosen by their own dates. Run by class name, as vexa-job runs them.

#include "Nmodos.h"
#include "Npacotes.h"
#include "TnArvore.h"
#include "TnClientDataSet.h"
#include "TnField.h"
#include "VexaDPConsultaAglutinado_U.h"
#include "VexaDPConsultaTransferencia_U.h"
#include "VexaTestBens.h"
#include "VexaTestEsquema.h"
#include "VexaTestKit.h"
#include "VexaTestProcesso.h"
#include "VexaTestProcessosDemo.h"

#include <gtest/gtest.h>

using namespace VexaTest;

namespace {

// The tree as text: one line per node, two blanks per level.
QString Arvore(const TnArvoreTreeView &a)
{
    QString texto;
    std::function<void(const TnNoArvore *)> escrever = [&](const TnNoArvore *no) {
        texto += QString(no->Level() * 2, QLatin1Char(' ')) + no->Text + QLatin1Char('\n');
        for (const TnNoArvore *f : no->Filhos)
            escrever(f);
    };
    for (const TnNoArvore *r : a.Raizes())
        escrever(r);
    return texto;
}

class ConsultaTransferencia : public TesteEsquema {
protected:
    void SetUp() override
    {
        Npacotes::CarregarPacote(QStringLiteral("VexaPk"));
        TesteEsquema::SetUp();
        Inserir("EMPRESA", {"CODIGOEMPRESA", "NOMEEMPRESA"}, {{1, "Metalúrgica"}});
        Inserir("ESTAB", {"CODIGOEMPRESA", "CODIGOESTAB", "NOMEESTAB", "APELIDOESTAB"},
                {{1, 1, "Matriz", "MATRIZ"}, {1, 2, "Filial Sul", "SUL"}});
        Inserir("PLANOESPEC", {"CODIGOEMPRESA", "CONTACTB", "CLASSIFCONTA", "DESCRCONTA", "TIPOCONTA"},
                {{1, 201, "1.2.1", "Máquinas e equipamentos industriais", 2}, {1, 202, "1.2.2", "Veículos", 2}});
        Inserir("LOCALFISICO", {"CODIGOEMPRESA", "CODIGOLOCALFISICO", "CLASSIFLOCALFISICO", "DESCRLOCALFISICO",
                                "TIPOLOCALFISICO"},
                {{1, 5, "1.01", "Galpão", 2}, {1, 7, "1.02", "Oficina", 2}, {1, 9, "1.03", "Depósito", 2}});
        Inserir("CENTROCUSTO", {"CODIGOEMPRESA", "CODIGOCENTROCUSTO", "CLASSIFCENTROCUSTO", "DESCRCENTROCUSTO",
                                "TIPOCENTROCUSTO"},
                {{1, 5, "1.01", "Produção", 2}, {1, 7, "1.02", "Manutenção", 2}, {1, 9, "1.03", "Expedição", 2}});
    }

    // An item of one header of its own (the code), in a branch and account.
    static void Item(qint64 codigo, const QDate &data, const QVariant &origem = NuloInteiro, int tipo = 3,
                     qint64 conta = 201, int estab = 1, const QString &descricao = QString())
    {
        TItemTeste(codigo, {{"DATALCTOPAT", data},
                            {"DESCRPATRIMONIO",
                             descricao.isEmpty() ? QStringLiteral("Item %1").arg(codigo) : descricao}})
            .Alocacao(codigo, {{"CODIGOESTAB", estab}, {"CONTACTB", conta}, {"NUMEROITEM", codigo * 10},
                               {"DATALCTOPAT", data}, {"CODIGOPESSOA", 100 + estab}, {"QUANTIDADE", 1},
                               {"VALORPATRIMONIO", 1000.5}, {"PERCENTENCARGO", 10},
                               {"CODIGOPATRIMONIOOBJCTBORI", origem},
                               {"TIPOENTRADA", origem.isNull() ? NuloInteiro : QVariant(tipo)}});
    }

    // An allocation row of item 1 in both dimensions.
    static void Alocar(qint64 codigo, const QDate &data, const QVariant &origem = NuloInteiro, qint64 item = 1)
    {
        for (const char *tabela : {"PATRIMONIOOBJLFISICO", "PATRIMONIOOBJCCUSTO"}) {
            const bool local = QLatin1String(tabela) == QLatin1String("PATRIMONIOOBJLFISICO");
            Inserir(QLatin1String(tabela),
                    {{"CODIGOEMPRESA", 1}, {"CODIGOPATRIMONIOOBJCTB", item},
                     {local ? "CODIGOLOCALFISICO" : "CODIGOCENTROCUSTO", codigo}, {"DATALCTOPAT", data},
                     {"QUANTIDADE", 1}, {"VALORPATRIMONIO", 1000.5},
                     {local ? "CODIGOLOCALFISICOORIG" : "CODIGOCENTROCUSTOORIG", origem}});
        }
    }

    // The query run by name: the tree as text, and with `tudo` the object list
    // and every grid row.
    static QString Consultado(const QString &classe, const QString &inicio, const QString &fim,
                              const TParametros &outros = {}, bool tudo = true)
    {
        const Nprocesso::TExecucaoPorNome r = ExecutarPorNome(
            classe, TParametros{{"pCodigoEmpresa", "1"}, {"pDataInicial", inicio}, {"pDataFinal", fim}} + outros);
        EXPECT_EQ(r.Status, 0) << r.Erro.toStdString();
        auto *p = qobject_cast<TVexaDPConsultaTransferencia *>(r.Dm.get());
        if (!p)
            return QStringLiteral("(sem processo)");
        QString texto = Arvore(*p->FTreeView);
        if (tudo)
            texto += QStringLiteral("--\n") + TextoDataSet(p->cdsObjeto);
        p->nClientDataSet->CancelRange();
        return texto + QStringLiteral("--\n") + TextoDataSet(p->nClientDataSet);
    }
    static QString Consultar(const QString &classe, const QString &inicio, const QString &fim,
                             const TParametros &outros = {})
    {
        return Consultado(classe, inicio, fim, outros).section(QStringLiteral("--\n"), 0, 0);
    }
};

} // namespace

TEST_F(ConsultaTransferencia, CadeiaDeContasCarregadaAntesDoPeriodo)
{
    // 1 -> 2 -> 3 -> 4; only the last transfer in the period.
    Item(1, D(10, 1, 2025));
    Item(2, D(10, 3, 2025), 1);
    Item(3, D(10, 6, 2025), 2, 3, 202, 2, QStringLiteral("Torno CNC de grande porte com painel digital e acessórios"));
    Item(4, D(10, 2, 2026), 3);
    ConferirTexto(QStringLiteral("esperado/transferencias/cadeia.txt"),
                  Consultado(QStringLiteral("TVexaDPConsultaTransCCtb"), "01/02/2026", "28/02/2026"));
}

TEST_F(ConsultaTransferencia, DuasCadeiasDeUmItem)
{
    // Y(10) to W(11) and to X(12); X later to V(13); W and V in the period, W first.
    Item(10, D(5, 1, 2025));
    Item(12, D(5, 2, 2025), 10);
    Item(11, D(3, 2, 2026), 10);
    Item(13, D(20, 2, 2026), 12);
    EXPECT_EQ(Consultar(QStringLiteral("TVexaDPConsultaTransCCtb"), "01/02/2026", "28/02/2026").toStdString(),
              "10 - 100 - 0 - Item 10\n"
              "  11 - 110 - 0 - Item 11\n"
              "12 - 120 - 0 - Item 12\n"
              "  13 - 130 - 0 - Item 13\n");
}

TEST_F(ConsultaTransferencia, RestosDeBaixaEFiltros)
{
    Item(1, D(10, 1, 2025));
    Item(2, D(10, 2, 2026), 1, 3, 201, 1);
    Item(3, D(11, 2, 2026), 1, 3, 202, 2);
    Item(4, D(12, 2, 2026), 1, 2);   // the remainder of a partial write-off
    const struct {
        TParametros Filtro;
        const char *Arvore;
    } casos[] = {
        {{}, "1 - 10 - 0 - Item 1\n  2 - 20 - 0 - Item 2\n  3 - 30 - 0 - Item 3\n"},
        {{{"pCodigoEstab", " "}, {"pContaCtb", ""}, {"pCodigoPessoa", ""}},
         "1 - 10 - 0 - Item 1\n  2 - 20 - 0 - Item 2\n  3 - 30 - 0 - Item 3\n"},
        {{{"pCodigoEstab", "2"}}, "1 - 10 - 0 - Item 1\n  3 - 30 - 0 - Item 3\n"},
        {{{"pContaCtb", "200..201"}}, "1 - 10 - 0 - Item 1\n  2 - 20 - 0 - Item 2\n"},
        {{{"pCodigoPessoa", "101"}}, "1 - 10 - 0 - Item 1\n  2 - 20 - 0 - Item 2\n"},
    };
    for (const auto &c : casos)
        EXPECT_EQ(Consultar(QStringLiteral("TVexaDPConsultaTransCCtb"), "01/02/2026", "28/02/2026", c.Filtro).toStdString(),
                  c.Arvore)
            << (c.Filtro.isEmpty() ? std::string() : c.Filtro.front().first.toStdString());
}

TEST_F(ConsultaTransferencia, LocaisECentrosQueVaoEVoltam)
{
    // Item 1 in 5, moved to 7, back to 5; then to 9 after the period.
    Item(1, D(10, 1, 2025));
    Alocar(5, D(10, 1, 2025));
    Alocar(7, D(10, 2, 2026), 5);
    Alocar(5, D(20, 2, 2026), 7);
    Alocar(9, D(10, 4, 2026), 5);
    // The period's rows come in no set order: either location may head the
    // other, but the chain ends, each once.
    for (const char *classe : {"TVexaDPConsultaTransLFisico", "TVexaDPConsultaTransCCusto"}) {
        const QString arvore = Consultar(QLatin1String(classe), "01/02/2026", "28/02/2026");
        EXPECT_TRUE(arvore == QStringLiteral("7 - 10 - 0 - Item 1\n  5 - 10 - 0 - Item 1\n")
                    || arvore == QStringLiteral("5 - 10 - 0 - Item 1\n  7 - 10 - 0 - Item 1\n"))
            << classe << "\n" << arvore.toStdString();
    }
    // Each object shows the row of its latest transfer received up to the final date.
    ConferirTexto(QStringLiteral("esperado/transferencias/locais.txt"),
                  Consultado(QStringLiteral("TVexaDPConsultaTransLFisico"), "01/02/2026", "28/02/2026", {}, false));
}

TEST_F(ConsultaTransferencia, SelecaoDeNoMostraSuaLinha)
{
    Item(1, D(10, 1, 2025));
    Item(2, D(10, 2, 2026), 1);
    Item(3, D(11, 2, 2026), 2);
    const Nprocesso::TExecucaoPorNome r = ExecutarPorNome(
        QStringLiteral("TVexaDPConsultaTransCCtb"),
        {{"pCodigoEmpresa", "1"}, {"pDataInicial", "01/02/2026"}, {"pDataFinal", "28/02/2026"}});
    auto *p = qobject_cast<TVexaDPConsultaTransferencia *>(r.Dm.get());
    ASSERT_TRUE(p);
    const auto codigos = [p] {
        QStringList c;
        for (p->nClientDataSet->First(); !p->nClientDataSet->Eof(); p->nClientDataSet->Next())
            c << p->nClientDataSet->FieldByName(QStringLiteral("CodigoPatrimonioObjCtb"))->AsString();
        return c.join(QLatin1Char(','));
    };
    EXPECT_EQ(codigos(), QStringLiteral("1"));   // the first node after the run
    TnArvoreTreeView &a = *p->FTreeView;
    TnNoArvore *terceiro = a.Raizes().front()->Filhos.front()->Filhos.front();
    a.Selecionar(terceiro);
    EXPECT_EQ(codigos(), QStringLiteral("3"));
    // The whole-tree commands leave the grid alone; "Encolher" closes a node and all below it.
    a.ExecutarComando(QStringLiteral("Expandir Todos"));
    EXPECT_EQ(codigos(), QStringLiteral("3"));
    a.Selecionar(a.Raizes().front());
    a.ExecutarComando(QStringLiteral("Encolher"));
    EXPECT_FALSE(a.Raizes().front()->Expanded);
    EXPECT_FALSE(a.Raizes().front()->Filhos.front()->Expanded);
    // A node without a loaded row shows an empty grid.
    TnNoArvore *solto = a.Adicionar(nullptr, QStringLiteral("obj99"), 99);
    a.Selecionar(solto);
    EXPECT_EQ(codigos(), QString());
}

TEST_F(ConsultaTransferencia, SemTransferenciasNoPeriodo)
{
    Nmodos::TnGuardaModos guarda;
    Nmodos::DefinirModo(QStringLiteral("jobs"));
    Item(1, D(10, 1, 2025));
    Item(2, D(10, 3, 2025), 1);
    ConferirExecucao(QStringLiteral("esperado/transferencias/vazia"), QStringLiteral("TVexaDPConsultaTransCCtb"),
                     {{"pCodigoEmpresa", "1"}, {"pDataInicial", "01/02/2026"}, {"pDataFinal", "28/02/2026"}},
                     {"nClientDataSet"});
}

namespace {

class ConsultaAglutinado : public ConsultaTransferencia {
protected:
    static void Aglutinar(qint64 aglutinado, const QList<qint64> &fontes)
    {
        for (qint64 f : fontes)
            Inserir("PATRIMONIOOBJGRUPO",
                    {{"CODIGOEMPRESA", 1}, {"CODIGOPATRIMONIOOBJCTB", aglutinado}, {"CODIGOPATRIMONIOOBJCTBORI", f}});
    }

    // Each merged item, then its sources indented.
    static QString Aglutinacoes(const Nprocesso::TExecucaoPorNome &r)
    {
        auto *p = qobject_cast<TVexaDPConsultaAglutinado *>(r.Dm.get());
        if (!p)
            return QStringLiteral("(sem processo)");
        const auto linha = [](TnClientDataSet *ds) {
            QStringList v;
            for (int i = 0; i < 8; ++i)
                v << Texto(ds->Fields(i)->AsVariant());
            return v.join(QLatin1Char('|'));
        };
        QString texto;
        for (p->nClientDataSet->First(); !p->nClientDataSet->Eof(); p->nClientDataSet->Next()) {
            texto += linha(p->nClientDataSet) + QLatin1Char('\n');
            for (p->cdsDetalhe->First(); !p->cdsDetalhe->Eof(); p->cdsDetalhe->Next())
                texto += QStringLiteral("  ") + linha(p->cdsDetalhe) + QLatin1Char('\n');
        }
        return texto;
    }
};

} // namespace

TEST_F(ConsultaAglutinado, FontesPelaPropriaData)
{
    // Merge 20 of sources 21, 22, 23 and 24 (24 launched before the period);
    // merge 30, outside the period, of source 31, launched inside it.
    Item(20, D(15, 2, 2026), NuloInteiro, 0, 201, 1,
         QStringLiteral("Linha de montagem completa aglutinada a partir de quatro equipamentos"));
    Item(21, D(2, 1, 2026), NuloInteiro, 0, 202);
    Item(22, D(3, 1, 2026), NuloInteiro, 0, 201, 2);
    Item(23, D(4, 1, 2026));
    Item(24, D(20, 12, 2025));
    Item(30, D(15, 12, 2025));
    Item(31, D(5, 1, 2026));
    Aglutinar(20, {21, 22, 23, 24});
    Aglutinar(30, {31});
    const TParametros periodo{{"pCodigoEmpresa", "1"}, {"pDataInicial", "01/01/2026"}, {"pDataFinal", "28/02/2026"}};
    ConferirTexto(QStringLiteral("esperado/aglutinados/periodo.txt"),
                  Aglutinacoes(ExecutarPorNome(QStringLiteral("TVexaDPConsultaAglutinado"), periodo)));
    // The filters choose the sources by their own branch and account too.
    ConferirTexto(QStringLiteral("esperado/aglutinados/filial.txt"),
                  Aglutinacoes(ExecutarPorNome(QStringLiteral("TVexaDPConsultaAglutinado"),
                                               periodo + TParametros{{"pCodigoEstab", "1"}, {"pContaCtb", "201"}})));
    // Nothing in the range: empty, without a message.
    ConferirExecucao(QStringLiteral("esperado/aglutinados/vazia"), QStringLiteral("TVexaDPConsultaAglutinado"),
                     {{"pCodigoEmpresa", "1"}, {"pDataInicial", "01/01/2027"}, {"pDataFinal", "31/01/2027"}},
                     {"nClientDataSet"});
}

namespace {

class ConsultasItensDemo : public TesteProcessosDemo {
protected:
    ConsultasItensDemo() : TesteProcessosDemo({"VexaPkPb", "VexaPk"}) {}
};

const TParametros TodoODemo{{"pCodigoEmpresa", "1"}, {"pDataInicial", "01/01/2000"}, {"pDataFinal", "31/12/2030"}};

} // namespace

// The demo's account transfer of item 2 (into items 41 and 42) and its merge of
// items 43 and 44 into item 45, once the demo holds them.
TEST_F(ConsultasItensDemo, TransferenciaEAglutinacaoDoDemo)
{
    if (Valor("select count(*) from PATRIMONIOOBJCTB where CODIGOEMPRESA = 1 and CODIGOPATRIMONIOOBJCTB = 45").toInt() == 0)
        GTEST_SKIP() << "o demo ainda não tem as transferências e a aglutinação dos itens";
    {
        const Nprocesso::TExecucaoPorNome r = ExecutarPorNome(QStringLiteral("TVexaDPConsultaTransCCtb"), TodoODemo);
        ASSERT_EQ(r.Status, 0) << r.Erro.toStdString();
        const TnArvoreTreeView &a = *qobject_cast<TVexaDPConsultaTransferencia *>(r.Dm.get())->FTreeView;
        QList<qint64> filhos;
        for (int i = 0; i < a.Count(); ++i)
            if (a.Item(i)->OrdemIndex == 2)
                for (const TnNoArvore *f : a.Item(i)->Filhos)
                    filhos << f->OrdemIndex;
        EXPECT_EQ(filhos, QList<qint64>({41, 42}));
    }
    const Nprocesso::TExecucaoPorNome r = ExecutarPorNome(QStringLiteral("TVexaDPConsultaAglutinado"), TodoODemo);
    ASSERT_EQ(r.Status, 0) << r.Erro.toStdString();
    auto *p = qobject_cast<TVexaDPConsultaAglutinado *>(r.Dm.get());
    ASSERT_TRUE(p->nClientDataSet->FindKey({45.0}));
    QStringList fontes;
    for (p->cdsDetalhe->First(); !p->cdsDetalhe->Eof(); p->cdsDetalhe->Next())
        fontes << p->cdsDetalhe->FieldByName(QStringLiteral("CodigoPatrimonioObjCtb"))->AsString();
    EXPECT_EQ(fontes.join(QLatin1Char(',')), QStringLiteral("43,44"));
}
