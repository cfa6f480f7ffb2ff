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
#include "TnDMConexao.h"
#include "TnDMPowerParam.h"
#include "TnField.h"
#include "TnMsgTreeLista.h"
#include "TnPowerParam.h"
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

// Builds one (alias, value) entry of a process's parameter list. The alias is read as Latin-1, so
// callers pass plain ASCII literals such as "pCodigoBem".
QPair<QString, QString> P(const char *alias, const QString &valor)
{
    return {QLatin1String(alias), valor};
}

// Fixture shared by every test below. Each test runs with company 1 selected in Selecao(), so
// every process, register and web call it starts works on company 1. The asset codes in the 900s
// give each case its own asset, so the cases do not disturb one another.
class ContabilizacaoMovimento : public TesteProcessosDemo {
protected:
    // Hands the base fixture the two names it is given here; what it does with them is up to
    // TesteProcessosDemo.
    ContabilizacaoMovimento() : TesteProcessosDemo({"VexaPkPb", "VexaPk"}) {}

    void SetUp() override
    {
        // The base fixture must set up first, so the company is selected on top of whatever state
        // it prepares.
        TesteProcessosDemo::SetUp();
        // Every helper below builds or reads assets of company 1 and hard-codes pCodigoEmpresa 1,
        // so this selection has to match.
        Selecao().SetCodigoEmpresa(1);
    }
    void TearDown() override
    {
        // The company is cleared before the base tears down, which is the reverse of SetUp's
        // order.
        Selecao().LimparEmpresa();
        TesteProcessosDemo::TearDown();
    }

    // Asset `bem` of company 1, 1,000.00 acquired 01/01/2025, split between
    // branch 1 (600.00, allocation bem * 10) and branch 2 (400.00, bem * 10 + 1);
    // a fiscal book at `taxa` % a year and a straight-line corporate book of 120
    // months; its charges generated.
    static void BemEmDoisEstabs(qint64 bem, double taxa)
    {
        // QUANTIDADE 2 lets BaixarUmaUnidade write off a single unit and leave the asset standing.
        // The 1,000.00 value is split 600/400 by the two allocations below, and these are the
        // weights the corporate book's charges are shared by.
        const TBemTeste ativo(bem, {{"DATAAQUISICAO", D(1, 1, 2025)},
                                    {"DATAINCORPORACAO", D(1, 1, 2025)},
                                    {"QUANTIDADE", 2},
                                    {"VALOR", 1000},
                                    {"DESCRISAO", QStringLiteral("Bem %1").arg(bem)},
                                    {"SITUACAO", 0}});
        // Allocation codes derive from the asset code. Asset 903 gets 9030 in branch 1 and 9031 in
        // branch 2. Tests locate branch 1's allocation as bem * 10.
        ativo.Alocacao(bem * 10, {{"CODIGOESTAB", 1}, {"CONTACTB", 201}, {"VALOR", 600}, {"VALORSOCIETARIO", 600}});
        ativo.Alocacao(bem * 10 + 1,
                       {{"CODIGOESTAB", 2}, {"CONTACTB", 201}, {"VALOR", 400}, {"VALORSOCIETARIO", 400}});
        // The configuration code comes from the sequence, so the many assets built by one test
        // never collide on CODIGOCFGBEM.
        ativo.Livro(Nutildb::PegarProximaSequence(QStringLiteral("GEN_CODIGOCFGBEM")),
                    {{"TIPODEPRECIACAO", 1}, {"TIPOCONFIGURACAO", 1}, {"PERCENTUALENCARGO", taxa},
                     {"CONTACTBENCARGO", 501}});
        // At rate 0 it depreciates in no book, as the merge asks of its sources.
        if (taxa != 0)
            ativo.Livro(Nutildb::PegarProximaSequence(QStringLiteral("GEN_CODIGOCFGBEM")),
                        {{"TIPODEPRECIACAO", 2}, {"TIPOCONFIGURACAO", 1}, {"VALORSOCIETARIO", 1000},
                         {"VIDAUTIL", 120}, {"CONTACTBENCARGO", 501}});
        // The charges are regenerated inside a transaction that is committed, so they are stored
        // before any guard or second connection reads them. An empty QDate is passed as the
        // regeneration date.
        TnTransacao t;
        TVexaServicos::RegerarEncargos(bem, QDate());
        t.Commit();
    }

    // Posts `estab`'s month for company 1. `mes` must be the 1st of the month. For 01/03/2026 the
    // row runs to addMonths(1) = 01/04/2026 minus one day, which is 31/03/2026.
    static void Contabilizar(int estab, const QDate &mes)
    {
        Inserir("PATPERIODOCONTABILIZADO", {{"CODIGOEMPRESA", 1}, {"CODIGOESTAB", estab}, {"DATAINICIAL", mes},
                                            {"DATAFINAL", mes.addMonths(1).addDays(-1)}, {"CODIGOUSUARIO", 1},
                                            {"DATAHORAUSUARIO", DH(1, 1, 2026)}});
    }

    // A process's status, error and message tree.
    static QString Rodar(const char *classe, const TParametrosMov &p)
    {
        // Runs the process by class name with the given aliases and values, as the job executor
        // would.
        const auto r = Nprocesso::ExecutarPorNome(QLatin1String(classe), p);
        // The result is the status, a space, then the error and the message tree with no separator
        // between them. Tests read a "0 " prefix as success and a "1 " prefix as refusal, and use
        // contains() for the message because it can sit anywhere after the status.
        return QString::number(r.Status) + QLatin1Char(' ') + r.Erro + r.Mensagens;
    }

    // A whole write-off (pBaixa 1) dated 15/03/2026. That date falls inside March 2026, the month
    // the first test posts, so the guards must refuse it.
    static QString Baixar(qint64 bem)
    {
        return Rodar("TVexaDPBaixarPatBem",
                     {P("pCodigoEmpresa", QStringLiteral("1")), P("pCodigoBem", QString::number(bem)),
                      P("pTipoBaixa", QStringLiteral("2")), P("pDataBaixa", QStringLiteral("15/03/2026")),
                      P("pBaixa", QStringLiteral("1")), P("pSumaria", QStringLiteral("Perda"))});
    }

    // The residual value change is dated in month/year form, 03/2026, with residual 100 and a life
    // of 120 months. It is the same March that the first test posts.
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
        // The merge runs in branch 1 on 15/03/2026 and is given a list holding only `fonte`.
        // Aglutinar returns the new asset's code, which the merge-cancellation case keeps in
        // `aglutinado`.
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
        // Configurations are one of the detail pages, so this only names the page's class.
        return NoDetalhe("TVexaDMPATCFGBEM", bem, passo);
    }

    // The asset's rows in one of the register's detail pages, a step on them
    // and what it raised.
    static QString NoDetalhe(const char *classe, qint64 bem, const std::function<void(TnClientDataSet *)> &passo)
    {
        // A fresh data module per call. Rows left open by an earlier step cannot leak into the
        // next one.
        TnDMPtr dm = Nutilform::CriarDMNovo(QLatin1String(classe));
        // The cast gives null unless `classe` names a TVexaDMPatBemDetalhe, and the next line uses
        // it unchecked. Callers must pass such a page.
        auto *detalhe = qobject_cast<TVexaDMPatBemDetalhe *>(dm.get());
        // The page is bound to the asset before it opens, so the dataset holds only that asset's
        // rows.
        detalhe->CarregarInfoLancamentoBemBanco(bem);
        detalhe->Abrir();
        TnClientDataSet *cds = detalhe->nClientDataSet();
        // Whatever the step raises, from Post, Delete or an assertion helper, is caught by ErroDe
        // and reduced to its message. An empty message means nothing was raised, which is what the
        // posted-month test expects on success.
        const QString erro = ErroDe([&] { passo(cds); }).Mensagem;
        // A step that appended or edited and then failed or never posted leaves the dataset in
        // insert or edit state. Cancelling it means no pending row survives past the refusal.
        if (cds->State() != dsBrowse)
            cds->Cancel();
        return erro;
    }

    // A fiscal row of 20 % a year from `inicio`, saved.
    static QString NovaConfiguracaoFiscal(qint64 bem, const QDate &inicio)
    {
        // The lambda captures `inicio` by reference. This is safe because NaConfiguracao runs the
        // step before it returns.
        return NaConfiguracao(bem, [&](TnClientDataSet *cds) {
            cds->Append();
            cds->FieldByName(QStringLiteral("TIPODEPRECIACAO"))->SetAsInteger(1);
            cds->FieldByName(QStringLiteral("TIPOCONFIGURACAO"))->SetAsInteger(1);
            cds->FieldByName(QStringLiteral("DATAINICIAL"))->SetAsDate(inicio);
            cds->FieldByName(QStringLiteral("PERCENTUALENCARGO"))->SetAsFloat(20);
            // Post is where the register checks the posted months. A refusal surfaces here as the
            // message NaConfiguracao returns.
            cds->Post();
        });
    }

    static void LocalizarSocietaria(TnClientDataSet *cds, qint64 bem)
    {
        // The query picks the TIPODEPRECIACAO 2 configuration. BemEmDoisEstabs at a nonzero rate
        // stores one such row. ASSERT_TRUE in a void helper returns only from this helper, so the
        // caller's Edit or Delete still runs on the current row.
        ASSERT_TRUE(cds->Locate(QStringLiteral("CODIGOCFGBEM"),
                                Valor("select CODIGOCFGBEM from PATCFGBEM where CODIGOBEM = :B and TIPODEPRECIACAO = 2",
                                      {bem})));
    }

    // The transfer of `bem` on `data` to branch 2 (account 205, cost centre 32,
    // location 16), as the job executor runs it, alone or as a batch of one.
    static QString Transferir(qint64 bem, const QString &data = QStringLiteral("15/03/2026"),
                              const char *classe = "TVexaDPTransferirPatBem")
    {
        // With default arguments this is a single transfer on 15/03/2026. Passing
        // "TVexaDPTransferirPatBemLote" as `classe` runs the same parameters as a batch of one.
        return Rodar(classe, {P("pCodigoEmpresa", QStringLiteral("1")), P("pCodigoBem", QString::number(bem)),
                              P("pDataTransferencia", data), P("pCodigoEstab", QStringLiteral("2")),
                              P("pContaCTB", QStringLiteral("205")), P("pCodigoCentroCusto", QStringLiteral("32")),
                              P("pCodigoLocalFisico", QStringLiteral("16"))});
    }

    // The same transfer asked by the partner's queue on 15/01/2026 (carried out
    // on the 1st of its month, keeping the account), the only pending request.
    static QString TransferirPelaFila(qint64 bem)
    {
        // Every existing request is marked SIT 1, so the SIT 0 row inserted next is the one the
        // queue run finds pending.
        Sql("update MOVTO_IMOB_OSTRANE set SIT = 1");
        // The request copies the asset's NUMEROBEM and ADICAO from PATBEM. :ID and :BEM are both
        // bound to `bem`, so the request's id equals the asset code. The destination fields carry
        // the same branch 2, 32 and 16 as Transferir.
        Sql("insert into MOVTO_IMOB_OSTRANE (MOVIMOBOST_ID, TP_REQ, DT, CD_UNID_DEST, CD_TPCENTATIV_DEST, "
            "CD_AREA_DEST, DESCR, NRO_IMOB, ADICAO_IMOB, SIT) select :ID, 1, :DT, '2', '32', '16', 'Pedido', "
            "NUMEROBEM, ADICAO, 0 from PATBEM where CODIGOBEM = :BEM",
            {bem, D(15, 1, 2026), bem});
        // The request type 1 passed here matches the TP_REQ 1 of the inserted request.
        return Rodar("TVexaTransfBaixaBemVandra",
                     {P("pCodigoEmpresa", QStringLiteral("1")), P("pTipoRequisicao", QStringLiteral("1"))});
    }

    // One of the asset's two units written off on `data`.
    static QString BaixarUmaUnidade(qint64 bem, const QString &data = QStringLiteral("10/02/2026"))
    {
        // A partial write-off (pBaixa 2) of one unit out of the asset's two. The default date
        // 10/02/2026 sits between the January transfer date and the March changes the later tests
        // use.
        return Rodar("TVexaDPBaixarPatBem",
                     {P("pCodigoEmpresa", QStringLiteral("1")), P("pCodigoBem", QString::number(bem)),
                      P("pTipoBaixa", QStringLiteral("3")), P("pDataBaixa", data), P("pBaixa", QStringLiteral("2")),
                      P("pQuantidade", QStringLiteral("1")), P("pSumaria", QStringLiteral("Venda"))});
    }

    // Addition 1 of asset `fonte` (its number) copied onto asset number
    // `alvo`, the duplication confirmed and the posted months' question
    // answered "Não": the run's text and the questions it asked.
    static QString DuplicarAdicao(qint64 fonte, qint64 alvo)
    {
        // The guard restores the previous modes when it leaves scope, so desktop mode lasts only
        // for this run.
        Nmodos::TnGuardaModos guarda;
        Nmodos::DefinirModo(QStringLiteral("desktop"));
        VexaTest::Respostas respostas;
        // Answers are given in the order asked. Index 0 confirms the duplication. Index 1 answers
        // the posted-months question, whose text comes from VexaContabilizacaoMovimento so the two
        // cannot drift apart.
        respostas.Esperar(QStringLiteral("Deseja duplicar a adição?"), 0)
            .Esperar(VexaContabilizacaoMovimento::PerguntaInclusaoContabilizada(), 1);
        const auto r = Nprocesso::ExecutarPorNome(QStringLiteral("TVexaDPDuplicarAdicao"),
                                                  {P("pNumeroBem", QString::number(alvo)),
                                                   P("pNumeroBemOrigem", QString::number(fonte)),
                                                   P("pAdicaoOrigem", QStringLiteral("1"))});
        // Each question received is appended on its own line. The duplication guard's expected
        // message is the question itself, so the caller can only match it in this text.
        QString texto = QString::number(r.Status) + QLatin1Char(' ') + r.Erro + r.Mensagens;
        for (const TnPergunta &p : respostas.Recebidas())
            texto += QLatin1Char('\n') + p.Texto;
        return texto;
    }

    // The asset's allocations both in branch 1, its charges regenerated.
    static void SoNoEstab1(qint64 bem)
    {
        // Both allocations are moved to branch 1 directly in SQL, then the charges are regenerated
        // so they follow the new branches. Branch 2 then enters the transfer only as its
        // destination.
        Sql("update PATBEMCONTACONTABIL set CODIGOESTAB = 1 where CODIGOBEM = :B", {bem});
        TnTransacao t;
        TVexaServicos::RegerarEncargos(bem, QDate());
        t.Commit();
    }

    // A fair-value book of 1,000.00 over 120 months from the acquisition, its
    // charges regenerated.
    static void LivroJusto(qint64 bem)
    {
        // Gravado(bem) reopens the stored asset. The fair-value book is TIPODEPRECIACAO 2 with
        // TIPOCONFIGURACAO 2, next to the straight-line corporate one with TIPOCONFIGURACAO 1.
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
        // The HttpExe flag is on only while `guarda` lives, so the web data module runs as if
        // called over HTTP.
        Nmodos::DefinirFlag(TnFlagModo::HttpExe, true);
        TnDMPtr web = Nutilform::CriarDMNovo(QStringLiteral("TVexaDPReavaliacaoBemCloud"));
        // The date goes as ISO text (2026-03-01) and the value and life as JSON numbers. The
        // call's "Resultado" string is empty when the revaluation is stored, as ReavaliarDepois
        // relies on.
        return NutilWeb::InvocarMetodoWeb(web.get(), QStringLiteral("ReavaliarBemCloudAjax"),
                                          QJsonObject{{QStringLiteral("CodigoEmpresa"), 1},
                                                      {QStringLiteral("CodigoBem"), bem},
                                                      {QStringLiteral("Data"), QStringLiteral("2026-03-01")},
                                                      {QStringLiteral("Valor"), 2000},
                                                      {QStringLiteral("VidaUtil"), 60}})
            .value(QStringLiteral("Resultado"))
            .toString();
    }

    // A fair-value book revalued from 03/2026, as a run reports it ("0 " on success).
    static QString ReavaliarDepois(qint64 bem)
    {
        LivroJusto(bem);
        const QString erro = Reavaliar(bem);
        // An empty result becomes "0 " so a revaluation can be passed wherever a Rodar result is
        // checked with startsWith("0 ").
        return erro.isEmpty() ? QStringLiteral("0 ") : erro;
    }

    // The asset deleted in the register by a user working in branch 1.
    static QString ExcluirBem(qint64 bem)
    {
        // The register is opened as a user working in branch 1. The selection is set back to 0
        // afterwards so later cases start with no branch.
        Selecao().SetCodigoEstab(1);
        TnDMPtr dm = Nutilform::CriarDMNovo(QStringLiteral("TVexaDMPatBem"));
        auto *cadastro = qobject_cast<TnDMClientDataSet *>(dm.get());
        cadastro->Abrir();
        TnClientDataSet *cds = cadastro->nClientDataSet();
        QString erro = QStringLiteral("bem não encontrado");
        // If the asset is not in the register, the message stays "bem não encontrado". That can
        // never contain the expected refusal, so the case fails instead of passing silently.
        if (cds->Locate(QStringLiteral("CODIGOBEM"), bem))
            erro = ErroDe([cds] { cds->Delete(); }).Mensagem;
        Selecao().SetCodigoEstab(0);
        return erro;
    }

    // Every row a movement or its cancellation writes.
    static QString Estado()
    {
        // Ten tables are dumped whole, ordered by their first column so the text does not depend
        // on read order. Comparing two dumps shows whether a run wrote anything anywhere.
        QStringList partes;
        for (const char *tabela :
             {"PATBEM", "PATBEMCONTACONTABIL", "PATCFGBEM", "PATENCCONTACONTABIL", "PATBAIXABEMCONTACONTABIL",
              "PATTRANSFBEMCONTACONTABIL", "PATREAVALIACAO", "PATAGLUTINACAO", "PATCONTROLEOPERACAO",
              "PATCREDITODACON"})
            partes << Linhas(QStringLiteral("select * from %1 order by 1").arg(QLatin1String(tabela)));
        // The "\n--\n" separator keeps one table's rows from running into the next in a failure
        // message.
        return partes.join(QStringLiteral("\n--\n"));
    }
};

} // namespace

TEST_F(ContabilizacaoMovimento, CadaGuardaRecusaOMesContabilizadoEmQualquerEstabDoMovimento)
{
    // Each entry runs once per branch of the movement. Preparar runs once, before either branch's
    // month is posted.
    struct Guarda {
        const char *Nome;
        qint64 Bem;       // 0: the demo's forklift (29), moved from branch 1 to 2 on 20/11/2025
        double Taxa;      // its fiscal rate (a merge takes assets of rate 0)
        QDate Mes;        // the month posted
        std::function<void(qint64)> Preparar;   // what is cancelled, before the month is posted
        std::function<QString(qint64)> Executar;
        QString Mensagem;
    };
    // Set by the merge case's Preparar and read by its Executar. It must be declared before the
    // vector, because both lambdas capture it by reference.
    qint64 aglutinado = 0;
    // The write-off's control code, handed from Preparar to Executar in the same way as
    // `aglutinado`.
    qint64 operacao = 0;
    // Every built asset's movement falls in March 2026: write-off, merge and transfer on 15/03,
    // and the residual change and new configurations from 03/2026. Posting this month covers each
    // of them.
    const QDate marco = D(1, 3, 2026);
    const std::vector<Guarda> guardas = {
        {"nova configuração", 900, 10, marco, {},
         [](qint64 bem) { return NovaConfiguracaoFiscal(bem, D(1, 3, 2026)); },
         QStringLiteral("Não é possível incluir a configuração pois existem períodos contabilizados após a data "
                        "inicial da mesma")},
        {"alteração da configuração", 901, 10, marco, {},
         [](qint64 bem) {
             // Editing the corporate configuration is enough to trigger the guard, so nothing is
             // changed or posted. NoDetalhe cancels the edit afterwards.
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
             // The write-off must be stored before March is posted, or its own guard would stop it
             // here.
             ASSERT_TRUE(Baixar(bem).startsWith(QStringLiteral("0 ")));
             // The write-off just stored has the highest control code, so that code is the
             // operation the cancellation names.
             operacao = Valor("select max(CODIGOCONTROLEOPERACAO) from PATCONTROLEOPERACAO").toLongLong();
         },
         [&](qint64 bem) {
             // The cancellation names the stored write-off by the code Preparar kept. Both branch
             // runs use that same code, because a refused run changes nothing.
             return Rodar("TVexaDPCancelarBaixaPatBem",
                          {P("pCodigoEmpresa", QStringLiteral("1")), P("pCodigoBem", QString::number(bem)),
                           P("pCodigoControleBaixa", QString::number(operacao))});
         },
         QStringLiteral("Não é possível cancelar baixar o bem pois existem períodos contabilizados após a data da "
                        "baixa!")},
        {"cancelamento da transferência", 0, 0, D(1, 11, 2025), {},
         [](qint64) {
             // This case uses the demo's forklift and control code as they are. Its month is
             // November 2025, the month of that transfer, rather than `marco`.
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
             // The highest CODIGOREAVALIACAO is the residual change Preparar just stored.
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
             // The merge is cancelled in jobs mode, as the job executor runs it. The guard
             // restores the previous mode on return.
             Nmodos::TnGuardaModos guarda;
             Nmodos::DefinirModo(QStringLiteral("jobs"));
             // The merged asset, not the source, is what the cancellation removes, so it is named
             // by `aglutinado`.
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
             // The branch 1 allocation (bem * 10) is deleted in the register's allocation page.
             // Per the comment above, branch 2's posted charges would move as well, so posting
             // either branch must stop it.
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
             // The source is set to addition 1, which is the addition DuplicarAdicao copies.
             Sql("update PATBEM set ADICAO = 1 where CODIGOBEM = :B", {bem});
             // Target asset 922 is built once for this case and is used by both branch runs. It
             // stays as built because the answered "Não" leaves every table unchanged.
             TBemTeste(922, {{"DATAAQUISICAO", D(1, 1, 2025)}, {"QUANTIDADE", 1}, {"VALOR", 100},
                             {"DESCRISAO", QStringLiteral("Bem 922")}, {"SITUACAO", 0}});
         },
         [](qint64 bem) { return DuplicarAdicao(bem, 922); },
         QStringLiteral("Já existem contabilizações em períodos posteriores a Data de Aquisição do Bem, confirma "
                        "inclusão do mesmo?")},
    };
    // One pass per guard. The asset is built and prepared once and then tried with each branch's
    // month posted in turn.
    for (const Guarda &g : guardas) {
        SCOPED_TRACE(g.Nome);
        // Bem 0 means the demo's own asset is used and none is built.
        if (g.Bem)
            BemEmDoisEstabs(g.Bem, g.Taxa);
        if (g.Preparar)
            g.Preparar(g.Bem);
        for (int estab : {1, 2}) {
            SCOPED_TRACE(estab);
            // Only one branch's month is posted at a time. A refusal therefore shows that this
            // branch alone is enough to stop the movement.
            Contabilizar(estab, g.Mes);
            // The snapshot is taken after the month is posted and after Preparar, so only the
            // guarded run itself can make the two dumps differ.
            const QString antes = Estado();
            const QString obtido = g.Executar(g.Bem);
            EXPECT_TRUE(obtido.contains(g.Mensagem)) << obtido.toStdString();
            EXPECT_EQ(Estado(), antes);
            // The period is deleted by its start date alone. This removes it whatever the branch,
            // so the next branch's run sees only its own posting.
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
    // Only branch 2's February is posted, which is the branch the forklift's allocation has held
    // since November.
    Contabilizar(2, fevereiro);
    const QString antes = Estado();
    EXPECT_EQ(NovaConfiguracaoFiscal(29, fevereiro),
              QStringLiteral("Não é possível incluir a configuração pois existem períodos contabilizados após a data "
                             "inicial da mesma"));
    EXPECT_EQ(Estado(), antes);

    // Branch 2's posting is swapped for branch 1's. Branch 1's allocation ended in November, so
    // the same configuration must now pass.
    Sql("delete from PATPERIODOCONTABILIZADO where DATAINICIAL = :D", {fevereiro});
    Contabilizar(1, fevereiro);
    // An empty message means the register raised nothing on Post.
    EXPECT_EQ(NovaConfiguracaoFiscal(29, fevereiro), QString());
    // Exactly one row starts on 01/02/2026, which shows the configuration was actually stored and
    // not merely left unraised.
    EXPECT_EQ(Valor("select count(*) from PATCFGBEM where CODIGOBEM = 29 and DATAINICIAL = :D", {fevereiro}).toInt(),
              1);
}

// A transfer dated before a later movement of the asset would leave the
// movement on allocations it ends (a write-off's units in no allocation, its
// sale's charge lost), and one before a later residual value change or
// revaluation would leave the allocations that change weighed: refused, alone,
// in a batch and from the partner's queue, nothing changed.
TEST_F(ContabilizacaoMovimento, TransferenciaRecusadaAntesDeUmMovimentoPosterior)
{
    // The message begins with ": " because the refusal follows "Erro ao transferir o bem N", as in
    // the expected texts of the first two cases.
    const QString movimento =
        QStringLiteral(": Não é possível realizar a transferência pois o bem possui movimentação após a data da "
                       "transferência!");
    const QString reavaliacao =
        QStringLiteral("Não é possível transferir o bem pois existem custos atribuídos em datas posteriores a "
                       "informada!");
    // The transfer is dated 15/01/2026, before the partial write-off (10/02/2026) and the March
    // changes. Every case's earlier movement therefore lies after it.
    const auto sozinha = [](qint64 bem) { return Transferir(bem, QStringLiteral("15/01/2026")); };
    // The same transfer run as a batch of one, through the batch class.
    const auto emLote = [](qint64 bem) {
        return Transferir(bem, QStringLiteral("15/01/2026"), "TVexaDPTransferirPatBemLote");
    };
    const struct {
        const char *Nome;
        qint64 Bem;
        std::function<QString(qint64)> Preparar;
        std::function<QString(qint64)> Transferir;
        QString Mensagem;
    } casos[] = {
        {"baixa parcial depois", 923, [](qint64 bem) { return BaixarUmaUnidade(bem); }, sozinha,
         QStringLiteral("Erro ao transferir o bem 923") + movimento},
        {"baixa parcial depois, em lote", 924, [](qint64 bem) { return BaixarUmaUnidade(bem); }, emLote,
         QStringLiteral("Erro ao transferir o bem 924") + movimento},
        // Refused by the single transfer's validation, which the batch's and
        // the queue's runs of it go through, and again by the transfer under
        // its locks.
        {"alteração do valor residual depois, em lote", 925, AlterarResidual, emLote, reavaliacao},
        {"reavaliação depois", 926, ReavaliarDepois, sozinha, reavaliacao},
        {"reavaliação depois, em lote", 927, ReavaliarDepois, emLote, reavaliacao},
        {"reavaliação depois, pela fila do parceiro", 928, ReavaliarDepois, TransferirPelaFila, reavaliacao},
    };
    // Each case builds its own asset at rate 10 and stores the later movement, which must succeed,
    // before the snapshot.
    for (const auto &c : casos) {
        SCOPED_TRACE(c.Nome);
        BemEmDoisEstabs(c.Bem, 10);
        ASSERT_TRUE(c.Preparar(c.Bem).startsWith(QStringLiteral("0 ")));
        const QString antes = Estado();
        const QString obtido = c.Transferir(c.Bem);
        // contains() rather than equality, because the batch and the queue wrap the single
        // transfer's text in their own.
        EXPECT_TRUE(obtido.contains(c.Mensagem)) << obtido.toStdString();
        EXPECT_EQ(Estado(), antes);
    }
}

// A revaluation another session commits after the transfer's validation is
// read again under the transfer's locks: refused, nothing changed.
TEST_F(ContabilizacaoMovimento, ReavaliacaoGravadaAposAValidacaoRecusaATransferencia)
{
    // A fair-value book is added so a later configuration of type 2/2 can be inserted by the other
    // connection.
    BemEmDoisEstabs(929, 10);
    LivroJusto(929);
    TnDMPtr dm = Nutilform::CriarDMNovo(QStringLiteral("TVexaDPTransferirPatBem"));
    auto *p = qobject_cast<TnDMPowerParam *>(dm.get());
    // The parameters are set directly on the data module, since validation and execution are
    // called separately here.
    for (const auto &[alias, valor] :
         {P("pCodigoEmpresa", QStringLiteral("1")), P("pCodigoBem", QStringLiteral("929")),
          P("pDataTransferencia", QStringLiteral("15/01/2026")), P("pCodigoEstab", QStringLiteral("2")),
          P("pContaCTB", QStringLiteral("205")), P("pCodigoCentroCusto", QStringLiteral("32")),
          P("pCodigoLocalFisico", QStringLiteral("16"))})
        p->Param(alias)->SetAsString(valor);
    // Validation runs while no later revaluation exists, so it passes.
    p->ExecutarValidacao();
    // A separate connection stores a fair-value configuration from 01/03/2026 (code 99929), after
    // the 15/01 transfer date. Only a check repeated inside Executar can see it.
    NovaConexao()->Executar(QStringLiteral("insert into PATCFGBEM (CODIGOCFGBEM, CODIGOEMPRESA, CODIGOBEM, "
                                           "TIPODEPRECIACAO, TIPOCONFIGURACAO, DATAINICIAL, VALORSOCIETARIO, "
                                           "VIDAUTIL, CONTACTBENCARGO) values (99929, 1, 929, 2, 2, '2026-03-01', "
                                           "2000, 60, 501)"));
    // The snapshot includes the other connection's row, so the expectation is that the transfer
    // adds nothing to it.
    const QString antes = Estado();
    p->Executar();
    EXPECT_TRUE(p->GetMsgTreeLista()->Texto().contains(
        QStringLiteral("Não é possível transferir o bem pois existem custos atribuídos em datas posteriores a "
                       "informada!")))
        << p->GetMsgTreeLista()->Texto().toStdString();
    EXPECT_EQ(Estado(), antes);
}

// Operations of one asset on one day are undone from the one stored last: an
// earlier one is refused while a later one stands, with nothing changed, and
// the asset's allocations end as they began.
TEST_F(ContabilizacaoMovimento, OperacoesDoMesmoDiaCanceladasDaUltimaParaAPrimeira)
{
    struct Operacao {
        std::function<QString(qint64)> Gravar;
        const char *Cancelamento;
        QString Recusa;
    };
    // `data` is a string literal with static storage, so capturing the pointer by value stays
    // valid for as long as the Operacao is used.
    const auto baixa = [](const char *data) {
        return Operacao{[data](qint64 bem) { return BaixarUmaUnidade(bem, QLatin1String(data)); },
                        "TVexaDPCancelarBaixaPatBem",
                        QStringLiteral("Não é possivel cancelar a baixa pois o bem possui movimentação após a mesma.")};
    };
    // The transfer is on 10/02/2026, the same day as the first write-off, so the two are ordered
    // only by the order they were stored.
    const Operacao transferencia{[](qint64 bem) { return Transferir(bem, QStringLiteral("10/02/2026")); },
                                 "TVexaDPCancelarTransferenciaPatBem",
                                 QStringLiteral("Não é possivel cancelar a transferência pois o bem possui "
                                                "movimentação após a mesma.")};
    const struct {
        const char *Nome;
        qint64 Bem;
        std::vector<Operacao> Operacoes;
    } casos[] = {
        {"baixa e transferência do dia", 930, {baixa("10/02/2026"), transferencia}},
        {"baixa e transferência do dia, baixa dias depois", 931,
         {baixa("10/02/2026"), transferencia, baixa("20/02/2026")}},
    };
    // Only the code, branch and end date are compared, which is enough to see allocations ended,
    // split or left behind.
    const auto alocacoes = [](qint64 bem) {
        return Linhas("select CODIGOBEMCONTACONTABIL, CODIGOESTAB, DATAFINAL from PATBEMCONTACONTABIL "
                      "where CODIGOBEM = :B order by 1",
                      {bem});
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.Nome);
        BemEmDoisEstabs(c.Bem, 10);
        const QString inicio = alocacoes(c.Bem);
        // Each stored operation paired with its control code, in the order it was stored. The
        // pointers refer into `c.Operacoes`, which lives in `casos` for the whole loop.
        std::vector<std::pair<const Operacao *, qint64>> gravadas;
        for (const Operacao &o : c.Operacoes) {
            ASSERT_TRUE(o.Gravar(c.Bem).startsWith(QStringLiteral("0 ")));
            // The operation just stored has the highest CODIGOCONTROLEOPERACAO.
            gravadas.emplace_back(&o, Valor("select max(CODIGOCONTROLEOPERACAO) from PATCONTROLEOPERACAO").toLongLong());
        }
        // Each operation is cancelled by its own process class, naming its own control code.
        const auto cancelar = [&c](const std::pair<const Operacao *, qint64> &g) {
            return Rodar(g.first->Cancelamento, {P("pCodigoEmpresa", QStringLiteral("1")),
                                                 P("pCodigoBem", QString::number(c.Bem)),
                                                 P("pCodigoControleBaixa", QString::number(g.second))});
        };
        // On each pass every operation but the last is tried and must be refused without change.
        // Then the last one is cancelled and dropped. For three operations A, B, C, the first pass
        // refuses A and B and cancels C, the second refuses A and cancels B, and the third cancels
        // A.
        while (!gravadas.empty()) {
            // `i + 1 < size` skips the last entry. Because the while loop guarantees size is at
            // least 1, the subtraction can never underflow.
            for (std::size_t i = 0; i + 1 < gravadas.size(); ++i) {
                SCOPED_TRACE(gravadas[i].second);
                const QString antes = Estado();
                const QString obtido = cancelar(gravadas[i]);
                EXPECT_TRUE(obtido.contains(gravadas[i].first->Recusa)) << obtido.toStdString();
                EXPECT_EQ(Estado(), antes);
            }
            const QString obtido = cancelar(gravadas.back());
            EXPECT_TRUE(obtido.startsWith(QStringLiteral("0 "))) << obtido.toStdString();
            gravadas.pop_back();
        }
        // With every operation undone, the allocations must match the start: same codes, branches
        // and open end dates.
        EXPECT_EQ(alocacoes(c.Bem), inicio);
        // No allocation left may still be named by a write-off or transfer row. That would show
        // the cancellations left links behind.
        EXPECT_EQ(Valor("select count(*) from PATBEMCONTACONTABIL A where A.CODIGOBEM = :B and (exists (select 1 "
                        "from PATBAIXABEMCONTACONTABIL B where B.CODIGOBEMCONTACONTABIL = A.CODIGOBEMCONTACONTABIL) "
                        "or exists (select 1 from PATTRANSFBEMCONTACONTABIL T "
                        "where T.CODIGOBEMCONTACONTABIL = A.CODIGOBEMCONTACONTABIL))",
                        {c.Bem})
                      .toInt(),
                  0);
    }
}

// A residual value change or a revaluation after a write-off or a transfer
// stores the values of its day (the allocations' corporate values, the rows
// naming the allocations it changed): the operation's cancellation is refused,
// with nothing changed, while that change stands; once the change is
// cancelled the operation's cancellation leaves the asset as it began.
TEST_F(ContabilizacaoMovimento, CancelamentoRecusadoAntesDeUmCustoAtribuidoPosterior)
{
    struct Operacao {
        std::function<QString(qint64)> Gravar;
        const char *Cancelamento;
        QString Recusa;
    };
    // The partial write-off keeps BaixarUmaUnidade's default 10/02/2026, before the March change
    // stored after it.
    const Operacao baixa{[](qint64 bem) { return BaixarUmaUnidade(bem); }, "TVexaDPCancelarBaixaPatBem",
                         QStringLiteral("Não é possível cancelar a baixa pois existem custos atribuídos após a data "
                                        "da mesma!")};
    const Operacao transferencia{[](qint64 bem) { return Transferir(bem, QStringLiteral("10/02/2026")); },
                                 "TVexaDPCancelarTransferenciaPatBem",
                                 QStringLiteral("Não é possível cancelar a transferência pois existem custos "
                                                "atribuídos após a data da mesma!")};
    struct Posterior {
        std::function<void(qint64)> Preparar;
        std::function<QString(qint64)> Gravar;
        std::function<QString(qint64)> Cancelar;
    };
    // The residual change needs no preparation and is undone through its own cancellation process,
    // naming the highest CODIGOREAVALIACAO.
    const Posterior alteracao{
        {}, AlterarResidual, [](qint64 bem) {
            return Rodar("TVexaDPCancelarCustoAtribuido",
                         {P("pCodigoEmpresa", QStringLiteral("1")), P("pCodigoBem", QString::number(bem)),
                          P("pCodigoReavaliacao", Valor("select max(CODIGOREAVALIACAO) from PATREAVALIACAO").toString())});
        }};
    // The revaluation's configuration deleted in the register.
    const Posterior reavaliacao{LivroJusto,
                                [](qint64 bem) {
                                    const QString erro = Reavaliar(bem);
                                    return erro.isEmpty() ? QStringLiteral("0 ") : erro;
                                },
                                [](qint64 bem) {
                                    // The revaluation's configuration has the highest CODIGOCFGBEM
                                    // of the asset. Deleting it in the register is how the
                                    // revaluation is undone here.
                                    const QString erro = NaConfiguracao(bem, [bem](TnClientDataSet *cds) {
                                        ASSERT_TRUE(cds->Locate(
                                            QStringLiteral("CODIGOCFGBEM"),
                                            Valor("select max(CODIGOCFGBEM) from PATCFGBEM where CODIGOBEM = :B",
                                                  {bem})));
                                        cds->Delete();
                                    });
                                    return erro.isEmpty() ? QStringLiteral("0 ") : erro;
                                }};
    // The members are references to the Operacao and Posterior locals above, which outlive
    // `casos`.
    const struct {
        const char *Nome;
        qint64 Bem;
        const Operacao &Movimento;
        const Posterior &Depois;
    } casos[] = {
        {"baixa, alteração do valor residual depois", 950, baixa, alteracao},
        {"baixa, reavaliação depois", 951, baixa, reavaliacao},
        {"transferência, alteração do valor residual depois", 952, transferencia, alteracao},
        {"transferência, reavaliação depois", 953, transferencia, reavaliacao},
    };
    // The asset's rows, its charges without their numbers.
    const auto bem = [](qint64 codigo) {
        QStringList partes;
        // The charges are selected without their codes and ordered by every shown column, so
        // regenerated charges with new codes still compare equal to the originals.
        for (const char *sql :
             {"select * from PATBEM where CODIGOBEM = :B",
              "select * from PATBEMCONTACONTABIL where CODIGOBEM = :B order by 1",
              "select * from PATCFGBEM where CODIGOBEM = :B order by 1",
              "select CODIGOESTAB, CONTACTB, CODIGOCENTROCUSTO, CODIGOLOCALFISICO, DATAINICIAL, DATAFINAL, VALOR, "
              "TIPOENCARGO, TIPODEPRECIACAO, TIPOCONFIGURACAO from PATENCCONTACONTABIL where CODIGOBEM = :B "
              "order by TIPODEPRECIACAO, TIPOCONFIGURACAO, TIPOENCARGO, DATAINICIAL, CODIGOESTAB, CONTACTB, VALOR",
              "select count(*) from PATREAVALIACAO R join PATCFGBEM C on C.CODIGOCFGBEM = R.CODIGOCFGBEM "
              "where C.CODIGOBEM = :B",
              "select * from PATCREDITODACON where CODIGOBEM = :B order by 1, 2, 3, 4"})
            partes << Linhas(QLatin1String(sql), {codigo});
        return partes.join(QStringLiteral("\n--\n"));
    };
    // Every row a movement or its cancellation writes, with the allocations a
    // residual value change names.
    const auto estado = []() -> QString {
        // PATREAVALIACAOALOCACAO is added here because a residual change writes rows naming the
        // allocations it changed, and Estado does not dump that table.
        return Estado() + QStringLiteral("\n--\n") + Linhas("select * from PATREAVALIACAOALOCACAO order by 1, 2");
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.Nome);
        BemEmDoisEstabs(c.Bem, 10);
        // The fair-value book is prepared before `inicio`, so it is part of the state the asset
        // must return to.
        if (c.Depois.Preparar)
            c.Depois.Preparar(c.Bem);
        const QString inicio = bem(c.Bem);
        ASSERT_TRUE(c.Movimento.Gravar(c.Bem).startsWith(QStringLiteral("0 ")));
        // Read right after the movement, before the later change stores anything, so the highest
        // control code is the movement's.
        const QString operacao = Valor("select max(CODIGOCONTROLEOPERACAO) from PATCONTROLEOPERACAO").toString();
        const QString gravado = c.Depois.Gravar(c.Bem);
        ASSERT_TRUE(gravado.startsWith(QStringLiteral("0 "))) << gravado.toStdString();
        const auto cancelar = [&] {
            return Rodar(c.Movimento.Cancelamento, {P("pCodigoEmpresa", QStringLiteral("1")),
                                                    P("pCodigoBem", QString::number(c.Bem)),
                                                    P("pCodigoControleBaixa", operacao)});
        };
        const QString antes = estado();
        const QString recusado = cancelar();
        // The check requires both the "1 " status and the movement's own refusal, so a failure of
        // some other kind does not count.
        EXPECT_TRUE(recusado.startsWith(QStringLiteral("1 ")) && recusado.contains(c.Movimento.Recusa))
            << recusado.toStdString();
        EXPECT_EQ(estado(), antes);

        // Once the later change is undone, the movement's cancellation must go through.
        const QString desfeito = c.Depois.Cancelar(c.Bem);
        ASSERT_TRUE(desfeito.startsWith(QStringLiteral("0 "))) << desfeito.toStdString();
        const QString cancelado = cancelar();
        EXPECT_TRUE(cancelado.startsWith(QStringLiteral("0 "))) << cancelado.toStdString();
        // After both undo steps the asset must match the state taken before the movement.
        EXPECT_EQ(bem(c.Bem), inicio);
    }
}

// The operations stored on a day come before a transfer of that day, however
// many: after two write-offs of the day the transfer goes through and leaves
// the allocations and charges that one write-off of both units and the transfer
// leave; the three are then undone from the last.
TEST_F(ContabilizacaoMovimento, TransferenciaDoDiaAposDuasBaixasDoDia)
{
    const QString dia = QStringLiteral("10/02/2026");
    // Two units in each allocation.
    const auto bem = [](qint64 codigo) {
        BemEmDoisEstabs(codigo, 10);
        Sql("update PATBEM set QUANTIDADE = 4 where CODIGOBEM = :B", {codigo});
        Sql("update PATBEMCONTACONTABIL set QUANTIDADE = 2 where CODIGOBEM = :B", {codigo});
    };
    // The asset's allocations and charges, without their codes.
    const auto alocacoes = [](qint64 codigo) {
        // The allocations are read without their codes, so two assets built apart can be compared
        // directly.
        return Linhas("select CODIGOESTAB, CONTACTB, CODIGOCENTROCUSTO, CODIGOLOCALFISICO, DATAINICIAL, DATAFINAL, "
                      "QUANTIDADE, VALOR, VALORSOCIETARIO from PATBEMCONTACONTABIL where CODIGOBEM = :B "
                      "order by CODIGOESTAB, DATAINICIAL",
                      {codigo});
    };
    const auto encargos = [](qint64 codigo) {
        // sum(VALOR) grouped by every other column lets charges split across more rows by two
        // write-offs compare equal to one write-off's.
        return Linhas("select TIPODEPRECIACAO, TIPOCONFIGURACAO, TIPOENCARGO, CODIGOESTAB, CONTACTB, "
                      "CODIGOCENTROCUSTO, CODIGOLOCALFISICO, DATAINICIAL, DATAFINAL, sum(VALOR) "
                      "from PATENCCONTACONTABIL where CODIGOBEM = :B group by TIPODEPRECIACAO, TIPOCONFIGURACAO, "
                      "TIPOENCARGO, CODIGOESTAB, CONTACTB, CODIGOCENTROCUSTO, CODIGOLOCALFISICO, DATAINICIAL, "
                      "DATAFINAL order by 1, 2, 8, 3, 4, 5, 6, 7",
                      {codigo});
    };
    const auto operacao = [] {
        // The highest control code, read right after an operation, is that operation's.
        return Valor("select max(CODIGOCONTROLEOPERACAO) from PATCONTROLEOPERACAO").toLongLong();
    };

    // Reference asset 941 has one write-off of 2 units and then the transfer, all on the same day.
    bem(941);
    ASSERT_TRUE(Rodar("TVexaDPBaixarPatBem",
                      {P("pCodigoEmpresa", QStringLiteral("1")), P("pCodigoBem", QStringLiteral("941")),
                       P("pTipoBaixa", QStringLiteral("3")), P("pDataBaixa", dia), P("pBaixa", QStringLiteral("2")),
                       P("pQuantidade", QStringLiteral("2")), P("pSumaria", QStringLiteral("Venda"))})
                    .startsWith(QStringLiteral("0 ")));
    ASSERT_TRUE(Transferir(941, dia).startsWith(QStringLiteral("0 ")));

    bem(940);
    const QString inicio = alocacoes(940);
    ASSERT_TRUE(BaixarUmaUnidade(940, dia).startsWith(QStringLiteral("0 ")));
    const qint64 primeira = operacao();
    ASSERT_TRUE(BaixarUmaUnidade(940, dia).startsWith(QStringLiteral("0 ")));
    const qint64 segunda = operacao();
    // The transfer comes after both of the day's write-offs and must still go through.
    const QString obtido = Transferir(940, dia);
    EXPECT_TRUE(obtido.startsWith(QStringLiteral("0 "))) << obtido.toStdString();
    const qint64 transferencia = operacao();
    // Branch 1's allocation sold whole, branch 2's moved on to account 205.
    EXPECT_EQ(alocacoes(940), QStringLiteral("1|201|null|null|2025-01-01|null|2|600|600\n"
                                             "2|201|null|null|2025-01-01|2026-02-10|2|400|400\n"
                                             "2|205|32|16|2026-02-11|null|2|400|400"));
    // Two single-unit write-offs then the transfer must leave the same allocations and charges as
    // the reference asset's one two-unit write-off then the transfer.
    EXPECT_EQ(alocacoes(940), alocacoes(941));
    EXPECT_EQ(encargos(940), encargos(941));

    const auto cancelar = [](const char *classe, qint64 codigo) {
        return Rodar(classe, {P("pCodigoEmpresa", QStringLiteral("1")), P("pCodigoBem", QStringLiteral("940")),
                              P("pCodigoControleBaixa", QString::number(codigo))});
    };
    // The first write-off is tried while the second write-off and the transfer stand, so it must
    // be refused without change.
    const QString antes = Estado();
    EXPECT_TRUE(cancelar("TVexaDPCancelarBaixaPatBem", primeira)
                    .contains(QStringLiteral("Não é possivel cancelar a baixa pois o bem possui movimentação após a "
                                             "mesma.")));
    EXPECT_EQ(Estado(), antes);
    // The write-offs and transfer are undone in reverse order of storing: transfer, second
    // write-off, then first write-off.
    EXPECT_TRUE(cancelar("TVexaDPCancelarTransferenciaPatBem", transferencia).startsWith(QStringLiteral("0 ")));
    EXPECT_TRUE(cancelar("TVexaDPCancelarBaixaPatBem", segunda).startsWith(QStringLiteral("0 ")));
    EXPECT_TRUE(cancelar("TVexaDPCancelarBaixaPatBem", primeira).startsWith(QStringLiteral("0 ")));
    EXPECT_EQ(alocacoes(940), inicio);
}

// A residual value change or a revaluation on the day of a transfer or a
// partial write-off, written after it, leaves what the same change written
// before it leaves: the change revalues the allocations the asset holds at the
// end of its day, whichever was stored first.
TEST_F(ContabilizacaoMovimento, AlteracaoEMovimentoDoMesmoDiaEmQualquerOrdem)
{
    const QString dia = QStringLiteral("01/03/2026");
    // These are named std::function values because `casos` holds references to them. They must
    // outlive the array.
    const std::function<QString(qint64)> transferir = [dia](qint64 bem) { return Transferir(bem, dia); };
    const std::function<QString(qint64)> baixar = [dia](qint64 bem) { return BaixarUmaUnidade(bem, dia); };
    const std::function<QString(qint64)> alterar = AlterarResidual;
    const std::function<QString(qint64)> reavaliar = ReavaliarDepois;
    const struct {
        const char *Nome;
        qint64 Bem;
        const std::function<QString(qint64)> &Movimento;
        const std::function<QString(qint64)> &Alteracao;
    } casos[] = {
        {"transferência e alteração do valor residual", 960, transferir, alterar},
        {"baixa parcial e alteração do valor residual", 962, baixar, alterar},
        {"transferência e reavaliação", 964, transferir, reavaliar},
        {"baixa parcial e reavaliação", 966, baixar, reavaliar},
    };
    // The allocations that hold the asset at the end of the day with the values
    // the change kept for them, the change's rows and the charges, without codes.
    const auto bem = [](qint64 codigo) {
        QStringList partes;
        for (const char *sql :
             {"select CODIGOESTAB, CONTACTB, CODIGOCENTROCUSTO, CODIGOLOCALFISICO, DATAINICIAL, QUANTIDADE, VALOR, "
              "VALORSOCIETARIO from PATBEMCONTACONTABIL where CODIGOBEM = :B and DATAFINAL is null order by 1, 2, 7",
              "select G.VALORSOCIETARIO from PATREAVALIACAOALOCACAO G join PATREAVALIACAO R "
              "on R.CODIGOREAVALIACAO = G.CODIGOREAVALIACAO join PATCFGBEM C on C.CODIGOCFGBEM = R.CODIGOCFGBEM "
              "where C.CODIGOBEM = :B order by 1",
              "select R.DATA, R.VALORANTIGO, R.VALORNOVO, R.VALORRESIDUALENCARGO from PATREAVALIACAO R "
              "join PATCFGBEM C on C.CODIGOCFGBEM = R.CODIGOCFGBEM where C.CODIGOBEM = :B",
              "select TIPODEPRECIACAO, TIPOCONFIGURACAO, DATAINICIAL, DATAFINAL, VALORSOCIETARIO, VALORRESIDUAL, "
              "VIDAUTIL from PATCFGBEM where CODIGOBEM = :B order by 2, 1, 3",
              "select CODIGOESTAB, CONTACTB, CODIGOCENTROCUSTO, CODIGOLOCALFISICO, DATAINICIAL, DATAFINAL, VALOR, "
              "TIPOENCARGO, TIPODEPRECIACAO, TIPOCONFIGURACAO from PATENCCONTACONTABIL where CODIGOBEM = :B "
              "order by TIPODEPRECIACAO, TIPOCONFIGURACAO, TIPOENCARGO, DATAINICIAL, CODIGOESTAB, CONTACTB, VALOR"})
            partes << Linhas(QLatin1String(sql), {codigo});
        return partes.join(QStringLiteral("\n--\n"));
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.Nome);
        // Two assets per case. The second code is c.Bem + 1, which is why case codes step by 2.
        for (const qint64 codigo : {c.Bem, c.Bem + 1})
            BemEmDoisEstabs(codigo, 10);
        // Asset c.Bem gets the change and then the movement on the same day. Asset c.Bem + 1 gets
        // the movement and then the change.
        ASSERT_TRUE(c.Alteracao(c.Bem).startsWith(QStringLiteral("0 ")));
        ASSERT_TRUE(c.Movimento(c.Bem).startsWith(QStringLiteral("0 ")));
        ASSERT_TRUE(c.Movimento(c.Bem + 1).startsWith(QStringLiteral("0 ")));
        const QString depois = c.Alteracao(c.Bem + 1);
        ASSERT_TRUE(depois.startsWith(QStringLiteral("0 "))) << depois.toStdString();
        // The comparison goes through std::string so gtest prints both texts in full when they
        // differ.
        EXPECT_EQ(bem(c.Bem + 1).toStdString(), bem(c.Bem).toStdString());
    }

    // Same-day operations cancel last to first. Written after the transfer of
    // its day, the change revalued the allocations the transfer created: the
    // transfer's cancellation is refused, with nothing changed, until the
    // change is cancelled (which gives those allocations their values back);
    // then it leaves the asset as it began.
    BemEmDoisEstabs(968, 10);
    const QString inicio = bem(968);
    ASSERT_TRUE(Transferir(968, dia).startsWith(QStringLiteral("0 ")));
    // The transfer's control code, read before the change stores anything.
    const QString operacao = Valor("select max(CODIGOCONTROLEOPERACAO) from PATCONTROLEOPERACAO").toString();
    // This state is what undoing the change alone must restore.
    const QString transferido = bem(968);
    ASSERT_TRUE(AlterarResidual(968).startsWith(QStringLiteral("0 ")));
    const auto cancelar = [&operacao] {
        return Rodar("TVexaDPCancelarTransferenciaPatBem",
                     {P("pCodigoEmpresa", QStringLiteral("1")), P("pCodigoBem", QStringLiteral("968")),
                      P("pCodigoControleBaixa", operacao)});
    };
    const auto estado = []() -> QString {
        return Estado() + QStringLiteral("\n--\n") + Linhas("select * from PATREAVALIACAOALOCACAO order by 1, 2");
    };
    // Taken after the change is stored, so a refused cancellation must leave the change's rows in
    // place.
    const QString antes = estado();
    const QString recusado = cancelar();
    EXPECT_TRUE(recusado.startsWith(QStringLiteral("1 ")) &&
                recusado.contains(QStringLiteral("Não é possível cancelar a transferência pois existe um custo "
                                                 "atribuído gravado após a mesma na data da transferência!")))
        << recusado.toStdString();
    EXPECT_EQ(estado(), antes);
    // The highest CODIGOREAVALIACAO is the residual change just stored on the asset.
    const auto desfazerAlteracao = [](qint64 codigo) {
        return Rodar("TVexaDPCancelarCustoAtribuido",
                     {P("pCodigoEmpresa", QStringLiteral("1")), P("pCodigoBem", QString::number(codigo)),
                      P("pCodigoReavaliacao", Valor("select max(CODIGOREAVALIACAO) from PATREAVALIACAO").toString())});
    };
    const QString desfeito = desfazerAlteracao(968);
    ASSERT_TRUE(desfeito.startsWith(QStringLiteral("0 "))) << desfeito.toStdString();
    // Undoing the change must give the transferred allocations their pre-change values back, which
    // is what lets the transfer's cancellation pass next.
    EXPECT_EQ(bem(968).toStdString(), transferido.toStdString());
    const QString cancelado = cancelar();
    EXPECT_TRUE(cancelado.startsWith(QStringLiteral("0 "))) << cancelado.toStdString();
    EXPECT_EQ(bem(968).toStdString(), inicio.toStdString());

    // Written before the transfer of its day, the change's values went on into
    // the allocations the transfer created: the change's cancellation is
    // refused, with nothing changed, until the transfer is cancelled.
    BemEmDoisEstabs(969, 10);
    const QString inicio969 = bem(969);
    // Here the change is stored first and the same-day transfer after it, the reverse of asset
    // 968.
    ASSERT_TRUE(AlterarResidual(969).startsWith(QStringLiteral("0 ")));
    ASSERT_TRUE(Transferir(969, dia).startsWith(QStringLiteral("0 ")));
    const QString transferencia = Valor("select max(CODIGOCONTROLEOPERACAO) from PATCONTROLEOPERACAO").toString();
    const QString antes969 = estado();
    // The change's values carried into the allocations the transfer created, so undoing the change
    // is refused while the transfer stands.
    const QString alteracaoRecusada = desfazerAlteracao(969);
    EXPECT_TRUE(alteracaoRecusada.startsWith(QStringLiteral("1 ")) &&
                alteracaoRecusada.contains(QStringLiteral("Não é possível cancelar a reavaliação pois o bem possúi "
                                                          "uma transferência gravada após a mesma na data da "
                                                          "reavaliação!")))
        << alteracaoRecusada.toStdString();
    EXPECT_EQ(estado(), antes969);
    EXPECT_TRUE(Rodar("TVexaDPCancelarTransferenciaPatBem",
                      {P("pCodigoEmpresa", QStringLiteral("1")), P("pCodigoBem", QStringLiteral("969")),
                       P("pCodigoControleBaixa", transferencia)})
                    .startsWith(QStringLiteral("0 ")));
    // Once the transfer is undone, the change can be cancelled, and the asset ends as it began.
    EXPECT_TRUE(desfazerAlteracao(969).startsWith(QStringLiteral("0 ")));
    EXPECT_EQ(bem(969).toStdString(), inicio969.toStdString());
}

// Each refusal a write checks is read again under its guard: a second session
// commits, between the write's validation and its write, what refuses it (a
// later residual value change, configuration, movement or apurated period, the
// asset's removal); the write is refused with its own message and leaves every
// table as the second session left it.
TEST_F(ContabilizacaoMovimento, RecusaGravadaAposAValidacaoRecusaAGravacao)
{
    // A later configuration of the corporate book (the fiscal one: `tipo` 1)
    // from `data`, as another session saves it.
    const auto configuracao = [](qint64 bem, const char *data, int tipo = 2) {
        // The code is "99" followed by the asset code. For asset 931 on "2026-06-01" this gives
        // (99931, 1, 931, 2, 1, '2026-06-01', 20, 1000, 120). `tipo` fills TIPODEPRECIACAO, and
        // TIPOCONFIGURACAO is always 1.
        return QStringLiteral("insert into PATCFGBEM (CODIGOCFGBEM, CODIGOEMPRESA, CODIGOBEM, TIPODEPRECIACAO, "
                              "TIPOCONFIGURACAO, DATAINICIAL, PERCENTUALENCARGO, VALORSOCIETARIO, VIDAUTIL) values "
                              "(99%1, 1, %1, %3, 1, '%2', 20, 1000, 120)")
            .arg(bem)
            .arg(QLatin1String(data))
            .arg(tipo);
    };
    // A residual value change from `data`: its configuration and its row on
    // the book's latest configuration.
    const auto alteracao = [&](qint64 bem, const char *data) {
        // The revaluation row goes on the asset's highest TIPODEPRECIACAO 2 configuration. That
        // code is read on the main connection when the lambda runs, inside the second session's
        // step, and the new configuration comes after it in the list.
        return QStringList{
            QStringLiteral("insert into PATREAVALIACAO (CODIGOREAVALIACAO, CODIGOCFGBEM, DATA, VALORANTIGO, "
                           "VALORNOVO, VALORRESIDUALENCARGO) values (99%1, %2, '%3', 1000, 1000, 0)")
                .arg(bem)
                .arg(Valor("select max(CODIGOCFGBEM) from PATCFGBEM where CODIGOBEM = :B and TIPODEPRECIACAO = 2",
                           {bem})
                         .toString(),
                     QLatin1String(data)),
            configuracao(bem, data)};
    };
    // The process validated, then `entre`, then its run: its message tree.
    const auto processo = [](const char *classe, const TParametrosMov &p, const std::function<void()> &entre) {
        // A fresh data module per write, discarded when `dm` leaves scope.
        TnDMPtr dm = Nutilform::CriarDMNovo(QLatin1String(classe));
        auto *processo = qobject_cast<TnDMPowerParam *>(dm.get());
        // The parameters are filled as a user would fill them, so the process sees them as typed
        // values.
        processo->npqPowerParam->PreencherComoUsuario(p);
        // Validation runs before the second session writes anything, so only a check made again
        // inside Executar can refuse.
        processo->ExecutarValidacao();
        // The second session's statements are stored between validation and execution.
        entre();
        processo->Executar();
        return processo->GetMsgTreeLista()->Texto();
    };
    // The cancellation of the latest write-off or transfer.
    const auto cancelarOperacao = [&](const char *classe) {
        // The control code is read when the write is called, before validation, so it names the
        // operation Preparar stored last. The returned lambda captures `processo` by reference,
        // and that local lives for the whole test.
        return [&, classe](qint64 bem, const std::function<void()> &entre) {
            return processo(classe,
                            {P("pCodigoEmpresa", QStringLiteral("1")), P("pCodigoBem", QString::number(bem)),
                             P("pCodigoControleBaixa",
                               Valor("select max(CODIGOCONTROLEOPERACAO) from PATCONTROLEOPERACAO").toString())},
                            entre);
        };
    };
    const auto cancelarAlteracao = [&](qint64 bem, const std::function<void()> &entre) {
        return processo("TVexaDPCancelarCustoAtribuido",
                        {P("pCodigoEmpresa", QStringLiteral("1")), P("pCodigoBem", QString::number(bem)),
                         P("pCodigoReavaliacao", Valor("select max(CODIGOREAVALIACAO) from PATREAVALIACAO").toString())},
                        entre);
    };
    const struct {
        const char *Nome;
        qint64 Bem;
        std::function<void(qint64)> Preparar;
        // The write, with the second session's commit `entre` between its checks and its write.
        std::function<QString(qint64, const std::function<void()> &)> Gravar;
        // What the second session commits meanwhile.
        std::function<QStringList(qint64)> Entre;
        QString Mensagem;
    } casos[] = {
        {"cancelamento da alteração do valor residual, outra alteração depois", 930,
         [](qint64 bem) { ASSERT_TRUE(AlterarResidual(bem).startsWith(QStringLiteral("0 "))); }, cancelarAlteracao,
         [&](qint64 bem) { return alteracao(bem, "2026-05-01"); },
         QStringLiteral("Não é possível cancelar a reavaliação pois o bem possúi uma reavaliação posterior a sendo "
                        "cancelada!")},
        {"cancelamento da alteração do valor residual, configuração depois", 931,
         [](qint64 bem) { ASSERT_TRUE(AlterarResidual(bem).startsWith(QStringLiteral("0 "))); }, cancelarAlteracao,
         [&](qint64 bem) { return QStringList{configuracao(bem, "2026-06-01")}; },
         QStringLiteral("Não é possível cancelar a reavaliação pois o bem possúi configurações após a reavaliação")},
        {"baixa, alteração do valor residual depois", 932, {},
         [&](qint64 bem, const std::function<void()> &entre) {
             // A whole write-off on 15/03/2026. The residual change the other session adds from
             // 2026-04-01 lies after it.
             return processo("TVexaDPBaixarPatBem",
                             {P("pCodigoEmpresa", QStringLiteral("1")), P("pCodigoBem", QString::number(bem)),
                              P("pTipoBaixa", QStringLiteral("2")), P("pDataBaixa", QStringLiteral("15/03/2026")),
                              P("pBaixa", QStringLiteral("1")), P("pSumaria", QStringLiteral("Perda"))},
                             entre);
         },
         [&](qint64 bem) { return alteracao(bem, "2026-04-01"); },
         QStringLiteral("Não é possível realizar a baixa pois existem custos atribuídos em datas posteriores a "
                        "informada!")},
        {"alteração da alocação, movimento depois", 933, {},
         [](qint64 bem, const std::function<void()> &entre) {
             // `entre` runs between Edit and Post. The later movement is stored after the register
             // opened the row for editing but before the edit is saved.
             return NoDetalhe("TVexaDMPATBEMCONTACONTABIL", bem, [&](TnClientDataSet *cds) {
                 ASSERT_TRUE(cds->Locate(QStringLiteral("CODIGOBEMCONTACONTABIL"), bem * 10));
                 cds->Edit();
                 entre();
                 cds->FieldByName(QStringLiteral("CONTACTB"))->SetAsInteger(202);
                 cds->Post();
             });
         },
         [](qint64 bem) {
             // A merge row dated 15/09/2025, after the allocation's start on 01/01/2025, is what
             // counts as a later movement here.
             return QStringList{QStringLiteral("insert into PATAGLUTINACAO (CODIGOAGLUTINACAO, CODIGOBEM, "
                                               "CODIGOBEMAGLUTINADO, DATAAGLUTINACAO) values (99%1, %1, 28, "
                                               "'2025-09-15')")
                                    .arg(bem)};
         },
         QStringLiteral("Não é possível alterar as informações pois o bem possui movimentações após a data inicial "
                        "da alocação.")},
        {"exclusão da configuração, alteração do valor residual depois", 934, {},
         [](qint64 bem, const std::function<void()> &entre) {
             return NaConfiguracao(bem, [&](TnClientDataSet *cds) {
                 LocalizarSocietaria(cds, bem);
                 // The dataset's own BeforeDelete runs first and the second session after it. This
                 // places the commit after the register's checks and before the delete itself.
                 const TnDataSetNotifyEvent antes = cds->BeforeDelete;
                 cds->BeforeDelete = [&](TnClientDataSet *ds) {
                     if (antes)
                         antes(ds);
                     entre();
                 };
                 cds->Delete();
             });
         },
         [&](qint64 bem) { return alteracao(bem, "2026-06-01"); },
         QStringLiteral("Existe uma configuração para esta forma de depreciação em uma data superior a informada!")},
        {"inclusão da configuração, outra configuração depois", 935, {},
         [](qint64 bem, const std::function<void()> &entre) {
             // A fiscal row beside the corporate one: asked, and answered "Sim".
             Respostas respostas;
             // The question is matched by a fragment and answered with index 0, which the comment
             // above calls "Sim", so the post can reach the configuration check.
             respostas.EsperarContendo(QStringLiteral("Deseja alterar o tipo de contabilização do bem"), 0);
             return NaConfiguracao(bem, [&](TnClientDataSet *cds) {
                 // BeforePost is chained in the same way: the existing handler first, then the
                 // second session's commit.
                 const TnDataSetNotifyEvent antes = cds->BeforePost;
                 cds->BeforePost = [&](TnClientDataSet *ds) {
                     if (antes)
                         antes(ds);
                     // The fiscal configuration the other session stores runs from 2026-06-01,
                     // after the 2026-03-01 row being appended.
                     entre();
                 };
                 cds->Append();
                 cds->FieldByName(QStringLiteral("TIPODEPRECIACAO"))->SetAsInteger(1);
                 cds->FieldByName(QStringLiteral("TIPOCONFIGURACAO"))->SetAsInteger(1);
                 cds->FieldByName(QStringLiteral("DATAINICIAL"))->SetAsDate(D(1, 3, 2026));
                 cds->FieldByName(QStringLiteral("PERCENTUALENCARGO"))->SetAsFloat(20);
                 cds->Post();
             });
         },
         [&](qint64 bem) { return QStringList{configuracao(bem, "2026-06-01", 1)}; },
         QStringLiteral("Existe uma configuração para esta forma de depreciação em uma data superior a informada!")},
        // An apuration run takes the charge lock as the cancellation does.
        {"cancelamento da baixa, apuração depois", 936,
         [](qint64 bem) { ASSERT_TRUE(Baixar(bem).startsWith(QStringLiteral("0 "))); },
         cancelarOperacao("TVexaDPCancelarBaixaPatBem"),
         [](qint64) {
             // April 2026 is apurated after the 15/03/2026 write-off. This row stays in the table
             // for the cases that follow.
             return QStringList{QStringLiteral("insert into PERIODOAPURADOPAT (CODIGOEMPRESA, DATAINICIAL, DATAFINAL, "
                                               "CODIGOUSUARIO, DATAHORAUSUARIO) values (1, '2026-04-01', "
                                               "'2026-04-30', 1, '2026-05-01 00:00:00')")};
         },
         QStringLiteral("Não é possível cancelar a baixa pois existem períodos apurados após a data da mesma!")},
        // After the period the row above apurated.
        {"cancelamento da baixa, alteração do valor residual depois", 954,
         [](qint64 bem) {
             // The write-off is dated in May, after the April period the previous case left
             // apurated, so only the later residual change from 2026-06-01 can refuse its
             // cancellation.
             ASSERT_TRUE(BaixarUmaUnidade(bem, QStringLiteral("15/05/2026")).startsWith(QStringLiteral("0 ")));
         },
         cancelarOperacao("TVexaDPCancelarBaixaPatBem"),
         [&](qint64 bem) { return alteracao(bem, "2026-06-01"); },
         QStringLiteral("Não é possível cancelar a baixa pois existem custos atribuídos após a data da mesma!")},
        {"cancelamento da transferência, reavaliação depois", 955,
         [](qint64 bem) {
             // The fair-value book comes first so the other session's type 2/2 configuration from
             // 2026-03-01 stands after the 10/02 transfer.
             LivroJusto(bem);
             ASSERT_TRUE(Transferir(bem, QStringLiteral("10/02/2026")).startsWith(QStringLiteral("0 ")));
         },
         cancelarOperacao("TVexaDPCancelarTransferenciaPatBem"),
         [](qint64 bem) {
             return QStringList{QStringLiteral("insert into PATCFGBEM (CODIGOCFGBEM, CODIGOEMPRESA, CODIGOBEM, "
                                               "TIPODEPRECIACAO, TIPOCONFIGURACAO, DATAINICIAL, VALORSOCIETARIO, "
                                               "VIDAUTIL, CONTACTBENCARGO) values (99%1, 1, %1, 2, 2, '2026-03-01', "
                                               "2000, 60, 501)")
                                    .arg(bem)};
         },
         QStringLiteral("Não é possível cancelar a transferência pois existem custos atribuídos após a data da "
                        "mesma!")},
        // The asset removed (as a merge's cancellation removes the merged
        // asset) once the run has shown it: refused, not said changed.
        {"alteração da quantidade, bem removido depois", 937, {},
         [](qint64 bem, const std::function<void()> &entre) {
             TnDMPtr dm = Nutilform::CriarDMNovo(QStringLiteral("TVexaDPAlterarQuantidadeBem"));
             auto *processo = qobject_cast<TnDMPowerParam *>(dm.get());
             processo->npqPowerParam->PreencherComoUsuario({P("pCodigoEmpresa", QStringLiteral("1")),
                                                            P("pCodigoBem", QString::number(bem)),
                                                            P("pQuantidade", QStringLiteral("5"))});
             processo->ExecutarValidacao();
             // The callback fires for each line the run adds to its message tree. The asset is
             // removed by the other session when the line holding "Quantidade Atual" is added,
             // after the run has shown it.
             processo->GetMsgTreeLista()->SetAoAdicionar([&](const QString &linha) {
                 if (linha.contains(QStringLiteral("Quantidade Atual")))
                     entre();
             });
             processo->Executar();
             return processo->GetMsgTreeLista()->Texto();
         },
         [](qint64 bem) { return QStringList{QStringLiteral("delete from PATBEM where CODIGOBEM = %1").arg(bem)}; },
         QStringLiteral("Codigo do bem não cadastrado")},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.Nome);
        BemEmDoisEstabs(c.Bem, 10);
        if (c.Preparar)
            c.Preparar(c.Bem);
        QString antes;
        // `antes` is filled inside `entre`, after the second session's statements, so the expected
        // state includes what that session wrote.
        const QString obtido = c.Gravar(c.Bem, [&] {
            // The second connection lives only for this step and is released when the lambda
            // returns.
            const std::unique_ptr<TnDMConexao> segunda = NovaConexao();
            for (const QString &sql : c.Entre(c.Bem))
                segunda->Executar(sql);
            antes = Estado();
        });
        EXPECT_TRUE(obtido.contains(c.Mensagem)) << obtido.toStdString();
        // A non-empty snapshot proves `entre` actually ran. Without this check, a write that never
        // reached its hook would compare against an empty string.
        EXPECT_FALSE(antes.isEmpty());
        // The refused write must add nothing to what the second session left.
        EXPECT_EQ(Estado(), antes);
    }
}
