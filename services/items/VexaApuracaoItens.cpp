/*
 * Calculates the items' charges for a period over the levels requested. Apurar selects the
 * company's items once, then runs ApurarNivel for each level in the order given. The account level
 * works from each item's figures, its write-offs and its special percentages. The other levels
 * also need the account-level charge rows of the period, which are read once into TComum at the
 * first such level, so an account level listed earlier with Gravar set is the source they read.
 * With Gravar set, each level deletes the calculated items' rows from the period start and writes
 * the new ones.
 */
#include "VexaApuracaoItens.h"

#include "TLeitorSQL.h"
#include "TVexaDMControleContaCtb.h"
#include "TnDMControleEstab.h"
#include "VexaEncargoItemBD.h"

#include <QSet>
#include <optional>
#include <vector>

namespace VexaApuracaoItens {

namespace {

using namespace VexaEncargoItemBD;
using Nutil::Currency;

// One selected item, with the figures it needs beyond TItem.
struct TItemSelecionado {
    TItem Item;
    double Limite = 0;       // the account's LIMITEENCARGO as selected (empty: 0)
    int Estab = 0;
    QDate BaixaParcial;      // the item's partial write-off
    bool BaixaAnterior = false;   // written off before the period
};

// The company's items on accounts that bear charges, with their write-offs and
// charges before the period, for every level: the account level leaves out the
// items written off before the period (BaixaAnterior).
std::vector<TItemSelecionado> Selecionar(const TExecucao &e)
{
    // The subqueries sum write-offs and charges dated before the period. The left join adds one
    // row per BAIXA = 2 write-off, so an item can appear more than once. Only accounts whose
    // TIPOENCARGO is not 1, and items launched by the period's end, are selected.
    QString sql = QStringLiteral(
        "select P.CODIGOPATRIMONIOOBJCTB, P.CONTACTB, P.VALORPATRIMONIO, P.QUANTIDADE, P.PERCENTENCARGO, "
        "PE.LIMITEENCARGO, P.VALORENCARGOACUM, P.DATALCTOPAT, "
        "(select cast(sum(B.VALORBAIXA) as numeric(15,2)) from PATRIMONIOOBJBAIXA B where B.CODIGOEMPRESA = P.CODIGOEMPRESA "
        "and B.CODIGOPATRIMONIOOBJCTB = P.CODIGOPATRIMONIOOBJCTB and B.DATABAIXA < :pDataInicial) VALORBAIXA, "
        "(select sum(B.QUANTIDADEBAIXA) from PATRIMONIOOBJBAIXA B where B.CODIGOEMPRESA = P.CODIGOEMPRESA "
        "and B.CODIGOPATRIMONIOOBJCTB = P.CODIGOPATRIMONIOOBJCTB and B.DATABAIXA < :pDataInicial) QUANTIDADEBAIXA, "
        "(select cast(sum(E.VALORENCARGO) as numeric(15,2)) from PATRIMONIOENCCTB E where E.CODIGOEMPRESA = P.CODIGOEMPRESA "
        "and E.CODIGOPATRIMONIOOBJCTB = P.CODIGOPATRIMONIOOBJCTB and E.DATAINICIAL < :pDataInicial) VALORENCARGO, "
        "P.CODIGOESTAB, POB.DATABAIXA, case when exists (select 1 from PATRIMONIOOBJBAIXA POB1 where POB1.CODIGOEMPRESA = "
        "P.CODIGOEMPRESA and POB1.CODIGOPATRIMONIOOBJCTB = P.CODIGOPATRIMONIOOBJCTB and POB1.DATABAIXA < :pDataInicial) "
        "then 1 else 0 end BAIXAANTERIOR "
        "from PATRIMONIOOBJCTB P join PLANOESPEC PE on PE.CODIGOEMPRESA = P.CODIGOEMPRESA and PE.CONTACTB = P.CONTACTB "
        "left join PATRIMONIOOBJBAIXA POB on POB.CODIGOEMPRESA = P.CODIGOEMPRESA and POB.CODIGOPATRIMONIOOBJCTB = "
        "P.CODIGOPATRIMONIOOBJCTB and POB.BAIXA = 2 "
        "where P.CODIGOEMPRESA = :pCodigoEmpresa and PE.TIPOENCARGO <> 1 and P.DATALCTOPAT <= :pDataFinal ");
    QVariantMap valores{{QStringLiteral("pDataInicial"), e.Inicio},
                        {QStringLiteral("pCodigoEmpresa"), e.Empresa},
                        {QStringLiteral("pDataFinal"), e.Fim}};
    // A non-zero item code limits the run to that single item.
    if (e.Item) {
        sql += QStringLiteral("and P.CODIGOPATRIMONIOOBJCTB = :pCodigoPatrimonioObjCtb ");
        valores.insert(QStringLiteral("pCodigoPatrimonioObjCtb"), e.Item);
    }
    sql += QStringLiteral("order by 1");

    std::vector<TItemSelecionado> itens;
    QSet<qint64> vistos;
    for (TLeitorSQL r(sql, valores); r.Proxima();) {
        // Two partial write-offs list an item twice: it is calculated once at each level.
        if (vistos.contains(r.Inteiro(0)))
            continue;
        vistos.insert(r.Inteiro(0));
        TItemSelecionado s;
        TItem &i = s.Item;
        i.CodigoEmpresa = e.Empresa;
        i.CodigoPatrimonioObjCtb = r.Inteiro(0);
        i.ContaCtb = r.Inteiro(1);
        i.ValorPatrimonio = Currency::FromDouble(r.Real(2));
        i.Quantidade = int(r.Inteiro(3));
        i.PercentEncargo = Currency::FromDouble(r.Real(4));
        s.Limite = r.Real(5);
        i.LimiteEncargo = Currency::FromDouble(s.Limite);
        i.ValorEncargoAcum = Currency::FromDouble(r.Real(6));
        i.DataAquisicao = r.Data(7);
        i.ValorBaixaTotal = Currency::FromDouble(r.Real(8));
        i.QuantidadeBaixas = int(r.Inteiro(9));
        i.ValorEncTotal = Currency::FromDouble(r.Real(10));
        // Every item carries the run's period.
        i.DataInicial = e.Inicio;
        i.DataFinal = e.Fim;
        s.Estab = int(r.Inteiro(11));
        s.BaixaParcial = r.Data(12);
        s.BaixaAnterior = r.Inteiro(13) != 0;
        itens.push_back(s);
    }
    return itens;
}

// The rows of an item, none when it has none (no copy).
template <class T> const std::vector<T> &DoItem(const TPorItem<T> &porItem, qint64 codigo)
{
    // A static empty vector, so the returned reference stays valid when the code is absent.
    static const std::vector<T> nenhum;
    const auto it = porItem.constFind(codigo);
    return it == porItem.constEnd() ? nenhum : *it;
}

double R2(double x)
{
    return Nutil::RoundValor(x, 2);
}

// The account level skips items written off before the period and those already
// charged up to their limit; they keep their stored rows.
bool Ignorar(const TItemSelecionado &s)
{
    const TItem &i = s.Item;
    // A partial write-off dated before the period start excludes the item.
    if (s.BaixaParcial.isValid() && s.BaixaParcial < i.DataInicial)
        return true;
    // The base is the value less the write-offs before the period; nothing left means nothing to
    // charge.
    double base = R2((i.ValorPatrimonio - i.ValorBaixaTotal).ToDouble());
    if (base <= 0)
        return true;
    // A limit other than 100 scales the base. For example, 10 000 minus 2 000 in write-offs at 80
    // gives 6 400; with 1 000 accumulated and 5 400 charged earlier, 6 400 − 1 000 − 5 400 = 0, so
    // the item is skipped.
    if (Currency::FromDouble(s.Limite) != Currency::FromDouble(100))
        base = R2((Currency::FromDouble(base) * Currency::FromDouble(s.Limite)).ToDouble() / 100);
    return R2(base - i.ValorEncargoAcum.ToDouble()) - i.ValorEncTotal.ToDouble() <= 0;
}

} // namespace

namespace {

// What the levels of one run share, read once: the special percentages, and the
// account-level rows of the period once that level is written.
struct TComum {
    // Empty means the set has not been read yet in this run.
    std::optional<TPorItem<TPercentual>> Percentuais;
    std::optional<TPorItem<TEncargoCtb>> EncargosCtb;
};

// One level over the selected items; gives the number of items calculated.
int ApurarNivel(TNivel nivel, const TExecucao &e, const std::vector<TItemSelecionado> &selecionados, TComum &comum)
{
    // Only the account level drops items written off before the period.
    const bool contabil = nivel == TNivel::Conta;
    std::vector<const TItemSelecionado *> itens;
    for (const TItemSelecionado &s : selecionados)
        if (!contabil || !s.BaixaAnterior)
            itens.push_back(&s);
    // With no items, the level returns before any callback, deletion or write.
    if (itens.empty())
        return 0;
    // Reported before the fiscal-year check below, so a level may report items and then calculate
    // none.
    if (e.AoSelecionar)
        e.AoSelecionar(nivel, int(itens.size()));
    const TSelecao s{e.Empresa, e.Inicio, e.Fim, e.Item};
    // Single-item mode charges nothing before the fiscal year (the calculators' check).
    if (e.Individual && contabil && e.Inicio < ControleEstab().AsDateTime(e.Empresa, 0, QStringLiteral("DATAINICIALEXERC")))
        return 0;
    // The control mode is passed to every account-level calculation.
    const int modo = ControleEstab().AsInteger(e.Empresa, 0, QStringLiteral("CONTROLEENCARGO"));
    // All levels share the same selection, so the percentages are read once.
    if (!comum.Percentuais)
        comum.Percentuais = Percentuais(s);
    const TPorItem<TPercentual> &percentuais = *comum.Percentuais;
    TPorItem<TBaixa> baixas;
    TPorItem<TAlocacao> alocacoes, anteriores;
    QDate inicioUso;
    if (contabil) {
        baixas = Baixas(s);
    } else {
        // Read at the first non-account level. If the account level ran earlier in the same run
        // with Gravar set, these are the rows it just wrote.
        if (!comum.EncargosCtb)
            comum.EncargosCtb = EncargosCtb(s);
        alocacoes = Alocacoes(nivel, s);
        anteriores = AlocacoesAnteriores(nivel, s);
        inicioUso = ControleEstab().AsDateTime(e.Empresa, 1, Tabelas(nivel).InicioUso);
    }

    QSet<qint64> calculados;
    std::vector<std::pair<TLinha, int>> linhas;
    linhas.reserve(itens.size());
    for (const TItemSelecionado *item : itens) {
        const TItemSelecionado &sel = *item;
        const qint64 codigo = sel.Item.CodigoPatrimonioObjCtb;
        // Progress advances once per item, whether it is skipped or calculated, so the progress
        // count matches what AoSelecionar reported.
        const auto proximo = [&] {
            if (e.AoProcessarItem)
                e.AoProcessarItem();
        };
        std::vector<TLinha> doItem;
        if (contabil) {
            // Skipped items never enter calculados, which is the set passed to ExcluirDesde.
            if (Ignorar(sel)) {
                proximo();
                continue;
            }
            // The account's own limit is read per item from the account control.
            doItem = CalcularMes(TEntradaConta{
                .Item = sel.Item,
                .LimiteConta =
                    ControleContaCtb().AsFloat(e.Empresa, sel.Item.ContaCtb, QStringLiteral("LimiteEncargo")),
                .Modo = modo,
                .Baixas = DoItem(baixas, codigo),
                .Percentuais = DoItem(percentuais, codigo)});
        } else {
            const auto ctb = comum.EncargosCtb->constFind(codigo);
            if (ctb == comum.EncargosCtb->constEnd()) {
                proximo();
                continue;   // no account-level charge in the period
            }
            // Allocations in the period and before it, the usage start date, and the item's
            // account-level rows feed the calculation.
            doItem = CalcularMes(TEntradaAlocacao{.Item = sel.Item,
                                                  .InicioUso = inicioUso,
                                                  .NoPeriodo = DoItem(alocacoes, codigo),
                                                  .Anteriores = DoItem(anteriores, codigo),
                                                  .EncargosCtb = *ctb,
                                                  .Percentuais = DoItem(percentuais, codigo)});
        }
        // An item that produces no rows still counts as calculated.
        calculados.insert(codigo);
        for (const TLinha &l : doItem)
            linhas.emplace_back(l, sel.Estab);
        proximo();
    }
    // Without Gravar, the level only counts the items it calculated.
    if (!e.Gravar)
        return int(calculados.size());

    // Deletion precedes writing; each row is written with its item's establishment, and Finalizar
    // runs after the last row.
    ExcluirDesde(nivel, e.Empresa, e.Inicio, calculados);
    TGravador gravador(nivel);
    for (const auto &[l, estab] : linhas)
        gravador.Adicionar(l, estab);
    gravador.Finalizar();
    return int(calculados.size());
}

} // namespace

void Apurar(const TExecucao &e, const QList<TNivel> &niveis)
{
    // No levels means no selection query at all.
    if (niveis.isEmpty())
        return;
    const std::vector<TItemSelecionado> selecionados = Selecionar(e);
    TComum comum;
    // The per-level counts are discarded here; the level order matters only because TComum is
    // shared between levels.
    for (TNivel nivel : niveis)
        ApurarNivel(nivel, e, selecionados, comum);
}

} // namespace VexaApuracaoItens
