/*
 * Lets the user set each item's charge account in a grid and writes back only the rows marked as
 * changed. Carregar rebuilds the grid from the database: it sorts by branch, adds a heading row
 * before each branch's items, and raises FEmExecucao so the rows it posts stay unmarked. Outside
 * loading, the dataset events mark every posted row and track the last edited row for the Enter
 * key. ConfigurarTodos marks every row itself. Saving asks for confirmation, writes the marked
 * item rows in one transaction and always reloads; cancelling reloads as well.
 */
#include "VexaDPConfigContabilizacaoItem_U.h"

#include "Abort.h"
#include "EnParam.h"
#include "NbloqueioBem.h"
#include "Ndialogs.h"
#include "Nutil.h"
#include "Nutildb.h"
#include "Nutildicionario.h"
#include "Nutilform.h"
#include "Nutilinclusao.h"
#include "TLeitorSQL.h"
#include "TnAction.h"
#include "TnClientDataSet.h"
#include "TnDMConexao.h"
#include "TnField.h"
#include "TnPowerParam.h"
#include "TnMsgTreeLista.h"
#include "TnTransacao.h"

#include <QKeyCombination>
#include <vector>

VEXA_REGISTRAR_PROCESSO(TVexaDPConfigContabilizacaoItem);

namespace {

// Suspends the grid's display for the scope.
struct TSemExibirGrade {
    // Disabling happens in the constructor and enabling in the destructor, so the grid is shown
    // again even when the loop inside throws.
    TnClientDataSet *Ds;
    explicit TSemExibirGrade(TnClientDataSet *ds) : Ds(ds) { Ds->DisableControls(); }
    ~TSemExibirGrade() { Ds->EnableControls(); }
};

// Field lookup by name; a wrong name is not checked here.
TnField *CampoItem(TnClientDataSet *ds, const char *nome)
{
    return ds->FieldByName(QLatin1String(nome));
}

} // namespace

// Branch, account and item filters are free text, applied as intervals in Carregar. A blank filter
// adds no condition.
TVexaDPConfigContabilizacaoItem::TVexaDPConfigContabilizacaoItem(QObject *parent)
    : TnDMPowerParamTab(
          {.Caption = QStringLiteral("Configurar Contabilização Itens"),
           .Selecao = QStringLiteral("CodigoEmpresa"),
           .Acoes = {{.Categoria = QStringLiteral("80 Antigo Patrimonial\\10 Cadastros\\10 Contabilização"),
                      .Caption = QStringLiteral("Configurar Contabilização Itens"),
                      .Ordem = 30,
                      .Separador = true}},
           .Parametros = {Nparametros::Empresa(&FParams.pCodigoEmpresa,
                                               {.Caption = QStringLiteral("Empresa"),
                                                .Dica = QStringLiteral("Informe o código das empresas a serem analisadas")}),
                          Nparametros::Filiais(&FParams.pCodigoEstab,
                                               {.Caption = QStringLiteral("Filial"),
                                                .Dica = QStringLiteral("Informe o código das filiais a serem analisadas")}),
                          Nparametros::Selecao(&FParams.pContaCtb, {.Alias = QStringLiteral("pContaCtb"),
                                                                    .Dicionario = QStringLiteral("CONTACTBIMOB")}),
                          Nparametros::Selecao(&FParams.pCodigoPatrimonioObjCtb,
                                               {.Alias = QStringLiteral("pCodigoPatrimonioObjCtb"),
                                                .Dicionario = QStringLiteral("CODIGOPATRIMONIOOBJCTB")})},
           .TransacaoPropria = true,
           .Resultados = {{.Nome = QStringLiteral("nClientDataSet"),
                           .Colunas = {{.Nome = QStringLiteral("CodigoEmpresa"), .Tipo = ftSmallint, .Visivel = false},
                                       {.Nome = QStringLiteral("CodigoEstab"), .Tipo = ftSmallint, .Visivel = false},
                                       {.Nome = QStringLiteral("DescrEstab"), .Tamanho = 50, .Visivel = false},
                                       {.Nome = QStringLiteral("ContaCtb"), .Tipo = ftLargeint, .Visivel = false},
                                       // A branch's heading row shows its text here, across the row.
                                       {.Nome = QStringLiteral("DescrContaCtb"), .Tamanho = 70,
                                        .Rotulo = QStringLiteral("Conta Contábil")},
                                       {.Nome = QStringLiteral("ItemAdicao"), .Tamanho = 20,
                                        .Rotulo = QStringLiteral("Item / Adicao")},
                                       {.Nome = QStringLiteral("CodigoPatrimonioObjCtb"), .Tipo = ftLargeint,
                                        .Visivel = false},
                                       {.Nome = QStringLiteral("DescrPatObjCtb"), .Tamanho = 70,
                                        .Rotulo = QStringLiteral("Item")},
                                       {.Nome = QStringLiteral("ContaCtbEncargo"), .Tipo = ftLargeint,
                                        .Rotulo = QStringLiteral("Conta Contábil Encargo")},
                                       {.Nome = QStringLiteral("Alterado"), .Tipo = ftSmallint,
                                        .Visivel = false}}}},
           // The accounts are a user's.
           .Interativo = TnInterativo::Sempre()},
          parent)
{
}

void TVexaDPConfigContabilizacaoItem::DataModuleCreate()
{
    TnDMPowerParamTab::DataModuleCreate();
    CaptionGrid = QStringLiteral("Itens");
    SetDBGridOrdenar(false);
    SetDBGridReadOnly(false);
    SetAutoSizeScrollParam(false);
    SetPesquisa(false);
    SetActionGravar();
    SetActionCancelar();
    TnClientDataSet *ds = nClientDataSet;
    // With change logging off, a posted edit stays in the dataset but cannot be undone by the
    // dataset. Cancel and reload go back to the database instead.
    ds->SetLogChanges(false);
    // Every visible column except ContaCtbEncargo is read-only, so the charge account is the only
    // value a user can type. CodigoEmpresa and Alterado are hidden.
    for (const char *campo : {"CodigoEstab", "DescrEstab", "ContaCtb", "DescrContaCtb", "ItemAdicao",
                              "CodigoPatrimonioObjCtb", "DescrPatObjCtb"})
        nDBGrid.CamposSomenteLeitura << QLatin1String(campo);
    nDBGrid.EstiloLinha = &TVexaDPConfigContabilizacaoItem::EstiloLinha;
    // The charge account is chosen in the chart of accounts.
    if (const TnEntradaDicionario *e = Nutildicionario::Entrada(QStringLiteral("CONTACTB"))) {
        TnField *encargo = CampoItem(ds, "ContaCtbEncargo");
        Nutildicionario::AplicarEntrada(encargo, *e);
        encargo->SetDisplayLabel(QStringLiteral("Conta Contábil Encargo"));
    }
    ds->AfterEdit = [this](TnClientDataSet *) { SetTemAlteracao(true); };
    // Rows posted by Carregar keep Alterado at 0 because FEmExecucao is raised there. Every other
    // post, including a typed value on a heading row, is marked.
    ds->BeforePost = [this](TnClientDataSet *d) {
        if (!FEmExecucao)
            CampoItem(d, "Alterado")->SetAsInteger(1);
    };
    // The grid stores a typed account as soon as its cell is confirmed: the row
    // is still the one being edited until the cursor leaves it.
    ds->AfterPost = [this](TnClientDataSet *d) {
        // Loading posts are not recorded, so after a load no row counts as edited.
        if (!FEmExecucao)
            FLinhaEditada = d->GetBookmark();
    };
    ds->AfterScroll = [this](TnClientDataSet *d) {
        // Moving to any other row forgets the edited row, so Enter there is left to the grid.
        if (d->GetBookmark() != FLinhaEditada)
            FLinhaEditada = 0;
    };
    // Enter posts the row being edited and moves to the next.
    nDBGrid.AoTeclar = [this](int tecla, Qt::KeyboardModifiers) {
        TnClientDataSet *d = nClientDataSet;
        // Other keys are not handled here and go to the grid.
        if (tecla != Qt::Key_Return && tecla != Qt::Key_Enter)
            return false;
        // Posting fires AfterPost, which records this row as the edited one.
        if (d->State() == dsEdit)
            d->Post();
        // Example: the user types an account on an item row and presses Enter. The post records
        // that row, so the cursor moves to the next row and the key is consumed. That also
        // triggers AfterScroll on the new row, which clears the record. A second Enter there, with
        // no edit, goes back to the grid.
        if (!FLinhaEditada || d->GetBookmark() != FLinhaEditada)
            return false;
        d->Next();
        return true;
    };
    TnAction *todos = AddAction(new TnAction());
    todos->Name = QStringLiteral("actConfigurarTodos");
    todos->Caption = QStringLiteral("Configurar Todos");
    todos->Hint = QStringLiteral("Configurar Todos os Itens");
    todos->ImageIndex = 24;
    todos->ShortCut = QKeyCombination(Qt::ShiftModifier, Qt::Key_F6).toCombined();
    // The action is added with SetControlaDireito(false) and runs ConfigurarTodos through its
    // handler.
    todos->SetControlaDireito(false);
    todos->OnExecute = [this](TnAction *) { ConfigurarTodos(); };
}

TnEstiloLinha TVexaDPConfigContabilizacaoItem::EstiloLinha(TnClientDataSet *ds)
{
    // Only heading rows get DescrEstab in Carregar, so a non-empty text marks a heading. This
    // check comes before Alterado, so a heading stays a heading even after ConfigurarTodos marks
    // it.
    if (!CampoItem(ds, "DescrEstab")->AsString().isEmpty())
        return elTitulo;
    return CampoItem(ds, "Alterado")->AsInteger() == 1 ? elAlterado : elNormal;
}

void TVexaDPConfigContabilizacaoItem::ValidarDado()
{
    TnDMPowerParamTab::ValidarDado();
    // Zero is refused here, where the panel is checked, before Executar loads anything.
    if (FParams.pCodigoEmpresa == 0)
        throw EnParam(QStringLiteral("pCodigoEmpresa"), QStringLiteral("Valor inválido para Código Empresa!"));
}

void TVexaDPConfigContabilizacaoItem::Executar()
{
    TnDMPowerParamTab::Executar();
    Carregar();
}

void TVexaDPConfigContabilizacaoItem::Carregar()
{
    TnClientDataSet *ds = nClientDataSet;
    SetTemAlteracao(false);
    // A pending edit is dropped, not posted, so it never gets marked or saved.
    if (ds->State() == dsEdit || ds->State() == dsInsert)
        ds->Cancel();
    ds->EmptyDataSet();
    // The flag is raised before the first Append, so loaded rows are not marked by BeforePost.
    FLinhaEditada = 0;
    FEmExecucao = true;
    struct TFim {
        TVexaDPConfigContabilizacaoItem *P;
        // Runs on scope exit, also when the query fails. It puts the cursor on the second row,
        // which is the first item row after the opening heading whenever any item was read. It
        // shows the grid again, clears the loading flag and refreshes the two item modules for the
        // company.
        ~TFim()
        {
            TnClientDataSet *d = P->nClientDataSet;
            d->First();
            d->Next();
            d->EnableControls();
            P->FEmExecucao = false;
            Nutildb::AtualizarDM(QStringLiteral("TVexaDMPatrimonioObjCtb"), QString(), P->FParams.pCodigoEmpresa);
            Nutildb::AtualizarDM(QStringLiteral("TVexaDCPatrimonioObjCtb"), QString(), P->FParams.pCodigoEmpresa);
        }
    } fim{this};
    ds->DisableControls();
    QString sql = QStringLiteral(
        "select PO.CODIGOESTAB, ES.APELIDOESTAB, PO.CONTACTB, PL.DESCRCONTA, PO.NUMEROITEM, PO.NUMEROADICAO, "
        "PO.CODIGOPATRIMONIOOBJCTB, P.DESCRPATRIMONIO, PO.CONTACTBENCARGO from PATRIMONIOOBJCTB PO join PATRIMONIOOBJ "
        "P on PO.CODIGOEMPRESA = P.CODIGOEMPRESA and PO.CODIGOPATRIMONIOOBJ = P.CODIGOPATRIMONIOOBJ join ESTAB ES on "
        "ES.CODIGOEMPRESA = PO.CODIGOEMPRESA and ES.CODIGOESTAB = PO.CODIGOESTAB join PLANOESPEC PL on "
        "PL.CODIGOEMPRESA = PO.CODIGOEMPRESA and PL.CONTACTB = PO.CONTACTB where PO.CODIGOEMPRESA = :pCodigoEmpresa ");
    // Each non-blank filter is trimmed and appended as an interval on its column. Blank filters
    // add nothing.
    for (const auto &[coluna, texto] : {std::pair{"PO.CODIGOESTAB", &FParams.pCodigoEstab},
                                        std::pair{"PO.CONTACTB", &FParams.pContaCtb},
                                        std::pair{"PO.CODIGOPATRIMONIOOBJCTB", &FParams.pCodigoPatrimonioObjCtb}})
        if (!texto->trimmed().isEmpty())
            sql += Nutilinclusao::FilterInterval(QLatin1String(coluna), texto->trimmed());
    // The order by branch is needed for the headings. A branch seen twice, with another branch in
    // between, would get two heading rows.
    sql += QStringLiteral(" order by PO.CODIGOESTAB, PO.CODIGOPATRIMONIOOBJCTB ");
    // -1 makes the first row read always start a heading. For example, branch 1 with items 10 and
    // 11 and branch 2 with item 12 gives: heading 1, 10, 11, heading 2, 12.
    qint64 estabAnterior = -1;
    for (TLeitorSQL r(sql, QVariantList{FParams.pCodigoEmpresa}); r.Proxima();) {
        const qint64 estab = r.Inteiro(0);
        if (estab != estabAnterior) {
            const QString titulo = QStringLiteral("       %1 - %2").arg(estab).arg(r.Texto(1));
            // Heading rows leave CodigoPatrimonioObjCtb null, which is how Salvar skips them.
            ds->Append();
            CampoItem(ds, "CodigoEstab")->SetAsLargeInt(estab);
            CampoItem(ds, "DescrEstab")->SetAsString(titulo);
            CampoItem(ds, "DescrContaCtb")->SetAsString(titulo);
            ds->Post();
            estabAnterior = estab;
        }
        ds->Append();
        CampoItem(ds, "CodigoEmpresa")->SetAsLargeInt(FParams.pCodigoEmpresa);
        CampoItem(ds, "CodigoEstab")->SetAsLargeInt(estab);
        CampoItem(ds, "ContaCtb")->SetAsLargeInt(r.Inteiro(2));
        CampoItem(ds, "DescrContaCtb")->SetAsString(QStringLiteral("%1 - %2").arg(r.Inteiro(2)).arg(r.Texto(3)));
        CampoItem(ds, "ItemAdicao")->SetAsString(QStringLiteral("%1 / %2").arg(r.Inteiro(4)).arg(r.Inteiro(5)));
        CampoItem(ds, "CodigoPatrimonioObjCtb")->SetAsLargeInt(r.Inteiro(6));
        CampoItem(ds, "DescrPatObjCtb")->SetAsString(QStringLiteral("%1 - %2").arg(r.Inteiro(6)).arg(r.Texto(7)));
        // An item without a charge account shows 0 instead of an empty cell.
        CampoItem(ds, "ContaCtbEncargo")->SetAsLargeInt(r.Nulo(8) ? 0 : r.Inteiro(8));
        CampoItem(ds, "Alterado")->SetAsInteger(0);
        ds->Post();
    }
}

void TVexaDPConfigContabilizacaoItem::ConfigurarTodos()
{
    TnClientDataSet *ds = nClientDataSet;
    // An empty or closed grid has no row to offer as the default or to change.
    if (!ds->Active() || ds->IsEmpty())
        return;
    const std::optional<QString> texto =
        Ndialogs::nInputQueryBox(QStringLiteral("CONTACTB"), QStringLiteral("Informe a conta contábil do Encargo"),
                                 QStringLiteral("Conta Contábil Encargo"),
                                 CampoItem(ds, "ContaCtbEncargo")->AsString(),
                                 QStringLiteral("Informe a conta contábil do encargo a ser utilizada"));
    // The account typed is expected as a number. A cancelled box, text that isn't a number, and 0
    // all end here silently, with nothing changed.
    if (!texto)
        return;
    bool ok = false;
    const qint64 conta = texto->trimmed().toLongLong(&ok);
    if (!ok || conta == 0)
        return;
    // A pending edit is posted first so Edit can be called on each row. The cursor's place is kept
    // and restored after the loop.
    if (ds->State() == dsEdit || ds->State() == dsInsert)
        ds->Post();
    const int linha = ds->RecNo();
    {
        TSemExibirGrade semExibir(ds);
        // Heading rows get the account and the mark too. Salvar ignores them, and EstiloLinha
        // still shows them as headings.
        for (ds->First(); !ds->Eof(); ds->Next()) {
            ds->Edit();
            CampoItem(ds, "ContaCtbEncargo")->SetAsLargeInt(conta);
            CampoItem(ds, "Alterado")->SetAsInteger(1);
            ds->Post();
        }
        ds->SetRecNo(linha);
    }
    // Set once after the loop, because the Alterado marks were already set directly in the loop.
    SetTemAlteracao(true);
}

void TVexaDPConfigContabilizacaoItem::actGravarExecute(TnAction *sender)
{
    TnDMPowerParamTab::actGravarExecute(sender);
    TnClientDataSet *ds = nClientDataSet;
    // Index 0 is "Sim". Any other answer, or an empty grid, keeps the changes pending and leaves
    // the grid as it is.
    if (Ndialogs::nMessageDlg(QStringLiteral("Tem certeza que deseja salvar este relacionamento?"),
                              TnTipoDialogo::Confirmacao, {QStringLiteral("Sim"), QStringLiteral("Não")})
            != 0
        || !ds->Active() || ds->IsEmpty()) {
        SetTemAlteracao(true);
        return;
    }
    // A value still being typed is posted so BeforePost marks it before Salvar reads the marks.
    if (ds->State() == dsEdit || ds->State() == dsInsert)
        ds->Post();
    // Saved or not, the grid shows the database afterwards.
    try {
        Salvar();
    } catch (...) {
        Carregar();
        // After the reload the error still reaches the caller, so the failure is reported.
        throw;
    }
    Carregar();
}

void TVexaDPConfigContabilizacaoItem::Salvar()
{
    TnClientDataSet *ds = nClientDataSet;
    TSemExibirGrade semExibir(ds);
    // Only the rows changed since the load; heading rows match no item.
    struct TMudanca {
        qint64 Item, Conta;
    };
    std::vector<TMudanca> mudancas;
    std::vector<qint64> itens;
    for (ds->First(); !ds->Eof(); ds->Next())
        if (CampoItem(ds, "Alterado")->AsInteger() != 0 && !CampoItem(ds, "CodigoPatrimonioObjCtb")->IsNull()) {
            // An emptied account cell is saved as 0, the value Carregar shows for an item without
            // one.
            mudancas.push_back({CampoItem(ds, "CodigoPatrimonioObjCtb")->AsLargeInt(),
                                CampoItem(ds, "ContaCtbEncargo")->IsNull() ? 0 : CampoItem(ds, "ContaCtbEncargo")->AsLargeInt()});
            itens.push_back(mudancas.back().Item);
        }
    // The transaction is opened before the items are locked, and the lock covers every changed
    // item before any update runs.
    TnTransacao transacao;
    NbloqueioBem::BloquearItens(nDMConexao(), int(FParams.pCodigoEmpresa), itens);
    for (const TMudanca &m : mudancas)
        Nutildb::ExecutarSQLDireto(QStringLiteral("update PATRIMONIOOBJCTB set CONTACTBENCARGO = :pCONTACTBENCARGO "
                                                  "where CODIGOEMPRESA = :pCodigoEmpresa and CODIGOPATRIMONIOOBJCTB = "
                                                  ":pCodigoPatrimonioObjCtb "),
                                   QVariantMap{{QStringLiteral("pCONTACTBENCARGO"), m.Conta},
                                               {QStringLiteral("pCodigoEmpresa"), FParams.pCodigoEmpresa},
                                               {QStringLiteral("pCodigoPatrimonioObjCtb"), m.Item}});
    transacao.Commit();
    // This flag is cleared only after a successful commit.
    SetTemAlteracao(false);
}

void TVexaDPConfigContabilizacaoItem::actCancelarExecute(TnAction *sender)
{
    TnDMPowerParamTab::actCancelarExecute(sender);
    TnClientDataSet *ds = nClientDataSet;
    // Reloading drops every unsaved change, since the dataset keeps no change log to undo.
    if (ds->Active() && !ds->IsEmpty())
        Carregar();
}
