/*
 * Splits one asset by value on an editable grid. ValidarDado checks the asset against the company
 * and its movements, and refuses an asset with no value. Executar loads the asset as the grid's
 * first row and sets both rows of cdsTotal to its value. Every user post goes through
 * nClientDataSetBeforePost, which validates the row and moves the "Total dos Bens" row by the
 * change in value; deletions move it back. Saving requires the grid's values, first row included,
 * to sum to the original value. It then stores each row's share in Proporcao and hands the rows to
 * VexaDesmembramento::Desmembrar.
 */
#include "VexaDPDesmembrarBem_U.h"

#include "EnErro.h"
#include "EnField.h"
#include "Kxsfuncoes_u.h"
#include "Ndialogs.h"
#include "Nmodos.h"
#include "Nutil.h"
#include "Nutildb.h"
#include "Nutilform.h"
#include "TVexaServicos.h"
#include "TnAcaoMenu.h"
#include "TnAction.h"
#include "TnClientDataSet.h"
#include "TnField.h"
#include "TnMsgTreeLista.h"
#include "TnPowerParam.h"
#include "VexaDesmembramento.h"

#include <QKeyCombination>
#include <cmath>

VEXA_REGISTRAR_PROCESSO(TVexaDPDesmembrarBem);

TVexaDPDesmembrarBem::TVexaDPDesmembrarBem(QObject *parent)
    : TnDMPowerParamTab({.Caption = QStringLiteral("Desmembramento"),
                         .Selecao = QStringLiteral("CodigoEmpresa"),
                         .Acoes = {{.Categoria = QStringLiteral("50 Utilitários\\110 Desmembramento"),
                                    .Caption = QStringLiteral("Pela Quantidade"),
                                    .Ordem = 10,
                                    .Http = true}},
                         .Parametros = {Nparametros::Empresa(&FParams.pCodigoEmpresa,
                                                             {.Invalido = QStringLiteral("Valor inválido para Codigo da Empresa")}),
                                        Nparametros::Bem(&FParams.pCodigoBem,
                                                         {.Requerido = true,
                                                          .Invalido = QStringLiteral("Valor inválido para Codigo do Bem")})},
                         .TransacaoPropria = true,
                         // The parts are typed by a user.
                         .Interativo = TnInterativo::Sempre()},
                        parent)
{
}

TVexaDPDesmembrarBem::~TVexaDPDesmembrarBem()
{
    delete cdsTotal;
}

void TVexaDPDesmembrarBem::DataModuleCreate()
{
    TnDMPowerParamTab::DataModuleCreate();
    TnClientDataSet *ds = nClientDataSet;
    // Proporcao and CodigoEmpresa stay hidden: BeforePost fills them when they are null, and the
    // save computes Proporcao.
    ds->DefinirColunas({{.Nome = QStringLiteral("CodigoBem"), .Tipo = ftLargeint,
                         .Rotulo = QStringLiteral("CodigoBem")},
                        {.Nome = QStringLiteral("Descricao"), .Tamanho = 300, .Rotulo = QStringLiteral("Descrição")},
                        {.Nome = QStringLiteral("Quantidade"), .Tipo = ftFloat, .Rotulo = QStringLiteral("Quantidade")},
                        {.Nome = QStringLiteral("Valor"), .Tipo = ftFloat, .Formato = QStringLiteral("#,##0.00")},
                        {.Nome = QStringLiteral("Proporcao"), .Tipo = ftFloat, .Visivel = false},
                        {.Nome = QStringLiteral("CodigoEmpresa"), .Tipo = ftSmallint, .Visivel = false}});
    ds->CreateDataSet();
    ds->SetLogChanges(false);
    // These hooks keep the total and the change flag up to date; rows posted while controls are
    // disabled bypass both.
    ds->BeforePost = [this](TnClientDataSet *d) { nClientDataSetBeforePost(d); };
    ds->AfterPost = [this](TnClientDataSet *d) { nClientDataSetAfterPost(d); };
    AddObjeto(QStringLiteral("nClientDataSet"), ds);

    cdsTotal = new TnClientDataSet();
    cdsTotal->setObjectName(QStringLiteral("cdsTotal"));
    cdsTotal->DefinirColunas({{.Nome = QStringLiteral("Descricao"), .Tamanho = 150,
                               .Rotulo = QStringLiteral("Descrição")},
                              {.Nome = QStringLiteral("Valor"), .Tipo = ftFloat,
                               .Formato = QStringLiteral("#,##0.00")}});
    cdsTotal->CreateDataSet();
    AddObjeto(QStringLiteral("cdsTotal"), cdsTotal);

    CaptionGrid = QStringLiteral("Desmembramento");
    SetDBGridOrdenar(false);
    SetDBGridReadOnly(false);
    SetAutoSizeScrollParam(false);
    SetActionGravar();
    SetActionCancelar();
    SetAutoSizeField(QStringLiteral("Descricao"));
    // CodigoBem is filled by BeforePost, never typed: a new row takes the asset's code.
    nDBGrid.CamposSomenteLeitura << QStringLiteral("CodigoBem");
    nDBGrid.CamposTotal = {QStringLiteral("Valor")};
    nDBGrid.AoTeclar = [this](int tecla, Qt::KeyboardModifiers m) { return nDBGridKeyDown(tecla, m); };
    // A part is a row added under the asset's; "Excluir Bem" takes one away.
    nDBGrid.PermiteInserir = true;
    nDBGrid.AcaoExcluir = QStringLiteral("miLimparValor");
    CloudDataReturn = 1;
    CloudDataSend = 2;

    TnAction *excluir = AddAction(new TnAction());
    excluir->Name = QStringLiteral("miLimparValor");
    excluir->Caption = QStringLiteral("Excluir Bem");
    excluir->Hint = QStringLiteral("Excluir Bem");
    excluir->ImageIndex = 219;
    // Shift+Delete runs the same removal as the grid's delete action named above.
    excluir->ShortCut = QKeyCombination(Qt::ShiftModifier, Qt::Key_Delete).toCombined();
    excluir->SetControlaDireito(false);
    excluir->OnExecute = [this](TnAction *) { actLimparValor(); };
}

void TVexaDPDesmembrarBem::ValidarDado()
{
    TnDMPowerParamTab::ValidarDado();
    FCodigoEmpresa = int(FParams.pCodigoEmpresa);
    FCodigoBem = FParams.pCodigoBem;
    TVexaServicos::VerificaSeBemPertenceEmpresa(FCodigoBem, FCodigoEmpresa);
    VexaDesmembramento::VerificarMovimentos(FCodigoBem);
    const TResultadoSQL r = Nutildb::ConsultarSQL(QStringLiteral("select VALOR from PATBEM where CODIGOBEM = :B"),
                                                  QVariantList{FCodigoBem});
    FValorBem = r.Linhas[0][0].toDouble();
    // The check uses the value rounded to cents, so an asset worth 0.004 counts as having no
    // value.
    if (Nutil::RoundValor(FValorBem, 2) == 0)
        throw EnErro(QStringLiteral("Não é possível desmembrar um bem sem valor!"));
}

void TVexaDPDesmembrarBem::Executar()
{
    TnDMPowerParamTab::Executar();
    TnClientDataSet *ds = nClientDataSet;
    // A re-run after a saved split unlocks the grid, which the save had made read-only.
    SetDBGridReadOnly(false);
    if (!ds->IsEmpty())
        ds->EmptyDataSet();
    if (!cdsTotal->IsEmpty())
        cdsTotal->EmptyDataSet();
    const TResultadoSQL r =
        Nutildb::ConsultarSQL(QStringLiteral("select DESCRISAO, QUANTIDADE, VALOR from PATBEM where CODIGOBEM = :B"),
                              QVariantList{FCodigoBem});
    // The asset's row is posted with controls disabled, so BeforePost skips validation and the
    // total, and AfterPost leaves the change flag unset.
    ds->DisableControls();
    ds->Append();
    ds->FieldByName(QStringLiteral("CodigoBem"))->SetAsLargeInt(FCodigoBem);
    ds->FieldByName(QStringLiteral("Descricao"))->SetAsString(r.Linhas[0][0].toString());
    // A fractional quantity is taken to the nearest whole number.
    ds->FieldByName(QStringLiteral("Quantidade"))->SetAsFloat(std::round(r.Linhas[0][1].toDouble()));
    ds->FieldByName(QStringLiteral("Valor"))->SetAsFloat(FValorBem);
    ds->FieldByName(QStringLiteral("CodigoEmpresa"))->SetAsInteger(FCodigoEmpresa);
    ds->Post();
    ds->EnableControls();
    // Both total rows start at the asset's value, because the grid already holds the asset's row.
    // The order matters: AtualizarTotal edits the last row, which must be "Total dos Bens".
    for (const char *descricao : {"Valor do Bem Original", "Total dos Bens"}) {
        cdsTotal->Append();
        cdsTotal->FieldByName(QStringLiteral("Descricao"))->SetAsString(QString::fromUtf8(descricao));
        cdsTotal->FieldByName(QStringLiteral("Valor"))->SetAsFloat(FValorBem);
        cdsTotal->Post();
    }
    SetTemAlteracao(false);
}

void TVexaDPDesmembrarBem::AtualizarTotal(double valor)
{
    // valor is a signed change added to the last row, not a new total.
    cdsTotal->Last();
    cdsTotal->Edit();
    cdsTotal->FieldByName(QStringLiteral("Valor"))
        ->SetAsFloat(cdsTotal->FieldByName(QStringLiteral("Valor"))->AsFloat() + valor);
    cdsTotal->Post();
}

void TVexaDPDesmembrarBem::nClientDataSetBeforePost(TnClientDataSet *ds)
{
    // Rows that the code posts itself, with controls disabled, skip the checks and the total.
    if (ds->ControlsDisabled())
        return;
    // The defaults are filled before the null checks, so only Descricao, Quantidade and Valor can
    // fail those checks.
    if (ds->FieldByName(QStringLiteral("Proporcao"))->IsNull())
        ds->FieldByName(QStringLiteral("Proporcao"))->SetAsFloat(0);
    if (ds->FieldByName(QStringLiteral("CodigoEmpresa"))->IsNull())
        ds->FieldByName(QStringLiteral("CodigoEmpresa"))->SetAsInteger(FCodigoEmpresa);
    if (ds->FieldByName(QStringLiteral("CodigoBem"))->IsNull())
        ds->FieldByName(QStringLiteral("CodigoBem"))->SetAsLargeInt(FCodigoBem);
    for (const char *campo : {"CodigoBem", "Descricao", "Quantidade", "Valor", "Proporcao", "CodigoEmpresa"}) {
        TnField *f = ds->FieldByName(QLatin1String(campo));
        if (f->IsNull())
            throw EnField(f->FieldName(),
                          QStringLiteral("O campo ") + f->DisplayLabel() + QStringLiteral(" não pode ser nulo"), f);
    }
    if (ds->FieldByName(QStringLiteral("Descricao"))->AsString().trimmed().isEmpty())
        throw EnField(QStringLiteral("Descricao"), QStringLiteral("Descrição não pode ser nula"));
    // Zero and negative quantities are refused.
    if (ds->FieldByName(QStringLiteral("Quantidade"))->AsFloat() <= 0)
        throw EnField(QStringLiteral("Quantidade"), QStringLiteral("Quantidade inválida"));
    const double novo = ds->FieldByName(QStringLiteral("Valor"))->AsFloat();
    // In edit only the difference is added: changing a row from 1000 to 600 moves the total by
    // -400, while an inserted row of 400 adds 400.
    AtualizarTotal(ds->State() == dsEdit ? novo - ds->FieldByName(QStringLiteral("Valor"))->OldValue().toDouble()
                                         : novo);
}

void TVexaDPDesmembrarBem::nClientDataSetAfterPost(TnClientDataSet *ds)
{
    // Only user posts mark the screen as changed.
    if (!ds->ControlsDisabled())
        SetTemAlteracao(true);
}

bool TVexaDPDesmembrarBem::nDBGridKeyDown(int tecla, Qt::KeyboardModifiers modificadores)
{
    // Other keys return false and are left to the grid.
    if (tecla != Qt::Key_Return && tecla != Qt::Key_Enter)
        return false;
    TnClientDataSet *ds = nClientDataSet;
    // The cursor counts as on the last row while inserting, or when its record number equals the
    // record count.
    const bool ultimo = ds->State() == dsInsert || ds->RecNo() == ds->RecordCount();
    // Enter in Valor on the last row of an editable grid posts the row, which runs BeforePost's
    // checks, and opens a new row for the next part.
    if (nDBGrid.ColunaAtual.compare(QStringLiteral("Valor"), Qt::CaseInsensitive) == 0 && ultimo && !nDBGrid.ReadOnly) {
        if (ds->State() == dsEdit || ds->State() == dsInsert)
            ds->Post();
        ds->Append();
        return true;
    }
    // Any other Enter moves to the neighbouring column: forward normally, backward when Shift
    // alone is held. The keypad flag is masked so the keypad's Enter acts like the main one.
    Kxsfuncoes_u::SetarFocoColunaGrid(nDBGrid, nDBGrid.ColunaAtual,
                                      (modificadores & ~Qt::KeypadModifier) != Qt::ShiftModifier);
    return true;
}

void TVexaDPDesmembrarBem::actLimparValor()
{
    TnClientDataSet *ds = nClientDataSet;
    // The first row is the asset itself and is never removed; a read-only grid, as left after a
    // save, removes nothing.
    if (!ds->Active() || ds->IsEmpty() || nDBGrid.ReadOnly || ds->RecNo() == 1)
        return;
    // A row still being edited or inserted was never posted, so the total never counted its
    // current value; cancelling it is enough.
    if (ds->State() == dsEdit || ds->State() == dsInsert) {
        ds->Cancel();
        return;
    }
    // The posted value leaves the total before the row is deleted.
    AtualizarTotal(-ds->FieldByName(QStringLiteral("Valor"))->AsFloat());
    ds->Delete();
    SetTemAlteracao(true);
}

// Each row, the asset's first, becomes a line of description, quantity and value; Proporcao is not
// carried. The walk leaves the cursor on the first row.
std::vector<TLinhaDesmembramento> TVexaDPDesmembrarBem::Linhas() const
{
    std::vector<TLinhaDesmembramento> linhas;
    TnClientDataSet *ds = nClientDataSet;
    ds->DisableControls();
    for (ds->First(); !ds->Eof(); ds->Next())
        linhas.push_back({ds->FieldByName(QStringLiteral("Descricao"))->AsString(),
                          ds->FieldByName(QStringLiteral("Quantidade"))->AsFloat(),
                          ds->FieldByName(QStringLiteral("Valor"))->AsFloat()});
    ds->First();
    ds->EnableControls();
    return linhas;
}

void TVexaDPDesmembrarBem::actGravarExecute(TnAction *sender)
{
    // The flag is read before the base save so it can be restored when nothing is split below.
    const bool pendente = TemAlteracao();
    TnDMPowerParamTab::actGravarExecute(sender);
    // Closing the dialog goes on.
    if (Ndialogs::nMessageDlgAviso(QStringLiteral("Tem certeza que deseja desmembrar o Bem? Lembre-se que o processo é "
                                                  "irreversivel sem um Backup da base."),
                                   TnTipoDialogo::Confirmacao, {QStringLiteral("Sim"), QStringLiteral("Não")}) == 1)
        throw EnErro(QStringLiteral("Cancelado pelo Usuário!"));
    TnClientDataSet *ds = nClientDataSet;
    // A row added and left empty is no part; one typed and not left yet is.
    if (ds->State() == dsInsert && !ds->Modified())
        ds->Cancel();
    // Outside the cloud, a grid that holds only the asset's row, counting a row still being
    // inserted, has nothing to split. In the cloud this return is never taken.
    if (!Nmodos::EhCloud() && (!ds->Active() || ds->RecordCount() + (ds->State() == dsInsert ? 1 : 0) <= 1)) {
        // Nothing is stored: the edits still wait.
        SetTemAlteracao(pendente);
        return;
    }
    // Posting any open edit here runs BeforePost, so that value reaches the total and the rows
    // read next.
    ds->CheckBrowseMode();
    const std::vector<TLinhaDesmembramento> linhas = Linhas();
    double total = 0;
    for (const TLinhaDesmembramento &l : linhas)
        total += l.Valor;
    // The rows, the asset's row included, must sum to the original value in cents. For an asset of
    // 1000, editing its row to 600 and adding a row of 400 passes; 600 and 399.99 is refused.
    if (Nutil::RoundValor(total, 2) != Nutil::RoundValor(FValorBem, 2))
        throw EnErro(QStringLiteral("O valor total dos bens deve ser igual ao valor do bem original"));
    ds->DisableControls();
    for (ds->First(); !ds->Eof(); ds->Next()) {
        ds->Edit();
        // Each share is the row's value over the original, so 600 of 1000 gives 0.6. These rows
        // are posted with controls disabled, so neither the total nor the flag changes.
        ds->FieldByName(QStringLiteral("Proporcao"))
            ->SetAsFloat(ds->FieldByName(QStringLiteral("Valor"))->AsFloat() / FValorBem);
        ds->Post();
    }
    ds->First();
    ds->EnableControls();
    // linhas was read before the shares were written and carries only description, quantity and
    // value.
    VexaDesmembramento::Desmembrar(FCodigoBem, linhas);
    SetTemAlteracao(false);
    // Once the grid is read-only, actLimparValor and the Enter key do nothing until Executar
    // unlocks it.
    SetDBGridReadOnly(true);
    Nutildb::AtualizarDM(QStringLiteral("TVexaDMPatBem"));
    // After the commit, on every path.
    const QString sucesso =
        QStringLiteral("Desmembramento realizado com sucesso!\n") + TVexaServicos::IdentificacaoBem(FCodigoBem);
    if (Nmodos::EhCloud() || Nmodos::SemDialogos())
        Ndialogs::nShowMessageConclusion(sucesso);
    else
        Ndialogs::nShowMessage(sucesso);
}

void TVexaDPDesmembrarBem::actCancelarExecute(TnAction *sender)
{
    TnDMPowerParamTab::actCancelarExecute(sender);
    // The base cancel runs first. Any open row edit is then dropped, and Executar reloads the
    // asset from the database, discarding every typed part and resetting both totals.
    if (nClientDataSet->State() == dsEdit || nClientDataSet->State() == dsInsert)
        nClientDataSet->Cancel();
    Executar();
}
