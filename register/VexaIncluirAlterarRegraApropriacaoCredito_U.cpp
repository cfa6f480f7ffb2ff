/*
 * Lists assets and their credit rules (PATCFGDACON) in a client data set, then saves or simulates
 * the selected rows. ListarDadosCds fills the grid with one joined read and one grouped read of
 * instalment sums, which are kept in TCursores. Each row's *Banco fields keep the listed or last
 * saved values, so Alterada can detect edits. SalvarAlteracoes locks the assets' charges and runs
 * SalvarLinha for each selected row inside one transaction. SimularCalculoSaldosApropriados makes
 * the same kind of writes per row and rolls them back. The accumulated charges are read lazily
 * after an entry point clears their flag.
 */
#include "VexaIncluirAlterarRegraApropriacaoCredito_U.h"

#include "Abort.h"
#include "EnErro.h"
#include "EnField.h"
#include "InsertPatCFGDACON.h"
#include "NbloqueioBem.h"
#include "NmapaLinha.h"
#include "Nmodos.h"
#include "Nutil.h"
#include "Nutildb.h"
#include "Nutilinclusao.h"
#include "TVexaRepositorioConfiguracao.h"
#include "TVexaServicos.h"
#include "TVexaServicosDACON.h"
#include "TnClientDataSet.h"
#include "TnDMConexao.h"
#include "TnField.h"
#include "TnProgresso.h"
#include "TnTransacao.h"
#include "VexaCalculoCreditosDacon.h"

#include <QMetaType>
#include <vector>

// ---- Arithmetic and descriptions ---------------------------------------------------------------------

namespace VexaApropriacaoCredito {

// Splits a rule's base and operation value into the part already taken (instalment sums plus the
// accumulated charge e) and the part left, each rounded to two places. Example: base 1000, value
// 1200, quotas 300, valores 360 and e 50 give 350 taken and 650 left of the base, and 410 taken
// and 790 left of the value.
TRecordValoresApropriado Calcular(double baseCalculo, double valorOperacao, double quotas, double valores, double e)
{
    TRecordValoresApropriado r;
    r.ValorBsApropriado = Nutil::RoundValor(quotas + e, 2);
    r.ValorBsApropriar = Nutil::RoundValor(baseCalculo - quotas - e, 2);
    r.ValorOperacaoApropriado = Nutil::RoundValor(valores + e, 2);
    r.ValorOperacaoApropriar = Nutil::RoundValor(valorOperacao - valores - e, 2);
    return r;
}

namespace {

// Searches the pairs in order and returns the first text whose code matches. An unknown code gives
// an empty string, so the grid's description column stays blank. Texts are read as UTF-8 because
// they contain accented letters.
QString DescricaoDaLista(std::initializer_list<std::pair<int, const char *>> lista, int codigo)
{
    for (const auto &[c, texto] : lista)
        if (c == codigo)
            return QString::fromUtf8(texto);
    return {};
}

} // namespace

// These codes are the rule's TIPODACONCREDITO values: ListarDadosCds writes Aproveitamento and
// this description from the same number.
QString DescricaoAproveitamento(int codigo)
{
    return DescricaoDaLista({{1, "Não utiliza"},
                             {2, "12 meses"},
                             {3, "24 meses"},
                             {4, "48 meses"},
                             {5, "Lei 11.529/2007 - Integral"},
                             {6, "Depreciação"},
                             {7, "Amortização"},
                             {8, "6 meses (Embalagens de bebidas frias)"},
                             {9, "Outra periodicidade definida em Lei"}},
                            codigo);
}

QString DescricaoIdentificacao(int codigo)
{
    return DescricaoDaLista({{1, "Edificações e Benfeitorias em Imóveis Próprios"},
                             {2, "Edificações e Benfeitorias em Imóveis de Terceiros"},
                             {3, "Instalações"},
                             {4, "Máquinas"},
                             {5, "Equipamentos"},
                             {6, "Veículos"},
                             {99, "Outras Situações"},
                             {999, "Todos"}},
                            codigo);
}

QString DescricaoOrigem(int codigo)
{
    return DescricaoDaLista(
        {{0, "Aquisição no Mercado Interno"}, {1, "Aquisição no Mercado Externo (Importação)"}, {999, "Todos"}}, codigo);
}

QString DescricaoUtilizacao(int codigo)
{
    return DescricaoDaLista({{1, "Produção de Bens Destinados a Venda"},
                             {2, "Prestação de Serviços"},
                             {3, "Locação a Terceiros"},
                             {9, "Outros"},
                             {999, "Todos"}},
                            codigo);
}

QString DescricaoTipoApuracao(int codigo)
{
    return DescricaoDaLista(
        {{0, "Demais Receitas"}, {62, "Bebidas Frias Cervejas"}, {63, "Bebidas Frias Demais Bebidas"}}, codigo);
}

} // namespace VexaApropriacaoCredito

using namespace VexaApropriacaoCredito;

// Registers each member under its field name. The rule class's constructor later has the field
// mapper point the members at the data set's fields. Shown fields are paired with *Banco copies
// that hold the listed or last saved values.
TMapCdsVisual::TMapCdsVisual()
{
    Membro(QStringLiteral("SELECIONADO"), SELECIONADO);
    Membro(QStringLiteral("SELECAO"), SELECAO);
    Membro(QStringLiteral("CODIGOEMPRESA"), CODIGOEMPRESA);
    Membro(QStringLiteral("ADICAO"), ADICAO);
    Membro(QStringLiteral("DescricaoBem"), DescricaoBem);
    Membro(QStringLiteral("CODIGOBEM"), CODIGOBEM);
    Membro(QStringLiteral("SEQ"), SEQ);
    Membro(QStringLiteral("NumeroBem"), NumeroBem);
    Membro(QStringLiteral("Aproveitamento"), Aproveitamento);
    Membro(QStringLiteral("DescricaoAproveitamento"), DescricaoAproveitamento);
    Membro(QStringLiteral("DataInicialCredito"), DataInicialCredito);
    Membro(QStringLiteral("DataFinalCredito"), DataFinalCredito);
    Membro(QStringLiteral("ValorOperacao"), ValorOperacao);
    Membro(QStringLiteral("ValorBsCalculo"), ValorBsCalculo);
    Membro(QStringLiteral("TIPOAPURACAO"), TIPOAPURACAO);
    Membro(QStringLiteral("DescricaoTipoApuracao"), DescricaoTipoApuracao);
    Membro(QStringLiteral("IDENTIFICACAO"), IDENTIFICACAO);
    Membro(QStringLiteral("DescricaoIdentificacao"), DescricaoIdentificacao);
    Membro(QStringLiteral("ORIGEM"), ORIGEM);
    Membro(QStringLiteral("DescricaoOrigem"), DescricaoOrigem);
    Membro(QStringLiteral("UTILIZACAO"), UTILIZACAO);
    Membro(QStringLiteral("DescricaoUtilizacao"), DescricaoUtilizacao);
    Membro(QStringLiteral("CSTPIS"), CSTPIS);
    Membro(QStringLiteral("DATAFINALAPROVEITAMENTO"), DATAFINALAPROVEITAMENTO);
    Membro(QStringLiteral("DATAAPROVEITAMENTOBANCO"), DATAAPROVEITAMENTOBANCO);
    Membro(QStringLiteral("CSTCOFINS"), CSTCOFINS);
    Membro(QStringLiteral("TIPOALTERACAO"), TIPOALTERACAO);
    Membro(QStringLiteral("DataInicialBanco"), DataInicialBanco);
    Membro(QStringLiteral("DataFinalBanco"), DataFinalBanco);
    Membro(QStringLiteral("ValorOpBanco"), ValorOpBanco);
    Membro(QStringLiteral("ValorBsBanco"), ValorBsBanco);
    Membro(QStringLiteral("Contactb"), Contactb);
    Membro(QStringLiteral("DataFinalAProveitamentoAnterior"), DataFinalAProveitamentoAnterior);
    Membro(QStringLiteral("BaseCalculoApropriado"), BaseCalculoApropriado);
    Membro(QStringLiteral("BaseCalculoAApropiar"), BaseCalculoAApropiar);
    Membro(QStringLiteral("ValorOperacaoApropriado"), ValorOperacaoApropriado);
    Membro(QStringLiteral("ValorOperacaoAApropriar"), ValorOperacaoAApropriar);
}

// Compares the five editable values with their stored copies. Two nulls count as equal, and a null
// against a value counts as a change, so Value() is compared only when both fields hold something.
// CST and type codes are not part of the comparison.
bool TMapCdsVisual::Alterada() const
{
    const auto difere = [](const TnField *a, const TnField *b) {
        if (a->IsNull() || b->IsNull())
            return a->IsNull() != b->IsNull();
        return a->Value() != b->Value();
    };
    return difere(DATAFINALAPROVEITAMENTO, DATAAPROVEITAMENTOBANCO) || difere(DataInicialCredito, DataInicialBanco)
           || difere(DataFinalCredito, DataFinalBanco) || difere(ValorOperacao, ValorOpBanco)
           || difere(ValorBsCalculo, ValorBsBanco);
}

// ---- The cursors, read set-wise and searched by asset and rule ----------------------------------------

namespace {

using TChaveRegra = QPair<qint64, int>;

// A row of the listing: the asset, its allocation's account and one of its rules (none: Seq 0).
struct TLinhaBanco {
    int CodigoEmpresa = 0;
    qint64 CodigoBem = 0, NumeroBem = 0, ContaCtb = 0;
    // Seq reads as 0 when the left join found no rule for the asset. Tipo holds the rule's
    // TIPODACONCREDITO.
    int Adicao = 0, Seq = 0, Tipo = 0, TipoApuracao = 0, Identificacao = 0, Origem = 0, Utilizacao = 0;
    int CstPis = 0, CstCofins = 0;
    QString Descricao;
    QDate DataAquisicao, DataInicial, DataFinal, DataFinalAproveitamento;
    double Valor = 0, BaseCalculo = 0, ValorOperacao = 0;
    int UltimaSeq = 0;       // the asset's last rule
    QDate MaiorFimUso;       // the latest end of use among its rules
};

// Maps the listing's column names to members. ListarDadosCds binds the map to a result once with
// Ligar and then reads each row with Ler.
const TnMapaLinha<TLinhaBanco> MapaLinhaBanco{
    {"CODIGOEMPRESA", &TLinhaBanco::CodigoEmpresa},
    {"CODIGOBEM", &TLinhaBanco::CodigoBem},
    {"NUMEROBEM", &TLinhaBanco::NumeroBem},
    {"CONTACTB", &TLinhaBanco::ContaCtb},
    {"ADICAO", &TLinhaBanco::Adicao},
    {"SEQ", &TLinhaBanco::Seq},
    {"TIPODACONCREDITO", &TLinhaBanco::Tipo},
    {"TIPOAPURACAO", &TLinhaBanco::TipoApuracao},
    {"IDENTIFICACAOBEM", &TLinhaBanco::Identificacao},
    {"ORIGEMBEM", &TLinhaBanco::Origem},
    {"UTILIZACAOBEM", &TLinhaBanco::Utilizacao},
    {"CDSITUATRIBUTPIS", &TLinhaBanco::CstPis},
    {"CDSITUATRIBUTCOFINS", &TLinhaBanco::CstCofins},
    {"DESCRISAO", &TLinhaBanco::Descricao},
    {"DATAAQUISICAO", &TLinhaBanco::DataAquisicao},
    {"DATAINICIAL", &TLinhaBanco::DataInicial},
    {"DATAFINAL", &TLinhaBanco::DataFinal},
    {"DATAFINALAPROVEITAMENTO", &TLinhaBanco::DataFinalAproveitamento},
    {"VALOR", &TLinhaBanco::Valor},
    {"BASECALCULO", &TLinhaBanco::BaseCalculo},
    {"VALOROPERACAO", &TLinhaBanco::ValorOperacao},
    {"ULTIMASEQ", &TLinhaBanco::UltimaSeq},
    {"MAIORFIMUSO", &TLinhaBanco::MaiorFimUso}};

// The sums of a rule's instalments: all of them, and those up to the rule's end of use.
struct TValorOpBs {
    qint64 CodigoBem = 0;
    int Seq = 0;
    double ValorOperacao = 0, QuotaMensal = 0;
    double ValorOperacaoFimUso = 0, QuotaMensalFimUso = 0;
    // Counts instalments whose PERIODO is on or before the rule's end of use. When the rule has no
    // end of use the comparison with null never holds in SQL, so the count is 0.
    int ParcelasFimUso = 0;
};

const TnMapaLinha<TValorOpBs> MapaValorOpBs{{"CODIGOBEM", &TValorOpBs::CodigoBem},
                                            {"SEQ", &TValorOpBs::Seq},
                                            {"VALOROPERACAO", &TValorOpBs::ValorOperacao},
                                            {"QUOTAMENSAL", &TValorOpBs::QuotaMensal},
                                            {"VALOROPERACAOFIMUSO", &TValorOpBs::ValorOperacaoFimUso},
                                            {"QUOTAMENSALFIMUSO", &TValorOpBs::QuotaMensalFimUso},
                                            {"PARCELASFIMUSO", &TValorOpBs::ParcelasFimUso}};

// Reads every rule's instalment sums in one grouped query, optionally limited by the asset filter,
// and keys them by asset and rule. The filter is written on PB.CODIGOBEM: here PB is
// PATCREDITODACON, while in the listing PB is PATBEM, so the same text fits both queries. A rule
// without instalments has no key.
QHash<TChaveRegra, TValorOpBs> LerSomas(const QString &filtroBem)
{
    const TResultadoSQL r = Nutildb::ConsultarSQL(
        QStringLiteral("select PB.CODIGOBEM, PB.SEQ, SUM(PB.VALOROPERACAO) VALOROPERACAO, SUM(PB.QUOTAMENSAL) "
                       "QUOTAMENSAL, SUM(case when PB.PERIODO <= PC.DATAFINALAPROVEITAMENTO then PB.VALOROPERACAO end) "
                       "VALOROPERACAOFIMUSO, SUM(case when PB.PERIODO <= PC.DATAFINALAPROVEITAMENTO then "
                       "PB.QUOTAMENSAL end) QUOTAMENSALFIMUSO, count(case when PB.PERIODO <= "
                       "PC.DATAFINALAPROVEITAMENTO then 1 end) PARCELASFIMUSO from PATCREDITODACON PB join PATCFGDACON "
                       "PC on PB.CODIGOBEM = PC.CODIGOBEM and PB.SEQ = PC.SEQ")
        + (filtroBem.isEmpty() ? QString() : QStringLiteral(" where ") + filtroBem)
        + QStringLiteral(" group by PB.CODIGOBEM, PB.SEQ"));
    const auto leitor = MapaValorOpBs.Ligar(r);
    QHash<TChaveRegra, TValorOpBs> somas;
    somas.reserve(r.Linhas.size());
    for (const QVariantList &l : r.Linhas) {
        const TValorOpBs s = leitor.Ler(l);
        // Each asset and rule pair is one group, so no insert overwrites another.
        somas.insert({s.CodigoBem, s.Seq}, s);
    }
    return somas;
}

// What the rule took up to its end of use; null when it took nothing by then.
const TValorOpBs *ApropriadoAteFimUso(const QHash<TChaveRegra, TValorOpBs> &somas, qint64 codigoBem, int seq)
{
    const auto it = somas.constFind({codigoBem, seq});
    // A rule that has instalments but none by its end of use is treated the same as a rule without
    // instalments: nothing taken.
    return it == somas.constEnd() || it->ParcelasFimUso == 0 ? nullptr : &*it;
}

QVariant DataOuNula(const QDate &d)
{
    // An invalid date becomes a null of date type, so the update receives a typed NULL parameter.
    return d.isValid() ? QVariant(d) : QVariant(QMetaType::fromType<QDate>());
}

QDate DataDe(const TnField *f)
{
    // A null field reads as an invalid date, so callers test isValid instead of IsNull.
    return f->IsNull() ? QDate() : f->AsDate();
}

double ValorDe(const TnField *f)
{
    // A null value reads as 0 in the amounts written and compared below.
    return f->IsNull() ? 0 : f->AsFloat();
}

// The start of the asset's rule `seq`: invalid when that rule does not exist.
bool RegraExiste(qint64 codigoBem, int seq, QDate *dataInicial = nullptr, bool *comFimUso = nullptr)
{
    // Returns whether the row exists. The out-parameters are written only when it does. comFimUso
    // becomes true when the rule's DATAFINALAPROVEITAMENTO is not null.
    const TResultadoSQL r = Nutildb::ConsultarSQL(
        QStringLiteral("select DATAINICIAL, DATAFINALAPROVEITAMENTO from PATCFGDACON where CODIGOBEM = :B and SEQ = :S"),
        {codigoBem, seq});
    if (r.Linhas.isEmpty())
        return false;
    if (dataInicial)
        NmapaLinha::Atribuir(*dataInicial, r.Linhas.first().at(0));
    if (comFimUso)
        *comFimUso = r.Linhas.first().at(1).isValid() && !r.Linhas.first().at(1).isNull();
    return true;
}

void RegerarRegra(qint64 codigoBem, int seq)
{
    // Clears the rule's instalments before generating them again, so they are rebuilt from the
    // rule's current row. Both calls receive the same empty date.
    TVexaServicosDACON::LimparCreditosDaconBem(codigoBem, QDate(), seq);
    TVexaServicosDACON::GerarCreditosDaconBem(codigoBem, QDate(), seq);
}

} // namespace

// Caches for one listing or run, kept behind a pointer. EncargosCarregados false means the charge
// map must be read again before use, which BuscarValorEncargo does on demand.
struct TVexaIncluirAlterarRegraApropriacaoCredito::TCursores {
    QHash<TChaveRegra, TValorOpBs> ValorOpBs;        // each rule's instalments
    QHash<qint64, double> EncargosAcumulados;        // by asset
    bool EncargosCarregados = false;
};

TVexaIncluirAlterarRegraApropriacaoCredito::TVexaIncluirAlterarRegraApropriacaoCredito(TnClientDataSet *cdsVisual,
                                                                                       const TParams &params,
                                                                                       TMapCdsVisual &mapVisual)
    : FParans(params), FCdsVisual(cdsVisual), FMapVisual(mapVisual), FCursores(std::make_unique<TCursores>())
{
    // The mapping runs only while the caller's map is unbound (CODIGOBEM null), so a map that is
    // shared is bound once.
    if (!FMapVisual.CODIGOBEM)
        Nfieldmapper_u::FieldMapper().MapearFields(FCdsVisual, FMapVisual);
    // A non-blank asset range becomes FFiltroBem on PB.CODIGOBEM with no leading connector. Both
    // the listing and LerSomas join it into their own conditions.
    if (!FParans.CodigoBem.trimmed().isEmpty())
        FFiltroBem = Nutilinclusao::FilterInterval(QStringLiteral("PB.CODIGOBEM"), FParans.CodigoBem,
                                                   Nutilinclusao::SemConector);
}

TVexaIncluirAlterarRegraApropriacaoCredito::~TVexaIncluirAlterarRegraApropriacaoCredito() = default;

void TVexaIncluirAlterarRegraApropriacaoCredito::CarregarEncargosAcumulados()
{
    // Takes each asset's accumulated charge for the company from its lowest-coded PATCFGBEM row,
    // so each asset gets one value. Assets without such a row are absent from the map and read as
    // 0 later.
    const TResultadoSQL r = Nutildb::ConsultarSQL(
        QStringLiteral("select P.CODIGOBEM, P.ENCARGOACUMULADO from PATCFGBEM P where P.CODIGOEMPRESA = :pCodigoEmpresa "
                       "and P.CODIGOCFGBEM = (select MIN(PA.CODIGOCFGBEM) from PATCFGBEM PA where PA.CODIGOEMPRESA = "
                       ":pCodigoEmpresa and PA.CODIGOBEM = P.CODIGOBEM)"),
        {FParans.CodigoEmpresa});
    // The map is rebuilt as a whole, so charges that were read earlier do not linger.
    FCursores->EncargosAcumulados.clear();
    FCursores->EncargosCarregados = true;
    for (const QVariantList &l : r.Linhas) {
        qint64 bem = 0;
        double encargo = 0;
        NmapaLinha::Atribuir(bem, l.at(0));
        NmapaLinha::Atribuir(encargo, l.at(1));
        FCursores->EncargosAcumulados.insert(bem, encargo);
    }
}

void TVexaIncluirAlterarRegraApropriacaoCredito::CarregarApropriadosAteFimUso()
{
    // Replaces the whole sum cache, so rules and instalments written since the last read are seen.
    FCursores->ValorOpBs = LerSomas(FFiltroBem);
}


double TVexaIncluirAlterarRegraApropriacaoCredito::BuscarValorEncargo(qint64 codigoBem, int seq, int tipo)
{
    // Only the first rule (seq 1) of a depreciation or amortization type carries the asset's
    // accumulated charge. Example: seq 2 of a depreciation rule gives 0 without touching the
    // database.
    if (seq != 1 || (tipo != tcdDepreciacao && tipo != tcdAmortizacao))
        return 0;
    // Read once, when a rule first needs it.
    if (!FCursores->EncargosCarregados)
        CarregarEncargosAcumulados();
    return FCursores->EncargosAcumulados.value(codigoBem, 0);
}

QDate TVexaIncluirAlterarRegraApropriacaoCredito::SugerirDataFinalCredito(qint64 codigoBem, const QDate &inicio,
                                                                          int tipo)
{
    double taxa = 0;
    // Only depreciation and amortization use a rate: the PercentualEncargo of the asset's first
    // fiscal configuration. It is cached per asset in FTaxaFiscal, and 0 is cached too when the
    // asset has no configuration, so the repository is asked once per asset. Every other type
    // passes a rate of 0.
    if (tipo == tcdDepreciacao || tipo == tcdAmortizacao) {
        auto it = FTaxaFiscal.constFind(codigoBem);
        if (it == FTaxaFiscal.constEnd()) {
            const std::vector<IConfiguracao> fiscais = TVexaRepositorioConfiguracao::ConfiguracoesFiscaisBem(codigoBem);
            it = FTaxaFiscal.insert(codigoBem, fiscais.empty() ? 0 : fiscais.front().Configuracao.PercentualEncargo);
        }
        taxa = *it;
    }
    return VexaCalculoCreditosDacon::DataFinalCredito(tipo, inicio, taxa);
}

// ---- Listing ---------------------------------------------------------------------------------------------

void TVexaIncluirAlterarRegraApropriacaoCredito::ListarDadosCds()
{
    // For an alteration, the rule filters on PD (both CSTs and the five codes) are added. An
    // inclusion skips them because it must also list assets without a rule, whose PD columns are
    // null and would fail these filters.
    QStringList condicoes;
    QVariantMap valores;
    if (FParans.CodigoEmpresa != 0) {
        condicoes << QStringLiteral("PB.CODIGOEMPRESA = :pCodigoEmpresa");
        valores.insert(QStringLiteral("pCodigoEmpresa"), FParans.CodigoEmpresa);
    }
    if (!Inclusao()) {
        if (!FParans.CSTPIS.trimmed().isEmpty())
            condicoes << Nutilinclusao::FilterInterval(QStringLiteral("PD.CDSITUATRIBUTPIS"), FParans.CSTPIS,
                                                       Nutilinclusao::SemConector);
        if (!FParans.CSTCOFINS.trimmed().isEmpty())
            condicoes << Nutilinclusao::FilterInterval(QStringLiteral("PD.CDSITUATRIBUTCOFINS"), FParans.CSTCOFINS,
                                                       Nutilinclusao::SemConector);
        for (const auto &[coluna, valor] : {std::pair{"TIPODACONCREDITO", FParans.Aproveitamento},
                                            std::pair{"TIPOAPURACAO", FParans.TipoApuracao},
                                            std::pair{"IDENTIFICACAOBEM", FParans.Identificacao},
                                            std::pair{"ORIGEMBEM", FParans.Origem},
                                            std::pair{"UTILIZACAOBEM", FParans.Utilizacao}}) {
            if (valor == Todos)
                continue;
            // The parameter name comes from the column: TIPOAPURACAO becomes :pTIPOAPURACAO.
            const QString nome = QStringLiteral("p") + QLatin1String(coluna);
            condicoes << QStringLiteral("PD.%1 = :%2").arg(QLatin1String(coluna), nome);
            valores.insert(nome, valor);
        }
    }
    if (!FFiltroBem.isEmpty())
        condicoes << FFiltroBem;
    const bool comConta = !FParans.ContaContabil.trimmed().isEmpty();
    // When an account range is given, the acquisition dates do not filter the assets; the dates
    // then only choose the allocation date below.
    if (!comConta && FParans.DataInicial.isValid()) {
        condicoes << QStringLiteral("PB.DATAAQUISICAO >= :pDataInicial");
        valores.insert(QStringLiteral("pDataInicial"), FParans.DataInicial);
    }
    if (!comConta && FParans.DataFinal.isValid()) {
        condicoes << QStringLiteral("PB.DATAAQUISICAO <= :pDataFinal");
        valores.insert(QStringLiteral("pDataFinal"), FParans.DataFinal);
    }
    // Each asset once, with its latest allocation still open at the date given
    // (of those starting together, the first by code the account filter takes).
    const QDate dataAlocacao = FParans.DataFinal.isValid() ? FParans.DataFinal : FParans.DataInicial;
    if (dataAlocacao.isValid())
        valores.insert(QStringLiteral("pDataAlocacao"), dataAlocacao);
    // An allocation counts as open at the date when it ends on or after that date or has no end.
    const auto aberta = [&](const QString &alias) {
        return dataAlocacao.isValid()
                   ? QStringLiteral(" and ((%1.DATAFINAL >= :pDataAlocacao) or (%1.DATAFINAL is null))").arg(alias)
                   : QString();
    };
    // The account range is applied to the join and to the inner subquery. It is appended straight
    // after an existing condition, so it is built without the SemConector option used for the
    // where list.
    const auto conta = [&](const QString &alias) {
        return comConta ? Nutilinclusao::FilterInterval(alias + QStringLiteral(".CONTACTB"), FParans.ContaContabil)
                        : QString();
    };
    // The left join gives one row per rule, or a single row with null PD columns for an asset
    // without rules. The inner join to PATBEMCONTACONTABIL drops assets with no allocation.
    // ULTIMASEQ and MAIORFIMUSO are per asset and repeat on each of its rows. Ordering by asset
    // and then rule keeps an asset's rows together.
    const QString sql =
        QStringLiteral("select PB.CODIGOEMPRESA, PB.CODIGOBEM, PB.NUMEROBEM, PB.ADICAO, PB.DESCRISAO, PB.DATAAQUISICAO, "
                       "PD.TIPODACONCREDITO, PD.SEQ, PD.DATAINICIAL, PD.DATAFINAL, PD.BASECALCULO, PD.TIPOAPURACAO, "
                       "PD.IDENTIFICACAOBEM, PD.ORIGEMBEM, PD.UTILIZACAOBEM, PD.CDSITUATRIBUTCOFINS, PD.VALOROPERACAO, "
                       "PD.DATAFINALAPROVEITAMENTO, PD.CDSITUATRIBUTPIS, PB.VALOR, CC.CONTACTB, (select max(CF.SEQ) from "
                       "PATCFGDACON CF where CF.CODIGOBEM = PB.CODIGOBEM) ULTIMASEQ, (select "
                       "max(CF.DATAFINALAPROVEITAMENTO) from PATCFGDACON CF where CF.CODIGOBEM = PB.CODIGOBEM) "
                       "MAIORFIMUSO from PATBEM PB left join PATCFGDACON PD on PD.CODIGOBEM = PB.CODIGOBEM "
                       "join PATBEMCONTACONTABIL CC on PB.CODIGOEMPRESA = CC.CODIGOEMPRESA and PB.CODIGOBEM = "
                       "CC.CODIGOBEM ")
        + conta(QStringLiteral("CC"))
        + QStringLiteral(" and CC.DATAINICIAL = (select max(PCC.DATAINICIAL) from PATBEMCONTACONTABIL PCC where "
                         "PCC.CODIGOEMPRESA = PB.CODIGOEMPRESA and PCC.CODIGOBEM = PB.CODIGOBEM")
        + aberta(QStringLiteral("PCC")) + QStringLiteral(")")
        + QStringLiteral(" and CC.CODIGOBEMCONTACONTABIL = (select min(C2.CODIGOBEMCONTACONTABIL) from "
                         "PATBEMCONTACONTABIL C2 where C2.CODIGOEMPRESA = CC.CODIGOEMPRESA and C2.CODIGOBEM = "
                         "CC.CODIGOBEM and C2.DATAINICIAL = CC.DATAINICIAL")
        + conta(QStringLiteral("C2")) + aberta(QStringLiteral("C2")) + QStringLiteral(")")
        + (condicoes.isEmpty() ? QString() : QStringLiteral(" where ") + condicoes.join(QStringLiteral(" and ")))
        + QStringLiteral(" order by PB.CODIGOBEM, PD.SEQ");
    const TResultadoSQL banco = Nutildb::ConsultarSQL(sql, valores);

    // The rules' instalment sums in one more read; the accumulated charges when a rule needs them.
    FCursores->EncargosCarregados = false;
    CarregarApropriadosAteFimUso();

    const TMapCdsVisual &v = FMapVisual;
    const auto leitor = MapaLinhaBanco.Ligar(banco);
    FCdsVisual->DisableControls();
    // The guard re-enables the controls even when reading a row throws.
    struct TReativar {
        TnClientDataSet *ds;
        ~TReativar() { ds->EnableControls(); }
    } reativar{FCdsVisual};
    // The rows are loaded as they are shown (no per-row events): their values are the listed ones.
    FCdsVisual->IniciarCarga();
    // Each row is a list the width of the data set, indexed by field position. Fields not written
    // stay as an invalid QVariant.
    const int colunas = FCdsVisual->FieldCount();
    for (const QVariantList &l : banco.Linhas) {
        const TLinhaBanco b = leitor.Ler(l);
        const bool temRegra = b.Seq != 0;
        // Alteration: the stored rules. Inclusion: an asset without rules, or the
        // row of its last rule once that rule has ended.
        if (!Inclusao() && !temRegra)
            continue;
        // Example: an asset has rules 1 and 2, and rule 2 has ended. An inclusion lists only the
        // row of seq 2. If rule 2 had no end of use the asset is left out, and the row of seq 1 is
        // never listed.
        if (Inclusao() && temRegra
            && (b.Seq != b.UltimaSeq || !b.DataFinalAproveitamento.isValid()))
            continue;

        QVariantList linha(colunas);
        const auto poe = [&linha](const TnField *f, const QVariant &valor) { linha[f->Index()] = valor; };
        const auto poeData = [&poe](const TnField *f, const QDate &d) {
            if (d.isValid())
                poe(f, d);
        };
        QDate inicio = b.DataInicial, fim = b.DataFinal;
        // An inclusion starts the day after the asset's latest end of use, or on the acquisition
        // date when the asset has no rule. It then proposes an end from the type chosen for the
        // new rule.
        if (Inclusao()) {
            inicio = b.MaiorFimUso.isValid() ? b.MaiorFimUso.addDays(1) : b.DataAquisicao;
            fim = SugerirDataFinalCredito(b.CodigoBem, inicio, FParans.Aproveitamento);
        }
        poe(v.CODIGOEMPRESA, b.CodigoEmpresa);
        poe(v.CODIGOBEM, b.CodigoBem);
        poe(v.SEQ, b.Seq);
        poe(v.NumeroBem, b.NumeroBem);
        poe(v.ADICAO, b.Adicao);
        poe(v.DescricaoBem, b.Descricao);
        poe(v.Contactb, b.ContaCtb);

        // e stays 0 unless the rule has an end of use and took something by then. The same e is
        // later subtracted from an inclusion's remaining amounts.
        double e = 0;
        if (b.DataFinalAproveitamento.isValid())
            if (const TValorOpBs *ap = ApropriadoAteFimUso(FCursores->ValorOpBs, b.CodigoBem, b.Seq)) {
                e = BuscarValorEncargo(b.CodigoBem, b.Seq, b.Tipo);
                const TRecordValoresApropriado r =
                    Calcular(b.BaseCalculo, b.ValorOperacao, ap->QuotaMensalFimUso, ap->ValorOperacaoFimUso, e);
                poe(v.BaseCalculoApropriado, r.ValorBsApropriado);
                poe(v.BaseCalculoAApropiar, r.ValorBsApropriar);
                poe(v.ValorOperacaoApropriado, r.ValorOperacaoApropriado);
                poe(v.ValorOperacaoAApropriar, r.ValorOperacaoApropriar);
            }

        const bool alteracao = !Inclusao();
        // An alteration shows the stored codes of the rule. An inclusion shows the codes chosen in
        // the parameters for the new rule.
        const int tipoApuracao = alteracao ? b.TipoApuracao : FParans.TipoApuracao;
        const int identificacao = alteracao ? b.Identificacao : FParans.Identificacao;
        const int origem = alteracao ? b.Origem : FParans.Origem;
        const int utilizacao = alteracao ? b.Utilizacao : FParans.Utilizacao;
        const int tipo = alteracao ? b.Tipo : FParans.Aproveitamento;
        poe(v.TIPOAPURACAO, tipoApuracao);
        poe(v.DescricaoTipoApuracao, DescricaoTipoApuracao(tipoApuracao));
        poe(v.IDENTIFICACAO, identificacao);
        poe(v.DescricaoIdentificacao, DescricaoIdentificacao(identificacao));
        poe(v.ORIGEM, origem);
        poe(v.DescricaoOrigem, DescricaoOrigem(origem));
        poe(v.UTILIZACAO, utilizacao);
        poe(v.DescricaoUtilizacao, DescricaoUtilizacao(utilizacao));
        // Aproveitamento is held as text, which is why later reads use trimmed().toInt().
        poe(v.Aproveitamento, QString::number(tipo));
        poe(v.DescricaoAproveitamento, DescricaoAproveitamento(tipo));
        double valorOperacao = b.ValorOperacao, baseCalculo = b.BaseCalculo;
        if (alteracao) {
            poe(v.CSTPIS, b.CstPis);
            poe(v.CSTCOFINS, b.CstCofins);
            // A proposed end of use differs from the stored one: the row counts as changed.
            int tipoAlteracao = 0;
            // A stored end of use fills both the shown field and its stored copy, so the row
            // starts unchanged. Otherwise the proposed date from the parameters fills only the
            // shown field, leaving the copy null. Alterada is then true and TIPOALTERACAO is set
            // to 1.
            if (b.DataFinalAproveitamento.isValid()) {
                poe(v.DATAFINALAPROVEITAMENTO, b.DataFinalAproveitamento);
                poe(v.DATAAPROVEITAMENTOBANCO, b.DataFinalAproveitamento);
            } else if (FParans.DataFinalAProveitamento.isValid() && !FParans.IgnorarDataFinalAProveitamento) {
                poe(v.DATAFINALAPROVEITAMENTO, FParans.DataFinalAProveitamento);
                tipoAlteracao = 1;
            }
            poe(v.TIPOALTERACAO, tipoAlteracao);
        } else {
            // Blank or non-numeric CST text becomes 0 through toInt.
            poe(v.CSTPIS, FParans.CSTPIS.trimmed().toInt());
            poe(v.CSTCOFINS, FParans.CSTCOFINS.trimmed().toInt());
            // Without a rule the asset's value; otherwise what its last rule has not taken.
            valorOperacao = b.Valor;
            baseCalculo = b.Valor;
            if (temRegra) {
                const auto somas = FCursores->ValorOpBs.constFind({b.CodigoBem, b.Seq});
                const bool temParcelas = somas != FCursores->ValorOpBs.constEnd();
                // These sums cover all of the rule's instalments. Example: value 1200, instalments
                // 900 and charge 50 give 250 for the new rule. A rule without instalments proposes
                // 0.
                valorOperacao = temParcelas ? Nutil::RoundValor(b.ValorOperacao - somas->ValorOperacao - e, 2) : 0;
                baseCalculo = temParcelas ? Nutil::RoundValor(b.BaseCalculo - somas->QuotaMensal - e, 2) : 0;
                // Kept so ValidarData can require the new rule to start after this date.
                poe(v.DataFinalAProveitamentoAnterior, b.DataFinalAproveitamento);
            }
            // 2 marks a row that is an inclusion.
            poe(v.TIPOALTERACAO, 2);
        }
        poe(v.ValorOperacao, valorOperacao);
        poe(v.ValorBsCalculo, baseCalculo);
        // The stored copies take the same amounts, so a freshly listed row shows no change in its
        // values.
        poe(v.ValorOpBanco, valorOperacao);
        poe(v.ValorBsBanco, baseCalculo);
        poeData(v.DataInicialCredito, inicio);
        poeData(v.DataInicialBanco, inicio);
        poeData(v.DataFinalCredito, fim);
        poeData(v.DataFinalBanco, fim);
        // Each listed row starts selected, both in the flag and in the boolean that Selecionada
        // reads.
        poe(v.SELECIONADO, 1);
        poe(v.SELECAO, true);
        FCdsVisual->CarregarLinha(std::move(linha));
    }
    FCdsVisual->FinalizarCarga();
}

// ---- Row checks -------------------------------------------------------------------------------------------

void TVexaIncluirAlterarRegraApropriacaoCredito::ValidarData(bool comRegraPosterior)
{
    // Each failed check throws EnField on the offending field. The bounds of the credit period are
    // inclusive: an end of use equal to the start or the end of credit passes.
    const TMapCdsVisual &v = FMapVisual;
    const QDate fimUso = DataDe(v.DATAFINALAPROVEITAMENTO);
    if (!Inclusao() && fimUso.isValid()
        && (fimUso > DataDe(v.DataFinalCredito) || fimUso < DataDe(v.DataInicialCredito)))
        throw EnField(QStringLiteral("DATAFINALAPROVEITAMENTO"),
                      QStringLiteral("Data final Aproveitamento deve ser maior que Data Inicial de Crédito e Menor que "
                                     "Data Final de Crédito"),
                      v.DATAFINALAPROVEITAMENTO);
    QDate inicioPosterior;
    // Checks that the end of use does not pass the next rule's start. SalvarLinha calls with
    // false, so this check is skipped there.
    if (comRegraPosterior && fimUso.isValid()
        && RegraExiste(v.CODIGOBEM->AsLargeInt(), v.SEQ->AsInteger() + 1, &inicioPosterior)
        && inicioPosterior.isValid() && fimUso > inicioPosterior)
        throw EnField(QStringLiteral("DATAFINALAPROVEITAMENTO"),
                      QStringLiteral("A Data final Aproveitamento não pode ser maior que a Data Inicial de Crédito "
                                     "Posterior"),
                      v.DATAFINALAPROVEITAMENTO);
    // A new rule starts after the previous one's end of use, not on it.
    const QDate anterior = DataDe(v.DataFinalAProveitamentoAnterior);
    // Equal dates also fail, so the earliest accepted start is the day after the previous end of
    // use, which is exactly what ListarDadosCds proposes.
    if (Inclusao() && anterior.isValid() && DataDe(v.DataInicialCredito) <= anterior)
        throw EnField(QStringLiteral("DataInicialCredito"),
                      QStringLiteral("A data Inicial não pode ser menor que a Data Final de aproveitamento da "
                                     "sequência Anterior!"),
                      v.DataInicialCredito);
}

// ---- Copies -------------------------------------------------------------------------------------------------

void TVexaIncluirAlterarRegraApropriacaoCredito::Replicar(TnField *campo)
{
    // Reads the value once before moving, because campo follows the current row. Then it writes
    // that value to the same field of every row, the source row included.
    const QVariant valor = campo->Value();
    FCdsVisual->DisableControls();
    struct TReativar {
        TnClientDataSet *ds;
        TnBookmark marca;
        ~TReativar()
        {
            // The bookmark from before the loop is restored if it is still valid, and the controls
            // are re-enabled, even when a Post throws.
            if (ds->BookmarkValid(marca))
                ds->GotoBookmark(marca);
            ds->EnableControls();
        }
    } reativar{FCdsVisual, FCdsVisual->GetBookmark()};
    for (FCdsVisual->First(); !FCdsVisual->Eof(); FCdsVisual->Next()) {
        FCdsVisual->Edit();
        campo->SetValue(valor);
        FCdsVisual->Post();
    }
}

// The date and number variants both use the same copy loop.
void TVexaIncluirAlterarRegraApropriacaoCredito::ReplicarFieldDateTime(TnField *campo)
{
    Replicar(campo);
}

void TVexaIncluirAlterarRegraApropriacaoCredito::ReplicarFieldDouble(TnField *campo)
{
    Replicar(campo);
}

// ---- Writes -----------------------------------------------------------------------------------------------

bool TVexaIncluirAlterarRegraApropriacaoCredito::Selecionada() const
{
    // SELECIONADO must be 1. When Nmodos::EhHttpExe() is true, the boolean SELECAO must also be
    // set; otherwise SELECAO is ignored.
    if (FMapVisual.SELECIONADO->AsInteger() != 1)
        return false;
    return !Nmodos::EhHttpExe() || FMapVisual.SELECAO->AsBoolean();
}

void TVexaIncluirAlterarRegraApropriacaoCredito::InserirDataFinalAProveitamento(const QVariant &valor)
{
    QDate data;
    // A null or invalid value leaves data invalid, so NULL is written. The statement only updates,
    // so when the rule does not exist nothing changes.
    if (valor.isValid() && !valor.isNull())
        NmapaLinha::Atribuir(data, valor);
    Nutildb::ExecutarSQLDireto(
        QStringLiteral("update PATCFGDACON set DATAFINALAPROVEITAMENTO = :D where CODIGOBEM = :B and SEQ = :S"),
        {DataOuNula(data), FMapVisual.CODIGOBEM->AsLargeInt(), FMapVisual.SEQ->AsInteger()});
}

void TVexaIncluirAlterarRegraApropriacaoCredito::InserirConfiguracaoDACON(double valorEncargo, bool continuacao)
{
    const TMapCdsVisual &v = FMapVisual;
    // seq is the row's own rule. The new rule's number comes from the database, not from seq.
    const qint64 bem = v.CODIGOBEM->AsLargeInt();
    const int seq = v.SEQ->AsInteger();
    int maiorSeq = 0;
    // An aggregate with no group by always returns one row, so first() has a row to read. Example:
    // after rules 1 and 2 the new rule is 3.
    NmapaLinha::Atribuir(maiorSeq, Nutildb::ConsultarSQL(QStringLiteral("select max(SEQ) from PATCFGDACON where "
                                                                         "CODIGOBEM = :B"),
                                                          {bem})
                                       .Linhas.first()
                                       .at(0));
    InsertPatCFGDACON regra;
    regra.SetCodigoBem(bem);
    regra.SetSeq(maiorSeq + 1);
    regra.SetDataInicial(DataDe(v.DataInicialCredito));
    regra.SetTipoApuracao(v.TIPOAPURACAO->AsInteger());
    regra.SetIdentificacaoBem(v.IDENTIFICACAO->AsInteger());
    regra.SetOrigemBem(v.ORIGEM->AsInteger());
    regra.SetUtilizacaoBem(v.UTILIZACAO->AsInteger());
    regra.SetCdSituacaoTributPis(v.CSTPIS->AsInteger());
    regra.SetCdSituacaoTributCofins(v.CSTCOFINS->AsInteger());
    // A plain inclusion takes every amount, date and type from the grid row.
    if (!continuacao) {
        regra.SetBaseCalculo(ValorDe(v.ValorBsCalculo));
        regra.SetValorOperacao(ValorDe(v.ValorOperacao));
        regra.SetTipoDaconCredito(v.Aproveitamento->AsString().trimmed().toInt());
        regra.SetDataFinal(DataDe(v.DataFinalCredito));
        regra.SetDataFinalAproveitamento(DataDe(v.DATAFINALAPROVEITAMENTO));
    } else {
        // The rest of the closed rule: from the day after its end of use, its base
        // and value less what its instalments took and the accumulated charge.
        const QVariantList somas = Nutildb::ConsultarSQL(QStringLiteral("select SUM(QUOTAMENSAL), SUM(VALOROPERACAO) "
                                                                         "from PATCREDITODACON where CODIGOBEM = :B and "
                                                                         "SEQ = :S"),
                                                          {bem, seq})
                                       .Linhas.first();
        // Unlike the listing, these sums cover all instalments of the rule. SalvarLinha
        // regenerates the rule with its end of use just before calling this.
        double quotas = 0, valores = 0;
        NmapaLinha::Atribuir(quotas, somas.at(0));
        NmapaLinha::Atribuir(valores, somas.at(1));
        const QDate inicio = DataDe(v.DATAFINALAPROVEITAMENTO).addDays(1);
        regra.SetDataInicial(inicio);
        // Example: a base of 1000 with quotas of 700 and a charge of 0 gives a new base of 300.
        regra.SetBaseCalculo(ValorDe(v.ValorBsCalculo) - quotas - valorEncargo);
        regra.SetValorOperacao(ValorDe(v.ValorOperacao) - valores - valorEncargo);
        // The end is proposed from FParans.NovoAproveitamento, the type the continuation takes,
        // rather than from the row's Aproveitamento. No end of use is set on the continuation.
        regra.SetDataFinal(SugerirDataFinalCredito(bem, regra.GetDataInicial(), FParans.NovoAproveitamento));
        regra.SetTipoDaconCredito(FParans.NovoAproveitamento);
    }
    regra.ExecSQL();
    regra.Finalizar();
}

// Saves the current row. It checks the fiscal configuration and the dates; an inclusion writes the
// next rule and generates its instalments, while an alteration stores the end of use and
// regenerates the rule, possibly deleting or adding the following rule. Finally the stored copies
// are set to the shown values.
void TVexaIncluirAlterarRegraApropriacaoCredito::SalvarLinha()
{
    TMapCdsVisual &v = FMapVisual;
    const qint64 bem = v.CODIGOBEM->AsLargeInt();
    const int seq = v.SEQ->AsInteger();
    if (!TVexaServicos::PossuiConfiguracaoFiscal(bem))
        throw EnErro(QStringLiteral("Bem sem configuração Fiscal. Não foi possível gerar Crédito Dacon."));
    ValidarData(false);
    // An inclusion writes a rule; an alteration changes what differs from the stored rule.
    bool alterada = Inclusao() || v.Alterada();
    // On the inclusion path this value is passed on, but only the continuation branch of
    // InserirConfiguracaoDACON subtracts it.
    const double e = BuscarValorEncargo(bem, seq, v.Aproveitamento->AsString().trimmed().toInt());
    if (Inclusao()) {
        // An inclusion row carries the previous rule's number (0 for an asset without rules), so
        // seq + 1 is the rule about to be written. Finding that rule means it was already
        // included.
        if (RegraExiste(bem, seq + 1))
            throw EnErro(QStringLiteral("Já foi incluído aproveitamento para este Bem."));
        InserirConfiguracaoDACON(e, false);
        RegerarRegra(bem, seq + 1);
    } else {
        const QDate fimUso = DataDe(v.DATAFINALAPROVEITAMENTO);
        // The end of use is written first, so every regeneration below works from it.
        InserirDataFinalAProveitamento(v.DATAFINALAPROVEITAMENTO->Value());
        // Runs only when the row had a stored end of use and the shown one has been emptied.
        if (!fimUso.isValid() && !v.DATAAPROVEITAMENTOBANCO->IsNull()) {
            // The end of use was emptied: the following rule goes, unless it has ended itself.
            bool posteriorComFimUso = false;
            if (RegraExiste(bem, seq + 1, nullptr, &posteriorComFimUso) && posteriorComFimUso)
                throw EnErro(QStringLiteral("Não é permitido excluir a Data Final de aproveitamento, quando possuir "
                                            "uma configuração sequencia superior e Data Final Aproveitamento "
                                            "Informado!"));
            // Its instalments go with it.
            TVexaServicosDACON::LimparCreditosDaconBem(bem, QDate(), seq + 1);
            Nutildb::ExecutarSQLDireto(QStringLiteral("delete from PATCFGDACON where CODIGOBEM = :B and SEQ = :S"),
                                       {bem, seq + 1});
            // The asset is remembered for the rest of the save, so the check below adds no
            // continuation rule to it.
            if (!FLstBemSeqExcluido.contains(bem))
                FLstBemSeqExcluido << bem;
        }
        // With IncluirAproveitamento 1 and no following rule, the rule is regenerated with its new
        // end of use. A continuation rule is added when that end is set, and then the following
        // rule's instalments are generated.
        if (FParans.IncluirAproveitamento == 1 && !RegraExiste(bem, seq + 1) && !FLstBemSeqExcluido.contains(bem)) {
            RegerarRegra(bem, seq);
            if (fimUso.isValid()) {
                InserirConfiguracaoDACON(e, true);
                alterada = true;
            }
            RegerarRegra(bem, seq + 1);
        } else {
            RegerarRegra(bem, seq);
        }
    }
    // Keys by asset code, so a second row of the same asset replaces the entry.
    if (alterada)
        FLstBens.insert(bem, v.DescricaoBem->AsString());
    // The stored copies now equal the shown values and TIPOALTERACAO returns to 0, so a second
    // save sees the row as unchanged.
    FCdsVisual->Edit();
    v.TIPOALTERACAO->SetAsInteger(0);
    v.DATAAPROVEITAMENTOBANCO->SetValue(v.DATAFINALAPROVEITAMENTO->Value());
    v.DataInicialBanco->SetValue(v.DataInicialCredito->Value());
    v.DataFinalBanco->SetValue(v.DataFinalCredito->Value());
    v.ValorBsBanco->SetValue(v.ValorBsCalculo->Value());
    v.ValorOpBanco->SetValue(v.ValorOperacao->Value());
    FCdsVisual->Post();
}

// All selected rows are saved in one transaction. A first pass collects the selected assets for
// the lock and the progress total, and a second pass calls SalvarLinha. Any failure rolls back
// every row, empties FLstBens and rethrows with a prefix.
void TVexaIncluirAlterarRegraApropriacaoCredito::SalvarAlteracoes()
{
    FLstBens.clear();
    FLstBemSeqExcluido.clear();
    // Leaves any edit state before the loops move through the rows.
    FCdsVisual->CheckBrowseMode();
    FCdsVisual->DisableControls();
    struct TReativar {
        TnClientDataSet *ds;
        ~TReativar() { ds->EnableControls(); }
    } reativar{FCdsVisual};
    std::vector<qint64> bens;
    for (FCdsVisual->First(); !FCdsVisual->Eof(); FCdsVisual->Next())
        if (Selecionada())
            bens.push_back(FMapVisual.CODIGOBEM->AsLargeInt());
    std::unique_ptr<TnProgresso> progresso = TnProgresso::Criar(nullptr);
    progresso->ConfigurarProgressoTotal(int(bens.size()), QStringLiteral("Salvando Créditos Dacon..."));
    // Cleared so the charges are read again inside this save.
    FCursores->EncargosCarregados = false;
    TnTransacao transacao;
    try {
        // The companies' charge lock before the assets' rows, as every writer
        // of credits takes it: a posting run reads these credits under it.
        NbloqueioBem::BloquearEncargosDosBens(nDMConexao(), bens);
        // Uses the same order and filter as the first pass, so the progress total matches the rows
        // saved.
        for (FCdsVisual->First(); !FCdsVisual->Eof(); FCdsVisual->Next()) {
            if (!Selecionada())
                continue;
            progresso->IncProgressoTotal(1);
            SalvarLinha();
        }
        transacao.Commit();
    } catch (...) {
        transacao.RollBack();
        FLstBens.clear();
        // Called inside the handler, where the caught exception is still current.
        RelancarComContexto(QStringLiteral("Erro ao gravar os bens: "));
    }
}

// ---- Simulation -------------------------------------------------------------------------------------------

void TVexaIncluirAlterarRegraApropriacaoCredito::SimularLinha()
{
    // Fills the row's taken and remaining amounts. When the end of use is already stored, the
    // cached sums up to it are used and nothing is written. Otherwise the new end of use is
    // written, the rule is regenerated, and the sums up to that date are read back.
    TMapCdsVisual &v = FMapVisual;
    const qint64 bem = v.CODIGOBEM->AsLargeInt();
    const int seq = v.SEQ->AsInteger();
    const double e = BuscarValorEncargo(bem, seq, v.Aproveitamento->AsString().trimmed().toInt());
    const double base = ValorDe(v.ValorBsCalculo), valorOperacao = ValorDe(v.ValorOperacao);
    if (!v.DATAAPROVEITAMENTOBANCO->IsNull()) {
        const TValorOpBs *ap = ApropriadoAteFimUso(FCursores->ValorOpBs, bem, seq);
        // Nothing was taken by the end of use, so the row keeps its listed amounts.
        if (!ap)
            return;
        const TRecordValoresApropriado r =
            Calcular(base, valorOperacao, ap->QuotaMensalFimUso, ap->ValorOperacaoFimUso, e);
        FCdsVisual->Edit();
        v.BaseCalculoApropriado->SetAsFloat(r.ValorBsApropriado);
        v.BaseCalculoAApropiar->SetAsFloat(r.ValorBsApropriar);
        v.ValorOperacaoApropriado->SetAsFloat(r.ValorOperacaoApropriado);
        v.ValorOperacaoAApropriar->SetAsFloat(r.ValorOperacaoApropriar);
        FCdsVisual->Post();
        return;
    }
    const QDate fimUso = DataDe(v.DATAFINALAPROVEITAMENTO);
    // Without a stored or a new end of use there is nothing to simulate.
    if (!fimUso.isValid())
        return;
    // The rule as it would stand with that end of use (the caller rolls it back).
    InserirDataFinalAProveitamento(fimUso);
    RegerarRegra(bem, seq);
    double quotas = 0, valores = 0;
    const QVariantList somas =
        Nutildb::ConsultarSQL(QStringLiteral("select SUM(QUOTAMENSAL), SUM(VALOROPERACAO) from PATCREDITODACON where "
                                             "CODIGOBEM = :B and SEQ = :S and PERIODO <= :D"),
                              {bem, seq, fimUso})
            .Linhas.first();
    NmapaLinha::Atribuir(quotas, somas.at(0));
    NmapaLinha::Atribuir(valores, somas.at(1));
    const TRecordValoresApropriado r = Calcular(base, valorOperacao, quotas, valores, e);
    FCdsVisual->Edit();
    v.BaseCalculoApropriado->SetAsFloat(r.ValorBsApropriado);
    v.ValorOperacaoApropriado->SetAsFloat(r.ValorOperacaoApropriado);
    // A remaining amount at or below LimiteSaldo is not written, so the field keeps its previous
    // value.
    if (r.ValorBsApropriar > LimiteSaldo)
        v.BaseCalculoAApropiar->SetAsFloat(r.ValorBsApropriar);
    if (r.ValorOperacaoApropriar > LimiteSaldo)
        v.ValorOperacaoAApropriar->SetAsFloat(r.ValorOperacaoApropriar);
    FCdsVisual->Post();
}

void TVexaIncluirAlterarRegraApropriacaoCredito::SimularCalculoSaldosApropriados(const TParams &params)
{
    // The given parameters replace the ones from construction. The sums are then reloaded and the
    // charge cache cleared, so the simulation reads current data.
    FParans = params;
    FCdsVisual->CheckBrowseMode();
    FCdsVisual->DisableControls();
    struct TReativar {
        TnClientDataSet *ds;
        ~TReativar()
        {
            ds->EnableControls();
            // When the guard ends, even after an error, the grid is reordered by asset, number and
            // rule.
            ds->SetIndexFieldNames(QStringLiteral("CodigoBem;NumeroBem;SEQ"));
        }
    } reativar{FCdsVisual};
    CarregarApropriadosAteFimUso();
    FCursores->EncargosCarregados = false;
    // Counted first so the progress bar has its total before any row is simulated.
    int selecionadas = 0;
    for (FCdsVisual->First(); !FCdsVisual->Eof(); FCdsVisual->Next())
        selecionadas += Selecionada();
    std::unique_ptr<TnProgresso> progresso = TnProgresso::Criar(nullptr);
    progresso->ConfigurarProgressoTotal(selecionadas, QStringLiteral("Calculando Valores a Apropriados..."));
    // Only the grid keeps what was computed: the rules and instalments written to
    // compute it are rolled back.
    TnTransacao transacao;
    try {
        for (FCdsVisual->First(); !FCdsVisual->Eof(); FCdsVisual->Next()) {
            if (!Selecionada())
                continue;
            progresso->IncProgressoTotal(1);
            SimularLinha();
        }
        transacao.RollBack();
    } catch (...) {
        transacao.RollBack();
        RelancarComContexto(QStringLiteral("Erro ao recalcular Bens!"));
    }
}
