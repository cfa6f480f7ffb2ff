/*
 * Builds one grid row per active item of the chosen accounts, each with the parameters' date range
 * and percentage, and lets the user set each row's decision. Those decisions become percentage
 * rows through the percentages module. Executar loads the grid through Carregar, and the mark
 * actions and the grid itself edit the Gerar column. actGravarExecute posts any pending edit,
 * suspends the display and calls Gravar. Gravar locks the items, queues every change in the
 * module's log and writes them all in one transaction. The grid accepts inserts only while its
 * display is suspended, which is how the load adds its rows.
 */
#include "VexaDPAjustarPorcEncargo_U.h"

#include "Abort.h"
#include "EnErro.h"
#include "NbloqueioBem.h"
#include "NutilCDS.h"
#include "Nutildb.h"
#include "Nutildicionario.h"
#include "Nutilinclusao.h"
#include "Nutilform.h"
#include "PrepararDM.h"
#include "TLeitorSQL.h"
#include "TnAction.h"
#include "TnClientDataSet.h"
#include "TnDMClientDataSet.h"
#include "TnDMConexao.h"
#include "TnField.h"
#include "TnPowerParam.h"
#include "TnMsgTreeLista.h"
#include "TnProgresso.h"
#include "TnTransacao.h"
#include "VexaDMPatrimonioObjPerc_U.h"

#include <QKeyCombination>
#include <vector>

VEXA_REGISTRAR_PROCESSO(TVexaDPAjustarPorcEncargo);

namespace {

// Labels and values of the Gerar column. The values match GerarSim, GerarNao and GerarExcluir, and
// the field's validation refuses any other number.
const QString LISTA_GERAR = QStringLiteral("Sim=1;Não=2;Excluir=3");

// Suspends the grid's display for the scope.
struct TSemExibirPercentuais {
    TnClientDataSet *Ds;
    // Besides hiding changes, the suspended display is what BeforeInsert checks, so only code
    // running under this guard can add rows. The destructor turns the display back on when the
    // scope ends by an exception as well.
    explicit TSemExibirPercentuais(TnClientDataSet *ds) : Ds(ds) { Ds->DisableControls(); }
    ~TSemExibirPercentuais() { Ds->EnableControls(); }
};

} // namespace

// The accounts parameter is a selection text that Carregar turns into an interval filter on
// POC.CONTACTB. The date range and the percentage are copied unchanged into every loaded row.
TVexaDPAjustarPorcEncargo::TVexaDPAjustarPorcEncargo(QObject *parent)
    : TnDMPowerParamTab(
          {.Caption = QStringLiteral("Gerar Percentuais de Encargo"),
           .Acoes = {{.Categoria = QStringLiteral("80 Antigo Patrimonial\\20 Movimentos\\10 Item"),
                      .Caption = QStringLiteral("Gerar Percentuais de Encargo"),
                      .Ordem = 50,
                      .Separador = true}},
           .Parametros = {Nparametros::Empresa(&FParams.pCodigoEmpresa, {.Requerido = false}),
                          Nparametros::Selecao(&FParams.pContaContabil, {.Alias = QStringLiteral("pContaContabil"),
                                                                         .Caption = QStringLiteral("Conta Contábil"),
                                                                         .Requerido = true,
                                                                         .Dicionario = QStringLiteral("CONTACTB")}),
                          Nparametros::DataInicial(&FParams.pDataInicial),
                          Nparametros::DataFinal(&FParams.pDataFinal),
                          Nparametros::Numero(&FParams.pPercentual, {.Alias = QStringLiteral("pPercentual"),
                                                                     .Caption = QStringLiteral("Percentual"),
                                                                     .Requerido = true,
                                                                     .Dicionario = QStringLiteral("DICPERCENTUAL")})},
           .ExibirMensagens = true,
           .TransacaoPropria = true,
           .Resultados = {{.Nome = QStringLiteral("nClientDataSet"),
                           .Colunas = {{.Nome = QStringLiteral("Gerar"), .Tipo = ftSmallint},
                                       // Item codes and accounts have up to 10 digits.
                                       {.Nome = QStringLiteral("Item"), .Tipo = ftLargeint},
                                       {.Nome = QStringLiteral("DescPatrimonio"), .Tamanho = 300,
                                        .Rotulo = QStringLiteral("Patrimônio")},
                                       {.Nome = QStringLiteral("Conta"), .Tipo = ftLargeint},
                                       {.Nome = QStringLiteral("DescConta"), .Tamanho = 100,
                                        .Rotulo = QStringLiteral("Descrição")},
                                       {.Nome = QStringLiteral("DataInicial"), .Tipo = ftDate,
                                        .Rotulo = QStringLiteral("Data Inicial")},
                                       {.Nome = QStringLiteral("DataFinal"), .Tipo = ftDate,
                                        .Rotulo = QStringLiteral("Data Final")},
                                       {.Nome = QStringLiteral("Percentual"), .Tipo = ftFloat},
                                       {.Nome = QStringLiteral("Banco"), .Tipo = ftSmallint,
                                        .Visivel = false}}}},
           // The decisions are a user's.
           .Interativo = TnInterativo::Sempre()},
          parent)
{
    // The company is the selection's.
    Param(QStringLiteral("pCodigoEmpresa"))->SetVisible(false);
}

void TVexaDPAjustarPorcEncargo::DataModuleCreate()
{
    TnDMPowerParamTab::DataModuleCreate();
    CaptionGrid = QStringLiteral("Gerar Lançamentos");
    SetPesquisa(false);
    SetAutoSizeScrollParam(false);
    SetDBGridOrdenar(true);
    SetDBGridReadOnly(false);
    Opcoes.insert(QStringLiteral("PerguntarAntesExcluir"), false);
    SetActionGravar(QStringLiteral("Gravar os Lançamentos"));
    SetActionCancelar(QStringLiteral("Cancelar os Lançamentos"));
    // F4 saves the decisions and Shift+Esc cancels them.
    ActionsForm().Find(QStringLiteral("actGravar"))->ShortCut = QKeyCombination(Qt::Key_F4).toCombined();
    ActionsForm().Find(QStringLiteral("actCancelar"))->ShortCut =
        QKeyCombination(Qt::ShiftModifier, Qt::Key_Escape).toCombined();
    SetAutoSizeField(QStringLiteral("DescPatrimonio"));
    TnClientDataSet *ds = nClientDataSet;
    // No change log is kept for the grid. Gravar reads the rows' current values directly.
    ds->SetLogChanges(false);
    TnField *gerar = ds->FieldByName(QStringLiteral("Gerar"));
    Nutildicionario::LigarLista(gerar, LISTA_GERAR);
    // A null value passes, and any number outside 1 to 3 is refused. For example, 4 raises "Valor
    // Invalido".
    gerar->OnValidate = [](TnField *f) {
        if (!f->IsNull() && (f->AsInteger() < GerarSim || f->AsInteger() > GerarExcluir))
            throw EnErro(QStringLiteral("Valor Invalido"));
    };
    // When the DICPERCENTUAL dictionary entry exists, the percentage column takes its settings,
    // the same entry the Percentual parameter uses.
    if (const TnEntradaDicionario *e = Nutildicionario::Entrada(QStringLiteral("DICPERCENTUAL")))
        Nutildicionario::AplicarEntrada(ds->FieldByName(QStringLiteral("Percentual")), *e);
    // Rows come only from a load, which suspends the display.
    ds->BeforeInsert = [](TnClientDataSet *d) {
        if (!d->ControlsDisabled())
            throw EnErro(QStringLiteral("Não é permitido incluir registro nesta tabela!"));
    };
    // Gerar, DataFinal and Percentual stay editable, and Banco is hidden. Gravar copies the edited
    // end date and percentage into the stored rows.
    for (const char *campo : {"Item", "DescPatrimonio", "Conta", "DescConta", "DataInicial"})
        nDBGrid.CamposSomenteLeitura << QLatin1String(campo);
    const struct {
        const char *Nome, *Caption;
        int Gerar;
    } marcas[] = {{"actMarcarExcluir", "Marcar Todos Para Excluir", GerarExcluir},
                  {"actMarcarSim", "Marcar Todos Para Sim (incluir/alterar)", GerarSim},
                  {"actMarcarNao", "Marcar Todos Para Não", GerarNao}};
    // Each mark becomes a grid action, with its rights control off, that calls MarcarTodos with
    // its value. The value is copied into the lambda so the action does not depend on the local
    // array after the loop.
    for (const auto &m : marcas) {
        TnAction *a = AddAction(new TnAction());
        a->Name = QLatin1String(m.Nome);
        a->Caption = QString::fromUtf8(m.Caption);
        a->SetControlaDireito(false);
        // The marks come after a separator in the grid's menu.
        a->MenuSeparador = m.Gerar == GerarExcluir;
        const int valor = m.Gerar;
        a->OnExecute = [this, valor](TnAction *) { MarcarTodos(valor); };
    }
}

void TVexaDPAjustarPorcEncargo::Executar()
{
    // The base run comes first, then the grid is rebuilt from the database.
    TnDMPowerParamTab::Executar();
    Carregar();
}

void TVexaDPAjustarPorcEncargo::Carregar()
{
    // Pending changes are flagged at once, so the loaded decisions count as unsaved until
    // actGravarExecute clears the flag.
    SetTemAlteracao(true);
    TnClientDataSet *ds = nClientDataSet;
    // A row left in edit is dropped rather than posted, because the whole set is replaced.
    if (ds->State() == dsEdit || ds->State() == dsInsert)
        ds->Cancel();
    ds->EmptyDataSet();
    auto progresso = TnProgresso::Criar(this);
    progresso->MostrarSimples(QStringLiteral("Buscando itens..."));
    {
        // Inside this scope BeforeInsert lets the load add rows.
        TSemExibirPercentuais semExibir(ds);
        const QString sql =
            QStringLiteral("select POC.CODIGOPATRIMONIOOBJCTB, POC.CONTACTB, PO.DESCRPATRIMONIO, PLES.DESCRCONTA, "
                           "PLES.CLASSIFCONTA, POP.DATAINICIAL from PATRIMONIOOBJCTB POC inner join PATRIMONIOOBJ PO "
                           "on POC.CODIGOEMPRESA = PO.CODIGOEMPRESA and POC.CODIGOPATRIMONIOOBJ = "
                           "PO.CODIGOPATRIMONIOOBJ and POC.BAIXADO = '0' inner join PLANOESPEC PLES on POC.CONTACTB = "
                           "PLES.CONTACTB and POC.CODIGOEMPRESA = PLES.CODIGOEMPRESA left join PATRIMONIOOBJPERC POP "
                           "on POC.CODIGOEMPRESA = POP.CODIGOEMPRESA and POC.CODIGOPATRIMONIOOBJCTB = "
                           "POP.CODIGOPATRIMONIOOBJCTB and POP.DATAINICIAL = :I and POP.DATAFINAL = :F where "
                           "POC.CODIGOEMPRESA = :E and ")
            + Nutilinclusao::FilterInterval(QStringLiteral("POC.CONTACTB"), FParams.pContaContabil.trimmed(),
                                            Nutilinclusao::SemConector)
            + QStringLiteral(" order by POC.CODIGOEMPRESA, POC.CODIGOPATRIMONIOOBJCTB");
        // The rows go straight to the grid's store, in its column order: Gerar,
        // Item, DescPatrimonio, Conta, DescConta, DataInicial, DataFinal,
        // Percentual, Banco.
        ds->IniciarCarga();
        // The positional values follow the placeholders' order in the text: :I, then :F, then :E.
        for (TLeitorSQL r(sql, QVariantList{FParams.pDataInicial, FParams.pDataFinal, FParams.pCodigoEmpresa});
             r.Proxima();) {
            // The join keeps only the row of exactly this range.
            const bool existe = !r.Nulo(5);
            // Column 5 is POP.DATAINICIAL, which is null when the item has no row for this exact
            // range. A stored range loads as Não with Banco 1, so Sim would update it. A missing
            // range loads as Sim with Banco 2, so Sim inserts it. The account text is the
            // classification, then " . ", then the description.
            ds->CarregarLinha({int(existe ? GerarNao : GerarSim), r.Inteiro(0), r.Texto(2), r.Inteiro(1),
                               QString(r.Texto(4) + QStringLiteral(" . ") + r.Texto(3)), FParams.pDataInicial,
                               FParams.pDataFinal, FParams.pPercentual, int(existe ? BancoExiste : BancoNovo)});
        }
        ds->FinalizarCarga();
    }
    // The cursor goes to the first row after the guard has turned the display back on.
    ds->First();
}

void TVexaDPAjustarPorcEncargo::MarcarTodos(int gerar)
{
    TnClientDataSet *ds = nClientDataSet;
    // A closed or empty grid has nothing to mark.
    if (!ds->Active() || ds->IsEmpty())
        return;
    // A pending edit is posted first so it is not lost when the loop moves the cursor.
    if (ds->State() == dsEdit || ds->State() == dsInsert)
        ds->Post();
    // The bookmark is taken before the loop so the user's row is restored afterwards.
    const TnBookmark marca = ds->GetBookmark();
    {
        TSemExibirPercentuais semExibir(ds);
        TnField *campo = ds->FieldByName(QStringLiteral("Gerar"));
        // Each row is edited and posted on its own, so Gerar's validation checks every value. A
        // value outside 1 to 3 stops the loop at the first row, and the guard still turns the
        // display back on.
        for (ds->First(); !ds->Eof(); ds->Next()) {
            ds->Edit();
            campo->SetAsInteger(gerar);
            ds->Post();
        }
    }
    ds->GotoBookmark(marca);
}

void TVexaDPAjustarPorcEncargo::actGravarExecute(TnAction *sender)
{
    TnDMPowerParamTab::actGravarExecute(sender);
    TnClientDataSet *ds = nClientDataSet;
    // A closed or empty grid has nothing to save, and the changes flag is left as it is.
    if (!ds->Active() || ds->IsEmpty())
        return;
    // A pending edit is posted so Gravar sees the user's last change.
    if (ds->State() == dsEdit || ds->State() == dsInsert)
        ds->Post();
    auto progresso = TnProgresso::Criar(this);
    progresso->MostrarSimples(QStringLiteral("Gerando lançamentos de encargos..."));
    progresso->SetCursorEspera(true);
    // On any exit, normal or thrown, the percentages module that Gravar prepared under this
    // class's name is destroyed and the changes flag is cleared.
    struct TFim {
        TVexaDPAjustarPorcEncargo *P;
        ~TFim()
        {
            Nutilform::DestruirDM(QStringLiteral("tVexaDMPatrimonioObjPerc"), QLatin1String(P->metaObject()->className()));
            P->SetTemAlteracao(false);
        }
    } fim{this};
    // This guard is declared after fim, so the display comes back before the module is destroyed.
    TSemExibirPercentuais semExibir(ds);
    Gravar();
}

void TVexaDPAjustarPorcEncargo::Gravar()
{
    // The counters start at zero, so Contagem reports only this save.
    FContagem = {};
    const int empresa = int(FParams.pCodigoEmpresa);
    // The module is asked for with the company and the start date as name-value pairs. A null
    // result aborts the save before anything is touched.
    auto *dm = qobject_cast<TVexaDMPatrimonioObjPerc *>(
        Nutildb::PrepararDM(QStringLiteral("tVexaDMPatrimonioObjPerc"), QLatin1String(metaObject()->className()), false, true,
                            QVariantList{QStringLiteral("CODIGOEMPRESA"), empresa, QStringLiteral("DATAINICIAL"),
                                         FParams.pDataInicial}));
    if (!dm)
        throw EnErro(QStringLiteral("Erro ao tentar gravar o lançamento !\r\nSem acesso aos percentuais de encargo."));
    TnClientDataSet *perc = dm->nClientDataSet();
    TnField *pEmpresa = perc->FieldByName(QStringLiteral("CODIGOEMPRESA"));
    TnField *pItem = perc->FieldByName(QStringLiteral("CODIGOPATRIMONIOOBJCTB"));
    TnField *pInicial = perc->FieldByName(QStringLiteral("DATAINICIAL"));
    TnField *pFinal = perc->FieldByName(QStringLiteral("DATAFINAL"));
    TnField *pPercentual = perc->FieldByName(QStringLiteral("PERCENTUAL"));
    TnClientDataSet *ds = nClientDataSet;
    TnField *gerar = ds->FieldByName(QStringLiteral("Gerar"));
    TnField *banco = ds->FieldByName(QStringLiteral("Banco"));
    TnField *item = ds->FieldByName(QStringLiteral("Item"));
    TnField *inicial = ds->FieldByName(QStringLiteral("DataInicial"));
    TnField *final = ds->FieldByName(QStringLiteral("DataFinal"));
    TnField *percentual = ds->FieldByName(QStringLiteral("Percentual"));

    // Every change is kept in the module's log and written at the end, in one
    // transaction: a refused row leaves nothing written.
    const bool onLine = dm->OnLine;
    dm->OnLine = false;
    // The index is on the key so FindKey can look up company, item and start date.
    perc->SetIndexFieldNames(QStringLiteral("CODIGOEMPRESA;CODIGOPATRIMONIOOBJCTB;DATAINICIAL"));
    dm->IniciarLote(empresa);
    // On every exit this closes the batch and restores the module's online mode. On failure it
    // runs after the catch has discarded the queued changes.
    struct TRestaurar {
        TVexaDMPatrimonioObjPerc *Dm;
        bool OnLine;
        ~TRestaurar()
        {
            Dm->EncerrarLote();
            Dm->OnLine = OnLine;
        }
    } restaurar{dm, onLine};
    try {
        TnTransacao transacao;
        std::vector<qint64> itens;
        // The first pass collects every item marked Sim or Excluir. All of them are locked before
        // any row changes; rows marked Não are not locked.
        for (ds->First(); !ds->Eof(); ds->Next())
            if (gerar->AsInteger() == GerarSim || gerar->AsInteger() == GerarExcluir)
                itens.push_back(item->AsLargeInt());
        NbloqueioBem::BloquearItens(nDMConexao(), empresa, itens);
        // Worked example: rows marked Sim with Banco 1, Sim with Banco 2, and Não give Itens 3,
        // Alterados 1, Incluidos 1 and Excluidos 0.
        for (ds->First(); !ds->Eof(); ds->Next()) {
            const int decisao = gerar->AsInteger();
            // The key's start date is the row's own, which Carregar filled with pDataInicial.
            const QVariantList chave{empresa, item->AsLargeInt(), inicial->AsDate()};
            // Sim on a stored range edits the end date and percentage of the row found by the key.
            if (decisao == GerarSim && banco->AsInteger() == BancoExiste) {
                if (perc->FindKey(chave)) {
                    perc->Edit();
                    pFinal->SetAsDate(final->AsDate());
                    pPercentual->SetAsFloat(percentual->AsFloat());
                    perc->Post();
                }
                ++FContagem.Alterados;
            } else if (decisao == GerarSim) {
                // Sim on a new range appends a full row with the company and the grid's values.
                perc->Append();
                pEmpresa->SetAsInteger(empresa);
                pItem->SetAsLargeInt(item->AsLargeInt());
                pInicial->SetAsDate(inicial->AsDate());
                pFinal->SetAsDate(final->AsDate());
                pPercentual->SetAsFloat(percentual->AsFloat());
                perc->Post();
                ++FContagem.Incluidos;
            } else if (decisao == GerarExcluir) {
                // Excluir deletes the row when the key is found. Não changes nothing and is only
                // counted in Itens.
                if (perc->FindKey(chave))
                    perc->Delete();
                ++FContagem.Excluidos;
            }
            ++FContagem.Itens;
        }
        // The queued log is written first, then the transaction is committed. The counts are
        // reported only after the commit succeeds.
        dm->Gravar();
        transacao.Commit();
        TnMsgTreeLista *msg = GetMsgTreeLista();
        msg->MsgTree(ntMsgInformacao, QStringLiteral("Quantidade de itens %1").arg(FContagem.Itens));
        msg->MsgTree(ntMsgInformacao,
                     QStringLiteral("Quantidade de lançamentos de encargos incluidos: %1").arg(FContagem.Incluidos));
        msg->MsgTree(ntMsgInformacao,
                     QStringLiteral("Quantidade de lançamentos de encargos alterados: %1").arg(FContagem.Alterados));
        msg->MsgTree(ntMsgInformacao,
                     QStringLiteral("Quantidade de lançamentos de encargos excluidos: %1").arg(FContagem.Excluidos));
    } catch (...) {
        // On any failure the pending edit and every queued change are discarded, so the module
        // holds nothing half-done. The error is then raised again with the save message in front.
        if (perc->State() == dsEdit || perc->State() == dsInsert)
            perc->Cancel();
        perc->CancelUpdates();
        RelancarComContexto(QStringLiteral("Erro ao tentar gravar o lançamento !\r\n"));
    }
}
