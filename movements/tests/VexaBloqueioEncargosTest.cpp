// A posting run and a run that rewrites the charges of the month it posts, in
// two sessions at once: whichever takes the company's charges first, the month
// ends posted from the charges it holds, or the rewrite is refused as posted.

#include "EnErro.h"
#include "Nmodos.h"
#include "Npacotes.h"
#include "Nprocesso.h"
#include "Nutilform.h"
#include "SqlExecucao.h"
#include "TVexaServicos.h"
#include "TVexaServicosDACON.h"
#include "TnDMControleEstab.h"
#include "TnMsgTreeLista.h"
#include "TnPowerParam.h"
#include "TnProgresso.h"
#include "TnTransacao.h"
#include "TnUtilCFGPat.h"
#include "VexaDPContabilizarBem_U.h"
#include "VexaDestinoContabilizacao_U.h"
#include "VexaFactoryDestinoContabilizacao_U.h"
#include "VexaTestEsquema.h"
#include "VexaTestKit.h"
#include "VexaTestProcesso.h"

#include <functional>
#include <optional>
#include <utility>
#include <gtest/gtest.h>
#include <thread>

using namespace VexaTest;

namespace {

// The journal destination, with a step run while the posting run holds the month.
class TDestinoComPasso : public TVexaDestinoContabilizacao {
public:
    explicit TDestinoComPasso(std::function<void()> passo)
        : FReal(TVexaFactoryDestinoContabilizacao::CriarDestino(0)), FPasso(std::move(passo))
    {
    }
    void ProcessarGrupoLancamentos(const TGrupoLancamento &grupo, const QString &nomeArquivo) override
    {
        FPasso();
        FReal->ProcessarGrupoLancamentos(grupo, nomeArquivo);
    }
    void ColetarInformacoesAdicionais() override { FReal->ColetarInformacoesAdicionais(); }

private:
    std::unique_ptr<TVexaDestinoContabilizacao> FReal;
    std::function<void()> FPasso;
};

class TContabilizarComPasso : public TVexaDPContabilizarBem {
public:
    std::function<void()> Passo = [] {};

protected:
    std::unique_ptr<TVexaDestinoContabilizacao> CriarDestino(int) override
    {
        return std::make_unique<TDestinoComPasso>(Passo);
    }
};

// A progress that runs a step at the first asset of the run that shows it.
class TProgressoComPasso : public TnProgresso {
public:
    explicit TProgressoComPasso(std::function<void()> &passo) : FPasso(passo) {}

protected:
    void Mudou(const QString &operacao, const QString &texto) override
    {
        if (FPasso && texto.contains(QStringLiteral("Lançamento")))
            std::exchange(FPasso, nullptr)();
    }

private:
    std::function<void()> &FPasso;
};

class BloqueioEncargos : public TesteEsquemaDemo {
protected:
    void SetUp() override
    {
        Npacotes::CarregarPacote(QStringLiteral("VexaPk"));
        TesteEsquemaDemo::SetUp();
        std::vector<qint64> bens;
        for (qint64 b = 1; b <= 29; ++b)
            bens.push_back(b);
        TnTransacao t;
        TVexaServicos::RegerarEncargos(bens, QDate(2019, 1, 1));
        TVexaServicosDACON::RegerarCreditosDaconBens({1, 3, 12}, QDate(2019, 1, 1));
        // Rates changed since: a recalculation from January 2026 changes its charges.
        Sql("update PATCFGBEM set PERCENTUALENCARGO = PERCENTUALENCARGO * 2 where CODIGOEMPRESA = 1");
        t.Commit();
        ControlePat().Refresh();
        ControleEstab().Refresh();
        FModos.emplace();
        Nmodos::DefinirModo(QStringLiteral("jobs"));
        // Progress without windows, for the runs of every thread.
        FFabricaAnterior = TnProgresso::InstalarFabrica(
            [this](QObject *) { return std::make_unique<TProgressoComPasso>(FPassoDoProgresso); });
    }
    void TearDown() override
    {
        TnProgresso::InstalarFabrica(std::move(FFabricaAnterior));
        FModos.reset();
        TesteEsquemaDemo::TearDown();
    }

    static void Preencher(TnDMPowerParam &p, const TParametros &valores)
    {
        for (const auto &[alias, valor] : valores)
            p.Param(alias)->SetAsString(valor);
    }
    static void PrepararContabilizacao(TnDMPowerParam &p)
    {
        Preencher(p, {{"pCodigoEmpresa", "1"},
                      {"pDataInicial", "01/2026"},
                      {"pDataFinal", "01/2026"},
                      {"pTipoContabilizar", "0"},
                      {"pTipoLancamento", "LN;LF;LS"},
                      {"pOrigem", "0"}});
    }
    // The process by name, run in a session of its own on another thread: its
    // message tree, or its refusal.
    std::thread EmOutraSessao(const QString &classe, const TParametros &valores, QString &resultado)
    {
        return std::thread([this, classe, valores, &resultado] {
            auto conexao = NovaConexao();
            conexao->TornarAtualNestaThread();
            TnDMPtr dm = Nutilform::CriarDMNovo(classe);
            auto &p = *qobject_cast<TnDMPowerParam *>(dm.get());
            Preencher(p, valores);
            if (classe == QLatin1String("TVexaDPContabilizarBem"))
                PrepararContabilizacao(p);
            try {
                Nprocesso::ExecutarProcesso(p);
                resultado = p.GetMsgTreeLista()->Texto();
            } catch (const EnErro &e) {
                resultado = QStringLiteral("Recusa: ") + e.Mensagem();
            }
        });
    }
    // Waits until another session waits for a lock (PostgreSQL); SQLite's second
    // writer waits for the write lock of the database whenever it gets there.
    void EsperarOutraSessaoBloqueada()
    {
        if (!EhPostgreSQL())
            return;
        auto observador = NovaConexao();
        const QString sql = QStringLiteral("select count(*) from pg_locks where not granted and database = (select oid "
                                           "from pg_database where datname = current_database())");
        while (SqlExecucao::TComando(*observador, sql).Consultar({}).Linhas.first().first().toInt() == 0)
            std::this_thread::yield();
    }
    // January's charges and the entries posted for them, as totals per book.
    static QString Encargos()
    {
        return Linhas("select TIPODEPRECIACAO, sum(VALOR) from PATENCCONTACONTABIL where DATAINICIAL = '2026-01-01' "
                      "group by TIPODEPRECIACAO order by 1");
    }
    static QString Lancamentos()
    {
        return Linhas("select CODIGOESTAB, DATALCTOCTB, TIPOLANCAMENTO, CONTACTBDEB, CONTACTBCRED, VALORLCTOCTB, "
                      "COMPLHIST from LCTOCTB where CODIGOORIGEM = 'PT' order by 1, 2, 3, 4, 5, 6, 7");
    }
    // The entries a posting run of January gives from today's charges.
    QString LancamentosDeNovo()
    {
        TContabilizarComPasso p;
        p.Criar();
        PrepararContabilizacao(p);
        Nprocesso::ExecutarProcesso(p);
        EXPECT_TRUE(p.GetMsgTreeLista()->Texto().endsWith("Confirmação: Contabilizado com sucesso!\n"));
        return Lancamentos();
    }

    std::optional<Nmodos::TnGuardaModos> FModos;
    TnProgresso::Fabrica FFabricaAnterior;
    // Run once, by the first progress that shows an asset.
    std::function<void()> FPassoDoProgresso;
};

} // namespace

// The posting run holds the month when the recalculation starts: the
// recalculation waits, then finds the month posted and changes nothing.
TEST_F(BloqueioEncargos, RecalculoDuranteAContabilizacaoRecusado)
{
    const QString encargos = Encargos();
    QString recalculo;
    std::thread outra;
    TContabilizarComPasso p;
    p.Criar();
    PrepararContabilizacao(p);
    p.Passo = [&] {
        outra = EmOutraSessao(QStringLiteral("TVexaDPRecalculoEncargo"),
                              {{"pCodigoEmpresa", "1"}, {"pCodigoBem", "1..99"}, {"pPeriodoInicial", "01/2026"}}, recalculo);
        EsperarOutraSessaoBloqueada();
    };
    Nprocesso::ExecutarProcesso(p);
    outra.join();
    EXPECT_TRUE(p.GetMsgTreeLista()->Texto().endsWith("Confirmação: Contabilizado com sucesso!\n"))
        << p.GetMsgTreeLista()->Texto().toStdString();
    EXPECT_EQ(recalculo.toStdString(),
              "Recusa: Operação cancelada, existem períodos apurados após o período informado!");
    EXPECT_EQ(Encargos(), encargos);
    const QString lancamentos = Lancamentos();
    EXPECT_EQ(LancamentosDeNovo(), lancamentos);
}

// The recalculation holds the company when the posting run starts: the posting
// run waits and posts the recalculated charges. A second posting run of the
// month waits for the first and posts it again.
TEST_F(BloqueioEncargos, ContabilizacaoDuranteORecalculoPostaOsNovosEncargos)
{
    const QString antes = Encargos();
    QString contabilizacao;
    std::thread outra;
    FPassoDoProgresso = [&] {
        outra = EmOutraSessao(QStringLiteral("TVexaDPContabilizarBem"), {}, contabilizacao);
        EsperarOutraSessaoBloqueada();
    };
    TnDMPtr dm = Nutilform::CriarDMNovo(QStringLiteral("TVexaDPRecalculoEncargo"));
    auto &recalculo = *qobject_cast<TnDMPowerParam *>(dm.get());
    Preencher(recalculo, {{"pCodigoEmpresa", "1"}, {"pCodigoBem", "1..99"}, {"pPeriodoInicial", "01/2026"}});
    Nprocesso::ExecutarProcesso(recalculo);
    outra.join();
    EXPECT_EQ(recalculo.GetMsgTreeLista()->Texto().toStdString(),
              "Confirmação: Bens recalculados: 31\nConfirmação: Operação concluída!\n");
    EXPECT_TRUE(contabilizacao.endsWith("Confirmação: Contabilizado com sucesso!\n")) << contabilizacao.toStdString();
    EXPECT_NE(Encargos(), antes);
    const QString lancamentos = Lancamentos();
    EXPECT_EQ(LancamentosDeNovo(), lancamentos);

    // Two posting runs of the month at once: the second waits, then posts again.
    QString segunda;
    TContabilizarComPasso p;
    p.Criar();
    PrepararContabilizacao(p);
    p.Passo = [&] {
        outra = EmOutraSessao(QStringLiteral("TVexaDPContabilizarBem"), {}, segunda);
        EsperarOutraSessaoBloqueada();
    };
    Nprocesso::ExecutarProcesso(p);
    outra.join();
    EXPECT_TRUE(p.GetMsgTreeLista()->Texto().endsWith("Confirmação: Contabilizado com sucesso!\n"));
    EXPECT_TRUE(segunda.endsWith("Confirmação: Contabilizado com sucesso!\n")) << segunda.toStdString();
    EXPECT_EQ(Lancamentos(), lancamentos);
    EXPECT_EQ(Valor("select count(*) from PATPERIODOCONTABILIZADO where DATAINICIAL = '2026-01-01'").toInt(),
              Valor("select count(distinct CODIGOESTAB) from LCTOCTB where CODIGOORIGEM = 'PT'").toInt());
}
