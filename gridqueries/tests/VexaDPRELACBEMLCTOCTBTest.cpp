// The link of corporate entries to assets: the entries listed ('LS' of the
// branch and period, an account on either side), the asset checked against the
// entry's company, the marks of changed rows, the save (delete then insert, all
// or nothing, the marks kept when it fails), the cancel, the question on a run
// or on closing with changes not saved, the refusal under the job executor,
// and the form, whose save keeps the user's columns and their total in view.

#include "DigitarGrade.h"
#include "Ndireito.h"
#include "NesquemaAdministrador.h"
#include "Nmodos.h"
#include "Nprocesso.h"
#include "Nutilform.h"
#include "Nutilformprocesso.h"
#include "TnClientDataSet.h"
#include "TnField.h"
#include "TnFrmPowerParamCxGrid.h"
#include "TnGerentecxGrid.h"
#include "TnGradeDataSet.h"
#include "TnPowerParam.h"
#include "TnProgresso.h"
#include "VexaDPRELACBEMLCTOCTB_U.h"
#include "VexaTestBens.h"
#include "VexaTestEsquema.h"
#include "VexaTestProcesso.h"
#include "VexaTestRespostas.h"

#include <QAction>
#include <QApplication>
#include <QTableView>
#include <QTest>
#include <QToolBar>

#include <gtest/gtest.h>

namespace
{

using namespace VexaTest;

const QString Pergunta = QStringLiteral("Existem alterações pendentes. Deseja gravar as mesmas?");
const QString Invalido =
    QStringLiteral("Código do Bem inválido! Informe um código válido ou selecione um através da consulta");

// The process run as the desktop runs it, on branch 1 in January 2026.
struct TRelacionamento {
    TnDMPtr Dm = Nutilform::CriarDMNovo(QStringLiteral("TVexaDPRELACBEMLCTOCTB"));
    TVexaDPRELACBEMLCTOCTB &P() const { return *qobject_cast<TVexaDPRELACBEMLCTOCTB *>(Dm.get()); }
    TnClientDataSet &Ds() const { return *P().cdsLctoCtb(); }

    explicit TRelacionamento(const QString &subConta = QString(), const QString &dataFinal = QStringLiteral("31/01/2026"))
    {
        Rodar(subConta, dataFinal);
    }
    bool Rodar(const QString &subConta, const QString &dataFinal)
    {
        for (const auto &[alias, valor] :
             {std::pair{"pCodigoEmpresa", QStringLiteral("1")}, std::pair{"pCodigoEstab", QStringLiteral("1")},
              std::pair{"pDataInicial", QStringLiteral("01/01/2026")}, std::pair{"pDataFinal", dataFinal},
              std::pair{"pSubConta", subConta}})
            P().Param(QLatin1String(alias))->SetAsString(valor);
        return Nprocesso::ExecutarProcesso(P());
    }
    // Each row: entry key, asset, and "*" when marked.
    QString Grade() const
    {
        QStringList linhas;
        for (Ds().First(); !Ds().Eof(); Ds().Next())
            linhas << QStringLiteral("%1:%2%3")
                          .arg(Ds().FieldByName(QStringLiteral("ChaveLctoCtb"))->AsLargeInt())
                          .arg(Texto(Ds().FieldByName(QStringLiteral("CodigoBem"))->Value()))
                          .arg(Ds().FieldByName(QStringLiteral("Alterado"))->AsInteger() == 1 ? "*" : "");
        return linhas.join(QLatin1Char(' '));
    }
    // Types the asset of an entry (0: clears it) and posts; the refusal, if any.
    QString Ligar(qint64 chave, qint64 bem, bool postar = true) const
    {
        if (!Ds().Locate(QStringLiteral("ChaveLctoCtb"), chave))
            return QStringLiteral("sem o lançamento");
        const QString erro = ErroDe([&] {
                                 Ds().Edit();
                                 if (bem)
                                     Ds().FieldByName(QStringLiteral("CodigoBem"))->SetAsLargeInt(bem);
                                 else
                                     Ds().FieldByName(QStringLiteral("CodigoBem"))->Clear();
                                 if (postar)
                                     Ds().Post();
                             }).Mensagem;
        if (!erro.isEmpty() && Ds().State() != dsBrowse)
            Ds().Cancel();
        return erro;
    }
    QString Gravar() const { return ErroDe([&] { P().actGravarExecute(nullptr); }).Mensagem; }
};

const QString Ligacoes = QStringLiteral("select CODIGOEMPRESA, CHAVELCTOCTB, CODIGOBEM from PATRELACBEMLCTOCTB order by 1, 2");

class RelacionamentoBemLancamento : public TesteEsquema
{
protected:
    void SetUp() override
    {
        TesteEsquema::SetUp();
        Inserir("EMPRESA", {"CODIGOEMPRESA", "NOMEEMPRESA"}, {{1, "Um"}, {2, "Dois"}});
        Inserir("ESTAB", {"CODIGOEMPRESA", "CODIGOESTAB"}, {{1, 1}, {1, 2}, {2, 1}});
        TBemTeste(1, {{"DESCRISAO", "Torno"}});
        TBemTeste(2, {{"DESCRISAO", "Prensa"}});
        TBemTeste(3, {{"CODIGOEMPRESA", 2}, {"NUMEROBEM", 1}, {"DESCRISAO", "Outra empresa"}});
        // key, company, branch, date, kind, debit, credit
        Inserir("LCTOCTB",
                {"CHAVELCTOCTB", "CODIGOEMPRESA", "CODIGOESTAB", "DATALCTOCTB", "TIPOLANCAMENTO", "CONTACTBDEB",
                 "CONTACTBCRED", "TRANSCTB", "VALORLCTOCTB"},
                {{1, 1, 1, D(10, 1, 2026), "LS", 501, 301, 1, 100.5},
                 {2, 1, 1, D(20, 1, 2026), "LS", 502, 302, 2, 200},
                 {3, 1, 1, D(15, 1, 2026), "LN", 501, 301, 3, 300},
                 {4, 1, 2, D(15, 1, 2026), "LS", 501, 301, 4, 400},
                 {5, 1, 1, D(5, 2, 2026), "LS", 501, 301, 5, 500},
                 {6, 1, 1, D(31, 1, 2026), "LS", 601, 301, 6, 600},
                 {7, 2, 1, D(15, 1, 2026), "LS", 501, 301, 7, 700}});
        Inserir("PATRELACBEMLCTOCTB", {"CODIGOEMPRESA", "CHAVELCTOCTB", "CODIGOBEM"}, {{1, 2, 2}, {2, 7, 3}});
    }
};

TEST_F(RelacionamentoBemLancamento, ListaOsSocietariosDaFilialEPeriodoComUmaContaDeUmLado)
{
    struct TCaso {
        const char *SubConta;
        const char *Esperado;
    };
    for (const TCaso &c : {TCaso{"", "1:null 2:2 6:null"},
                           // On the debit or on the credit.
                           TCaso{"502", "2:2"}, TCaso{"301", "1:null 6:null"}, TCaso{"601;302", "2:2 6:null"},
                           TCaso{"999", ""}}) {
        TRelacionamento t(QString::fromUtf8(c.SubConta));
        EXPECT_EQ(t.Grade(), QString::fromUtf8(c.Esperado)) << c.SubConta;
        EXPECT_FALSE(t.P().TemAlteracao());
    }
    TRelacionamento t;
    ConferirTexto(QStringLiteral("esperado/relacionamento-bem-lancamento/cdsLctoCtb.txt"), TextoDataSet(&t.Ds()));
}

TEST_F(RelacionamentoBemLancamento, BemDeveSerDaEmpresaDoLancamento)
{
    TRelacionamento t;
    for (const auto &[bem, erro] : {std::pair{qint64(3), Invalido}, std::pair{qint64(99), Invalido}})
        EXPECT_EQ(t.Ligar(1, bem), erro) << bem;
    EXPECT_EQ(ErroDe([&] {
                  t.Ds().Edit();
                  t.Ds().FieldByName(QStringLiteral("CodigoBem"))->SetAsLargeInt(3);
                  t.Ds().Post();
              }),
              Erro(Invalido, QStringLiteral("CodigoBem")));
    t.Ds().Cancel();
    EXPECT_FALSE(t.P().TemAlteracao());
    EXPECT_EQ(t.Grade(), "1:null 2:2 6:null");
}

TEST_F(RelacionamentoBemLancamento, MarcaSegueOBemGravadoEGravarExcluiEInclui)
{
    TRelacionamento t;
    EXPECT_EQ(t.Ligar(1, 1), "");
    EXPECT_EQ(t.Ligar(2, 0), "");
    EXPECT_EQ(t.Ligar(6, 1), "");
    EXPECT_EQ(t.Ligar(6, 0), "");
    EXPECT_TRUE(t.P().TemAlteracao());
    EXPECT_EQ(t.Grade(), "1:1* 2:null* 6:null");
    EXPECT_EQ(TVexaDPRELACBEMLCTOCTB::EstiloLinha(&t.Ds()), elNormal);
    t.Ds().First();
    EXPECT_EQ(TVexaDPRELACBEMLCTOCTB::EstiloLinha(&t.Ds()), elAlterado);

    // A row being edited is only posted, with its check.
    EXPECT_EQ(t.Ligar(6, 3, false), "");
    EXPECT_EQ(t.Gravar(), Invalido);
    t.Ds().Cancel();
    EXPECT_EQ(t.Ligar(6, 2, false), "");
    EXPECT_EQ(t.Gravar(), "");
    EXPECT_EQ(Linhas(Ligacoes), "1|2|2\n2|7|3");
    EXPECT_EQ(t.Grade(), "1:1* 2:null* 6:2*");

    EXPECT_EQ(t.Gravar(), "");
    EXPECT_FALSE(t.P().TemAlteracao());
    EXPECT_EQ(Linhas(Ligacoes), "1|1|1\n1|6|2\n2|7|3");
    EXPECT_EQ(t.Grade(), "1:1 2:null 6:2");
    // The saved asset is the one a change is compared with.
    EXPECT_EQ(t.Ligar(1, 2), "");
    EXPECT_EQ(t.Ligar(1, 1), "");
    EXPECT_EQ(t.Grade(), "1:1 2:null 6:2");

    // Nothing changed: nothing written, nothing pending.
    EXPECT_EQ(t.Gravar(), "");
    EXPECT_FALSE(t.P().TemAlteracao());
    EXPECT_EQ(Linhas(Ligacoes), "1|1|1\n1|6|2\n2|7|3");
}

TEST_F(RelacionamentoBemLancamento, GravacaoQueFalhaNaoGravaNadaEMantemAsMarcas)
{
    TRelacionamento t;
    EXPECT_EQ(t.Ligar(2, 0), "");
    EXPECT_EQ(t.Ligar(6, 1), "");
    // The links' table refuses every insert: the deletion before it goes too.
    Sql("drop table PATRELACBEMLCTOCTB");
    Sql("create table PATRELACBEMLCTOCTB (CODIGOEMPRESA smallint not null, CHAVELCTOCTB bigint not null, "
        "CODIGOBEM bigint not null, OUTRA integer not null)");
    Sql("insert into PATRELACBEMLCTOCTB values (1, 2, 2, 0)");
    const QString erro = t.Gravar();
    EXPECT_TRUE(erro.startsWith(
        QStringLiteral("Ocorreu um erro ao tentar gravar as alterações no banco de dados: \n")))
        << erro.toStdString();
    EXPECT_EQ(Linhas("select CODIGOEMPRESA, CHAVELCTOCTB, CODIGOBEM from PATRELACBEMLCTOCTB"), "1|2|2");
    EXPECT_TRUE(t.P().TemAlteracao());
    EXPECT_EQ(t.Grade(), "1:null 2:null* 6:1*");
}

TEST_F(RelacionamentoBemLancamento, CancelarRecarregaEPerguntaAoRodarOuFecharComAlteracoes)
{
    TRelacionamento t;
    EXPECT_EQ(t.Ligar(1, 1), "");
    t.P().actCancelarExecute(nullptr);
    EXPECT_FALSE(t.P().TemAlteracao());
    EXPECT_EQ(t.Grade(), "1:null 2:2 6:null");

    // "Cancelar" on a run: nothing happens.
    EXPECT_EQ(t.Ligar(1, 1), "");
    {
        Respostas r;
        r.Esperar(Pergunta, 2);
        EXPECT_TRUE(t.Rodar(QString(), QStringLiteral("28/02/2026")));
    }
    EXPECT_EQ(t.Grade(), "1:1* 2:2 6:null");
    EXPECT_EQ(Linhas(Ligacoes), "1|2|2\n2|7|3");
    // "Sim": saved, on the selection shown.
    {
        Respostas r;
        r.Esperar(Pergunta, 0);
        EXPECT_TRUE(t.Rodar(QString(), QStringLiteral("28/02/2026")));
    }
    EXPECT_EQ(t.Grade(), "1:1 2:2 6:null");
    EXPECT_EQ(Linhas(Ligacoes), "1|1|1\n1|2|2\n2|7|3");
    // "Não": the changes go, the new selection is read.
    EXPECT_EQ(t.Ligar(6, 2), "");
    {
        Respostas r;
        r.Esperar(Pergunta, 1);
        EXPECT_TRUE(t.Rodar(QString(), QStringLiteral("28/02/2026")));
    }
    EXPECT_EQ(t.Grade(), "1:1 2:2 5:null 6:null");
    EXPECT_FALSE(t.P().TemAlteracao());

    // Closing: without changes no question; then "Cancelar" keeps the form,
    // "Não" closes without saving, "Sim" saves and closes.
    EXPECT_TRUE(t.P().PodeFechar());
    for (const auto &[resposta, fecha, ligacoes] :
         {std::tuple{2, false, "1|1|1\n1|2|2\n2|7|3"}, std::tuple{1, true, "1|1|1\n1|2|2\n2|7|3"},
          std::tuple{0, true, "1|1|1\n1|2|2\n1|5|2\n2|7|3"}}) {
        EXPECT_EQ(t.Ligar(5, 2), "");
        Respostas r;
        r.Esperar(Pergunta, resposta);
        EXPECT_EQ(t.P().PodeFechar(), fecha) << resposta;
        EXPECT_EQ(Linhas(Ligacoes), ligacoes) << resposta;
    }
}

TEST_F(RelacionamentoBemLancamento, BemMostradoComADescricaoEDigitadoPeloCodigo)
{
    TnGravacaoProgresso gravacao;
    TRelacionamento t;
    TnField *bem = t.Ds().FieldByName(QStringLiteral("CodigoBem"));
    const auto mostrado = [&](qint64 chave) {
        t.Ds().Locate(QStringLiteral("ChaveLctoCtb"), chave);
        return bem->DisplayText();
    };
    EXPECT_EQ(mostrado(2), "2 - Prensa");
    EXPECT_EQ(mostrado(1), "");
    // The text shown, typed back, and a bare code both give the code.
    for (const auto &[texto, esperado] : {std::pair{"1 - Torno", "1 - Torno"}, std::pair{" 2 ", "2 - Prensa"},
                                          std::pair{"", ""}}) {
        t.Ds().Locate(QStringLiteral("ChaveLctoCtb"), 1);
        t.Ds().Edit();
        bem->SetText(QString::fromUtf8(texto));
        t.Ds().Post();
        EXPECT_EQ(bem->DisplayText(), QString::fromUtf8(esperado)) << texto;
    }
    EXPECT_EQ(t.Gravar(), "");
    EXPECT_TRUE(gravacao.Eventos().contains(QStringLiteral("MostrarSimples: Carregando Lançamentos...")))
        << gravacao.Eventos().join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(gravacao.Eventos().contains(QStringLiteral("MostrarSimples: Gravando Relacionamentos...")));
}

TEST_F(RelacionamentoBemLancamento, NoExecutorConfereOPainelENaoGrava)
{
    NesquemaAdministrador::CriarAdministrador(Conexao(), QStringLiteral("relac"), QStringLiteral("s3nha-Rel"));
    const TParametros base = {{QStringLiteral("pCodigoEmpresa"), QStringLiteral("1")},
                              {QStringLiteral("pCodigoEstab"), QStringLiteral("1")},
                              {QStringLiteral("pDataInicial"), QStringLiteral("01/01/2026")}};
    // The panel's checks, by name without the job executor.
    const auto x = ExecutarPorNome(QStringLiteral("TVexaDPRELACBEMLCTOCTB"),
                                   base + TParametros{{QStringLiteral("pDataFinal"), QStringLiteral("x")}},
                                   QStringLiteral("relac"));
    EXPECT_NE(x.Status, 0);
    EXPECT_TRUE(QString(x.Erro + x.Mensagens).contains(QStringLiteral("Data Final"))) << QString(x.Erro + x.Mensagens).toStdString();
    // The job executor refuses the run before anything is read.
    Nmodos::TnGuardaModos guarda;
    Nmodos::DefinirModo(QStringLiteral("jobs"));
    const auto r = ExecutarPorNome(QStringLiteral("TVexaDPRELACBEMLCTOCTB"),
                                   base + TParametros{{QStringLiteral("pDataFinal"), QStringLiteral("31/01/2026")}},
                                   QStringLiteral("relac"));
    EXPECT_EQ(r.Status, 2);
    EXPECT_EQ(r.Erro, QStringLiteral("Processo interativo: use o desktop."));
    EXPECT_EQ(qobject_cast<TVexaDPRELACBEMLCTOCTB *>(r.Dm.get())->cdsLctoCtb()->RecordCount(), 0);
    EXPECT_EQ(Linhas(Ligacoes), "1|2|2\n2|7|3");
}

TEST_F(RelacionamentoBemLancamento, GravarNaTelaMantemAColunaDoUsuarioEOTotalAVista)
{
    TRelacionamento t;
    std::unique_ptr<TnFrmPowerParamCxGrid> form(
        qobject_cast<TnFrmPowerParamCxGrid *>(Nutilformprocesso::CriarFormProcesso(&t.P())));
    ASSERT_NE(form, nullptr);
    // Narrower than the columns: the asset and the value are reached by scrolling.
    form->resize(600, 500);
    form->show();
    ASSERT_TRUE(form->Executar());
    TnDetalhecxGrid *view = t.P().GetGerenteGrid()->ActiveView();
    QTableView *g = form->Grade(view);
    TnGradeDataSet *m = form->Modelo(view);
    auto *rodape = g->parentWidget()->findChild<QTableView *>(QStringLiteral("nDBGridTotal"));
    ASSERT_NE(rodape, nullptr);
    const int bem = int(m->Campos().indexOf(QStringLiteral("CodigoBem")));
    // The totals row as the user reads it: the texts of its cells in view.
    const auto rodapeAVista = [&] {
        QApplication::processEvents();
        QStringList textos;
        for (int c = 0; c < rodape->model()->columnCount(); ++c) {
            const int x = rodape->columnViewportPosition(c);
            if (x + rodape->columnWidth(c) > 0 && x < rodape->viewport()->width())
                textos << rodape->model()->index(0, c).data().toString();
        }
        return textos.join(QLatin1Char('|')).toStdString();
    };
    const auto clicarNoBem = [&](int linha) {
        g->scrollTo(m->index(linha, bem));
        QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, g->visualRect(m->index(linha, bem)).center());
        QApplication::processEvents();
    };
    QWidget *gravar = form->findChild<QToolBar *>()->widgetForAction(form->Acao(QStringLiteral("actGravar")));
    ASSERT_NE(gravar, nullptr);

    clicarNoBem(0);
    const std::string aVista = rodapeAVista();
    EXPECT_NE(aVista.find("900,50"), std::string::npos) << aVista;
    // A link typed and saved, then a save with nothing pending: each from the
    // cell the user stands on.
    for (const char *digitado : {"1", ""}) {
        if (*digitado)
            DigitarNaGrade(g, QString::fromUtf8(digitado));
        clicarNoBem(0);
        QTest::mouseClick(gravar, Qt::LeftButton);
        EXPECT_EQ(g->currentIndex().column(), bem) << digitado;
        EXPECT_EQ(rodapeAVista(), aVista) << digitado;
    }
    EXPECT_EQ(Linhas(Ligacoes), "1|1|1\n1|2|2\n2|7|3");
    EXPECT_FALSE(t.P().TemAlteracao());
}

} // namespace
