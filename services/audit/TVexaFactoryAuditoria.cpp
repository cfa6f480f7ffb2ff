/*
 * Builds the fixed-asset audits for a company. Each factory method wraps a title and a collector
 * function in an IAuditor, and GetItensAuditoria runs that collector afresh on every call for the
 * company code captured by value. Four of the five collectors query the company's assets that pass
 * the BemEmUso condition and turn each suspect row into a text. They gather these texts in
 * TAchadosBens, which keys them by asset number, addition and code, drops a text repeated for the
 * same asset, and emits items for the RegistroBem data module keyed by CodigoBem. The
 * accounting-table check instead groups its texts by account and emits items for
 * RegistroTabelaCtb, keyed by company and account.
 */
#include "TVexaFactoryAuditoria.h"

#include "ErroServico.h"
#include "NmapaLinha.h"
#include "Nutil.h"
#include "Nutildb.h"
#include "TFactoryValidador.h"

#include <QHash>
#include <QSet>
#include <algorithm>
#include <functional>
#include <map>
#include <tuple>
#include <vector>

namespace NauditoriaPat {

// Each item carries one of these data module names together with its key map, which tells the
// caller which record the finding points to.
const QString RegistroBem = QStringLiteral("TVexaDMPATBEM");
const QString RegistroTabelaCtb = QStringLiteral("TVexaDMPATTABELACTB");
// Assets in use: not lost (1), sold (2), merged (3) or returned (7).
const QString BemEmUso = QStringLiteral("coalesce(B.SITUACAO, 0) not in (1, 2, 3, 7)");

// A plain value holder: the constructor takes its arguments by value and moves them in, and the
// getters return copies.
class TItemAuditoriaPat : public IItemAuditoria {
public:
    TItemAuditoriaPat(QString dataModule, QString descricao, QVariantMap chaves)
        : FDataModule(std::move(dataModule)), FDescricao(std::move(descricao)), FChaves(std::move(chaves))
    {
    }
    QString GetDataModule() const override { return FDataModule; }
    QString GetDescricao() const override { return FDescricao; }
    QVariantMap GetChavesValores() const override { return FChaves; }

private:
    QString FDataModule;
    QString FDescricao;
    QVariantMap FChaves;
};

// The title is fixed, but the collector runs on every GetItensAuditoria call, so results always
// reflect the data at that moment and nothing is cached.
class TAuditorPat : public IAuditor {
public:
    TAuditorPat(QString titulo, std::function<TListaItensAuditoria()> coletar)
        : FTitulo(std::move(titulo)), FColetar(std::move(coletar))
    {
    }
    QString GetTitulo() const override { return FTitulo; }
    TListaItensAuditoria GetItensAuditoria() override { return FColetar(); }

private:
    QString FTitulo;
    std::function<TListaItensAuditoria()> FColetar;
};

// The asset a finding is about, in the order findings are listed.
struct TBemAuditado {
    qint64 CodigoBem = 0;
    qint64 NumeroBem = 0;
    int Adicao = 0;
    // Orders findings by number, then addition, then code. CodigoBem is the last tie-break, which
    // keeps two distinct assets with the same number and addition in separate map entries. For
    // example {Codigo 12, Numero 5, Adicao 0} comes before {Codigo 3, Numero 5, Adicao 1}.
    bool operator<(const TBemAuditado &o) const
    {
        return std::tie(NumeroBem, Adicao, CodigoBem) < std::tie(o.NumeroBem, o.Adicao, o.CodigoBem);
    }
};

// Binds the result columns CODIGOBEM, NUMEROBEM and ADICAO to the fields, so every query given to
// AchadosDaConsulta must select these three names.
const TnMapaLinha<TBemAuditado> MapaBemAuditado{{"CODIGOBEM", &TBemAuditado::CodigoBem},
                                                {"NUMEROBEM", &TBemAuditado::NumeroBem},
                                                {"ADICAO", &TBemAuditado::Adicao}};

// Findings of assets, listed by asset number and addition, each asset's in the
// order they were found.
class TAchadosBens {
public:
    // operator[] creates the asset's list on first use. A text already listed for that asset is
    // skipped, so two queries reporting the same thing give one finding.
    void Adicionar(const TBemAuditado &bem, const QString &texto)
    {
        auto &lista = FAchados[bem];
        if (!lista.contains(texto))
            lista << texto;
    }
    // The map iterates in operator< order, and each text becomes one item described as "Bem
    // number/addition - text", for example "Bem 15/0 - sem alocação vigente.", keyed by CodigoBem.
    TListaItensAuditoria Itens() const
    {
        TListaItensAuditoria r;
        for (const auto &[bem, textos] : FAchados)
            for (const QString &t : textos)
                r << std::make_shared<TItemAuditoriaPat>(
                    RegistroBem,
                    QStringLiteral("Bem %1/%2 - %3").arg(bem.NumeroBem).arg(bem.Adicao).arg(t),
                    QVariantMap{{QStringLiteral("CodigoBem"), bem.CodigoBem}});
        return r;
    }

private:
    std::map<TBemAuditado, QStringList> FAchados;
};

// Formats with two decimals and thousands grouping, for the money shown in finding texts.
QString Dinheiro(double valor)
{
    return Nutil::FormatFloat(QStringLiteral("#,##0.00"), valor);
}

// Rounds both values to cents before comparing: 10.004 and 10.001 both round to 10.00 and match,
// while 10.00 and 10.01 differ.
bool DiferemEmCentavos(double a, double b)
{
    return Nutil::RoundValor(a, 2) != Nutil::RoundValor(b, 2);
}

// The bind map for :pEmpresa, which every query here uses.
QVariantMap Empresa(int codigoEmpresa)
{
    return {{QStringLiteral("pEmpresa"), codigoEmpresa}};
}

// Runs a statement over the company's assets (its last placeholder stands for
// the condition that keeps those in use) and adds the finding the function
// makes of each row (none for an empty text).
void AchadosDaConsulta(TAchadosBens &achados, const QString &sql, int codigoEmpresa,
                       const std::function<QString(const QVariantList &)> &texto)
{
    // QString::arg fills the lowest-numbered placeholder still left. A query whose %1 to %3 are
    // already filled therefore receives BemEmUso in %4, and the others receive it in %1.
    const TResultadoSQL r = Nutildb::ConsultarSQL(sql.arg(BemEmUso), Empresa(codigoEmpresa));
    // Bound once per result, so every row is read through the same column binding.
    const auto bem = MapaBemAuditado.Ligar(r);
    // The text function sees the raw row, with positions set by the query's select list. An empty
    // text drops the row, which lets a query select more rows than it reports and leaves the final
    // decision to the function.
    for (const QVariantList &l : r.Linhas)
        if (const QString t = texto(l); !t.isEmpty())
            achados.Adicionar(bem.Ler(l), t);
}

// ---- Allocations per cost centre or physical location --------------------------------------

struct TDimensao {
    const char *Coluna;       // of the allocation
    const char *Tabela;       // the chart
    const char *ColunaTipo;   // 1: synthetic
    const char *Nome;         // in the findings, within a sentence and opening one
    const char *NomeInicial;
};
// The two dimensions share one audit; only the column, chart, type column and wording differ.
const TDimensao CentroCusto{"CODIGOCENTROCUSTO", "CENTROCUSTO", "TIPOCENTROCUSTO", "centro de custo", "Centro de custo"};
const TDimensao LocalFisico{"CODIGOLOCALFISICO", "LOCALFISICO", "TIPOLOCALFISICO", "local físico", "Local físico"};

// Runs two queries over the current allocations (DATAFINAL null): one finds bad dimension codes,
// the other finds assets whose allocations are missing or do not add up. Both feed one
// TAchadosBens, so an asset's findings are listed together.
TListaItensAuditoria ValoresAlocados(int codigoEmpresa, const TDimensao &d)
{
    TAchadosBens achados;
    const QString nome = QString::fromUtf8(d.Nome);
    const QString nomeInicial = QString::fromUtf8(d.NomeInicial);
    // Current allocations without the dimension, or with one missing from the chart or synthetic.
    AchadosDaConsulta(
        achados,
        QStringLiteral("select B.CODIGOBEM, B.NUMEROBEM, B.ADICAO, A.%1 DIMENSAO, X.%1 EXISTENTE "
                       "from PATBEM B join PATBEMCONTACONTABIL A on A.CODIGOBEM = B.CODIGOBEM and A.DATAFINAL is null "
                       "left join %2 X on X.CODIGOEMPRESA = A.CODIGOEMPRESA and X.%1 = A.%1 "
                       "where B.CODIGOEMPRESA = :pEmpresa and %4 "
                       "and (coalesce(A.%1, 0) = 0 or X.%1 is null or X.%3 = 1) "
                       "order by B.NUMEROBEM, B.ADICAO, A.%1")
            .arg(QLatin1String(d.Coluna), QLatin1String(d.Tabela), QLatin1String(d.ColunaTipo)),
        codigoEmpresa, [&](const QVariantList &l) -> QString {
            // Column 3 is the allocation's dimension code, and a null code reads as 0, so a
            // missing code and a zero code both give "sem". Otherwise the left join decides: for
            // code 7, a null EXISTENTE gives "Centro de custo 7 inexistente." and a found row
            // (type 1) gives "Centro de custo 7 é sintético."
            const qint64 dimensao = l.at(3).toLongLong();
            if (dimensao == 0)
                return QStringLiteral("alocação sem %1.").arg(nome);
            return QStringLiteral("%1 %2 %3.")
                .arg(nomeInicial)
                .arg(dimensao)
                .arg(l.at(4).isNull() ? QStringLiteral("inexistente") : QStringLiteral("é sintético"));
        });
    // Assets without a current allocation or whose current allocations do not add up to
    // the asset's value (write-offs leave the allocations as they were).
    AchadosDaConsulta(
        achados,
        QStringLiteral("select B.CODIGOBEM, B.NUMEROBEM, B.ADICAO, B.VALOR, count(A.CODIGOBEM) ALOCACOES, "
                       "sum(A.VALOR) ALOCADO from PATBEM B left join PATBEMCONTACONTABIL A on A.CODIGOBEM = B.CODIGOBEM "
                       "and A.DATAFINAL is null where B.CODIGOEMPRESA = :pEmpresa and %1 "
                       "group by B.CODIGOBEM, B.NUMEROBEM, B.ADICAO, B.VALOR "
                       "having count(A.CODIGOBEM) = 0 or abs(sum(A.VALOR) - B.VALOR) >= 0.005"),
        codigoEmpresa, [](const QVariantList &l) -> QString {
            // ALOCADO is null when no allocation matched and reads as 0, which is why the count is
            // tested first.
            const double valor = l.at(3).toDouble();
            const double alocado = l.at(5).toDouble();
            if (l.at(4).toLongLong() == 0)
                return QStringLiteral("sem alocação vigente.");
            // The HAVING clause keeps gaps of 0.005 or more, and this check decides again on
            // rounded cents. For example, 100.004 against 99.999 passes the SQL filter, but both
            // round to 100.00, so no finding is made.
            if (!DiferemEmCentavos(valor, alocado))
                return QString();
            return QStringLiteral("valor alocado %1 difere do valor do bem %2.").arg(Dinheiro(alocado), Dinheiro(valor));
        });
    return achados.Itens();
}

// ---- Opening balances --------------------------------------------------------------------------

// Books: 0 fiscal, 1 corporate (useful life), 2 fair value.
int Livro(int tipoDepreciacao, int tipoConfiguracao)
{
    // Maps a depreciation type and configuration type to a book: (1, any) gives 0; (2, 2) gives 2;
    // (2, 1) gives 1.
    return tipoDepreciacao == 1 ? 0 : tipoConfiguracao == 2 ? 2 : 1;
}

// Any value other than 0 or 1 is named as the fair-value book.
QString NomeLivro(int livro)
{
    switch (livro) {
    case 0: return QStringLiteral("livro fiscal");
    case 1: return QStringLiteral("livro societário");
    default: return QStringLiteral("livro valor justo");
    }
}

struct TConfiguracaoInicial {
    qint64 CodigoBem = 0;
    qint64 NumeroBem = 0;
    int Adicao = 0;
    QDate DataAquisicao;
    double Valor = 0;
    qint64 CodigoCfgBem = 0;
    int TipoDepreciacao = 0;
    int TipoConfiguracao = 1;
    QDate DataInicial;
    double EncargoAcumulado = 0;
    double ValorSocietario = 0;
    double ValorResidual = 0;
    double PercentualEncargo = 0;
    int VidaUtil = 0;
    double ProducaoTotalUnidades = 0;
};

const TnMapaLinha<TConfiguracaoInicial> MapaConfiguracaoInicial{
    {"CODIGOBEM", &TConfiguracaoInicial::CodigoBem},
    {"NUMEROBEM", &TConfiguracaoInicial::NumeroBem},
    {"ADICAO", &TConfiguracaoInicial::Adicao},
    {"DATAAQUISICAO", &TConfiguracaoInicial::DataAquisicao},
    {"VALOR", &TConfiguracaoInicial::Valor},
    {"CODIGOCFGBEM", &TConfiguracaoInicial::CodigoCfgBem},
    {"TIPODEPRECIACAO", &TConfiguracaoInicial::TipoDepreciacao},
    {"TIPOCONFIGURACAO", &TConfiguracaoInicial::TipoConfiguracao},
    {"DATAINICIAL", &TConfiguracaoInicial::DataInicial},
    {"ENCARGOACUMULADO", &TConfiguracaoInicial::EncargoAcumulado},
    {"VALORSOCIETARIO", &TConfiguracaoInicial::ValorSocietario},
    {"VALORRESIDUAL", &TConfiguracaoInicial::ValorResidual},
    {"PERCENTUALENCARGO", &TConfiguracaoInicial::PercentualEncargo},
    {"VIDAUTIL", &TConfiguracaoInicial::VidaUtil},
    {"PRODUCAOTOTALUNIDADES", &TConfiguracaoInicial::ProducaoTotalUnidades}};

// Checks the first configuration of each asset's book against its opening balance. It looks for a
// late start with no balance, a balance above the amount to depreciate, and a balance that differs
// from the one stored in the charges.
TListaItensAuditoria SaldosAnteriores(int codigoEmpresa)
{
    // Every configuration of the assets in use, a book's first (lowest code) first.
    const TResultadoSQL cfgs = Nutildb::ConsultarSQL(
        QStringLiteral("select B.CODIGOBEM, B.NUMEROBEM, B.ADICAO, B.DATAAQUISICAO, B.VALOR, C.CODIGOCFGBEM, "
                       "C.TIPODEPRECIACAO, C.TIPOCONFIGURACAO, C.DATAINICIAL, C.ENCARGOACUMULADO, C.VALORSOCIETARIO, "
                       "C.VALORRESIDUAL, C.PERCENTUALENCARGO, C.VIDAUTIL, C.PRODUCAOTOTALUNIDADES "
                       "from PATBEM B join PATCFGBEM C on C.CODIGOBEM = B.CODIGOBEM "
                       "where B.CODIGOEMPRESA = :pEmpresa and %1 order by B.CODIGOBEM, C.CODIGOCFGBEM")
            .arg(BemEmUso),
        Empresa(codigoEmpresa));
    // The opening balances stored in the charges, per asset and book.
    const TResultadoSQL saldos = Nutildb::ConsultarSQL(
        QStringLiteral("select E.CODIGOBEM, E.TIPODEPRECIACAO, E.TIPOCONFIGURACAO, sum(E.VALOR) SALDO "
                       "from PATENCCONTACONTABIL E where E.CODIGOEMPRESA = :pEmpresa and E.TIPOENCARGO = 6 "
                       "group by E.CODIGOBEM, E.TIPODEPRECIACAO, E.TIPOCONFIGURACAO"),
        Empresa(codigoEmpresa));
    // Sums per (asset, book), because several type pairs can map to one book. For example,
    // depreciation type 1 with configuration types 1 and 2 both land in book 0, and their amounts
    // add up.
    QHash<QPair<qint64, int>, double> gravados;
    for (const QVariantList &l : saldos.Linhas)
        gravados[{l.at(0).toLongLong(), Livro(l.at(1).toInt(), l.at(2).toInt())}] += l.at(3).toDouble();

    TAchadosBens achados;
    // Relies on the order by CODIGOCFGBEM: the first row of a book seen for an asset is its lowest
    // code, and later rows are skipped.
    QSet<QPair<qint64, int>> vistos;
    const auto leitor = MapaConfiguracaoInicial.Ligar(cfgs);
    for (const QVariantList &l : cfgs.Linhas) {
        const TConfiguracaoInicial c = leitor.Ler(l);
        const int livro = Livro(c.TipoDepreciacao, c.TipoConfiguracao);
        if (vistos.contains({c.CodigoBem, livro}))
            continue;   // not the book's first configuration
        vistos.insert({c.CodigoBem, livro});
        const TBemAuditado bem{c.CodigoBem, c.NumeroBem, c.Adicao};
        const QString prefixo = NomeLivro(livro) + QStringLiteral(": ");
        // The fiscal book depreciates only with a rate; the other books depreciate with a useful
        // life, a rate or total units.
        const bool deprecia = livro == 0 ? c.PercentualEncargo > 0
                                         : c.VidaUtil > 0 || c.PercentualEncargo > 0 || c.ProducaoTotalUnidades > 0;
        // Reports a depreciating configuration that starts after the end of the acquisition month
        // with a zero balance. Acquired 2020-03-10: a start of 2020-04-01 is later than 2020-03-31
        // and is reported, while a start of 2020-03-15 is not.
        if (deprecia && c.DataInicial.isValid() && c.DataAquisicao.isValid()
            && c.DataInicial > Nutil::EndOfTheMonth(c.DataAquisicao) && Nutil::RoundValor(c.EncargoAcumulado, 2) == 0)
            achados.Adicionar(bem, prefixo + QStringLiteral("a depreciação começa em %1, depois da aquisição em %2, "
                                                            "sem saldo anterior.")
                                                 .arg(Nutil::FormatarData(c.DataInicial),
                                                      Nutil::FormatarData(c.DataAquisicao)));
        // The amount to depreciate: the asset's value for the fiscal book, the corporate value for
        // fair value, and the corporate value minus the residual for the corporate book.
        const double aDepreciar = livro == 0 ? c.Valor : livro == 2 ? c.ValorSocietario : c.ValorSocietario - c.ValorResidual;
        // Compared in cents, so a balance that equals the amount after rounding is not reported.
        if (Nutil::RoundValor(c.EncargoAcumulado, 2) > Nutil::RoundValor(aDepreciar, 2))
            achados.Adicionar(bem, prefixo + QStringLiteral("saldo anterior %1 maior que o valor a depreciar %2.")
                                                 .arg(Dinheiro(c.EncargoAcumulado), Dinheiro(aDepreciar)));
        // Only a book that has stored balances is compared; a book with none stored produces no
        // difference finding.
        const auto gravado = gravados.constFind({c.CodigoBem, livro});
        if (gravado != gravados.constEnd() && DiferemEmCentavos(*gravado, c.EncargoAcumulado))
            achados.Adicionar(bem, prefixo + QStringLiteral("saldo anterior nos encargos %1 difere do informado %2; "
                                                            "recalcule os encargos.")
                                                 .arg(Dinheiro(*gravado), Dinheiro(c.EncargoAcumulado)));
    }
    return achados.Itens();
}

// ---- Charge debit accounts per asset -------------------------------------------------------------

TListaItensAuditoria ContasPorBem(int codigoEmpresa)
{
    // Only current configurations (DATAFINAL null) are checked. The query returns only rows with
    // no account, an account missing from the chart, or a synthetic one (TIPOCONTA 1).
    TAchadosBens achados;
    // Only companies that post charges per item (TIPOCONTABILIZACAO 2) use these accounts.
    AchadosDaConsulta(
        achados,
        QStringLiteral("select B.CODIGOBEM, B.NUMEROBEM, B.ADICAO, C.TIPODEPRECIACAO, C.TIPOCONFIGURACAO, "
                       "C.CONTACTBENCARGO, P.CONTACTB EXISTENTE from PATBEM B "
                       "join CFGEMPRESAPAT G on G.CODIGOEMPRESA = B.CODIGOEMPRESA and G.TIPOCONTABILIZACAO = 2 "
                       "join PATCFGBEM C on C.CODIGOBEM = B.CODIGOBEM and C.DATAFINAL is null "
                       "left join PLANOESPEC P on P.CODIGOEMPRESA = B.CODIGOEMPRESA and P.CONTACTB = C.CONTACTBENCARGO "
                       "where B.CODIGOEMPRESA = :pEmpresa and %1 "
                       "and (coalesce(C.CONTACTBENCARGO, 0) = 0 or P.CONTACTB is null or P.TIPOCONTA = 1) "
                       "order by B.CODIGOBEM, C.CODIGOCFGBEM"),
        codigoEmpresa, [](const QVariantList &l) -> QString {
            // Columns 3 and 4 pick the book, so each configuration's finding names the book it
            // belongs to.
            const QString prefixo = NomeLivro(Livro(l.at(3).toInt(), l.at(4).toInt())) + QStringLiteral(": ");
            const qint64 conta = l.at(5).toLongLong();
            // A null account reads as 0 and gives the "sem conta" text; otherwise the left join
            // column 6 tells a missing account from a synthetic one.
            if (conta == 0)
                return prefixo + QStringLiteral("sem conta contábil de débito do encargo.");
            return prefixo + QStringLiteral("conta contábil de débito do encargo %1 %2.")
                                 .arg(conta)
                                 .arg(l.at(6).isNull() ? QStringLiteral("inexistente") : QStringLiteral("é sintética"));
        });
    return achados.Itens();
}

// ---- Purchase documents --------------------------------------------------------------------------

TListaItensAuditoria DocumentosFiscaisCompra(int codigoEmpresa)
{
    TAchadosBens achados;
    // distinct gives one row per asset, however many PATCFGDACON rows it has.
    AchadosDaConsulta(
        achados,
        QStringLiteral("select distinct B.CODIGOBEM, B.NUMEROBEM, B.ADICAO from PATBEM B "
                       "join PATCFGDACON D on D.CODIGOBEM = B.CODIGOBEM and D.TIPODACONCREDITO <> 1 "
                       "where B.CODIGOEMPRESA = :pEmpresa and %1 and not exists (select 1 from PATBEMDOCUMENTOFISCAL F "
                       "where F.CODIGOBEM = B.CODIGOBEM and F.TIPODOCUMENTO = 0)"),
        codigoEmpresa,
        [](const QVariantList &) { return QStringLiteral("crédito de PIS/COFINS sem documento fiscal de compra."); });
    // One row per linked document that is missing from LCTODOCUMENTOFISCAL. Each document number
    // makes a different text, so each gives its own finding.
    AchadosDaConsulta(
        achados,
        QStringLiteral("select B.CODIGOBEM, B.NUMEROBEM, B.ADICAO, F.CODIGODOCUMENTOFISCAL from PATBEM B "
                       "join PATBEMDOCUMENTOFISCAL F on F.CODIGOBEM = B.CODIGOBEM "
                       "left join LCTODOCUMENTOFISCAL L on L.CODIGODOCUMENTOFISCAL = F.CODIGODOCUMENTOFISCAL "
                       "where B.CODIGOEMPRESA = :pEmpresa and %1 and L.CODIGODOCUMENTOFISCAL is null "
                       "order by F.CODIGODOCUMENTOFISCAL"),
        codigoEmpresa,
        [](const QVariantList &l) { return QStringLiteral("documento fiscal %1 inexistente.").arg(l.at(3).toLongLong()); });
    return achados.Itens();
}

// ---- Accounting tables of the allocated accounts ------------------------------------------------

TListaItensAuditoria ContasContabeisEncargo(int codigoEmpresa)
{
    // The text of this subquery is spliced into both queries below. It contains :pEmpresa, so each
    // of them binds the company through the same map.
    const QString contasAlocadas =
        QStringLiteral("select distinct A.CONTACTB from PATBEMCONTACONTABIL A join PATBEM B on B.CODIGOBEM = A.CODIGOBEM "
                       "where A.CODIGOEMPRESA = :pEmpresa and A.DATAFINAL is null and ")
        + BemEmUso;
    // Allocated accounts of assets in use that have no accounting table for the company.
    const TResultadoSQL semTabela = Nutildb::ConsultarSQL(
        QStringLiteral("select C.CONTACTB from (%1) C where not exists (select 1 from PATTABELACTB T "
                       "where T.CODIGOEMPRESA = :pEmpresa and T.CONTACTB = C.CONTACTB)")
            .arg(contasAlocadas),
        Empresa(codigoEmpresa));
    // The posting templates of those accounts. The left join leaves EXISTENTE null when the
    // posting account is not in the chart.
    const TResultadoSQL modelos = Nutildb::ConsultarSQL(
        QStringLiteral("select L.CONTACTB, L.SEQ, L.TIPOLANCAMENTO, L.CONTACTBLCTO, L.REGRAVALORLCTOCTB, "
                       "P.CONTACTB EXISTENTE, P.TIPOCONTA from PATTABELACTBLCTO L "
                       "left join PLANOESPEC P on P.CODIGOEMPRESA = L.CODIGOEMPRESA and P.CONTACTB = L.CONTACTBLCTO "
                       "where L.CODIGOEMPRESA = :pEmpresa and L.CONTACTB in (%1)")
            .arg(contasAlocadas),
        Empresa(codigoEmpresa));

    // Keyed by account, so findings are listed in account order and each account's texts stay
    // together.
    std::map<qint64, QStringList> achados;
    for (const QVariantList &l : semTabela.Linhas)
        achados[l.at(0).toLongLong()] << QStringLiteral("sem tabela contábil.");

    struct TModeloAuditado {
        qint64 Conta;
        int Seq;
        QVariantList Linha;
    };
    // The template query has no order by, so the rows are sorted here by account and sequence.
    std::vector<TModeloAuditado> ordenados;
    for (const QVariantList &l : modelos.Linhas)
        ordenados.push_back({l.at(0).toLongLong(), l.at(1).toInt(), l});
    std::sort(ordenados.begin(), ordenados.end(),
              [](const TModeloAuditado &a, const TModeloAuditado &b) { return std::tie(a.Conta, a.Seq) < std::tie(b.Conta, b.Seq); });

    // Each rule is checked once per book, however many templates use it.
    std::unique_ptr<IValidadorRegraCTB> validador;
    // A cache keyed by (rule, trimmed posting type). An empty stored message marks a rule that is
    // valid.
    QHash<QPair<QString, QString>, QString> regras;
    for (const TModeloAuditado &m : ordenados) {
        const QVariantList &l = m.Linha;
        // The sequence is zero-padded to three digits: 7 becomes "lançamento 007: ".
        const QString prefixo = QStringLiteral("lançamento %1: ").arg(m.Seq, 3, 10, QLatin1Char('0'));
        const qint64 contaLcto = l.at(3).toLongLong();
        // A null EXISTENTE means the posting account is not in the chart; TIPOCONTA 1 means it is
        // synthetic.
        if (l.at(5).isNull())
            achados[m.Conta] << prefixo + QStringLiteral("conta contábil %1 inexistente.").arg(contaLcto);
        else if (l.at(6).toInt() == 1)
            achados[m.Conta] << prefixo + QStringLiteral("conta contábil %1 é sintética.").arg(contaLcto);
        const QPair<QString, QString> regra{l.at(4).toString(), l.at(2).toString().trimmed()};
        auto it = regras.find(regra);
        if (it == regras.end()) {
            // The validator is created only when some rule actually needs checking, and is then
            // reused for all of them.
            if (!validador)
                validador = TFactoryValidador::NovoValidadorRegraCTBPat();
            QString erro;
            // ValidarFormula reports an invalid rule by throwing ErroServico, whose message
            // becomes the finding. Any other exception is not caught here.
            try {
                validador->ValidarFormula(regra.first, regra.second);
            } catch (const ErroServico &e) {
                erro = e.Mensagem();
            }
            // The result is stored even when empty, so a rule that appears again skips validation
            // and reuses its verdict.
            it = regras.insert(regra, erro);
        }
        if (!it->isEmpty())
            achados[m.Conta] << prefixo + *it;
    }

    // Each text becomes an item for RegistroTabelaCtb, keyed by company and account, for example
    // "Conta 1010 - sem tabela contábil."
    TListaItensAuditoria r;
    for (const auto &[conta, textos] : achados)
        for (const QString &t : textos)
            r << std::make_shared<TItemAuditoriaPat>(
                RegistroTabelaCtb, QStringLiteral("Conta %1 - %2").arg(conta).arg(t),
                QVariantMap{{QStringLiteral("CodigoEmpresa"), codigoEmpresa}, {QStringLiteral("ContaCtb"), conta}});
    return r;
}

// Converts the UTF-8 title and hands the collector over unchanged.
TAuditorPtr Auditor(const char *titulo, std::function<TListaItensAuditoria()> coletar)
{
    return std::make_shared<TAuditorPat>(QString::fromUtf8(titulo), std::move(coletar));
}

} // namespace NauditoriaPat

using NauditoriaPat::Auditor;

// Each factory captures codigoEmpresa by value, so no query runs until GetItensAuditoria is
// called, and it runs again on every later call.
TAuditorPtr TVexaFactoryAuditoria::AuditorValoresAlocadosCentroCusto(int codigoEmpresa)
{
    return Auditor("Verificar Alocação Por Centro de Custo",
                   [codigoEmpresa] { return NauditoriaPat::ValoresAlocados(codigoEmpresa, NauditoriaPat::CentroCusto); });
}

TAuditorPtr TVexaFactoryAuditoria::AuditorValoresAlocadosLocalFisico(int codigoEmpresa)
{
    return Auditor("Verificar Alocação Por Local Físico",
                   [codigoEmpresa] { return NauditoriaPat::ValoresAlocados(codigoEmpresa, NauditoriaPat::LocalFisico); });
}

TAuditorPtr TVexaFactoryAuditoria::AuditorSaldoAnterior(int codigoEmpresa)
{
    return Auditor("Verificar Saldos Anteriores", [codigoEmpresa] { return NauditoriaPat::SaldosAnteriores(codigoEmpresa); });
}

TAuditorPtr TVexaFactoryAuditoria::AuditorContasPorBem(int codigoEmpresa)
{
    return Auditor("Verificar Contas Contábeis débito Encargo no Bem",
                   [codigoEmpresa] { return NauditoriaPat::ContasPorBem(codigoEmpresa); });
}

TAuditorPtr TVexaFactoryAuditoria::AuditorDocumentosFiscaisCompra(int codigoEmpresa)
{
    return Auditor("Documentos Fiscais Compra",
                   [codigoEmpresa] { return NauditoriaPat::DocumentosFiscaisCompra(codigoEmpresa); });
}

TAuditorPtr TVexaFactoryAuditoria::AuditorContasContabeisEncargo(int codigoEmpresa)
{
    return Auditor("Verificar Contas Contábeis dos Lançamentos",
                   [codigoEmpresa] { return NauditoriaPat::ContasContabeisEncargo(codigoEmpresa); });
}

// The interface's destructor is defined in this file, defaulted.
IGeradorAuditoria::~IGeradorAuditoria() = default;
