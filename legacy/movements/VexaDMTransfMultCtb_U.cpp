/*
 * Holds the split of one item over several ledger accounts in memory: the main dataset keeps one
 * row per destination account, cdsResumo a single row with what is still unassigned, and
 * cdsDadosObj the item read from PATRIMONIOOBJCTB for the header text. The caller sets the company
 * before the item, since the item query uses it, then the totals and the summary row. Each post or
 * delete of a split row recomputes the remainder in whole cents, rewrites cdsResumo and emits
 * RestanteAlterado, and a post that leaves nothing closes the form when a close hook is set. Empty
 * quantity or value cells are proposed from the remainder, and confirming runs ValidarDivisao
 * after the base confirmation.
 */
#include "VexaDMTransfMultCtb_U.h"

#include "EnErro.h"
#include "Nutil.h"
#include "Nutildb.h"
#include "TResultadoSQL.h"
#include "TVexaDMTransfMult.h"
#include "TnClientDataSet.h"
#include "TnField.h"
#include "VexaMovimentoItem.h"

#include <algorithm>
#include <cmath>

// Both side datasets get their columns and are created here, so cdsResumo and cdsDadosObj can be
// filled as soon as the module exists. Quantity and value both call Propor when the user enters
// them.
TVexaDMTransfMultCtb::TVexaDMTransfMultCtb(QObject *parent)
    : TnDMTabela({.Caption = QStringLiteral("Transferências Múltiplas"),
                  .TipoForm = ntfConGrid,
                  .Form = QStringLiteral("TVexaFMTransfMultCtb"),
                  .Acoes = {{.Categoria = QStringLiteral("02 Movimentos"),
                             .Caption = QStringLiteral("Transferencia Multipla Ctb"),
                             .Menu = false,
                             .Direito = false}},
                  .Campos = {{.Campo = QStringLiteral("CONTACTB"),
                              .Rotulo = QStringLiteral("Conta Contábil"),
                              .Dicionario = QStringLiteral("CONTACTBIMOB"),
                              .RestricaoLookup = QStringLiteral("TIPOCONTA = 2")},
                             {.Campo = QStringLiteral("QUANTIDADE"),
                              .Rotulo = QStringLiteral("Quantidade"),
                              .Minimo = 0,
                              .MensagemFaixa = QStringLiteral("Quantidade inválida!"),
                              .AoEntrar = [this](TnField *f) { Propor(f); }},
                             {.Campo = QStringLiteral("VALORPATRIMONIO"),
                              .Rotulo = QStringLiteral("Valor do Patrimônio"),
                              .FormatoExibicao = QStringLiteral("#,##0.00"),
                              .AoEntrar = [this](TnField *f) { Propor(f); }},
                             {.Campo = QStringLiteral("CODIGOEMPRESA"), .Visivel = false}}},
                 parent),
      cdsResumo(new TnClientDataSet(this)), cdsDadosObj(new TnClientDataSet(this))
{
    cdsResumo->setObjectName(QStringLiteral("cdsResumo"));
    cdsResumo->DefinirColunas({{.Nome = QStringLiteral("CodigoPatrimonioObjCtb"), .Tipo = ftLargeint},
                               {.Nome = QStringLiteral("Quantidade"), .Tipo = ftInteger},
                               {.Nome = QStringLiteral("ValorPatrimonio"), .Tipo = ftFloat}});
    cdsResumo->CreateDataSet();
    cdsDadosObj->setObjectName(QStringLiteral("cdsDadosObj"));
    cdsDadosObj->DefinirColunas({{.Nome = QStringLiteral("CODIGOEMPRESA"), .Tipo = ftInteger},
                                 {.Nome = QStringLiteral("CODIGOPATRIMONIOOBJCTB"), .Tipo = ftLargeint},
                                 {.Nome = QStringLiteral("CODIGOESTAB"), .Tipo = ftInteger},
                                 {.Nome = QStringLiteral("CONTACTB"), .Tipo = ftLargeint},
                                 {.Nome = QStringLiteral("NUMEROITEM"), .Tipo = ftInteger},
                                 {.Nome = QStringLiteral("NUMEROADICAO"), .Tipo = ftInteger},
                                 {.Nome = QStringLiteral("QUANTIDADE"), .Tipo = ftInteger},
                                 {.Nome = QStringLiteral("VALORPATRIMONIO"), .Tipo = ftFloat},
                                 {.Nome = QStringLiteral("DESCRPATRIMONIO"), .Tamanho = 100}});
    cdsDadosObj->CreateDataSet();
}

void TVexaDMTransfMultCtb::DataModuleCreate()
{
    TnDMTabela::DataModuleCreate();
    FIgnorarPrepararSQL = true;
    OnLine = false;
    nClientDataSet()->SetLogChanges(false);
    nClientDataSet()->DefinirColunas({{.Nome = QStringLiteral("CONTACTB"), .Tipo = ftLargeint},
                                      {.Nome = QStringLiteral("QUANTIDADE"), .Tipo = ftInteger},
                                      {.Nome = QStringLiteral("VALORPATRIMONIO"), .Tipo = ftFloat},
                                      {.Nome = QStringLiteral("CODIGOEMPRESA"), .Tipo = ftInteger}});
    Abrir();
}

void TVexaDMTransfMultCtb::SetCodigoPatrimonioObjCtb(qint64 codigo)
{
    FCodigoPatrimonioObjCtb = codigo;
    // Emptied first so a second call replaces the shown item. With no matching row the dataset
    // stays empty and TextoCabecalho returns an empty string.
    cdsDadosObj->EmptyDataSet();
    const TResultadoSQL r = Nutildb::ConsultarSQL(
        QStringLiteral("select C.CODIGOEMPRESA ,C.CODIGOPATRIMONIOOBJCTB ,C.CODIGOESTAB ,C.CONTACTB ,C.NUMEROITEM "
                       ",C.NUMEROADICAO ,C.QUANTIDADE ,C.VALORPATRIMONIO ,O.DESCRPATRIMONIO from PATRIMONIOOBJCTB C "
                       "join PATRIMONIOOBJ O on C.CODIGOEMPRESA = O.CODIGOEMPRESA and C.CODIGOPATRIMONIOOBJ = "
                       "O.CODIGOPATRIMONIOOBJ where C.CODIGOEMPRESA = :pCodigoEmpresa and C.CODIGOPATRIMONIOOBJCTB = "
                       ":pCodigoObj "),
        {FCodigoEmpresa, codigo});
    for (const QVariantList &l : r.Linhas) {
        cdsDadosObj->Append();
        // Values are copied by column name, so any result column without a field of that name is
        // skipped.
        for (int i = 0; i < r.Colunas.size(); ++i)
            if (TnField *f = cdsDadosObj->FindField(r.Colunas.at(i).Nome))
                f->SetValue(l.value(i));
        cdsDadosObj->Post();
    }
}

void TVexaDMTransfMultCtb::AdicionarResumo(qint64 codigoPatrimonioObjCtb, int quantidade, double valor)
{
    // Emptied first so the summary keeps exactly one row. FRestante takes the given numbers
    // directly, so TextoRestante shows them before any split row, while Restante still subtracts
    // from FQuantidade and FValorPatrimonio.
    cdsResumo->EmptyDataSet();
    cdsResumo->Append();
    cdsResumo->FieldByName(QStringLiteral("CodigoPatrimonioObjCtb"))->SetAsLargeInt(codigoPatrimonioObjCtb);
    cdsResumo->FieldByName(QStringLiteral("Quantidade"))->SetAsInteger(quantidade);
    cdsResumo->FieldByName(QStringLiteral("ValorPatrimonio"))->SetAsFloat(valor);
    cdsResumo->Post();
    FRestante = {quantidade, valor};
}

std::vector<TVexaDMTransfMultCtb::TLinha> TVexaDMTransfMultCtb::Linhas() const
{
    std::vector<TLinha> linhas;
    // The account code comes from CONTACTB. The stable sort orders by account and keeps rows of
    // the same account in their dataset order.
    for (const TVexaDMTransfMult::TLinha &l : TVexaDMTransfMult::LerLinhas(nClientDataSet(), QStringLiteral("CONTACTB")))
        linhas.push_back({l.Codigo, l.Quantidade, l.Valor});
    std::stable_sort(linhas.begin(), linhas.end(), [](const TLinha &a, const TLinha &b) { return a.Conta < b.Conta; });
    return linhas;
}

TVexaDMTransfMultCtb::TRestante TVexaDMTransfMultCtb::Restante() const
{
    // Value is subtracted in whole cents and divided back only at the end: 42,500.00 less
    // 17,000.00 and 8,500.00 is 4,250,000 − 1,700,000 − 850,000 = 1,700,000 cents, which is
    // 17,000.00, so a fully split value gives exactly 0. Quantity isn't clamped and goes negative
    // when the rows exceed it.
    TRestante r{FQuantidade, FValorPatrimonio};
    qint64 centavos = TVexaDMTransfMult::Centavos(FValorPatrimonio);
    for (const TLinha &l : Linhas()) {
        r.Quantidade -= l.Quantidade;
        centavos -= TVexaDMTransfMult::Centavos(l.Valor);
    }
    r.Valor = double(centavos) / 100;
    return r;
}

void TVexaDMTransfMultCtb::AtualizarResumo()
{
    FRestante = Restante();
    // FRestante is refreshed even with no summary row, but then the row isn't touched and no
    // signal is emitted.
    if (cdsResumo->IsEmpty())
        return;
    cdsResumo->First();
    cdsResumo->Edit();
    cdsResumo->FieldByName(QStringLiteral("Quantidade"))->SetAsInteger(FRestante.Quantidade);
    cdsResumo->FieldByName(QStringLiteral("ValorPatrimonio"))->SetAsFloat(FRestante.Valor);
    cdsResumo->Post();
    Q_EMIT RestanteAlterado();
}

void TVexaDMTransfMultCtb::nClientDataSetNewRecord(TnClientDataSet *ds)
{
    TnDMTabela::nClientDataSetNewRecord(ds);
    // New rows take the company set by SetCodigoEmpresa, which the grid keeps hidden.
    ds->FieldByName(QStringLiteral("CODIGOEMPRESA"))->SetAsInteger(FCodigoEmpresa);
}

void TVexaDMTransfMultCtb::nClientDataSetAfterPost(TnClientDataSet *ds)
{
    TnDMTabela::nClientDataSetAfterPost(ds);
    // The remainder must be refreshed before the test below. A remainder that is negative or only
    // partly zero leaves the form open.
    AtualizarResumo();
    // Everything split: the dialog checks and closes itself.
    if (FRestante.Quantidade == 0 && TVexaDMTransfMult::Centavos(FRestante.Valor) == 0 && FecharForm)
        FecharForm();
}

void TVexaDMTransfMultCtb::nClientDataSetAfterDelete(TnClientDataSet *ds)
{
    TnDMTabela::nClientDataSetAfterDelete(ds);
    AtualizarResumo();
}

void TVexaDMTransfMultCtb::Propor(TnField *campo)
{
    TnClientDataSet *ds = campo->DataSet();
    // Only an empty cell of a row being edited or inserted is filled, so a typed value is never
    // overwritten. After rows of 4 and 2 out of 10, an empty quantity gets 4.
    if ((ds->State() != dsEdit && ds->State() != dsInsert) || !campo->IsNull())
        return;
    // Any field other than QUANTIDADE is treated as the value. Nothing is proposed when that
    // remainder is zero or negative.
    const bool quantidade = campo->FieldName().compare(QLatin1String("QUANTIDADE"), Qt::CaseInsensitive) == 0;
    if (quantidade && FRestante.Quantidade > 0)
        campo->SetAsInteger(FRestante.Quantidade);
    else if (!quantidade && FRestante.Valor > 0)
        campo->SetAsFloat(FRestante.Valor);
}

void TVexaDMTransfMultCtb::ValidarDivisao() const
{
    // Recomputed from the rows rather than read from FRestante.
    const TRestante r = Restante();
    if (r.Quantidade < 0)
        throw EnErro(QStringLiteral("A quantidade restante não pode ser negativa!"));
    if (r.Valor < 0)
        throw EnErro(QStringLiteral("O Valor do item restante não pode ser negativo!"));
    // Raises when exactly one of the two is zero, such as 0 units with 5.00 left or 3 units with
    // 0.00 left. Both zero (fully split) or both nonzero (partly split) pass.
    if ((r.Valor != 0) == (r.Quantidade == 0))
        throw EnErro(
            QStringLiteral("Se a quantidade ou o valor do item restante for zero, deve-se zerar completamente os "
                           "valores do item!"));
    // Each row needs a nonzero quantity, a value that is nonzero in cents, and a destination
    // account that RecusaContaDestino doesn't refuse; that call's non-empty text becomes the
    // error.
    for (const TLinha &l : Linhas()) {
        if (l.Quantidade == 0)
            throw EnErro(QStringLiteral("A quantidade informada não pode ser zero!"));
        if (TVexaDMTransfMult::Centavos(l.Valor) == 0)
            throw EnErro(QStringLiteral("O valor do item informado não pode ser zero!"));
        if (const QString recusa = NmovimentoItem::RecusaContaDestino(FCodigoEmpresa, l.Conta); !recusa.isEmpty())
            throw EnErro(recusa);
    }
}

void TVexaDMTransfMultCtb::ConfirmarFormModal()
{
    // The base confirmation runs first; an error from ValidarDivisao then leaves confirmation
    // through the exception.
    TnDMTabela::ConfirmarFormModal();
    ValidarDivisao();
}

QString TVexaDMTransfMultCtb::TextoCabecalho() const
{
    if (cdsDadosObj->IsEmpty())
        return QString();
    // Moves cdsDadosObj to its first row and builds the text from it, with the value grouped in
    // thousands and shown with two decimals.
    cdsDadosObj->First();
    const auto c = [this](const char *campo) { return cdsDadosObj->FieldByName(QLatin1String(campo)); };
    return QStringLiteral("Patrimônio: %1 - %2 | Filial: %3 | Conta: %4 | Item: %5 | Adição: %6 | Valor: %7 | "
                          "Quantidade: %8")
        .arg(c("CODIGOPATRIMONIOOBJCTB")->AsString(), c("DESCRPATRIMONIO")->AsString(), c("CODIGOESTAB")->AsString(),
             c("CONTACTB")->AsString(), c("NUMEROITEM")->AsString(), c("NUMEROADICAO")->AsString(),
             Nutil::FormatFloat(QStringLiteral("#,##0.00"), c("VALORPATRIMONIO")->AsFloat()),
             c("QUANTIDADE")->AsString());
}

QString TVexaDMTransfMultCtb::TextoRestante() const
{
    // Shows FRestante as last stored, so it lags any edit not yet posted.
    return QStringLiteral("Valores restantes para o item: Quantidade: %1 | Valor Patrimônio: %2")
        .arg(FRestante.Quantidade)
        .arg(Nutil::FormatFloat(QStringLiteral("#,##0.00"), FRestante.Valor));
}

// Registers the class so it can be created from its name, as the screenshot does.
VEXA_REGISTRAR_CLASSE(TVexaDMTransfMultCtb);
