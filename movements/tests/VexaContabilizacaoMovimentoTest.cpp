// Posted months in every branch a movement changes: each guard, run as the job
// executor and the register run it, is refused with its own message when the
// month is posted for either of the two branches whose allocations it changes,
// and leaves the tables as they were.

#include "EnErro.h"
#include "Nmodos.h"
#include "Nprocesso.h"
#include "NutilWeb.h"
#include "Nutildb.h"
#include "Nutilform.h"
#include "TVexaDMPatBemDetalhe.h"
#include "TVexaServicos.h"
#include "TnClientDataSet.h"
#include "TnField.h"
#include "TnSelecao.h"
#include "TnTransacao.h"
#include "VexaAglutinacao.h"
#include "VexaContabilizacaoMovimento.h"
#include "VexaTestBens.h"
#include "VexaTestKit.h"
#include "VexaTestProcessosDemo.h"
#include "VexaTestRespostas.h"

#include <functional>
#include <gtest/gtest.h>

using namespace VexaTest;

namespace {

using TParametrosMov = QList<QPair<QString, QString>>;

QPair<QString, QString> P(const char *alias, const QString &valor)
{
    return {QLatin1String(alias), valor};
}

class ContabilizacaoMovimento : public TesteProcessosDemo {
protected:
    ContabilizacaoMovimento() : TesteProcessosDemo({"VexaPkPb", "VexaPk"}) {}

    void SetUp() override
    {
        TesteProcessosDemo::SetUp();
        Selecao().SetCodigoEmpresa(1);
    }
    void TearDown() override
    {
        Selecao().LimparEmpresa();
        TesteProcessosDemo::TearDown();
    }

    // Asset `bem` of company 1, 1,000.00 acquired 01/01/2025, split between
    // branch 1 (600.00, allocation bem * 10) and branch 2 (400.00, bem * 10 + 1);
    // a fiscal book at `taxa` % a year and a straight-line corporate book of 120
    // months; its charges generated.
    static void BemEmDoisEstabs(qint64 bem, double taxa)
    {
        const TBemTeste ativo(bem, {{"DATAAQUISICAO", D(1, 1, 2025)},
                                    {"DATAINCORPORACAO", D(1, 1, 2025)},
                                    {"QUANTIDADE", 2},
                                    {"VALOR", 1000},
                                    {"DESCRISAO", QStringLiteral("Bem %1").arg(bem)},
                                    {"SITUACAO", 0}});
        ativo.Alocacao(bem * 10, {{"CODIGOESTAB", 1}, {"CONTACTB", 201}, {"VALOR", 600}, {"VALORSOCIETARIO", 600}});
        ativo.Alocacao(bem * 10 + 1,
                       {{"CODIGOESTAB", 2}, {"CONTACTB", 201}, {"VALOR", 400}, {"VALORSOCIETARIO", 400}});
        ativo.Livro(Nutildb::PegarProximaSequence(QStringLiteral("GEN_CODIGOCFGBEM")),
                    {{"TIPODEPRECIACAO", 1}, {"TIPOCONFIGURACAO", 1}, {"PERCENTUALENCARGO", taxa},
                     {"CONTACTBENCARGO", 501}});
        // At rate 0 it depreciates in no book, as the merge asks of its sources.
        if (taxa != 0)
            ativo.Livro(Nutildb::PegarProximaSequence(QStringLiteral("GEN_CODIGOCFGBEM")),
                        {{"TIPODEPRECIACAO", 2}, {"TIPOCONFIGURACAO", 1}, {"VALORSOCIETARIO", 1000},
                         {"VIDAUTIL", 120}, {"CONTACTBENCARGO", 501}});
        TnTransacao t;
        TVexaServicos::RegerarEncargos(bem, QDate());
        t.Commit();
    }

    static void Contabilizar(int estab, const QDate &mes)
    {
        Inserir("PATPERIODOCONTABILIZADO", {{"CODIGOEMPRESA", 1}, {"CODIGOESTAB", estab}, {"DATAINICIAL", mes},
                                            {"DATAFINAL", mes.addMonths(1).addDays(-1)}, {"CODIGOUSUARIO", 1},
                                            {"DATAHORAUSUARIO", DH(1, 1, 2026)}});
    }

    // A process's status, error and message tree.
    static QString Rodar(const char *classe, const TParametrosMov &p)
    {
        const auto r = Nprocesso::ExecutarPorNome(QLatin1String(classe), p);
        return QString::number(r.Status) + QLatin1Char(' ') + r.Erro + r.Mensagens;
    }

    static QString Baixar(qint64 bem)
    {
        return Rodar("TVexaDPBaixarPatBem",
                     {P("pCodigoEmpresa", QStringLiteral("1")), P("pCodigoBem", QString::number(bem)),
                      P("pTipoBaixa", QStringLiteral("2")), P("pDataBaixa", QStringLiteral("15/03/2026")),
                      P("pBaixa", QStringLiteral("1")), P("pSumaria", QStringLiteral("Perda"))});
    }

    static QString AlterarResidual(qint64 bem)
    {
        return Rodar("TVexaDPCustoAtribuido",
                     {P("pCodigoEmpresa", QStringLiteral("1")), P("pCodigoBem", QString::number(bem)),
                      P("pDataReavaliacao", QStringLiteral("03/2026")), P("pValorResidual", QStringLiteral("100")),
                      P("pVidaUtil", QStringLiteral("120"))});
    }

    // The new asset of a merge of `fonte` on 15/03/2026 in branch 1.
    static qint64 Aglutinar(qint64 fonte)
    {
        TDadosAglutinacao d;
        d.CodigoEmpresa = 1;
        d.Data = D(15, 3, 2026);
        d.CodigoEstab = 1;
        d.ContaCtb = 202;
        d.CentroCusto = 11;
        d.LocalFisico = 3;
        d.TipoDaconCredito = 1;
        d.Descricao = QStringLiteral("Aglutinado");
        return VexaAglutinacao::Aglutinar(d, {fonte});
    }

    // The asset's depreciation configurations in the register, a step on them
    // and what it raised.
    static QString NaConfiguracao(qint64 bem, const std::function<void(TnClientDataSet *)> &passo)
    {
        return NoDetalhe("TVexaDMPATCFGBEM", bem, passo);
    }

    // The asset's rows in one of the register's detail pages, a step on them
    // and what it raised.
    static QString NoDetalhe(const char *classe, qint64 bem, const std::function<void(TnClientDataSet *)> &passo)
    {
        TnDMPtr dm = Nutilform::CriarDMNovo(QLatin1String(classe));
        auto *detalhe = qobject_cast<TVexaDMPatBemDetalhe *>(dm.get());
        detalhe->CarregarInfoLancamentoBemBanco(bem);
        detalhe->Abrir();
        TnClientDataSet *cds = detalhe->nClientDataSet();
        const QString erro = ErroDe([&] { passo(cds); }).Mensagem;
        if (cds->State() != dsBrowse)
            cds->Cancel();
        return erro;
    }

    // A fiscal row of 20 % a year from `inicio`, saved.
    static QString NovaConfiguracaoFiscal(qint64 bem, const QDate &inicio)
    {
        return NaConfiguracao(bem, [&](TnClientDataSet *cds) {
            cds->Append();
            cds->FieldByName(QStringLiteral("TIPODEPRECIACAO"))->SetAsInteger(1);
            cds->FieldByName(QStringLiteral("TIPOCONFIGURACAO"))->SetAsInteger(1);
            cds->FieldByName(QStringLiteral("DATAINICIAL"))->SetAsDate(inicio);
            cds->FieldByName(QStringLiteral("PERCENTUALENCARGO"))->SetAsFloat(20);
            cds->Post();
        });
    }

    static void LocalizarSocietaria(TnClientDataSet *cds, qint64 bem)
    {
        ASSERT_TRUE(cds->Locate(QStringLiteral("CODIGOCFGBEM"),
                                Valor("select CODIGOCFGBEM from PATCFGBEM where CODIGOBEM = :B and TIPODEPRECIACAO = 2",
                                      {bem})));
    }

    // The transfer of `bem` on `data` to branch 2 (account 205, cost centre 32,
    // location 16), as the job executor runs it, alone or as a batch of one.
    static QString Transferir(qint64 bem, const QString &data = QStringLiteral("15/03/2026"),
                              const char *classe = "TVexaDPTransferirPatBem")
    {
        return Rodar(classe, {P("pCodigoEmpresa", QStringLiteral("1")), P("pCodigoBem", QString::number(bem)),
                              P("pDataTransferencia", data), P("pCodigoEstab", QStringLiteral("2")),
                              P("pContaCTB", QStringLiteral("205")), P("pCodigoCentroCusto", QStringLiteral("32")),
                              P("pCodigoLocalFisico", QStringLiteral("16"))});
    }

    // One of the asset's two units written off on 10/02/2026.
    static QString BaixarUmaUnidade(qint64 bem)
    {
        return Rodar("TVexaDPBaixarPatBem",
                     {P("pCodigoEmpresa", QStringLiteral("1")), P("pCodigoBem", QString::number(bem)),
                      P("pTipoBaixa", QStringLiteral("3")), P("pDataBaixa", QStringLiteral("10/02/2026")),
                      P("pBaixa", QStringLiteral("2")), P("pQuantidade", QStringLiteral("1")),
                      P("pSumaria", QStringLiteral("Venda"))});
    }

    // Addition 1 of asset `fonte` (its number) copied onto asset number
    // `alvo`, the duplication confirmed and the posted months' question
    // answered "Não": the run's text and the questions it asked.
    static QString DuplicarAdicao(qint64 fonte, qint64 alvo)
    {
        Nmodos::TnGuardaModos guarda;
        Nmodos::DefinirModo(QStringLiteral("desktop"));
        VexaTest::Respostas respostas;
        respostas.Esperar(QStringLiteral("Deseja duplicar a adição?"), 0)
            .Esperar(VexaContabilizacaoMovimento::PerguntaInclusaoContabilizada(), 1);
        const auto r = Nprocesso::ExecutarPorNome(QStringLiteral("TVexaDPDuplicarAdicao"),
                                                  {P("pNumeroBem", QString::number(alvo)),
                                                   P("pNumeroBemOrigem", QString::number(fonte)),
                                                   P("pAdicaoOrigem", QStringLiteral("1"))});
        QString texto = QString::number(r.Status) + QLatin1Char(' ') + r.Erro + r.Mensagens;
        for (const TnPergunta &p : respostas.Recebidas())
            texto += QLatin1Char('\n') + p.Texto;
        return texto;
    }

    // The asset's allocations both in branch 1, its charges regenerated.
    static void SoNoEstab1(qint64 bem)
    {
        Sql("update PATBEMCONTACONTABIL set CODIGOESTAB = 1 where CODIGOBEM = :B", {bem});
        TnTransacao t;
        TVexaServicos::RegerarEncargos(bem, QDate());
        t.Commit();
    }

    // A fair-value book of 1,000.00 over 120 months from the acquisition, its
    // charges regenerated.
    static void LivroJusto(qint64 bem)
    {
        TBemTeste::Gravado(bem).Livro(Nutildb::PegarProximaSequence(QStringLiteral("GEN_CODIGOCFGBEM")),
                                      {{"TIPODEPRECIACAO", 2}, {"TIPOCONFIGURACAO", 2}, {"VALORSOCIETARIO", 1000},
                                       {"VIDAUTIL", 120}, {"CONTACTBENCARGO", 501}});
        TnTransacao t;
        TVexaServicos::RegerarEncargos(bem, QDate());
        t.Commit();
    }

    // A revaluation from 03/2026 to 2,000.00 over 60 months, as the web page
    // asks it.
    static QString Reavaliar(qint64 bem)
    {
        Nmodos::TnGuardaModos guarda;
        Nmodos::DefinirFlag(TnFlagModo::HttpExe, true);
        TnDMPtr web = Nutilform::CriarDMNovo(QStringLiteral("TVexaDPReavaliacaoBemCloud"));
        return NutilWeb::InvocarMetodoWeb(web.get(), QStringLiteral("ReavaliarBemCloudAjax"),
                                          QJsonObject{{QStringLiteral("CodigoEmpresa"), 1},
                                                      {QStringLiteral("CodigoBem"), bem},
                                                      {QStringLiteral("Data"), QStringLiteral("2026-03-01")},
                                                      {QStringLiteral("Valor"), 2000},
                                                      {QStringLiteral("VidaUtil"), 60}})
            .value(QStringLiteral("Resultado"))
            .toString();
    }

    // The asset deleted in the register by a user working in branch 1.
    static QString ExcluirBem(qint64 bem)
    {
        Selecao().SetCodigoEstab(1);
        TnDMPtr dm = Nutilform::CriarDMNovo(QStringLiteral("TVexaDMPatBem"));
        auto *cadastro = qobject_cast<TnDMClientDataSet *>(dm.get());
        cadastro->Abrir();
        TnClientDataSet *cds = cadastro->nClientDataSet();
        QString erro = QStringLiteral("bem não encontrado");
        if (cds->Locate(QStringLiteral("CODIGOBEM"), bem))
            erro = ErroDe([cds] { cds->Delete(); }).Mensagem;
        Selecao().SetCodigoEstab(0);
        return erro;
    }

    // Every row a movement or its cancellation writes.
    static QString Estado()
    {
        QStringList partes;
        for (const char *tabela :
             {"PATBEM", "PATBEMCONTACONTABIL", "PATCFGBEM", "PATENCCONTACONTABIL", "PATBAIXABEMCONTACONTABIL",
              "PATTRANSFBEMCONTACONTABIL", "PATREAVALIACAO", "PATAGLUTINACAO", "PATCONTROLEOPERACAO",
              "PATCREDITODACON"})
            partes << Linhas(QStringLiteral("select * from %1 order by 1").arg(QLatin1String(tabela)));
        return partes.join(QStringLiteral("\n--\n"));
    }
};

} // namespace

TEST_F(ContabilizacaoMovimento, CadaGuardaRecusaOMesContabilizadoEmQualquerEstabDoMovimento)
{
    struct Guarda {
        const char *Nome;
        qint64 Bem;       // 0: the demo's forklift (29), moved from branch 1 to 2 on 20/11/2025
        double Taxa;      // its fiscal rate (a merge takes assets of rate 0)
        QDate Mes;        // the month posted
        std::function<void(qint64)> Preparar;   // what is cancelled, before the month is posted
        std::function<QString(qint64)> Executar;
        QString Mensagem;
    };
    qint64 aglutinado = 0;
    qint64 operacao = 0;
    const QDate marco = D(1, 3, 2026);
    const std::vector<Guarda> guardas = {
        {"nova configuração", 900, 10, marco, {},
         [](qint64 bem) { return NovaConfiguracaoFiscal(bem, D(1, 3, 2026)); },
         QStringLiteral("Não é possível incluir a configuração pois existem períodos contabilizados após a data "
                        "inicial da mesma")},
        {"alteração da configuração", 901, 10, marco, {},
         [](qint64 bem) {
             return NaConfiguracao(bem, [bem](TnClientDataSet *cds) {
                 LocalizarSocietaria(cds, bem);
                 cds->Edit();
             });
         },
         QStringLiteral("Não é possível alterar as informações da configuração pois o bem possui períodos "
                        "contabilizados após a data inicial da mesma!")},
        {"exclusão da configuração", 902, 10, marco, {},
         [](qint64 bem) {
             return NaConfiguracao(bem, [bem](TnClientDataSet *cds) {
                 LocalizarSocietaria(cds, bem);
                 cds->Delete();
             });
         },
         QStringLiteral("Não é possível deletar a configuração pois existem períodos contabilizados após a data "
                        "inicial da mesma!")},
        {"baixa", 903, 10, marco, {}, [](qint64 bem) { return Baixar(bem); },
         QStringLiteral("Não é possível realizar a baixa pois existem períodos contabilizados na data da baixa ou "
                        "após a mesma!")},
        {"cancelamento da baixa", 904, 10, marco,
         [&](qint64 bem) {
             ASSERT_TRUE(Baixar(bem).startsWith(QStringLiteral("0 ")));
             operacao = Valor("select max(CODIGOCONTROLEOPERACAO) from PATCONTROLEOPERACAO").toLongLong();
         },
         [&](qint64 bem) {
             return Rodar("TVexaDPCancelarBaixaPatBem",
                          {P("pCodigoEmpresa", QStringLiteral("1")), P("pCodigoBem", QString::number(bem)),
                           P("pCodigoControleBaixa", QString::number(operacao))});
         },
         QStringLiteral("Não é possível cancelar baixar o bem pois existem períodos contabilizados após a data da "
                        "baixa!")},
        {"cancelamento da transferência", 0, 0, D(1, 11, 2025), {},
         [](qint64) {
             return Rodar("TVexaDPCancelarTransferenciaPatBem",
                          {P("pCodigoEmpresa", QStringLiteral("1")), P("pCodigoBem", QStringLiteral("29")),
                           P("pCodigoControleBaixa", QStringLiteral("102"))});
         },
         QStringLiteral("Não é possível cancelar a transferência pois existem contabilizações após a data da "
                        "mesma!")},
        {"alteração do valor residual", 905, 10, marco, {}, [](qint64 bem) { return AlterarResidual(bem); },
         QStringLiteral("Não é possível realizar a operação pois existem perídos apurados após a mesma!")},
        {"cancelamento da alteração do valor residual", 906, 10, marco,
         [](qint64 bem) { ASSERT_TRUE(AlterarResidual(bem).startsWith(QStringLiteral("0 "))); },
         [](qint64 bem) {
             return Rodar("TVexaDPCancelarCustoAtribuido",
                          {P("pCodigoEmpresa", QStringLiteral("1")), P("pCodigoBem", QString::number(bem)),
                           P("pCodigoReavaliacao",
                             Valor("select max(CODIGOREAVALIACAO) from PATREAVALIACAO").toString())});
         },
         QStringLiteral("Não é possível cancelar a operação pois existem perídos apurados após a mesma!")},
        // The new asset lies in branch 1; its source ends there and in branch 2.
        {"aglutinação", 907, 0, marco, {},
         [](qint64 bem) { return ErroDe([bem] { Aglutinar(bem); }).Mensagem; },
         VexaAglutinacao::PeriodoContabilizadoAglutinacao()},
        {"cancelamento da aglutinação", 908, 0, marco, [&](qint64 bem) { aglutinado = Aglutinar(bem); },
         [&](qint64) {
             Nmodos::TnGuardaModos guarda;
             Nmodos::DefinirModo(QStringLiteral("jobs"));
             return Rodar("TVexaDPCancelarAglutinacaoBem", {P("pCodigoEmpresa", QStringLiteral("1")),
                                                            P("pCodigoBem", QString::number(aglutinado))});
         },
         VexaAglutinacao::PeriodoContabilizadoCancelamento()},
        // Wholly in branch 1, moved to branch 2: its origin and its destination.
        {"transferência", 910, 10, marco, SoNoEstab1, [](qint64 bem) { return Transferir(bem); },
         QStringLiteral("Não é possível realizar a transferência pois existem períodos contabilizados na data da "
                        "transferência ou após a mesma!")},
        {"transferência do bem em dois estabs", 911, 10, marco, {}, [](qint64 bem) { return Transferir(bem); },
         QStringLiteral("Não é possível realizar a transferência pois existem períodos contabilizados na data da "
                        "transferência ou após a mesma!")},
        {"reavaliação", 912, 10, marco, LivroJusto, Reavaliar,
         QStringLiteral("Não é possível incluir a configuração pois existem períodos contabilizados após a data "
                        "inicial da mesma")},
        {"exclusão do bem", 913, 10, marco, {}, ExcluirBem,
         QStringLiteral("Não é permitido excluir um bem quando o mesmo possúi valores contabilizados, primeiramente "
                        "limpe as contabilizações")},
        // The asset's charges are regenerated whole and the corporate book is
        // shared by the allocations' weights: branch 2's posted charges move too.
        {"exclusão da alocação do estab 1", 920, 10, marco, {},
         [](qint64 bem) {
             return NoDetalhe("TVexaDMPATBEMCONTACONTABIL", bem, [bem](TnClientDataSet *cds) {
                 ASSERT_TRUE(cds->Locate(QStringLiteral("CODIGOBEMCONTACONTABIL"), bem * 10));
                 cds->Delete();
             });
         },
         QStringLiteral("Não é permitido alterar a alocação pois existem períodos contabilizados!")},
        // The copy takes the source's allocations in both branches and its
        // charges from the acquisition: asked, and answered "Não".
        {"duplicação da adição", 921, 10, marco,
         [](qint64 bem) {
             Sql("update PATBEM set ADICAO = 1 where CODIGOBEM = :B", {bem});
             TBemTeste(922, {{"DATAAQUISICAO", D(1, 1, 2025)}, {"QUANTIDADE", 1}, {"VALOR", 100},
                             {"DESCRISAO", QStringLiteral("Bem 922")}, {"SITUACAO", 0}});
         },
         [](qint64 bem) { return DuplicarAdicao(bem, 922); },
         QStringLiteral("Já existem contabilizações em períodos posteriores a Data de Aquisição do Bem, confirma "
                        "inclusão do mesmo?")},
    };
    for (const Guarda &g : guardas) {
        SCOPED_TRACE(g.Nome);
        if (g.Bem)
            BemEmDoisEstabs(g.Bem, g.Taxa);
        if (g.Preparar)
            g.Preparar(g.Bem);
        for (int estab : {1, 2}) {
            SCOPED_TRACE(estab);
            Contabilizar(estab, g.Mes);
            const QString antes = Estado();
            const QString obtido = g.Executar(g.Bem);
            EXPECT_TRUE(obtido.contains(g.Mensagem)) << obtido.toStdString();
            EXPECT_EQ(Estado(), antes);
            Sql("delete from PATPERIODOCONTABILIZADO where DATAINICIAL = :D", {g.Mes});
        }
    }
}

// The demo's forklift left branch 1 on 20/11/2025: a configuration from
// 01/02/2026 changes the charges of its branch-2 allocation alone, so branch
// 2's posted February stops it and branch 1's does not.
TEST_F(ContabilizacaoMovimento, ContamOsEstabsDasAlocacoesMantidasDesdeAData)
{
    const QDate fevereiro = D(1, 2, 2026);
    Contabilizar(2, fevereiro);
    const QString antes = Estado();
    EXPECT_EQ(NovaConfiguracaoFiscal(29, fevereiro),
              QStringLiteral("Não é possível incluir a configuração pois existem períodos contabilizados após a data "
                             "inicial da mesma"));
    EXPECT_EQ(Estado(), antes);

    Sql("delete from PATPERIODOCONTABILIZADO where DATAINICIAL = :D", {fevereiro});
    Contabilizar(1, fevereiro);
    EXPECT_EQ(NovaConfiguracaoFiscal(29, fevereiro), QString());
    EXPECT_EQ(Valor("select count(*) from PATCFGBEM where CODIGOBEM = 29 and DATAINICIAL = :D", {fevereiro}).toInt(),
              1);
}

// A transfer dated before a later movement of the asset would leave the
// movement on allocations it ends (a write-off's units in no allocation, its
// sale's charge lost): refused, alone and in a batch, nothing changed.
TEST_F(ContabilizacaoMovimento, TransferenciaRecusadaAntesDeUmMovimentoPosterior)
{
    const QString movimento =
        QStringLiteral(": Não é possível realizar a transferência pois o bem possui movimentação após a data da "
                       "transferência!");
    const struct {
        const char *Nome;
        qint64 Bem;
        std::function<QString(qint64)> Preparar;
        const char *Classe;
        QString Mensagem;
    } casos[] = {
        {"baixa parcial depois", 923, BaixarUmaUnidade, "TVexaDPTransferirPatBem",
         QStringLiteral("Erro ao transferir o bem 923") + movimento},
        {"baixa parcial depois, em lote", 924, BaixarUmaUnidade, "TVexaDPTransferirPatBemLote",
         QStringLiteral("Erro ao transferir o bem 924") + movimento},
        // Refused by the single transfer's validation, which the batch's run
        // of it goes through, and again by the transfer under its locks.
        {"alteração do valor residual depois, em lote", 925, AlterarResidual, "TVexaDPTransferirPatBemLote",
         QStringLiteral("Não é possível transferir o bem pois existem custos atribuídos em datas posteriores a "
                        "informada!")},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.Nome);
        BemEmDoisEstabs(c.Bem, 10);
        ASSERT_TRUE(c.Preparar(c.Bem).startsWith(QStringLiteral("0 ")));
        const QString antes = Estado();
        const QString obtido = Transferir(c.Bem, QStringLiteral("15/01/2026"), c.Classe);
        EXPECT_TRUE(obtido.contains(c.Mensagem)) << obtido.toStdString();
        EXPECT_EQ(Estado(), antes);
    }
}
