// The residual value change and its cancellation, run by name on the demo
// database as the job executor runs them, over small assets of their own.

#include "Nprocesso.h"
#include "Nutildb.h"
#include "Nutilform.h"
#include "TnDMConexao.h"
#include "TnDMPowerParam.h"
#include "TnMsgTreeLista.h"
#include "TnPowerParam.h"
#include "TVexaServicos.h"
#include "TnClientDataSet.h"
#include "TnTransacao.h"
#include "VexaTestBens.h"
#include "VexaTestKit.h"
#include "VexaTestProcesso.h"
#include "VexaTestProcessosDemo.h"

#include <gtest/gtest.h>

using namespace VexaTest;

namespace
{

using TParametrosCusto = QList<QPair<QString, QString>>;

QPair<QString, QString> P(const char *alias, const QString &valor)
{
    return {QLatin1String(alias), valor};
}

class CustoAtribuido : public TesteProcessosDemo
{
protected:
    CustoAtribuido() : TesteProcessosDemo({"VexaPkPb", "VexaPk"}) {}

    static qint64 NovaConfiguracao() { return Nutildb::PegarProximaSequence(QStringLiteral("GEN_CODIGOCFGBEM")); }

    // Asset `bem` of company 1, 1,000.00 acquired 01/01/2025 in branch 1, with
    // a fiscal configuration and, for `metodo` > 1, a corporate one of 10
    // months (units produced: 100 a month of 1,000) with residual value
    // `residual` (none: 100.00 a month). Its charges are regenerated.
    // Configuration codes come from their generator, so that later ones have
    // higher codes. `alocacoes` (1 to 3) splits it over that many branches.
    static void Bem(qint64 bem, int metodo = 2, double residual = 0, int alocacoes = 1)
    {
        const TBemTeste ativo(bem, {{"DATAAQUISICAO", D(1, 1, 2025)},
                                    {"DATAINCORPORACAO", D(1, 1, 2025)},
                                    {"QUANTIDADE", 1},
                                    {"VALOR", 1000},
                                    {"DESCRISAO", QStringLiteral("Bem %1").arg(bem)},
                                    {"SITUACAO", 0}});
        const QList<double> valores = alocacoes == 1   ? QList<double>{1000}
                                      : alocacoes == 2 ? QList<double>{600, 400}
                                                       : QList<double>{333.33, 333.33, 333.34};
        for (int a = 0; a < alocacoes; ++a)
            ativo.Alocacao(bem * 10 + a, {{"CODIGOESTAB", 1 + a},
                                          {"CONTACTB", 201},
                                          {"VALOR", valores[a]},
                                          {"VALORSOCIETARIO", valores[a]}});
        ativo.Livro(NovaConfiguracao(), {{"TIPODEPRECIACAO", 1},
                                         {"TIPOCONFIGURACAO", 1},
                                         {"PERCENTUALENCARGO", 100},
                                         {"CONTACTBENCARGO", 501}});
        if (metodo > 1)
            ativo.Livro(NovaConfiguracao(), {{"TIPODEPRECIACAO", metodo},
                                             {"TIPOCONFIGURACAO", 1},
                                             {"VALORSOCIETARIO", 1000},
                                             {"VALORRESIDUAL", residual},
                                             {"VIDAUTIL", metodo == 4 ? 0 : 10},
                                             {"PRODUCAOMENSALUNIDADES", metodo == 4 ? 100 : 0},
                                             {"PRODUCAOTOTALUNIDADES", metodo == 4 ? 1000 : 0},
                                             {"CONTACTBENCARGO", 501}});
        TnTransacao t;
        TVexaServicos::RegerarEncargos(bem, QDate());
        t.Commit();
    }

    static TParametrosCusto Alteracao(qint64 bem, const char *mes, const char *residual, const char *vidaUtil = "120")
    {
        TParametrosCusto p = {P("pCodigoEmpresa", QStringLiteral("1")), P("pCodigoBem", QString::number(bem)),
                              P("pDataReavaliacao", QLatin1String(mes)), P("pValorResidual", QLatin1String(residual))};
        if (vidaUtil)
            p << P("pVidaUtil", QLatin1String(vidaUtil));
        return p;
    }

    // The tree's text of a run, or its refusal.
    static std::string Rodar(const char *classe, const TParametrosCusto &p)
    {
        const auto r = Nprocesso::ExecutarPorNome(QLatin1String(classe), p);
        return QString(QString::number(r.Status) + QLatin1Char(' ') + r.Erro + r.Mensagens).trimmed().toStdString();
    }

    static std::string Cancelar(qint64 bem, qint64 alteracao)
    {
        return Rodar("TVexaDPCancelarCustoAtribuido",
                     {P("pCodigoEmpresa", QStringLiteral("1")), P("pCodigoBem", QString::number(bem)),
                      P("pCodigoReavaliacao", QString::number(alteracao))});
    }

    // A run's success for the asset: the process's text, then the asset named
    // (the assets here take their code as number and "Bem " + code as description).
    static std::string Sucesso(const char *texto, qint64 bem)
    {
        return QStringLiteral("0 Confirmação: %1\nInformação: Bem: código %2, número %2, adição 0 - Bem %2")
            .arg(QString::fromUtf8(texto))
            .arg(bem)
            .toStdString();
    }

    static qint64 UltimaAlteracao() { return Valor("select max(CODIGOREAVALIACAO) from PATREAVALIACAO").toLongLong(); }

    // What the change writes for the asset, keys left out.
    static QString Estado(qint64 bem)
    {
        const QVariantList b{bem};
        return QStringLiteral("configurações\n") +
               Linhas("select TIPODEPRECIACAO, DATAINICIAL, DATAFINAL, VALORSOCIETARIO, VALORRESIDUAL, VIDAUTIL, "
                      "PRODUCAOMENSALUNIDADES, PRODUCAOTOTALUNIDADES, CONTACTBENCARGO from PATCFGBEM "
                      "where CODIGOBEM = :B order by TIPODEPRECIACAO, DATAINICIAL",
                      b) +
               QStringLiteral("\nalterações\n") +
               Linhas("select R.DATA, R.VALORANTIGO, R.VALORNOVO, R.VALORRESIDUALENCARGO from PATREAVALIACAO R "
                      "join PATCFGBEM C on C.CODIGOCFGBEM = R.CODIGOCFGBEM where C.CODIGOBEM = :B order by R.DATA",
                      b) +
               QStringLiteral("\nalocações\n") +
               Linhas("select DATAINICIAL, DATAFINAL, VALOR, VALORSOCIETARIO from PATBEMCONTACONTABIL "
                      "where CODIGOBEM = :B order by CODIGOBEMCONTACONTABIL",
                      b) +
               QStringLiteral("\nencargos\n") +
               Linhas("select DATAINICIAL, DATAFINAL, VALOR, TIPOENCARGO, TIPODEPRECIACAO, TIPOCONFIGURACAO "
                      "from PATENCCONTACONTABIL where CODIGOBEM = :B "
                      "order by TIPODEPRECIACAO, TIPOCONFIGURACAO, DATAINICIAL, TIPOENCARGO, CODIGOESTAB",
                      b);
    }
};

} // namespace

TEST_F(CustoAtribuido, RecusasDaAlteracao)
{
    Bem(900);
    Bem(901, 1);
    Bem(902);
    Sql("update PATCFGBEM set DATAFINAL = :D where CODIGOBEM = 902 and TIPODEPRECIACAO = 2", {D(30, 6, 2025)});
    const std::string antes = Estado(900).toStdString();
    struct Caso {
        TParametrosCusto parametros;
        const char *resultado;
    } casos[] = {
        {Alteracao(900, "01/2025", "400"),
         "1 Erro: Não é possível realizar a operação em data inferior ou igual a data de aquisição do bem!"},
        {Alteracao(901, "07/2025", "400"), "1 Erro: O bem selecionado não possúi configuração societária!"},
        {Alteracao(902, "07/2025", "400"), "1 Erro: O bem selecionado não possui configuração societária em aberto!"},
        // 1,000.00 less 600.00 charged to June leaves 400.00.
        {Alteracao(900, "07/2025", "400,01"),
         "1 Erro: O Bem não possúi valor residual suficiente para realizar a operação"},
        {Alteracao(900, "07/2025", "quatrocentos"), "1 Erro: Valor inválido para Valor Residual"},
        // Not given and required: refused before the run, as a caller's mistake.
        {Alteracao(900, "07/2025", "400", nullptr), "2 Falta o parâmetro obrigatório pVidaUtil (\"Vida Útil\")."},
        {Alteracao(900, "07/2025", "400", "0"), "1 Erro: Informe o parâmetro \"Vida Útil\"."},
    };
    for (const Caso &c : casos)
        EXPECT_EQ(Rodar("TVexaDPCustoAtribuido", c.parametros), c.resultado);
    EXPECT_EQ(Estado(900).toStdString(), antes);
}

TEST_F(CustoAtribuido, AlteracaoFechaAConfiguracaoEAbreOutra)
{
    Bem(900);
    EXPECT_EQ(Rodar("TVexaDPCustoAtribuido", Alteracao(900, "07/2025", "400")),
              Sucesso("Operação realizada com Sucesso", 900));
    ConferirTexto(QStringLiteral("esperado/custo-atribuido/alteracao.txt"), Estado(900));

    // A second change on or before the first is refused, one after it passes.
    for (const char *mes : {"06/2025", "07/2025"})
        EXPECT_EQ(Rodar("TVexaDPCustoAtribuido", Alteracao(900, mes, "400")),
                  "1 Erro: Já existe um custo atribuído para o bem na Data Informada ou em Data Posterior a informada!")
            << mes;
    EXPECT_EQ(Rodar("TVexaDPCustoAtribuido", Alteracao(900, "08/2025", "400", "60")),
              Sucesso("Operação realizada com Sucesso", 900));
    EXPECT_EQ(Linhas("select DATAINICIAL, DATAFINAL, VALORRESIDUAL, VIDAUTIL from PATCFGBEM where CODIGOBEM = 900 "
                     "and TIPODEPRECIACAO = 2 order by DATAINICIAL")
                  .toStdString(),
              "2025-01-01|2025-06-30|0|10\n2025-07-01|2025-07-31|400|120\n2025-08-01|null|400|60");
}

TEST_F(CustoAtribuido, UnidadesProduzidasGuardaAsProducoes)
{
    Bem(903, 4);
    EXPECT_EQ(Rodar("TVexaDPCustoAtribuido", Alteracao(903, "07/2025", "100", nullptr)),
              "2 Falta o parâmetro obrigatório pProducaoMensal (\"Produção Mensal(Unidades)\").");
    TParametrosCusto p = Alteracao(903, "07/2025", "100", nullptr);
    p << P("pProducaoMensal", QStringLiteral("50")) << P("pProducaoTotal", QStringLiteral("600"));
    EXPECT_EQ(Rodar("TVexaDPCustoAtribuido", p), Sucesso("Operação realizada com Sucesso", 903));
    EXPECT_EQ(Linhas("select VALORRESIDUAL, VIDAUTIL, PRODUCAOMENSALUNIDADES, PRODUCAOTOTALUNIDADES from PATCFGBEM "
                     "where CODIGOBEM = 903 and DATAINICIAL = :D",
                     {D(1, 7, 2025)})
                  .toStdString(),
              "100|0|50|600");
}

// Cancelling gives back every row the change wrote or changed (keys apart),
// whatever residual value the asset had and over how many allocations.
TEST_F(CustoAtribuido, CancelamentoDesfazAAlteracao)
{
    struct Caso {
        qint64 bem;
        double residual;
        int alocacoes;
    } casos[] = {{900, 0, 1}, {905, 100, 1}, {906, 100, 2}, {907, 30, 3}};
    for (const Caso &c : casos) {
        Bem(c.bem, 2, c.residual, c.alocacoes);
        const QString antes = Estado(c.bem);
        ASSERT_EQ(Rodar("TVexaDPCustoAtribuido", Alteracao(c.bem, "07/2025", "250")),
                  Sucesso("Operação realizada com Sucesso", c.bem));
        ASSERT_NE(Estado(c.bem), antes);
        EXPECT_EQ(Cancelar(c.bem, UltimaAlteracao()), Sucesso("Cancelado com Sucesso", c.bem));
        EXPECT_EQ(Estado(c.bem).toStdString(), antes.toStdString()) << c.bem;
    }
    EXPECT_EQ(Valor("select count(*) from PATREAVALIACAOALOCACAO").toLongLong(), 0);
}

TEST_F(CustoAtribuido, RecusasDoCancelamento)
{
    Bem(900);
    Bem(904);
    ASSERT_EQ(Rodar("TVexaDPCustoAtribuido", Alteracao(900, "07/2025", "400")),
              Sucesso("Operação realizada com Sucesso", 900));
    const qint64 primeira = UltimaAlteracao();
    ASSERT_EQ(Rodar("TVexaDPCustoAtribuido", Alteracao(900, "09/2025", "400")),
              Sucesso("Operação realizada com Sucesso", 900));
    const qint64 segunda = UltimaAlteracao();

    // The query lists a change once per later configuration of its method.
    const auto consulta = Nprocesso::ExecutarPorNome(
        QStringLiteral("TVexaDPConsultaCustoAtribuido"),
        {P("pDataInicial", QStringLiteral("01/01/2025")), P("pDataFinal", QStringLiteral("31/12/2025")),
         P("pCodigoEmpresa", QStringLiteral("1")), P("pCodigoEstab", QStringLiteral("1")),
         P("pContaCTB", QStringLiteral("201"))});
    ASSERT_EQ(consulta.Status, 0) << consulta.Mensagens.toStdString();
    EXPECT_EQ(TextoDataSet(qobject_cast<TnClientDataSet *>(consulta.Dm->FindComponent(QStringLiteral("cdsDados"))))
                  .toStdString(),
              "CodigoEmpresa|CodigoEstab|CodigoBem|Descricao|ContaCtb|Data|VidaUtil|ValorNovo|ValorResidual|"
              "ValorResidualEncargo\n"
              "1|1|900|Bem 900|201|2025-07-01|120|1000|400|600\n"
              "1|1|900|Bem 900|201|2025-07-01|120|1000|400|600\n"
              "1|1|900|Bem 900|201|2025-09-01|120|1000|400|600\n");

    // Another asset's change is not this asset's to cancel.
    EXPECT_EQ(Cancelar(904, segunda), "1 Erro: A alteração de valor residual informada não pertence ao bem!");
    EXPECT_EQ(Cancelar(900, primeira),
              "1 Erro: Não é possível cancelar a reavaliação pois o bem possúi uma reavaliação posterior a sendo "
              "cancelada!");
    // A corporate configuration added after the change blocks it.
    TBemTeste::Gravado(900).Livro(9099, {{"TIPODEPRECIACAO", 2},
                                         {"TIPOCONFIGURACAO", 2},
                                         {"DATAINICIAL", D(1, 10, 2025)},
                                         {"VALORSOCIETARIO", 500},
                                         {"VIDAUTIL", 10}});
    EXPECT_EQ(Cancelar(900, segunda),
              "1 Erro: Não é possível cancelar a reavaliação pois o bem possúi configurações após a reavaliação");
    Sql("delete from PATCFGBEM where CODIGOCFGBEM = 9099");

    EXPECT_EQ(Cancelar(900, segunda), Sucesso("Cancelado com Sucesso", 900));
    EXPECT_EQ(Cancelar(900, primeira), Sucesso("Cancelado com Sucesso", 900));
    EXPECT_EQ(Valor("select count(*) from PATREAVALIACAO").toLongLong(), 0);
}

// The demo's asset 3 through the runs a user makes: the change, the query that
// lists it, the cancellation, which leaves the asset as it found it.
TEST_F(CustoAtribuido, AlteracaoConsultaECancelamentoDoBem3)
{
    {
        TnTransacao t;
        TVexaServicos::RegerarEncargos(3, QDate());
        t.Commit();
    }
    const QString antes = Estado(3);
    ConferirExecucao(QStringLiteral("esperado/custo-atribuido/alterar"), QStringLiteral("TVexaDPCustoAtribuido"),
                     {P("pCodigoEmpresa", QStringLiteral("1")), P("pCodigoBem", QStringLiteral("3")),
                      P("pDataReavaliacao", QStringLiteral("02/2026")), P("pValorResidual", QStringLiteral("40000")),
                      P("pVidaUtil", QStringLiteral("120"))});
    ConferirExecucao(QStringLiteral("esperado/custo-atribuido/consultar"),
                     QStringLiteral("TVexaDPConsultaCustoAtribuido"),
                     {P("pDataInicial", QStringLiteral("01/01/2026")), P("pDataFinal", QStringLiteral("31/12/2026"))},
                     {QStringLiteral("cdsDados")});
    ConferirExecucao(QStringLiteral("esperado/custo-atribuido/periodo-invertido"),
                     QStringLiteral("TVexaDPConsultaCustoAtribuido"),
                     {P("pDataInicial", QStringLiteral("31/12/2026")), P("pDataFinal", QStringLiteral("01/01/2026"))});
    ConferirExecucao(QStringLiteral("esperado/custo-atribuido/cancelar"),
                     QStringLiteral("TVexaDPCancelarCustoAtribuido"),
                     {P("pCodigoEmpresa", QStringLiteral("1")), P("pCodigoBem", QStringLiteral("3")),
                      P("pCodigoReavaliacao", QString::number(UltimaAlteracao()))});
    EXPECT_EQ(Estado(3).toStdString(), antes.toStdString());
}

// After a sale the change works on what the corporate book holds. Asset 904:
// 1,000.00 in two allocations (600.00 and 400.00), 100.00 a month; the 400.00
// allocation sold whole on 31/03/2025. On 01/07/2025 the book holds 600.00 of
// its 1,000.00 and has charged 360.00 on it: a residual of 240.00 passes and
// 240.01 is refused; the change records 600.00 and 360.00 and keeps the
// configuration's value, the whole asset's.
TEST_F(CustoAtribuido, AlteracaoDepoisDeVendaDeUmaAlocacao)
{
    Bem(904, 2, 0, 2);
    Inserir("PATCONTROLEOPERACAO", {{"CODIGOCONTROLEOPERACAO", 9041}, {"DATAOPERACAO", D(31, 3, 2025)}});
    Inserir("PATBAIXABEMCONTACONTABIL",
            {{"CODIGOBAIXABEMCONTACONTABIL", 9041}, {"CODIGOCONTROLEBAIXA", 9041}, {"CODIGOBEMCONTACONTABIL", 9041},
             {"DATABAIXA", D(31, 3, 2025)}, {"QUANTIDADE", 1}, {"VALOR", 400.0}, {"TIPOBAIXA", 3},
             {"SUMARIABAIXA", "Venda"}});
    {
        TnTransacao t;
        TVexaServicos::RegerarEncargos(904, QDate());
        t.Commit();
    }
    EXPECT_EQ(Rodar("TVexaDPCustoAtribuido", Alteracao(904, "07/2025", "240,01")),
              "1 Erro: O Bem não possúi valor residual suficiente para realizar a operação");
    EXPECT_EQ(Rodar("TVexaDPCustoAtribuido", Alteracao(904, "07/2025", "240", "12")),
              Sucesso("Operação realizada com Sucesso", 904));
    EXPECT_EQ(Linhas("select C.VALORSOCIETARIO, C.VALORRESIDUAL, R.VALORANTIGO, R.VALORNOVO, R.VALORRESIDUALENCARGO "
                     "from PATREAVALIACAO R join PATCFGBEM C on C.CODIGOBEM = 904 and C.DATAINICIAL = R.DATA "
                     "and C.TIPODEPRECIACAO = 2")
                  .toStdString(),
              "1000|240|600|600|360");
    // Nothing is left to charge: the book ends at 600.00 less 240.00.
    EXPECT_EQ(Linhas("select sum(case when TIPOENCARGO in (1, 5, 6) then VALOR else -VALOR end) from "
                     "PATENCCONTACONTABIL where CODIGOBEM = 904 and TIPODEPRECIACAO = 2")
                  .toStdString(),
              "360");
}

// The change's rows and the charges regenerated from its month go in one
// transaction: a regeneration that fails (here the charge keys' generator is
// gone) leaves the asset as it was, with no configuration, change or
// allocation rows of the change left behind.
TEST_F(CustoAtribuido, RegeracaoQueFalhaNaoDeixaAAlteracaoGravada)
{
    Bem(900);
    const std::string antes = Estado(900).toStdString();
    if (EhPostgreSQL())
        Sql("drop sequence GEN_CODIGOENCCONTACONTABIL");
    else
        Sql("delete from GERADOR where NOME = 'GEN_CODIGOENCCONTACONTABIL'");
    const std::string resultado = Rodar("TVexaDPCustoAtribuido", Alteracao(900, "07/2025", "400"));
    EXPECT_TRUE(resultado.starts_with("1 Erro: ")) << resultado;
    EXPECT_EQ(Estado(900).toStdString(), antes);
    EXPECT_EQ(Valor("select count(*) from PATREAVALIACAOALOCACAO").toLongLong(), 0);
}

// What the change checks it reads again in its writing transaction, under the
// company's and the asset's locks: a movement another session commits after
// the validation refuses it, and nothing of the change is written.
TEST_F(CustoAtribuido, MovimentoGravadoAposAValidacaoRecusaAAlteracao)
{
    Bem(907);
    const std::string antes = Estado(907).toStdString();
    TnDMPtr dm = Nutilform::CriarDMNovo(QStringLiteral("TVexaDPCustoAtribuido"));
    auto *p = qobject_cast<TnDMPowerParam *>(dm.get());
    p->npqPowerParam->PreencherComoUsuario(Alteracao(907, "07/2025", "400"));
    p->ExecutarValidacao();
    NovaConexao()->Executar(QStringLiteral("insert into PATAGLUTINACAO (CODIGOAGLUTINACAO, CODIGOBEM, "
                                           "CODIGOBEMAGLUTINADO, DATAAGLUTINACAO) values (9901, 907, 28, "
                                           "'2025-09-15')"));
    p->Executar();
    EXPECT_TRUE(p->GetMsgTreeLista()->Texto().contains(
        QStringLiteral("Não é possível gerar um custo atribuído ao bem pois o mesmo possúi movimentação após a data "
                       "informada!")))
        << p->GetMsgTreeLista()->Texto().toStdString();
    EXPECT_EQ(Estado(907).toStdString(), antes);
}
