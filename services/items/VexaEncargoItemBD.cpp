/*
 * Reads the inputs of the item charge calculations from their tables and writes their rows back.
 * The free reads take a TSelecao of company, period and optional item and return rows grouped by
 * item code, so a run over a whole company costs one statement per table; with an item set, the
 * same statements add a filter on its key. TCalculoItem serves the single-item calculator. Its
 * Precarregar reads one item's write-offs and percentages over a wider range once, and
 * EntradaConta then filters them per month instead of reading again. ExcluirDesde and TGravador
 * remove a level's rows from a date on and bulk-insert the new ones.
 */
#include "VexaEncargoItemBD.h"

#include "Nutildb.h"
#include "TLeitorSQL.h"
#include "TVexaDMControleContaCtb.h"
#include "TnDMControleEstab.h"
#include "TnBulkInsert.h"

#include <QStringList>
#include <algorithm>

namespace VexaEncargoItemBD {

namespace {

// The filter of a single-item read and the statement's values.
QString FiltroItem(const TSelecao &s, const QString &alias)
{
    // An item of 0 adds no filter, so the statement covers every item of the company.
    return s.Item ? QStringLiteral(" and ") + alias + QStringLiteral(".CODIGOPATRIMONIOOBJCTB = :pItem ") : QString();
}

QVariantMap Valores(const TSelecao &s)
{
    // pItem is bound only when an item is set, matching FiltroItem.
    QVariantMap v{{QStringLiteral("pCodigoEmpresa"), s.Empresa},
                  {QStringLiteral("pDataInicial"), s.Inicio},
                  {QStringLiteral("pDataFinal"), s.Fim}};
    if (s.Item)
        v.insert(QStringLiteral("pItem"), s.Item);
    return v;
}

// Reads the rows of a statement whose first column is the item code.
template <class T, class F> TPorItem<T> Ler(const QString &sql, const TSelecao &s, F linha)
{
    // Each item's rows keep the statement's order, so the order by after the item column is the
    // order callers receive.
    TPorItem<T> porItem;
    // The names the statement does not use are left unbound.
    for (TLeitorSQL r(sql, Valores(s)); r.Proxima();)
        porItem[r.Inteiro(0)].push_back(linha(r));
    return porItem;
}

} // namespace

const TTabelas &Tabelas(TNivel nivel)
{
    // Indexed by the level's integer value, so the entries must follow TNivel's order. The account
    // entry names only its charge table; the allocation table, dimension column and use-start
    // setting are used only by the allocation reads and the allocation writer.
    static const TTabelas tabelas[] = {
        {QStringLiteral("PATRIMONIOENCCTB"), {}, {}, {}},
        {QStringLiteral("PATRIMONIOENCCCUSTO"), QStringLiteral("PATRIMONIOOBJCCUSTO"),
         QStringLiteral("CODIGOCENTROCUSTO"), QStringLiteral("InicioUtilCentroCusto")},
        {QStringLiteral("PATRIMONIOENCLFISICO"), QStringLiteral("PATRIMONIOOBJLFISICO"),
         QStringLiteral("CODIGOLOCALFISICO"), QStringLiteral("InicioUtilLocalFisico")},
    };
    return tabelas[int(nivel)];
}

TPorItem<TPercentual> Percentuais(const TSelecao &s)
{
    // A period counts when it holds the first day or starts inside the period. Rows are ordered by
    // item and first day, the order PercentualDoDia relies on when periods overlap.
    return Ler<TPercentual>(
        QStringLiteral("select P.CODIGOPATRIMONIOOBJCTB, P.DATAINICIAL, P.DATAFINAL, P.PERCENTUAL from PATRIMONIOOBJPERC P "
                       "where P.CODIGOEMPRESA = :pCodigoEmpresa and (:pDataInicial between P.DATAINICIAL and P.DATAFINAL "
                       "or P.DATAINICIAL between :pDataInicial and :pDataFinal) ")
            + FiltroItem(s, QStringLiteral("P")) + QStringLiteral("order by 1, 2"),
        s, [](TLeitorSQL &r) { return TPercentual{r.Data(1), r.Data(2), r.Real(3)}; });
}

TPorItem<TBaixa> Baixas(const TSelecao &s)
{
    // One item's: found by its key, the date an expression in the filter and
    // the order (the date index would read the company's write-offs of the period).
    const QString data = s.Item ? QStringLiteral("coalesce(B.DATABAIXA, B.DATABAIXA)") : QStringLiteral("B.DATABAIXA");
    // Ordered by item, date and sequence, which is the date order LinhasConta expects of
    // write-offs.
    return Ler<TBaixa>(
        QStringLiteral("select B.CODIGOPATRIMONIOOBJCTB, B.DATABAIXA, B.VALORBAIXA, B.QUANTIDADEBAIXA, B.BAIXA "
                       "from PATRIMONIOOBJBAIXA B where B.CODIGOEMPRESA = :pCodigoEmpresa and ")
            + data + QStringLiteral(" between :pDataInicial and :pDataFinal ")
            + FiltroItem(s, QStringLiteral("B")) + QStringLiteral("order by 1, ") + data + QStringLiteral(", B.SEQ"),
        s, [](TLeitorSQL &r) { return TBaixa{r.Data(1), r.Real(2), int(r.Inteiro(3)), int(r.Inteiro(4))}; });
}

TBaixasEPercentuais BaixasEPercentuais(const TSelecao &s)
{
    // 1 and the write-offs in date and sequence order, 2 and the percentages
    // by first day; each found by the item's key, as their own reads.
    TBaixasEPercentuais r;
    // Always binds :pItem, so it needs a selection with an item. The order by counts columns from
    // 1 and the reader from 0: rows sort by tag, date and write-off sequence, and reader column 2
    // holds the write-off value or the annual percentage, column 6 the percentage's last day.
    for (TLeitorSQL l(QStringLiteral("select 1, B.DATABAIXA, B.VALORBAIXA, B.QUANTIDADEBAIXA, B.BAIXA, B.SEQ, null from "
                                     "PATRIMONIOOBJBAIXA B where B.CODIGOEMPRESA = :pCodigoEmpresa and "
                                     "coalesce(B.DATABAIXA, B.DATABAIXA) between :pDataInicial and :pDataFinal and "
                                     "B.CODIGOPATRIMONIOOBJCTB = :pItem union all select 2, P.DATAINICIAL, P.PERCENTUAL, "
                                     "null, null, null, P.DATAFINAL from PATRIMONIOOBJPERC P where P.CODIGOEMPRESA = "
                                     ":pCodigoEmpresa and (:pDataInicial between P.DATAINICIAL and P.DATAFINAL or "
                                     "P.DATAINICIAL between :pDataInicial and :pDataFinal) and P.CODIGOPATRIMONIOOBJCTB = "
                                     ":pItem order by 1, 2, 6"),
                      Valores(s));
         l.Proxima();)
        if (l.Inteiro(0) == 1)
            r.Baixas.push_back({l.Data(1), l.Real(2), int(l.Inteiro(3)), int(l.Inteiro(4))});
        else
            r.Percentuais.push_back({l.Data(1), l.Data(6), l.Real(2)});
    return r;
}

TPorItem<TAlocacao> Alocacoes(TNivel nivel, const TSelecao &s)
{
    const TTabelas &t = Tabelas(nivel);
    // Rows dated in the period, by item, date and code; CalcularMes sorts its copy stably by date
    // and code again.
    return Ler<TAlocacao>(
        QStringLiteral("select P.CODIGOPATRIMONIOOBJCTB, P.DATALCTOPAT, P.") + t.Dimensao
            + QStringLiteral(", P.VALORPATRIMONIO, P.QUANTIDADE from ") + t.Alocacao
            + QStringLiteral(" P where P.CODIGOEMPRESA = :pCodigoEmpresa "
                             "and P.DATALCTOPAT between :pDataInicial and :pDataFinal ")
            + FiltroItem(s, QStringLiteral("P")) + QStringLiteral("order by 1, 2, 3"),
        s, [](TLeitorSQL &r) { return TAlocacao{r.Data(1), r.Inteiro(2), r.Real(3), int(r.Inteiro(4))}; });
}

TPorItem<TAlocacao> AlocacoesAnteriores(TNivel nivel, const TSelecao &s)
{
    // The rows before the period in key order, of which each item keeps those of its latest date.
    const TTabelas &t = Tabelas(nivel);
    // Reads every earlier row of the selection, not only those of the latest date, and trims them
    // in memory below.
    TPorItem<TAlocacao> porItem = Ler<TAlocacao>(
        QStringLiteral("select P.CODIGOPATRIMONIOOBJCTB, P.DATALCTOPAT, P.") + t.Dimensao
            + QStringLiteral(", P.VALORPATRIMONIO, P.QUANTIDADE from ") + t.Alocacao
            + QStringLiteral(" P where P.CODIGOEMPRESA = :pCodigoEmpresa and P.DATALCTOPAT < :pDataInicial ")
            + FiltroItem(s, QStringLiteral("P")) + QStringLiteral("order by 1, 3, 2"),
        s, [](TLeitorSQL &r) { return TAlocacao{r.Data(1), r.Inteiro(2), r.Real(3), int(r.Inteiro(4))}; });
    for (std::vector<TAlocacao> &linhas : porItem) {
        QDate ultima;
        for (const TAlocacao &a : linhas)
            ultima = std::max(ultima, a.Data);
        // What remains is the latest date's rows, in code order, since the statement sorted by
        // code before date.
        std::erase_if(linhas, [&](const TAlocacao &a) { return a.Data != ultima; });
    }
    return porItem;
}

TPorItem<TEncargoCtb> EncargosCtb(const TSelecao &s)
{
    // Only account-level rows whose first day falls in the period; their charge is what
    // CalcularMes shares out.
    return Ler<TEncargoCtb>(
        QStringLiteral("select P.CODIGOPATRIMONIOOBJCTB, P.DATAINICIAL, P.DATAFINAL, P.CONTACTB, P.VALORENCARGO from "
                       "PATRIMONIOENCCTB P "
                       "where P.CODIGOEMPRESA = :pCodigoEmpresa and P.DATAINICIAL between :pDataInicial and :pDataFinal ")
            + FiltroItem(s, QStringLiteral("P")) + QStringLiteral("order by 1, 2"),
        s, [](TLeitorSQL &r) { return TEncargoCtb{r.Data(1), r.Data(2), r.Inteiro(3), r.Real(4)}; });
}

void TCalculoItem::Precarregar(int empresa, qint64 item, const QDate &inicio, const QDate &fim)
{
    // Clearing first means a call with item 0 leaves nothing earlier for EntradaConta to match.
    FSelecaoPrecarga = {};
    FPrecarga = {};
    if (item == 0)
        return;
    FSelecaoPrecarga = {empresa, inicio, fim, item};
    FPrecarga = BaixasEPercentuais(FSelecaoPrecarga);
}

bool TCalculoItem::Calculavel(const TItem &item)
{
    // An item is not calculated when its account's TipoEncargo is 1 or its period starts before
    // the company's DATAINICIALEXERC.
    return ControleContaCtb().AsInteger(item.CodigoEmpresa, item.ContaCtb, QStringLiteral("TipoEncargo")) != 1
        && !(item.DataInicial
             < ControleEstab().AsDateTime(item.CodigoEmpresa, 0, QStringLiteral("DATAINICIALEXERC")));
}

TEntradaConta TCalculoItem::EntradaConta(const TItem &item) const
{
    const TSelecao s{item.CodigoEmpresa, item.DataInicial, item.DataFinal, item.CodigoPatrimonioObjCtb};
    const TSelecao &p = FSelecaoPrecarga;
    TEntradaConta e{.Item = item};
    // The preload serves only the same company and item over a month inside its range. Each filter
    // below repeats its statement's where clause, so the rows and their order match a fresh read.
    if (p.Item != 0 && p.Item == s.Item && p.Empresa == s.Empresa && p.Inicio <= s.Inicio && s.Fim <= p.Fim) {
        // The rows the month's own reads would give, in the same order.
        for (const TBaixa &b : FPrecarga.Baixas)
            if (b.Data >= s.Inicio && b.Data <= s.Fim)
                e.Baixas.push_back(b);
        for (const TPercentual &x : FPrecarga.Percentuais)
            if ((s.Inicio >= x.DataInicial && s.Inicio <= x.DataFinal)
                || (x.DataInicial >= s.Inicio && x.DataInicial <= s.Fim))
                e.Percentuais.push_back(x);
    } else {
        e.Baixas = Baixas(s).value(s.Item);
        e.Percentuais = Percentuais(s).value(s.Item);
    }
    // The limit comes from the account's control and the charge control mode from the company's,
    // whichever path filled the write-offs.
    e.LimiteConta = ControleContaCtb().AsFloat(item.CodigoEmpresa, item.ContaCtb, QStringLiteral("LimiteEncargo"));
    e.Modo = ControleEstab().AsInteger(item.CodigoEmpresa, 0, QStringLiteral("CONTROLEENCARGO"));
    return e;
}

std::optional<TEntradaAlocacao> TCalculoItem::EntradaAlocacao(TNivel nivel, const TItem &item) const
{
    const TSelecao s{item.CodigoEmpresa, item.DataInicial, item.DataFinal, item.CodigoPatrimonioObjCtb};
    std::vector<TEncargoCtb> encargosCtb = EncargosCtb(s).value(s.Item);
    // With no account-level row starting in the month there is nothing to share, so nothing else
    // is read.
    if (encargosCtb.empty())
        return std::nullopt;
    TEntradaAlocacao e{.Item = item};
    e.EncargosCtb = std::move(encargosCtb);
    e.Percentuais = Percentuais(s).value(s.Item);
    e.InicioUso = ControleEstab().AsDateTime(item.CodigoEmpresa, 1, Tabelas(nivel).InicioUso);
    e.NoPeriodo = Alocacoes(nivel, s).value(s.Item);
    e.Anteriores = AlocacoesAnteriores(nivel, s).value(s.Item);
    return e;
}

std::vector<TLinha> TCalculoItem::MesIndividual(const TItem &item) const
{
    // Account level only; an item that is not calculable gives no rows.
    return Calculavel(item) ? CalcularMes(EntradaConta(item)) : std::vector<TLinha>();
}

void ExcluirDesde(TNivel nivel, int empresa, const QDate &inicio, const QSet<qint64> &itens)
{
    if (itens.isEmpty())
        return;
    const QString tabela = Tabelas(nivel).Encargo;
    const QString desde = QStringLiteral("delete from ") + tabela
                        + QStringLiteral(" where CODIGOEMPRESA = :pCodigoEmpresa and DATAINICIAL >= :pDataInicial");
    const QVariantList valores{empresa, inicio};
    // Lists which items have rows from the date on, so that the delete can run over the whole
    // company when every one of them is in the run.
    QSet<qint64> comLinhas;
    for (TLeitorSQL r(QStringLiteral("select distinct CODIGOPATRIMONIOOBJCTB from ") + tabela
                          + QStringLiteral(" where CODIGOEMPRESA = :pCodigoEmpresa and DATAINICIAL >= :pDataInicial"),
                      valores);
         r.Proxima();)
        comLinhas.insert(r.Inteiro(0));
    if (comLinhas.isEmpty())
        return;
    // Items left out of the run keep their rows.
    if (itens.contains(comLinhas)) {
        // Every item with rows is in the run: one delete by company and date, with no code list.
        Nutildb::ExecutarSQLDireto(desde, valores);
        return;
    }
    QStringList codigos;
    const auto excluir = [&] {
        // Codes go into the IN list as formatted integers, at most 500 per statement, and the list
        // is cleared after each delete.
        Nutildb::ExecutarSQLDireto(desde + QStringLiteral(" and CODIGOPATRIMONIOOBJCTB in (") + codigos.join(QLatin1Char(','))
                                       + QLatin1Char(')'),
                                   valores);
        codigos.clear();
    };
    // Only items both in the run and holding rows are deleted; the others keep theirs.
    for (qint64 c : comLinhas) {
        if (!itens.contains(c))
            continue;
        codigos << QString::number(c);
        if (codigos.size() == 500)
            excluir();
    }
    // The last, partial batch.
    if (!codigos.isEmpty())
        excluir();
}

TGravador::TGravador(TNivel nivel) : FNivel(nivel)
{
    const TTabelas &t = Tabelas(nivel);
    // The column lists fix the order Adicionar must follow. The account level stores the code as
    // CONTACTB plus the establishment. The allocation levels store the code in the level's
    // dimension column and the account in CONTACTB.
    FBulk = nivel == TNivel::Conta
              ? std::make_unique<TnBulkInsert>(t.Encargo,
                                               QStringList{"CODIGOEMPRESA", "CODIGOPATRIMONIOOBJCTB", "CONTACTB",
                                                           "DATAINICIAL", "DATAFINAL", "VALORENCARGO",
                                                           "VALORPATRIMONIO", "QUANTIDADE", "CODIGOESTAB"})
              : std::make_unique<TnBulkInsert>(t.Encargo,
                                               QStringList{"CODIGOEMPRESA", "CODIGOPATRIMONIOOBJCTB", t.Dimensao,
                                                           "DATAINICIAL", "DATAFINAL", "CONTACTB", "VALORENCARGO"});
}

TGravador::~TGravador() = default;

void TGravador::Adicionar(const TLinha &l, int codigoEstab)
{
    // Values go in the constructor's column order; codigoEstab is written only at account level.
    if (FNivel == TNivel::Conta)
        FBulk->Adicionar({l.CodigoEmpresa, l.CodigoPatrimonioObjCtb, l.Codigo, l.DataInicial, l.DataFinal, l.Encargo,
                          l.ValorPatrimonio, l.Quantidade, codigoEstab});
    else
        FBulk->Adicionar({l.CodigoEmpresa, l.CodigoPatrimonioObjCtb, l.Codigo, l.DataInicial, l.DataFinal, l.ContaCtb,
                          l.Encargo});
}

qint64 TGravador::Finalizar()
{
    // Passes on the bulk insert's own result.
    return FBulk->Finalizar();
}

} // namespace VexaEncargoItemBD
