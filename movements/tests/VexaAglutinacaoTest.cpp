// The merge and its cancellation (end dates, lists of codes, the exact restore
// and the fallback without a record, the cascade), the merge's refusal under
// the job executor, and the quantity change (counts, allocations, merge tests).

#include "VexaAglutinacao.h"
#include "EnErro.h"
#include "Ndireito.h"
#include "NesquemaAdministrador.h"
#include "Nmodos.h"
#include "Npacotes.h"
#include "Nprocesso.h"
#include "Nutildb.h"
#include "Nutilform.h"
#include "TVexaServicos.h"
#include "TVexaServicosDACON.h"
#include "TnClientDataSet.h"
#include "TnControleContabilizacaoPat.h"
#include "TnDMPowerParam.h"
#include "TnDMPowerParamGrid.h"
#include "TnField.h"
#include "TnMsgTreeLista.h"
#include "TnPowerParam.h"
#include "TnTransacao.h"
#include "VexaDesmembramento.h"
#include "VexaRegrasAglutinacao.h"
#include "VexaServicoReavaliacao_U.h"
#include "VexaTestBens.h"
#include "VexaTestEsquema.h"
#include "VexaTestKit.h"
#include "VexaTestProcesso.h"
#include "VexaTestRespostas.h"

#include <functional>
#include <gtest/gtest.h>
#include <thread>

using namespace VexaTest;
using namespace VexaRegrasAglutinacao;

namespace
{

TnDMPtr ProcessoAglutinacao(const QString &classe, const TParametros &parametros)
{
    TnDMPtr dm = Nutilform::CriarDMNovo(classe);
    auto *p = qobject_cast<TnDMPowerParam *>(dm.get());
    for (const auto &[alias, valor] : parametros)
        p->Param(alias)->SetAsString(valor);
    return dm;
}

TnDMPowerParam &PPAglutinacao(const TnDMPtr &dm)
{
    return *qobject_cast<TnDMPowerParam *>(dm.get());
}

// The merge's source list, its panel run: a new asset on 15/03/2026 in branch
// 1, account 202, cost centre 11, location 3.
TnDMPtr ListaDeOrigens(const QString &tipoDaconCredito, const QString &chapeira = QString())
{
    TnDMPtr dm = ProcessoAglutinacao(QStringLiteral("TVexaDPAglutinarBem"),
                                     {{QStringLiteral("pCodigoEmpresa"), QStringLiteral("1")},
                                      {QStringLiteral("pDataAglutinacao"), QStringLiteral("15/03/2026")},
                                      {QStringLiteral("pCodigoEstab"), QStringLiteral("1")},
                                      {QStringLiteral("pContaContabil"), QStringLiteral("202")},
                                      {QStringLiteral("pCentroCusto"), QStringLiteral("11")},
                                      {QStringLiteral("pLocalFisico"), QStringLiteral("3")},
                                      {QStringLiteral("pTipoDaconCredito"), tipoDaconCredito},
                                      {QStringLiteral("pNumeroChapeira"), chapeira},
                                      {QStringLiteral("pDataGarantia"), QStringLiteral("15/03/2027")},
                                      {QStringLiteral("pDescrisao"), QStringLiteral("Instalações")}});
    Nprocesso::ExecutarProcesso(PPAglutinacao(dm));
    return dm;
}

// An asset added to the source list: what adding it raised (the row is
// cancelled when refused).
QString IncluirOrigem(TnClientDataSet *lista, qint64 bem)
{
    const QString erro = ErroDe([&] {
                             lista->Append();
                             lista->FieldByName(QStringLiteral("CodigoBem"))->SetAsLargeInt(bem);
                             lista->Post();
                         }).Mensagem;
    if (lista->State() != dsBrowse)
        lista->Cancel();
    return erro;
}

// The demo's office fittings 321 (a 12-month rule) and 322, and the land (20,
// a rule without credit), all of rate 0 in branch 1.
class Aglutinacao : public TesteEsquemaDemo
{
protected:
    void SetUp() override
    {
        Npacotes::CarregarPacote(QStringLiteral("VexaPk"));
        TesteEsquemaDemo::SetUp();
        // The processes run as vexa-job runs them: by a user with rights.
        NesquemaAdministrador::CriarAdministrador(Conexao(), QStringLiteral("aglutinacao"),
                                                  QStringLiteral("s3nha-Agl"));
        Ndireito::LoginLocal(QStringLiteral("aglutinacao"));
    }
    void TearDown() override
    {
        // The source list keeps the session's lookup open; the next test's
        // database is another one.
        Nutilform::DestruirDM(QStringLiteral("TVexaDCPatBemParaAglutinacao"));
        Ndireito::Logout();
        TesteEsquemaDemo::TearDown();
    }

    static TDadosAglutinacao Dados(int tipoCredito = 2, const QDate &data = D(15, 3, 2026))
    {
        TDadosAglutinacao d;
        d.CodigoEmpresa = 1;
        d.Data = data;
        d.CodigoEstab = 1;
        d.ContaCtb = 202;
        d.CentroCusto = 11;
        d.LocalFisico = 3;
        d.TipoDaconCredito = tipoCredito;
        d.IdentificacaoBem = 3;
        d.UtilizacaoBem = 1;
        d.CstPis = 50;
        d.CstCofins = 50;
        d.Descricao = QStringLiteral("Instalações do escritório");
        return d;
    }

    // Every row the merge and its cancellation may touch, but the charges' keys,
    // and the movements.
    static QString Estado()
    {
        QStringList partes;
        for (const char *sql :
             {"select * from PATBEM order by CODIGOBEM",
              "select * from PATBEMCONTACONTABIL order by CODIGOBEMCONTACONTABIL",
              "select * from PATCFGBEM order by CODIGOCFGBEM", "select * from PATCFGDACON order by CODIGOBEM, SEQ",
              "select * from PATCREDITODACON order by CODIGOBEM, SEQ, CODIGOESTAB, PARCELA",
              "select CODIGOBEM, CODIGOEMPRESA, CODIGOESTAB, CONTACTB, CODIGOCENTROCUSTO, CODIGOLOCALFISICO, "
              "DATAINICIAL, "
              "DATAFINAL, VALOR, TIPOENCARGO, TIPODEPRECIACAO, TIPOCONFIGURACAO from PATENCCONTACONTABIL "
              "order by CODIGOBEM, TIPODEPRECIACAO, TIPOCONFIGURACAO, DATAINICIAL, TIPOENCARGO, CODIGOESTAB, VALOR",
              "select * from PATBEMDOCUMENTOFISCAL order by CODIGOBEM, CODIGODOCUMENTOFISCAL",
              "select * from PATAGLUTINACAO order by CODIGOAGLUTINACAO",
              "select * from PATREAVALIACAO order by CODIGOREAVALIACAO",
              "select * from PATBAIXABEMCONTACONTABIL order by CODIGOBAIXABEMCONTACONTABIL",
              "select * from PATTRANSFBEMCONTACONTABIL order by 1",
              "select * from PATCONTROLEOPERACAO order by CODIGOCONTROLEOPERACAO"})
            partes << Linhas(QString::fromLatin1(sql));
        return partes.join(QStringLiteral("\n--\n"));
    }

    // The process by name, run to its end as the job executor runs it, in a
    // session of its own on another thread.
    Nprocesso::TExecucaoPorNome EmOutraSessao(const char *classe, const TParametros &parametros) const
    {
        Nprocesso::TExecucaoPorNome r;
        std::thread([&] {
            auto conexao = NovaConexao();
            conexao->TornarAtualNestaThread();
            r = ExecutarPorNome(QLatin1String(classe), parametros);
        }).join();
        return r;
    }

    // Sources with rules of types 1, 2 and 9 and a document, their charges and
    // instalments generated first.
    static std::vector<qint64> PrepararFontes()
    {
        Inserir("PATCFGDACON", {{"CODIGOBEM", 322},
                                {"SEQ", 1},
                                {"TIPODACONCREDITO", 9},
                                {"DATAINICIAL", D(18, 11, 2025)},
                                {"DATAFINAL", D(30, 11, 2025)},
                                {"VALOROPERACAO", 6500.0},
                                {"BASECALCULO", 6500.0},
                                {"CDSITUATRIBUTPIS", 50},
                                {"CDSITUATRIBUTCOFINS", 50}});
        Inserir("PATBEMDOCUMENTOFISCAL", {{"CODIGOBEM", 321}, {"CODIGODOCUMENTOFISCAL", 1}, {"TIPODOCUMENTO", 0}});
        const std::vector<qint64> fontes{20, 321, 322};
        TVexaServicos::RegerarEncargos(fontes, QDate());
        TVexaServicosDACON::RegerarCreditosDaconBens(fontes, QDate());
        return fontes;
    }
};

} // namespace

TEST(RegrasAglutinacao, DataFinalDaRegraDoNovoBemEListasDeCodigos)
{
    struct Caso {
        int Tipo;
        double Taxa;
        QDate Esperada;
    };
    const QDate d = D(15, 3, 2026);
    for (const Caso &c : {Caso{8, 0, d}, Caso{1, 0, d}, Caso{5, 0, d}, Caso{2, 0, D(28, 2, 2027)},
                          Caso{3, 0, D(29, 2, 2028)}, Caso{4, 0, D(28, 2, 2030)}, Caso{6, 40, D(29, 2, 2028)},
                          Caso{6, 30, D(28, 2, 2029)}, Caso{6, 0, D(28, 2, 2126)}})
        EXPECT_EQ(DataFinalDacon(c.Tipo, d, c.Taxa), c.Esperada) << c.Tipo << " " << c.Taxa;
    EXPECT_EQ(MesesPorDepreciacao(40), 23);
    EXPECT_EQ(MesesPorDepreciacao(30), 35);
    EXPECT_EQ(MesesPorDepreciacao(0), 1199);
    EXPECT_EQ(MesesDataFinalOrigem(6, 0), 0);
    EXPECT_EQ(MesesDataFinalOrigem(8, 0), 5);

    std::vector<qint64> codigos;
    for (qint64 c = 1; c <= 2500; ++c)
        codigos.push_back(c);
    const QStringList listas = ListasDeCodigos(codigos);
    ASSERT_EQ(listas.size(), 3);
    EXPECT_EQ(listas[0].count(QLatin1Char(',')) + 1, 1000);
    EXPECT_EQ(listas[1].count(QLatin1Char(',')) + 1, 1000);
    EXPECT_EQ(listas[2].count(QLatin1Char(',')) + 1, 500);
    EXPECT_EQ(CondicaoCodigos(codigos).count(QStringLiteral(" OR ")), 2);
    EXPECT_EQ(CondicaoCodigos({7, 9}), "(CODIGOBEM in (7,9))");
    EXPECT_EQ(CondicaoCodigos({}), "");
}

TEST_F(Aglutinacao, CancelamentoDevolveTudoComoEraAntes)
{
    const std::vector<qint64> fontes = PrepararFontes();
    const QString antes = Estado();
    const qint64 novo = VexaAglutinacao::Aglutinar(Dados(), fontes);

    EXPECT_EQ(Linhas("select NUMEROBEM, ADICAO, QUANTIDADE, VALOR, BEMAGLUTINADO, DATAAQUISICAO, SITUACAO from PATBEM "
                     "where CODIGOBEM = :B",
                     {novo}),
              "323|0|1|1224500|1|2026-03-15|0");
    // What the sources have not credited by February: 321's 12-month rule took 5 x 1,500.00
    // (October to February), 322's single instalment took all, the land's rule takes no
    // credit. The new 12-month rule ends in February 2027.
    EXPECT_EQ(Linhas("select SEQ, TIPODACONCREDITO, DATAFINAL, BASECALCULO, VALOROPERACAO from PATCFGDACON "
                     "where CODIGOBEM = :B",
                     {novo}),
              "1|2|2027-02-28|10500|10500");
    // Credited once: the sources' instalments and the new asset's add up to their bases.
    EXPECT_EQ(Linhas("select sum(QUOTAMENSAL) from PATCREDITODACON where CODIGOBEM in (321, 322, :B)", {novo}),
              "24500");
    EXPECT_EQ(Linhas("select CODIGOBEM, SITUACAO, DATASITUACAO from PATBEM where CODIGOBEM in (20, 321, 322) "
                     "order by CODIGOBEM"),
              "20|3|2026-03-15\n321|3|2026-03-15\n322|3|2026-03-15");
    // Rules other than type 1 end on February's last day.
    EXPECT_EQ(Linhas("select CODIGOBEM, TIPODACONCREDITO, DATAFINAL from PATCFGDACON where CODIGOBEM in (20, 321, 322) "
                     "order by CODIGOBEM"),
              "20|1|null\n321|2|2026-02-28\n322|9|2026-02-28");
    EXPECT_EQ(Linhas("select CODIGODOCUMENTOFISCAL from PATBEMDOCUMENTOFISCAL where CODIGOBEM = :B", {novo}), "1");
    EXPECT_EQ(Valor("select count(*) from PATENCCONTACONTABIL where CODIGOBEM in (20, 321, 322) and DATAINICIAL > :D",
                    {D(31, 3, 2026)})
                  .toInt(),
              0);

    VexaAglutinacao::CancelarAglutinacao(novo);
    EXPECT_EQ(Estado(), antes);
    // What hung from the merged asset went with it.
    for (const char *tabela : {"PATBEMCONTACONTABIL", "PATCFGBEM", "PATCFGDACON", "PATCREDITODACON",
                               "PATENCCONTACONTABIL", "PATBEMDOCUMENTOFISCAL", "PATAGLUTINACAOORIGEM"})
        EXPECT_EQ(
            Valor(QStringLiteral("select count(*) from %1 where CODIGOBEM = :B").arg(QLatin1String(tabela)), {novo})
                .toInt(),
            0)
            << tabela;
}

// A month posted after the processes' own checks (a posting run between the
// validation and the write) is seen under the charge lock: the merge and its
// cancellation are refused and change nothing.
TEST_F(Aglutinacao, MesContabilizadoDepoisDaValidacaoRecusaAglutinacaoECancelamento)
{
    TnControleContabilizacaoPat &periodos = ControleContabilizacaoPat();
    periodos.SetCodigoEmpresa(1);
    const QString antes = Estado();
    periodos.InserirContabilizacaoPeriodo(1, D(1, 3, 2026), D(31, 3, 2026));
    EXPECT_EQ(ErroDe([] { VexaAglutinacao::Aglutinar(Dados(), {321, 322}); }).Mensagem,
              VexaAglutinacao::PeriodoContabilizadoAglutinacao());
    EXPECT_EQ(Estado(), antes);
    // Another branch's posted month does not stop it.
    periodos.ExcluirContabilizacoesPeriodo(1, QDate(), QDate());
    periodos.InserirContabilizacaoPeriodo(2, D(1, 3, 2026), D(31, 3, 2026));
    const qint64 novo = VexaAglutinacao::Aglutinar(Dados(), {321, 322});
    const QString aglutinado = Estado();
    periodos.InserirContabilizacaoPeriodo(1, D(1, 4, 2026), D(30, 4, 2026));
    EXPECT_EQ(ErroDe([novo] { VexaAglutinacao::CancelarAglutinacao(novo); }).Mensagem,
              VexaAglutinacao::PeriodoContabilizadoCancelamento());
    EXPECT_EQ(Estado(), aglutinado);
}

TEST_F(Aglutinacao, SemRegistroVoltaAoFimNormalDaPrimeiraRegra)
{
    // Acquired, allocated and crediting from May 2020.
    Sql("update PATCFGDACON set DATAINICIAL = :D where CODIGOBEM = 321", {D(10, 5, 2020)});
    Sql("update PATBEMCONTACONTABIL set DATAINICIAL = :D where CODIGOBEM = 321", {D(10, 5, 2020)});
    Sql("update PATBEM set DATAAQUISICAO = :D where CODIGOBEM = 321", {D(10, 5, 2020)});
    Inserir("PATCFGDACON", {{"CODIGOBEM", 321}, {"SEQ", 2}, {"TIPODACONCREDITO", 1}});
    const qint64 novo = VexaAglutinacao::Aglutinar(Dados(1), {321});
    EXPECT_EQ(Linhas("select BASECALCULO, VALOROPERACAO from PATCFGDACON where CODIGOBEM = :B", {novo}), "0|0");
    // A merge made before the record existed.
    Sql("delete from PATAGLUTINACAOORIGEM");
    VexaAglutinacao::CancelarAglutinacao(novo);
    EXPECT_EQ(Linhas("select SEQ, DATAFINAL from PATCFGDACON where CODIGOBEM = 321 order by SEQ"),
              "1|2021-04-30\n2|2021-04-30");
    EXPECT_EQ(Linhas("select SITUACAO, DATASITUACAO from PATBEM where CODIGOBEM = 321"), "0|null");
}

TEST_F(Aglutinacao, CancelamentoRecusaVendidoMovimentadoAglutinadoENaoAglutinadoEAvisaNoExecutor)
{
    Nmodos::TnGuardaModos guarda;
    Nmodos::DefinirModo(QStringLiteral("jobs"));
    const qint64 novo = VexaAglutinacao::Aglutinar(Dados(), {321, 322});
    auto cancelar = [&](qint64 bem) {
        TnDMPtr dm = ProcessoAglutinacao(QStringLiteral("TVexaDPCancelarAglutinacaoBem"),
                                         {{QStringLiteral("pCodigoEmpresa"), QStringLiteral("1")},
                                          {QStringLiteral("pCodigoBem"), QString::number(bem)}});
        return ErroDe([&] { Nprocesso::ExecutarProcesso(PPAglutinacao(dm)); }).Mensagem;
    };
    // The land, which no merge gave, with no posted period in the way: refused
    // as such by the process and by the cancellation itself, and kept.
    Sql("delete from PATPERIODOCONTABILIZADO");
    const QString naoEncontrada = QStringLiteral("Aglutinação não encontrada para o Bem informado!");
    EXPECT_EQ(cancelar(20), naoEncontrada);
    EXPECT_EQ(ErroDe([] { VexaAglutinacao::CancelarAglutinacao(20); }).Mensagem, naoEncontrada);
    EXPECT_EQ(Valor("select count(*) from PATBEM where CODIGOBEM = 20").toInt(), 1);
    for (const auto &[situacao, mensagem] :
         {std::pair{2, "Não é possível cancelar a aglutinação pois o Bem já foi vendido totalmente!"},
          std::pair{3, "Não é possível cancelar a aglutinação pois o Bem já foi aglutinado a outro Bem!"}}) {
        Sql("update PATBEM set SITUACAO = :S where CODIGOBEM = :B", {situacao, novo});
        EXPECT_EQ(cancelar(novo), QString::fromUtf8(mensagem));
    }
    Sql("update PATBEM set SITUACAO = 0 where CODIGOBEM = :B", {novo});
    // Moved to branch 2 on the merge's own day: the cancellation would delete
    // the transfer with the merged asset. Refused, nothing changed; once the
    // transfer is cancelled, the merge is.
    const auto transferencia = ExecutarPorNome(
        QStringLiteral("TVexaDPTransferirPatBem"),
        {{QStringLiteral("pCodigoEmpresa"), QStringLiteral("1")}, {QStringLiteral("pCodigoBem"), QString::number(novo)},
         {QStringLiteral("pDataTransferencia"), QStringLiteral("15/03/2026")},
         {QStringLiteral("pCodigoEstab"), QStringLiteral("2")}, {QStringLiteral("pContaCTB"), QStringLiteral("205")},
         {QStringLiteral("pCodigoCentroCusto"), QStringLiteral("32")},
         {QStringLiteral("pCodigoLocalFisico"), QStringLiteral("16")}});
    ASSERT_EQ(transferencia.Status, 0) << transferencia.Mensagens.toStdString();
    const QString transferido = Estado();
    EXPECT_EQ(cancelar(novo), "Não é possível cancelar a aglutinação pois o Bem possui movimentação após a mesma!");
    EXPECT_EQ(Estado().toStdString(), transferido.toStdString());
    const auto cancelamento = ExecutarPorNome(
        QStringLiteral("TVexaDPCancelarTransferenciaPatBem"),
        {{QStringLiteral("pCodigoEmpresa"), QStringLiteral("1")}, {QStringLiteral("pCodigoBem"), QString::number(novo)},
         {QStringLiteral("pCodigoControleBaixa"),
          Valor("select max(CODIGOCONTROLEOPERACAO) from PATCONTROLEOPERACAO").toString()}});
    ASSERT_EQ(cancelamento.Status, 0) << cancelamento.Mensagens.toStdString();
    // Every other row stored since for the merged asset goes with it too: a
    // residual value change from 04/2026 of a corporate book added from the
    // merge, a revaluation from 04/2026 of a fair-value book, a second credit
    // rule. Refused, nothing changed; each is taken away again.
    const auto livro = [&](int configuracao) {
        TBemTeste::Gravado(novo).Livro(Nutildb::PegarProximaSequence(QStringLiteral("GEN_CODIGOCFGBEM")),
                                       {{"TIPODEPRECIACAO", 2}, {"TIPOCONFIGURACAO", configuracao},
                                        {"VALORSOCIETARIO", 1000}, {"VIDAUTIL", 120}});
        TnTransacao t;
        TVexaServicos::RegerarEncargos(novo, QDate());
        t.Commit();
    };
    const qint64 livroDaAglutinacao =
        Valor("select CODIGOCFGBEM from PATCFGBEM where CODIGOBEM = :B", {novo}).toLongLong();
    const struct {
        const char *Movimento;
        std::function<void()> Gravar;
    } posteriores[] = {
        {"alteração do valor residual",
         [&] {
             livro(1);
             const auto alteracao = ExecutarPorNome(
                 QStringLiteral("TVexaDPCustoAtribuido"),
                 {{QStringLiteral("pCodigoEmpresa"), QStringLiteral("1")},
                  {QStringLiteral("pCodigoBem"), QString::number(novo)},
                  {QStringLiteral("pDataReavaliacao"), QStringLiteral("04/2026")},
                  {QStringLiteral("pValorResidual"), QStringLiteral("100")},
                  {QStringLiteral("pVidaUtil"), QStringLiteral("60")}});
             ASSERT_EQ(Valor("select count(*) from PATREAVALIACAO R join PATCFGBEM C on C.CODIGOCFGBEM = "
                             "R.CODIGOCFGBEM where C.CODIGOBEM = :B",
                             {novo})
                           .toInt(),
                       1)
                 << alteracao.Mensagens.toStdString();
         }},
        {"reavaliação",
         [&] {
             livro(2);
             Nmodos::TnGuardaModos web;
             Nmodos::DefinirFlag(TnFlagModo::HttpExe, true);
             ASSERT_EQ(ServicoReavaliacao().Reavaliar(1, double(novo), D(1, 4, 2026), 2000, 60), QString());
         }},
        {"regra de crédito",
         [&] {
             Inserir("PATCFGDACON", {{"CODIGOBEM", novo},
                                     {"SEQ", 2},
                                     {"TIPODACONCREDITO", 2},
                                     {"DATAINICIAL", D(1, 4, 2026)},
                                     {"VALOROPERACAO", 100.0},
                                     {"BASECALCULO", 100.0},
                                     {"CDSITUATRIBUTPIS", 50},
                                     {"CDSITUATRIBUTCOFINS", 50}});
         }},
    };
    for (const auto &p : posteriores) {
        SCOPED_TRACE(p.Movimento);
        p.Gravar();
        const QString movimentado = Estado();
        EXPECT_EQ(cancelar(novo), "Não é possível cancelar a aglutinação pois o Bem possui movimentação após a mesma!");
        EXPECT_EQ(Estado().toStdString(), movimentado.toStdString());
        Sql("delete from PATCFGBEM where CODIGOBEM = :B and CODIGOCFGBEM <> :C", {novo, livroDaAglutinacao});
        Sql("delete from PATCFGDACON where CODIGOBEM = :B and SEQ > 1", {novo});
    }
    EXPECT_EQ(cancelar(novo), "");
    EXPECT_EQ(Valor("select count(*) from PATBEM where CODIGOBEM = :B", {novo}).toInt(), 0);
    EXPECT_EQ(Linhas("select SITUACAO from PATBEM where CODIGOBEM in (321, 322)"), "0\n0");
}

// What another session commits after the panel and the list were checked is
// read again under the merge's locks: the plate another asset took, a source
// sold (named as no longer available). The merge writes nothing.
TEST_F(Aglutinacao, GravadoPorOutraSessaoDepoisDaListaRecusaAAglutinacao)
{
    Npacotes::CarregarPacote(QStringLiteral("VexaPkPb"));
    const struct {
        const char *Chapeira;
        std::function<void()> OutraSessao;
        QString Mensagem;
    } casos[] = {
        {"AGL-1",
         [this] {
             NovaConexao()->Executar(QStringLiteral("update PATBEM set NUMEROCHAPEIRA = 'AGL-1' where CODIGOBEM = 20"));
         },
         "Já existe um bem cadastrado com o número de chapeira informado!"},
        {"",
         [this] {
             const auto venda = EmOutraSessao("TVexaDPBaixarPatBem",
                                              {{QStringLiteral("pCodigoEmpresa"), QStringLiteral("1")},
                                               {QStringLiteral("pCodigoBem"), QStringLiteral("322")},
                                               {QStringLiteral("pTipoBaixa"), QStringLiteral("3")},
                                               {QStringLiteral("pDataBaixa"), QStringLiteral("10/03/2026")},
                                               {QStringLiteral("pBaixa"), QStringLiteral("1")},
                                               {QStringLiteral("pSumaria"), QStringLiteral("Venda")}});
             ASSERT_EQ(venda.Status, 0) << venda.Mensagens.toStdString();
         },
         "Não é possível realizar a aglutinação pois o bem não está mais disponível para aglutinação!\n"
         "Bem: código 322, número 322, adição 0 - Persianas do escritório"},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.Chapeira);
        TnDMPtr dm = ListaDeOrigens(QStringLiteral("1"), QLatin1String(c.Chapeira));
        auto &p = *qobject_cast<TnDMPowerParamGrid *>(dm.get());
        ASSERT_EQ(IncluirOrigem(p.nClientDataSet, 321), "");
        ASSERT_EQ(IncluirOrigem(p.nClientDataSet, 322), "");
        c.OutraSessao();
        const QString antes = Estado();
        Respostas r;
        r.Esperar(QStringLiteral("Tem certeza que deseja aglutinar os bens Selecionados?"), 0);
        EXPECT_EQ(ErroDe([&] { p.actGravarExecute(nullptr); }).Mensagem, c.Mensagem);
        EXPECT_EQ(Estado().toStdString(), antes.toStdString());
    }
}

TEST_F(Aglutinacao, AglutinarNoExecutorConfereOPainelERecusa)
{
    Nmodos::TnGuardaModos guarda;
    Nmodos::DefinirModo(QStringLiteral("jobs"));
    const auto painel = [](const char *chapeira) {
        return TParametros{{QStringLiteral("pCodigoEmpresa"), QStringLiteral("1")},
                           {QStringLiteral("pDataAglutinacao"), QStringLiteral("15/03/2026")},
                           {QStringLiteral("pCodigoEstab"), QStringLiteral("1")},
                           {QStringLiteral("pContaContabil"), QStringLiteral("202")},
                           {QStringLiteral("pCentroCusto"), QStringLiteral("11")},
                           {QStringLiteral("pLocalFisico"), QStringLiteral("3")},
                           {QStringLiteral("pTipoDaconCredito"), QStringLiteral("1")},
                           {QStringLiteral("pNumeroChapeira"), QString::fromLatin1(chapeira)},
                           {QStringLiteral("pDataGarantia"), QStringLiteral("15/03/2027")},
                           {QStringLiteral("pDescrisao"), QStringLiteral("Instalações")}};
    };
    // The panel's checks, the run's own.
    TnDMPtr dm = ProcessoAglutinacao(QStringLiteral("TVexaDPAglutinarBem"), painel("000321"));
    EXPECT_EQ(ErroDe([&] { Nprocesso::ExecutarProcesso(PPAglutinacao(dm)); }).Mensagem,
              "Já existe um bem cadastrado com o número de chapeira informado!");
    // By name, as vexa-job runs it: the sources are a user's.
    const Nprocesso::TExecucaoPorNome job = ExecutarPorNome(QStringLiteral("TVexaDPAglutinarBem"), painel(""));
    EXPECT_EQ(job.Status, 2);
    EXPECT_EQ(job.Erro, QStringLiteral("Processo interativo: use o desktop."));
    EXPECT_EQ(Valor("select count(*) from PATBEM where BEMAGLUTINADO = '1' and CODIGOBEM <> 32").toInt(), 0);
}

TEST_F(Aglutinacao, ListaDeOrigensConfereCadaBemEGravaDepoisDaPergunta)
{
    // The land now in branch 2.
    Sql("update PATBEMCONTACONTABIL set CODIGOESTAB = 2 where CODIGOBEM = 20");
    TnDMPtr dm = ListaDeOrigens(QStringLiteral("2"));
    auto &p = *qobject_cast<TnDMPowerParamGrid *>(dm.get());
    TnClientDataSet *lista = p.nClientDataSet;
    const auto incluir = [lista](qint64 bem) { return IncluirOrigem(lista, bem); };
    EXPECT_EQ(incluir(16), "Bem selecionado não pertence a empresa!");
    EXPECT_EQ(incluir(20), "O bem selecionado não pertence ao mesmo estabelecimeto do novo bem, favor verificar!");
    EXPECT_EQ(incluir(321), "");
    EXPECT_EQ(incluir(322), "");
    EXPECT_EQ(incluir(321), "Este bem já está incluído na lista!");
    EXPECT_EQ(lista->RecordCount(), 2);

    const QString pergunta = QStringLiteral("Tem certeza que deseja aglutinar os bens Selecionados?");
    {
        Respostas r;
        r.Esperar(pergunta, -1);
        EXPECT_EQ(ErroDe([&] { p.actGravarExecute(nullptr); }).Mensagem, "Cancelado pelo Usuário!");
    }
    EXPECT_EQ(Valor("select count(*) from PATBEM where BEMAGLUTINADO = '1' and CODIGOBEM <> 32").toInt(), 0);
    QString sucesso;
    {
        Respostas r;
        r.Esperar(pergunta, 0);
        r.EsperarContendo(QStringLiteral("Aglutinação realizada com Sucesso!"), 0);
        p.actGravarExecute(nullptr);
        sucesso = r.Recebidas().last().Texto;
    }
    EXPECT_EQ(lista->RecordCount(), 0);
    EXPECT_EQ(Linhas("select VALOR, DESCRISAO from PATBEM where BEMAGLUTINADO = '1' and CODIGOBEM <> 32"), "24500|Instalações");
    // The new asset named by its code and by the number the reports show.
    EXPECT_EQ(sucesso, QStringLiteral("Aglutinação realizada com Sucesso!\nBem: código %1, número %2, adição 0 - Instalações")
                           .arg(Linhas("select CODIGOBEM from PATBEM where BEMAGLUTINADO = '1' and CODIGOBEM <> 32"),
                                Linhas("select NUMEROBEM from PATBEM where BEMAGLUTINADO = '1' and CODIGOBEM <> 32")));
}

TEST_F(Aglutinacao, QuantidadeContaMovimentosDistintosETestaAglutinacao)
{
    Nmodos::TnGuardaModos guarda;
    Nmodos::DefinirModo(QStringLiteral("jobs"));
    auto alterar = [](qint64 bem, const char *quantidade) {
        TnDMPtr dm = ProcessoAglutinacao(QStringLiteral("TVexaDPAlterarQuantidadeBem"),
                                         {{QStringLiteral("pCodigoEmpresa"), QStringLiteral("1")},
                                          {QStringLiteral("pCodigoBem"), QString::number(bem)},
                                          {QStringLiteral("pQuantidade"), QString::fromLatin1(quantidade)}});
        const QString erro = ErroDe([&] { Nprocesso::ExecutarProcesso(PPAglutinacao(dm)); }).Mensagem;
        return erro.isEmpty() ? PPAglutinacao(dm).GetMsgTreeLista()->Texto() : erro;
    };
    // Two write-offs and one transfer of one allocation (asset 28's allocation 106).
    Sql("insert into PATCONTROLEOPERACAO (CODIGOCONTROLEOPERACAO, DATAOPERACAO) values (900, :D)", {D(5, 12, 2025)});
    Sql("insert into PATBAIXABEMCONTACONTABIL (CODIGOBAIXABEMCONTACONTABIL, CODIGOBEMCONTACONTABIL, DATABAIXA, "
        "QUANTIDADE, VALOR, TIPOBAIXA, SUMARIABAIXA, CODIGOCONTROLEBAIXA) values (900, 106, :D, 1, 1, 3, 'x', 900)",
        {D(5, 12, 2025)});
    Sql("insert into PATTRANSFBEMCONTACONTABIL (CODIGOTRANSFBEMCONTACONTABIL, CODIGOEMPRESA, CODIGOBEMCONTACONTABIL, "
        "DATATRANSF, QUANTIDADE, VALOR, CONTACTB) values (900, 1, 106, :D, 1, 1, 203)",
        {D(6, 12, 2025)});
    const QString bloqueado = alterar(28, "3");
    EXPECT_TRUE(bloqueado.contains(QStringLiteral("Há 2 Baixa(s) de Conta Contábil deste bem")))
        << bloqueado.toStdString();
    EXPECT_TRUE(bloqueado.contains(QStringLiteral("Há 1 Transferência(s) de Conta Contábil deste bem")));
    EXPECT_TRUE(bloqueado.contains(QStringLiteral("Não foi possível alterar a quantidade do bem")));

    EXPECT_EQ(alterar(10, "abc"), "Valor inválido para Quantidade");
    // The chairs' allocations of 12 and 8 share the new quantity in whole units.
    struct TCaso {
        const char *Quantidade;
        const char *Alocacoes;
    };
    for (const TCaso &c : {TCaso{"25", "15\n10"}, TCaso{"7", "4\n3"}, TCaso{"20", "11\n9"}}) {
        EXPECT_TRUE(alterar(10, c.Quantidade).contains(QStringLiteral("Quantidade alterada com sucesso para ")))
            << c.Quantidade;
        EXPECT_EQ(Linhas("select QUANTIDADE from PATBEMCONTACONTABIL where CODIGOBEM = 10 "
                         "order by CODIGOBEMCONTACONTABIL"),
                  c.Alocacoes)
            << c.Quantidade;
    }
    EXPECT_TRUE(alterar(10, "25").contains(QStringLiteral("Quantidade alterada com sucesso para 25,00")));
    EXPECT_EQ(Linhas("select QUANTIDADE from PATBEM where CODIGOBEM = 10"), "25");
    // A total write-off afterwards hands over the asset's 25 units, no more.
    const auto baixa = Nprocesso::ExecutarPorNome(
        QStringLiteral("TVexaDPBaixarPatBem"),
        {{QStringLiteral("pCodigoEmpresa"), QStringLiteral("1")}, {QStringLiteral("pCodigoBem"), QStringLiteral("10")},
         {QStringLiteral("pTipoBaixa"), QStringLiteral("2")}, {QStringLiteral("pDataBaixa"), QStringLiteral("20/02/2026")},
         {QStringLiteral("pBaixa"), QStringLiteral("1")}, {QStringLiteral("pSumaria"), QStringLiteral("Perda")}});
    EXPECT_EQ(baixa.Status, 0) << baixa.Mensagens.toStdString();
    EXPECT_EQ(Linhas("select sum(B.QUANTIDADE) from PATBAIXABEMCONTACONTABIL B join PATBEMCONTACONTABIL A on "
                     "A.CODIGOBEMCONTACONTABIL = B.CODIGOBEMCONTACONTABIL where A.CODIGOBEM = 10"),
              "25");

    // A merge source is blocked, the merge's result is not.
    const qint64 novo = VexaAglutinacao::Aglutinar(Dados(), {321, 322});
    EXPECT_TRUE(alterar(321, "2").contains(QStringLiteral("Há movimento de aglutinação deste Bem")));
    EXPECT_TRUE(alterar(novo, "2").contains(QStringLiteral("Quantidade alterada com sucesso para 2,00")));
}

TEST_F(Aglutinacao, QuantidadePeloExecutorDeTarefas)
{
    Nmodos::TnGuardaModos guarda;
    Nmodos::DefinirModo(QStringLiteral("jobs"));
    ConferirExecucao(QStringLiteral("esperado/quantidade/alterar-17"), QStringLiteral("TVexaDPAlterarQuantidadeBem"),
                     {{QStringLiteral("pCodigoEmpresa"), QStringLiteral("1")},
                      {QStringLiteral("pCodigoBem"), QStringLiteral("17")},
                      {QStringLiteral("pQuantidade"), QStringLiteral("3")}});
}

namespace
{

// Asset 900 (1,000.00, plate CH-900) allocated 600.00 to branch 1 and 400.00 to
// branch 2, a fiscal configuration with 100.05 charged, an opening balance of
// 100.05, a 12-month rule with an instalment of 10.01, a document and a group detail.
class Desmembramento : public TesteEsquema
{
protected:
    void SetUp() override
    {
        TesteEsquema::SetUp();
        Inserir("CFGEMPRESAPAT",
                {{"CODIGOEMPRESA", 1}, {"DATAINICIALEXERC", D(1, 1, 2026)}, {"DATAFINALEXERC", D(31, 12, 2026)}});
        TBemTeste(900, {{"NUMEROBEM", 90},
                        {"ADICAO", 0},
                        {"DATAAQUISICAO", D(1, 1, 2025)},
                        {"DATAINCORPORACAO", D(1, 1, 2025)},
                        {"QUANTIDADE", 10},
                        {"VALOR", 1000.0},
                        {"NUMEROCHAPEIRA", "CH-900"},
                        {"DESCRISAO", "Cadeiras"}})
            .Alocacoes({"CODIGOBEMCONTACONTABIL", "CODIGOESTAB", "CONTACTB", "QUANTIDADE", "VALOR", "VALORSOCIETARIO"},
                       {{1, 1, 202, 6, 600.0, 600.0}, {2, 2, 202, 4, 400.0, 400.0}})
            .Livro(1, {{"TIPODEPRECIACAO", 1}, {"PERCENTUALENCARGO", 10.0}, {"ENCARGOACUMULADO", 100.05}})
            .Encargo(1, {{"CODIGOESTAB", 1},
                         {"CONTACTB", 202},
                         {"DATAINICIAL", D(1, 1, 2025)},
                         {"DATAFINAL", D(31, 1, 2025)},
                         {"VALOR", 100.05},
                         {"TIPOENCARGO", 6},
                         {"TIPODEPRECIACAO", 1}});
        TBemTeste(901, {{"NUMEROBEM", 90},
                        {"ADICAO", 3},
                        {"DATAAQUISICAO", D(1, 1, 2025)},
                        {"DATAINCORPORACAO", D(1, 1, 2025)},
                        {"QUANTIDADE", 1},
                        {"VALOR", 10.0},
                        {"DESCRISAO", "Outra adição"}});
        Inserir("PATCFGDACON", {{"CODIGOBEM", 900},
                                {"SEQ", 1},
                                {"TIPODACONCREDITO", 2},
                                {"DATAINICIAL", D(1, 1, 2025)},
                                {"DATAFINAL", D(31, 12, 2025)},
                                {"BASECALCULO", 1000.0},
                                {"VALOROPERACAO", 1000.0},
                                {"CDSITUATRIBUTPIS", 50},
                                {"CDSITUATRIBUTCOFINS", 50}});
        Inserir("PATCREDITODACON", {{"CODIGOBEM", 900},
                                    {"SEQ", 1},
                                    {"CODIGOESTAB", 1},
                                    {"PARCELA", 1},
                                    {"PERIODO", D(1, 1, 2025)},
                                    {"VALOROPERACAO", 1000.0},
                                    {"QUOTAMENSAL", 10.01},
                                    {"VALORPIS", 0.17},
                                    {"VALORCOFINS", 0.76},
                                    {"CDSITUATRIBUTPIS", 50},
                                    {"CDSITUATRIBUTCOFINS", 50}});
        Inserir("PATBEMGRUPODETALHE", {{"CODIGOBEM", 900}, {"CODIGODETALHE", 1}, {"VALOR", "Tecido azul"}});
        for (const char *gerador :
             {"GEN_CODIGOBEM", "GEN_CODIGOBEMCONTACONTABIL", "GEN_CODIGOCFGBEM", "GEN_CODIGOENCCONTACONTABIL"})
            Nutildb::DefinirValorGerador(QLatin1String(gerador), 901);
    }
};

} // namespace

TEST_F(Desmembramento, ParteCadaValorEOBemGuardaORestoAoCentavo)
{
    const std::vector<qint64> novos = VexaDesmembramento::Desmembrar(
        900, {{QStringLiteral("Cadeiras azuis"), 6, 600.0}, {QStringLiteral("Cadeiras pretas"), 4, 400.0}});
    ASSERT_EQ(novos.size(), 1u);
    const qint64 n = novos[0];
    // The next free addition, no plate; the split asset keeps its own.
    EXPECT_EQ(Linhas("select case when CODIGOBEM = :N then 1 else 0 end, ADICAO, QUANTIDADE, VALOR, NUMEROCHAPEIRA, "
                     "DESCRISAO from PATBEM "
                     "where NUMEROBEM = 90 order by ADICAO",
                     {n}),
              "0|0|6|600|CH-900|Cadeiras azuis\n0|3|1|10|null|Outra adição\n1|4|4|400|null|Cadeiras pretas");
    // Both allocation rows shared, each asset's value and corporate value spread by units.
    EXPECT_EQ(Linhas("select case when CODIGOBEM = :N then 1 else 0 end, CODIGOESTAB, QUANTIDADE, VALOR, "
                     "VALORSOCIETARIO from PATBEMCONTACONTABIL "
                     "order by 1, 2",
                     {n}),
              "0|1|4|400|400\n0|2|2|200|200\n1|1|2|200|200\n1|2|2|200|200");
    EXPECT_EQ(
        Linhas("select case when CODIGOBEM = :N then 1 else 0 end, ENCARGOACUMULADO from PATCFGBEM order by 1", {n}),
        "0|60.03\n1|40.02");
    EXPECT_EQ(Linhas("select case when CODIGOBEM = :N then 1 else 0 end, QUOTAMENSAL, VALORPIS, VALORCOFINS, "
                     "VALOROPERACAO from PATCREDITODACON "
                     "order by 1",
                     {n}),
              "0|6.01|0.1|0.46|600\n1|4|0.07|0.3|400");
    EXPECT_EQ(Linhas("select case when CODIGOBEM = :N then 1 else 0 end, BASECALCULO from PATCFGDACON order by 1", {n}),
              "0|600\n1|400");
    // Opening balances only, all in branch 1: shared as the value there (200.00
    // of 600.00 to the addition), and nothing regenerated.
    EXPECT_EQ(
        Linhas(
            "select case when CODIGOBEM = :N then 1 else 0 end, TIPOENCARGO, VALOR from PATENCCONTACONTABIL order by 1",
            {n}),
        "0|6|66.7\n1|6|33.35");
    EXPECT_EQ(Linhas("select VALOR from PATBEMGRUPODETALHE where CODIGOBEM = :N", {n}), "Tecido azul");
}

// Three ways, 2 + 4 + 4 of the ten chairs at 100.00 each: every row of every
// asset is worth 100.00 a unit, and each branch keeps its six and four chairs
// and their value; an asset left with fewer chairs than branches is refused.
TEST_F(Desmembramento, UnidadesEValoresDasAlocacoesAndamJuntos)
{
    EXPECT_EQ(ErroDe([] {
                  VexaDesmembramento::Desmembrar(900, {{QStringLiteral("a"), 1, 100.0}, {QStringLiteral("b"), 9, 900.0}});
              }).Mensagem,
              "O bem 900 tem 2 alocações e não pode ficar com menos de 2 unidades no desmembramento.");
    const std::vector<qint64> novos = VexaDesmembramento::Desmembrar(
        900, {{QStringLiteral("a"), 2, 200.0}, {QStringLiteral("b"), 4, 400.0}, {QStringLiteral("c"), 4, 400.0}});
    ASSERT_EQ(novos.size(), 2u);
    EXPECT_EQ(Linhas("select CODIGOBEM, CODIGOESTAB, QUANTIDADE, VALOR from PATBEMCONTACONTABIL "
                     "where QUANTIDADE = 0 or VALOR <> 100 * QUANTIDADE"),
              "");
    EXPECT_EQ(Linhas("select CODIGOESTAB, sum(QUANTIDADE), sum(VALOR) from PATBEMCONTACONTABIL group by CODIGOESTAB "
                     "order by 1"),
              "1|6|600\n2|4|400");
}

TEST_F(Desmembramento, TotaisComparadosAoCentavoEBemSemValorRecusado)
{
    EXPECT_EQ(
        ErroDe([] {
            VexaDesmembramento::Desmembrar(900, {{QStringLiteral("a"), 1, 600.0}, {QStringLiteral("b"), 1, 400.01}});
        }).Mensagem,
        "O valor total dos bens deve ser igual ao valor do bem original");
    // Units are not cut: a fractional quantity is refused before anything is written.
    EXPECT_EQ(ErroDe([] {
                  VexaDesmembramento::Desmembrar(900, {{QStringLiteral("a"), 4.5, 600.0}, {QStringLiteral("b"), 5.5, 400.0}});
              }).Mensagem,
              "A quantidade de \"a\" (4,5) não é um número inteiro de unidades: as alocações do bem só podem ser "
              "divididas em unidades inteiras.");
    const std::vector<qint64> novos =
        VexaDesmembramento::Desmembrar(900, {{QStringLiteral("a"), 5, 599.999}, {QStringLiteral("b"), 5, 400.0}});
    ASSERT_EQ(novos.size(), 1u);
    EXPECT_EQ(Linhas("select VALOR from PATBEM where CODIGOBEM in (900, :N) order by CODIGOBEM", {novos[0]}),
              "600\n400");
    Sql("update PATBEM set VALOR = 0 where CODIGOBEM = 901");
    EXPECT_EQ(ErroDe([] {
                  VexaDesmembramento::Desmembrar(901, {{QStringLiteral("a"), 1, 0.0}, {QStringLiteral("b"), 1, 0.0}});
              }).Mensagem,
              "Não é possível desmembrar um bem sem valor!");
}

// Demo asset 1 (385,000.00, corporate residual 38,500.00) split in three: each part
// takes its share of the residual, and the charges of the parts add up to the
// asset's, book by book, to the cent. (A transferred asset is not split: its
// parts' allocations before and after the transfer would each start a schedule
// of their own.)
TEST_F(Aglutinacao, DesmembramentoRepartoResidualEManteOsEncargos)
{
    TVexaServicos::RegerarEncargos(std::vector<qint64>{1}, QDate(2019, 1, 1));
    const QString porLivro = "select TIPODEPRECIACAO, TIPOCONFIGURACAO, TIPOENCARGO, sum(VALOR) from PATENCCONTACONTABIL "
                             "where CODIGOBEM in (select CODIGOBEM from PATBEM where NUMEROBEM = 1 and ADICAO <> 1) "
                             "group by 1, 2, 3 order by 1, 2, 3";
    const QString antes = Linhas(porLivro);
    const std::vector<qint64> novos = VexaDesmembramento::Desmembrar(
        1, {{QStringLiteral("Torno"), 1, 200000.0}, {QStringLiteral("Comando"), 1, 100000.0},
            {QStringLiteral("Cabeçote"), 1, 85000.0}});
    ASSERT_EQ(novos.size(), 2u);
    EXPECT_EQ(Linhas("select B.VALOR, C.VALORRESIDUAL from PATBEM B join PATCFGBEM C on C.CODIGOBEM = B.CODIGOBEM "
                     "and C.TIPODEPRECIACAO <> 1 where B.NUMEROBEM = 1 and B.ADICAO <> 1 order by B.CODIGOBEM"),
              "200000|20000\n100000|10000\n85000|8500");
    EXPECT_EQ(Linhas(porLivro), antes);
    // No part is charged beyond its value less its residual.
    EXPECT_EQ(Valor("select count(*) from PATBEM B where B.NUMEROBEM = 1 and B.ADICAO <> 1 and (select sum(case when "
                    "E.TIPOENCARGO in (1, 6) then E.VALOR else -E.VALOR end) from PATENCCONTACONTABIL E where "
                    "E.CODIGOBEM = B.CODIGOBEM and E.TIPODEPRECIACAO <> 1) > B.VALOR - (select C.VALORRESIDUAL from "
                    "PATCFGBEM C where C.CODIGOBEM = B.CODIGOBEM and C.TIPODEPRECIACAO <> 1) + 0.001")
                  .toInt(),
              0);
}

// Depreciating assets (the server 12 and 33) are not among those the eligibility
// lookup offers, nor is an eligible asset of another branch (the land moved to
// branch 2): the merge refuses them, the first named as not available, the
// other with the list's message, and writes nothing.
TEST_F(Aglutinacao, AglutinarSoBensQueAConsultaOferece)
{
    Sql("update PATBEMCONTACONTABIL set CODIGOESTAB = 2 where CODIGOBEM = 20");
    const QString antes = Estado();
    EXPECT_EQ(ErroDe([] {
                  VexaAglutinacao::Aglutinar(Dados(), {12, 33});
              }).Mensagem.toStdString(),
              "Não é possível realizar a aglutinação pois o bem não está mais disponível para aglutinação!\n"
              "Bem: código 12, número 10, adição 0 - Servidor Dell PowerEdge R750 com dois processadores");
    EXPECT_EQ(ErroDe([] {
                  VexaAglutinacao::Aglutinar(Dados(), {321, 20});
              }).Mensagem.toStdString(),
              "O bem selecionado não pertence ao mesmo estabelecimeto do novo bem, favor verificar!");
    EXPECT_EQ(Estado().toStdString(), antes.toStdString());
}

// The split and the quantity change of an asset that has moved, one demo asset
// per movement: the vans' partial sale (28), the forklift's transfer to
// Joinville (29) and a residual value change of the chairs (10, from 02/2026).
// A refusal changes nothing; the one operation allowed, the chairs' new
// quantity, changes their units only, and the residual change then cancels back
// to the figures before it.
TEST_F(Aglutinacao, DesmembramentoEQuantidadeDeBemMovimentado)
{
    Nmodos::TnGuardaModos guarda;
    Nmodos::DefinirModo(QStringLiteral("jobs"));
    const auto rodar = [](const char *classe, const TParametros &parametros) {
        const auto r = Nprocesso::ExecutarPorNome(QLatin1String(classe), parametros);
        return QString(QString::number(r.Status) + QLatin1Char(' ') + r.Erro + r.Mensagens);
    };
    ASSERT_TRUE(rodar("TVexaDPRecalculoEncargo",
                      {{"pCodigoEmpresa", "1"}, {"pCodigoBem", "10;28;29"}, {"pPeriodoInicial", "01/2019"}})
                    .startsWith(QLatin1String("0 ")));
    // The chairs' values and charges per book before the change.
    const QString valores10 =
        "select (select VALOR from PATBEM where CODIGOBEM = 10), (select sum(VALOR) from PATBEMCONTACONTABIL where "
        "CODIGOBEM = 10), (select sum(VALORSOCIETARIO) from PATBEMCONTACONTABIL where CODIGOBEM = 10) "
        "union all select TIPODEPRECIACAO * 10 + TIPOCONFIGURACAO, sum(case when TIPOENCARGO in (1, 5, 6) then "
        "VALOR else -VALOR end), count(*) from PATENCCONTACONTABIL where CODIGOBEM = 10 group by TIPODEPRECIACAO, "
        "TIPOCONFIGURACAO";
    const QString antesDaAlteracao = Linhas(valores10);
    const QString alteracao = rodar("TVexaDPCustoAtribuido", {{"pCodigoEmpresa", "1"},
                                                              {"pCodigoBem", "10"},
                                                              {"pDataReavaliacao", "02/2026"},
                                                              {"pValorResidual", "1000"},
                                                              {"pVidaUtil", "60"}});
    ASSERT_TRUE(alteracao.startsWith(QLatin1String("0 "))) << alteracao.toStdString();
    const qint64 codigoAlteracao = Valor("select max(CODIGOREAVALIACAO) from PATREAVALIACAO").toLongLong();
    const QString valores10Alterados = Linhas(valores10);

    const QString movimentacao = QStringLiteral(
        "Não é possível desmembrar o bem pois o mesmo possúi movimentação, cancele a mesma antes de proseguir!");
    struct TCaso {
        qint64 Bem;
        std::vector<TLinhaDesmembramento> Partes;
        const char *Quantidade;
        QString Desmembramento, Alteracao; // refusals; an empty Alteracao: the change is made
    };
    const TCaso casos[] = {
        {28,
         {{"Vans", 1, 90000.0}, {"Van", 1, 90000.0}},
         "3",
         "Há 1 Baixa(s) de Conta Contábil deste bem\n" + movimentacao,
         "Há 1 Baixa(s) de Conta Contábil deste bem"},
        {29,
         {{"Empilhadeira", 1, 90000.0}, {"Garfos", 1, 8000.0}},
         "2",
         movimentacao,
         "Há 1 Transferência(s) de Conta Contábil deste bem"},
        {10,
         {{"Cadeiras", 10, 11900.0}, {"Cadeiras", 10, 11900.0}},
         "25",
         QStringLiteral("Há 1 Alteração(ões) de Valor Residual deste bem: %1 de 02/2026\n").arg(codigoAlteracao) +
             movimentacao,
         ""},
    };
    for (const TCaso &c : casos) {
        SCOPED_TRACE(c.Bem);
        const QString antes = Estado();
        EXPECT_EQ(ErroDe([&] { VexaDesmembramento::Desmembrar(c.Bem, c.Partes); }).Mensagem.toStdString(),
                  c.Desmembramento.toStdString());
        EXPECT_EQ(Estado().toStdString(), antes.toStdString());
        const QString quantidade =
            rodar("TVexaDPAlterarQuantidadeBem",
                  {{"pCodigoEmpresa", "1"}, {"pCodigoBem", QString::number(c.Bem)}, {"pQuantidade", c.Quantidade}});
        if (!c.Alteracao.isEmpty()) {
            EXPECT_TRUE(quantidade.contains(c.Alteracao)) << quantidade.toStdString();
            EXPECT_TRUE(quantidade.contains(QStringLiteral("Não foi possível alterar a quantidade do bem")));
            EXPECT_EQ(Estado().toStdString(), antes.toStdString());
            continue;
        }
        EXPECT_TRUE(quantidade.startsWith(QLatin1String("0 "))) << quantidade.toStdString();
        EXPECT_EQ(Linhas("select sum(QUANTIDADE) from PATBEMCONTACONTABIL where CODIGOBEM = 10").toStdString(), "25");
        EXPECT_EQ(Linhas(valores10).toStdString(), valores10Alterados.toStdString());
    }
    const QString cancelamento = rodar(
        "TVexaDPCancelarCustoAtribuido",
        {{"pCodigoEmpresa", "1"}, {"pCodigoBem", "10"}, {"pCodigoReavaliacao", QString::number(codigoAlteracao)}});
    EXPECT_TRUE(cancelamento.contains(QStringLiteral("Cancelado com Sucesso"))) << cancelamento.toStdString();
    EXPECT_EQ(Linhas(valores10).toStdString(), antesDaAlteracao.toStdString());
    EXPECT_EQ(EncargosAlemDoValor().toStdString(), "");
}

// Only assets that do not depreciate are merged: a source charged in any book
// up to the merge date would keep its charges in the ledgers while the merged
// asset charges its value again. Each source below is offered by the eligibility
// lookup (it has a configuration of rate 0) and is refused by the merge, which
// writes nothing, and by the source list with the same message where its
// charges are stored.
TEST_F(Aglutinacao, FonteComEncargosRecusada)
{
    // The milling machine (60,000.00, fiscal and corporate books from April 2025) at
    // rate 0 in the fiscal book from November 2025; its corporate book goes on.
    Inserir("PATCFGBEM", {{"CODIGOCFGBEM", 701},
                          {"CODIGOEMPRESA", 1},
                          {"CODIGOBEM", 23},
                          {"TIPODEPRECIACAO", 1},
                          {"TIPOCONFIGURACAO", 1},
                          {"DATAINICIAL", D(1, 11, 2025)},
                          {"PERCENTUALENCARGO", 0},
                          {"CONTACTBENCARGO", 501}});
    // The partitions charged in the corporate book alone.
    Inserir("PATCFGBEM", {{"CODIGOCFGBEM", 702},
                          {"CODIGOEMPRESA", 1},
                          {"CODIGOBEM", 321},
                          {"TIPODEPRECIACAO", 2},
                          {"TIPOCONFIGURACAO", 1},
                          {"DATAINICIAL", D(6, 10, 2025)},
                          {"VALORSOCIETARIO", 18000.0},
                          {"PERCENTUALENCARGO", 1.67},
                          {"VIDAUTIL", 60},
                          {"CONTACTBENCARGO", 501}});
    // The blinds with an opening balance and nothing charged since.
    Sql("update PATCFGBEM set ENCARGOACUMULADO = 650 where CODIGOBEM = 322");
    TVexaServicos::RegerarEncargos(std::vector<qint64>{23, 321, 322}, QDate());
    // The land at 10 % through 2020, its charges never generated (the demo as
    // shipped, before a charge recalculation).
    Sql("update PATCFGBEM set DATAINICIAL = :D where CODIGOBEM = 20", {D(1, 1, 2021)});
    Inserir("PATCFGBEM", {{"CODIGOCFGBEM", 703},
                          {"CODIGOEMPRESA", 1},
                          {"CODIGOBEM", 20},
                          {"TIPODEPRECIACAO", 1},
                          {"TIPOCONFIGURACAO", 1},
                          {"DATAINICIAL", D(15, 1, 2020)},
                          {"PERCENTUALENCARGO", 10},
                          {"CONTACTBENCARGO", 501}});

    TnDMPtr dm = ListaDeOrigens(QStringLiteral("1"));
    TnClientDataSet *lista = qobject_cast<TnDMPowerParamGrid *>(dm.get())->nClientDataSet;
    const auto incluir = [lista](qint64 bem) { return IncluirOrigem(lista, bem); };

    const QString antes = Estado();
    struct TCaso {
        qint64 Bem;
        bool NaLista; // its charges are stored, so the list sees them
    };
    for (const TCaso &c : {TCaso{23, true}, TCaso{321, true}, TCaso{322, true}, TCaso{20, false}}) {
        SCOPED_TRACE(c.Bem);
        const QString recusa = QStringLiteral("Não é possível realizar a aglutinação pois o bem possui encargos de "
                                              "depreciação!\n") +
                               TVexaServicos::IdentificacaoBem(c.Bem);
        EXPECT_EQ(incluir(c.Bem).toStdString(), c.NaLista ? recusa.toStdString() : "");
        EXPECT_EQ(ErroDe([&] { VexaAglutinacao::Aglutinar(Dados(1), {c.Bem}); }).Mensagem.toStdString(),
                  recusa.toStdString());
        EXPECT_EQ(Estado().toStdString(), antes.toStdString());
    }
}

// Charges that would start only after the merge date are not the sources': the
// merge drops them and its cancellation gives them back.
TEST_F(Aglutinacao, EncargosDepoisDaAglutinacaoNaoImpedem)
{
    Inserir("PATCFGBEM", {{"CODIGOCFGBEM", 704},
                          {"CODIGOEMPRESA", 1},
                          {"CODIGOBEM", 321},
                          {"TIPODEPRECIACAO", 1},
                          {"TIPOCONFIGURACAO", 1},
                          {"DATAINICIAL", D(1, 1, 2027)},
                          {"PERCENTUALENCARGO", 10},
                          {"CONTACTBENCARGO", 501}});
    const std::vector<qint64> fontes = PrepararFontes();
    ASSERT_GT(Valor("select count(*) from PATENCCONTACONTABIL where CODIGOBEM = 321").toInt(), 0);
    const QString antes = Estado();
    const qint64 novo = VexaAglutinacao::Aglutinar(Dados(), fontes);
    EXPECT_EQ(Valor("select count(*) from PATENCCONTACONTABIL where CODIGOBEM in (20, 321, 322)").toInt(), 0);
    VexaAglutinacao::CancelarAglutinacao(novo);
    EXPECT_EQ(Estado().toStdString(), antes.toStdString());
}
