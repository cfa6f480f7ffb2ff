/*
 * Splits an item's quantity and value over cost centres or physical locations. It is a grid table
 * module whose rows stay in memory. Every dataset carries the columns of both kinds, and
 * SetTipoLocal with ConfigurarTabela shows one pair and hides the other. The caller fills the
 * single header row (AdicionarCabecalho) and the starting rows, which AdicionarLinha writes into
 * both the editable dataset and the cdsOrigem copy; typing a code fills its description with a
 * query. On Ok the base confirmation runs first, then ValidarDistribuicao checks each code against
 * the database and compares the sums with FQuantidade and FValorPatrimonio in whole cents.
 */
#include "TVexaDMTransfMult.h"

#include "EnErro.h"
#include "Nutil.h"
#include "Nutildb.h"
#include "TResultadoSQL.h"
#include "TnClientDataSet.h"
#include "TnField.h"

#include <QSet>
#include <cmath>

namespace {

// The column names, table, type column and message name of one dimension, all fixed text used to
// build queries and messages.
struct TDimensao {
    const char *Codigo, *Descricao, *Tabela, *Tipo, *Nome;
};
const TDimensao &Dimensao(int tipo)
{
    static const TDimensao local{"CODIGOLOCALFISICO", "DESCRLOCALFISICO", "LOCALFISICO", "TIPOLOCALFISICO",
                                 "local físico"};
    static const TDimensao centro{"CODIGOCENTROCUSTO", "DESCRCENTROCUSTO", "CENTROCUSTO", "TIPOCENTROCUSTO",
                                  "centro de custo"};
    // Any kind other than CentroCusto maps to the physical location, so 0 or 3 both give the
    // location columns.
    return tipo == TVexaDMTransfMult::CentroCusto ? centro : local;
}

void CamposDimensao(TnClientDataSet *ds)
{
    // Both dimensions' columns are declared in each dataset, so switching the kind only toggles
    // visibility and never redefines the columns.
    ds->DefinirColunas({{.Nome = QStringLiteral("CODIGOLOCALFISICO"), .Tipo = ftLargeint},
                        {.Nome = QStringLiteral("DESCRLOCALFISICO"), .Tamanho = 50},
                        {.Nome = QStringLiteral("CODIGOCENTROCUSTO"), .Tipo = ftLargeint},
                        {.Nome = QStringLiteral("DESCRCENTROCUSTO"), .Tamanho = 50},
                        {.Nome = QStringLiteral("QUANTIDADE"), .Tipo = ftInteger},
                        {.Nome = QStringLiteral("VALORPATRIMONIO"), .Tipo = ftFloat}});
}

} // namespace

// The code lookups offer only type 2 entries, and a change to either code refills its description;
// the description columns have no lookup.
TVexaDMTransfMult::TVexaDMTransfMult(QObject *parent)
    : TnDMTabela({.Caption = QStringLiteral("Distribuição do Item"),
                  .TipoForm = ntfConGrid,
                  .Form = QStringLiteral("TVexaFMTransfMult"),
                  .Campos = {{.Campo = QStringLiteral("CODIGOLOCALFISICO"), .Rotulo = QStringLiteral("Local Físico"),
                              .RestricaoLookup = QStringLiteral("TIPOLOCALFISICO = 2"),
                              .AoMudar = [this](TnField *f) { PreencherDescricao(f); }},
                             {.Campo = QStringLiteral("DESCRLOCALFISICO"), .Rotulo = QStringLiteral("Descrição")},
                             {.Campo = QStringLiteral("CODIGOCENTROCUSTO"), .Rotulo = QStringLiteral("Centro de Custo"),
                              .RestricaoLookup = QStringLiteral("TIPOCENTROCUSTO = 2"),
                              .AoMudar = [this](TnField *f) { PreencherDescricao(f); }},
                             {.Campo = QStringLiteral("DESCRCENTROCUSTO"), .Rotulo = QStringLiteral("Descrição")},
                             {.Campo = QStringLiteral("QUANTIDADE"), .Rotulo = QStringLiteral("Quantidade")},
                             {.Campo = QStringLiteral("VALORPATRIMONIO"), .Rotulo = QStringLiteral("Valor do Item"),
                              .FormatoExibicao = QStringLiteral("#,##0.00")}}},
                 parent),
      cdsCabecalho(new TnClientDataSet(this)), cdsOrigem(new TnClientDataSet(this))
{
    cdsCabecalho->setObjectName(QStringLiteral("cdsCabecalho"));
    // The header dataset has no dimension columns; it holds the one row that AdicionarCabecalho
    // writes.
    cdsCabecalho->DefinirColunas({{.Nome = QStringLiteral("CODIGOPATRIMONIOOBJCTB"), .Tipo = ftLargeint},
                                  {.Nome = QStringLiteral("QUANTIDADE"), .Tipo = ftInteger},
                                  {.Nome = QStringLiteral("VALORPATRIMONIO"), .Tipo = ftFloat}});
    cdsCabecalho->CreateDataSet();
    cdsOrigem->setObjectName(QStringLiteral("cdsOrigem"));
    CamposDimensao(cdsOrigem);
    cdsOrigem->CreateDataSet();
}

void TVexaDMTransfMult::DataModuleCreate()
{
    TnDMTabela::DataModuleCreate();
    // Once the base has been created, the module is switched off the database path and change
    // logging is stopped, leaving only the rows added here or typed in the grid.
    FIgnorarPrepararSQL = true;
    OnLine = false;
    nClientDataSet()->SetLogChanges(false);
    CamposDimensao(nClientDataSet());
    // Open from the start: the form, built before or after the rows are
    // added, finds them and never opens the rows again.
    Abrir();
}

void TVexaDMTransfMult::AbrirSeFechado()
{
    // Lets AdicionarLinha run safely even if the editable dataset has not been opened or has been
    // closed.
    if (!nClientDataSet()->Active())
        Abrir();
}

QString TVexaDMTransfMult::CampoCodigo() const
{
    return QLatin1String(Dimensao(FTipoLocal).Codigo);
}

QString TVexaDMTransfMult::CampoDescricao() const
{
    return QLatin1String(Dimensao(FTipoLocal).Descricao);
}

void TVexaDMTransfMult::SetTipoLocal(int tipo)
{
    // Normalised the same way as Dimensao: anything other than CentroCusto becomes Local. The
    // visibility is then reapplied at once.
    FTipoLocal = tipo == CentroCusto ? CentroCusto : Local;
    ConfigurarTabela();
}

void TVexaDMTransfMult::ConfigurarTabela()
{
    TnDMTabela::ConfigurarTabela();
    // The dimension that is not in use; its code and description are hidden.
    const TDimensao &outra = Dimensao(FTipoLocal == Local ? CentroCusto : Local);
    // The editable rows and the reference rows get the same visibility; cdsCabecalho is left
    // alone.
    for (TnClientDataSet *ds : {nClientDataSet(), cdsOrigem}) {
        for (const char *campo : {Dimensao(FTipoLocal).Codigo, Dimensao(FTipoLocal).Descricao})
            if (TnField *f = ds->FindField(QLatin1String(campo)))
                f->Visible = true;
        for (const char *campo : {outra.Codigo, outra.Descricao})
            if (TnField *f = ds->FindField(QLatin1String(campo)))
                f->Visible = false;
    }
    // The grid description is read-only; PreencherDescricao lifts that flag only while it writes.
    if (TnField *f = nClientDataSet()->FindField(CampoDescricao()))
        f->ReadOnly = true;
}

void TVexaDMTransfMult::AdicionarCabecalho(qint64 codigoPatrimonioObjCtb, int quantidade, double valor)
{
    FCodigoPatrimonioObjCtb = codigoPatrimonioObjCtb;
    FQuantidade = quantidade;
    FValorPatrimonio = valor;
    // Emptied first, so repeated calls keep a single header row. The amounts also overwrite
    // whatever SetQuantidade and SetValorPatrimonio stored, so the last call wins.
    cdsCabecalho->EmptyDataSet();
    cdsCabecalho->Append();
    cdsCabecalho->FieldByName(QStringLiteral("CODIGOPATRIMONIOOBJCTB"))->SetAsLargeInt(codigoPatrimonioObjCtb);
    cdsCabecalho->FieldByName(QStringLiteral("QUANTIDADE"))->SetAsInteger(quantidade);
    cdsCabecalho->FieldByName(QStringLiteral("VALORPATRIMONIO"))->SetAsFloat(valor);
    cdsCabecalho->Post();
}

void TVexaDMTransfMult::AdicionarLinha(qint64 codigo, int quantidade, double valor)
{
    AbrirSeFechado();
    // Each row is appended to both datasets. Only the cdsOrigem copy has its description filled
    // explicitly here.
    for (TnClientDataSet *ds : {nClientDataSet(), cdsOrigem}) {
        ds->Append();
        // The code goes into the column of the current kind, so SetTipoLocal must come before the
        // rows; rows added earlier keep their code in the other column.
        ds->FieldByName(CampoCodigo())->SetAsLargeInt(codigo);
        ds->FieldByName(QStringLiteral("QUANTIDADE"))->SetAsInteger(quantidade);
        ds->FieldByName(QStringLiteral("VALORPATRIMONIO"))->SetAsFloat(valor);
        if (ds == cdsOrigem)
            PreencherDescricao(ds->FieldByName(CampoCodigo()));
        ds->Post();
    }
}

void TVexaDMTransfMult::PreencherDescricao(TnField *campo)
{
    TnClientDataSet *ds = campo->DataSet();
    // The dimension is chosen from the field's own name (case-insensitive), not from FTipoLocal,
    // so each code column fills its own description.
    const bool local = campo->FieldName().compare(QLatin1String("CODIGOLOCALFISICO"), Qt::CaseInsensitive) == 0;
    const TDimensao &d = Dimensao(local ? Local : CentroCusto);
    TnField *descricao = ds->FindField(QLatin1String(d.Descricao));
    if (!descricao)
        return;
    // Stays null when the code is null or not found, which clears the description.
    QVariant texto;
    if (!campo->IsNull()) {
        // The table and column names come only from the fixed TDimensao entries, and the company
        // and code are bound as parameters; FCodigoEmpresa must be set before codes are typed or
        // added.
        const TResultadoSQL r = Nutildb::ConsultarSQL(
            QStringLiteral("select %1 from %2 where CODIGOEMPRESA = :E and %3 = :C")
                .arg(QLatin1String(d.Descricao), QLatin1String(d.Tabela), QLatin1String(d.Codigo)),
            {FCodigoEmpresa, campo->AsLargeInt()});
        if (!r.Linhas.isEmpty())
            texto = r.Linhas.first().value(0);
    }
    // Read-only is restored to its previous state after the write.
    const bool somenteLeitura = descricao->ReadOnly;
    descricao->ReadOnly = false;
    descricao->SetValue(texto);
    descricao->ReadOnly = somenteLeitura;
}

std::vector<TVexaDMTransfMult::TLinha> TVexaDMTransfMult::LerLinhas(TnClientDataSet *ds, const QString &campoCodigo)
{
    std::vector<TLinha> linhas;
    if (!ds->Active())
        return linhas;
    // The loop moves the cursor, so the current row is restored afterwards; a bookmark of 0 is
    // treated as having no row to restore.
    const qint64 marca = ds->Bookmark();
    for (ds->First(); !ds->Eof(); ds->Next())
        linhas.push_back({ds->FieldByName(campoCodigo)->AsLargeInt(),
                          int(ds->FieldByName(QStringLiteral("QUANTIDADE"))->AsInteger()),
                          ds->FieldByName(QStringLiteral("VALORPATRIMONIO"))->AsFloat()});
    if (marca != 0)
        ds->GotoBookmark(marca);
    return linhas;
}

qint64 TVexaDMTransfMult::Centavos(double valor)
{
    // Rounded to two decimals, then scaled and rounded to an integer. For example, 0.1 + 0.2 gives
    // 30 cents, the same as Centavos(0.30), so sums compare exactly.
    return std::llround(Nutil::RoundValor(valor, 2) * 100);
}

std::vector<TVexaDMTransfMult::TLinha> TVexaDMTransfMult::Linhas() const
{
    return LerLinhas(nClientDataSet(), CampoCodigo());
}

void TVexaDMTransfMult::ValidarDistribuicao() const
{
    const TDimensao &d = Dimensao(FTipoLocal);
    const std::vector<TLinha> linhas = Linhas();
    // An empty distribution is rejected before any query runs.
    if (linhas.empty())
        throw EnErro(QStringLiteral("Informe ao menos uma linha de distribuição."));
    QSet<qint64> vistos;
    qint64 quantidade = 0, centavos = 0;
    for (const TLinha &l : linhas) {
        // One query per row reads the type column of the current dimension.
        const TResultadoSQL r = Nutildb::ConsultarSQL(
            QStringLiteral("select %1 from %2 where CODIGOEMPRESA = :E and %3 = :C")
                .arg(QLatin1String(d.Tipo), QLatin1String(d.Tabela), QLatin1String(d.Codigo)),
            {FCodigoEmpresa, l.Codigo});
        if (r.Linhas.isEmpty())
            throw EnErro(QStringLiteral("O %1 %2 não existe.").arg(QString::fromUtf8(d.Nome)).arg(l.Codigo));
        // Only type 1 is rejected here; the lookups, by contrast, offer only type 2.
        if (r.Linhas.first().value(0).toInt() == 1)
            throw EnErro(QStringLiteral("O %1 %2 deve ser do tipo analítico.").arg(QString::fromUtf8(d.Nome)).arg(l.Codigo));
        // The checks run in this order, so a repeated code that does not exist is reported as
        // missing, not as duplicated.
        if (vistos.contains(l.Codigo))
            throw EnErro(QStringLiteral("O %1 %2 foi informado mais de uma vez.").arg(QString::fromUtf8(d.Nome)).arg(l.Codigo));
        vistos.insert(l.Codigo);
        // Negatives are rejected row by row, before the sums are compared.
        if (l.Quantidade < 0 || l.Valor < 0)
            throw EnErro(QStringLiteral("A quantidade e o valor não podem ser negativos."));
        quantidade += l.Quantidade;
        centavos += Centavos(l.Valor);
    }
    // Quantity must match exactly, and value must match in cents. For an item of 10 units and 42
    // 500,00, rows of 6/25 500,00 and 4/17 000,00 give 10 and 4 250 000 cents, so they pass.
    if (quantidade != FQuantidade || centavos != Centavos(FValorPatrimonio))
        throw EnErro(QStringLiteral("A soma das linhas (Quantidade: %1, Valor: %2) deve ser igual à do item "
                                    "(Quantidade: %3, Valor: %4).")
                         .arg(quantidade)
                         .arg(Nutil::FormatFloat(QStringLiteral("#,##0.00"), double(centavos) / 100))
                         .arg(FQuantidade)
                         .arg(Nutil::FormatFloat(QStringLiteral("#,##0.00"), FValorPatrimonio)));
}

void TVexaDMTransfMult::ConfirmarFormModal()
{
    // Validation runs after the base confirmation, and its EnErro propagates to whoever called
    // ConfirmarFormModal.
    TnDMTabela::ConfirmarFormModal();
    ValidarDistribuicao();
}

QString TVexaDMTransfMult::TextoCabecalho() const
{
    // Built from the stored fields, not from the cdsCabecalho row.
    return QStringLiteral("Item %1 | Quantidade a distribuir: %2 | Valor a distribuir: %3")
        .arg(FCodigoPatrimonioObjCtb)
        .arg(FQuantidade)
        .arg(Nutil::FormatFloat(QStringLiteral("#,##0.00"), FValorPatrimonio));
}

// Makes the class creatable by its name, "TVexaDMTransfMult".
VEXA_REGISTRAR_CLASSE(TVexaDMTransfMult);
