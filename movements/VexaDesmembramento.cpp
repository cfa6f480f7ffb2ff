/*
 * Splits one asset into several inside one transaction. The first line of the request stays with
 * the asset, which keeps its code, takes that line's description and quantity, and keeps the rest
 * of every amount; each further line becomes a new addition under the same asset number, copying
 * the asset's attributes. Desmembrar takes the guard, runs VerificarMovimentos, then drives
 * TDesmembramento in a fixed order: check, proportions, loading the asset's rows once, numbering,
 * units, inserts, copied links, the asset's update, and charge regeneration. Each addition's share
 * is its line value over the asset value, in cents, recorded per amount and row in a TExtraido.
 * The asset's update then writes the exact remainder, so the parts add up to the old totals.
 */
#include "VexaDesmembramento.h"

#include "EnErro.h"
#include "InsertPatBem.h"
#include "InsertPatBemContaContabil.h"
#include "InsertPatCFGBem.h"
#include "InsertPatCFGDACON.h"
#include "InsertPatEncContaContabil.h"
#include "Nutil.h"
#include "Nutildb.h"
#include "SqlExecucao.h"
#include "TVexaMotorEncargos.h"
#include "TVexaServicos.h"
#include "TnBulkInsert.h"
#include "TnDMConexao.h"
#include "TnDMSQLDataSet.h"
#include "TnTransacao.h"
#include "VexaContabilizacaoMovimento.h"
#include "VexaValorLivroAlocacao.h"

#include <QMetaType>
#include <algorithm>
#include <cmath>
#include <map>
#include <tuple>

namespace
{

using TLinhas = QList<QVariantList>;

// Runs a query whose only bound parameter is the asset code and gives its rows, each a list of
// column values in the select's order; the callers read columns by those positions.
TLinhas LinhasDoBem(const QString &sql, qint64 bem)
{
    return Nutildb::ConsultarSQL(sql, QVariantList{bem}).Linhas;
}

// A null column becomes an invalid QDate, which the callers use as "no date" (an open allocation,
// an absent warranty).
QDate DataDe(const QVariant &v)
{
    return v.isNull() ? QDate() : v.toDate();
}

// Optional codes such as cost centre and location read as 0 when null, so a null and a 0 give the
// same place key.
qint64 CodigoOuZero(const QVariant &v)
{
    return v.isNull() ? 0 : v.toLongLong();
}

// Every stored amount goes through this rounding to two decimals, so the shares and remainders
// below are compared and summed in cents.
double Cents(double x)
{
    return Nutil::RoundValor(x, 2);
}

// One amount of every row of the split asset: the shares taken by the new
// additions so far, the rest staying with the asset.
struct TExtraido {
    // Indexed by the row's position in the loaded list (FAlocacoes, FConfiguracoes, …), which
    // stays fixed because each list is read once, ordered by its key.
    std::vector<double> Valores;
    // Grows the vector with zeros, so the first touch of a row starts from nothing taken.
    double &Em(size_t i)
    {
        if (i >= Valores.size())
            Valores.resize(i + 1, 0.0);
        return Valores[i];
    }
    // Example: total 100.00, p = 1/3 gives 33.33; after two additions of 1/3 the row has 66.66
    // taken and Resto gives 33.34, so the rounding cent lands on the split asset.
    double Tomar(size_t i, double total, double p)
    {
        const double parte = Cents(total * p);
        Em(i) += parte;
        return parte;
    }
    // A row never touched keeps its whole total; the result is rounded again so the written value
    // is in cents.
    double Resto(size_t i, double total) const { return Cents(total - (i < Valores.size() ? Valores[i] : 0.0)); }
};

// The tolerance absorbs binary representation of whole numbers coming in as doubles, e.g.
// 3.0000000000001 counts as 3.
bool Inteiro(double x)
{
    return std::abs(x - std::round(x)) < 1e-9;
}

// Where an allocation or a charge stands: branch, account, cost centre, location.
using TChave = std::tuple<int, qint64, qint64, qint64>;

// Columns 1 to 4 are branch, account, cost centre and location in both the allocation and the
// charge selects, which is what lets a charge find its allocation's place.
TChave ChaveDe(const QVariantList &l)
{
    return TChave{l[1].toInt(), l[2].toLongLong(), CodigoOuZero(l[3]), CodigoOuZero(l[4])};
}

// Each place's value: the asset's there, and the addition's.
using TLugares = std::map<TChave, std::pair<double, double>>;

// The writers of the new additions' rows, their inserts sent in bulk.
struct TEscritores {
    // One writer per table, shared by all additions so their inserts can be batched; Finalizar
    // must run once after the last addition.
    InsertPatBem Bem;
    InsertPatBemContaContabil Alocacao;
    InsertPatEncContaContabil Encargo;
    InsertPatCFGBem Cfg;
    InsertPatCFGDACON Regra;
    TnBulkInsert Parcela;

    // The column list fixes the order of the values InserirCreditosDacon passes to Adicionar; the
    // two must change together.
    explicit TEscritores(TnDMConexao &conexao)
        : Parcela(QStringLiteral("PATCREDITODACON"),
                  {QStringLiteral("CODIGOBEM"), QStringLiteral("SEQ"), QStringLiteral("CODIGOESTAB"),
                   QStringLiteral("PARCELA"), QStringLiteral("PERIODO"), QStringLiteral("QUOTAMENSAL"),
                   QStringLiteral("VALORPIS"), QStringLiteral("VALORCOFINS"), QStringLiteral("CDSITUATRIBUTPIS"),
                   QStringLiteral("CDSITUATRIBUTCOFINS"), QStringLiteral("VALOROPERACAO")},
                  &conexao)
    {
    }
    // Desmembrar calls this after the last addition and before the copied links, whose statements
    // select the new assets from PATBEM.
    void Finalizar()
    {
        Bem.Finalizar();
        Alocacao.Finalizar();
        Encargo.Finalizar();
        Cfg.Finalizar();
        Regra.Finalizar();
        Parcela.Finalizar();
    }
};

// One split, inside the caller's transaction: the split asset's rows read
// once, what each new addition takes of them, and what the asset keeps.
class TDesmembramento
{
public:
    // Only references are kept: the connection and the request lines must outlive the object, as
    // they do inside Desmembrar.
    TDesmembramento(TnDMConexao &conexao, qint64 codigoBem, const std::vector<TLinhaDesmembramento> &linhas)
        : FConexao(conexao), FCodigoBem(codigoBem), FLinhas(linhas)
    {
    }

    // The asset, and the rows checked against it; false when there is nothing
    // to split (only the asset's own row).
    bool VerificarBem();
    void GravarProporcoes();
    void CarregarBem();
    void CarregarEncargosBem();
    void CarregarDACON();
    void PegarProximaAdicaoBem();
    void RatearUnidadesBem();
    void InserirNovoBem(size_t r, TEscritores &escritores);
    void InserirDocumentosFiscais();
    void InserirDetalhamentoGrupo();
    void AtualizarBemOriginal();
    void RecalcularUltimoEncargo();

    // The new assets' codes in request order, from the second line on.
    const std::vector<qint64> &Novos() const { return FNovos; }

private:
    qint64 InserirNovo(const TLinhaDesmembramento &l, double valor, InsertPatBem &novoBem);
    std::vector<double> QuantidadesAdicao(double quantidade);
    TLugares InserirContaContabil(size_t r, qint64 novo, double valor, InsertPatBemContaContabil &novaAlocacao);
    void InserirEncContaC(size_t r, qint64 novo, const TLugares &lugares, InsertPatEncContaContabil &novoEncargo);
    void InserirCfgBemProp(size_t r, qint64 novo, TEscritores &escritores);
    void InserirCreditosDacon(size_t r, qint64 novo, TnBulkInsert &novaParcela);
    QString NovosTexto() const;
    void UpdateBem();
    void UpdateConfiguracoesBem();
    void UpdateCFGBem();
    void UpdateDACONBem();
    void UpdateCreditosDaconBem();
    void UpdateEncargos();

    // Positions in FBem follow the select in VerificarBem: 0 company, 1 asset number, 12 value,
    // the rest copied onto each addition.
    TnDMConexao &FConexao;
    const qint64 FCodigoBem;
    const std::vector<TLinhaDesmembramento> &FLinhas;
    QVariantList FBem;
    int FEmpresa = 0;
    double FValorBem = 0;
    // Proportions unrounded.
    std::vector<double> FProporcoes;
    TLinhas FAlocacoes, FConfiguracoes, FEncargos, FRegras, FParcelas;
    // The charges are recomputed from the latest start of a charge other than
    // an opening balance (kind 6).
    QDate FDataUltimoEncargo;
    // The next ADICAO number free for this asset number; each new addition takes it and advances
    // it.
    int FPatBemAdicao = 0;
    // The allocation rows in generations: those in force, then those closed on
    // the same day (a transfer's history).
    std::vector<std::vector<size_t>> FGeracoes;
    // The split asset's units on its rows; the units each row has left for the additions.
    std::vector<double> FQuantidadesBem, FRestantes;
    // What the new additions took of each amount.
    TExtraido FAloValor, FAloSocietario, FCfgEncargo, FCfgSocietario, FCfgResidual, FEncValor, FRegBase,
        FRegOperacao, FParQuota, FParPis, FParCofins, FParOperacao;
    std::vector<qint64> FNovos;
    // The sum of the additions' values in cents; the asset keeps its value minus this.
    double FValorTomado = 0;
};

// Checks run in order: the asset exists, its value is not zero in cents (which also keeps
// GravarProporcoes from dividing by zero), and the lines add up to that value in cents. Example:
// value 1000.00 split as 600.00 and 400.00 passes; 600.00 and 399.99 throws.
bool TDesmembramento::VerificarBem()
{
    const TLinhas bem = LinhasDoBem(
        QStringLiteral(
            "select CODIGOEMPRESA, NUMEROBEM, DATAAQUISICAO, DATAINCORPORACAO, TIPOPATRIMONIO, DATAGARANTIA, "
            "DATASITUACAO, CODIGOGRUPO, SITUACAO, BEMAGLUTINADO, TIPOLANCAMENTOCONTABIL, CHAVELCTOFISENT, "
            "VALOR from PATBEM where CODIGOBEM = :B"),
        FCodigoBem);
    if (bem.isEmpty())
        throw EnErro(QStringLiteral("Bem informado não existe ou não pertence a empresa!"));
    FBem = bem.first();
    FEmpresa = FBem[0].toInt();
    FValorBem = FBem[12].toDouble();
    if (Cents(FValorBem) == 0)
        throw EnErro(QStringLiteral("Não é possível desmembrar um bem sem valor!"));
    double soma = 0;
    for (const TLinhaDesmembramento &l : FLinhas)
        soma += l.Valor;
    if (Cents(soma) != Cents(FValorBem))
        throw EnErro(QStringLiteral("O valor total dos bens deve ser igual ao valor do bem original"));
    // The sum check already ran, so a single line must still equal the asset's value before the
    // request is taken as nothing to do.
    if (FLinhas.size() < 2)
        return false;
    // Whole positive units are needed because RatearUnidadesBem and QuantidadesAdicao give the
    // allocations units, not fractions.
    for (const TLinhaDesmembramento &l : FLinhas)
        if (!Inteiro(l.Quantidade) || l.Quantidade <= 0)
            throw EnErro(QStringLiteral("A quantidade de \"%1\" (%2) não é um número inteiro de unidades: as "
                                        "alocações do bem só podem ser divididas em unidades inteiras.")
                             .arg(l.Descricao, Nutil::FloatToStr(l.Quantidade)));
    return true;
}

void TDesmembramento::GravarProporcoes()
{
    for (const TLinhaDesmembramento &l : FLinhas)
        FProporcoes.push_back(l.Valor / FValorBem);
}

void TDesmembramento::CarregarBem()
{
    // Ordered by key so the row indexes used by the inserts match those used by the updates;
    // columns 5 to 9 are start, end, quantity, value and corporate value.
    FAlocacoes = LinhasDoBem(
        QStringLiteral("select CODIGOBEMCONTACONTABIL, CODIGOESTAB, CONTACTB, CODIGOCENTROCUSTO, CODIGOLOCALFISICO, "
                       "DATAINICIAL, DATAFINAL, QUANTIDADE, VALOR, VALORSOCIETARIO from PATBEMCONTACONTABIL "
                       "where CODIGOBEM = :B order by CODIGOBEMCONTACONTABIL"),
        FCodigoBem);
    FConfiguracoes = LinhasDoBem(
        QStringLiteral(
            "select CODIGOCFGBEM, TIPODEPRECIACAO, TIPOCONFIGURACAO, DATAINICIAL, DATAFINAL, PERCENTUALENCARGO, "
            "VIDAUTIL, CONTACTBENCARGO, VALORRESIDUAL, ENCARGOACUMULADO, VALORSOCIETARIO, UNIDADEMEDIDA, "
            "PRODUCAOMENSALUNIDADES, PRODUCAOTOTALUNIDADES from PATCFGBEM where CODIGOBEM = :B "
            "order by CODIGOCFGBEM"),
        FCodigoBem);
}

void TDesmembramento::CarregarEncargosBem()
{
    // Columns 7 to 10 are value, kind of charge, depreciation type and configuration type; the
    // last two with the place form a book in InserirEncContaC.
    FEncargos = LinhasDoBem(
        QStringLiteral("select CODIGOENCCONTACONTABIL, CODIGOESTAB, CONTACTB, CODIGOCENTROCUSTO, CODIGOLOCALFISICO, "
                       "DATAINICIAL, DATAFINAL, VALOR, TIPOENCARGO, TIPODEPRECIACAO, TIPOCONFIGURACAO "
                       "from PATENCCONTACONTABIL where CODIGOBEM = :B order by CODIGOENCCONTACONTABIL"),
        FCodigoBem);
    // The date stays invalid when there are no charges or all are kind 6, and then
    // RecalcularUltimoEncargo does nothing.
    for (const QVariantList &e : FEncargos)
        if (e[8].toInt() != 6 && DataDe(e[5]) > FDataUltimoEncargo)
            FDataUltimoEncargo = DataDe(e[5]);
}

void TDesmembramento::CarregarDACON()
{
    // Rules keep their SEQ on the new asset, which is how the copied instalments, read ordered by
    // SEQ, branch and instalment, stay tied to their rule.
    FRegras = LinhasDoBem(
        QStringLiteral(
            "select SEQ, TIPODACONCREDITO, DATAINICIAL, DATAFINAL, ORIGEMBEM, UTILIZACAOBEM, IDENTIFICACAOBEM, "
            "CDSITUATRIBUTCOFINS, CDSITUATRIBUTPIS, TIPOAPURACAO, DATAFINALAPROVEITAMENTO, BASECALCULO, "
            "VALOROPERACAO from PATCFGDACON where CODIGOBEM = :B order by SEQ"),
        FCodigoBem);
    FParcelas = LinhasDoBem(
        QStringLiteral(
            "select SEQ, CODIGOESTAB, PARCELA, PERIODO, QUOTAMENSAL, VALORPIS, VALORCOFINS, CDSITUATRIBUTPIS, "
            "CDSITUATRIBUTCOFINS, VALOROPERACAO from PATCREDITODACON where CODIGOBEM = :B "
            "order by SEQ, CODIGOESTAB, PARCELA"),
        FCodigoBem);
}

void TDesmembramento::PegarProximaAdicaoBem()
{
    // Scoped to the asset number and company, so the additions get consecutive numbers after the
    // highest existing one.
    FPatBemAdicao = int(TnDMSQLDataSet::PegarProximoCodigo(
        QStringLiteral("PATBEM"), QStringLiteral("ADICAO"),
        QStringLiteral("NUMEROBEM = %1 and CODIGOEMPRESA = %2").arg(FBem[1].toLongLong()).arg(FEmpresa)));
}

// Every asset of the split holds in each generation its own quantity and, in
// force, its own value, shared over the generation's rows by their quantities
// and values. The split asset keeps its rows: each needs a unit, or it would
// hold value without units; its units go on its rows by what each holds, each
// keeping at least one.
void TDesmembramento::RatearUnidadesBem()
{
    // Rows are grouped by their end date in order of first appearance; all open rows (invalid
    // date) form one generation and each distinct closing day another.
    QList<QDate> fins;
    for (size_t i = 0; i < size_t(FAlocacoes.size()); ++i) {
        const QDate fim = DataDe(FAlocacoes[int(i)][6]);
        qsizetype g = fins.indexOf(fim);
        if (g < 0) {
            g = fins.size();
            fins << fim;
            FGeracoes.emplace_back();
        }
        FGeracoes[size_t(g)].push_back(i);
    }
    // Example: a generation of 3 rows with a first line of 2 units throws, since each of the
    // asset's rows must keep a unit.
    for (const std::vector<size_t> &g : FGeracoes)
        if (FLinhas.front().Quantidade < double(g.size()))
            throw EnErro(QStringLiteral("O bem %1 tem %2 alocações e não pode ficar com menos de %2 unidades no "
                                        "desmembramento.")
                             .arg(FCodigoBem)
                             .arg(g.size()));
    FQuantidadesBem.assign(FAlocacoes.size(), 0.0);
    FRestantes.assign(FAlocacoes.size(), 0.0);
    // Each row's current quantity is its weight; what the asset keeps goes to FQuantidadesBem for
    // UpdateConfiguracoesBem, and the rest, never below 0, is what the additions can take. If rows
    // of 5 and 3 units leave the asset 1 and 1, the additions share 4 and 2.
    for (const std::vector<size_t> &g : FGeracoes) {
        std::vector<double> pesos;
        for (size_t i : g)
            pesos.push_back(FAlocacoes[int(i)][7].toDouble());
        const std::vector<double> partes = VexaEncargos::RatearUnidadesAlocacoes(FLinhas.front().Quantidade, pesos);
        for (size_t k = 0; k < g.size(); ++k) {
            FQuantidadesBem[g[k]] = partes[k];
            FRestantes[g[k]] = std::max(pesos[k] - partes[k], 0.0);
        }
    }
}

// An addition's units on the rows, generation by generation, by the units
// each row has left: a row without any left gets none.
std::vector<double> TDesmembramento::QuantidadesAdicao(double quantidade)
{
    // Consumes FRestantes, so each addition must be handled once, in request order; a later
    // addition only sees the units earlier ones left.
    std::vector<double> q(FAlocacoes.size(), 0.0);
    for (const std::vector<size_t> &g : FGeracoes) {
        std::vector<double> pesos;
        for (size_t i : g)
            pesos.push_back(FRestantes[i]);
        const std::vector<double> partes = VexaEncargos::RatearUnidades(quantidade, pesos);
        for (size_t k = 0; k < g.size(); ++k) {
            q[g[k]] = partes[k];
            FRestantes[g[k]] = std::max(FRestantes[g[k]] - partes[k], 0.0);
        }
    }
    return q;
}

void TDesmembramento::InserirNovoBem(size_t r, TEscritores &escritores)
{
    // The asset row comes first because its code is needed by every child row; the allocations
    // give the places the charges are shared by, so they come before the charges.
    const TLinhaDesmembramento &l = FLinhas[r];
    // The rounded value, not the raw one, is summed into FValorTomado so the asset's remainder in
    // UpdateBem is exact in cents.
    const double valor = Cents(l.Valor);
    FValorTomado += valor;
    const qint64 novo = InserirNovo(l, valor, escritores.Bem);
    FNovos.push_back(novo);
    const TLugares lugares = InserirContaContabil(r, novo, valor, escritores.Alocacao);
    InserirEncContaC(r, novo, lugares, escritores.Encargo);
    InserirCfgBemProp(r, novo, escritores);
}

// Copies the asset's attributes by their positions in FBem; only the description, quantity, value
// and addition number differ from the asset.
qint64 TDesmembramento::InserirNovo(const TLinhaDesmembramento &l, double valor, InsertPatBem &novoBem)
{
    const QVariantList &b = FBem;
    novoBem.SetCodigoEmpresa(FEmpresa);
    novoBem.SetNumeroBem(b[1].toLongLong());
    novoBem.SetDataAquisicao(DataDe(b[2]));
    novoBem.SetDataIncorporacao(DataDe(b[3]));
    novoBem.SetTipoPatrimonio(b[4].toInt());
    novoBem.SetDataGarantia(DataDe(b[5]));
    novoBem.SetDataSituacao(DataDe(b[6]));
    novoBem.SetCodigoGrupo(b[7]);
    novoBem.SetSituacao(b[8].toInt());
    novoBem.SetBemAglutinado(b[9].toInt());
    novoBem.SetTipoLancamentoContabil(b[10].toInt());
    // A null or non-positive key leaves the writer's field unset.
    if (CodigoOuZero(b[11]) > 0)
        novoBem.SetChaveLctoFisEnt(b[11].toLongLong());
    // A new addition gets no number plate: the split asset keeps its own.
    novoBem.SetAdicao(FPatBemAdicao++);
    novoBem.SetQuantidade(l.Quantidade);
    novoBem.SetValor(valor);
    novoBem.SetDescrisao(l.Descricao);
    return novoBem.ExecSQL();
}

// Allocations, generation by generation: the addition's value (in force) or
// its share of the generation's (closed rows), and its share of the corporate
// value, spread over the rows by their units; a row left without units is not
// created. Gives each place's value, the asset's and the addition's.
TLugares TDesmembramento::InserirContaContabil(size_t r, qint64 novo, double valor,
                                               InsertPatBemContaContabil &novaAlocacao)
{
    // A generation's total of an allocation column.
    const auto somaGeracao = [&](const std::vector<size_t> &g, int coluna) {
        double soma = 0;
        for (size_t i : g)
            soma += FAlocacoes[int(i)][coluna].toDouble();
        return soma;
    };
    // `total` over the rows of `g` by their units (rows without units get
    // nothing), in cents, the last row with units taking the remainder.
    const auto porUnidades = [](const std::vector<size_t> &g, const std::vector<double> &quantidades, double total,
                                std::vector<double> &destino) {
        // Rows of the generation are reset first, so a row without units ends with 0 rather than a
        // value from another generation.
        std::vector<double> pesos;
        std::vector<size_t> comUnidades;
        for (size_t i : g) {
            destino[i] = 0;
            if (quantidades[i] > 0) {
                pesos.push_back(quantidades[i]);
                comUnidades.push_back(i);
            }
        }
        std::vector<double> partes(pesos.size());
        // Ratear is skipped when no row of the generation has units, leaving all its rows at 0.
        if (!pesos.empty())
            VexaEncargos::Ratear(Cents(total), pesos.data(), int(pesos.size()), partes.data());
        for (size_t k = 0; k < comUnidades.size(); ++k)
            destino[comUnidades[k]] = partes[k];
    };
    // The addition's units per row come first, since rows without units get neither value nor an
    // insert.
    const double p = FProporcoes[r];
    const std::vector<double> quantidades = QuantidadesAdicao(FLinhas[r].Quantidade);
    std::vector<double> valores(FAlocacoes.size()), societarios(FAlocacoes.size());
    for (const std::vector<size_t> &g : FGeracoes) {
        // A generation whose first row has a valid end date is closed and takes the line's
        // proportion of its total, e.g. 1000.00 at 0.4 gives 400.00; the open generation takes the
        // addition's own value, so its open allocations add up exactly to the new asset's value.
        const double total =
            DataDe(FAlocacoes[int(g.front())][6]).isValid() ? Cents(somaGeracao(g, 8) * p) : valor;
        // The corporate value is always shared by proportion, open or closed.
        const double societario = Cents(somaGeracao(g, 9) * p);
        porUnidades(g, quantidades, total, valores);
        porUnidades(g, quantidades, societario, societarios);
    }
    TLugares lugares;
    // The taken amounts are recorded for every row, including rows left at 0, so Resto has an
    // entry for each; the places sum the asset's value at a place over all generations against the
    // addition's.
    for (size_t i = 0; i < size_t(FAlocacoes.size()); ++i) {
        FAloValor.Em(i) += valores[i];
        FAloSocietario.Em(i) += societarios[i];
        auto &[doBem, daParte] = lugares[ChaveDe(FAlocacoes[int(i)])];
        doBem += FAlocacoes[int(i)][8].toDouble();
        daParte += valores[i];
    }
    for (size_t i = 0; i < size_t(FAlocacoes.size()); ++i) {
        // A row with no units gets no allocation row for the addition, though its zero share was
        // recorded above.
        if (quantidades[i] <= 0)
            continue;
        const QVariantList &a = FAlocacoes[int(i)];
        novaAlocacao.SetCodigoEmpresa(FEmpresa);
        novaAlocacao.SetCodigoBem(novo);
        novaAlocacao.SetCodigoEstab(a[1].toInt());
        novaAlocacao.SetContaCtb(a[2].toLongLong());
        novaAlocacao.SetCodigoCentroCusto(CodigoOuZero(a[3]));
        novaAlocacao.SetCodigoLocalFisico(CodigoOuZero(a[4]));
        novaAlocacao.SetDataInicial(DataDe(a[5]));
        novaAlocacao.SetDataFinal(DataDe(a[6]));
        novaAlocacao.SetQuantidade(quantidades[i]);
        novaAlocacao.SetValor(valores[i]);
        novaAlocacao.SetValorSocietario(societarios[i]);
        novaAlocacao.SetCodigoOrigem(0);
        novaAlocacao.ExecSQL();
    }
    return lugares;
}

// Charges: at each place, the addition's share of the running total of each
// book (its proportion where the asset has no value there), so that the
// addition's charges of a book add up to its share, however many rows.
void TDesmembramento::InserirEncContaC(size_t r, qint64 novo, const TLugares &lugares,
                                       InsertPatEncContaContabil &novoEncargo)
{
    // A book is a place plus depreciation type and configuration type; each holds the signed
    // running total of the asset's charges and what the addition has taken of it.
    std::map<std::pair<TChave, std::pair<int, int>>, std::pair<double, double>> livros; // running total, taken
    for (size_t i = 0; i < size_t(FEncargos.size()); ++i) {
        const QVariantList &e = FEncargos[int(i)];
        const int tipo = e[8].toInt();
        const double sinal = VexaValorLivroAlocacao::SinalEncargo(tipo);
        const auto lugar = lugares.find(ChaveDe(e));
        // The factor is the addition's share of the asset's value at that place; with no
        // allocation there, or a value that rounds to 0, the line's proportion is used instead.
        const double fator = lugar != lugares.end() && Cents(lugar->second.first) != 0
                                 ? lugar->second.second / lugar->second.first
                                 : FProporcoes[r];
        auto &[acumulado, tomado] = livros[{ChaveDe(e), {e[9].toInt(), e[10].toInt()}}];
        acumulado += sinal * e[7].toDouble();
        // Taking the share of the running total minus what was taken keeps rounding from drifting.
        // Example: three charges of 10.00 at factor 1/3 give 3.33, then 6.67 − 3.33 = 3.34, then
        // 10.00 − 6.67 = 3.33, together exactly 10.00.
        const double parte = Cents(Cents(acumulado * fator) - tomado);
        tomado += parte;
        // The signed part is recorded so that UpdateEncargos leaves the asset each charge's value
        // less what the addition took.
        FEncValor.Em(i) += sinal * parte;
        // Every charge row gets a copy on the addition, even when its share is 0.
        novoEncargo.SetCodigoEmpresa(FEmpresa);
        novoEncargo.SetCodigoBem(novo);
        novoEncargo.SetCodigoEstab(e[1].toInt());
        novoEncargo.SetContaCtb(e[2].toLongLong());
        novoEncargo.SetCodigoCentroCusto(CodigoOuZero(e[3]));
        novoEncargo.SetCodigoLocalFisico(CodigoOuZero(e[4]));
        novoEncargo.SetDataInicial(DataDe(e[5]));
        novoEncargo.SetDataFinal(DataDe(e[6]));
        novoEncargo.SetValor(sinal * parte);
        novoEncargo.SetTipoEncargo(e[8].toInt());
        novoEncargo.SetTipoDepreciacao(e[9].toInt());
        novoEncargo.SetTipoConfiguracao(e[10].toInt());
        novoEncargo.ExecSQL();
    }
}

// Configurations and credit rules with their instalments, each amount's share in cents.
void TDesmembramento::InserirCfgBemProp(size_t r, qint64 novo, TEscritores &escritores)
{
    const double p = FProporcoes[r];
    InsertPatCFGBem &novaCfg = escritores.Cfg;
    // Descriptive columns are copied as read through Definir; only the three amounts below are
    // shared, each by Tomar so the asset's UpdateCFGBem writes their remainders.
    for (size_t i = 0; i < size_t(FConfiguracoes.size()); ++i) {
        const QVariantList &c = FConfiguracoes[int(i)];
        novaCfg.SetCodigoBem(novo);
        novaCfg.SetCodigoEmpresa(FEmpresa);
        novaCfg.SetTipoDepreciacao(c[1].toInt());
        novaCfg.SetTipoConfiguracao(c[2].toInt());
        novaCfg.SetDataInicial(DataDe(c[3]));
        novaCfg.SetDataFinal(DataDe(c[4]));
        novaCfg.Definir(QStringLiteral("PERCENTUALENCARGO"), c[5]);
        novaCfg.Definir(QStringLiteral("VIDAUTIL"), c[6]);
        novaCfg.SetContaCtbEncargo(c[7]);
        // The residual value goes with the value: the parts' residuals sum to the asset's.
        novaCfg.SetValorResidual(FCfgResidual.Tomar(i, c[8].toDouble(), p));
        novaCfg.Definir(QStringLiteral("UNIDADEMEDIDA"), c[11]);
        novaCfg.Definir(QStringLiteral("PRODUCAOMENSALUNIDADES"), c[12]);
        novaCfg.Definir(QStringLiteral("PRODUCAOTOTALUNIDADES"), c[13]);
        novaCfg.SetEncargoAcumulado(FCfgEncargo.Tomar(i, c[9].toDouble(), p));
        novaCfg.SetValorSocietario(FCfgSocietario.Tomar(i, c[10].toDouble(), p));
        novaCfg.ExecSQL();
    }
    InsertPatCFGDACON &novaRegra = escritores.Regra;
    for (size_t i = 0; i < size_t(FRegras.size()); ++i) {
        const QVariantList &g = FRegras[int(i)];
        novaRegra.SetCodigoBem(novo);
        // The same SEQ as the asset's rule, which the copied instalments reference.
        novaRegra.SetSeq(g[0].toInt());
        novaRegra.SetTipoDaconCredito(g[1].toInt());
        novaRegra.SetDataInicial(DataDe(g[2]));
        novaRegra.SetDataFinal(DataDe(g[3]));
        // Empty columns stay empty (or take their defaults).
        using TSetter = void (InsertPatCFGDACON::*)(int);
        for (const auto &[k, setter] : {std::pair<int, TSetter>{4, &InsertPatCFGDACON::SetOrigemBem},
                                        {5, &InsertPatCFGDACON::SetUtilizacaoBem},
                                        {6, &InsertPatCFGDACON::SetIdentificacaoBem},
                                        {7, &InsertPatCFGDACON::SetCdSituacaoTributCofins},
                                        {8, &InsertPatCFGDACON::SetCdSituacaoTributPis},
                                        {9, &InsertPatCFGDACON::SetTipoApuracao}})
            if (!g[k].isNull())
                (novaRegra.*setter)(g[k].toInt());
        novaRegra.SetDataFinalAproveitamento(DataDe(g[10]));
        // Base and operation value are the only rule amounts shared; UpdateDACONBem writes their
        // remainders on the asset's rule with the same SEQ.
        novaRegra.SetBaseCalculo(FRegBase.Tomar(i, g[11].toDouble(), p));
        novaRegra.SetValorOperacao(FRegOperacao.Tomar(i, g[12].toDouble(), p));
        novaRegra.ExecSQL();
    }
    InserirCreditosDacon(r, novo, escritores.Parcela);
}

void TDesmembramento::InserirCreditosDacon(size_t r, qint64 novo, TnBulkInsert &novaParcela)
{
    const double p = FProporcoes[r];
    for (size_t i = 0; i < size_t(FParcelas.size()); ++i) {
        const QVariantList &c = FParcelas[int(i)];
        // Values follow the column order given to Parcela in TEscritores: SEQ, branch, instalment
        // and period are copied, the four amounts are shared and the two tax codes copied.
        novaParcela.Adicionar({novo, c[0], c[1], c[2], c[3], FParQuota.Tomar(i, c[4].toDouble(), p),
                               FParPis.Tomar(i, c[5].toDouble(), p), FParCofins.Tomar(i, c[6].toDouble(), p), c[7],
                               c[8], FParOperacao.Tomar(i, c[9].toDouble(), p)});
    }
}

// A comma list of the new codes for the in-lists below; it is not empty there, since VerificarBem
// returned true only with at least two lines.
QString TDesmembramento::NovosTexto() const
{
    QStringList t;
    for (qint64 n : FNovos)
        t << QString::number(n);
    return t.join(QLatin1Char(','));
}

// Links and group details copied; the codes are the program's own numbers.
void TDesmembramento::InserirDocumentosFiscais()
{
    // Every document link of the asset is joined with every new asset, giving one copy per link
    // per addition.
    Nutildb::ExecutarSQLDireto(
        QStringLiteral("insert into PATBEMDOCUMENTOFISCAL (CODIGOBEM, CODIGODOCUMENTOFISCAL, TIPODOCUMENTO) "
                       "select N.CODIGOBEM, D.CODIGODOCUMENTOFISCAL, D.TIPODOCUMENTO from PATBEMDOCUMENTOFISCAL D "
                       "join PATBEM N on N.CODIGOBEM in (%1) where D.CODIGOBEM = :B")
            .arg(NovosTexto()),
        QVariantList{FCodigoBem});
}

void TDesmembramento::InserirDetalhamentoGrupo()
{
    // Likewise each group detail row of the asset is copied to every new asset with its value
    // unchanged.
    Nutildb::ExecutarSQLDireto(
        QStringLiteral("insert into PATBEMGRUPODETALHE (CODIGOBEM, CODIGODETALHE, VALOR) select N.CODIGOBEM, "
                       "G.CODIGODETALHE, G.VALOR from PATBEMGRUPODETALHE G join PATBEM N on N.CODIGOBEM in (%1) "
                       "where G.CODIGOBEM = :B")
            .arg(NovosTexto()),
        QVariantList{FCodigoBem});
}

// The split asset keeps the rest of every amount.
void TDesmembramento::AtualizarBemOriginal()
{
    // Must run after every addition, since each remainder is read from what the TExtraido
    // accumulators recorded during the inserts.
    UpdateBem();
    UpdateConfiguracoesBem();
    UpdateCFGBem();
    UpdateDACONBem();
    UpdateCreditosDaconBem();
    UpdateEncargos();
}

void TDesmembramento::UpdateBem()
{
    const TLinhaDesmembramento &primeira = FLinhas.front();
    // The value is the asset's old value less the additions' rounded values, not the first line's
    // value. Example: 1000.00 with additions of 400.00 leaves 600.00.
    Nutildb::ExecutarSQLDireto(
        QStringLiteral(" UPDATE PATBEM  SET  DESCRISAO = :DESCRICAO,  QUANTIDADE = :QUANTIDADE,  VALOR = :VALOR  "
                       "WHERE CODIGOBEM = :CODIGOBEM "),
        QVariantList{primeira.Descricao, primeira.Quantidade, Cents(FValorBem - FValorTomado), FCodigoBem});
}

// Its allocations keep what the additions left of each.
void TDesmembramento::UpdateConfiguracoesBem()
{
    // Rewrites the asset's allocation rows: units from RatearUnidadesBem, value and corporate
    // value as the remainders after the additions.
    SqlExecucao::TComando alocacao(FConexao,
                                   QStringLiteral("update PATBEMCONTACONTABIL set QUANTIDADE = :Q, VALOR = :V, "
                                                  "VALORSOCIETARIO = :S where CODIGOBEMCONTACONTABIL = :C"));
    for (size_t i = 0; i < size_t(FAlocacoes.size()); ++i) {
        const QVariantList &a = FAlocacoes[int(i)];
        alocacao.Executar({FQuantidadesBem[i], FAloValor.Resto(i, a[8].toDouble()),
                           FAloSocietario.Resto(i, a[9].toDouble()), a[0]});
    }
}

void TDesmembramento::UpdateCFGBem()
{
    // Each configuration keeps the remainder of its accumulated charge, corporate value and
    // residual value.
    SqlExecucao::TComando cfg(FConexao,
                              QStringLiteral("update PATCFGBEM set ENCARGOACUMULADO = :E, VALORSOCIETARIO = :S, "
                                             "VALORRESIDUAL = :R where CODIGOCFGBEM = :C"));
    for (size_t i = 0; i < size_t(FConfiguracoes.size()); ++i) {
        const QVariantList &c = FConfiguracoes[int(i)];
        cfg.Executar({FCfgEncargo.Resto(i, c[9].toDouble()), FCfgSocietario.Resto(i, c[10].toDouble()),
                      FCfgResidual.Resto(i, c[8].toDouble()), c[0]});
    }
}

void TDesmembramento::UpdateDACONBem()
{
    // Rules are keyed by asset and SEQ, matching the rows read in CarregarDACON.
    SqlExecucao::TComando regra(FConexao, QStringLiteral("update PATCFGDACON set BASECALCULO = :BC, VALOROPERACAO = :VO "
                                                         "where CODIGOBEM = :B and SEQ = :S"));
    for (size_t i = 0; i < size_t(FRegras.size()); ++i) {
        const QVariantList &g = FRegras[int(i)];
        regra.Executar(
            {FRegBase.Resto(i, g[11].toDouble()), FRegOperacao.Resto(i, g[12].toDouble()), FCodigoBem, g[0]});
    }
}

void TDesmembramento::UpdateCreditosDaconBem()
{
    // Instalments are keyed by asset, SEQ, branch and instalment, the same columns they were
    // ordered by when read.
    SqlExecucao::TComando parcela(
        FConexao, QStringLiteral("update PATCREDITODACON set QUOTAMENSAL = :Q, VALORPIS = :P, "
                                 "VALORCOFINS = :C, VALOROPERACAO = :O where CODIGOBEM = :B and SEQ = :S "
                                 "and CODIGOESTAB = :E and PARCELA = :N"));
    for (size_t i = 0; i < size_t(FParcelas.size()); ++i) {
        const QVariantList &c = FParcelas[int(i)];
        parcela.Executar({FParQuota.Resto(i, c[4].toDouble()), FParPis.Resto(i, c[5].toDouble()),
                          FParCofins.Resto(i, c[6].toDouble()), FParOperacao.Resto(i, c[9].toDouble()), FCodigoBem,
                          c[0], c[1], c[2]});
    }
}

void TDesmembramento::UpdateEncargos()
{
    SqlExecucao::TComando encargo(FConexao, QStringLiteral("UPDATE PATENCCONTACONTABIL SET VALOR = :VALOR "
                                                           "WHERE CODIGOENCCONTACONTABIL = :CODIGOCHAVE "));
    // The remainder is the row's value minus the signed part the additions took, rounded to cents.
    for (size_t i = 0; i < size_t(FEncargos.size()); ++i)
        encargo.Executar({FEncValor.Resto(i, FEncargos[int(i)][7].toDouble()), FEncargos[int(i)][0]});
}

void TDesmembramento::RecalcularUltimoEncargo()
{
    // Without a date there is nothing to recompute.
    if (!FDataUltimoEncargo.isValid())
        return;
    // The new assets and then the asset each have their charges regenerated from that date.
    for (qint64 novo : FNovos)
        TVexaServicos::RegerarEncargos(novo, FDataUltimoEncargo);
    TVexaServicos::RegerarEncargos(FCodigoBem, FDataUltimoEncargo);
}

} // namespace

namespace VexaDesmembramento
{

// Refuses assets with movements that a split could not divide: those in situations 1, 2 or 3, with
// a transfer, that are the origin of an aggregation, that have account write-offs, or that have
// value changes.
void VerificarMovimentos(qint64 codigoBem)
{
    const QString movimentacao = QStringLiteral(
        "Não é possível desmembrar o bem pois o mesmo possúi movimentação, cancele a mesma antes de proseguir!");
    const TLinhas bem =
        LinhasDoBem(QStringLiteral("select SITUACAO, BEMAGLUTINADO from PATBEM where CODIGOBEM = :B"), codigoBem);
    if (bem.isEmpty())
        throw EnErro(QStringLiteral("Bem informado não existe ou não pertence a empresa!"));
    const int situacao = bem.first()[0].toInt();
    if (situacao == 1 || situacao == 2 || situacao == 3 || TVexaServicos::BemPossuiTransferencia(codigoBem))
        throw EnErro(movimentacao);
    // Trimmed so that a padded column value still compares equal to "1".
    if (bem.first()[1].toString().trimmed() == QLatin1String("1"))
        throw EnErro(QStringLiteral("Não é possível desmembrar um bem que seja origem de uma aglutinação!"));
    // A part would take a share of what was written off as if it were still there.
    const qint64 baixas =
        LinhasDoBem(QStringLiteral("select count(*) from PATBAIXABEMCONTACONTABIL X join PATBEMCONTACONTABIL A on "
                                   "A.CODIGOBEMCONTACONTABIL = X.CODIGOBEMCONTACONTABIL where A.CODIGOBEM = :B"),
                    codigoBem)
            .first()[0]
            .toLongLong();
    if (baixas > 0)
        throw EnErro(QStringLiteral("Há %1 Baixa(s) de Conta Contábil deste bem\n").arg(baixas) + movimentacao);
    // Its cancellation would give the asset back the whole value the change took
    // from it, with the parts keeping theirs.
    QStringList alteracoes;
    for (const QVariantList &r :
         LinhasDoBem(QStringLiteral("select R.CODIGOREAVALIACAO, R.DATA from PATREAVALIACAO R join PATCFGBEM C on "
                                    "C.CODIGOCFGBEM = R.CODIGOCFGBEM where C.CODIGOBEM = :B "
                                    "order by R.DATA, R.CODIGOREAVALIACAO"),
                     codigoBem))
        alteracoes
            << QStringLiteral("%1 de %2").arg(r[0].toLongLong()).arg(DataDe(r[1]).toString(QStringLiteral("MM/yyyy")));
    if (!alteracoes.isEmpty())
        throw EnErro(QStringLiteral("Há %1 Alteração(ões) de Valor Residual deste bem: %2\n")
                         .arg(alteracoes.size())
                         .arg(alteracoes.join(QStringLiteral(", "))) +
                     movimentacao);
}

std::vector<qint64> Desmembrar(qint64 codigoBem, const std::vector<TLinhaDesmembramento> &linhas)
{
    TnDMConexao &conexao = nDMConexao();
    // Everything below runs in this transaction, and only the Commit at the end makes it stand;
    // any check that throws leaves before it.
    TnTransacao t(&conexao);
    // The company's charges and numbering (the new additions), then the asset,
    // until the transaction ends. The split rewrites posted months on purpose:
    // the guard locks, it checks no posted period.
    const TLinhas dono = LinhasDoBem(QStringLiteral("select CODIGOEMPRESA from PATBEM where CODIGOBEM = :B"), codigoBem);
    // With no asset no guard is taken, and VerificarMovimentos then throws for the missing asset.
    if (!dono.isEmpty())
        VexaContabilizacaoMovimento::TGravacaoGuardada(dono.first().first().toInt(), {codigoBem},
                                                       VexaContabilizacaoMovimento::TGravacaoGuardada::NumerandoBens);
    VerificarMovimentos(codigoBem);

    TDesmembramento d(conexao, codigoBem, linhas);
    // A request with one line returns no codes and writes nothing.
    if (!d.VerificarBem())
        return {};
    d.GravarProporcoes();
    // The loads, numbering and unit split must come before the inserts, which read their rows,
    // generations and remaining units.
    d.CarregarBem();
    d.CarregarEncargosBem();
    d.CarregarDACON();
    d.PegarProximaAdicaoBem();
    d.RatearUnidadesBem();
    TEscritores escritores(conexao);
    for (size_t r = 1; r < linhas.size(); ++r)
        d.InserirNovoBem(r, escritores);
    escritores.Finalizar();
    d.InserirDocumentosFiscais();
    d.InserirDetalhamentoGrupo();
    d.AtualizarBemOriginal();
    d.RecalcularUltimoEncargo();
    t.Commit();
    // The new assets' codes, in the order of their request lines.
    return d.Novos();
}

} // namespace VexaDesmembramento
