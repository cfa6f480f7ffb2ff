// Runs by class name on the demo database with every package loaded, as the
// job executor makes them: what a run does with a stop asked while it works.

#include "EnErro.h"
#include "NantesDoCommit.h"
#include "Ndialogs.h"
#include "Ndireito.h"
#include "Nprocesso.h"
#include "Nutildb.h"
#include "Nutilform.h"
#include "SqlExecucao.h"
#include "TnClientDataSet.h"
#include "TnDMConexao.h"
#include "TnProgressoConsole.h"
#include "TnSelecao.h"
#include "VexaPacotes.h"
#include "VexaTestAmbiente.h"
#include "VexaTestEsquema.h"
#include "VexaTestKit.h"
#include "VexaTestProcesso.h"

#include <QDir>
#include <gtest/gtest.h>
#include <utility>

namespace {

using namespace VexaTest;

class ExecucaoDemo : public TesteEsquemaDemo {
protected:
    static void SetUpTestSuite() { CarregarPacotesConstruidos(VexaPacotes()); }
    void SetUp() override
    {
        TesteEsquemaDemo::SetUp();
        Nutildb::ExecutarSQLDireto(QStringLiteral(
            "INSERT INTO USUARIO (CODIGOUSUARIO, NOMEUSUARIO, ADMINISTRADOR, ATIVO) VALUES (901, 'OPERADOR', '1', '1')"));
        Ndireito::LoginLocal(QStringLiteral("OPERADOR"));
        Selecao().SetCodigoEmpresa(1);
    }
    void TearDown() override
    {
        Nutilform::DestruirTodosDM();
        Ndireito::Logout();
        Selecao().LimparEmpresa();
        TesteEsquemaDemo::TearDown();
    }
};

// Answers "Sim" to every question and asks the run to stop, as a signal to the
// job executor does, when the `vez`-th question or message of the run holding
// `gatilho` comes.
class TParadaEm : public TnResponder {
public:
    explicit TParadaEm(QString gatilho, int vez = 1)
        : FGatilho(std::move(gatilho)), FVezes(vez), FAnterior(Ndialogs::InstalarResponder(this))
    {
    }
    ~TParadaEm() override
    {
        Ndialogs::InstalarResponder(FAnterior);
        TnProgressoConsole::LimparCancelamento();
    }
    void Ver(const QString &texto)
    {
        if (texto.contains(FGatilho) && --FVezes == 0)
            TnProgressoConsole::PedirCancelamento();
    }
    int Perguntar(const TnPergunta &pergunta) override
    {
        Ver(pergunta.Texto);
        return Ndialogs::BotaoConfirmacao(pergunta.Botoes);
    }
    std::optional<QString> PedirTexto(const TnPedidoTexto &) override { return std::nullopt; }
    int ExibirModal(const TnPedidoModal &) override { return mrCancel; }

private:
    QString FGatilho;
    int FVezes;
    TnResponder *FAnterior;
};

// As the job executor runs: a console progress that stops at a step seeing the request.
class TProgressoDoJob {
public:
    TProgressoDoJob()
        : FAnterior(TnProgresso::InstalarFabrica(
              [](QObject *) { return std::make_unique<TnProgressoConsole>(TnProgressoConsole::Escritor()); }))
    {
    }
    ~TProgressoDoJob() { TnProgresso::InstalarFabrica(FAnterior); }
    TProgressoDoJob(const TProgressoDoJob &) = delete;
    TProgressoDoJob &operator=(const TProgressoDoJob &) = delete;

private:
    TnProgresso::Fabrica FAnterior;
};

// A stop asked where no progress step of the run looks before its commit (the
// closing has none; the clearing's step for a company comes before its
// deletes) is not committed: the commit raises the silent abort, the run rolls
// back and ends as cancelled, and the database keeps what it held.
TEST_F(ExecucaoDemo, ParadaPedidaDuranteAExecucaoDesfazTudo)
{
    // The year's last month calculated, as the closing asks.
    Sql("insert into PERIODOAPURADOPAT (CODIGOEMPRESA, DATAINICIAL, DATAFINAL, CODIGOUSUARIO, DATAHORAUSUARIO) "
        "values (1, :I, :F, 901, :A)",
        {D(1, 12, 2026), D(31, 12, 2026), DH(5, 1, 2027, 9)});
    const TProgressoDoJob progresso;
    const QString estado =
        QStringLiteral("select (select count(*) from PATRIMONIOENCCTB), (select count(*) from PATRIMONIOOBJCTB), "
                       "(select sum(VALORENCARGOACUM) from PATRIMONIOOBJCTB), (select count(*) from PERIODOAPURADOPAT), "
                       "(select DATAFINALEXERC from CFGEMPRESAPAT where CODIGOEMPRESA = 1)");
    struct Caso {
        const char *Classe;
        TParametros Parametros;
        const char *Gatilho;   // the question or message at which the stop is asked
    };
    const Caso casos[] = {
        // Asked at the confirmation, before the closing's statements.
        {"TVexaDPEncerrarPeriodoExercSocial",
         {{"pCodigoEmpresa", "1"}, {"pDataInicialAtual", "01/01/2026"}, {"pDataFinalAtual", "31/12/2026"},
          {"pDataInicial", "01/01/2027"}, {"pDataFinal", "31/12/2027"}},
         "Continuar?"},
        // Asked at the company's heading, after its progress step, before its deletes.
        {"TVexaDPLimparApuracaoEncargos",
         {{"pCompetInicial", "01/2026"}, {"pCompetFinal", "12/2026"}, {"pCodigoEmpresa", "1"}},
         "0001 - "},
    };
    const QString antes = Linhas(estado);
    ASSERT_NE(Valor("select count(*) from PATRIMONIOENCCTB").toInt(), 0);
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.Classe);
        TParadaEm parada{QString::fromUtf8(c.Gatilho)};
        const Nprocesso::TExecucaoPorNome r = Nprocesso::ExecutarPorNome(
            QString::fromUtf8(c.Classe), c.Parametros, {}, [&parada](const QString &linha) { parada.Ver(linha); });
        EXPECT_TRUE(TnProgressoConsole::CancelamentoPedido());
        EXPECT_EQ(r.Status, 1) << r.Mensagens.toStdString();
        EXPECT_FALSE(r.Mensagens.contains(QStringLiteral("Erro"))) << r.Mensagens.toStdString();
        EXPECT_EQ(Linhas(estado), antes);
    }
}

} // namespace

namespace {

// A run that commits as it goes (the item posting branch by branch, the
// clearing of item charges company by company), stopped midway, names only
// what is stored: what the transaction undone by the stop said (a branch's
// success, the deletion of its earlier entries, a cleared company) is not in
// its messages, and the database holds what they name.
TEST_F(ExecucaoDemo, ParadaNoMeioNomeiaSoOQueFicouGravado)
{
    const TProgressoDoJob progresso;
    const TParametros lancar{{"pCodigoEmpresa", "1"}, {"pDataInicial", "01/01/2026"}, {"pDataFinal", "31/01/2026"},
                             {"pContabilizar", "2"},  {"pTipoContabilizar", "2"},     {"pCodigoEstab", "1..2"},
                             {"pArquivo", "itens.txt"}, {"pOrigem", "0"}};
    const QString lancamentos = QStringLiteral(
        "select CODIGOESTAB, count(*) from LCTOCTB where CODIGOEMPRESA = 1 and CODIGOORIGEM = 'IM' group by "
        "CODIGOESTAB order by 1");
    const QString filial = QStringLiteral("Informação: Empresa: 1 - Metalúrgica Vale do Itajaí Ltda. / Estabelecimento: %1\n");
    struct Caso {
        const char *Classe;
        TParametros Parametros;
        const char *Gatilho;   // the message at which the stop is asked
        int Vez;               // at its n-th time
        QString Mensagens;     // all the run says
        QString Estado;
        QString Esperado;      // what is stored
    };
    const Caso casos[] = {
        // In the second branch, its entries written: the first one's entries are kept.
        {"TVexaDPContabilizar", lancar, "Contabilização com sucesso.", 2,
         filial.arg(QStringLiteral("1 - MATRIZ BLUMENAU")) + QStringLiteral("Confirmação: Contabilização com sucesso.\n")
             + filial.arg(QStringLiteral("2 - FILIAL JOINVILLE")),
         lancamentos, QStringLiteral("1|4")},
        // Again, in the deletion of the first branch's earlier entries: they stay.
        {"TVexaDPContabilizar", lancar, "Excluídos ", 1, filial.arg(QStringLiteral("1 - MATRIZ BLUMENAU")), lancamentos,
         QStringLiteral("1|4")},
        // In the second company: the first one is cleared, the second keeps its calculated months.
        {"TVexaDPLimparApuracaoEncargos",
         {{"pCompetInicial", "01/2026"}, {"pCompetFinal", "12/2026"}, {"pCodigoEmpresa", "1;2"}},
         "0002 - ", 1, QStringLiteral("Confirmação: 0001 - Metalúrgica Vale do Itajaí Ltda.\n"),
         QStringLiteral("select (select count(*) from PATRIMONIOENCCTB where CODIGOEMPRESA = 1), (select count(*) "
                        "from PERIODOAPURADOPAT where CODIGOEMPRESA = 2)"),
         QStringLiteral("0|2")},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(std::string(c.Classe) + " " + c.Gatilho);
        TParadaEm parada{QString::fromUtf8(c.Gatilho), c.Vez};
        const Nprocesso::TExecucaoPorNome r = Nprocesso::ExecutarPorNome(
            QString::fromUtf8(c.Classe), c.Parametros, {}, [&parada](const QString &linha) { parada.Ver(linha); });
        EXPECT_TRUE(TnProgressoConsole::CancelamentoPedido());
        EXPECT_EQ(r.Status, 1);
        EXPECT_EQ(r.Mensagens, c.Mensagens) << r.Mensagens.toStdString();
        EXPECT_EQ(Linhas(c.Estado), c.Esperado);
    }
}

// Answers "Sim" to every question; once the `vez`-th message holding `gatilho`
// is said, the next outermost commit (or savepoint release, as asked) fails, as
// a database refusing it.
class TFalhaNoCommitApos : public TnResponder {
public:
    TFalhaNoCommitApos(QString gatilho, int vez,
                       NantesDoCommit::TMomento momento = NantesDoCommit::TMomento::Commit)
        : FGatilho(std::move(gatilho)), FVezes(vez), FMomento(momento), FResponder(Ndialogs::InstalarResponder(this)),
          FVerificacao(NantesDoCommit::Instalar(
              [this] {
                  if (std::exchange(FArmada, false))
                      throw EnErro(QStringLiteral("falha simulada no commit"));
              },
              momento))
    {
    }
    ~TFalhaNoCommitApos() override
    {
        NantesDoCommit::Instalar(std::move(FVerificacao), FMomento);
        Ndialogs::InstalarResponder(FResponder);
    }
    void Ver(const QString &texto)
    {
        if (texto.contains(FGatilho) && --FVezes == 0)
            FArmada = true;
    }
    int Perguntar(const TnPergunta &pergunta) override { return Ndialogs::BotaoConfirmacao(pergunta.Botoes); }
    std::optional<QString> PedirTexto(const TnPedidoTexto &) override { return std::nullopt; }
    int ExibirModal(const TnPedidoModal &) override { return mrCancel; }

private:
    QString FGatilho;
    int FVezes;
    NantesDoCommit::TMomento FMomento;
    bool FArmada = false;
    TnResponder *FResponder;
    NantesDoCommit::TVerificacao FVerificacao;
};

// A run that fails with an error shows no undone work as done: the item
// posting run again over a posted month, whose second branch fails at its
// commit once its entries were replaced and its batch said its success, names
// the first branch's deletion and success, the second branch's heading with
// its error, and the second branch keeps its earlier entries.
TEST_F(ExecucaoDemo, FalhaNoMeioNomeiaSoOQueFicouGravado)
{
    const TParametros lancar{{"pCodigoEmpresa", "1"}, {"pDataInicial", "01/01/2026"}, {"pDataFinal", "31/01/2026"},
                             {"pContabilizar", "2"},  {"pTipoContabilizar", "2"},     {"pCodigoEstab", "1..2"},
                             {"pArquivo", "itens.txt"}, {"pOrigem", "0"}};
    const QString lancamentos = QStringLiteral(
        "select CODIGOESTAB, count(*), sum(VALORLCTOCTB) from LCTOCTB where CODIGOEMPRESA = 1 and CODIGOORIGEM = "
        "'IM' group by CODIGOESTAB order by 1");
    ASSERT_EQ(Nprocesso::ExecutarPorNome(QStringLiteral("TVexaDPContabilizar"), lancar).Status, 0);
    const QString postados = Linhas(lancamentos);
    TFalhaNoCommitApos falha(QStringLiteral("Contabilização com sucesso."), 2);
    const Nprocesso::TExecucaoPorNome r =
        Nprocesso::ExecutarPorNome(QStringLiteral("TVexaDPContabilizar"), lancar, {},
                                   [&falha](const QString &linha) { falha.Ver(linha); });
    EXPECT_EQ(r.Status, 1);
    const QString filial = QStringLiteral("Informação: Empresa: 1 - Metalúrgica Vale do Itajaí Ltda. / Estabelecimento: %1\n");
    EXPECT_EQ(r.Mensagens.toStdString(),
              QString(filial.arg(QStringLiteral("1 - MATRIZ BLUMENAU"))
               + QStringLiteral("Exclusão: Excluídos 4 lançamentos contábeis anteriores.\n"
                                "Confirmação: Contabilização com sucesso.\n")
               + filial.arg(QStringLiteral("2 - FILIAL JOINVILLE")) + QStringLiteral("  Erro: falha simulada no commit\n"))
                  .toStdString());
    EXPECT_EQ(Linhas(lancamentos), postados);
}

// A branch whose batch fails at its savepoint's release (after the branch's
// earlier entries were deleted) ends its own transaction there: the other
// branch posts in a transaction of its own and is named, the failed one keeps
// its earlier entries and names neither their deletion nor its success.
TEST_F(ExecucaoDemo, LiberacaoQueFalhaEncerraSoAFilial)
{
    const TParametros lancar{{"pCodigoEmpresa", "1"}, {"pDataInicial", "01/01/2026"}, {"pDataFinal", "31/01/2026"},
                             {"pContabilizar", "2"},  {"pTipoContabilizar", "2"},     {"pCodigoEstab", "1..2"},
                             {"pArquivo", "itens.txt"}, {"pOrigem", "0"}};
    ASSERT_EQ(Nprocesso::ExecutarPorNome(QStringLiteral("TVexaDPContabilizar"), lancar).Status, 0);
    const QString filial = QStringLiteral("Informação: Empresa: 1 - Metalúrgica Vale do Itajaí Ltda. / Estabelecimento: %1\n");
    const QString matriz = filial.arg(QStringLiteral("1 - MATRIZ BLUMENAU")),
                  joinville = filial.arg(QStringLiteral("2 - FILIAL JOINVILLE"));
    const QString falhou = QStringLiteral("  Erro: falha simulada no commit\n");
    const QString postou = QStringLiteral("Exclusão: Excluídos %1 lançamentos contábeis anteriores.\n"
                                          "Confirmação: Contabilização com sucesso.\n");
    struct Caso {
        int Vez;            // the branch whose release fails
        QString Mensagens;
        const char *Novos;  // per branch, the entries written by this run
    };
    const Caso casos[] = {
        {1, matriz + falhou + joinville + postou.arg(2), "2|2"},
        {2, matriz + postou.arg(4) + joinville + falhou, "1|4"},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.Vez);
        const QVariant ultimo = Valor(QStringLiteral("select max(CHAVELCTOCTB) from LCTOCTB"));
        TFalhaNoCommitApos falha(QStringLiteral("lançamentos contábeis anteriores."), c.Vez,
                                 NantesDoCommit::TMomento::Liberacao);
        const Nprocesso::TExecucaoPorNome r =
            Nprocesso::ExecutarPorNome(QStringLiteral("TVexaDPContabilizar"), lancar, {},
                                       [&falha](const QString &linha) { falha.Ver(linha); });
        EXPECT_EQ(r.Status, 1);
        EXPECT_FALSE(Conexao().EmTransacao());
        while (Conexao().EmTransacao())
            Conexao().RollBack(1);
        EXPECT_EQ(r.Mensagens.toStdString(), c.Mensagens.toStdString());
        EXPECT_EQ(Linhas(QStringLiteral("select CODIGOESTAB, count(*) from LCTOCTB where CODIGOEMPRESA = 1 and "
                                        "CODIGOORIGEM = 'IM' and CHAVELCTOCTB > :U group by CODIGOESTAB"),
                         {ultimo}),
                  QLatin1String(c.Novos));
    }
}

// A run that writes nothing (here the ledger) reads in a read transaction: on
// SQLite it waits for no other session's write transaction and reads the last
// commit, not what that session has not committed.
TEST_F(ExecucaoDemo, RelatorioLeOUltimoCommitSemEsperarQuemGrava)
{
    const TParametros razao{{"pCodigoEmpresa", "1"}, {"pDataInicial", "01/01/2025"}, {"pDataFinal", "31/12/2025"}, {"pTipoEncargo", "0"}};
    const auto executar = [&razao] {
        const Nprocesso::TExecucaoPorNome r = Nprocesso::ExecutarPorNome(QStringLiteral("TVexaDPRazaoContaCtb"), razao);
        EXPECT_EQ(r.Status, 0) << r.Erro.toStdString() << r.Mensagens.toStdString();
        auto *ds = r.Dm ? qobject_cast<TnClientDataSet *>(r.Dm->FindComponent(QStringLiteral("nClientDataSet"))) : nullptr;
        return ds ? TextoDataSet(ds) : QString();
    };
    const QString livre = executar();
    ASSERT_TRUE(livre.count(QLatin1Char('\n')) > 2) << livre.toStdString();
    // Another session writes and holds its transaction; a wait would fail after one second.
    Conexao().DefinirEsperaBloqueio(1);
    const std::unique_ptr<TnDMConexao> outra = NovaConexao();
    outra->StartTransaction(1);
    SqlExecucao::TComando(*outra, QStringLiteral("DELETE FROM PATENCCONTACONTABIL")).Executar({});
    EXPECT_EQ(executar(), livre);
    outra->RollBack(1);
}

} // namespace

namespace {

// A company or branch code in a list that names none is refused before
// anything runs (status 2, as a usage error of the job executor), naming it; a
// range takes what exists within it.
TEST_F(ExecucaoDemo, CodigoDesconhecidoNumaListaERecusadoAntesDeExecutar)
{
    const QString arquivo = QDir(PastaTemporaria()).filePath(QStringLiteral("lancamentos.txt"));
    const TParametros bem{{"pCodigoEmpresa", "1"},     {"pDataInicial", "01/2026"}, {"pDataFinal", "01/2026"},
                          {"pTipoContabilizar", "1"},  {"pTipoLancamento", "LN;LF;LS"}, {"pArquivo", arquivo},
                          {"pOrigem", "0"}};
    const TParametros item{{"pCodigoEmpresa", "1"},    {"pDataInicial", "01/01/2026"}, {"pDataFinal", "31/01/2026"},
                           {"pContabilizar", "2"},     {"pTipoContabilizar", "2"},     {"pArquivo", arquivo},
                           {"pOrigem", "0"},           {"pConferencia", "0"}};
    const TParametros limpar{{"pCodigoEmpresa", "1"}, {"pCompetInicial", "01/2026"}, {"pCompetFinal", "01/2026"}};
    const auto com = [](TParametros p, const char *alias, const char *valor) {
        p.append({QString::fromUtf8(alias), QString::fromUtf8(valor)});
        return p;
    };
    const QString filial = QStringLiteral("O parâmetro \"Filial\" não indica um estabelecimento cadastrado: %1");
    struct Caso {
        const char *Classe;
        TParametros Parametros;
        int Status;
        QString Erro;   // the refusal; empty: the run is not refused before it runs
    };
    const Caso casos[] = {
        {"TVexaDPContabilizarBem", com(bem, "pCodigoEstab", "1;2;99"), 2, filial.arg(99)},
        {"TVexaDPContabilizar", com(item, "pCodigoEstab", "1;99"), 2, filial.arg(99)},
        {"TVexaDPLimparContabilizacaoBem", com(limpar, "pCodigoEstab", "99"), 2,
         QStringLiteral("O parâmetro \"pCodigoEstab\" não indica um estabelecimento cadastrado: 99")},
        {"TVexaDPAumentarPeriodoExercSocial", {{"pCodigoEmpresa", "99"}, {"pDataFinal", "31/12/2027"}}, 2,
         QStringLiteral("O parâmetro \"pCodigoEmpresa\" não indica uma empresa cadastrada: 99")},
        {"TVexaDPAumentarPeriodoExercSocial", {{"pCodigoEmpresa", " 1 ; 99 "}, {"pDataFinal", "31/12/2027"}}, 2,
         QStringLiteral("O parâmetro \"pCodigoEmpresa\" não indica uma empresa cadastrada: 99")},
        // A range matches what exists.
        {"TVexaDPAumentarPeriodoExercSocial", {{"pCodigoEmpresa", "1..999"}, {"pDataFinal", "31/12/2027"}}, 0, {}},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(std::string(c.Classe) + " " + c.Parametros.constLast().second.toStdString());
        const Nprocesso::TExecucaoPorNome r = ExecutarPorNome(QString::fromUtf8(c.Classe), c.Parametros);
        EXPECT_EQ(r.Status, c.Status) << r.Erro.toStdString() << r.Mensagens.toStdString();
        EXPECT_EQ(r.Erro, c.Erro);
        if (c.Status == 2)
            EXPECT_EQ(r.Mensagens, QString());
    }
    EXPECT_EQ(Linhas("select CODIGOEMPRESA, DATAFINALEXERC from CFGEMPRESAPAT where CODIGOEMPRESA = 1"), "1|2027-12-31");
}

} // namespace
