// The bulk credit-rule utility: which assets inclusion and alteration list and
// with what, the "Todos" refusal, the all-or-nothing save with its messages, the
// continuation of a closed rule, the emptied end of use, the row checks and the
// simulation that changes no table.

#include "EnErro.h"
#include "Ndireito.h"
#include "NesquemaAdministrador.h"
#include "Nmodos.h"
#include "Nutilform.h"
#include "TVexaServicosDACON.h"
#include "TnClientDataSet.h"
#include "TnMsgTreeLista.h"
#include "TnPowerParam.h"
#include "TnSelecao.h"
#include "VexaApropriacaoCreditoTeste.h"
#include "VexaDPAlterarRegraAPropriacaoCredito_U.h"
#include "VexaTestBens.h"
#include "VexaTestEsquema.h"
#include "VexaTestKit.h"
#include "VexaTestProcesso.h"
#include "VexaTestRespostas.h"

#include <gtest/gtest.h>

using namespace VexaTest;

TEST_F(ApropriacaoCredito, InclusaoListaSugereEGravaTudoOuNada)
{
    // Asset 3's and 5's open rules keep them out; asset 2 continues after its end of use.
    Listar(Inclusao12Meses);
    ConferirTexto(QStringLiteral("esperado/apropriacao-credito/inclusao.txt"), Grade());

    // Asset 4 has no fiscal configuration: nothing is kept.
    const QString antes = Regras();
    {
        Respostas respostas;
        respostas.Esperar(PerguntaInclusao, 0);
        EXPECT_EQ(ErroDe([&] { Dp()->nActOperacaoDatasetSalvarExecute(); }),
                  Erro(QStringLiteral("Erro ao gravar os bens: Bem sem configuração Fiscal. Não foi possível gerar "
                                      "Crédito Dacon.")));
    }
    EXPECT_EQ(Regras(), antes);

    // A rule written behind the grid's back: refused, asset 1's rule not kept either.
    Definir(4, "SELECIONADO", 0);
    Inserir("PATCFGDACON", {{"CODIGOBEM", 2}, {"SEQ", 2}, {"TIPODACONCREDITO", 1}});
    {
        Respostas respostas;
        respostas.Esperar(PerguntaInclusao, 0);
        EXPECT_EQ(ErroDe([&] { Dp()->nActOperacaoDatasetSalvarExecute(); }),
                  Erro(QStringLiteral("Erro ao gravar os bens: Já foi incluído aproveitamento para este Bem.")));
    }
    EXPECT_EQ(Valor("select count(*) from PATCFGDACON where CODIGOBEM = 1").toInt(), 0);
    Sql("delete from PATCFGDACON where CODIGOBEM = 2 and SEQ = 2");

    // "Não" writes nothing; "Sim" writes rule 1 of asset 1 and rule 2 of asset 2
    // with their instalments, and the relisting shows only asset 4.
    {
        Respostas respostas;
        respostas.Esperar(PerguntaInclusao, 1);
        Dp()->nActOperacaoDatasetSalvarExecute();
    }
    EXPECT_EQ(Regras(), antes);
    {
        Respostas respostas;
        respostas.Esperar(PerguntaInclusao, 0);
        Dp()->nActOperacaoDatasetSalvarExecute();
    }
    ConferirTexto(QStringLiteral("esperado/apropriacao-credito/inclusao-gravada.txt"),
                  Regras() + QStringLiteral("\n--\n") + Parcelas() + QStringLiteral("\n--\n") + Mensagens()
                      + QStringLiteral("\n--\n") + Grade());
}

TEST_F(ApropriacaoCredito, TodosRecusadoNaInclusao)
{
    for (const auto &[alias, caption] : {std::pair{"pAproveitamento", "Aproveitamento"}, std::pair{"pOrigem", "Origem"},
                                         std::pair{"pUtilizacao", "Utilização"}}) {
        EXPECT_EQ(ErroDe([&] { Listar(Inclusao12Meses + TParametros{{QLatin1String(alias), QStringLiteral("999")}}); }),
                  Erro(QStringLiteral("Opção \"Todos\" inválido quando selecionado Tipo Processo \"Incluir\". Favor "
                                      "mudar a opção do paramêtro \"")
                           + QString::fromUtf8(caption) + QLatin1Char('"'),
                       QLatin1String(alias)));
    }
}

TEST_F(ApropriacaoCredito, AlteracaoSimulaSemGravarEContinuaARegraEncerrada)
{
    // The proposed end of use goes into the open rules only.
    Listar(AlteracaoTodos + TParametros{{QStringLiteral("pDataFinalAproveitamento"), QStringLiteral("31/05/2020")},
                                        {QStringLiteral("pIncluirAproveitamento"), QStringLiteral("1")},
                                        {QStringLiteral("pNovoAproveitamento"), QStringLiteral("3")}});
    // Asset 5 to its credit's end: nothing is left, so nothing is written as left.
    Definir(5, "DataFinalAProveitamento", D(28, 2, 2021));

    // The simulation changes no table.
    const QString regras = Regras(), parcelas = Parcelas();
    Dp()->nActCalcularValorApropriadoExecute();
    EXPECT_EQ(Regras(), regras);
    EXPECT_EQ(Parcelas(), parcelas);
    ConferirTexto(QStringLiteral("esperado/apropriacao-credito/alteracao-simulada.txt"), Grade());

    // Hand edits are checked; copies are refused in the wrong mode.
    ASSERT_TRUE(IrPara(3));
    Cds()->Edit();
    F("DataFinalAProveitamento")->SetAsDate(D(1, 3, 2021));
    EXPECT_EQ(ErroDe([&] { Cds()->Post(); }),
              Erro(QStringLiteral("Data final Aproveitamento deve ser maior que Data Inicial de Crédito e Menor que Data "
                                  "Final de Crédito"),
                   QStringLiteral("DATAFINALAPROVEITAMENTO")));
    Cds()->Cancel();
    EXPECT_EQ(ErroDe([&] { Dp()->nActDatasetReplicarBsCalculoExecute(); }),
              Erro(QStringLiteral("Opção disponível somente para Tipo Processo \"Incluir\"!")));

    // Saved: each closed rule is continued by a 24-month rule for what it left.
    Definir(5, "SELECIONADO", 0);
    {
        Respostas respostas;
        respostas.Esperar(PerguntaAlteracao, 0);
        Dp()->nActOperacaoDatasetSalvarExecute();
    }
    ConferirTexto(QStringLiteral("esperado/apropriacao-credito/alteracao-gravada.txt"),
                  Regras() + QStringLiteral("\n--\n") + Parcelas() + QStringLiteral("\n--\n") + Mensagens()
                      + QStringLiteral("\n--\n") + Grade());

    // Emptying asset 3's end of use deletes its open continuation with its
    // instalments and creates none, even with a new rule asked for.
    for (qint64 bem : {2, 5})
        Definir(bem, "SELECIONADO", 0);
    ASSERT_TRUE(Cds()->Locate(QStringLiteral("CodigoBem;SEQ"), QVariantList{3, 1}));
    Cds()->Edit();
    F("DataFinalAProveitamento")->Clear();
    Cds()->Post();
    {
        Respostas respostas;
        respostas.Esperar(PerguntaAlteracao, 0);
        Dp()->nActOperacaoDatasetSalvarExecute();
    }
    EXPECT_EQ(Linhas("select SEQ, DATAFINALAPROVEITAMENTO from PATCFGDACON where CODIGOBEM = 3"), "1|null");
    EXPECT_EQ(Linhas("select SEQ, count(*), sum(QUOTAMENSAL) from PATCREDITODACON where CODIGOBEM = 3 group by SEQ"),
              "1|12|1200");
}

TEST_F(ApropriacaoCredito, ExecutorDeJobsRecusaSemGravar)
{
    Nmodos::TnGuardaModos guarda;
    Nmodos::DefinirModo(QStringLiteral("jobs"));
    NesquemaAdministrador::CriarAdministrador(Conexao(), QStringLiteral("utilitario"), QStringLiteral("s3nha-Ut"));
    Ndireito::LoginLocal(QStringLiteral("utilitario"));
    const QString antes = Regras();
    ConferirExecucao(QStringLiteral("esperado/apropriacao-credito/job"),
                     QStringLiteral("TVexaDPAlterarRegraAPropriacaoCredito"),
                     TParametros{{QStringLiteral("pCodigoEmpresa"), QStringLiteral("1")}} + Inclusao12Meses);
    EXPECT_EQ(Regras(), antes);
    Ndireito::Logout();
}

TEST_F(ApropriacaoCredito, FiltrosDeBensEContas)
{
    const auto listados = [&] {
        QStringList bens;
        for (Cds()->First(); !Cds()->Eof(); Cds()->Next())
            bens << F("CodigoBem")->AsString();
        return bens.join(QLatin1Char(','));
    };
    for (const auto &[alias, valor, esperado] : {std::tuple{"pChaveLcto", "2..3", "2,3"},
                                                 std::tuple{"pChaveLcto", "5", "5"},
                                                 std::tuple{"pContaContabil", "203;205", "3,5"}}) {
        Listar(AlteracaoTodos + TParametros{{QLatin1String(alias), QLatin1String(valor)}});
        EXPECT_EQ(listados(), QLatin1String(esperado)) << alias << " " << valor;
    }
    // An asset lists only with an allocation still open at the date given.
    Sql("update PATBEMCONTACONTABIL set DATAFINAL = :F where CODIGOBEM = 4", {D(31, 12, 2020)});
    Listar(Inclusao12Meses + TParametros{{QStringLiteral("pDataFinal"), QStringLiteral("31/12/2020")}});
    EXPECT_EQ(listados(), QStringLiteral("1,2,4"));
    Listar(Inclusao12Meses + TParametros{{QStringLiteral("pDataFinal"), QStringLiteral("01/01/2021")}});
    EXPECT_EQ(listados(), QStringLiteral("1,2"));
}

// An asset held by two allocations that start together lists once, with the
// first allocation's account or the one the account filter names, and its rule
// is written once.
TEST_F(ApropriacaoCredito, BemEmDuasAlocacoesListadoUmaVez)
{
    for (qint64 bem : {1, 3})
        TBemTeste::Gravado(bem).Alocacao(10 + bem, {{"CODIGOESTAB", 1}, {"CONTACTB", 210 + bem}, {"VALOR", 500.0},
                                                    {"VALORSOCIETARIO", 0}});
    const auto listados = [&] {
        QStringList bens;
        for (Cds()->First(); !Cds()->Eof(); Cds()->Next())
            bens << F("CodigoBem")->AsString() + QLatin1Char(':') + F("CONTACTB")->AsString();
        return bens.join(QLatin1Char(','));
    };
    for (const auto &[parametros, esperado] :
         {std::pair{Inclusao12Meses, "1:201,2:202,4:204"}, std::pair{AlteracaoTodos, "2:202,3:203,5:205"},
          std::pair{AlteracaoTodos + TParametros{{QStringLiteral("pContaContabil"), QStringLiteral("213")}}, "3:213"}}) {
        Listar(parametros);
        EXPECT_EQ(listados(), QLatin1String(esperado));
    }
    Listar(Inclusao12Meses);
    Definir(4, "SELECIONADO", 0);
    {
        Respostas respostas;
        respostas.Esperar(PerguntaInclusao, 0);
        EXPECT_NO_THROW(Dp()->nActOperacaoDatasetSalvarExecute());
    }
    EXPECT_EQ(Linhas("select CODIGOBEM, SEQ from PATCFGDACON where CODIGOBEM in (1, 2) order by 1, 2"), "1|1\n2|1\n2|2");
}
