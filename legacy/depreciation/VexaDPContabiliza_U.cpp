/*
 * Posts the ledger lines of one legacy-asset movement, with a one-letter origin (E, R, V, P or B),
 * and splits each line across cost centres when the branch uses them. Executar passes the
 * parameters to Contabilizar. Contabilizar validates the origin, builds the lines in GerarLcto
 * and, unless the call only generates, runs three checks, groups the lines and optionally writes
 * them. Each line takes a transaction number from ProximaTransacao, which uses the batch
 * controller between IniciarLote and EncerrarLote. B reuses the transaction saved by an earlier V
 * or P. Per-company, per-month and per-account results are cached across movements, so a batch
 * reads each of them once.
 */
#include "VexaDPContabiliza_U.h"

#include "EnErro.h"
#include "EnParam.h"
#include "Lanzasfuncoes_u.h"
#include "Nutil.h"
#include "Nutildb.h"
#include "TResultadoSQL.h"
#include "TVexaDMControleContabil.h"
#include "TnClientDataSet.h"
#include "TnControleTransacao.h"
#include "TnDMControleEstab.h"
#include "TnDMSQLDataSet.h"
#include "TnDeclaracaoProcesso.h"
#include "TnField.h"
#include "TnPowerParam.h"
#include "VexaEncargoItem.h"
#include "Vexasfuncoes_u.h"
#include "VexasfuncoesContabilizacaoItens.h"

#include <QHash>

VEXA_REGISTRAR_PROCESSO(TVexaDPContabiliza);

namespace {

// The cost-centre charges of an item in the month, or of an account in the branch.
const char *const SqlEncargoItem =
    "select C.CODIGOCENTROCUSTO ,C.VALORENCARGO from PATRIMONIOENCCCUSTO C where C.CODIGOEMPRESA = :pCodigoEmpresa "
    "and C.CODIGOPATRIMONIOOBJCTB = :pCodigoPatrimonioObjCtb and C.DATAINICIAL between :pDataInicial and "
    ":pDataFinal ";
// Sums the charges per cost centre of every item of one account in one branch, cast to two
// decimals.
const char *const SqlEncargoConta =
    "select C.CODIGOCENTROCUSTO ,cast(sum(C.VALORENCARGO) as numeric(15,2)) VALORENCARGO from PATRIMONIOENCCCUSTO C "
    "join PATRIMONIOOBJCTB O on O.CODIGOEMPRESA = C.CODIGOEMPRESA and O.CODIGOPATRIMONIOOBJCTB = "
    "C.CODIGOPATRIMONIOOBJCTB where C.CODIGOEMPRESA = :pCodigoEmpresa and C.DATAINICIAL between :pDataInicial and "
    ":pDataFinal and C.CONTACTB = :pContaCtb and O.CODIGOESTAB = :pCodigoEstab group by C.CODIGOCENTROCUSTO ";
// The revaluation's allocation on its date, against the item's value.
const char *const SqlReavaliacao =
    "select CC.CODIGOCENTROCUSTO ,CC.VALORPATRIMONIO VALORPATCCUSTO ,C.VALORPATRIMONIO from PATRIMONIOOBJCCUSTO CC "
    "join PATRIMONIOOBJCTB C on C.CODIGOEMPRESA = CC.CODIGOEMPRESA and C.CODIGOPATRIMONIOOBJCTB = "
    "CC.CODIGOPATRIMONIOOBJCTB join PATRIMONIOOBJ O on O.CODIGOEMPRESA = CC.CODIGOEMPRESA and O.CODIGOPATRIMONIOOBJ = "
    "C.CODIGOPATRIMONIOOBJ where O.TIPOPATRIMONIO = 2 and CC.CODIGOEMPRESA = :pCodigoEmpresa and "
    "CC.CODIGOPATRIMONIOOBJCTB = :pCodigoPatrimonioObjCtb and CC.DATALCTOPAT = :pData ";
// The last allocation before the write-off, against the value the write-off of
// that day recorded (the first write-off of the day when there are several).
const char *const SqlBaixaEncargo =
    "select P.CODIGOCENTROCUSTO ,P.VALORPATRIMONIO VALORPATCCUSTO ,(select B.VALORPATRIMONIO from PATRIMONIOOBJBAIXA B "
    "where B.CODIGOEMPRESA = P.CODIGOEMPRESA and B.CODIGOPATRIMONIOOBJCTB = P.CODIGOPATRIMONIOOBJCTB and B.DATABAIXA = "
    ":pData and B.SEQ = (select min(B2.SEQ) from PATRIMONIOOBJBAIXA B2 where B2.CODIGOEMPRESA = B.CODIGOEMPRESA and "
    "B2.CODIGOPATRIMONIOOBJCTB = B.CODIGOPATRIMONIOOBJCTB and B2.DATABAIXA = :pData)) VALORPATRIMONIO from "
    "PATRIMONIOOBJCCUSTO P where P.CODIGOEMPRESA = :pCodigoEmpresa and P.CODIGOPATRIMONIOOBJCTB = "
    ":pCodigoPatrimonioObjCtb and P.DATALCTOPAT = (select max(PC.DATALCTOPAT) from PATRIMONIOOBJCCUSTO PC where "
    "PC.CODIGOEMPRESA = P.CODIGOEMPRESA and PC.CODIGOPATRIMONIOOBJCTB = P.CODIGOPATRIMONIOOBJCTB and PC.DATALCTOPAT < "
    ":pData) ";
// The allocation on the write-off date and the one before it.
const char *const SqlAlocacaoNaData =
    "select P.CODIGOCENTROCUSTO ,P.VALORPATRIMONIO from PATRIMONIOOBJCCUSTO P where P.CODIGOEMPRESA = "
    ":pCodigoEmpresa and P.CODIGOPATRIMONIOOBJCTB = :pCodigoPatrimonioObjCtb and P.DATALCTOPAT = :pData ";
// The allocation rows of the latest date strictly before the movement date.
const char *const SqlAlocacaoAnterior =
    "select P.CODIGOCENTROCUSTO ,P.VALORPATRIMONIO from PATRIMONIOOBJCCUSTO P where P.CODIGOEMPRESA = "
    ":pCodigoEmpresa and P.CODIGOPATRIMONIOOBJCTB = :pCodigoPatrimonioObjCtb and P.DATALCTOPAT = (select "
    "max(PC.DATALCTOPAT) from PATRIMONIOOBJCCUSTO PC where PC.CODIGOEMPRESA = P.CODIGOEMPRESA and "
    "PC.CODIGOPATRIMONIOOBJCTB = P.CODIGOPATRIMONIOOBJCTB and PC.DATALCTOPAT < :pData) ";

// The accepted origin letters, compared in upper case.
const QString Origens = QStringLiteral("ERVPB");

} // namespace

// Binds each parameter to a field of FBase or FParams. Company is optional, while the yes/no
// switches must be answered.
TVexaDPContabiliza::TVexaDPContabiliza(QObject *parent)
    : TnDPContabiliza(
          {.Caption = QStringLiteral("Contabilização Individual"),
           .Acoes = {{.Categoria = QStringLiteral("Processos"),
                      .Caption = QStringLiteral("Contabilização Individual"),
                      .Ordem = 10,
                      .Menu = false,
                      .Direito = false}},
           .Parametros =
               {Nparametros::Empresa(&FBase.pCodigoEmpresa,
                                     {.Caption = QStringLiteral("Empresa"),
                                      .Tipo = TnTipoParam::Inteiro,
                                      .Requerido = false,
                                      .Dica = QStringLiteral("Informe uma empresa de cada vez")}),
                Nparametros::Inteiro(&FBase.pCodigoEstab,
                                     {.Alias = QStringLiteral("pCodigoEstab"),
                                      .Caption = QStringLiteral("Filial"),
                                      .Dica = QStringLiteral("Informe a filial dos lançamentos contábeis")}),
                Nparametros::Texto(&FBase.pOrigem, {.Alias = QStringLiteral("pOrigem"),
                                                    .Caption = QStringLiteral("Origem"),
                                                    .Dica = QStringLiteral("Informe as consts com as origens")}),
                Nparametros::Inteiro(&FParams.pCodigoPatrimonioObjCtb,
                                     {.Alias = QStringLiteral("pCodigoPatrimonioObjCtb"),
                                      .Caption = QStringLiteral("Objeto"),
                                      .Dica = QStringLiteral("Informe o objeto")}),
                Nparametros::Inteiro(&FParams.pContaCtb, {.Alias = QStringLiteral("pContaCtb"),
                                                          .Caption = QStringLiteral("Conta Contábil"),
                                                          .Dica = QStringLiteral("Conta contábil do objeto")}),
                Nparametros::SimNao(&FBase.pIndividual,
                                    {.Alias = QStringLiteral("pIndividual"),
                                     .Caption = QStringLiteral("Individual"),
                                     .Requerido = true,
                                     .Dica = QStringLiteral("Informe se o processamento é individual (cadastro)")}),
                Nparametros::SimNao(
                    &FBase.pGravarLctoCtb,
                    {.Alias = QStringLiteral("pGravarLctoCtb"),
                     .Caption = QStringLiteral("Gravar Lançamento Contábil"),
                     .Requerido = true,
                     .Dica = QStringLiteral("Informe se deseja gravar os lançamentos contábeis na Ctb")}),
                Nparametros::Data(&FParams.pDataLctoPat, {.Alias = QStringLiteral("pDataLctoPat"),
                                                          .Caption = QStringLiteral("Data NF"),
                                                          .Requerido = false}),
                Nparametros::Texto(&FParams.pObserv,
                                   {.Alias = QStringLiteral("pObserv"), .Caption = QStringLiteral("Observações NF")}),
                Nparametros::Numero(&FParams.pValor,
                                    {.Alias = QStringLiteral("pValor"), .Caption = QStringLiteral("Valor")}),
                Nparametros::SimNao(&FParams.pCorrecaoErro, {.Alias = QStringLiteral("pCorrecaoErro"),
                                                             .Caption = QStringLiteral("Correção de erro"),
                                                             .Requerido = true,
                                                             .Dica = QStringLiteral("Informe se é correção de erro")}),
                Nparametros::SimNao(
                    &FParams.pConferencia,
                    {.Alias = QStringLiteral("pConferencia"),
                     .Caption = QStringLiteral("Conferência"),
                     .Requerido = true,
                     .Dica = QStringLiteral(
                         "Informe SIM para gerar os lançamentos contábeis para conferência da tabela contábil")}),
                Nparametros::SimNao(
                    &FParams.pContabilizaItem,
                    {.Alias = QStringLiteral("pContabilizaItem"),
                     .Caption = QStringLiteral("Contabiliza Por Item"),
                     .Requerido = true,
                     .Dica = QStringLiteral("Informe sim se deseja conabilizar pelas contas contábeis dos itens")}),
                Nparametros::Texto(&FParams.pOndeEstou,
                                   {.Alias = QStringLiteral("pOndeEstou"),
                                    .Caption = QStringLiteral("Onde Estou"),
                                    .Dica = QStringLiteral("Usar esse parâmetro para saber se esta na Venda/Perda")})}},
          parent)
{
}

// Releases the charge cursor that RatearEncargo keeps open between splits. DataModuleDestroy
// releases it too.
TVexaDPContabiliza::~TVexaDPContabiliza()
{
    Nutildb::DestruirSQL(curDadosEncargo);
}

void TVexaDPContabiliza::DataModuleDestroy()
{
    TnDPContabiliza::DataModuleDestroy();
    Nutildb::DestruirSQL(curDadosEncargo);
}

QString TVexaDPContabiliza::GetClassDMErro() const
{
    return QStringLiteral("TVexaDMListaErro");
}

QString TVexaDPContabiliza::GetClassDMCtb() const
{
    return QStringLiteral("TVexaDMLctoPatCtb");
}

QString TVexaDPContabiliza::GetClassDMGer() const
{
    return QStringLiteral("TVexaDMLctoPatGer");
}

// The key is rebuilt only when the origin, date or object change. Every line and error of a
// movement therefore shares one key, and PegarChaveOrigem runs once per distinct movement.
QString TVexaDPContabiliza::GetChaveOrigem() const
{
    // The key of the movement being built is made once.
    const auto chave = std::make_tuple(FMovimento.Origem, FMovimento.DataLctoPat, FMovimento.CodigoPatrimonioObjCtb);
    if (chave != FChaveDe) {
        FChaveDe = chave;
        FChaveOrigem = Vexasfuncoes_u::PegarChaveOrigem(FMovimento.Origem, FMovimento.DataLctoPat,
                                                        FMovimento.CodigoPatrimonioObjCtb);
    }
    return FChaveOrigem;
}

QString TVexaDPContabiliza::GetCodigoOrigem() const
{
    return QStringLiteral("IM");
}

QDate TVexaDPContabiliza::GetDataParam() const
{
    return FMovimento.DataLctoPat;
}

namespace {

// The trimmed origin must be exactly one of the accepted letters, in either case: " v " passes,
// while "VE" and "" fail. The message quotes the text as typed.
void VerificarOrigem(const QString &origem)
{
    const QString letra = origem.trimmed();
    if (letra.size() != 1 || !Origens.contains(letra.toUpper()))
        throw EnParam(QStringLiteral("pOrigem"),
                      QStringLiteral("Origem inválida: \"%1\". Informe E, R, V, P ou B.").arg(origem));
}

} // namespace

// The base class validates its parameters first, then the origin is checked.
void TVexaDPContabiliza::ValidarDado()
{
    TnDPContabiliza::ValidarDado();
    VerificarOrigem(FBase.pOrigem);
}

// The base class runs first, then a single movement is built from the parameters.
void TVexaDPContabiliza::Executar()
{
    TnDPContabiliza::Executar();
    Contabilizar({.CodigoEmpresa = TnDPContabiliza::CodigoEmpresa(),
                  .CodigoEstab = TnDPContabiliza::CodigoEstab(),
                  .Origem = FBase.pOrigem,
                  .CodigoPatrimonioObjCtb = FParams.pCodigoPatrimonioObjCtb,
                  .ContaCtb = FParams.pContaCtb,
                  .DataLctoPat = FParams.pDataLctoPat,
                  .Valor = FParams.pValor,
                  .Individual = TnDPContabiliza::Individual(),
                  .GravarLctoCtb = TnDPContabiliza::GravarLctoCtb(),
                  .ContabilizaItem = FParams.pContabilizaItem,
                  .OndeEstou = FParams.pOndeEstou});
}

void TVexaDPContabiliza::Contabilizar(const TMovimento &movimento)
{
    // The origin is checked on every call, so it holds exactly one letter before the at(0) below
    // reads it.
    VerificarOrigem(movimento.Origem);
    FMovimento = movimento;
    FMovimento.Origem = movimento.Origem.trimmed();
    FMovimento.OndeEstou = movimento.OndeEstou.trimmed();
    // The value becomes currency once. Every line and every cost-centre share uses FValor.
    FValor = Nutil::Currency::FromDouble(movimento.Valor);
    // The first letter in upper case: an origin of "e" behaves like "E" everywhere below.
    FOrigem = FMovimento.Origem.toUpper().at(0);
    TnDMLctoCtb *lctos = GetDMLcto();
    // Transaction numbering is under this class's control while the movement is processed. The
    // guard below hands it back on any exit.
    lctos->SetCtrlTransacaoManual(true);
    // Whatever happens, the line module numbers its own lines again afterwards.
    struct TRestaurar {
        TnDMLctoCtb *Lctos;
        ~TRestaurar() { Lctos->SetCtrlTransacaoManual(false); }
    } restaurar{lctos};

    // Neither individual nor recording: lines are generated without clearing earlier ones, and no
    // check, grouping or write runs.
    if (!FMovimento.Individual && !FMovimento.GravarLctoCtb) {
        GerarLcto();
        return;
    }
    // Clears earlier lines first, so the checks see only this movement's lines.
    LimparLcto();
    GerarLcto();
    // The first failed check: raised in individual mode, else listed under the movement.
    const auto falhou = [&](const char *individual, const char *lote) {
        if (FMovimento.Individual)
            throw EnErro(QString::fromUtf8(individual));
        RegistrarErro(GetChaveOrigem(), QString::fromUtf8(lote));
    };
    // The checks run in this order: debit/credit balance, then accounts, then histories. Only the
    // first failure is reported.
    if (!ChecarDiferencaLcto())
        return falhou("Contabilização Cancelada! Existem diferenças nos lançamentos contábeis.",
                      "Lançamentos com diferenças entre débito e crédito.");
    if (!ChecarContasContabeis())
        return falhou("Contabilização Cancelada! Lançamentos com contas contábeis de tipo inválido ou contas "
                      "inexistentes.",
                      "Lançamentos com contas contábeis de tipo inválido ou contas inexistentes.");
    if (!ChecarHistoricoCtb())
        return falhou("Contabilização Cancelada! Lançamentos com históricos contábeis inexistentes.",
                      "Lançamentos com históricos contábeis inexistentes.");
    // Grouping always runs once the checks pass. Writing to the database happens only when
    // GravarLctoCtb is set.
    AgruparLcto();
    if (FMovimento.GravarLctoCtb)
        GravarLctoDB();
}

void TVexaDPContabiliza::IniciarLote()
{
    // A fresh controller per batch serves transaction numbers from its cache, and the list of
    // accounts without a table starts empty.
    FControleTransacao = std::make_unique<TnControleTransacao>();
    FContasSemTabela.clear();
}

void TVexaDPContabiliza::EncerrarLote()
{
    // Once the controller is gone, ProximaTransacao asks the database for each number.
    FControleTransacao.reset();
}

qint64 TVexaDPContabiliza::ProximaTransacao()
{
    // Outside a batch, each number is fetched on its own.
    if (!FControleTransacao)
        return Lanzasfuncoes_u::PegarProximaTransacao(FMovimento.CodigoEmpresa, -1, -1);
    // A movement of a different company resets the controller's cache before the next number is
    // drawn.
    if (FControleTransacao->CodigoEmpresa() != FMovimento.CodigoEmpresa) {
        FControleTransacao->ZerarCache();
        FControleTransacao->SetCodigoEmpresa(FMovimento.CodigoEmpresa);
    }
    return FControleTransacao->PegarProximo();
}

// Builds the lines for the movement's origin from the accounting table found for its company,
// account and branch. E gives two lines, a debit and a credit sharing one transaction. R, V and P
// each give one line against the item's account. B gives one line reusing the transaction of the
// sale or loss.
void TVexaDPContabiliza::GerarLcto()
{
    TnDPContabiliza::GerarLcto();
    TVexaDMControleContabil &tabela = GetDMControleContabil();
    // When no table exists for the account and branch, the pair is recorded and no line is
    // generated.
    if (!tabela.ProcurarTabelaCtb(FMovimento.CodigoEmpresa, FMovimento.ContaCtb, FMovimento.CodigoEstab, true)) {
        FContasSemTabela.insert({FMovimento.ContaCtb, FMovimento.CodigoEstab});
        return;
    }
    TnDMControleEstab &estab = GetControleEstab();
    const int empresa = FMovimento.CodigoEmpresa;
    const int filial = FMovimento.CodigoEstab;
    // Cost-centre splits apply only when the branch uses cost centres and the movement is dated on
    // or after the branch's start date.
    FRatear = estab.AsBoolean(empresa, filial, QStringLiteral("UtilCentroCusto"))
           && FMovimento.DataLctoPat >= estab.AsDateTime(empresa, filial, QStringLiteral("InicioUtilCentroCusto"));
    const auto conta = [&](const char *papel) { return tabela.AsInteger(QLatin1String(papel)); };
    const QChar origem = FOrigem;
    if (origem == u'E') {
        const qint64 transacao = ProximaTransacao();
        qint64 debito = 0;
        // With item accounting, an item's own charge account replaces the table's debit. When the
        // lookup returns 0, the table's account is used.
        if (FMovimento.ContabilizaItem && FMovimento.CodigoPatrimonioObjCtb > 0)
            debito = ContaEncargoItem();
        if (debito == 0)
            debito = conta("CONTACTBDEBENC");
        InserirLinha(debito, 0, QStringLiteral("CODIGOHISTCTBDEBENC"), QStringLiteral("COMPLHISTCTBDEBENC"), transacao);
        InserirLinha(0, conta("CONTACTBCREDENC"), QStringLiteral("CODIGOHISTCTBCREDENC"),
                     QStringLiteral("COMPLHISTCTBCREDENC"), transacao);
    } else if (origem == u'R') {
        InserirLinha(FMovimento.ContaCtb, conta("CONTACTBREAVCUSTO"), QStringLiteral("CODIGOHISTCTBREAVCUSTO"),
                     QStringLiteral("COMPLHISTCTBREAVCUSTO"), ProximaTransacao());
    } else if (origem == u'V') {
        // The sale's transaction is kept, so a later B movement with OndeEstou "V" posts under the
        // same number. P does likewise for "P".
        FTransacaoVenda = ProximaTransacao();
        InserirLinha(conta("CONTACTBVENDACUSTO"), FMovimento.ContaCtb, QStringLiteral("CODIGOHISTCTBVENDACUSTO"),
                     QStringLiteral("COMPLHISTCTBVENDACUSTO"), FTransacaoVenda);
    } else if (origem == u'P') {
        FTransacaoPerda = ProximaTransacao();
        InserirLinha(conta("CONTACTBPERDACUSTO"), FMovimento.ContaCtb, QStringLiteral("CODIGOHISTCTBPERDACUSTO"),
                     QStringLiteral("COMPLHISTCTBPERDACUSTO"), FTransacaoPerda);
    } else if (origem == u'B') {
        // B takes the transaction saved by the latest sale or loss this object built. Any other
        // OndeEstou gives 0.
        const qint64 transacao = FMovimento.OndeEstou == QLatin1String("V")   ? FTransacaoVenda
                               : FMovimento.OndeEstou == QLatin1String("P") ? FTransacaoPerda
                                                                  : 0;
        InserirLinha(conta("CONTACTBCREDENC"), conta("CONTACTBBAIXAENC"), QStringLiteral("CODIGOHISTCTBBAIXAENC"),
                     QStringLiteral("COMPLHISTCTBBAIXAENC"), transacao);
    }
}

// Fills one ledger line from the movement and the table's history and complement for the given
// roles. It then splits the line across cost centres when FRatear is set.
void TVexaDPContabiliza::InserirLinha(qint64 contaDeb, qint64 contaCred, const QString &papelHistorico,
                                      const QString &papelCompl, qint64 transacao)
{
    const TVexaDMControleContabil &tabela = GetDMControleContabil();
    TnRecLctoCtb lcto;
    lcto.CodigoEmpresa = FMovimento.CodigoEmpresa;
    lcto.ChaveOrigem = GetChaveOrigem();
    lcto.Seq = GetSeq();
    lcto.CodigoEstab = FMovimento.CodigoEstab;
    lcto.DataLcto = FMovimento.DataLctoPat;
    lcto.CodigoOrigem = GetCodigoOrigem();
    lcto.ContaCtbDeb = contaDeb;
    lcto.ContaCtbCred = contaCred;
    lcto.CodigoHistCtb = int(tabela.AsInteger(papelHistorico));
    // The complement's placeholders are filled in from the movement before the line is stored.
    lcto.ComplHist = SubstituirMarcadores(tabela.AsString(papelCompl));
    lcto.Valor = FValor;
    lcto.Situacao = 1;
    lcto.Transacao = transacao;
    // The line goes in first, because Ratear reads the line module's current line to build its
    // shares.
    InserirLcto(lcto, false);
    if (!FRatear)
        return;
    // "E": the side of the line's account; "R", "B" the debit; "V", "P" the credit.
    const QChar origem = FOrigem;
    // For example, the credit line of an E movement has contaDeb 0. It is split on its credit
    // account, with nature -1.
    Ratear(origem == u'E' ? contaDeb != 0 : origem == u'R' || origem == u'B');
}

// Formats the month of the movement date as "MM/yyyy", e.g. month 3 gives "03/" and the four-digit
// year. The text is recomputed only when the date changes.
QString TVexaDPContabiliza::Competencia() const
{
    if (FCompetenciaDe != FMovimento.DataLctoPat) {
        FCompetenciaDe = FMovimento.DataLctoPat;
        FCompetencia = FMovimento.DataLctoPat.toString(QStringLiteral("MM/yyyy"));
    }
    return FCompetencia;
}

QString TVexaDPContabiliza::SubstituirMarcadores(QString complemento) const
{
    // Text without an opening bracket has no placeholder and is returned as it is.
    if (!complemento.contains(QLatin1Char('[')))
        return complemento;
    // A placeholder is looked for where a bracket opens, not at every position.
    const auto tem = [&complemento](QLatin1String marcador) {
        for (qsizetype i = complemento.indexOf(QLatin1Char('[')); i >= 0; i = complemento.indexOf(QLatin1Char('['), i + 1))
            if (QStringView(complemento).mid(i).startsWith(marcador, Qt::CaseInsensitive))
                return true;
        return false;
    };
    // Placeholders match in any case, so "[data]" is replaced as well. The description queries run
    // only when their placeholder actually occurs.
    if (tem(QLatin1String("[DATA]")))
        complemento.replace(QStringLiteral("[DATA]"), Nutil::FormatarData(FMovimento.DataLctoPat), Qt::CaseInsensitive);
    if (tem(QLatin1String("[COMPET]")))
        complemento.replace(QStringLiteral("[COMPET]"), Competencia(), Qt::CaseInsensitive);
    if (tem(QLatin1String("[DESCRBEM]")))
        complemento.replace(QStringLiteral("[DESCRBEM]"),
                            Vexasfuncoes_u::PegarDescrObj(FMovimento.CodigoEmpresa, FMovimento.CodigoPatrimonioObjCtb),
                            Qt::CaseInsensitive);
    if (tem(QLatin1String("[DESCRCONTACTB]")))
        complemento.replace(QStringLiteral("[DESCRCONTACTB]"),
                            Vexasfuncoes_u::PegarDescrConta(FMovimento.CodigoEmpresa, FMovimento.CodigoEstab,
                                                            FMovimento.ContaCtb),
                            Qt::CaseInsensitive);
    return complemento;
}

// Nothing is split unless the line's account on the chosen side requires a managerial split. Debit
// gives nature 1 and credit gives -1. E splits by charges, R and B by the item's allocation
// shares, and V and P by the reduction of each cost centre.
void TVexaDPContabiliza::Ratear(bool debito)
{
    const TnRecLctoCtb &lcto = GetDMLcto()->Atual();
    if (!ExigeRateio(debito ? lcto.ContaCtbDeb : lcto.ContaCtbCred))
        return;
    const int natureza = debito ? 1 : -1;
    switch (FOrigem.unicode()) {
    case u'E':
        RatearEncargo(natureza);
        break;
    case u'R':
        RatearParticipacao(QLatin1String(SqlReavaliacao), natureza);
        break;
    case u'B':
        RatearParticipacao(QLatin1String(SqlBaixaEncargo), natureza);
        break;
    default:
        RatearReducao(natureza);
        break;
    }
}

// Returns the item's own charge account. In individual mode it is one direct read. In a batch,
// every nonzero account of the company is loaded once into a hash. A missing item gives 0, and
// GerarLcto then falls back to the table.
qint64 TVexaDPContabiliza::ContaEncargoItem()
{
    if (FMovimento.Individual)
        return TnDMSQLDataSet::PegarValorCampo(QStringLiteral("PATRIMONIOOBJCTB"), QStringLiteral("CONTACTBENCARGO"),
                                               QStringLiteral("CODIGOEMPRESA = ")
                                                   + QString::number(FMovimento.CodigoEmpresa)
                                                   + QStringLiteral(" and CODIGOPATRIMONIOOBJCTB = ")
                                                   + QString::number(FMovimento.CodigoPatrimonioObjCtb))
            .toLongLong();
    if (FEmpresaContasEncargo != FMovimento.CodigoEmpresa) {
        FContasEncargo.clear();
        for (const QVariantList &l :
             Nutildb::ConsultarSQL(QStringLiteral("select CODIGOPATRIMONIOOBJCTB, CONTACTBENCARGO from PATRIMONIOOBJCTB "
                                                  "where CODIGOEMPRESA = :pCodigoEmpresa and CONTACTBENCARGO <> 0"),
                                   {FMovimento.CodigoEmpresa})
                 .Linhas)
            FContasEncargo.insert(l.value(0).toLongLong(), l.value(1).toLongLong());
        FEmpresaContasEncargo = FMovimento.CodigoEmpresa;
    }
    return FContasEncargo.value(FMovimento.CodigoPatrimonioObjCtb);
}

// Each company and account pair asks the line module once. Later lines reuse the stored answer.
bool TVexaDPContabiliza::ExigeRateio(qint64 conta)
{
    const QPair<int, qint64> chave{FMovimento.CodigoEmpresa, conta};
    auto it = FContasRateio.constFind(chave);
    if (it == FContasRateio.cend())
        it = FContasRateio.insert(chave, GetDMLcto()->ContaExigeRateioGerencial(FMovimento.CodigoEmpresa, conta));
    return it.value();
}

// Splits by the cost-centre charges from the first of the month up to the movement date.
void TVexaDPContabiliza::RatearEncargo(int natureza)
{
    const QDate inicio = Nutil::StartOfTheMonth(FMovimento.DataLctoPat);
    // In a batch by item, one query per company and month loads every item's charges. Each
    // movement then filters its own: for a movement on the 15th, charges starting on the 1st and
    // 10th count, one starting on the 20th does not.
    if (FMovimento.ContabilizaItem && !FMovimento.Individual) {
        // The month's charges of every item, read at its first movement.
        if (FMesRateios != qMakePair(FMovimento.CodigoEmpresa, inicio)) {
            FRateiosMes.clear();
            for (const QVariantList &l :
                 Nutildb::ConsultarSQL(QStringLiteral("select C.CODIGOPATRIMONIOOBJCTB ,C.CODIGOCENTROCUSTO "
                                                      ",C.VALORENCARGO ,C.DATAINICIAL from PATRIMONIOENCCCUSTO C where C.CODIGOEMPRESA "
                                                      "= :pCodigoEmpresa and C.DATAINICIAL between :pDataInicial and "
                                                      ":pDataFinal order by C.CODIGOPATRIMONIOOBJCTB, "
                                                      "C.CODIGOCENTROCUSTO, C.DATAINICIAL"),
                                       {FMovimento.CodigoEmpresa, inicio, Nutil::EndOfTheMonth(inicio)})
                     .Linhas)
                FRateiosMes[l.value(0).toLongLong()] << TRateioMes{l.value(1).toLongLong(), l.value(2).toDouble(),
                                                                   l.value(3).toDate()};
            FMesRateios = qMakePair(FMovimento.CodigoEmpresa, inicio);
        }
        QList<QPair<qint64, double>> encargos;
        for (const TRateioMes &r : FRateiosMes.value(FMovimento.CodigoPatrimonioObjCtb))
            if (r.Inicio <= FMovimento.DataLctoPat)
                encargos << qMakePair(r.Centro, r.Valor);
        InserirRateiosEncargo(natureza, encargos);
        return;
    }
    // Otherwise each line runs its own query: by item, or by account and branch.
    const QString sql = QLatin1String(FMovimento.ContabilizaItem ? SqlEncargoItem : SqlEncargoConta);
    QVariantMap valores{{QStringLiteral("pCodigoEmpresa"), FMovimento.CodigoEmpresa},
                        {QStringLiteral("pDataInicial"), inicio},
                        {QStringLiteral("pDataFinal"), FMovimento.DataLctoPat}};
    if (FMovimento.ContabilizaItem)
        valores.insert(QStringLiteral("pCodigoPatrimonioObjCtb"), FMovimento.CodigoPatrimonioObjCtb);
    else {
        valores.insert(QStringLiteral("pContaCtb"), FMovimento.ContaCtb);
        valores.insert(QStringLiteral("pCodigoEstab"), FMovimento.CodigoEstab);
    }
    // The statement stays prepared from one split to the next while its text is the same.
    if (curDadosEncargo && FSqlEncargo == sql) {
        Nutildb::RefreshSQL(curDadosEncargo, Nutildb::ValoresDoMapa(sql, valores));
    } else {
        Nutildb::DestruirSQL(curDadosEncargo);
        curDadosEncargo = Nutildb::ExecutarSQL(sql, valores);
        FSqlEncargo = sql;
    }
    TnField *centro = curDadosEncargo->FieldByName(QStringLiteral("CODIGOCENTROCUSTO"));
    TnField *valor = curDadosEncargo->FieldByName(QStringLiteral("VALORENCARGO"));
    QList<QPair<qint64, double>> encargos;
    // Every charge row becomes a pair of cost centre and value, in the order the query returns
    // them.
    for (curDadosEncargo->First(); !curDadosEncargo->Eof(); curDadosEncargo->Next())
        encargos << qMakePair(qint64(centro->AsLargeInt()), valor->AsFloat());
    InserirRateiosEncargo(natureza, encargos);
}

// Each cost centre takes its share of the line's value by its charges, in
// cents, the largest line the remainder (the rule the charge run shares an
// item's charge by), so that they add up to the line. Charges that add up to
// nothing give no shares and go as they are.
void TVexaDPContabiliza::InserirRateiosEncargo(int natureza, const QList<QPair<qint64, double>> &encargos)
{
    std::vector<double> valores;
    double soma = 0;
    for (const auto &e : encargos) {
        valores.push_back(e.second);
        soma += e.second;
    }
    // Shares are computed only when there are charges whose sum rounds to something other than
    // zero. Otherwise the charge values themselves are posted.
    if (!encargos.isEmpty() && Nutil::RoundValor(soma, 2) != 0)
        valores = VexaEncargoItem::Ratear(FValor.ToDouble(), valores);
    const TnRecLctoCtb &lcto = GetDMLcto()->Atual();
    // Each cost centre gets a managerial line tied to the current ledger line by its company, key
    // and sequence.
    for (qsizetype i = 0; i < encargos.size(); ++i)
        InserirLctoGer({.CodigoEmpresa = lcto.CodigoEmpresa,
                        .ChaveOrigem = lcto.ChaveOrigem,
                        .Seq = lcto.Seq,
                        .CodigoCentroCusto = encargos[i].first,
                        .Natureza = natureza,
                        .Valor = Nutil::Currency::FromDouble(valores[i]),
                        .Situacao = 1});
}

// Splits the line by each cost centre's share of the item's value. A centre at 250 of an item at
// 1000 has share 0.25, so a line of 400.00 gives it 100.00. Only positive amounts are posted.
void TVexaDPContabiliza::RatearParticipacao(const QString &sql, int natureza)
{
    const TResultadoSQL linhas = Nutildb::ConsultarSQL(
        sql, QVariantMap{{QStringLiteral("pCodigoEmpresa"), FMovimento.CodigoEmpresa},
                         {QStringLiteral("pCodigoPatrimonioObjCtb"), FMovimento.CodigoPatrimonioObjCtb},
                         {QStringLiteral("pData"), FMovimento.DataLctoPat}});
    const TnRecLctoCtb &lcto = GetDMLcto()->Atual();
    for (const QVariantList &l : linhas.Linhas) {
        // A missing or zero value of the item gives no share.
        const double participacao = Nutil::RoundValor(Nutil::Dividir(l.value(1).toDouble(), l.value(2).toDouble()), 2);
        const double valor = Nutil::RoundValor(FValor.ToDouble() * participacao, 2);
        if (valor > 0)
            InserirLctoGer({.CodigoEmpresa = lcto.CodigoEmpresa,
                            .ChaveOrigem = lcto.ChaveOrigem,
                            .Seq = lcto.Seq,
                            .CodigoCentroCusto = l.value(0).toLongLong(),
                            .Natureza = natureza,
                            .Valor = Nutil::Currency::FromDouble(valor),
                            .Situacao = 1});
    }
}

// Posts, for each cost centre, the drop between its previous allocation and its allocation on the
// movement date. A centre at 800 before and 500 on the date gives 300.00.
void TVexaDPContabiliza::RatearReducao(int natureza)
{
    const QVariantMap valores{{QStringLiteral("pCodigoEmpresa"), FMovimento.CodigoEmpresa},
                              {QStringLiteral("pCodigoPatrimonioObjCtb"), FMovimento.CodigoPatrimonioObjCtb},
                              {QStringLiteral("pData"), FMovimento.DataLctoPat}};
    const TResultadoSQL naData = Nutildb::ConsultarSQL(QLatin1String(SqlAlocacaoNaData), valores);
    QHash<qint64, double> antes;
    for (const QVariantList &l : Nutildb::ConsultarSQL(QLatin1String(SqlAlocacaoAnterior), valores).Linhas)
        antes.insert(l.value(0).toLongLong(), l.value(1).toDouble());
    const TnRecLctoCtb &lcto = GetDMLcto()->Atual();
    for (const QVariantList &l : naData.Linhas) {
        const auto anterior = antes.constFind(l.value(0).toLongLong());
        // A centre with no earlier allocation has nothing to reduce and is skipped.
        if (anterior == antes.cend())
            continue;
        const double reducao = Nutil::RoundValor(anterior.value() - l.value(1).toDouble(), 2);
        // Only a positive drop is posted. A centre whose allocation held or grew gives no line.
        if (reducao > 0)
            InserirLctoGer({.CodigoEmpresa = lcto.CodigoEmpresa,
                            .ChaveOrigem = lcto.ChaveOrigem,
                            .Seq = lcto.Seq,
                            .CodigoCentroCusto = l.value(0).toLongLong(),
                            .Natureza = natureza,
                            .Valor = Nutil::Currency::FromDouble(reducao),
                            .Situacao = 1});
    }
}
