// The write-off process and the per-asset write-off and transfer queries, run
// by name on the demo database as the job executor runs them.

#include "NbloqueioBem.h"
#include "Nprocesso.h"
#include "Nutilform.h"
#include "SqlExecucao.h"
#include "TnDMConexao.h"
#include "TnTransacao.h"
#include "TnClientDataSet.h"
#include "TnDMPowerParam.h"
#include "TnField.h"
#include "TnPowerParam.h"
#include "VexaTestProcessosDemo.h"
#include "VexaTestBens.h"
#include "VexaTestKit.h"

#include <atomic>
#include <functional>
#include <gtest/gtest.h>
#include <thread>

using namespace VexaTest;

namespace {

using TParametrosBaixa = QList<QPair<QString, QString>>;

// Runs each test over the demo database with the list handed to TesteProcessosDemo's constructor.
class BaixaBem : public TesteProcessosDemo {
protected:
    BaixaBem() : TesteProcessosDemo({"VexaPkPb"}) {}

    // A write-off of asset 11 (six cabinets, 7,440.00) on 20/02/2026, with changes.
    static Nprocesso::TExecucaoPorNome Baixar(const TParametrosBaixa &outros = {})
    {
        // Runs the write-off by name, as the job executor would. The result carries Status,
        // Mensagens and the module in Dm.
        return Nprocesso::ExecutarPorNome(QStringLiteral("TVexaDPBaixarPatBem"), Parametros(outros));
    }
    static TParametrosBaixa Parametros(const TParametrosBaixa &outros = {})
    {
        // Defaults: asset 11, write-off type 3 on 20/02/2026, with a summary.
        TParametrosBaixa p{{QStringLiteral("pCodigoEmpresa"), QStringLiteral("1")},
                           {QStringLiteral("pCodigoBem"), QStringLiteral("11")},
                           {QStringLiteral("pTipoBaixa"), QStringLiteral("3")},
                           {QStringLiteral("pDataBaixa"), QStringLiteral("20/02/2026")},
                           {QStringLiteral("pSumaria"), QStringLiteral("Venda dos armários")}};
        // Each override replaces the value of every default with the same alias, and any alias not
        // found is appended. For example, pCodigoBem "14" replaces "11" and pBaixa is added. An
        // empty value such as pQuantidade "" still replaces or appends an empty string.
        for (const auto &[alias, valor] : outros) {
            bool trocado = false;
            for (auto &par : p)
                if (par.first == alias) {
                    par.second = valor;
                    trocado = true;
                }
            if (!trocado)
                p.append({alias, valor});
        }
        return p;
    }

    static QString Baixas(qint64 bem)
    {
        // Lists the write-offs of every allocation of the asset in write-off code order, so two
        // allocations appear in the order they were written. Gives "" when there are none.
        return Linhas("select B.DATABAIXA, B.QUANTIDADE, B.VALOR, B.TIPOBAIXA from PATBAIXABEMCONTACONTABIL B "
                      "join PATBEMCONTACONTABIL A on A.CODIGOBEMCONTACONTABIL = B.CODIGOBEMCONTACONTABIL "
                      "where A.CODIGOBEM = :B order by B.CODIGOBAIXABEMCONTACONTABIL",
                      {bem});
    }
};

} // namespace

TEST_F(BaixaBem, TotalComNotaDeSaidaVinculaODocumentoEInformaAOperacao)
{
    const auto r = Baixar({{QStringLiteral("pChaveLctoFisSai"), QStringLiteral("6001")}});
    EXPECT_EQ(r.Status, 0) << r.Mensagens.toStdString();
    // Takes the highest operation code after the run, so it assumes no other operation was written
    // at the same time.
    const qint64 operacao = Valor("select max(CODIGOCONTROLEOPERACAO) from PATCONTROLEOPERACAO").toLongLong();
    EXPECT_TRUE(r.Mensagens.contains(QStringLiteral("Baixa realizada com sucesso!")));
    EXPECT_TRUE(r.Mensagens.contains(QStringLiteral("Código do Controle da Baixa: %1").arg(operacao)));
    // The fields are the date, the quantity of 6, the value of 7,440.00 and the type 3 given in
    // pTipoBaixa.
    EXPECT_EQ(Baixas(11), "2026-02-20|6|7440|3");
    EXPECT_EQ(Linhas("select SITUACAO, DATASITUACAO from PATBEM where CODIGOBEM = 11"), "2|2026-02-20");
    EXPECT_EQ(Linhas("select CODIGODOCUMENTOFISCAL, TIPODOCUMENTO from PATBEMDOCUMENTOFISCAL where CODIGOBEM = 11"),
              "4|1");
}

// The quantity and value handed over come from the current allocation: all of
// it, or the unit value of the quantity asked.
TEST_F(BaixaBem, QuantidadeEValorEntreguesPelaValidacao)
{
    // Gives asset 11 five units worth 1,200.00, a unit value of 240.00.
    Sql("update PATBEMCONTACONTABIL set QUANTIDADE = 5, VALOR = 1200 where CODIGOBEM = 11");
    struct Caso {
        const char *baixa, *quantidade, *esperadaQuantidade;
        double esperadoValor;
    } casos[] = {{"1", "", "5", 1200.00}, {"2", "2", "2", 480.00}};
    for (const Caso &c : casos) {
        const auto r = Baixar({{QStringLiteral("pBaixa"), QLatin1String(c.baixa)},
                               {QStringLiteral("pQuantidade"), QLatin1String(c.quantidade)}});
        // Reads the parameters left in the module after validation rewrote them.
        auto *p = qobject_cast<TnDMPowerParam *>(r.Dm.get());
        EXPECT_EQ(p->Param(QStringLiteral("pQuantidade"))->AsString(), QLatin1String(c.esperadaQuantidade)) << c.baixa;
        EXPECT_DOUBLE_EQ(p->Param(QStringLiteral("pValor"))->AsFloat(), c.esperadoValor) << c.baixa;
        // Removes the case's write-off and resets the asset's situation, so the next case starts
        // from an asset that has not been written off.
        Sql("delete from PATBAIXABEMCONTACONTABIL where CODIGOBAIXABEMCONTACONTABIL > 101");
        Sql("update PATBEM set SITUACAO = 0, DATASITUACAO = null where CODIGOBEM = 11");
    }
}

// Asset 14 (97,500.00) with 10 units in each allocation, 65,000.00 and
// 32,500.00: each allocation written off at its own unit value, in code order.
TEST_F(BaixaBem, ParcialEmDuasAlocacoesCadaUmaPeloSeuValorUnitario)
{
    // Ten units per allocation gives unit values of 6,500.00 for the first and 3,250.00 for the
    // second.
    Sql("update PATBEMCONTACONTABIL set QUANTIDADE = 10 where CODIGOBEM = 14");
    struct Caso {
        const char *baixa, *quantidade, *esperadaQuantidade;
        double esperadoValor;
        const char *linhas;
    } casos[] = {
        {"2", "12", "12", 71500.00, "2026-02-20|10|65000|3\n2026-02-20|2|6500|3"},
        {"2", "4", "4", 26000.00, "2026-02-20|4|26000|3"},
        {"1", "", "20", 97500.00, "2026-02-20|10|65000|3\n2026-02-20|10|32500|3"},
    };
    for (const Caso &c : casos) {
        const auto r = Baixar({{QStringLiteral("pCodigoBem"), QStringLiteral("14")},
                               {QStringLiteral("pBaixa"), QLatin1String(c.baixa)},
                               {QStringLiteral("pQuantidade"), QLatin1String(c.quantidade)}});
        EXPECT_EQ(r.Status, 0) << r.Mensagens.toStdString();
        auto *p = qobject_cast<TnDMPowerParam *>(r.Dm.get());
        EXPECT_EQ(p->Param(QStringLiteral("pQuantidade"))->AsString(), QLatin1String(c.esperadaQuantidade)) << c.quantidade;
        EXPECT_DOUBLE_EQ(p->Param(QStringLiteral("pValor"))->AsFloat(), c.esperadoValor) << c.quantidade;
        EXPECT_EQ(Baixas(14), QLatin1String(c.linhas)) << c.quantidade;
        Sql("delete from PATBAIXABEMCONTACONTABIL where CODIGOBAIXABEMCONTACONTABIL > 101");
        Sql("update PATBEM set SITUACAO = 0, DATASITUACAO = null where CODIGOBEM = 14");
    }
}

// A residual value change or a revaluation dated 20/02/2026 lets a write-off
// on that day through and refuses one the day before.
TEST_F(BaixaBem, CustoAtribuidoNoDiaPassaNaVesperaRecusa)
{
    // Each case writes a cost dated 20/02/2026. The write-off on 19/02 must be refused with no
    // rows, and the one on 20/02 must succeed before the cleanup runs.
    const struct {
        const char *Nome;
        std::function<void()> Gravar;
    } casos[] = {
        {"alteração do valor residual",
         [] {
             // Revaluation 900 is attached to the asset's book of depreciation type 1.
             Sql("insert into PATREAVALIACAO (CODIGOREAVALIACAO, CODIGOCFGBEM, DATA, VALORANTIGO, VALORNOVO, "
                 "VALORRESIDUALENCARGO) select 900, CODIGOCFGBEM, :D, 7440, 7000, 0 from PATCFGBEM "
                 "where CODIGOBEM = 11 and TIPODEPRECIACAO = 1",
                 {D(20, 2, 2026)});
         }},
        {"reavaliação",
         [] {
             const TBemTeste bem = TBemTeste::Gravado(11);
             bem.Livro(901, {{"TIPODEPRECIACAO", 2}, {"TIPOCONFIGURACAO", 2}, {"VALORSOCIETARIO", 7440},
                             {"VIDAUTIL", 120}, {"CONTACTBENCARGO", 501}});
             // The second book starts on the day of the write-off.
             bem.Livro(902, {{"TIPODEPRECIACAO", 2}, {"TIPOCONFIGURACAO", 2}, {"VALORSOCIETARIO", 8000},
                             {"VIDAUTIL", 60}, {"CONTACTBENCARGO", 501}, {"DATAINICIAL", D(20, 2, 2026)}});
         }},
    };
    for (const auto &c : casos) {
        // Labels every failure in this iteration with the case's name.
        SCOPED_TRACE(c.Nome);
        c.Gravar();
        const auto vespera = Baixar({{QStringLiteral("pDataBaixa"), QStringLiteral("19/02/2026")}});
        EXPECT_EQ(vespera.Status, 1);
        EXPECT_TRUE(vespera.Mensagens.contains(QStringLiteral(
            "Não é possível realizar a baixa pois existem custos atribuídos em datas posteriores a informada!")))
            << vespera.Mensagens.toStdString();
        EXPECT_EQ(Baixas(11), "");
        const auto noDia = Baixar();
        EXPECT_EQ(noDia.Status, 0) << noDia.Mensagens.toStdString();
        EXPECT_EQ(Baixas(11), "2026-02-20|6|7440|3");
        Sql("delete from PATBAIXABEMCONTACONTABIL where CODIGOBAIXABEMCONTACONTABIL > 101");
        Sql("update PATBEM set SITUACAO = 0, DATASITUACAO = null where CODIGOBEM = 11");
        // Both cleanups run in every case, whichever case wrote the rows.
        Sql("delete from PATREAVALIACAO where CODIGOREAVALIACAO = 900");
        Sql("delete from PATCFGBEM where CODIGOCFGBEM in (901, 902)");
    }
}

// A refusal of the write-off itself is an entry, not an error raised, and
// leaves no row of it.
TEST_F(BaixaBem, FalhaDaBaixaViraMensagemENaoDeixaLinha)
{
    // An output fiscal key that does not exist, and a summary of 101 characters against the limit
    // of 100.
    struct Caso {
        TParametrosBaixa parametros;
        QString mensagem;
    } casos[] = {
        {{{QStringLiteral("pChaveLctoFisSai"), QStringLiteral("6999")}},
         "O lançamento fiscal de saída 6999 não existe na empresa!"},
        {{{QStringLiteral("pSumaria"), QString(101, QLatin1Char('x'))}},
         "A sumária da baixa deve ter no máximo 100 caracteres."},
    };
    // An unchanged count after each run shows that no control operation was kept.
    const int operacoes = Valor("select count(*) from PATCONTROLEOPERACAO").toInt();
    for (const Caso &c : casos) {
        const auto r = Baixar(c.parametros);
        EXPECT_EQ(r.Status, 1);
        EXPECT_TRUE(r.Mensagens.contains(QStringLiteral("Ocorreu um erro ao executar a baixa: ") + c.mensagem))
            << r.Mensagens.toStdString();
        EXPECT_FALSE(r.Mensagens.contains(QStringLiteral("Baixa realizada com sucesso!")));
        EXPECT_EQ(Baixas(11), "");
        EXPECT_EQ(Valor("select count(*) from PATCONTROLEOPERACAO").toInt(), operacoes);
    }
}

// A posting run holds the company's charges and has posted February, not yet
// committed, when the write-off passes its checks: the write-off waits for the
// company's charges, then finds February posted and writes nothing.
TEST_F(BaixaBem, EsperaOsEncargosDaEmpresaEVeOMesContabilizado)
{
    // validada releases the main thread once the other thread has passed validation. terminou ends
    // the PostgreSQL wait if the write-off finishes without blocking.
    std::atomic<bool> validada = false, terminou = false;
    QString mensagens;
    std::thread outra;
    {
        // While this transaction is open, the main connection holds the company's charges and an
        // uncommitted posted February.
        TnTransacao contabilizacao;
        NbloqueioBem::BloquearEncargosEmpresa(Conexao(), 1);
        Sql("insert into PATPERIODOCONTABILIZADO (CODIGOEMPRESA, CODIGOESTAB, DATAINICIAL, DATAFINAL, CODIGOUSUARIO, "
            "DATAHORAUSUARIO) values (1, :E, :I, :F, 1, :H)",
            {Valor("select CODIGOESTAB from PATBEMCONTACONTABIL where CODIGOBEM = 11"), D(1, 2, 2026),
             D(28, 2, 2026), QDateTime(D(1, 3, 2026), QTime(8, 0))});
        outra = std::thread([&] {
            // The write-off needs its own connection, made current in its thread, to compete for
            // the lock.
            auto conexao = NovaConexao();
            conexao->TornarAtualNestaThread();
            TnDMPtr dm = Nutilform::CriarDMNovo(QStringLiteral("TVexaDPBaixarPatBem"));
            auto &baixa = *qobject_cast<TnDMPowerParam *>(dm.get());
            baixa.npqPowerParam->PreencherComoUsuario(Parametros());
            // A thrown error is captured instead of escaping the thread. Its message is joined
            // with the module's messages below.
            const auto erro = VexaTest::ErroDe([&] {
                baixa.ExecutarValidacao();
                validada = true;
                baixa.Executar();
            });
            // Set again here, so that a failure in validation still ends the main thread's wait
            // loop.
            validada = true;
            mensagens = erro.Mensagem + baixa.GetMsgTreeLista()->Texto();
            terminou = true;
        });
        while (!validada)
            std::this_thread::yield();
        // PostgreSQL: until the write-off waits for a lock (or has ended without
        // waiting); SQLite's write-off waits for the database whenever it writes.
        if (EhPostgreSQL()) {
            auto observador = NovaConexao();
            const QString sql = QStringLiteral("select count(*) from pg_locks where not granted and database = "
                                               "(select oid from pg_database where datname = current_database())");
            // Polls for ungranted locks in this database, so the commit happens only once the
            // write-off is actually waiting.
            while (!terminou
                   && SqlExecucao::TComando(*observador, sql).Consultar({}).Linhas.first().first().toInt() == 0)
                std::this_thread::yield();
        }
        // The commit releases the charges and makes the posted February visible to the waiting
        // write-off.
        contabilizacao.Commit();
    }
    // The join comes before reading mensagens, which the other thread writes.
    outra.join();
    EXPECT_TRUE(mensagens.contains(QStringLiteral("Não é possível realizar a baixa pois existem períodos "
                                                  "contabilizados na data da baixa ou após a mesma!")))
        << mensagens.toStdString();
    EXPECT_EQ(Baixas(11), "");
}

TEST_F(BaixaBem, ConsultasDeBaixasETransferenciasDoBem)
{
    // The chairs' two allocations written off on one day, with a long summary.
    const auto r = Nprocesso::ExecutarPorNome(
        QStringLiteral("TVexaDPBaixarPatBem"),
        {{QStringLiteral("pCodigoEmpresa"), QStringLiteral("1")}, {QStringLiteral("pCodigoBem"), QStringLiteral("10")},
         {QStringLiteral("pTipoBaixa"), QStringLiteral("7")}, {QStringLiteral("pDataBaixa"), QStringLiteral("20/02/2026")},
         {QStringLiteral("pSumaria"), QStringLiteral("Devolução das cadeiras ao fornecedor por defeito de fabricação")}});
    // The queries below depend on this write-off having been written.
    ASSERT_EQ(r.Status, 0) << r.Mensagens.toStdString();

    const auto baixas = Nprocesso::ExecutarPorNome(QStringLiteral("TVexaDPConsultaBaixasBem"),
                                                   {{QStringLiteral("pCodigoBem"), QStringLiteral("10")}});
    auto *cds = qobject_cast<TnDMPowerParam *>(baixas.Dm.get())->Objetos(QStringLiteral("cdsBaixasContaContabil"));
    auto *d = qobject_cast<TnClientDataSet *>(cds);
    // One row for each of asset 10's two allocations.
    ASSERT_EQ(d->RecordCount(), 2);
    d->First();
    EXPECT_EQ(d->FieldByName(QStringLiteral("DescrTipoBaixa"))->AsString(), "Baixa por Devolução");
    // The query cuts the summary to its first 40 characters.
    EXPECT_EQ(d->FieldByName(QStringLiteral("SumariaBaixa"))->AsString(), "Devolução das cadeiras ao fornecedor por");

    const auto transf = Nprocesso::ExecutarPorNome(QStringLiteral("TVexaDPConsultaTransferenciasBem"),
                                                   {{QStringLiteral("pCodigoBem"), QStringLiteral("29")}});
    auto *t = qobject_cast<TnClientDataSet *>(
        qobject_cast<TnDMPowerParam *>(transf.Dm.get())->Objetos(QStringLiteral("cdsContaContabil")));
    ASSERT_EQ(t->RecordCount(), 1);
    EXPECT_EQ(t->FieldByName(QStringLiteral("CodigoCentroCusto"))->AsString(), "32");

    // An empty asset code ends with a message and no error raised.
    const auto vazia = Nprocesso::ExecutarPorNome(QStringLiteral("TVexaDPConsultaBaixasBem"),
                                                  {{QStringLiteral("pCodigoBem"), QString()}});
    EXPECT_TRUE(vazia.Mensagens.contains(QStringLiteral("O bem não possui baixas"))) << vazia.Mensagens.toStdString();
}
