/*
 * Merges several listed fixed-asset items into one new item. The user sets the new item's
 * parameters and lists the source items in the grid, one row each with the value it still carries.
 * Every posted row is checked with VexaAglutinacaoItens::RecusaEncargo and removed if refused, and
 * cdsResumo keeps the count and sum of the rows. ValidarDado checks the date against the fiscal
 * year and the user's limits, and checks the account, cost centre and physical location against
 * their plans. Gravar asks for confirmation, passes the parameters, the sum and the listed codes
 * to VexaAglutinacaoItens::Aglutinar, then clears the list and refreshes the item modules.
 */
#include "VexaDPAglutinarPatObjCtb_U.h"

#include "Abort.h"
#include "EnErro.h"
#include "EnParam.h"
#include "Kxsfuncoes_u.h"
#include "Ndialogs.h"
#include "Nutil.h"
#include "Nutildb.h"
#include "Nutilform.h"
#include "TLeitorSQL.h"
#include "TResultadoSQL.h"
#include "TnAction.h"
#include "TnClientDataSet.h"
#include "TnDMControleEstab.h"
#include "TnDMControleUsuario.h"
#include "TnField.h"
#include "TnMsgTreeLista.h"
#include "TnPowerParam.h"
#include "TnSelecao.h"
#include "VexaAglutinacaoItens.h"

#include <QSet>
#include <tuple>
#include <memory>

// Registers the process under its class name, which is how the screenshot opens it.
VEXA_REGISTRAR_PROCESSO(TVexaDPAglutinarPatObjCtb);

namespace {

// The value of an item that a merge writes off: what its write-offs left.
const QString VALOR_DISPONIVEL = QStringLiteral(
    "C.VALORPATRIMONIO - coalesce((select cast(sum(B.VALORBAIXA) as numeric(15,2)) from PATRIMONIOOBJBAIXA B where "
    "B.CODIGOEMPRESA = C.CODIGOEMPRESA and B.CODIGOPATRIMONIOOBJCTB = C.CODIGOPATRIMONIOOBJCTB), 0)");

// Blank or whitespace-only text gives a null, so an unfilled optional field is passed as null
// rather than 0. Otherwise toLongLong is used, which gives 0 for text that isn't a number; " 1234
// " gives 1234.
QVariant InteiroOuNulo(const QString &texto)
{
    const QString t = texto.trimmed();
    return t.isEmpty() ? QVariant() : QVariant(t.toLongLong());
}

} // namespace

// Parameters are bound by address to FParams, which ValidarDado and Gravar read. The cost centre
// and physical location are required only while UsaNaEmpresa reports the company's setting on, and
// DACON starts at choice 1.
TVexaDPAglutinarPatObjCtb::TVexaDPAglutinarPatObjCtb(QObject *parent)
    : TnDMPowerParamTab(
          {.Caption = QStringLiteral("Aglutinar Item"),
           .Selecao = QStringLiteral("CodigoEmpresa;CodigoEstab"),
           .Acoes = {{.Categoria = QStringLiteral("80 Antigo Patrimonial\\20 Movimentos\\30 Aglutinações"),
                      .Caption = QStringLiteral("Aglutinar Item"),
                      .Ordem = 10}},
           .Parametros = {Nparametros::Empresa(&FParams.pCodigoEmpresa, {.Requerido = false}),
                          Nparametros::Codigo(&FParams.pCodigoEstab, {.Alias = QStringLiteral("pCodigoEstab"),
                                                                      .Dicionario = QStringLiteral("CODIGOESTAB")}),
                          Nparametros::Data(&FParams.pDataLctoPat, {.Alias = QStringLiteral("pDataLctoPat"),
                                                                    .Caption = QStringLiteral("Data da Aglutinação")}),
                          Nparametros::Codigo(&FParams.pContaCtb, {.Alias = QStringLiteral("pContaCtb"),
                                                                   .Requerido = true,
                                                                   .Dicionario = QStringLiteral("CONTACTBIMOB"),
                                                                   .RestricaoLookup = QStringLiteral("TIPOCONTA = 2")}),
                          Nparametros::Codigo(&FParams.pCodigoCentroCusto,
                                              {.Alias = QStringLiteral("pCodigoCentroCusto"),
                                               .RequeridoQuando = {QStringLiteral("a empresa utiliza centro de custo"),
                                                                   [this] { return UsaNaEmpresa("UtilCentroCusto"); }},
                                               .Dicionario = QStringLiteral("CODIGOCENTROCUSTO"),
                                               .RestricaoLookup = QStringLiteral("TIPOCENTROCUSTO = 2")}),
                          Nparametros::Codigo(&FParams.pCodigoLocalFisico,
                                              {.Alias = QStringLiteral("pCodigoLocalFisico"),
                                               .RequeridoQuando = {QStringLiteral("a empresa utiliza local físico"),
                                                                   [this] { return UsaNaEmpresa("UtilLocalFisico"); }},
                                               .Dicionario = QStringLiteral("CODIGOLOCALFISICO"),
                                               .RestricaoLookup = QStringLiteral("TIPOLOCALFISICO = 2")}),
                          Nparametros::Codigo(&FParams.pCodigoPessoa, {.Alias = QStringLiteral("pCodigoPessoa"),
                                                                       .Caption = QStringLiteral("Fornecedor"),
                                                                       .Dicionario = QStringLiteral("CODIGOPESSOA")}),
                          Nparametros::Inteiro(&FParams.pNumeroNF, {.Alias = QStringLiteral("pNumeroNF"),
                                                                    .Caption = QStringLiteral("Número NF"),
                                                                    .Dicionario = QStringLiteral("DICNUMERICO")}),
                          Nparametros::Escolha(&FParams.pDACONCredito,
                                               {.Alias = QStringLiteral("pDACONCredito"),
                                                .Caption = QStringLiteral("DACON"),
                                                .Requerido = true,
                                                .Lista = QStringLiteral(
                                                    "Não Utiliza=1;12 Meses=2;24 Meses=3;48 meses=4;Lei 11.529/2007 - "
                                                    "Integral=5;Depreciação=6"),
                                                .Padrao = QStringLiteral("1")}),
                          Nparametros::Inteiro(&FParams.pNumeroChap, {.Alias = QStringLiteral("pNumeroChap"),
                                                                      .Caption = QStringLiteral("Número da Chapeira"),
                                                                      .Dicionario = QStringLiteral("DICNUMERICO")}),
                          Nparametros::Data(&FParams.pDataGarantia, {.Alias = QStringLiteral("pDataGarantia"),
                                                                     .Caption = QStringLiteral("Data da Garantia")}),
                          Nparametros::Memo(&FParams.pDescricao, {.Alias = QStringLiteral("pDescricao"),
                                                                  .Caption = QStringLiteral("Descrição"),
                                                                  .Dicionario = QStringLiteral("DICMEMO")})},
           .ExibirMensagens = true,
           .TransacaoPropria = true,
           // The items are listed by a user.
           .Interativo = TnInterativo::Sempre()},
          parent)
{
}

void TVexaDPAglutinarPatObjCtb::DataModuleCreate()
{
    TnDMPowerParamTab::DataModuleCreate();
    TnClientDataSet *ds = nClientDataSet;
    ds->DefinirColunas({{.Nome = QStringLiteral("CodigoEmpresa"), .Tipo = ftInteger, .Visivel = false},
                        {.Nome = QStringLiteral("CodigoPatrimonioObjCtb"), .Tipo = ftLargeint,
                         .Rotulo = QStringLiteral("Item")},
                        {.Nome = QStringLiteral("ValorPatrimonio"), .Tipo = ftFloat,
                         .Rotulo = QStringLiteral("Valor Patrimônio"), .Formato = QStringLiteral("#,##0.00")}});
    ds->CreateDataSet();
    ds->SetLogChanges(false);
    // A row names an item: one with a value alone is refused, naming the column.
    ds->FieldByName(QStringLiteral("CodigoPatrimonioObjCtb"))->Required = true;
    // New rows take the company from the parameter as currently shown, so the value lookup and the
    // charge check query that company.
    ds->OnNewRecord = [this](TnClientDataSet *d) { d->FieldByName(QStringLiteral("CodigoEmpresa"))->SetAsInteger(Empresa()); };
    // AposGravarLinha may delete the row just posted and raise.
    ds->AfterPost = [this](TnClientDataSet *d) { AposGravarLinha(d); };
    ds->AfterDelete = [this](TnClientDataSet *) {
        SetTemAlteracao(true);
        CalcularResumo();
    };
    // An edit only marks the form changed; the summary is recomputed when the row is posted.
    ds->AfterEdit = [this](TnClientDataSet *) { SetTemAlteracao(true); };
    // The item chosen or typed brings its value while the row has none.
    ds->FieldByName(QStringLiteral("CodigoPatrimonioObjCtb"))->OnChange = [this](TnField *) { AoEntrarValor(); };
    CaptionGrid = QStringLiteral("Aglutinar Item");
    SetDBGridReadOnly(false);
    // Items are typed in, one row each; "Deletar" takes one away.
    nDBGrid.PermiteInserir = true;
    nDBGrid.AcaoExcluir = QStringLiteral("actDeletarObjeto");
    SetDBGridOrdenar(false);
    SetPesquisa(true);
    SetActionGravar();
    SetActionCancelar();
    // Enter moves to the next column (Shift+Enter to the previous one).
    nDBGrid.AoTeclar = [this](int tecla, Qt::KeyboardModifiers m) {
        if (tecla != Qt::Key_Return && tecla != Qt::Key_Enter)
            return false;
        // The keypad flag is masked out so keypad Enter acts like Return. Shift alone goes back,
        // and any other modifiers move forward like plain Enter. Other keys return false and are
        // left to the grid.
        Kxsfuncoes_u::SetarFocoColunaGrid(nDBGrid, nDBGrid.ColunaAtual, (m & ~Qt::KeypadModifier) != Qt::ShiftModifier);
        return true;
    };

    // The summary gets one blank row here and keeps it, since CalcularResumo edits its first row
    // without checking for one. AddObjeto publishes it under its name and the lower grid shows it.
    cdsResumo = new TnClientDataSet(this);
    cdsResumo->setObjectName(QStringLiteral("cdsResumo"));
    cdsResumo->DefinirColunas({{.Nome = QStringLiteral("Quantidade"), .Tipo = ftInteger},
                               {.Nome = QStringLiteral("Somatorio"), .Tipo = ftFloat,
                                .Rotulo = QStringLiteral("Somatório"), .Formato = QStringLiteral("#,##0.00")}});
    cdsResumo->CreateDataSet();
    cdsResumo->Append();
    cdsResumo->Post();
    AddObjeto(QStringLiteral("cdsResumo"), cdsResumo);
    nDBGridResumo.DataSet = cdsResumo;
    // Both actions come from one table of name, caption, hint, image index and method, with rights
    // control off. "Deletar" is the grid's delete action named above.
    for (const auto &[nome, caption, hint, imagem, passo] :
         {std::tuple{"actDeletarObjeto", "Deletar", "Deletar Item", 6, &TVexaDPAglutinarPatObjCtb::actDeletarObjeto},
          std::tuple{"actAdicionarObjetos", "Adicionar itens de uma conta contábil", "Adicionar itens de uma conta contábil",
                     106, &TVexaDPAglutinarPatObjCtb::actAdicionarObjetos}}) {
        TnAction *a = AddAction(new TnAction());
        a->Name = QLatin1String(nome);
        a->Caption = QString::fromUtf8(caption);
        a->Hint = QString::fromUtf8(hint);
        a->ImageIndex = imagem;
        a->SetControlaDireito(false);
        void (TVexaDPAglutinarPatObjCtb::*metodo)() = passo;
        // The lambda captures the member pointer by value, so it stays valid after the loop's
        // temporary list ends, and calls that method on this module.
        a->OnExecute = [this, metodo](TnAction *) { (this->*metodo)(); };
    }
}

int TVexaDPAglutinarPatObjCtb::Empresa() const
{
    // Reads the company through ValorAtual, while ValidarDado and Gravar read FParams directly.
    return int(ValorAtual(&FParams.pCodigoEmpresa));
}

// The setting of the active company's first branch.
bool TVexaDPAglutinarPatObjCtb::UsaNaEmpresa(const char *uso) const
{
    // The active company comes from gCodigoEmpresaAtiva, with the parameter's company passed as
    // the default for missing or non-numeric text.
    const int ativa = int(Nutil::StrToIntDef(ExternalVar(QStringLiteral("gCodigoEmpresaAtiva")), Empresa()));
    return ControleEstab().AsBoolean(ativa, 1, QLatin1String(uso));
}

// Required by the declaration's rules while enabled here.
void TVexaDPAglutinarPatObjCtb::AtualizarParametrosEmpresa()
{
    for (const auto &[alias, uso] : {std::pair{"pCodigoCentroCusto", "UtilCentroCusto"},
                                     std::pair{"pCodigoLocalFisico", "UtilLocalFisico"}})
        Param(QLatin1String(alias))->SetEnabled(UsaNaEmpresa(uso));
}

void TVexaDPAglutinarPatObjCtb::DepoisConfigurar(QObject *form)
{
    TnDMPowerParamTab::DepoisConfigurar(form);
    // Enablement follows the company once the form is set up.
    AtualizarParametrosEmpresa();
}

void TVexaDPAglutinarPatObjCtb::ValidarDado()
{
    // Enablement is refreshed before base validation, so the required checks on cost centre and
    // location follow the company now chosen.
    AtualizarParametrosEmpresa();
    TnDMPowerParamTab::ValidarDado();
    const int empresa = int(FParams.pCodigoEmpresa);
    const QDate data = FParams.pDataLctoPat;
    TnDMControleEstab &estab = ControleEstab();
    // The date must lie within branch 1's fiscal year, both ends included; otherwise the error
    // points at the date.
    if (data < estab.AsDateTime(empresa, 1, QStringLiteral("DataInicialExerc"))
        || data > estab.AsDateTime(empresa, 1, QStringLiteral("DataFinalExerc")))
        throw EnParam(QStringLiteral("pDataLctoPat"),
                      QStringLiteral("Data de aglutinação fora do exercício social da empresa!"));
    // An empty text means the user has no limit for that date; otherwise the text is appended to
    // the message.
    const QString limite = ControleUsuario().VerificarLimiteUsuarioLctoPat(empresa, 1, data, data, false);
    if (!limite.isEmpty())
        throw EnErro(QStringLiteral("Data de aglutinação inválida pois este usuário é limitado no módulo Patrimônio.")
                     + limite);
    // Linhas.value(0) gives an empty list for an unknown account, so both values read as null and
    // the first check refuses it. CONTAIMOB must be set and not "0", and TIPOCONTA must be set and
    // not "1".
    const QVariantList conta =
        Nutildb::ConsultarSQL(QStringLiteral("select CONTAIMOB, TIPOCONTA from PLANOESPEC where CODIGOEMPRESA = :E and "
                                             "CONTACTB = :C"),
                              {empresa, FParams.pContaCtb})
            .Linhas.value(0);
    const QString imob = conta.value(0).toString().trimmed();
    if (imob.isEmpty() || imob == QLatin1String("0"))
        throw EnParam(QStringLiteral("pContaCtb"), QStringLiteral("A conta contábil deve ser uma conta patrimonial!"));
    if (conta.value(1).isNull() || conta.value(1).toString().trimmed() == QLatin1String("1"))
        throw EnParam(QStringLiteral("pContaCtb"), QStringLiteral("A conta contábil não deve ser sintética!"));
    // Cost centre and physical location are checked the same way, each only when branch 1 of the
    // company uses it.
    const struct {
        const char *Uso, *Tabela, *Coluna, *Alias, *Mensagem;
        qint64 Codigo;
    } planos[] = {{"UtilCentroCusto", "CENTROCUSTO", "CODIGOCENTROCUSTO", "pCodigoCentroCusto",
                   "O Centro de Custo não pode ser Sintético!", FParams.pCodigoCentroCusto},
                  {"UtilLocalFisico", "LOCALFISICO", "CODIGOLOCALFISICO", "pCodigoLocalFisico",
                   "O Local Físico não pode ser Sintético!", FParams.pCodigoLocalFisico}};
    for (const auto &p : planos) {
        if (!estab.AsBoolean(empresa, 1, QLatin1String(p.Uso)))
            continue;
        const QString coluna = QLatin1String(p.Coluna);
        // mid(6) drops the six letters CODIGO, so CODIGOCENTROCUSTO gives "select TIPOCENTROCUSTO
        // from CENTROCUSTO where CODIGOEMPRESA = :E and CODIGOCENTROCUSTO = :C". The location row
        // builds TIPOLOCALFISICO the same way.
        const QVariant tipo = Nutildb::ConsultarSQL(QStringLiteral("select TIPO%1 from %2 where CODIGOEMPRESA = :E and "
                                                                   "%3 = :C")
                                                        .arg(coluna.mid(6), QLatin1String(p.Tabela), coluna),
                                                    {empresa, p.Codigo})
                                  .Linhas.value(0)
                                  .value(0);
        // A code with no row reads as null and is refused like a type 1 entry.
        if (tipo.isNull() || tipo.toString().trimmed() == QLatin1String("1"))
            throw EnParam(QLatin1String(p.Alias), QString::fromUtf8(p.Mensagem));
    }
}

void TVexaDPAglutinarPatObjCtb::Executar()
{
    // After the base run the list is emptied, the change flag cleared and the summary zeroed.
    // Gravar calls this again after a merge.
    TnDMPowerParamTab::Executar();
    if (!nClientDataSet->IsEmpty())
        nClientDataSet->EmptyDataSet();
    SetTemAlteracao(false);
    CalcularResumo();
}

void TVexaDPAglutinarPatObjCtb::CalcularResumo()
{
    // A cloned cursor walks the rows so the grid's current row doesn't move. Rows of 1,200.00 and
    // 800.00 give 2 and 2,000.00, and an empty list gives 0 and 0.00. This sum becomes the new
    // item's value.
    TnClientDataSet copia;
    copia.CloneCursor(nClientDataSet, true);
    int quantidade = 0;
    double soma = 0;
    for (copia.First(); !copia.Eof(); copia.Next()) {
        ++quantidade;
        soma += copia.FieldByName(QStringLiteral("ValorPatrimonio"))->AsFloat();
    }
    cdsResumo->First();
    cdsResumo->Edit();
    cdsResumo->FieldByName(QStringLiteral("Quantidade"))->SetAsInteger(quantidade);
    cdsResumo->FieldByName(QStringLiteral("Somatorio"))->SetAsFloat(soma);
    cdsResumo->Post();
}

void TVexaDPAglutinarPatObjCtb::AoEntrarValor()
{
    TnClientDataSet *ds = nClientDataSet;
    TnField *valor = ds->FieldByName(QStringLiteral("ValorPatrimonio"));
    TnField *item = ds->FieldByName(QStringLiteral("CodigoPatrimonioObjCtb"));
    // Only an empty value on a row being edited or inserted that already names an item is filled,
    // so a typed value stays.
    if ((ds->State() != dsEdit && ds->State() != dsInsert) || !valor->IsNull() || item->IsNull())
        return;
    // The value is VALOR_DISPONIVEL, with write-offs of any date subtracted. An unknown item
    // returns no row and the value stays empty.
    const TResultadoSQL r = Nutildb::ConsultarSQL(
        QStringLiteral("select ") + VALOR_DISPONIVEL
            + QStringLiteral(" from PATRIMONIOOBJCTB C where C.CODIGOEMPRESA = :E and C.CODIGOPATRIMONIOOBJCTB = :I"),
        {Empresa(), item->AsLargeInt()});
    if (!r.Linhas.isEmpty())
        valor->SetAsFloat(r.Linhas[0][0].toDouble());
}

void TVexaDPAglutinarPatObjCtb::AposGravarLinha(TnClientDataSet *ds)
{
    // The form is marked changed even if the row is then refused.
    SetTemAlteracao(true);
    const QString recusa = VexaAglutinacaoItens::RecusaEncargo(
        Empresa(), ds->FieldByName(QStringLiteral("CodigoPatrimonioObjCtb"))->AsLargeInt());
    // A refused row is deleted before raising, so it doesn't stay listed. Raising skips the
    // summary update below, and the error is tied to the merge date parameter.
    if (!recusa.isEmpty()) {
        ds->Delete();
        // The row is gone; the reason stays in the form's messages after the box closes.
        GetMsgTreeLista()->MsgTree(ntMsgAviso, recusa);
        throw EnParam(QStringLiteral("pDataLctoPat"), recusa);
    }
    CalcularResumo();
}

void TVexaDPAglutinarPatObjCtb::actDeletarObjeto()
{
    // Deletes the grid's current row, if any; the summary is recomputed either way.
    if (!nClientDataSet->IsEmpty())
        nClientDataSet->Delete();
    CalcularResumo();
}

void TVexaDPAglutinarPatObjCtb::actAdicionarObjetos()
{
    // Offers only accounts with CONTAIMOB '1' and TIPOCONTA other than 1, sorted by
    // classification. A cancelled choice returns without change.
    const std::unique_ptr<TnClientDataSet> contas(Nutildb::ExecutarSQL(
        QStringLiteral("select CONTACTB ,DESCRCONTA ,CLASSIFCONTA from PLANOESPEC where CODIGOEMPRESA = :pCodigoEmpresa "
                       "and CONTAIMOB = '1' and TIPOCONTA <> 1 order by CLASSIFCONTA "),
        {Empresa()}));
    if (!Ndialogs::nEscolherRegistro(
            contas.get(),
            QStringLiteral("Escolha uma conta contábil para adicionar todos os itens dela na aglutinação:"),
            QStringLiteral("Adicionar"),
            {{QStringLiteral("CONTACTB"), QStringLiteral("Conta Ctb"), 10},
             {QStringLiteral("DESCRCONTA"), QStringLiteral("Descrição"), 50},
             {QStringLiteral("CLASSIFCONTA"), QStringLiteral("Classificação"), 30}},
            QStringLiteral("CLASSIFCONTA;CONTACTB"), 600, 400))
        return;
    // The chosen account is read from the current row of the list after the choice.
    const qint64 conta = contas->FieldByName(QStringLiteral("CONTACTB"))->AsLargeInt();
    // Only a result of 0 goes on to add the items.
    if (Ndialogs::nMessageDlg(QStringLiteral("Deseja realmente adicionar todos os itens da conta contábil ")
                                  + QString::number(conta) + QStringLiteral("?"),
                              TnTipoDialogo::Confirmacao, {QStringLiteral("Sim"), QStringLiteral("Não")})
        != 0)
        return;
    AdicionarItensConta(conta);
}

void TVexaDPAglutinarPatObjCtb::AdicionarItensConta(qint64 contaCtb)
{
    // The date comes from the parameter as shown on the form, not from FParams.
    const QDate data = Param(QStringLiteral("pDataLctoPat"))->AsDate();
    struct TCandidato {
        qint64 Codigo;
        double Disponivel;
    };
    // Candidates are the account's items launched on or before the merge date, with no entry in
    // PATRIMONIOENCCTB and not fully written off, in code order. Each brings VALOR_DISPONIVEL,
    // which subtracts write-offs of any date.
    QList<TCandidato> candidatos;
    // Fully written off: its write-offs up to the merge date take its whole value.
    for (TLeitorSQL r(QStringLiteral("select C.CODIGOPATRIMONIOOBJCTB, ") + VALOR_DISPONIVEL
                          + QStringLiteral(
                              " from PATRIMONIOOBJCTB C where C.CODIGOEMPRESA = :pCodigoEmpresa and C.CONTACTB = "
                              ":pContaCtb and C.DATALCTOPAT <= :pDataTransf and not exists (select 1 from "
                              "PATRIMONIOENCCTB E where E.CODIGOEMPRESA = C.CODIGOEMPRESA and E.CODIGOPATRIMONIOOBJCTB = "
                              "C.CODIGOPATRIMONIOOBJCTB) and C.VALORPATRIMONIO <> coalesce((select "
                              "cast(sum(B.VALORBAIXA) as numeric(15,2)) from PATRIMONIOOBJBAIXA B where "
                              "B.CODIGOEMPRESA = C.CODIGOEMPRESA and B.CODIGOPATRIMONIOOBJCTB = "
                              "C.CODIGOPATRIMONIOOBJCTB and B.DATABAIXA <= :pDataTransf), 0) order by "
                              "C.CODIGOPATRIMONIOOBJCTB"),
                      QVariantMap{{QStringLiteral("pCodigoEmpresa"), Empresa()},
                                  {QStringLiteral("pContaCtb"), contaCtb},
                                  {QStringLiteral("pDataTransf"), data}});
         r.Proxima();)
        candidatos.append({r.Inteiro(0), r.Real(1)});
    TnClientDataSet *ds = nClientDataSet;
    // Codes already listed are collected first, so an item already in the grid is skipped rather
    // than listed twice.
    QSet<qint64> listados;
    for (ds->First(); !ds->Eof(); ds->Next())
        listados.insert(ds->FieldByName(QStringLiteral("CodigoPatrimonioObjCtb"))->AsLargeInt());
    for (const TCandidato &c : candidatos) {
        if (listados.contains(c.Codigo))
            continue;
        // Each Post runs AposGravarLinha, so an item with a refused charge is deleted and its
        // exception stops the loop, keeping the items added before it.
        ds->Append();
        ds->FieldByName(QStringLiteral("CodigoPatrimonioObjCtb"))->SetAsLargeInt(c.Codigo);
        ds->FieldByName(QStringLiteral("ValorPatrimonio"))->SetAsFloat(c.Disponivel);
        ds->Post();
    }
    // The walk and the appends moved the cursor; it returns to the first row.
    ds->First();
    CalcularResumo();
}

std::vector<qint64> TVexaDPAglutinarPatObjCtb::Fontes() const
{
    // Codes come in list order through a cloned cursor, leaving the grid's row in place.
    std::vector<qint64> fontes;
    TnClientDataSet copia;
    copia.CloneCursor(nClientDataSet, true);
    for (copia.First(); !copia.Eof(); copia.Next())
        fontes.push_back(copia.FieldByName(QStringLiteral("CodigoPatrimonioObjCtb"))->AsLargeInt());
    return fontes;
}

void TVexaDPAglutinarPatObjCtb::actGravarExecute(TnAction *sender)
{
    TnDMPowerParamTab::actGravarExecute(sender);
    TnClientDataSet *ds = nClientDataSet;
    // A row added and left empty is dropped, as the grid drops it.
    ds->CheckBrowseMode();
    // An empty list is refused before the confirmation is asked.
    if (ds->IsEmpty())
        throw EnErro(QStringLiteral("Nenhum item foi selecionado para a aglutinação!"));
    if (Ndialogs::nMessageDlg(QStringLiteral("Deseja realmente aglutinar estes patrimonios? Todos os patrimonios "
                                             "listados serão baixados completamente!"),
                              TnTipoDialogo::Confirmacao, {QStringLiteral("Sim"), QStringLiteral("Não")})
        != 0)
        return;
    VexaAglutinacaoItens::TNovoItem n;
    n.Empresa = int(FParams.pCodigoEmpresa);
    n.Estab = int(FParams.pCodigoEstab);
    n.Data = FParams.pDataLctoPat;
    n.ContaCtb = FParams.pContaCtb;
    TnDMControleEstab &estab = ControleEstab();
    // Cost centre and physical location are passed only when branch 1 of the company uses them;
    // otherwise those fields of n keep their defaults.
    if (estab.AsBoolean(n.Empresa, 1, QStringLiteral("UtilCentroCusto")))
        n.CentroCusto = FParams.pCodigoCentroCusto;
    if (estab.AsBoolean(n.Empresa, 1, QStringLiteral("UtilLocalFisico")))
        n.LocalFisico = FParams.pCodigoLocalFisico;
    // Supplier, invoice and pNumeroChap go through InteiroOuNulo, so blank ones are passed as
    // null.
    n.Pessoa = InteiroOuNulo(FParams.pCodigoPessoa);
    n.NumeroNF = InteiroOuNulo(FParams.pNumeroNF);
    n.NumeroChap = InteiroOuNulo(FParams.pNumeroChap);
    n.DaconCredito = FParams.pDACONCredito;
    n.DataGarantia = FParams.pDataGarantia;
    n.Descricao = FParams.pDescricao;
    // The new item's value is the summary's sum, such as 2,000.00 for rows of 1,200.00 and 800.00.
    n.Valor = cdsResumo->FieldByName(QStringLiteral("Somatorio"))->AsFloat();
    // The change flag is cleared on failure too, and the exception passes on unchanged. The list
    // keeps its rows, since Executar isn't reached.
    try {
        FCodigoItemAglutinado = VexaAglutinacaoItens::Aglutinar(n, Fontes());
    } catch (...) {
        SetTemAlteracao(false);
        throw;
    }
    SetTemAlteracao(false);
    // On success the list is cleared, then the six item modules are refreshed for the company.
    Executar();
    for (const char *classe : {"TVexaDMPatrimonioObjCtb", "TVexaDCPatrimonioObjCtb", "TVexaDMPatrimonioObjCCusto",
                               "TVexaDCPatrimonioObjCCusto", "TVexaDMPatrimonioObjLFisico", "TVexaDCPatrimonioObjLFisico"})
        Nutildb::AtualizarDM(QLatin1String(classe), QString(), n.Empresa);
    // The message shows the code Aglutinar returned for the new item.
    Ndialogs::nShowMessageConclusion(QStringLiteral("Aglutinação realizada com Sucesso!\nItem número lançamento: ")
                                     + QString::number(FCodigoItemAglutinado));
}

void TVexaDPAglutinarPatObjCtb::actCancelarExecute(TnAction *sender)
{
    // An open edit or insert is discarded. Only when an action triggered the cancel (sender not
    // null) is the list cleared, and the change flag is cleared in both cases.
    TnDMPowerParamTab::actCancelarExecute(sender);
    if (nClientDataSet->State() == dsEdit || nClientDataSet->State() == dsInsert)
        nClientDataSet->Cancel();
    if (sender)
        Executar();
    SetTemAlteracao(false);
}
