// The item functions on the database: the date check against the item's date
// and the written-off state recomputed from the write-offs alone.

#include "NbloqueioBem.h"
#include "TnDMConexao.h"
#include "TnTransacao.h"
#include "VexaTestBens.h"
#include "VexaTestEsquema.h"
#include "VexaTestKit.h"
#include "VexasfuncoesItens.h"

#include <gtest/gtest.h>
#include <numeric>
#include <vector>

using namespace VexaTest;

namespace {

class FuncoesItens : public TesteEsquema {
protected:
    void SetUp() override
    {
        TesteEsquema::SetUp();
        TItemTeste(7).Alocacao(7, {{"DATALCTOPAT", D(10, 2, 2026)}, {"BAIXADO", "0"}, {"CODIGOUSUARIO", 3},
                                   {"DATAHORAUSUARIO", DH(1, 2, 2026, 8)}});
    }
};

} // namespace

TEST_F(FuncoesItens, DataDoObjetoNaoAntesDaDataDoItem)
{
    EXPECT_FALSE(Vexasfuncoes_u::VerificarDataObjeto(1, 7, D(9, 2, 2026)));
    EXPECT_TRUE(Vexasfuncoes_u::VerificarDataObjeto(1, 7, D(10, 2, 2026)));
    // Another company's item of the same code is not this one.
    EXPECT_TRUE(Vexasfuncoes_u::VerificarDataObjeto(2, 7, D(9, 2, 2026)));
}

// Only BAIXADO changes: the stamp of the row's last writer stays, so that a
// cancellation gives the row back as it was.
TEST_F(FuncoesItens, EstadoBaixadoSegueAsBaixasSemCarimbo)
{
    const QString estado = QStringLiteral("select BAIXADO, CODIGOUSUARIO, DATAHORAUSUARIO from PATRIMONIOOBJCTB");
    Inserir("PATRIMONIOOBJBAIXA", {{"CODIGOEMPRESA", 1}, {"CODIGOPATRIMONIOOBJCTB", 7}, {"SEQ", 1},
                                   {"DATABAIXA", D(20, 2, 2026)}});
    EXPECT_EQ(Vexasfuncoes_u::AtualizaBaixaObjCtb(1, 7), QString());
    EXPECT_EQ(Linhas(estado), "1|3|2026-02-01 08:00:00");
    Sql(QStringLiteral("delete from PATRIMONIOOBJBAIXA"));
    EXPECT_EQ(Vexasfuncoes_u::AtualizaBaixaObjCtb(1, 7), QString());
    EXPECT_EQ(Linhas(estado), "0|3|2026-02-01 08:00:00");
}

TEST_F(FuncoesItens, BloqueioDeItensSoDentroDeTransacao)
{
    EXPECT_EQ(ErroDe([] { NbloqueioBem::BloquearItens(nDMConexao(), 1, {7}); }),
              Erro("Os itens só podem ser bloqueados dentro de uma transação."));
    TnTransacao t;
    EXPECT_EQ(ErroDe([] { NbloqueioBem::BloquearItens(nDMConexao(), 1, {7, 7, 99}); }), SemErro);
}

// A long list of items (read from a temporary table rather than written into
// the statement) locks them as a short one does, also when a transaction locks
// twice: another session cannot take the item.
TEST_F(FuncoesItens, ListasCurtaELongaBloqueiamOsItens)
{
    if (!EhPostgreSQL())
        GTEST_SKIP() << "SQLite: the write transaction is the lock";
    std::vector<qint64> longa(2000), outraLonga(1000);
    std::iota(longa.begin(), longa.end(), 1);
    std::iota(outraLonga.begin(), outraLonga.end(), 5000);
    const auto outraSessaoTomaOItem = [this] {
        return !ErroDe([this] {
                    NovaConexao()->Executar(QStringLiteral("select 1 from PATRIMONIOOBJCTB where "
                                                           "CODIGOPATRIMONIOOBJCTB = 7 for update nowait"));
                }).Houve;
    };
    for (const std::vector<qint64> &lista : {std::vector<qint64>{7}, longa}) {
        TnTransacao t;
        NbloqueioBem::BloquearItens(nDMConexao(), 1, outraLonga);
        EXPECT_TRUE(outraSessaoTomaOItem());
        NbloqueioBem::BloquearItens(nDMConexao(), 1, lista);
        EXPECT_FALSE(outraSessaoTomaOItem()) << lista.size();
        t.RollBack();
    }
    EXPECT_TRUE(outraSessaoTomaOItem());
}


// One item read by its lock: the row's columns asked for, the company's charge
// lock taken by the same statement when the transaction does not hold it yet
// (a session holding it makes the read wait, and the lock is kept after it).
TEST_F(FuncoesItens, ItemLidoPeloBloqueioComOsEncargosDaEmpresa)
{
    const auto ler = [] { return NbloqueioBem::LerItemBloqueado(nDMConexao(), 1, 7, QStringLiteral("DATALCTOPAT, BAIXADO")); };
    {
        TnTransacao t;
        const TResultadoSQL r = ler();
        ASSERT_EQ(r.Linhas.size(), 1);
        EXPECT_EQ(r.Linhas.first(), (QVariantList{D(10, 2, 2026), QStringLiteral("0")}));
        EXPECT_EQ(r.Colunas.size(), 2);
        EXPECT_TRUE(NbloqueioBem::LerItemBloqueado(nDMConexao(), 1, 99, QStringLiteral("BAIXADO")).Linhas.isEmpty());
    }
    if (!EhPostgreSQL())
        return;   // SQLite: the write transaction is the lock
    // Both sessions wait one second: the second takes it when it connects, the
    // first, connected long before, is given it.
    qputenv("VEXA_LOCK_TIMEOUT", "1");
    auto segunda = NovaConexao();
    qunsetenv("VEXA_LOCK_TIMEOUT");
    nDMConexao().DefinirEsperaBloqueio(1);
    const auto encargosNaSegunda = [&] {
        const TErro erro = ErroDe([&] {
            segunda->StartTransaction(1);
            NbloqueioBem::BloquearEncargosEmpresa(*segunda, 1);
        });
        return erro;
    };
    ASSERT_EQ(encargosNaSegunda(), SemErro);
    {
        TnTransacao t;
        EXPECT_EQ(ErroDe(ler), Erro("Tempo de espera esgotado (1 s): outra sessão está gravando ou contabilizando "
                                    "encargos da empresa 1 ou alterando o item 7."));
    }
    segunda->RollBack(1);
    {
        TnTransacao t;
        EXPECT_EQ(ler().Linhas.size(), 1);
        EXPECT_NE(encargosNaSegunda(), SemErro);
        segunda->RollBack(1);
        // Held: asking again in the transaction does not wait on anyone.
        EXPECT_EQ(ErroDe([] { NbloqueioBem::BloquearEncargosEmpresa(nDMConexao(), 1); }), SemErro);
        EXPECT_EQ(ler().Linhas.size(), 1);
    }
    nDMConexao().DefinirEsperaBloqueio(TnDMConexao::EsperaBloqueioDoAmbiente());
}
