/*
 * Feeds the base ledger with SQL keyed by ledger account. It gives opening and closing item values
 * less write-offs, daily additions, transfer entries and write-offs per branch and account, and
 * each item's accumulated charge with its write-offs and successors. OrganizarFiltros runs at
 * validation and again at each run, and it turns the selection into FFiltroChave. Once the base
 * has written the lines, DepoisGerar inserts header and branch rows. The Data column's text and
 * the row style then render those rows from the Tipo field.
 */
#include "VexaDPGerarRazaoContaCtb_U.h"

#include "Lanzasfuncoes_u.h"
#include "Nutil.h"
#include "Nutilinclusao.h"
#include "TLeitorSQL.h"
#include "TnAction.h"
#include "TnClientDataSet.h"
#include "TnDeclaracaoProcesso.h"
#include "TnField.h"

#include <vector>

VEXA_REGISTRAR_PROCESSO(TVexaDPGerarRazaoContaCtb);

// Its own list of type names replaces ListaTiposBase, and the base looks up every line's Tipo text
// in this list.
TVexaDPGerarRazaoContaCtb::TVexaDPGerarRazaoContaCtb(QObject *parent)
    : TVexaDPGerarRazao({.Caption = QStringLiteral("Razão por Conta Contábil"),
                         .Parametro = QStringLiteral("ContaCtb"),
                         .Dicionario = QStringLiteral("CONTACTB"),
                         .ListaTipos = QStringLiteral(
                             "Saldo Anterior=1;Acrescimos Período=2;Entrada Transferência=3;Baixas Período=4;"
                             "Saidas Trasferência=5;Saldo Atual=6;Encargos no Período=7;Baixa Enc. Período=8;"
                             "Saldo Atual=10"),
                         .Acao = {.Categoria = QStringLiteral("80 Antigo Patrimonial\\30 Consultas"),
                                  .Caption = QStringLiteral("Razão por Conta Contábil"),
                                  .Ordem = 10,
                                  .Separador = true}},
                        parent)
{
    // The code's columns are shown in the header rows.
    nDBGrid.Colunas = {QStringLiteral("Data"), QStringLiteral("Origem"), QStringLiteral("Tipo"), QStringLiteral("Valor")};
    // The hidden fields stay in the dataset: DepoisGerar and TextoLinha still read them, and the
    // sort index uses them.
    for (const char *oculto : {"CodigoEstab", "Codigo", "Descricao", "Classificacao"})
        nClientDataSet->FieldByName(QLatin1String(oculto))->Visible = false;
    // Header and branch rows have no date, so TextoLinha puts their label in this column instead.
    nClientDataSet->FieldByName(QStringLiteral("Data"))->OnGetText = [this](TnField *f, QString &texto, bool) {
        texto = TextoLinha(f);
    };
    // The style follows Tipo: headers as titles, branch rows highlighted, closing balances as
    // totals. The base's Tipo text leaves the header and branch types blank.
    nDBGrid.EstiloLinha = [](TnClientDataSet *d) {
        switch (d->FieldByName(QStringLiteral("Tipo"))->AsInteger()) {
        case tlCabecalho: return elTitulo;
        case tlFilial: return elTituloDestacado;
        case tlSaldoAtual: return elTotal;
        default: return elNormal;
        }
    };
}

// A summary account chosen alone stands for the company's analytic accounts
// under it (none: nothing); anything else is the selection as given.
void TVexaDPGerarRazaoContaCtb::OrganizarFiltros()
{
    // The base builds FCodigoEstab from the branch selection; this override only sets
    // FFiltroChave.
    TVexaDPGerarRazao::OrganizarFiltros();
    const QString texto = FParams.pDimensao.trimmed();
    // By default the typed selection filters P.CONTACTB directly. That filter stands whenever the
    // text is not a single integer, for example "10;20".
    FFiltroChave = Nutilinclusao::FilterInterval(QStringLiteral("P.CONTACTB"), texto);
    bool inteiro = false;
    const qint64 conta = texto.toLongLong(&inteiro);
    if (!inteiro)
        return;
    bool sintetica = false;
    // If the account has no plan row, sintetica stays false and the plain filter holds; otherwise
    // the last row read decides. TIPOCONTA 1 is the summary kind.
    for (TLeitorSQL l(QStringLiteral("select TIPOCONTA from PLANOESPEC where CODIGOEMPRESA = :E and CONTACTB = :C"),
                      {CodigoEmpresa(), conta});
         l.Proxima();)
        sintetica = l.Inteiro(0) == 1;
    if (!sintetica)
        return;
    QStringList analiticas;
    // Example: summary account 1000 with analytic accounts 1001 and 1002 filters on "1001;1002".
    // With none, " and 1 = 0 " makes every account query return no rows.
    for (qint64 c : Lanzasfuncoes_u::PegarContasAnaliticas(CodigoEmpresa(), conta))
        analiticas << QString::number(c);
    FFiltroChave = analiticas.isEmpty()
                       ? QStringLiteral(" and 1 = 0 ")
                       : Nutilinclusao::FilterInterval(QStringLiteral("P.CONTACTB"), analiticas.join(QLatin1Char(';')));
}

// A remainder of a partial write-off counts once it no longer points at its
// origin (which carries its value until the fiscal-year closing removes it).
QString TVexaDPGerarRazaoContaCtb::GetSqlTotal() const
{
    // GerarTotais binds pDataInicial to the day before the start or to the final date. CODIGO and
    // CONTACTB are the same column because the account is the code. The key (branch, account,
    // account) matches GetSqlTotalBaixas, so each key's write-offs are subtracted from it.
    return QStringLiteral("select P.CODIGOESTAB, P.CONTACTB as CODIGO, P.CONTACTB, cast(sum(P.VALORPATRIMONIO) as "
                          "numeric(15,2)) from PATRIMONIOOBJCTB P where P.CODIGOEMPRESA = :pCodigoEmpresa and "
                          "P.DATALCTOPAT <= :pDataInicial and (coalesce(P.TIPOENTRADA, 0) <> 2 or "
                          "P.CODIGOPATRIMONIOOBJCTBORI is null) ")
         + FFiltroChave + FCodigoEstab + QStringLiteral(" group by P.CODIGOESTAB, P.CONTACTB");
}

// Every write-off up to the date, transfers included; no ceiling.
QString TVexaDPGerarRazaoContaCtb::GetSqlTotalBaixas() const
{
    // The fifth column is null, so GerarTotais subtracts the full written-off sum. It uses the
    // same three-part key as GetSqlTotal.
    return QStringLiteral("select P.CODIGOESTAB, P.CONTACTB as CODIGO, P.CONTACTB, cast(sum(B.VALORBAIXA) as "
                          "numeric(15,2)), null "
                          "from PATRIMONIOOBJBAIXA B join PATRIMONIOOBJCTB P on P.CODIGOEMPRESA = B.CODIGOEMPRESA and "
                          "P.CODIGOPATRIMONIOOBJCTB = B.CODIGOPATRIMONIOOBJCTB where B.CODIGOEMPRESA = :pCodigoEmpresa "
                          "and B.DATABAIXA <= :pDataInicial ")
         + FFiltroChave + FCodigoEstab + QStringLiteral(" group by P.CODIGOESTAB, P.CONTACTB");
}

// ValoresSecao binds the section filter to one branch and one account. Movimentos reads column 0
// as the date, 1 as the value and 2 as the account. It merges rows of the same day only when they
// are adjacent, so the date order matters.
QString TVexaDPGerarRazaoContaCtb::GetSqlMovimento(int tipo) const
{
    const QString secao = QStringLiteral("P.CODIGOEMPRESA = :pCodigoEmpresa and P.CODIGOESTAB = :pCodigoEstab and "
                                         "P.CONTACTB = :pCodigo ");
    switch (tipo) {
    case tlAcrescimo:
    // Additions are items with no origin. Transfer entries are items with an origin, excluding
    // rows with TIPOENTRADA 2.
    case tlEntradaTransf:
        return QStringLiteral("select P.DATALCTOPAT, cast(sum(P.VALORPATRIMONIO) as numeric(15,2)) as VALORTOTALDIA, "
                              "P.CONTACTB from PATRIMONIOOBJCTB P where %1and P.DATALCTOPAT between :pDataInicial and "
                              ":pDataFinal and %2 group by P.DATALCTOPAT, P.CONTACTB order by P.DATALCTOPAT")
            .arg(secao, tipo == tlAcrescimo ? QStringLiteral("P.CODIGOPATRIMONIOOBJCTBORI is null")
                                            : QStringLiteral("P.CODIGOPATRIMONIOOBJCTBORI is not null and "
                                                             "coalesce(P.TIPOENTRADA, 0) <> 2"));
    // Any other type counts as a write-off. tlBaixa takes TIPOBAIXA other than 3, and the
    // transfer-out type takes only TIPOBAIXA 3.
    default:
        return QStringLiteral("select B.DATABAIXA, cast(sum(B.VALORBAIXA) as numeric(15,2)) as VALORTOTALDIA, "
                              "P.CONTACTB from PATRIMONIOOBJBAIXA B join PATRIMONIOOBJCTB P on P.CODIGOEMPRESA = "
                              "B.CODIGOEMPRESA and P.CODIGOPATRIMONIOOBJCTB = B.CODIGOPATRIMONIOOBJCTB where %1and "
                              "B.DATABAIXA between :pDataInicial and :pDataFinal and B.TIPOBAIXA %2 3 group by "
                              "B.DATABAIXA, P.CONTACTB order by B.DATABAIXA")
            .arg(secao, tipo == tlBaixa ? QStringLiteral("<>") : QStringLiteral("="));
    }
}

// One row per item of the section, per write-off and successor. GetTotalEncAcum reads the columns
// by position and applies its own date cut to the entry dates. It keeps items not written off
// before the start and subtracts each successor's accumulated charge once.
QString TVexaDPGerarRazaoContaCtb::GetSqlEncAcum() const
{
    return QStringLiteral(
        "select P.CODIGOPATRIMONIOOBJCTB, P.VALORENCARGOACUM, PB.DATABAIXA, PENC.CODIGOPATRIMONIOOBJCTB, "
        "PENC.VALORENCARGOACUM as VALORENCARGOACUMNOVO, PENC.DATALCTOPAT, P.DATALCTOPAT, P.CONTACTB from "
        "PATRIMONIOOBJCTB P left "
        "join PATRIMONIOOBJBAIXA PB on PB.CODIGOEMPRESA = P.CODIGOEMPRESA and PB.CODIGOPATRIMONIOOBJCTB = "
        "P.CODIGOPATRIMONIOOBJCTB left join PATRIMONIOOBJCTB PENC on PENC.CODIGOEMPRESA = P.CODIGOEMPRESA and "
        "PENC.CODIGOPATRIMONIOOBJCTBORI = P.CODIGOPATRIMONIOOBJCTB where P.CODIGOEMPRESA = :pCodigoEmpresa and "
        "P.CODIGOESTAB = :pCodigoEstab and P.CONTACTB = :pCodigo");
}

// A header row above each account's lines and, when several branches are
// shown, a branch row above each branch's; in the order the grid shows.
void TVexaDPGerarRazaoContaCtb::DepoisGerar()
{
    // Branch rows are used when the branch parameter is blank or not a single number, for example
    // "1;2", which StrToIntDef turns into 0. "3" alone gives headers only.
    FMultSelecaoEstab = Nutil::StrToIntDef(FParams.pCodigoEstab.trimmed(), 0) == 0;
    // Sorting with classification and code first makes the scan meet one account at a time, with
    // its branches in order. The rows appended later take their place from this index, not from
    // the order they are appended.
    nClientDataSet->SetIndexFieldNames(QStringLiteral("Classificacao;Codigo;CodigoEstab;Origem;Data;Tipo"));
    struct TLinha {
        int Estab, Tipo;
        qint64 Codigo;
        QString Classificacao, Descricao;
    };
    // New rows are collected first and appended after the scan, because appending while the cursor
    // walks the indexed dataset would insert rows into that walk.
    std::vector<TLinha> novas;
    qint64 ultimoCodigo = 0;
    int ultimaFilial = 0;
    TnField *estab = nClientDataSet->FieldByName(QStringLiteral("CodigoEstab"));
    TnField *codigo = nClientDataSet->FieldByName(QStringLiteral("Codigo"));
    TnField *classificacao = nClientDataSet->FieldByName(QStringLiteral("Classificacao"));
    TnField *descricao = nClientDataSet->FieldByName(QStringLiteral("Descricao"));
    for (nClientDataSet->First(); !nClientDataSet->Eof(); nClientDataSet->Next()) {
        // Tipo 0 is a placeholder; each pushed copy gets its real type.
        const TLinha l{estab->AsInteger(), 0, codigo->AsLargeInt(), classificacao->AsString(), descricao->AsString()};
        // Example: lines for account 10 branch 1, account 10 branch 2 and account 20 branch 1 give
        // header 10, branch 1, branch 2, header 20, branch 1. Resetting ultimaFilial makes each
        // account repeat its first branch row.
        if (l.Codigo != ultimoCodigo) {
            novas.push_back(l);
            novas.back().Tipo = tlCabecalho;
            ultimoCodigo = l.Codigo;
            ultimaFilial = 0;
        }
        if (FMultSelecaoEstab && l.Estab != ultimaFilial) {
            novas.push_back(l);
            novas.back().Tipo = tlFilial;
            ultimaFilial = l.Estab;
        }
    }
    for (const TLinha &l : novas) {
        nClientDataSet->Append();
        estab->SetAsInteger(l.Estab);
        codigo->SetAsLargeInt(l.Codigo);
        classificacao->SetAsString(l.Classificacao);
        descricao->SetAsString(l.Descricao);
        nClientDataSet->FieldByName(QStringLiteral("Tipo"))->SetAsInteger(l.Tipo);
        nClientDataSet->Post();
        // Nicknames are cached per company and branch across runs and read only for branch rows. A
        // branch with no ESTAB row caches an empty nickname, so it is not queried again.
        const std::pair<int, int> chave{CodigoEmpresa(), l.Estab};
        if (l.Tipo == tlFilial && !FApelidos.contains(chave)) {
            TLeitorSQL apelido(
                QStringLiteral("select APELIDOESTAB from ESTAB where CODIGOEMPRESA = :E and CODIGOESTAB = :B"),
                {CodigoEmpresa(), l.Estab});
            FApelidos.insert(chave, apelido.Proxima() ? apelido.Texto(0) : QString());
        }
    }
}

// The date column of a line; across a header row the account, across a branch
// row the branch and its nickname.
QString TVexaDPGerarRazaoContaCtb::TextoLinha(TnField *campo) const
{
    // The Tipo of the row being drawn chooses the text; campo is the Data field of the grid's
    // dataset.
    TnClientDataSet *d = campo->DataSet();
    const int tipo = d->FieldByName(QStringLiteral("Tipo"))->AsInteger();
    if (tipo == tlCabecalho)
        return QStringLiteral("          %1   -   %2   -   %3")
            .arg(d->FieldByName(QStringLiteral("Codigo"))->AsString(),
                 d->FieldByName(QStringLiteral("Classificacao"))->AsString(),
                 d->FieldByName(QStringLiteral("Descricao"))->AsString());
    if (tipo == tlFilial) {
        const int estab = d->FieldByName(QStringLiteral("CodigoEstab"))->AsInteger();
        // The branch number is padded to four digits: branch 7 with nickname "Centro" shows as
        // "0007  -  Centro".
        return QStringLiteral("              %1  -  %2")
            .arg(estab, 4, 10, QLatin1Char('0'))
            .arg(FApelidos.value({CodigoEmpresa(), estab}));
    }
    // Ordinary lines show their date as dd/MM/yyyy, and a null date shows as empty.
    return campo->IsNull() ? QString() : campo->AsDate().toString(QStringLiteral("dd/MM/yyyy"));
}
