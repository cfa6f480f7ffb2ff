// The chart-of-accounts remap: the listing and its proposals, the grid's
// refusals, the eleven statements of a remap and their roll-back, the group
// question and the guarded deletion of the group, and the refusal under the job
// executor.

#include "VexaDPTrocarContaCtbPatrimonio_U.h"

#include "Ndireito.h"
#include "NesquemaAdministrador.h"
#include "Nmodos.h"
#include "Npacotes.h"
#include "Nprocesso.h"
#include "Nutilform.h"
#include "SqlExecucao.h"
#include "TnClientDataSet.h"
#include "TnDMClientDataSet.h"
#include "TnField.h"
#include "TnPowerParam.h"
#include "TnProgresso.h"
#include "VexaTestBens.h"
#include "VexaTestEsquema.h"
#include "VexaTestKit.h"
#include "VexaTestProcesso.h"
#include "VexaTestRespostas.h"

#include <atomic>
#include <functional>
#include <gtest/gtest.h>
#include <thread>
#include <utility>

using namespace VexaTest;

namespace
{

// Text the save asks when group 1 is remapped. The tests answer 0 where the group's accounts are
// then deleted, and 1 where no deletion follows.
const QString PerguntaGrupo1 = QStringLiteral("Deseja excluir todas as contas do grupo 1?");

// The process of a company and group, run as the desktop runs it.
struct TTroca {
    // Owns the data module. P() and Ds() reach into it on each call, so any reference they return
    // lives only as long as this TTroca.
    TnDMPtr Dm;
    // Relies on CriarDMNovo having built the class named in the constructor; the cast result is
    // dereferenced as is.
    TVexaDPTrocarContaCtbPatrimonio &P() const { return *qobject_cast<TVexaDPTrocarContaCtbPatrimonio *>(Dm.get()); }
    // The dataset behind the grid. Grade, Ir and Relacionar all move its cursor, so each call
    // changes the current row the others see.
    TnClientDataSet &Ds() const { return *P().nClientDataSet; }

    // Building a TTroca runs the process, so the dataset is filled at once. A second TTroca reads
    // the database afresh, which the roll-back test relies on.
    TTroca(int empresa, int grupo) : Dm(Nutilform::CriarDMNovo(QStringLiteral("TVexaDPTrocarContaCtbPatrimonio")))
    {
        P().Param(QStringLiteral("pCodigoEmpresa"))->SetAsString(QString::number(empresa));
        P().Param(QStringLiteral("pGrupo"))->SetAsString(QString::number(grupo));
        Nprocesso::ExecutarProcesso(P());
    }
    // The rows as the grid shows them: account, description, kind, new account.
    QString Grade() const
    {
        // Walks from the first to the last record, leaving the cursor where the walk ended.
        // Callers reposition with Ir before reading a row.
        QStringList linhas;
        for (Ds().First(); !Ds().Eof(); Ds().Next())
            linhas << QStringLiteral("%1|%2|%3|%4")
                          .arg(Ds().FieldByName(QStringLiteral("ContaCtb"))->AsLargeInt())
                          .arg(Ds().FieldByName(QStringLiteral("DescrConta"))->AsString())
                          .arg(Ds().FieldByName(QStringLiteral("Tipo"))->AsInteger())
                          .arg(Texto(Ds().FieldByName(QStringLiteral("ContaCtbNova"))->Value()));
        // Rows are joined with newlines and have no trailing one. An empty group gives an empty
        // string.
        return linhas.join(QLatin1Char('\n'));
    }
    // Locate by account code. False means the grid holds no such row, which the demo test uses to
    // show that remapped accounts left the group.
    bool Ir(qint64 conta) const { return Ds().Locate(QStringLiteral("ContaCtb"), conta); }
    // Sets (0: clears) the new account of a row; the refusal, if any.
    QString Relacionar(qint64 conta, qint64 nova) const
    {
        // A missing account gets its own text, never an empty one, so it cannot pass for an
        // accepted mapping.
        if (!Ir(conta))
            return QStringLiteral("sem a conta");
        // ErroDe runs the block and keeps the message of what it raised; an empty message means
        // the edit was posted.
        const QString erro = ErroDe([&] {
                                 // Edit, set or clear, then Post. The refusals the tests expect
                                 // surface within this sequence.
                                 Ds().Edit();
                                 if (nova)
                                     Ds().FieldByName(QStringLiteral("ContaCtbNova"))->SetAsLargeInt(nova);
                                 else
                                     Ds().FieldByName(QStringLiteral("ContaCtbNova"))->Clear();
                                 Ds().Post();
                             }).Mensagem;
        // After a refusal the dataset can remain in edit state. Cancelling puts it back in browse,
        // so the refused value is not left pending for the next call or for Gravar.
        if (Ds().State() != dsBrowse)
            Ds().Cancel();
        return erro;
    }
    QString Gravar() const
    {
        // Calls the save action directly with no sender and returns its message, empty on success.
        return ErroDe([&] { P().actGravarExecute(nullptr); }).Mensagem;
    }
};

// Each test gets companies 1 and 2; company 2 holds rows that a remap of company 1 must leave
// alone.
class TrocaConta : public TesteEsquema
{
protected:
    void SetUp() override
    {
        Npacotes::CarregarPacote(QStringLiteral("VexaPk"));
        TesteEsquema::SetUp();
        Inserir("EMPRESA", {"CODIGOEMPRESA", "NOMEEMPRESA"}, {{1, "Um"}, {2, "Dois"}});
    }
    // A chart of two groups, 1 and 10, and a group 2 outside them.
    static void Plano(const QList<QVariantList> &contas)
    {
        // Rows are company, code, classification, description and TIPOCONTA. In these charts, 1
        // marks the synthetic title accounts and 2 the analytic ones.
        Inserir("PLANOESPEC", {"CODIGOEMPRESA", "CONTACTB", "CLASSIFCONTA", "DESCRCONTA", "TIPOCONTA"}, contas);
    }
    static void Item(qint64 codigo, qint64 conta)
    {
        // One item with one allocation row on the given account, which is what makes an account
        // count as used.
        TItemTeste(codigo).Alocacao(codigo, {{"CONTACTB", conta}});
    }
};

TEST_F(TrocaConta, ListaOGrupoEPropoeAnaliticaForaDeleSemDistinguirCaixa)
{
    Plano({{1, 1, "1", "ATIVO", 1},
           {1, 11, "1.1", "IMOBILIZADO", 1},
           {1, 111, "1.1.01", "Móveis e Utensílios", 2},
           {1, 112, "1.1.02", "Veículos", 2},
           {1, 113, "1.1.03", "Terrenos", 2},
           {1, 114, "1.1.04", "Sem Par", 2},
           // Group 10 is not group 1.
           {1, 10, "10", "COMPENSAÇÃO", 1},
           {1, 1001, "10.1", "Terrenos", 2},
           // The same description twice: the lowest code; a synthetic one never.
           {1, 2, "2", "NOVO", 1},
           {1, 205, "2.05", "MÓVEIS E UTENSÍLIOS", 2},
           {1, 204, "2.04", "móveis e utensílios", 2},
           {1, 21, "2.1", "VEÍCULOS", 1},
           {1, 206, "2.06", "Veículos", 2},
           // Another company's chart stays out.
           {2, 207, "2.07", "Sem Par", 2}});
    // Items 1 to 4 sit on 111 to 114, so every analytic account of group 1 has an item.
    for (auto [item, conta] : {std::pair{1, 111}, {2, 112}, {3, 113}, {4, 114}})
        Item(item, conta);
    TTroca t(1, 1);
    // Traced: 111 matches 204 and 205 without regard to case and takes the lower, 204; 112 skips
    // the synthetic 21 and takes 206; 113 goes to 1001, because group 10 is outside group 1; 114
    // only matches company 2's 207, so it gets null. Analytic rows show kind 3, synthetic ones
    // kind 1.
    EXPECT_EQ(t.Grade(), "1|1   ATIVO|1|null\n"
                         "11|1.1   IMOBILIZADO|1|null\n"
                         "111|1.1.01   Móveis e Utensílios|3|204\n"
                         "112|1.1.02   Veículos|3|206\n"
                         "113|1.1.03   Terrenos|3|1001\n"
                         "114|1.1.04   Sem Par|3|null");
    // With the cursor where Grade left it, on 114 with no proposal, the style is normal. A row
    // with a proposal (111) is drawn as altered, and the title row 1 is normal again.
    EXPECT_EQ(TVexaDPTrocarContaCtbPatrimonio::EstiloConta(&t.Ds()), elNormal);
    t.Ir(111);
    EXPECT_EQ(TVexaDPTrocarContaCtbPatrimonio::EstiloConta(&t.Ds()), elAlterado);
    t.Ir(1);
    EXPECT_EQ(TVexaDPTrocarContaCtbPatrimonio::EstiloConta(&t.Ds()), elNormal);
}

TEST_F(TrocaConta, GradeRecusaIncluirExcluirEContasQueNaoPodemSerRelacionadas)
{
    Plano({{1, 1, "1", "ATIVO", 1}, {1, 111, "1.1.01", "A", 2}, {1, 112, "1.1.02", "B", 2}, {1, 201, "2.01", "C", 2}});
    Item(1, 111);
    TTroca t(1, 1);
    EXPECT_FALSE(t.P().TemAlteracao());
    // The grid refuses both appending and deleting, so its rows are exactly the group's accounts.
    EXPECT_EQ(ErroDe([&] { t.Ds().Append(); }).Mensagem, "Não é permitido incluir registro nesta tabela!");
    EXPECT_EQ(ErroDe([&] { t.Ds().Delete(); }).Mensagem, "Não é permitido excluir registro nesta tabela!");
    // 112 has no item and row 1 is a title; both are refused with the same text.
    EXPECT_EQ(t.Relacionar(112, 201), "Está conta não pode ser relacionada pois é uma conta título ou sem movimento!");
    EXPECT_EQ(t.Relacionar(1, 201), "Está conta não pode ser relacionada pois é uma conta título ou sem movimento!");
    // 112 lies inside group 1 itself, so it cannot be a new account.
    EXPECT_EQ(t.Relacionar(111, 112), "A conta nova não pode pertencer ao grupo informado!");
    // A code the chart does not hold would leave the items on no account.
    EXPECT_EQ(t.Relacionar(111, 703), "Conta contábil não encontrada: 703");
    // None of the refused edits left a pending change, thanks to the cancel in Relacionar.
    EXPECT_FALSE(t.P().TemAlteracao());
    EXPECT_EQ(t.Relacionar(111, 201), "");
    EXPECT_TRUE(t.P().TemAlteracao());
    // Rows 1, 111 and 112 are shown; 201, being in group 2, is not listed.
    EXPECT_EQ(t.Ds().RecordCount(), 3);
    // Cancelling reloads the group as it is stored.
    t.P().actCancelarExecute(nullptr);
    // Cancelling reloads the group from the database, discarding the mapping to 201.
    EXPECT_FALSE(t.P().TemAlteracao());
    t.Ir(111);
    // 111's description A has no match outside the group, so after the reload it has no proposal.
    EXPECT_TRUE(t.Ds().FieldByName(QStringLiteral("ContaCtbNova"))->IsNull());
}

// One account used in every table of the remap.
TEST_F(TrocaConta, RemapeiaAsOnzeTabelasEContaAsLinhasOuDesfazTudo)
{
    // 801 shares 901's description and becomes its proposal. 802 serves only as a posting account
    // in the templates.
    Plano({{1, 9, "9", "GRUPO", 1},
           {1, 901, "9.01", "Máquinas", 2},
           {1, 801, "8.01", "Máquinas", 2},
           {1, 802, "8.02", "Outra", 2}});
    Item(1, 901);
    Item(2, 901);
    Inserir("PATRIMONIOENCCTB", {{"CODIGOEMPRESA", 1}, {"CODIGOPATRIMONIOOBJCTB", 1}, {"CONTACTB", 901}});
    Inserir("PATRIMONIOENCCCUSTO", {{"CODIGOEMPRESA", 1}, {"CODIGOPATRIMONIOOBJCTB", 1}, {"CONTACTB", 901}});
    Inserir("PATRIMONIOENCLFISICO", {{"CODIGOEMPRESA", 1}, {"CODIGOPATRIMONIOOBJCTB", 1}, {"CONTACTB", 901}});
    Inserir("TABELACTBPAT", {{"CODIGOEMPRESA", 1}, {"CONTACTB", 901}, {"CODIGOESTAB", 1}});
    TBemTeste(1).Encargo(1, {{"CONTACTB", 901}}).Alocacao(1, {{"CONTACTB", 901}});
    Inserir("PATTABELACTB", {{"CODIGOEMPRESA", 1}, {"CONTACTB", 901}, {"DESCRISAO", "Tabela"}});
    Inserir("PATTABELACTBLCTO", {"CODIGOEMPRESA", "CONTACTB", "SEQ", "CONTACTBLCTO"},
            {{1, 901, 1, 802}, {1, 901, 2, 901}});
    // Parent entry for the posted row inserted next.
    Inserir("LCTOCTB", {{"CODIGOEMPRESA", 1}, {"CHAVELCTOCTB", 1}});
    Inserir("PATTABELACTBLCTOCTB", {{"CODIGOEMPRESA", 1}, {"CHAVELCTOCTB", 1}, {"CODIGOBEM", 1}, {"CONTACTB", 901}});
    // Another company's rows stay.
    TItemTeste(1, {{"CODIGOEMPRESA", 2}}).Alocacao(1, {{"CONTACTB", 901}});

    // Tags each table's account so that a single sorted listing compares all of them. LCTO packs
    // key and posting account as key*1000+posting, e.g. 901*1000+802 = 901802. PLANO looks only
    // for 901, so it drops out once the chart row is changed.
    const QString contas = QStringLiteral(
        "select 'OBJ', CONTACTB from PATRIMONIOOBJCTB where CODIGOEMPRESA = 1 union all "
        "select 'ENC', CONTACTB from PATRIMONIOENCCTB union all select 'CC', CONTACTB from PATRIMONIOENCCCUSTO "
        "union all select 'LF', CONTACTB from PATRIMONIOENCLFISICO union all select 'TAB', CONTACTB from TABELACTBPAT "
        "union all select 'PENC', CONTACTB from PATENCCONTACONTABIL union all select 'ALOC', CONTACTB from "
        "PATBEMCONTACONTABIL union all select 'TCTB', CONTACTB from PATTABELACTB union all select 'LCTO', "
        "CONTACTB * 1000 + CONTACTBLCTO from PATTABELACTBLCTO union all select 'LCTB', CONTACTB from "
        "PATTABELACTBLCTOCTB union all select 'PLANO', CONTACTB from PLANOESPEC where CONTACTB = 901 "
        "order by 1, 2");
    // The table of the new account already exists: the key renumbering fails
    // after eight statements ran, and nothing stays.
    Inserir("PATTABELACTB", {{"CODIGOEMPRESA", 1}, {"CONTACTB", 801}, {"DESCRISAO", "Existente"}});
    // Snapshot taken after the conflicting table row exists, so the comparison after the failed
    // save covers every table.
    const QString antes = Linhas(contas);
    {
        // Scoped so that the failing process is gone before the conflict is removed and a fresh
        // one is built.
        TTroca t(1, 9);
        const QString erro = t.Gravar();
        // Fixed header plus CRLF; the details that follow are not checked.
        EXPECT_TRUE(erro.startsWith(QStringLiteral("Houveram erros na operação, atualização cancelada.\r\n")))
            << erro.toStdString();
        // Every table reads as before the save.
        EXPECT_EQ(Linhas(contas), antes);
    }
    // Removing the conflicting key lets the next save renumber PATTABELACTB.
    Sql("delete from PATTABELACTB where CONTACTB = 801");

    TTroca t(1, 9);
    // Respostas stays in scope for the whole save; each Esperar pairs a message with the answer
    // button index.
    Respostas r;
    // 2 items, 3 item charges, 1 legacy table, 1 charge, 1 allocation, 1 template
    // posting account, 1 table key (its 2 templates follow it), 1 posted row, 1 chart row.
    r.Esperar(QStringLiteral("Foram realizadas 12 alterações com sucesso!"), 0);
    // Answered 1, so no deletion count is expected afterwards.
    r.Esperar(QStringLiteral("Deseja excluir todas as contas do grupo 9?"), 1);
    EXPECT_EQ(t.Gravar(), "");
    EXPECT_EQ(Linhas(contas), "ALOC|801\nCC|801\nENC|801\nLCTB|801\nLCTO|801801\nLCTO|801802\nLF|801\n"
                              "OBJ|801\nOBJ|801\nPENC|801\nTAB|801\nTCTB|801");
    // Company 2's item, on the same code 901, is untouched.
    EXPECT_EQ(Linhas("select CONTACTB from PATRIMONIOOBJCTB where CODIGOEMPRESA = 2"), "901");
}

TEST_F(TrocaConta, PerguntaDoGrupoSoQuandoTodasAsContasComItensForamRelacionadas)
{
    Plano({{1, 1, "1", "ATIVO", 1},
           {1, 111, "1.1.01", "A", 2},
           {1, 112, "1.1.02", "B", 2},
           {1, 113, "1.1.03", "C", 2},
           {1, 10, "10", "DEZ", 1},
           {1, 1001, "10.01", "A", 2},
           {1, 2, "2", "DOIS", 1},
           {1, 201, "2.01", "B", 2}});
    // 111 and 112 have items, 113 none. The proposals are 111 to 1001 (description A) and 112 to
    // 201 (description B).
    Item(1, 111);
    Item(2, 112);
    {
        // One item account left unmapped: the other is remapped, no question.
        TTroca t(1, 1);
        // With 111 cleared, only 112's items move, and the group still holds a used account, so no
        // question is asked.
        EXPECT_EQ(t.Relacionar(111, 0), "");
        Respostas r;
        r.Esperar(QStringLiteral("Foram realizadas 2 alterações com sucesso!"), 0);
        EXPECT_EQ(t.Gravar(), "");
        // Item 1 stays on 111; item 2 moves to 201.
        EXPECT_EQ(Linhas("select CODIGOPATRIMONIOOBJCTB, CONTACTB from PATRIMONIOOBJCTB order by 1"), "1|111\n2|201");
    }
    {
        // Nothing mapped: no statement, a count of 0, then the question; the
        // group goes, group 10 stays.
        Sql("update PATRIMONIOOBJCTB set CONTACTB = 1001");
        // Built after the update, so no account of group 1 has items and none gets a mapping.
        TTroca t(1, 1);
        Respostas r;
        r.Esperar(QStringLiteral("Foram realizadas 0 alterações com sucesso!"), 0);
        // Answered 0: the deletion runs and reports its own count.
        r.Esperar(PerguntaGrupo1, 0);
        r.Esperar(QStringLiteral("Foram excluídas 3 contas contábeis com sucesso!"), 0);
        EXPECT_EQ(t.Gravar(), "");
        // Only group 1's rows are gone; 10 and 1001 stay despite their leading 1.
        EXPECT_EQ(Linhas("select CONTACTB from PLANOESPEC order by 1"), "2\n10\n201\n1001");
        // After the deletion the grid reloads an empty group.
        EXPECT_EQ(t.Ds().RecordCount(), 0);
    }
}

// The demo: company 1's item accounts of group 1 go to the new group 5; the
// group's deletion stops at the accounts the assets still use.
class TrocaContaDemo : public TesteEsquemaDemo
{
protected:
    void SetUp() override
    {
        Npacotes::CarregarPacote(QStringLiteral("VexaPk"));
        TesteEsquemaDemo::SetUp();
    }
};

TEST_F(TrocaContaDemo, ItensVaoParaONovoGrupoEOGrupoEmUsoFica)
{
    TTroca t(1, 1);
    QStringList propostas;
    for (t.Ds().First(); !t.Ds().Eof(); t.Ds().Next())
        if (!t.Ds().FieldByName(QStringLiteral("ContaCtbNova"))->IsNull())
            propostas << QStringLiteral("%1>%2")
                             .arg(t.Ds().FieldByName(QStringLiteral("ContaCtb"))->AsLargeInt())
                             .arg(t.Ds().FieldByName(QStringLiteral("ContaCtbNova"))->AsLargeInt());
    // The demo's proposals, in grid order.
    EXPECT_EQ(propostas.join(QLatin1Char(' ')), "201>701 202>702 204>704");
    // Counts taken before the save, to show afterwards that only the three remapped chart rows
    // disappear and no item is lost.
    const QString plano = Linhas("select count(*) from PLANOESPEC where CODIGOEMPRESA = 1");
    const QString itens = Linhas("select count(*) from PATRIMONIOOBJCTB where CODIGOEMPRESA = 1");
    Respostas r;
    // Matches any message containing the text, since the demo's statement count is not fixed here.
    r.EsperarContendo(QStringLiteral(" alterações com sucesso!"), 0);
    r.Esperar(PerguntaGrupo1, 0);
    // The deletion stops at 203, which PATBEMCONTACONTABIL still uses, and is rolled back. The
    // remap before it stays.
    EXPECT_EQ(t.Gravar(), "Houveram erros na operação, exclusão cancelada. Será necessário fazer a exclusão manual "
                          "das contas.\r\nA conta contábil 203 (1.2.3.03   Veículos) ainda é utilizada na tabela "
                          "PATBEMCONTACONTABIL.");
    EXPECT_EQ(Linhas("select distinct CONTACTB from PATRIMONIOOBJCTB where CODIGOEMPRESA = 1 order by 1"),
              "701\n702\n704");
    // The grid shows the group without the remapped accounts.
    EXPECT_FALSE(t.Ir(201));
    EXPECT_TRUE(t.Ir(203));
    EXPECT_EQ(Linhas("select count(*) from PLANOESPEC where CODIGOEMPRESA = 1 and CONTACTB in (201, 202, 204)"), "0");
    // Chart count plus three equals the count before: only 201, 202 and 204 left the chart.
    EXPECT_EQ(Linhas("select count(*) + 3 from PLANOESPEC where CODIGOEMPRESA = 1"), plano);
    EXPECT_EQ(Linhas("select count(*) from PATRIMONIOOBJCTB where CODIGOEMPRESA = 1"), itens);
}

// A progress that runs a step when it is told what it processes.
class TPassoAoProcessar : public TnProgresso {
public:
    // Holds the text to watch for and the step to run.
    TPassoAoProcessar(const QString &texto, std::function<void()> passo) : FTexto(texto), FPasso(std::move(passo)) {}

protected:
    void Mudou(const QString &, const QString &texto) override
    {
        // std::exchange empties FPasso before calling it, so each progress object runs its step at
        // most once, even if the step itself reports progress.
        if (FPasso && texto.contains(FTexto))
            std::exchange(FPasso, nullptr)();
    }

private:
    QString FTexto;
    std::function<void()> FPasso;
};

// The item posting run of January holds the company's charges in another
// session when the remap is saved: the remap waits until the month is posted,
// then moves the accounts.
TEST_F(TrocaContaDemo, TrocaEsperaAContabilizacaoEmOutraSessao)
{
    // Built before the posting thread starts, so the listing is read first.
    TTroca t(1, 1);
    // Set by the step on the posting thread when it reaches the charges; the main thread spins on
    // it before saving.
    std::atomic<bool> segurando = false;
    // Ends the observer's loop even if it never sees a waiting lock, as when the remap finishes
    // without waiting.
    std::atomic<bool> trocaFeita = false;
    // Every progress created while this factory is installed carries the step. The previous
    // factory is kept and restored after the join.
    const TnProgresso::Fabrica anterior = TnProgresso::InstalarFabrica([&](QObject *) {
        return std::make_unique<TPassoAoProcessar>(QStringLiteral("Processando encargos"), [&] {
            segurando = true;
            // PostgreSQL: until the remap waits for the lock (or, without it, is done).
            if (!EhPostgreSQL())
                return;
            // A separate connection polls pg_locks for ungranted locks in this database. The
            // posting thread stays inside its progress step until the remap on the main thread is
            // seen waiting.
            auto observador = NovaConexao();
            const QString sql = QStringLiteral("select count(*) from pg_locks where not granted and database = (select "
                                               "oid from pg_database where datname = current_database())");
            while (!trocaFeita && SqlExecucao::TComando(*observador, sql).Consultar({}).Linhas.first().first().toInt() == 0)
                std::this_thread::yield();
        });
    });
    // Written only by the posting thread and read only after the join.
    QString contabilizacao;
    std::thread outra([&] {
        auto conexao = NovaConexao();
        // The posting runs on its own connection, made current in its thread, so its transaction
        // is separate from the remap's.
        conexao->TornarAtualNestaThread();
        TnDMPtr dm = Nutilform::CriarDMNovo(QStringLiteral("TVexaDPContabilizar"));
        auto &p = *qobject_cast<TnDMPowerParam *>(dm.get());
        for (const auto &[alias, valor] : TParametros{{"pCodigoEmpresa", "1"}, {"pDataInicial", "01/01/2026"},
                                                      {"pDataFinal", "31/01/2026"}, {"pContabilizar", "2"},
                                                      {"pTipoContabilizar", "2"}, {"pCodigoEstab", "1"},
                                                      {"pArquivo", "itens.txt"}, {"pOrigem", "0"},
                                                      {"pConferencia", "0"}})
            p.Param(alias)->SetAsString(valor);
        // Stays empty only if the run raised nothing and counted no errors.
        contabilizacao = ErroDe([&] { Nprocesso::ExecutarProcesso(p); }).Mensagem;
        if (p.ErrosUltimaExecucao() > 0)
            contabilizacao += QStringLiteral(" com erros");
    });
    // Saving starts only once the posting holds the charges.
    while (!segurando)
        std::this_thread::yield();
    int lancamentos = -1;
    {
        Respostas r;
        r.EsperarContendo(QStringLiteral(" alterações com sucesso!"), 0);
        // Answered 1, so the group is kept.
        r.Esperar(PerguntaGrupo1, 1);
        EXPECT_EQ(t.Gravar(), "");
        // Read once Gravar returns; a positive count shows the posting's entries are stored.
        lancamentos = Valor("select count(*) from LCTOCTB where CODIGOORIGEM = 'IM'").toInt();
    }
    // Releases the observer loop before joining, so the posting thread can finish.
    trocaFeita = true;
    outra.join();
    TnProgresso::InstalarFabrica(anterior);
    EXPECT_EQ(contabilizacao, "");
    EXPECT_GT(lancamentos, 0);
    // The charges the posting held were still moved to the new accounts.
    EXPECT_EQ(Linhas("select distinct CONTACTB from PATRIMONIOENCCTB where CODIGOEMPRESA = 1 order by 1"), "701\n702\n704");
}

TEST_F(TrocaContaDemo, NoExecutorConfereOPainelENaoGrava)
{
    // Administrator login the named runs below use.
    NesquemaAdministrador::CriarAdministrador(Conexao(), QStringLiteral("troca"), QStringLiteral("s3nha-Trc"));
    // The panel's checks, by name without the job executor.
    const auto x = ExecutarPorNome(
        QStringLiteral("TVexaDPTrocarContaCtbPatrimonio"),
        {{QStringLiteral("pCodigoEmpresa"), QStringLiteral("1")}, {QStringLiteral("pGrupo"), QStringLiteral("x")}},
        QStringLiteral("troca"));
    // A non-numeric group fails the panel's checks with a nonzero status and a message naming the
    // group.
    EXPECT_NE(x.Status, 0);
    EXPECT_TRUE(QString(x.Erro + x.Mensagens).contains(QStringLiteral("Grupo")))
        << QString(x.Erro + x.Mensagens).toStdString();
    // The job executor refuses the run before anything is read.
    Nmodos::TnGuardaModos guarda;
    // Under this mode the run is refused with status 2 and a fixed message, even with valid
    // parameters.
    Nmodos::DefinirModo(QStringLiteral("jobs"));
    const auto r = ExecutarPorNome(
        QStringLiteral("TVexaDPTrocarContaCtbPatrimonio"),
        {{QStringLiteral("pCodigoEmpresa"), QStringLiteral("1")}, {QStringLiteral("pGrupo"), QStringLiteral("1")}},
        QStringLiteral("troca"));
    EXPECT_EQ(r.Status, 2);
    EXPECT_EQ(r.Erro, QStringLiteral("Processo interativo: use o desktop."));
}

} // namespace
