/*
 * Converts a company's asset items and their headers into numbered assets, each with allocations,
 * a depreciation setting, a DACON credit and an optional purchase-document link. Executar first
 * locks the company's charges and numbering and refuses a company that already has a conversion
 * history. It then reads the items not written off before the start date, along with the charges
 * they bore earlier, their cost-centre and location shares, and the purchase documents. Each item
 * is written through the insert helpers and logged in PATHISTORICOCONVERSAO. The run ends by
 * regenerating charges and credits from the start and recording the posted periods of the
 * converted branches.
 */
#include "TVexaConversor.h"

#include "EnErro.h"
#include "InsertPatBem.h"
#include "InsertPatBemContaContabil.h"
#include "InsertPatCFGBem.h"
#include "InsertPatCFGDACON.h"
#include "NbloqueioBem.h"
#include "Nutil.h"
#include "Nutildb.h"
#include "TLeitorSQL.h"
#include "TVexaServicos.h"
#include "TVexaServicosDACON.h"
#include "TnDMConexao.h"
#include "TnInsertPat.h"

#include <QDateTime>
#include <QHash>
#include <QSet>
#include <map>
#include <set>
#include <tuple>

namespace VexaConversao
{

// Builds every pairing of a cost centre and a physical location. Each pairing gets valor times
// both value shares, rounded to cents, and quantidade times both quantity shares. Example: valor
// 100 and quantity 3 over three equal centres and no locations gives 33.33, 33.33 and 33.34. The
// last row takes the rounding remainder, so the values always add up to valor.
std::vector<TAlocacao> Ratear(double valor, double quantidade, const std::vector<TParte> &centros,
                              const std::vector<TParte> &locais)
{
    // A dimension without rows counts as one part holding everything.
    auto partes = [](const std::vector<TParte> &p) {
        std::vector<TParte> r = p.empty() ? std::vector<TParte>{TParte{0, 1, 1}} : p;
        double v = 0, q = 0;
        for (const TParte &x : r) {
            v += x.Valor;
            q += x.Quantidade;
        }
        for (TParte &x : r) {
            // Without values (or quantities) the rows share alike.
            x.Valor = v > 0 ? x.Valor / v : 1.0 / double(r.size());
            x.Quantidade = q > 0 ? x.Quantidade / q : 1.0 / double(r.size());
        }
        return r;
    };
    // Neither c nor l is ever empty, so the loop always produces at least one row and r.back()
    // below is always valid.
    const std::vector<TParte> c = partes(centros), l = partes(locais);
    std::vector<TAlocacao> r;
    double valorDado = 0, quantidadeDada = 0;
    for (const TParte &pc : c)
        for (const TParte &pl : l) {
            TAlocacao a{pc.Codigo, pl.Codigo, Nutil::RoundValor(valor * pc.Valor * pl.Valor, 2),
                        quantidade * pc.Quantidade * pl.Quantidade};
            valorDado += a.Valor;
            quantidadeDada += a.Quantidade;
            r.push_back(a);
        }
    r.back().Valor = Nutil::RoundValor(r.back().Valor + valor - valorDado, 2);
    // Quantities are not rounded, and only the last row absorbs the floating-point difference.
    r.back().Quantidade += quantidade - quantidadeDada;
    return r;
}

} // namespace VexaConversao

using namespace VexaConversao;

namespace
{

// One item joined with its header, as filled by LerItens. Items that share Estab, Conta and
// NumeroItem receive one asset number and are told apart by Adicao.
struct TItem {
    qint64 Codigo = 0;
    int Estab = 0;
    qint64 Conta = 0;
    qint64 NumeroItem = 0;
    int Adicao = 0;
    QDate Data;
    qint64 Pessoa = 0;
    qint64 NumeroNF = 0;
    double Quantidade = 0;
    double Valor = 0;
    double Percentual = 0;
    double EncargoAcumulado = 0;
    QVariant ContaEncargo;
    QDate InicioCredito, FimCredito;
    QVariant BaseCredito;
    int TipoPatrimonio = 1;
    int TipoCredito = 1;
    QString Chapeira;
    QDate Garantia;
    QString Descricao;
};

// The allocation rows of each item in force the day before the start.
QHash<qint64, std::vector<TParte>> PartesEmVigor(const QString &tabela, const QString &dimensao, int empresa,
                                                 const QDate &vespera)
{
    // The subquery finds each item's latest DATALCTOPAT on or before vespera. Every row dated on
    // that day is then kept, so an item split across several codes returns all of them, ordered by
    // item and code.
    QHash<qint64, std::vector<TParte>> r;
    for (TLeitorSQL l(QStringLiteral("select P.CODIGOPATRIMONIOOBJCTB, P.%2, P.VALORPATRIMONIO, P.QUANTIDADE from %1 P "
                                     "join (select CODIGOPATRIMONIOOBJCTB, max(DATALCTOPAT) DATALCTOPAT from %1 where "
                                     "CODIGOEMPRESA = :E and DATALCTOPAT <= :D group by CODIGOPATRIMONIOOBJCTB) U on "
                                     "U.CODIGOPATRIMONIOOBJCTB = P.CODIGOPATRIMONIOOBJCTB and U.DATALCTOPAT = "
                                     "P.DATALCTOPAT where P.CODIGOEMPRESA = :E order by 1, 2")
                          .arg(tabela, dimensao),
                      QVariantMap{{QStringLiteral("E"), QVariant(empresa)}, {QStringLiteral("D"), QVariant(vespera)}});
         l.Proxima();)
        r[l.Inteiro(0)].push_back(TParte{l.Inteiro(1), l.Real(2), l.Real(3)});
    return r;
}

// An item whose charges count for a converted item (itself, or an origin of a
// remainder) up to a day, scaled to the converted item's value.
struct TCobrado {
    // The item whose charge periods are counted.
    qint64 Origem = 0;
    // The converted item that receives those charges, whose value is used for scaling.
    qint64 Item = 0;
    // The last DATAFINAL of a charge period that still counts.
    QDate Ate;
    double Valor = 0;
};

// The origins of the company's remainders of partial write-offs, each up to the
// day of the write-off that gave the remainder (for an origin's origin, up to
// the earlier of its own).
std::vector<TCobrado> CobradosPorOrigem(int empresa)
{
    // Links a remainder (TIPOENTRADA 2) to its origin, to the last partial write-off (BAIXA 2) of
    // that origin, and to the remainder's own value. A remainder whose origin has no such
    // write-off is skipped.
    struct TElo {
        qint64 Origem = 0;
        QDate Baixa;
        double Valor = 0;
    };
    QHash<qint64, TElo> elos;
    for (TLeitorSQL l(QStringLiteral("select I.CODIGOPATRIMONIOOBJCTB, I.TIPOENTRADA, I.CODIGOPATRIMONIOOBJCTBORI, "
                                     "(select max(B.DATABAIXA) from PATRIMONIOOBJBAIXA B where B.CODIGOEMPRESA = "
                                     "I.CODIGOEMPRESA and B.CODIGOPATRIMONIOOBJCTB = I.CODIGOPATRIMONIOOBJCTBORI and "
                                     "B.BAIXA = 2), I.VALORPATRIMONIO from PATRIMONIOOBJCTB I where I.CODIGOEMPRESA = :E and I.TIPOENTRADA = 2 and "
                                     "I.CODIGOPATRIMONIOOBJCTBORI is not null"),
                      QVariantMap{{QStringLiteral("E"), QVariant(empresa)}});
         l.Proxima();)
        if (!l.Nulo(3))
            elos.insert(l.Inteiro(0), TElo{l.Inteiro(2), l.Data(3), l.Real(4)});
    std::vector<TCobrado> r;
    // Walks from each remainder back through its origins for as long as an origin is itself a
    // linked remainder, keeping the earliest write-off date seen so far. Example: C comes from B,
    // written off on 01/06, and B comes from A, written off on 01/03. This yields (B, C, 01/06)
    // and then (A, C, 01/03), both scaled on C's value. The vistos set ends the walk if the links
    // form a cycle.
    for (auto it = elos.cbegin(); it != elos.cend(); ++it) {
        QDate ate = it->Baixa;
        QSet<qint64> vistos{it.key()};
        for (auto elo = it; elo != elos.cend() && !vistos.contains(elo->Origem); elo = elos.constFind(elo->Origem)) {
            ate = qMin(ate, elo->Baixa);
            vistos.insert(elo->Origem);
            r.push_back(TCobrado{elo->Origem, it.key(), ate, it->Valor});
        }
    }
    return r;
}

// An item without a credit base of its own takes its header's, in the share of
// the header's value the item holds (the remainder of a partly written-off item
// is credited on what remains, not on the whole purchase).
QVariant BaseDoCabecalho(const QVariant &base, double valorCabecalho, double valorItem)
{
    // A null base, or a header value of zero or less, is returned unchanged. Example: a base of
    // 1000 on a header worth 2000 gives an item worth 500 a base of 250.00.
    if (!base.isValid() || valorCabecalho <= 0)
        return base;
    return Nutil::RoundValor(base.toDouble() * valorItem / valorCabecalho, 2);
}

// The items to convert: each without a write-off dated before the start, in
// the order their assets are numbered (branch, account, item number, addition).
std::vector<TItem> LerItens(const QVariantMap &es)
{
    std::vector<TItem> itens;
    for (TLeitorSQL l(
             QStringLiteral(
                 "select I.CODIGOPATRIMONIOOBJCTB, I.CODIGOESTAB, I.CONTACTB, I.NUMEROITEM, I.NUMEROADICAO, "
                 "I.DATALCTOPAT, I.CODIGOPESSOA, I.NUMERONF, I.QUANTIDADE, I.VALORPATRIMONIO, I.PERCENTENCARGO, "
                 "I.VALORENCARGOACUM, I.CONTACTBENCARGO, coalesce(I.DATAINICIALCRED, O.DATAINICIALCRED), "
                 "coalesce(I.DATAFINALCRED, O.DATAFINALCRED), I.DACONBASECALCULO, "
                 "O.TIPOPATRIMONIO, O.DACONCREDITO, O.NUMEROCHAP, O.DATAGARANTIA, O.DESCRPATRIMONIO, "
                 "O.DACONBASECALCULO, O.VALORPATRIMONIO "
                 "from PATRIMONIOOBJCTB I join PATRIMONIOOBJ O on O.CODIGOEMPRESA = I.CODIGOEMPRESA and "
                 "O.CODIGOPATRIMONIOOBJ = I.CODIGOPATRIMONIOOBJ where I.CODIGOEMPRESA = :E and not exists (select 1 "
                 "from PATRIMONIOOBJBAIXA B where B.CODIGOEMPRESA = I.CODIGOEMPRESA and B.CODIGOPATRIMONIOOBJCTB = "
                 "I.CODIGOPATRIMONIOOBJCTB and B.DATABAIXA < :S) order by I.CODIGOESTAB, I.CONTACTB, I.NUMEROITEM, "
                 "I.NUMEROADICAO, I.CODIGOPATRIMONIOOBJCTB"),
             es);
         l.Proxima();) {
        TItem i;
        i.Codigo = l.Inteiro(0);
        i.Estab = int(l.Inteiro(1));
        i.Conta = l.Inteiro(2);
        i.NumeroItem = l.Inteiro(3);
        i.Adicao = int(l.Inteiro(4));
        i.Data = l.Data(5);
        // A null person or note number becomes 0, and a note number of 0 later keeps the asset
        // from being linked to a purchase document.
        i.Pessoa = l.Nulo(6) ? 0 : l.Inteiro(6);
        i.NumeroNF = l.Nulo(7) ? 0 : l.Inteiro(7);
        i.Quantidade = l.Real(8);
        i.Valor = l.Real(9);
        i.Percentual = l.Real(10);
        i.EncargoAcumulado = l.Real(11);
        // A missing charge account stays a null qint64 variant, not an invalid one.
        i.ContaEncargo = l.Nulo(12) ? QVariant(QMetaType::fromType<qint64>()) : QVariant(l.Inteiro(12));
        i.InicioCredito = l.Nulo(13) ? QDate() : l.Data(13);
        i.FimCredito = l.Nulo(14) ? QDate() : l.Data(14);
        // Column 15 is the item's own base. When it is null, the header base (column 21) is
        // prorated by the header value (column 22). The credit dates above were already taken from
        // the header by coalesce in the SQL.
        i.BaseCredito = l.Nulo(15) ? BaseDoCabecalho(l.Nulo(21) ? QVariant() : QVariant(l.Real(21)), l.Real(22),
                                                     i.Valor)
                                   : QVariant(l.Real(15));
        // A missing asset type or credit type defaults to 1.
        i.TipoPatrimonio = l.Nulo(16) ? 1 : int(l.Inteiro(16));
        i.TipoCredito = l.Nulo(17) ? 1 : int(l.Inteiro(17));
        i.Chapeira = l.Texto(18);
        i.Garantia = l.Nulo(19) ? QDate() : l.Data(19);
        i.Descricao = l.Texto(20);
        itens.push_back(std::move(i));
    }
    return itens;
}

// The charges of each item ended before the start, each scaled from the
// value it was charged on to the item's value; a remainder also takes those
// its origins bore up to their partial write-offs.
QHash<qint64, double> EncargosAnteriores(int codigoEmpresa, const std::vector<TItem> &itens, const QDate &inicio,
                                         const QVariantMap &es)
{
    QHash<qint64, double> encargos;
    QHash<qint64, std::vector<TCobrado>> cobrados;
    // Entries from remainder chains are grouped by origin, so one charge row of an origin can
    // count for several converted items.
    for (const TCobrado &c : CobradosPorOrigem(codigoEmpresa))
        cobrados[c.Origem].push_back(c);
    for (const TItem &i : itens)
        cobrados[i.Codigo].push_back(TCobrado{i.Codigo, i.Codigo, inicio.addDays(-1), i.Valor});
    for (TLeitorSQL l(QStringLiteral("select CODIGOPATRIMONIOOBJCTB, VALORENCARGO, VALORPATRIMONIO, DATAFINAL from "
                                     "PATRIMONIOENCCTB where CODIGOEMPRESA = :E and DATAFINAL < :S"),
                      es);
         l.Proxima();) {
        // Charge rows of items that are neither converted nor an origin in a chain are ignored.
        const auto c = cobrados.constFind(l.Inteiro(0));
        if (c == cobrados.constEnd())
            continue;
        const double base = l.Real(2);
        const QDate fim = l.Data(3);
        for (const TCobrado &x : *c)
            if (fim <= x.Ate)
                encargos[x.Item] += base > 0 ? l.Real(1) * x.Valor / base : l.Real(1);
    }
    return encargos;
}

// Purchase documents by person and number (the first one registered).
QHash<QPair<qint64, qint64>, qint64> DocumentosDeCompra()
{
    QHash<QPair<qint64, qint64>, qint64> documentos;
    for (TLeitorSQL l(QStringLiteral("select CODIGOPESSOA, NUMERONF, CODIGODOCUMENTOFISCAL from LCTODOCUMENTOFISCAL "
                                     "order by CODIGODOCUMENTOFISCAL"));
         l.Proxima();)
        documentos.insert(qMakePair(l.Inteiro(0), l.Inteiro(1)), l.Inteiro(2));
    return documentos;
}

// What the item model posted stays posted: each converted branch gets the year
// up to the conversion date as a posted period, unless it holds that year's.
void ManterPeriodosContabilizados(TnDMConexao &conexao, int codigoEmpresa, const std::set<int> &estabs,
                                  const QDate &vespera)
{
    // Example: a start of 01/03/2026 gives a posted period from 01/01/2026 to 28/02/2026. A start
    // of 01/01/2026 gives the whole of 2025.
    const QDate fim = vespera;
    const QDate inicioAno(fim.year(), 1, 1);
    for (int estab : estabs) {
        const QVariantMap chave{{QStringLiteral("E"), QVariant(codigoEmpresa)},
                                {QStringLiteral("B"), QVariant(estab)},
                                {QStringLiteral("I"), QVariant(inicioAno)}};
        // A branch that already has a period starting on that 1 January keeps it, and nothing is
        // inserted for it.
        if (!Nutildb::ConsultarSQL(QStringLiteral("select 1 from PATPERIODOCONTABILIZADO where CODIGOEMPRESA = :E and "
                                                  "CODIGOESTAB = :B and DATAINICIAL = :I"),
                                   chave)
                 .Linhas.isEmpty())
            continue;
        QVariantMap valores = chave;
        valores.insert(QStringLiteral("F"), fim);
        valores.insert(QStringLiteral("U"), conexao.CodigoUsuario());
        valores.insert(QStringLiteral("H"), QDateTime::currentDateTime());
        Nutildb::ExecutarSQLDireto(QStringLiteral("insert into PATPERIODOCONTABILIZADO (CODIGOEMPRESA, CODIGOESTAB, "
                                                  "DATAINICIAL, DATAFINAL, CODIGOUSUARIO, DATAHORAUSUARIO) values "
                                                  "(:E, :B, :I, :F, :U, :H)"),
                                   valores);
    }
}

} // namespace

// The start passed to Executar replaces FInicio, so the value stored here is only a default.
TVexaConversor::TVexaConversor(int codigoEmpresa, const QString &filtro, const QDate &inicio)
    : FCodigoEmpresa(codigoEmpresa), FFiltro(filtro), FInicio(inicio)
{
}

void TVexaConversor::Executar(const QDate &inicio)
{
    // The lists are cleared so that they hold only the items and assets of this run.
    FInicio = inicio;
    FProcessados.clear();
    FBens.clear();
    TnDMConexao &conexao = nDMConexao();
    // Charges first, then the numbering (it refuses a company without asset settings).
    NbloqueioBem::BloquearEncargosEmpresa(conexao, FCodigoEmpresa);
    NbloqueioBem::BloquearNumeracaoBens(conexao, FCodigoEmpresa);
    // Under the lock: a conversion of the company that another session committed meanwhile.
    if (!Nutildb::ConsultarSQL(QStringLiteral("select 1 from PATHISTORICOCONVERSAO where CODIGOEMPRESA = :E"),
                               QVariantList{FCodigoEmpresa})
             .Linhas.isEmpty())
        throw EnErro(QStringLiteral("A empresa selecionada já foi convertida."));
    const QDate vespera = inicio.addDays(-1);
    const QVariantMap es{{QStringLiteral("E"), QVariant(FCodigoEmpresa)}, {QStringLiteral("S"), QVariant(inicio)}};

    const std::vector<TItem> itens = LerItens(es);

    TnInsertPat log(QStringLiteral("PATHISTORICOCONVERSAO"), QStringLiteral("CODIGOHISTORICOCONVERSAO"),
                    QStringLiteral("GEN_CODIGOHISTORICOCONVERSAO"), &conexao);
    auto registrar = [&](int estab, qint64 item, qint64 bem) {
        log.Definir(QStringLiteral("CODIGOEMPRESA"), FCodigoEmpresa);
        log.Definir(QStringLiteral("CODIGOESTAB"), estab);
        log.Definir(QStringLiteral("CODIGOPATRIMONIOOBJCTB"), item);
        log.Definir(QStringLiteral("DATA"), inicio);
        log.Definir(QStringLiteral("CODIGOBEM"), bem);
        log.ExecSQL();
    };
    // With no items, a single zero row still marks the company as converted, so a later run is
    // refused by the check above.
    if (itens.empty()) {
        registrar(0, 0, 0);
        log.Finalizar();
        return;
    }

    const QHash<qint64, double> encargos = EncargosAnteriores(FCodigoEmpresa, itens, inicio, es);
    const auto centros = PartesEmVigor(QStringLiteral("PATRIMONIOOBJCCUSTO"), QStringLiteral("CODIGOCENTROCUSTO"),
                                       FCodigoEmpresa, vespera);
    const auto locais = PartesEmVigor(QStringLiteral("PATRIMONIOOBJLFISICO"), QStringLiteral("CODIGOLOCALFISICO"),
                                      FCodigoEmpresa, vespera);
    const auto documentos = DocumentosDeCompra();

    // Asset numbers continue after the company's highest NUMEROBEM, starting at 1 when there is
    // none.
    qint64 numero = Nutildb::ConsultarSQL(QStringLiteral("select coalesce(max(NUMEROBEM), 0) from PATBEM where "
                                                         "CODIGOEMPRESA = :E"),
                                          QVariantList{FCodigoEmpresa})
                        .Linhas.value(0)
                        .value(0)
                        .toLongLong();

    InsertPatBem bem(&conexao);
    InsertPatBemContaContabil alocacao(&conexao);
    InsertPatCFGBem cfg(&conexao);
    InsertPatCFGDACON credito(&conexao);
    TnInsertPat documento(QStringLiteral("PATBEMDOCUMENTOFISCAL"), QString(), QString(), &conexao);
    std::set<int> estabs;
    // The sentinel branch -1 makes the first item always take a new number. Example: with a
    // highest number of 40, items keyed (1,10,5), (1,10,5) and (1,10,6) receive 41, 41 and 42.
    // This relies on LerItens ordering items by branch, account and item number.
    std::tuple<int, qint64, qint64> anterior{-1, 0, 0};
    for (const TItem &i : itens) {
        const std::tuple<int, qint64, qint64> chave{i.Estab, i.Conta, i.NumeroItem};
        if (chave != anterior)
            ++numero;
        anterior = chave;

        bem.SetCodigoEmpresa(FCodigoEmpresa);
        bem.SetNumeroBem(numero);
        bem.SetAdicao(i.Adicao);
        bem.SetDataAquisicao(i.Data);
        bem.SetDataIncorporacao(i.Data);
        bem.SetTipoPatrimonio(i.TipoPatrimonio);
        bem.SetQuantidade(i.Quantidade);
        bem.SetValor(i.Valor);
        bem.SetNumeroChapeira(i.Chapeira);
        if (i.Garantia.isValid())
            bem.SetDataGarantia(i.Garantia);
        bem.SetTipoLancamentoContabil(1);
        bem.SetDescrisao(i.Descricao);
        bem.SetSituacao(0);
        // The generated asset code links the allocation, setting, credit, document and history
        // rows written for this item.
        const qint64 codigoBem = bem.ExecSQL();

        // An item without rows in a dimension gets an empty vector here, which Ratear turns into a
        // single part with code 0.
        for (const TAlocacao &a : Ratear(i.Valor, i.Quantidade, centros.value(i.Codigo), locais.value(i.Codigo))) {
            alocacao.SetCodigoEmpresa(FCodigoEmpresa);
            alocacao.SetCodigoBem(codigoBem);
            alocacao.SetCodigoEstab(i.Estab);
            alocacao.SetContaCtb(i.Conta);
            alocacao.SetCodigoCentroCusto(a.CentroCusto);
            alocacao.SetCodigoLocalFisico(a.LocalFisico);
            alocacao.SetDataInicial(i.Data);
            alocacao.SetQuantidade(a.Quantidade);
            alocacao.SetValor(a.Valor);
            alocacao.SetValorSocietario(a.Valor);
            alocacao.ExecSQL();
        }

        cfg.SetCodigoEmpresa(FCodigoEmpresa);
        cfg.SetCodigoBem(codigoBem);
        cfg.SetTipoDepreciacao(1);
        cfg.SetTipoConfiguracao(1);
        cfg.SetDataInicial(inicio);
        cfg.SetPercentualEncargo(i.Percentual);
        // The accumulated charge is the header item's stored total plus the earlier charge periods
        // that EncargosAnteriores scaled for it, rounded to cents.
        cfg.SetEncargoAcumulado(Nutil::RoundValor(i.EncargoAcumulado + encargos.value(i.Codigo), 2));
        cfg.SetContaCtbEncargo(i.ContaEncargo);
        cfg.ExecSQL();

        credito.SetCodigoBem(codigoBem);
        credito.SetSeq(1);
        credito.SetTipoDaconCredito(i.TipoCredito);
        credito.SetValorOperacao(i.Valor);
        if (i.BaseCredito.isValid())
            credito.SetBaseCalculo(i.BaseCredito.toDouble());
        if (i.InicioCredito.isValid())
            credito.SetDataInicial(i.InicioCredito);
        if (i.FimCredito.isValid())
            credito.SetDataFinal(i.FimCredito);
        credito.ExecSQL();

        // A link is written only when the item has a note number and a purchase document exists
        // for that person and number.
        if (const qint64 doc = documentos.value(qMakePair(i.Pessoa, i.NumeroNF), 0); i.NumeroNF && doc) {
            documento.Definir(QStringLiteral("CODIGOBEM"), codigoBem);
            documento.Definir(QStringLiteral("CODIGODOCUMENTOFISCAL"), doc);
            documento.Definir(QStringLiteral("TIPODOCUMENTO"), 0);
            documento.ExecSQL();
        }

        registrar(i.Estab, i.Codigo, codigoBem);
        estabs.insert(i.Estab);
        FProcessados << i.Codigo;
        FBens.push_back(codigoBem);
    }
    // Every helper is finalized once, after the loop, and only then are charges and credits
    // regenerated for the new assets.
    bem.Finalizar();
    alocacao.Finalizar();
    cfg.Finalizar();
    credito.Finalizar();
    documento.Finalizar();
    log.Finalizar();

    // Charges and DACON credits are regenerated from the start date for exactly the assets created
    // in this run.
    TVexaServicos::RegerarEncargos(FBens, inicio);
    TVexaServicosDACON::RegerarCreditosDaconBens(FBens, inicio);

    // Runs last, covering only the branches that received at least one asset.
    ManterPeriodosContabilizados(conexao, FCodigoEmpresa, estabs, vespera);
}
