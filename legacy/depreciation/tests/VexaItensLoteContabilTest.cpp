// The item model's posting run and its clearing, run by name as vexa-job runs
// them on the demo database (January 2026 charged): the posting file, the
// entries stored and posted again, the clearing round trip, the date and
// re-posting checks, the kinds each clearing removes, and the batch's own
// cases on a small company of its own (per account or per item, a failed
// movement, two losses of one item).

#include "Ndireito.h"
#include "Nmodos.h"
#include "Nprocesso.h"
#include "Nutilform.h"
#include "TnDMPowerParam.h"
#include "TnDPContabilizarBase.h"
#include "SqlExecucao.h"
#include "TnMsgTreeLista.h"
#include "TnProgresso.h"
#include "TnPowerParam.h"
#include "VexaTestKit.h"
#include "VexaTestProcesso.h"
#include "Npacotes.h"
#include "TVexaDMControleContabil.h"
#include "TnDMControleEstab.h"
#include "VexaTestBens.h"
#include "VexaTestEsquema.h"
#include "VexaTestFalhas.h"
#include "VexaTestProcessosDemo.h"
#include "VexaTestRespostas.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>
#include <thread>

using namespace VexaTest;

namespace
{

const QString Contabilizar = QStringLiteral("TVexaDPContabilizar");
const QString Limpar = QStringLiteral("TVexaDPLimparContabilizacao");
const QString ClasseLote = QStringLiteral("TVexaDPContabilizacao");
const QString PerguntaRepostar = QStringLiteral(
    "Já existem lançamentos integrados com o módulo Contabilidade neste período, para esta empresa e filial. Esses "
    "lançamentos serão excluídos  e contabilizados novamente, deseja continuar?");
const QString PerguntaLimpar = QStringLiteral(
    "ATENÇÃO: Antes de executar esta rotina, certifique-se de ter efetuado uma ou mais cópias de segurança da base de "
    "dados.\r\nDeseja realmente efetuar a limpeza da contabilização para estas empresas/filiais?");
const QString ProblemasLote = QStringLiteral("Foram encontrados problemas na contabilização.");

// The journal rows of the item model, without the numbers the journal hands out.
QString LancamentosItens()
{
    return Linhas("select L.CODIGOESTAB, L.DATALCTOCTB, L.CHAVEORIGEM, L.SEQORIGEM, L.CONTACTBDEB, L.CONTACTBCRED, "
                  "L.CODIGOHISTCTB, L.COMPLHIST, L.VALORLCTOCTB from LCTOCTB L where L.CODIGOORIGEM = 'IM' order by "
                  "L.CODIGOESTAB, L.CHAVEORIGEM, L.SEQORIGEM")
           + QStringLiteral("\n--\n")
           + Linhas("select L.CHAVEORIGEM, L.SEQORIGEM, G.CODIGOCENTROCUSTO, G.NATURLCTOCTB, G.VALORLCTOGER from "
                    "LCTOGER G join LCTOCTB L on L.CODIGOEMPRESA = G.CODIGOEMPRESA and L.CHAVELCTOCTB = G.CHAVELCTOCTB "
                    "where L.CODIGOORIGEM = 'IM' order by L.CODIGOESTAB, L.CHAVEORIGEM, L.SEQORIGEM, "
                    "G.CODIGOCENTROCUSTO");
}

// The status, the refusal and the message tree, the elapsed time left out.
std::string Rodar(const QString &classe, const TParametros &p)
{
    const auto r = ExecutarPorNome(classe, p);
    QString texto = QString::number(r.Status) + QLatin1Char('\n') + r.Erro + r.Mensagens;
    texto.replace(QRegularExpression(QStringLiteral("Tempo decorrido: [0-9:]+")), QStringLiteral("Tempo decorrido"));
    return texto.trimmed().toStdString();
}

TParametros Com(TParametros p, const TParametros &outros)
{
    for (const auto &[alias, valor] : outros) {
        bool achou = false;
        for (auto &par : p)
            if (par.first == alias) {
                par.second = valor;
                achou = true;
            }
        if (!achou)
            p << qMakePair(alias, valor);
    }
    return p;
}

// ---- The posting run and the clearing on the demo ------------------------------------

class LoteContabilItens : public TesteProcessosDemo
{
protected:
    LoteContabilItens() : TesteProcessosDemo({"VexaPkPb", "VexaPk"}) {}

    // January 2026 of company 1, both branches, every kind, into the journal.
    static TParametros Postar(const TParametros &outros = {})
    {
        return Com({{"pCodigoEmpresa", "1"},
                    {"pDataInicial", "01/01/2026"},
                    {"pDataFinal", "31/01/2026"},
                    {"pContabilizar", "1;2;3;4"},
                    {"pTipoContabilizar", "2"},
                    {"pCodigoEstab", "1..2"},
                    {"pArquivo", "itens.txt"},
                    {"pOrigem", "0"},
                    {"pConferencia", "0"}},
                   outros);
    }

    static TParametros Limpeza(const char *excluir, const TParametros &outros = {})
    {
        return Com({{"pCodigoEmpresa", "1"},
                    {"pCompetInicial", "01/2026"},
                    {"pCompetFinal", "01/2026"},
                    {"pExcluir", QLatin1String(excluir)},
                    {"pCodigoEstab", "1..2"}},
                   outros);
    }

    // An entry of the journal: company 1, 15/01/2026.
    static void Lancamento(qint64 chave, int estab, const char *origem, const char *chaveOrigem, qint64 transacao,
                           const QDate &data = D(15, 1, 2026))
    {
        Inserir("LCTOCTB", {{"CODIGOEMPRESA", 1}, {"CHAVELCTOCTB", chave}, {"CODIGOESTAB", estab},
                            {"DATALCTOCTB", data}, {"TRANSCTB", transacao}, {"CONTACTBDEB", 501},
                            {"VALORLCTOCTB", 10.0}, {"CODIGOORIGEM", QLatin1String(origem)},
                            {"CHAVEORIGEM", QLatin1String(chaveOrigem)}});
    }

    static QString Chaves()
    {
        return Linhas("select CODIGOORIGEM, CHAVEORIGEM from LCTOCTB where CHAVELCTOCTB >= 900000 order by "
                      "CHAVELCTOCTB");
    }
};

// The demo's January 2026 as a file for an outside accounting system.
TEST_F(LoteContabilItens, ArquivoDeJaneiro)
{
    ConferirExecucao(QStringLiteral("esperado/lote-contabil/arquivo-janeiro"), Contabilizar,
                     Postar({{"pTipoContabilizar", "1"}, {"pArquivo", "%SAIDA%/itens-2026-01.txt"}}));
    EXPECT_EQ(Valor("select count(*) from LCTOCTB where CODIGOORIGEM = 'IM'").toInt(), 0);
}

// Charges of an account without a posting-table row in their branch are not
// posted, and the run says so, naming both; it still ends well.
TEST_F(LoteContabilItens, ContaSemTabelaNaFilialAvisada)
{
    Sql("delete from TABELACTBPAT where CODIGOEMPRESA = 1 and CONTACTB = 201 and CODIGOESTAB = 2");
    // Item 11, a machine in Joinville, charged in January.
    Inserir("PATRIMONIOENCCTB", {{"CODIGOEMPRESA", 1}, {"CODIGOPATRIMONIOOBJCTB", 11}, {"CONTACTB", 201},
                                 {"DATAINICIAL", D(1, 1, 2026)}, {"DATAFINAL", D(31, 1, 2026)},
                                 {"VALORENCARGO", 69.75}, {"VALORPATRIMONIO", 8370.0}, {"CODIGOESTAB", 2}});
    const std::string run = Rodar(Contabilizar, Postar({{"pContabilizar", "2"}}));
    EXPECT_EQ(run.substr(0, 2), "0\n") << run;
    EXPECT_NE(run.find("Aviso: Movimentos não contabilizados: a conta contábil 201 não tem tabela de "
                       "contabilização na filial 2."),
              std::string::npos)
        << run;
    EXPECT_EQ(Valor("select count(*) from LCTOCTB where CODIGOORIGEM = 'IM' and CODIGOESTAB = 2 and CONTACTBCRED = 301")
                  .toInt(),
              0);
}

// "Incluir Origem" adds the origin key to each entry line; a conference run lists
// the lines and writes nothing.
TEST_F(LoteContabilItens, OrigemNoArquivoEConferencia)
{
    QTemporaryDir pasta;
    const QString arquivo = pasta.filePath(QStringLiteral("itens.txt"));
    ASSERT_EQ(Rodar(Contabilizar, Postar({{"pTipoContabilizar", "1"}, {"pArquivo", arquivo}, {"pOrigem", "1"},
                                          {"pContabilizar", "2"}}))
                  .substr(0, 2),
              "0\n");
    QFile f(arquivo);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QList<QByteArray> linhas = f.readAll().split('\n');
    ASSERT_GT(linhas.size(), 1);
    EXPECT_TRUE(QRegularExpression(QStringLiteral(", \"PAT20260131E\\d{10}\"\r$"))
                    .match(QString::fromLatin1(linhas.first())).hasMatch())
        << linhas.first().toStdString();

    const std::string conferencia = Rodar(Contabilizar, Postar({{"pConferencia", "1"}, {"pContabilizar", "2"}}));
    EXPECT_EQ(conferencia.substr(0, 2), "0\n") << conferencia;
    EXPECT_NE(conferencia.find("Lançamentos para conferência (nada foi gravado):"), std::string::npos) << conferencia;
    EXPECT_EQ(Valor("select count(*) from LCTOCTB where CODIGOORIGEM = 'IM'").toInt(), 0);
}

// Stored, stored again over the same month (asked first), then cleared: nothing
// of the item model is left, and an asset entry with an item-like key stays.
TEST_F(LoteContabilItens, GravarRepostarELimpar)
{
    Lancamento(900001, 1, "PT", "PAT20260131E0000000001", 1);
    EXPECT_EQ(Rodar(Contabilizar, Postar()).substr(0, 2), "0\n");
    const QString gravados = LancamentosItens();
    ConferirTexto(QStringLiteral("esperado/lote-contabil/gravados.txt"), gravados);
    {
        Respostas r;
        r.Esperar(PerguntaRepostar, 0);
        r.Esperar(PerguntaRepostar, 0);
        EXPECT_EQ(Rodar(Contabilizar, Postar()).substr(0, 2), "0\n");
    }
    EXPECT_EQ(LancamentosItens(), gravados);
    {
        Respostas r;
        r.Esperar(PerguntaLimpar, 0);
        const std::string limpeza = Rodar(Limpar, Limpeza("R;E;V;P"));
        EXPECT_EQ(limpeza.substr(0, 2), "0\n") << limpeza;
        EXPECT_NE(limpeza.find("Confirmação: Limpeza concluída.\nAviso: Tempo decorrido"), std::string::npos)
            << limpeza;
    }
    EXPECT_EQ(Valor("select count(*) from LCTOCTB where CODIGOORIGEM = 'IM'").toInt(), 0);
    EXPECT_EQ(Valor("select count(*) from LCTOGER").toInt(),
              Valor("select count(*) from LCTOGER G join LCTOCTB L on L.CODIGOEMPRESA = G.CODIGOEMPRESA and "
                    "L.CHAVELCTOCTB = G.CHAVELCTOCTB")
                  .toInt());
    EXPECT_EQ(Chaves(), "PT|PAT20260131E0000000001");
}

// The question comes only for entries of a kind chosen, never for "B" alone nor
// for the asset model's; declined (or under vexa-job) the branch keeps them.
TEST_F(LoteContabilItens, PerguntaAntesDeRepostar)
{
    Lancamento(900001, 1, "IM", "PAT20260131R0000000001", 7);
    Lancamento(900002, 1, "IM", "PAT20260131B0000000001", 7);
    Lancamento(900003, 1, "PT", "PAT20260131E0000000001", 8);
    // Charges only: R is not chosen, B is not looked for, PT is not the item model's.
    EXPECT_EQ(Rodar(Contabilizar, Postar({{"pContabilizar", "2"}, {"pCodigoEstab", "1"}})).substr(0, 2), "0\n");
    const QString antes = Chaves();
    {
        Respostas r;
        r.Esperar(PerguntaRepostar, 1);
        const std::string nao = Rodar(Contabilizar, Postar({{"pContabilizar", "1;2"}, {"pCodigoEstab", "1"}}));
        EXPECT_NE(nao.find("Filial não contabilizada: os lançamentos do período foram mantidos."), std::string::npos)
            << nao;
    }
    EXPECT_EQ(Chaves(), antes);
    {
        Nmodos::TnGuardaModos guarda;
        Nmodos::DefinirModo(QStringLiteral("jobs"));
        const std::string job = Rodar(Contabilizar, Postar({{"pContabilizar", "1"}, {"pCodigoEstab", "1"}}));
        EXPECT_EQ(job.substr(0, 2), "1\n");
        EXPECT_NE(job.find(PerguntaRepostar.toStdString()), std::string::npos) << job;
    }
    EXPECT_EQ(Chaves(), antes);
}

TEST_F(LoteContabilItens, Datas)
{
    struct TCaso {
        const char *Inicio, *Fim, *Esperado;
    } casos[] = {
        {"01/02/2026", "31/01/2026", "1\nErro: Data inicial deve ser anteior a data final."},
        {"31/01/2026", "31/01/2026", "0"},
    };
    for (const TCaso &c : casos) {
        SCOPED_TRACE(c.Inicio);
        const std::string r = Rodar(Contabilizar, Postar({{"pDataInicial", QLatin1String(c.Inicio)},
                                                          {"pDataFinal", QLatin1String(c.Fim)}}));
        EXPECT_EQ(r.substr(0, std::string(c.Esperado).size()), c.Esperado) << r;
    }
}

// Charges are posted from calculated months only (the demo's February is not):
// the branch is refused naming the month, nothing is stored nor written; other
// kinds do not need the calculation.
TEST_F(LoteContabilItens, EncargosDeMesNaoApuradoRecusados)
{
    QTemporaryDir pasta;
    const QString arquivo = pasta.filePath(QStringLiteral("itens.txt"));
    struct TCaso {
        const char *Tipo, *Contabilizar, *Inicio, *Esperado;
    } casos[] = {
        {"2", "2", "01/01/2026", "Os encargos de 02/2026 não foram apurados."},
        {"1", "1;2", "15/02/2026", "Os encargos de 02/2026 não foram apurados."},
        {"2", "1;3;4", "01/01/2026", nullptr},
    };
    for (const TCaso &c : casos) {
        SCOPED_TRACE(c.Contabilizar);
        const std::string r = Rodar(Contabilizar, Postar({{"pTipoContabilizar", QLatin1String(c.Tipo)},
                                                          {"pContabilizar", QLatin1String(c.Contabilizar)},
                                                          {"pDataInicial", QLatin1String(c.Inicio)},
                                                          {"pDataFinal", "28/02/2026"},
                                                          {"pArquivo", arquivo}}));
        EXPECT_EQ(r.substr(0, 2), c.Esperado ? "1\n" : "0\n") << r;
        if (!c.Esperado)
            continue;
        EXPECT_NE(r.find(std::string("Erro: Contabilização cancelada! ") + c.Esperado), std::string::npos) << r;
        EXPECT_EQ(Valor("select count(*) from LCTOCTB where CODIGOORIGEM = 'IM'").toInt(), 0);
        EXPECT_EQ(QDir(pasta.path()).entryList(QDir::Files), QStringList());
    }
}

// A branch the company does not have and a folder as the file are refused
// before anything runs; a file name that is a link is replaced, the file it
// pointed to stays as it was.
TEST_F(LoteContabilItens, FilialInexistentePastaELink)
{
    QTemporaryDir pasta;
    const QDir dir(pasta.path());
    dir.mkdir(QStringLiteral("DIR"));
    const QString alvo = dir.filePath(QStringLiteral("alvo.txt"));
    {
        QFile f(alvo);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("alheio\r\n");
    }
    ASSERT_TRUE(QFile::link(alvo, dir.filePath(QStringLiteral("link.txt"))));
    const auto arquivo = [&](const char *nome) {
        return Postar({{"pTipoContabilizar", "1"}, {"pContabilizar", "2"}, {"pArquivo", dir.filePath(QLatin1String(nome))}});
    };
    EXPECT_EQ(Rodar(Contabilizar, Com(arquivo("itens.txt"), {{"pCodigoEstab", "99"}})),
              "2\nO parâmetro \"Filial\" não indica um estabelecimento cadastrado: 99");
    EXPECT_EQ(Rodar(Contabilizar, arquivo("DIR")),
              "1\nErro: O arquivo informado é uma pasta: " + dir.filePath(QStringLiteral("DIR")).toStdString());
    EXPECT_EQ(dir.entryList(QDir::Files | QDir::System), QStringList({"alvo.txt", "link.txt"}));

    EXPECT_EQ(Rodar(Contabilizar, arquivo("link")).substr(0, 2), "0\n");
    EXPECT_FALSE(QFileInfo(dir.filePath(QStringLiteral("link.txt"))).isSymLink());
    EXPECT_GT(QFileInfo(dir.filePath(QStringLiteral("link.txt"))).size(), 0);
    QFile f(alvo);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), "alheio\r\n");
    EXPECT_EQ(dir.entryList(QDir::Files | QDir::System), QStringList({"alvo.txt", "link.txt"}));
}

// A progress that hands each change, "operation: text", to a watcher.
class TProgressoObservado : public TnProgresso
{
public:
    explicit TProgressoObservado(std::function<void(const QString &)> &observador) : FObservador(observador) {}

protected:
    void Mudou(const QString &operacao, const QString &texto) override
    {
        if (FObservador)
            FObservador(operacao + QStringLiteral(": ") + texto);
    }

private:
    std::function<void(const QString &)> &FObservador;
};

// The posting run of January to March in another session while those months
// are calculated again, started between January and February and while
// February is written: it posts every month or is refused naming a month,
// never a part of the range as if it were the whole.
TEST_F(LoteContabilItens, ContabilizacaoAoLadoDeUmaReapuracao)
{
    Nmodos::TnGuardaModos guarda;
    Nmodos::DefinirModo(QStringLiteral("jobs"));
    const QString apurar = QStringLiteral("TVexaDPApurarEncargos");
    const TParametros meses{{"pCompetInicial", "01/2026"}, {"pCompetFinal", "03/2026"}, {"pCodigoEmpresa", "1"}};
    const TParametros postagem = Postar({{"pDataFinal", "31/03/2026"}, {"pContabilizar", "2"}, {"pCodigoEstab", "1"}});
    ASSERT_EQ(Rodar(apurar, meses).substr(0, 2), "0\n");
    std::function<void(const QString &)> observador;
    struct TRestaurar {
        TnProgresso::Fabrica Anterior;
        ~TRestaurar() { TnProgresso::InstalarFabrica(std::move(Anterior)); }
    } restaurar{TnProgresso::InstalarFabrica(
        [&](QObject *) { return std::make_unique<TProgressoObservado>(observador); })};
    struct TMomento {
        const char *Texto;
        bool Aguardar;
        const char *Recusa;
    } momentos[] = {
        // Each month's run shows its progress before its transaction starts.
        {"MostrarSimples", true, "Os encargos de 02/2026 não foram apurados."},
        // Inside February's transaction: PostgreSQL has the posting run wait for it.
        {"Processando item", false, nullptr},
    };
    for (const TMomento &m : momentos) {
        SCOPED_TRACE(m.Texto);
        Sql("delete from LCTOCTB where CODIGOORIGEM = 'IM'");
        QString contabilizacao;
        std::thread outra;
        int vistos = 0;
        // The recalculation's progress: the posting run's, in the other session, is not watched.
        const std::thread::id principal = std::this_thread::get_id();
        observador = [&](const QString &texto) {
            if (std::this_thread::get_id() != principal || !texto.contains(QLatin1String(m.Texto)) || ++vistos != 2)
                return;
            outra = std::thread([&] {
                auto conexao = NovaConexao();
                conexao->TornarAtualNestaThread();
                contabilizacao = QString::fromStdString(Rodar(Contabilizar, postagem));
            });
            if (m.Aguardar) {
                outra.join();
            } else if (EhPostgreSQL()) {
                auto observadora = NovaConexao();
                const QString sql = QStringLiteral("select count(*) from pg_locks where not granted and database = "
                                                   "(select oid from pg_database where datname = current_database())");
                while (SqlExecucao::TComando(*observadora, sql).Consultar({}).Linhas.first().first().toInt() == 0)
                    std::this_thread::yield();
            }
        };
        const std::string reapuracao = Rodar(apurar, meses);
        if (outra.joinable())
            outra.join();
        observador = nullptr;
        EXPECT_EQ(reapuracao.substr(0, 2), "0\n") << reapuracao;
        const QString postados = LancamentosItens();
        if (contabilizacao.contains(QStringLiteral("não foram apurados"))) {
            EXPECT_EQ(Valor("select count(*) from LCTOCTB where CODIGOORIGEM = 'IM'").toInt(), 0);
        } else {
            // What a posting run gives now, the months calculated again.
            Sql("delete from LCTOCTB where CODIGOORIGEM = 'IM'");
            ASSERT_EQ(Rodar(Contabilizar, postagem).substr(0, 2), "0\n");
            EXPECT_EQ(postados, LancamentosItens()) << contabilizacao.toStdString();
        }
        if (m.Recusa)
            EXPECT_TRUE(contabilizacao.contains(QString::fromUtf8(m.Recusa))) << contabilizacao.toStdString();
    }
}

// "Integração Contábil" with charges and sales: the batch posts those two kinds only.
TEST_F(LoteContabilItens, TiposEscolhidosNoLote)
{
    TnDMPtr dm = Nutilform::CriarDMNovo(Contabilizar);
    auto *front = qobject_cast<TnDMPowerParam *>(dm.get());
    for (const auto &[alias, valor] : Postar({{"pContabilizar", "2;3"}}))
        front->Param(alias)->SetAsString(valor);
    front->ExecutarValidacao();
    ASSERT_EQ(front->ErrosValidacao(), 0);
    TnDMPtr lote = Nutilform::CriarDMNovo(ClasseLote);
    auto *dp = qobject_cast<TnDMPowerParam *>(lote.get());
    dynamic_cast<TnDPContabilizarBase &>(*front).ConfigurarDMContabilizacao(*dp);
    QStringList valores;
    for (const char *alias : {"pReavaliacao", "pEncargo", "pVenda", "pPerda", "pGravarLctoCtb", "pIndividual"})
        valores << dp->Param(QLatin1String(alias))->AsString();
    EXPECT_EQ(valores.join(QLatin1Char(' ')), "0 1 1 0 1 0");
}

// What each choice removes, among entries of branch 1 in January: the item
// model's R, E, a sale and a loss with their charge write-offs (sharing their
// transactions), an asset entry with an item-like key, a key of another layout.
TEST_F(LoteContabilItens, LimpezaPorTipo)
{
    struct TCaso {
        const char *Excluir;
        const char *Restam;
    } casos[] = {
        {"E", "R V B5 P B6 PT-E XYZ"},
        {"V", "R E P B6 PT-E XYZ"},
        {"V;P", "R E PT-E XYZ"},
        {"R;E;V;P", "PT-E XYZ"},
    };
    for (const TCaso &c : casos) {
        SCOPED_TRACE(c.Excluir);
        Sql("delete from LCTOCTB");
        Lancamento(900001, 1, "IM", "PAT20260110R0000000001", 4);
        Lancamento(900002, 1, "IM", "PAT20260131E0000000001", 3);
        Lancamento(900003, 1, "IM", "PAT20260120V0000000002", 5);
        Lancamento(900004, 1, "IM", "PAT20260120B0000000002", 5);
        Lancamento(900005, 1, "IM", "PAT20260125P0000000003", 6);
        Lancamento(900006, 1, "IM", "PAT20260125B0000000003", 6, D(31, 1, 2026));
        Lancamento(900007, 1, "PT", "PAT20260131E0000000001", 9);
        Lancamento(900008, 1, "IM", "XYZ20260131E0000000001", 9);
        Respostas r;
        r.Esperar(PerguntaLimpar, 0);
        EXPECT_EQ(Rodar(Limpar, Limpeza(c.Excluir)).substr(0, 2), "0\n");
        QStringList restam;
        for (const QString &linha : Chaves().split(QLatin1Char('\n'))) {
            const QString origem = linha.section(QLatin1Char('|'), 0, 0);
            const QString chave = linha.section(QLatin1Char('|'), 1);
            if (origem == QLatin1String("PT"))
                restam << QStringLiteral("PT-E");
            else if (!chave.startsWith(QLatin1String("PAT")))
                restam << QStringLiteral("XYZ");
            else if (chave.at(11) == u'B')
                restam << QStringLiteral("B") + QString::number(Valor("select TRANSCTB from LCTOCTB where CHAVEORIGEM = :C",
                                                                      {chave}).toInt());
            else
                restam << chave.mid(11, 1);
        }
        EXPECT_EQ(restam.join(QLatin1Char(' ')), QLatin1String(c.Restam));
    }
}

TEST_F(LoteContabilItens, LimpezaRecusadaOuSemContabilidade)
{
    Lancamento(900001, 1, "IM", "PAT20260131E0000000001", 3);
    Lancamento(900002, 2, "IM", "PAT20260131E0000000002", 4);
    {
        Respostas r;
        r.Esperar(PerguntaLimpar, 1);
        EXPECT_EQ(Rodar(Limpar, Limpeza("E")), "1\nErro: Processo cancelado pelo usuário.");
    }
    {
        Nmodos::TnGuardaModos guarda;
        Nmodos::DefinirModo(QStringLiteral("jobs"));
        EXPECT_EQ(Rodar(Limpar, Limpeza("E")), "1\nErro: Processo cancelado pelo usuário.");
    }
    // A letter outside the four is refused before anything is asked.
    EXPECT_EQ(Rodar(Limpar, Limpeza("E;X")).substr(0, 2), "1\n");
    EXPECT_EQ(Rodar(Limpar, Limpeza("E", {{"pCompetInicial", "02/2026"}})),
              "1\nErro: Competência inicial não pode ser maior que a competência final!");
    EXPECT_EQ(Chaves(), "IM|PAT20260131E0000000001\nIM|PAT20260131E0000000002");

    Sql("update ESTAB set USACONTABILIDADE = '0' where CODIGOEMPRESA = 1 and CODIGOESTAB = 2");
    Respostas r;
    r.Esperar(PerguntaLimpar, 0);
    const std::string limpeza = Rodar(Limpar, Limpeza("E"));
    EXPECT_NE(limpeza.find("Excluídos 1 lançamentos contábeis.\n"), std::string::npos) << limpeza;
    EXPECT_NE(limpeza.find("FILIAL JOINVILLE\nErro: O módulo da contabilidade não está disponível ou esta filial não utiliza "
                           "Contabilização."),
              std::string::npos)
        << limpeza;
    EXPECT_EQ(Chaves(), "IM|PAT20260131E0000000002");
}

// A clearing that fails keeps nothing and says nothing was deleted.
TEST_F(LoteContabilItens, LimpezaQueFalhaNaoDizOQueExcluiu)
{
    Lancamento(900001, 1, "IM", "PAT20260131E0000000001", 3);
    Lancamento(900002, 2, "IM", "PAT20260131E0000000002", 4);
    FalharEscrita(QStringLiteral("LCTOCTB"), QStringLiteral("delete"), QStringLiteral("old.CODIGOESTAB = 2"));
    Respostas r;
    r.Esperar(PerguntaLimpar, 0);
    const std::string limpeza = Rodar(Limpar, Limpeza("E"));
    EXPECT_EQ(limpeza.substr(0, 2), "1\n");
    EXPECT_NE(limpeza.find("Limpeza cancelada! Não foi possível excluir os lançamentos contábeis"), std::string::npos)
        << limpeza;
    EXPECT_EQ(limpeza.find("Excluídos"), std::string::npos) << limpeza;
    EXPECT_EQ(Chaves(), "IM|PAT20260131E0000000001\nIM|PAT20260131E0000000002");
}

// A user whose accounting window starts in February clears nothing of January:
// each branch is refused with the window's text ending in the module's name.
TEST_F(LoteContabilItens, LimpezaForaDaJanelaDoUsuario)
{
    Lancamento(900001, 1, "IM", "PAT20260131E0000000001", 3);
    Sql("update CFGEMPRESACTB set DATAINICIALLCTOUSU = :I, DATAFINALLCTOUSU = :F where CODIGOEMPRESA = 1",
        {D(1, 2, 2026), D(31, 12, 2026)});
    Inserir("USUARIO", {"CODIGOUSUARIO", "NOMEUSUARIO", "ADMINISTRADOR", "ATIVO"}, {{77, "ana", "0", "1"}});
    Ndireito::LoginLocal(QStringLiteral("ana"));
    TnDMPtr dm = Nutilform::CriarDMNovo(Limpar);
    auto *p = qobject_cast<TnDMPowerParam *>(dm.get());
    for (const auto &[alias, valor] : Limpeza("E", {{"pCodigoEstab", "1"}}))
        p->Param(alias)->SetAsString(valor);
    Respostas r;
    r.Esperar(PerguntaLimpar, 0);
    ASSERT_TRUE(Nprocesso::ExecutarProcesso(*p));
    EXPECT_EQ(p->GetMsgTreeLista()->Texto().section(QLatin1Char('\n'), 1, 1).toStdString(),
              "Erro: Período informado fora do período liberado para lançamentos do usuário (01/02/2026 a "
              "31/12/2026) no módulo da Contabilidade.");
    EXPECT_EQ(Chaves(), "IM|PAT20260131E0000000001");
}

// Branch 2's posting table names an account the chart lacks: its batch lists the
// error and rolls back, so its earlier entries stay; branch 1 is posted.
TEST_F(LoteContabilItens, FilialComErroMantemLancamentosAnteriores)
{
    Lancamento(900001, 2, "IM", "PAT20260131E0000000009", 4, D(31, 1, 2026));
    Sql("update TABELACTBPAT set CONTACTBCREDENC = 999999 where CODIGOEMPRESA = 1 and CODIGOESTAB = 2");
    Respostas r;
    r.Esperar(PerguntaRepostar, 0);
    r.Esperar(ProblemasLote, 1);
    const std::string run = Rodar(Contabilizar, Postar({{"pContabilizar", "2"}}));
    EXPECT_EQ(run.substr(0, 2), "1\n") << run;
    EXPECT_NE(run.find("Contabilização cancelada. Foram cancelados todos os lançamentos contábeis."), std::string::npos)
        << run;
    EXPECT_GT(Valor("select count(*) from LCTOCTB where CODIGOORIGEM = 'IM' and CODIGOESTAB = 1").toInt(), 0);
    EXPECT_EQ(Valor("select CHAVEORIGEM from LCTOCTB where CODIGOESTAB = 2 and CODIGOORIGEM = 'IM'").toString(),
              "PAT20260131E0000000009");
}

// ---- The batch on a company of its own ----------------------------------------------

// Branch 1, account 201: items 1 and 2 charged in January 2026 (2 also 0.00 in
// February); item 3 lost in two parts in January; item 4 sold in December 2025.
class LoteItens : public TesteEsquema
{
protected:
    void SetUp() override
    {
        Npacotes::CarregarPacote(QStringLiteral("VexaPk"));
        TesteEsquema::SetUp();
        Inserir("EMPRESA", {"CODIGOEMPRESA", "NOMEEMPRESA"}, {{1, "Metalúrgica"}});
        Inserir("ESTAB", {"CODIGOEMPRESA", "CODIGOESTAB", "NOMEESTAB", "APELIDOESTAB", "USACONTABILIDADE"},
                {{1, 1, "Matriz", "MTZ", "1"}});
        Inserir("CFGEMPRESAPAT", {"CODIGOEMPRESA", "DATAINICIALEXERC", "DATAFINALEXERC", "UTILCENTROCUSTO"},
                {{1, D(1, 1, 2026), D(31, 12, 2026), "0"}});
        Sql("update CFGEMPRESAPAT set TIPOCONTABILIZACAO = null");
        Inserir("PLANOESPEC", {"CODIGOEMPRESA", "CONTACTB", "CLASSIFCONTA", "DESCRCONTA", "TIPOCONTA"},
                {{1, 201, "1.2.1", "Máquinas", 2}, {1, 301, "3.1.1", "Depreciação", 2},
                 {1, 302, "1.2.9", "Depreciação acumulada", 2}, {1, 304, "3.5.1", "Custo dos bens vendidos", 2},
                 {1, 305, "3.5.2", "Perdas", 2}, {1, 306, "3.5.3", "Baixa de depreciação", 2}});
        Inserir("TABELACTBPAT", {{"CODIGOEMPRESA", 1}, {"CONTACTB", 201}, {"CODIGOESTAB", 1},
                                 {"CONTACTBDEBENC", 301}, {"CONTACTBCREDENC", 302}, {"CONTACTBREAVCUSTO", 201},
                                 {"CONTACTBVENDACUSTO", 304}, {"CONTACTBPERDACUSTO", 305},
                                 {"CONTACTBBAIXAENC", 306}});
        for (qint64 i : {1, 2, 3, 4}) {
            TItemTeste(i, {{"TIPOPATRIMONIO", 1}, {"DATALCTOPAT", D(1, 6, 2025)}, {"QUANTIDADE", 2},
                           {"VALORPATRIMONIO", 1000}, {"DESCRPATRIMONIO", QStringLiteral("Item %1").arg(i)}})
                .Alocacao(i, {{"CODIGOESTAB", 1}, {"CONTACTB", 201}, {"NUMEROITEM", i}, {"DATALCTOPAT", D(1, 6, 2025)},
                              {"QUANTIDADE", 2}, {"VALORPATRIMONIO", 1000}, {"PERCENTENCARGO", 12},
                              {"VALORENCARGOACUM", 60}, {"CODIGOUSUARIO", 1}, {"DATAHORAUSUARIO", DH(1, 6, 2025)},
                              {"ORIGEMDADO", 2}});
        }
        Inserir("PATRIMONIOENCCTB", {"CODIGOEMPRESA", "CODIGOESTAB", "CODIGOPATRIMONIOOBJCTB", "CONTACTB",
                                     "DATAINICIAL", "DATAFINAL", "VALORENCARGO", "VALORPATRIMONIO"},
                {{1, 1, 1, 201, D(1, 1, 2026), D(31, 1, 2026), 10.0, 1000.0},
                 {1, 1, 2, 201, D(1, 1, 2026), D(31, 1, 2026), 7.5, 1000.0},
                 {1, 1, 2, 201, D(1, 2, 2026), D(28, 2, 2026), 0.0, 1000.0}});
        Inserir("PATRIMONIOOBJBAIXA", {"CODIGOEMPRESA", "CODIGOESTAB", "CODIGOPATRIMONIOOBJCTB", "CONTACTB", "SEQ",
                                       "TIPOBAIXA", "DATABAIXA", "QUANTIDADE", "VALORPATRIMONIO", "QUANTIDADEBAIXA",
                                       "VALORBAIXA", "CODIGOUSUARIO", "DATAHORAUSUARIO", "ORIGEMDADO", "BAIXA"},
                {{1, 1, 3, 201, 1, 2, D(10, 1, 2026), 2, 1000, 1, 400, 1, DH(10, 1, 2026), 1, 2},
                 {1, 1, 3, 201, 2, 2, D(20, 1, 2026), 1, 600, 1, 300, 1, DH(20, 1, 2026), 1, 2},
                 {1, 1, 4, 201, 1, 1, D(20, 12, 2025), 2, 1000, 2, 1000, 1, DH(20, 12, 2025), 1, 1}});
        ControleContabil().Refresh();
        ControleEstab().Refresh();
    }

    static TParametros Parametros(const TParametros &outros)
    {
        return Com({{"pCodigoEmpresa", "1"},
                    {"pCodigoEstab", "1"},
                    {"pDataInicial", "01/12/2025"},
                    {"pDataFinal", "28/02/2026"},
                    {"pIndividual", "0"},
                    {"pGravarLctoCtb", "1"},
                    {"pConferencia", "0"}},
                   outros);
    }

    static QString Chaves()
    {
        return Linhas("select CHAVEORIGEM, SEQORIGEM, CONTACTBDEB, CONTACTBCRED, VALORLCTOCTB from LCTOCTB order by "
                      "CHAVEORIGEM, SEQORIGEM");
    }
};

// Charges per account (TIPOCONTABILIZACAO empty or 1) under item 0, per item with
// 2; months without charges and charges of 0.00 give nothing.
TEST_F(LoteItens, EncargosPorContaOuPorItem)
{
    struct TCaso {
        QVariant Tipo;
        const char *Esperado;
    } casos[] = {
        {NuloInteiro, "PAT20260131E0000000000|1|301|null|17.5\nPAT20260131E0000000000|2|null|302|17.5"},
        {1, "PAT20260131E0000000000|1|301|null|17.5\nPAT20260131E0000000000|2|null|302|17.5"},
        {2, "PAT20260131E0000000001|1|301|null|10\nPAT20260131E0000000001|2|null|302|10\n"
            "PAT20260131E0000000002|1|301|null|7.5\nPAT20260131E0000000002|2|null|302|7.5"},
    };
    for (const TCaso &c : casos) {
        SCOPED_TRACE(c.Tipo.toString().toStdString());
        Sql("delete from LCTOCTB");
        Sql("update CFGEMPRESAPAT set TIPOCONTABILIZACAO = :T", {c.Tipo});
        EXPECT_EQ(Rodar(ClasseLote, Parametros({{"pEncargo", " 1 "}})), "0\nConfirmação: Contabilização com sucesso.");
        EXPECT_EQ(Chaves().toStdString(), c.Esperado);
    }
}

// Only a pass parameter that reads "1" runs its pass.
TEST_F(LoteItens, PassosEscolhidos)
{
    for (const char *valor : {"0", "", "11"}) {
        SCOPED_TRACE(valor);
        EXPECT_EQ(Rodar(ClasseLote, Parametros({{"pEncargo", QLatin1String(valor)}, {"pPerda", QLatin1String(valor)},
                                    {"pVenda", QLatin1String(valor)}, {"pReavaliacao", QLatin1String(valor)}})),
                  "0\nConfirmação: Contabilização com sucesso.");
        EXPECT_EQ(Chaves(), "");
    }
}

// Two partial losses of item 3: a loss line and one charge write-off each; the
// sale of December lies before the range and is not posted.
TEST_F(LoteItens, DuasPerdasDoMesmoItem)
{
    EXPECT_EQ(Rodar(ClasseLote, Parametros({{"pDataInicial", "01/01/2026"}, {"pPerda", "1"}, {"pVenda", "1"}})),
              "0\nConfirmação: Contabilização com sucesso.");
    const QString chaves = Chaves();
    EXPECT_EQ(chaves.count(QStringLiteral("B0000000003")), 2) << chaves.toStdString();
    EXPECT_EQ(Linhas("select CHAVEORIGEM, CONTACTBDEB, CONTACTBCRED, VALORLCTOCTB from LCTOCTB where CHAVEORIGEM "
                     "not like 'PAT________B%' order by CHAVEORIGEM"),
              "PAT20260110P0000000003|305|201|400\nPAT20260120P0000000003|305|201|300");
    // Each write-off of charges shares the transaction of its loss.
    EXPECT_EQ(Valor("select count(distinct TRANSCTB) from LCTOCTB").toInt(), 2);
}

// One movement failing a check (item 2's own charge account is not in the chart)
// cancels the whole run.
TEST_F(LoteItens, MovimentoComErroCancelaOLote)
{
    Sql("update CFGEMPRESAPAT set TIPOCONTABILIZACAO = 2");
    Sql("update PATRIMONIOOBJCTB set CONTACTBENCARGO = 999 where CODIGOPATRIMONIOOBJCTB = 2");
    Respostas r;
    r.Esperar(ProblemasLote, 1);
    const std::string run = Rodar(ClasseLote, Parametros({{"pEncargo", "1"}}));
    EXPECT_EQ(run, "1\nErro: Contabilização cancelada. Foram cancelados todos os lançamentos contábeis.");
    EXPECT_EQ(Chaves(), "");
}

} // namespace
