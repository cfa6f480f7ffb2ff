/*
 * Runs the posting of the item model from the panel's company, branch, item, date range and pass
 * flags. It queries the charges, revaluations, sales and losses and hands each row, as a typed
 * movement, to one builder instance created for the run. Executar creates the builder, opens its
 * transaction-number batch and runs the chosen passes in a fixed order: charges, revaluations,
 * sales, losses. Only a stored run that is not individual is then committed or rolled back as a
 * whole, under one transaction, depending on the error list. Each sale or loss is followed at once
 * by its charge write-off, so that both share one transaction.
 */
#include "VexaDPContabilizacao_U.h"

#include "EnErro.h"
#include "Kxsfuncoes_u.h"
#include "NbloqueioBem.h"
#include "Ndialogs.h"
#include "Nutil.h"
#include "Nutildb.h"
#include "Nutilform.h"
#include "TVexaDMControleContabil.h"
#include "TnClientDataSet.h"
#include "TnDMConexao.h"
#include "TnDMControleEstab.h"
#include "TnDMLctoCtb.h"
#include "TnDMListaErro.h"
#include "TnDMSQLDataSet.h"
#include "TnDPContabiliza.h"
#include "TnDeclaracaoProcesso.h"
#include "TnField.h"
#include "TnMsgTreeLista.h"
#include "TnPowerParam.h"
#include "TnProgresso.h"
#include "TnTransacao.h"
#include "VexaDPConsultaItem_U.h"
#include "VexaDPContabiliza_U.h"

#include <QCoreApplication>

VEXA_REGISTRAR_PROCESSO(TVexaDPContabilizacao);

namespace {

// Both modules are created by name and destroyed by the same name, so each constant serves both
// calls.
const QString Construtor = QStringLiteral("TVexaDPContabiliza");
const QString ListaErro = QStringLiteral("TVexaDMListaErro");

// Reads as the integer 1 (blanks around it allowed).
bool Um(const QString &valor)
{
    // toInt also accepts forms such as "01", and a text that is not a number fails through ok.
    bool ok = false;
    return valor.trimmed().toInt(&ok) == 1 && ok;
}

// The builder's transaction numbers come from one source from the run's start to
// its end: the next run reads the journal again.
class TLoteTransacoes {
public:
    // qobject_cast yields null for a builder of another class; the guard then skips both calls,
    // and each movement reads the journal for itself.
    explicit TLoteTransacoes(TnDPContabiliza *construtor) : FConstrutor(qobject_cast<TVexaDPContabiliza *>(construtor))
    {
        if (FConstrutor)
            FConstrutor->IniciarLote();
    }
    ~TLoteTransacoes()
    {
        if (FConstrutor)
            FConstrutor->EncerrarLote();
    }
    // Copying is barred so that EncerrarLote runs once for each IniciarLote.
    TLoteTransacoes(const TLoteTransacoes &) = delete;
    TLoteTransacoes &operator=(const TLoteTransacoes &) = delete;

private:
    TVexaDPContabiliza *FConstrutor;
};

// The accounts and branches the run could not post, each said once: their
// movements stay out of the entries, the run goes on.
void AvisarContasSemTabela(TnDPContabiliza *construtor, TnMsgTreeLista &arvore)
{
    // The set orders its pairs by account, then branch, so the warnings come out in that order; a
    // builder of another class gives no warnings.
    if (const auto *c = qobject_cast<TVexaDPContabiliza *>(construtor))
        for (const auto &[conta, estab] : c->ContasSemTabela())
            arvore.MsgTree(ntMsgAviso, QStringLiteral("Movimentos não contabilizados: a conta contábil %1 não tem "
                                                      "tabela de contabilização na filial %2.")
                                           .arg(conta)
                                           .arg(estab));
}

// A movement of the company and origin in the run's mode.
TVexaDPContabiliza::TMovimento Movimento(int empresa, const QString &origem, bool individual, bool gravar)
{
    // The fields not named keep their defaults: branch, item, account and value 0, an empty date,
    // ContabilizaItem false and an empty OndeEstou. The passes fill them per row.
    return {.CodigoEmpresa = empresa, .Origem = origem, .Individual = individual, .GravarLctoCtb = gravar};
}

// The pass runs when its parameter, without blanks around it, is exactly "1".
bool Passo(const QString &valor)
{
    // Unlike Um, an integer form such as "01" does not run a pass: Um("01") is true, Passo("01")
    // is false.
    return valor.trimmed() == QLatin1String("1");
}

// %1 takes the item filter. The subquery sums the item's charges of its branch and range, so
// distinct folds the item's several charge rows into one row.
const char *const SqlEncargoItem =
    "select distinct E.CODIGOPATRIMONIOOBJCTB ,E.CONTACTB ,O.CODIGOESTAB ,(select sum(P.VALORENCARGO) from "
    "PATRIMONIOENCCTB P where P.CODIGOEMPRESA = E.CODIGOEMPRESA and P.CODIGOESTAB = E.CODIGOESTAB and "
    "P.CODIGOPATRIMONIOOBJCTB = E.CODIGOPATRIMONIOOBJCTB and P.DATAINICIAL between :pDataInicial and :pDataFinal) "
    "VALOR from PATRIMONIOENCCTB E join PATRIMONIOOBJCTB O on O.CODIGOEMPRESA = E.CODIGOEMPRESA and "
    "O.CODIGOPATRIMONIOOBJCTB = E.CODIGOPATRIMONIOOBJCTB where E.CODIGOEMPRESA = :pCodigoEmpresa and %1 and "
    "E.DATAINICIAL between :pDataInicial and :pDataFinal ";
// The same rows for a branch: the month's charge of each item summed over the
// rows read, in one pass over the branch's items (not by a subquery per row, nor
// over every branch's).
const char *const SqlEncargoItemEstab =
    "select distinct E.CODIGOPATRIMONIOOBJCTB ,E.CONTACTB ,O.CODIGOESTAB ,sum(E.VALORENCARGO) over (partition by "
    "E.CODIGOESTAB, E.CODIGOPATRIMONIOOBJCTB) VALOR from PATRIMONIOENCCTB E join PATRIMONIOOBJCTB O on "
    "O.CODIGOEMPRESA = E.CODIGOEMPRESA and O.CODIGOPATRIMONIOOBJCTB = E.CODIGOPATRIMONIOOBJCTB where "
    "E.CODIGOEMPRESA = :pCodigoEmpresa and O.CODIGOESTAB = :pCodigoEstab and E.DATAINICIAL between :pDataInicial and "
    ":pDataFinal ";
// Gives one row per branch and account, with the item code cast to 0 and the summed charge cast to
// two decimals, so the builder posts by account.
const char *const SqlEncargoConta =
    "select cast(0 as Numeric(1)) CODIGOPATRIMONIOOBJCTB ,O.CODIGOESTAB ,E.CONTACTB ,cast(sum(E.VALORENCARGO) as "
    "numeric(15,2)) VALOR from PATRIMONIOENCCTB E join PATRIMONIOOBJCTB O on O.CODIGOEMPRESA = E.CODIGOEMPRESA and "
    "O.CODIGOESTAB = E.CODIGOESTAB and O.CODIGOPATRIMONIOOBJCTB = E.CODIGOPATRIMONIOOBJCTB where E.CODIGOEMPRESA = "
    ":pCodigoEmpresa and O.CODIGOESTAB = :pCodigoEstab and E.DATAINICIAL between :pDataInicial and :pDataFinal group "
    "by cast(0 as Numeric(1)), O.CODIGOESTAB, E.CONTACTB ";
// %1 takes the item or branch filter, whose parameter sits between pCodigoEmpresa and the two
// dates; the callers pass their positional values in that same order.
const char *const SqlReavaliacao =
    "select C.CODIGOPATRIMONIOOBJCTB ,C.CONTACTB ,C.CODIGOESTAB ,C.VALORPATRIMONIO ,C.DATALCTOPAT from "
    "PATRIMONIOOBJCTB C join PATRIMONIOOBJ O on O.CODIGOEMPRESA = C.CODIGOEMPRESA and O.CODIGOPATRIMONIOOBJ = "
    "C.CODIGOPATRIMONIOOBJ where O.TIPOPATRIMONIO = 2 and C.CODIGOEMPRESA = :pCodigoEmpresa and %1 and C.DATALCTOPAT "
    "between :pDataInicial and :pDataFinal ";
// %1 is the write-off type and %2 is the item or branch filter. Only the range's end is bound, so
// every earlier write-off is read too. VALORENCARGO sums the item's charges dated before the
// write-off, for rows whose VALORPATRIMONIO equals the write-off's.
const char *const SqlBaixa =
    "select B.CODIGOPATRIMONIOOBJCTB ,B.SEQ ,B.DATABAIXA ,B.VALORPATRIMONIO ,B.VALORBAIXA ,O.CONTACTB ,O.CODIGOESTAB "
    ",(select sum(P.VALORENCARGO) from PATRIMONIOENCCTB P where P.CODIGOEMPRESA = B.CODIGOEMPRESA and P.CODIGOESTAB = "
    "B.CODIGOESTAB and P.CODIGOPATRIMONIOOBJCTB = B.CODIGOPATRIMONIOOBJCTB and P.DATAINICIAL < B.DATABAIXA and "
    "P.VALORPATRIMONIO = B.VALORPATRIMONIO) VALORENCARGO from PATRIMONIOOBJBAIXA B join PATRIMONIOOBJCTB O on "
    "O.CODIGOEMPRESA = B.CODIGOEMPRESA and O.CODIGOPATRIMONIOOBJCTB = B.CODIGOPATRIMONIOOBJCTB where B.TIPOBAIXA = %1 "
    "and B.CODIGOEMPRESA = :pCodigoEmpresa and %2 and B.DATABAIXA <= :pDataFinal order by B.CODIGOPATRIMONIOOBJCTB, "
    "B.SEQ ";

} // namespace

// Each parameter is bound to a FParams field, which ValidarDado and Executar read after the panel
// has filled it.
TVexaDPContabilizacao::TVexaDPContabilizacao(QObject *parent)
    : TnDMPowerParam(
          {.Caption = QStringLiteral("Contabilização dos Patrimônios"),
           .Selecao = QStringLiteral("CodigoEmpresa"),
           .Acoes = {{.Categoria = QStringLiteral("Processos"),
                      .Caption = QStringLiteral("Contabilização dos Patrimônios"),
                      .Ordem = 10,
                      .Menu = false,
                      .Direito = false}},
           .Parametros =
               {Nparametros::Empresas(
                    &FParams.pCodigoEmpresa,
                    {.Dica = QStringLiteral("Informe o código da empresa que deseja fazer o processamento"),
                     .Dicionario = QStringLiteral("CodigoEmpresa")}),
                Nparametros::Codigo(&FParams.pCodigoEstab,
                                    {.Alias = QStringLiteral("pCodigoEstab"),
                                     .Caption = QStringLiteral("Filial"),
                                     .Dica = QStringLiteral("Informe as filiais para filtrar o movimento"),
                                     .Dicionario = QStringLiteral("CODIGOESTAB"),
                                     .CampoLookup = QStringLiteral("CodigoEstab")}),
                Nparametros::Codigo(
                    &FParams.pCodigoPatrimonioObjCtb,
                    {.Alias = QStringLiteral("pCodigoPatrimonioObjCtb"),
                     .Dica = QStringLiteral("Informe o código do objeto que deseja fazer o processamento"),
                     .Dicionario = QStringLiteral("CodigoPatrimonioObjCtb")}),
                Nparametros::DataInicial(&FParams.pDataInicial,
                                         {.Dica = QStringLiteral("Informe a data inicial para filtro do movimento")}),
                Nparametros::DataFinal(&FParams.pDataFinal,
                                       {.Dica = QStringLiteral("Informe a data final para filtro do movimento")}),
                Nparametros::SimNao(&FParams.pEncargo,
                                    {.Alias = QStringLiteral("pEncargo"), .Caption = QStringLiteral("Encargos")}),
                Nparametros::SimNao(&FParams.pReavaliacao, {.Alias = QStringLiteral("pReavaliacao"),
                                                            .Caption = QStringLiteral("Reavaliações")}),
                Nparametros::SimNao(&FParams.pVenda,
                                    {.Alias = QStringLiteral("pVenda"), .Caption = QStringLiteral("Vendas")}),
                Nparametros::SimNao(&FParams.pPerda,
                                    {.Alias = QStringLiteral("pPerda"), .Caption = QStringLiteral("Perdas")}),
                Nparametros::SimNao(&FParams.pIndividual,
                                    {.Alias = QStringLiteral("pIndividual"),
                                     .Caption = QStringLiteral("Individual"),
                                     .Requerido = true,
                                     .Dica = QStringLiteral("Informe se o processamento é individual (cadastro)")}),
                Nparametros::SimNao(&FParams.pGravarLctoCtb,
                                    {.Alias = QStringLiteral("pGravarLctoCtb"),
                                     .Caption = QStringLiteral("Gravar Lctos"),
                                     .Requerido = true,
                                     .Dica = QStringLiteral("Informe se deseja gravar a contabilização")}),
                Nparametros::SimNao(
                    &FParams.pExibirProgresso,
                    {.Alias = QStringLiteral("pExibirProgresso"),
                     .Caption = QStringLiteral("Exibir Progresso"),
                     .Padrao = QStringLiteral("0"),
                     .Dica = QStringLiteral(
                         "Informe se deseja exibir o progresso durante a geração dos cálculos dos encargos")}),
                Nparametros::SimNao(
                    &FParams.pConferencia,
                    {.Alias = QStringLiteral("pConferencia"),
                     .Caption = QStringLiteral("Conferência"),
                     .Requerido = true,
                     .Dica = QStringLiteral(
                         "Informe SIM para gerar os lançamentos contábeis para conferência da tabela contábil")})},
           // Stored mode opens its own transaction; the other modes write nothing.
           .TransacaoPropria = true},
          parent)
{
    // These positions pair by order with the aliases below: the i-th alias gets the i-th position.
    // Both lists must therefore keep the same length and order.
    const int posicoes[] = {0, 1, 2, 3, 4, 7, 8, 9, 10, 20, 21, 22, 23};
    int i = 0;
    for (const char *alias : {"pCodigoEmpresa", "pCodigoEstab", "pCodigoPatrimonioObjCtb", "pDataInicial", "pDataFinal",
                              "pEncargo", "pReavaliacao", "pVenda", "pPerda", "pIndividual", "pGravarLctoCtb",
                              "pExibirProgresso", "pConferencia"})
        Param(QLatin1String(alias))->Posicao = posicoes[i++];
}

TVexaDPContabilizacao::~TVexaDPContabilizacao()
{
    // Each pass keeps its dataset from one run to the next, so the datasets are freed only here.
    for (TConsultaPasso *passo : {&curEncargos, &curReavaliacao, &curVendas, &curPerdas})
        Nutildb::DestruirSQL(passo->Ds);
}

void TVexaDPContabilizacao::ValidarDado()
{
    // The inherited check runs first. The mode flags and the company are then parsed once, and a
    // company that is not a number gives 0.
    TnDMPowerParam::ValidarDado();
    FIndividual = Um(FParams.pIndividual);
    FGravarLctoCtb = Um(FParams.pGravarLctoCtb);
    FCodigoEmpresa = FParams.pCodigoEmpresa.trimmed().toInt();
}

// The setting is read once per company and cached under the company's code in FChaveConfig. A null
// value counts as 1, so only a stored 2 selects the items' own accounts.
bool TVexaDPContabilizacao::GetContabilizaItem()
{
    const QString chave = QString::number(FCodigoEmpresa);
    if (FChaveConfig != chave) {
        const QVariant tipo = TnDMSQLDataSet::PegarValorCampo(QStringLiteral("CFGEMPRESAPAT"),
                                                              QStringLiteral("TIPOCONTABILIZACAO"),
                                                              QStringLiteral("CODIGOEMPRESA = ") + chave);
        FContabilizaItem = (tipo.isNull() ? 1 : tipo.toInt()) == 2;
        FChaveConfig = chave;
    }
    return FContabilizaItem;
}

void TVexaDPContabilizacao::Executar()
{
    TnDMPowerParam::Executar();
    // Clearing the cache makes each run read the company's setting again, even for the same
    // company.
    FChaveConfig.clear();
    // Lines left in either line module by an earlier run are cleared, so the modules hold only
    // this run's lines.
    for (const char *instancia : {"VexaDMLctoPatCtb", "VexaDMLctoPatGer"}) {
        TnDM *dm = Nutilform::FindGlobalDataModule(QLatin1String(instancia));
        if (auto *ctb = qobject_cast<TnDMLctoCtb *>(dm))
            ctb->Limpar();
        else if (auto *ger = qobject_cast<TnDMLctoGer *>(dm))
            ger->Limpar();
    }
    ControleContabil().Refresh();
    ControleEstab().Refresh();

    const int empresa = FCodigoEmpresa;
    // An empty or non-numeric branch or item parses as 0.
    const int estab = FParams.pCodigoEstab.trimmed().toInt();
    const QDate inicio = FParams.pDataInicial;
    const QDate fim = FParams.pDataFinal;
    const qint64 item = FParams.pCodigoPatrimonioObjCtb.trimmed().toLongLong();

    FConstrutor = qobject_cast<TVexaDPContabiliza *>(Nutilform::CriarDM(Construtor));
    if (!FConstrutor)
        throw EnErro(QStringLiteral("Classe não registrada: ") + Construtor);
    // liberar is declared before the batch guard, so on any exit, an exception included,
    // EncerrarLote runs first while the builder still exists. Then the progress is reset and the
    // builder is destroyed.
    struct TLiberar {
        TVexaDPContabilizacao &p;
        ~TLiberar()
        {
            p.FProgresso.reset();
            p.FConstrutor = nullptr;
            Nutilform::DestruirDM(Construtor);
        }
    } liberar{*this};
    const TLoteTransacoes lote(FConstrutor);
    // The builder's work is part of this run's transaction, and a stored run
    // writes its entries many movements at a time.
    FConstrutor->SetNaoCriarTrans(true);
    // An individual run keeps storing at once, even when GravarLctoCtb is set.
    FConstrutor->SetGravacaoAdiada(FGravarLctoCtb && !FIndividual);
    if (Um(FParams.pExibirProgresso)) {
        FProgresso = TnProgresso::Criar(this);
        FProgresso->MostrarSimples(npqPowerParam->Caption);
        // Events are processed so the progress window paints before the first query.
        QCoreApplication::processEvents();
    }
    // The passes run in this fixed order. The warning for accounts without a posting table comes
    // after all of them, before the commit or rollback below.
    const auto passos = [&] {
        if (Passo(FParams.pEncargo))
            ContabilizarEncargos(empresa, estab, inicio, fim, item);
        if (Passo(FParams.pReavaliacao))
            ContabilizarReavaliacoes(empresa, estab, inicio, fim, item);
        if (Passo(FParams.pVenda))
            ContabilizarBaixas(1, empresa, estab, inicio, fim, item);
        if (Passo(FParams.pPerda))
            ContabilizarBaixas(2, empresa, estab, inicio, fim, item);
        AvisarContasSemTabela(FConstrutor, *GetMsgTreeLista());
    };
    // Individual runs and runs that only build lines open no transaction and no error list here. A
    // failed check raises out of Contabilizar, and the builder, told not to create its own
    // transaction, runs in the caller's.
    if (FIndividual || !FGravarLctoCtb) {
        passos();
        return;
    }
    auto *erros = qobject_cast<TnDMListaErro *>(Nutilform::CriarDM(ListaErro));
    if (!erros)
        throw EnErro(QStringLiteral("Classe não registrada: ") + ListaErro);
    struct TLiberarErros {
        ~TLiberarErros() { Nutilform::DestruirDM(ListaErro); }
    } liberarErros;
    // The list is emptied first, so only failures of this run can cancel it.
    erros->Limpar();
    TnTransacao transacao;
    // Nothing changes the company's charges while their entries are written.
    NbloqueioBem::BloquearEncargosEmpresa(nDMConexao(), empresa);
    passos();
    TnMsgTreeLista &arvore = *GetMsgTreeLista();
    // One error cancels every movement of the run, not just the failing ones, because all of them
    // were written under this one transaction.
    if (erros->Quantidade() > 0) {
        transacao.RollBack();
        arvore.MsgTree(ntMsgErro,
                       QStringLiteral("Contabilização cancelada. Foram cancelados todos os lançamentos contábeis."));
        // Choosing the first button opens the error list; the entries stay rolled back either way.
        if (Ndialogs::nMessageDlg(QStringLiteral("Foram encontrados problemas na contabilização."),
                                  TnTipoDialogo::Erro,
                                  {QStringLiteral(" Ver lista de erros "), QStringLiteral("Cancelar")}, 0, 0, 1)
            == 0)
            erros->Exibir();
        return;
    }
    // Lines held by deferred storing are written before the commit, so they become part of it.
    FConstrutor->GravarPendentes();
    transacao.Commit();
    arvore.MsgTree(ntMsgConfirmacao, QStringLiteral("Contabilização com sucesso."));
}

TnClientDataSet *TVexaDPContabilizacao::Consultar(TConsultaPasso &passo, const QString &sql, const QVariantList &valores)
{
    // When the SQL text matches the last one, the dataset is refreshed with the new values;
    // otherwise it is rebuilt. For example, an individual run after a branch run rebuilds it.
    // Change logging and controls are turned off on every call, however the dataset was obtained.
    if (passo.Ds && passo.Sql == sql) {
        Nutildb::RefreshSQL(passo.Ds, valores);
    } else {
        Nutildb::DestruirSQL(passo.Ds);
        passo.Ds = Nutildb::ExecutarSQL(sql, valores);
        passo.Sql = sql;
    }
    passo.Ds->SetLogChanges(false);
    passo.Ds->DisableControls();
    return passo.Ds;
}

void TVexaDPContabilizacao::Avancar()
{
    if (FProgresso)
        FProgresso->IncProgressoTotal();
}

void TVexaDPContabilizacao::ContabilizarEncargos(int empresa, int estab, const QDate &inicio, const QDate &fim,
                                                 qint64 item)
{
    // Each row of the period table is one sub-period with DATAINICIAL and DATAFINAL. The query
    // runs once per sub-period, and its movements are dated on the sub-period's last day.
    const std::unique_ptr<TnClientDataSet> meses = Kxsfuncoes_u::GerarDataPeriodo(inicio, fim, 3);
    const bool porItem = GetContabilizaItem();
    for (meses->First(); !meses->Eof(); meses->Next()) {
        const QDate primeiro = meses->FieldByName(QStringLiteral("DATAINICIAL"))->AsDate();
        const QDate ultimo = meses->FieldByName(QStringLiteral("DATAFINAL"))->AsDate();
        const QVariantMap valores{{QStringLiteral("pCodigoEmpresa"), empresa},
                                  {QStringLiteral("pCodigoEstab"), estab},
                                  {QStringLiteral("pCodigoPatrimonioObjCtb"), item},
                                  {QStringLiteral("pDataInicial"), primeiro},
                                  {QStringLiteral("pDataFinal"), ultimo}};
        // An individual run reads the one item's rows. Otherwise the company's setting picks one
        // row per item of the branch, or one row per account of the branch with item 0. The map
        // carries every parameter that any of the three texts names.
        const QString sql = FIndividual ? QString::fromLatin1(SqlEncargoItem)
                                              .arg(QStringLiteral("E.CODIGOPATRIMONIOOBJCTB = :pCodigoPatrimonioObjCtb"))
                            : porItem   ? QString::fromLatin1(SqlEncargoItemEstab)
                                        : QString::fromLatin1(SqlEncargoConta);
        TnClientDataSet *ds = Consultar(curEncargos, sql, Nutildb::ValoresDoMapa(sql, valores));
        // A sub-period without rows builds nothing and skips AgruparLcto.
        if (ds->Eof())
            continue;
        // One movement serves the whole sub-period, and each row overwrites its item, account,
        // branch and value.
        TVexaDPContabiliza::TMovimento movimento = Movimento(empresa, QStringLiteral("E"), FIndividual, FGravarLctoCtb);
        movimento.ContabilizaItem = porItem;
        movimento.DataLctoPat = ultimo;
        if (FProgresso)
            FProgresso->ConfigurarProgressoTotal(ds->RecordCount(), QStringLiteral("Processando encargos..."));
        TnField *codigo = ds->FieldByName(QStringLiteral("CODIGOPATRIMONIOOBJCTB"));
        TnField *conta = ds->FieldByName(QStringLiteral("CONTACTB"));
        TnField *filial = ds->FieldByName(QStringLiteral("CODIGOESTAB"));
        TnField *valor = ds->FieldByName(QStringLiteral("VALOR"));
        for (ds->First(); !ds->Eof(); ds->Next()) {
            movimento.Valor = valor->AsFloat();
            // A row of zero or negative value builds no lines but still moves the progress.
            if (movimento.Valor > 0) {
                movimento.CodigoPatrimonioObjCtb = codigo->AsLargeInt();
                movimento.ContaCtb = conta->AsLargeInt();
                movimento.CodigoEstab = filial->AsInteger();
                FConstrutor->Contabilizar(movimento);
            }
            if (FProgresso) {
                QCoreApplication::processEvents();
                Avancar();
            }
        }
        // The sub-period's lines are grouped once all its rows are built, before the next
        // sub-period starts.
        FConstrutor->AgruparLcto();
    }
}

void TVexaDPContabilizacao::ContabilizarReavaliacoes(int empresa, int estab, const QDate &inicio, const QDate &fim,
                                                     qint64 item)
{
    // The positional values follow the parameter order of the text: company, then the filter's
    // item or branch, then the two dates.
    TnClientDataSet *ds =
        FIndividual ? Consultar(curReavaliacao,
                                QString::fromLatin1(SqlReavaliacao)
                                    .arg(QStringLiteral("C.CODIGOPATRIMONIOOBJCTB = :pCodigoPatrimonioObjCtb")),
                                {empresa, item, inicio, fim})
                    : Consultar(curReavaliacao,
                                QString::fromLatin1(SqlReavaliacao).arg(QStringLiteral("C.CODIGOESTAB = :pCodigoEstab")),
                                {empresa, estab, inicio, fim});
    if (ds->Eof())
        return;
    TVexaDPContabiliza::TMovimento movimento = Movimento(empresa, QStringLiteral("R"), FIndividual, FGravarLctoCtb);
    if (FProgresso)
        FProgresso->ConfigurarProgressoTotal(ds->RecordCount(), QStringLiteral("Processando reavaliações..."));
    // Each revaluation carries its own date and value, unlike a charge, which is dated on its
    // sub-period's end.
    for (ds->First(); !ds->Eof(); ds->Next()) {
        movimento.CodigoPatrimonioObjCtb = ds->FieldByName(QStringLiteral("CODIGOPATRIMONIOOBJCTB"))->AsLargeInt();
        movimento.ContaCtb = ds->FieldByName(QStringLiteral("CONTACTB"))->AsLargeInt();
        movimento.Valor = ds->FieldByName(QStringLiteral("VALORPATRIMONIO"))->AsFloat();
        movimento.DataLctoPat = ds->FieldByName(QStringLiteral("DATALCTOPAT"))->AsDate();
        movimento.CodigoEstab = ds->FieldByName(QStringLiteral("CODIGOESTAB"))->AsInteger();
        FConstrutor->Contabilizar(movimento);
        Avancar();
    }
}

void TVexaDPContabilizacao::ContabilizarBaixas(int tipoBaixa, int empresa, int estab, const QDate &inicio,
                                               const QDate &fim, qint64 item)
{
    const bool venda = tipoBaixa == 1;
    // arg fills the lowest marker first: tipoBaixa goes to %1, leaving %2 for the filter below. A
    // loss on a branch, for example, gives "B.TIPOBAIXA = 2" and "O.CODIGOESTAB = :pCodigoEstab".
    const QString sql = QString::fromLatin1(SqlBaixa).arg(tipoBaixa);
    TConsultaPasso &passo = venda ? curVendas : curPerdas;
    // Only the company, the filter's value and the range's end are bound, matching the three
    // parameters of the text.
    TnClientDataSet *ds =
        FIndividual
            ? Consultar(passo, sql.arg(QStringLiteral("B.CODIGOPATRIMONIOOBJCTB = :pCodigoPatrimonioObjCtb")),
                        {empresa, item, fim})
            : Consultar(passo, sql.arg(QStringLiteral("O.CODIGOESTAB = :pCodigoEstab")), {empresa, estab, fim});
    if (ds->Eof())
        return;
    const QString origem = venda ? QStringLiteral("V") : QStringLiteral("P");
    // One item query for the pass, run again for each write-off.
    TnDMPtr consulta = Nutilform::CriarDMNovo(QStringLiteral("TVexaDPConsultaItem"));
    auto *itens = qobject_cast<TVexaDPConsultaItem *>(consulta.get());
    if (!itens)
        throw EnErro(QStringLiteral("Classe não registrada: TVexaDPConsultaItem"));
    if (FProgresso)
        FProgresso->ConfigurarProgressoTotal(ds->RecordCount(), venda ? QStringLiteral("Processando vendas...")
                                                                      : QStringLiteral("Processando perdas..."));
    TnField *codigo = ds->FieldByName(QStringLiteral("CODIGOPATRIMONIOOBJCTB"));
    TnField *data = ds->FieldByName(QStringLiteral("DATABAIXA"));
    TnField *conta = ds->FieldByName(QStringLiteral("CONTACTB"));
    TnField *filial = ds->FieldByName(QStringLiteral("CODIGOESTAB"));
    for (ds->First(); !ds->Eof(); ds->Next()) {
        const QDate dataBaixa = data->AsDate();
        // The query reads every write-off up to the range's end, so those before its start are
        // skipped here, with no progress step.
        if (dataBaixa < inicio)
            continue;
        // Each write-off gets a fresh movement, because the charge write-off below changes the
        // origin, value and OndeEstou.
        TVexaDPContabiliza::TMovimento movimento = Movimento(empresa, origem, FIndividual, FGravarLctoCtb);
        movimento.CodigoPatrimonioObjCtb = codigo->AsLargeInt();
        movimento.ContaCtb = conta->AsLargeInt();
        movimento.Valor = ds->FieldByName(QStringLiteral("VALORBAIXA"))->AsFloat();
        movimento.DataLctoPat = dataBaixa;
        movimento.CodigoEstab = filial->AsInteger();
        // The sale or loss lines are built first. The builder records their transaction, which the
        // B movement below then reuses.
        FConstrutor->Contabilizar(movimento);

        // The written-off items of the branch and account.
        itens->Consultar({.pCodigoEmpresa = empresa,
                          .pItem = 2,
                          .pDataInicial = inicio,
                          .pDataFinal = fim,
                          .pCodigoEstab = filial->AsString(),
                          .pContaCtb = conta->AsString()});
        // With this index, the rows are walked by account and item number, and the first matching
        // row in that order is taken.
        auto *resultado = qobject_cast<TnClientDataSet *>(itens->Objetos(QStringLiteral("nClientDataSet")));
        resultado->SetIndexFieldNames(QStringLiteral("CONTACTB;NUMEROITEM"));
        // The query lists an item once per write-off in the range: its charges are
        // written off once, by the first row that matches.
        for (resultado->First(); !resultado->Eof(); resultado->Next()) {
            // A loss matches on item and type alone. A sale must also match the write-off date, so
            // each sale of the item in the range takes the row of its own date.
            if (resultado->FieldByName(QStringLiteral("CodigoPatrimonioObjCtb"))->AsLargeInt() != codigo->AsLargeInt()
                || resultado->FieldByName(QStringLiteral("TipoBaixa"))->AsInteger() != tipoBaixa
                || (venda && resultado->FieldByName(QStringLiteral("DataBaixa"))->AsDate() != dataBaixa))
                continue;
            const double encargos = resultado->FieldByName(QStringLiteral("Encargos"))->AsFloat();
            // A row without charges builds no write-off, and the search goes on to the next row.
            if (encargos <= 0)
                continue;
            // The charge write-off, under its sale's or loss's transaction.
            movimento.Origem = QStringLiteral("B");
            movimento.Valor = encargos;
            movimento.OndeEstou = origem;
            FConstrutor->Contabilizar(movimento);
            // The first row with charges ends the search, so at most one B movement follows each
            // sale or loss.
            break;
        }
        // Progress moves once per write-off in the range, whether or not a charge write-off was
        // built.
        Avancar();
    }
}
