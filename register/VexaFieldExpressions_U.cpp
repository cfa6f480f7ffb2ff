/*
 * Supplies named functions for the asset register's field expressions. A table pairs each name
 * with a member of one shared TVexaFieldExpressions, and a static object registers those names at
 * load with a TChamada that forwards each call to the instance found through the utility registry.
 * Arguments arrive as strings and go through defaulting converters, so missing or malformed input
 * becomes 0, empty text or the zero date. Most functions run a single-value query. The credit-rule
 * defaults share FRecDadosPatCFG: CarregarValorConfiguracao fills it before ValorNovaRegra and
 * BuscarValorEncargoAcumulado read it.
 */
#include "VexaFieldExpressions_U.h"

#include "EnErro.h"
#include "Nutil.h"
#include "NutilSQL.h"
#include "Nutildb.h"
#include "TVexaServicos.h"
#include "TnClientDataSet.h"
#include "TnDMSQLDataSet.h"
#include "TnFieldExpressionFunctions.h"
#include "Utilitarios.h"

#include <cmath>

namespace {

using Metodo = QVariant (TVexaFieldExpressions::*)(const QStringList &);

// A table row holds the exposed name and the member that answers it; registration, unregistration
// and NomesFuncoes all walk the same table.
struct TFuncao {
    const char *Nome;
    Metodo M;
};

// Adding a function means adding one row here; the name is the key registered in
// FieldExpressionFunctions and removed from it at unload.
const TFuncao FUNCOES[] = {
    {"PATRIMONIOOBJCTBTEMREGISTRO", &TVexaFieldExpressions::PATRIMONIOOBJCTBTEMREGISTRO},
    {"PEGARMASCARACFGGRUPO", &TVexaFieldExpressions::PEGARMASCARACFGGRUPO},
    {"PEGARMASCARACFGLOCALFISICO", &TVexaFieldExpressions::PEGARMASCARACFGLOCALFISICO},
    {"POSSUICFGTIPODEPRECIACAO", &TVexaFieldExpressions::POSSUICFGTIPODEPRECIACAO},
    {"PEGAVALORPATBEM", &TVexaFieldExpressions::PEGAVALORPATBEM},
    {"PEGARVALORPATBEMCONTACONTABIL", &TVexaFieldExpressions::PEGARVALORPATBEMCONTACONTABIL},
    {"PEGARVALOROPERACAO", &TVexaFieldExpressions::PEGARVALOROPERACAO},
    {"PEGARVALORBASECALCULO", &TVexaFieldExpressions::PEGARVALORBASECALCULO},
    {"PEGARDATAINICIALDACON", &TVexaFieldExpressions::PEGARDATAINICIALDACON},
    {"VALIDARPARAMETROSINSERCAO", &TVexaFieldExpressions::VALIDARPARAMETROSINSERCAO},
    {"CALCULARENCARGOACUMULADO", &TVexaFieldExpressions::CALCULARENCARGOACUMULADO},
    {"PEGADESCRICAODOCODIGOBEM", &TVexaFieldExpressions::PEGADESCRICAODOCODIGOBEM},
    {"REPLICARCFGGRUPO", &TVexaFieldExpressions::REPLICARCFGGRUPO},
};

// The date columns of PATBEM a rule may compare with.
const char *const COLUNAS_DATA_PATBEM[] = {"DATAAQUISICAO",       "DATAINCORPORACAO",    "DATAGARANTIA",
                                           "DATASITUACAO",        "DATAFINALDEPRFISCAL", "DATAFINALDEPRSOCIETARIA"};

// The nine mask columns in group order, so in the list Mascaras returns, group g sits at index g -
// 1.
const QString MASCARAS = QStringLiteral(
    "MASCGRUPO1, MASCGRUPO2, MASCGRUPO3, MASCGRUPO4, MASCGRUPO5, MASCGRUPO6, MASCGRUPO7, MASCGRUPO8, MASCGRUPO9");

// This library's own address: tells its instance and its registrations apart
// from those of another library built from the same unit.
const char TOKEN_BIBLIOTECA = 0;

// The function object registered for a name: calls the library's instance.
struct TChamada {
    Metodo M;
    // Looks up the instance on every call, creating it if the registry has none, instead of
    // holding a pointer taken at registration.
    QVariant operator()(const QStringList &args) const { return (VexaFieldExpressions().*M)(args); }
};

QString Arg(const QStringList &args, int i)
{
    // Missing trailing arguments read as empty text, which the converters below turn into 0 or the
    // zero date.
    return i < args.size() ? args.at(i) : QString();
}

qint64 ComoInteiro(const QString &t)
{
    // Text that does not convert gives 0, so an empty or non-numeric code matches code 0.
    return Nutil::StrToIntDef(t, 0);
}

double ComoNumero(const QString &t)
{
    return Nutil::StrToFloatDef(t, 0);
}

// The zero date (a null QDate) when empty or not a date.
QDate ComoData(const QString &t)
{
    return Nutil::VarToDateDef(QVariant(t), QDate());
}

QDate DataDe(const QVariant &v)
{
    return Nutil::VarToDateDef(v, QDate());
}

// Query results can come back null, as text or as a number; text goes through the same defaulting
// parse as the arguments.
double NumeroDe(const QVariant &v)
{
    if (v.isNull() || !v.isValid())
        return 0;
    if (v.typeId() == QMetaType::QString)
        return ComoNumero(v.toString());
    return v.toDouble();
}

// Asset codes travel as numbers; they are whole.
qint64 Codigo(double x)
{
    // Rounds to the nearest whole number, so "12.0" or 11.9999 both give asset 12.
    return qint64(std::llround(x));
}

// Group of a classification: its first digit; 1 when empty or not a digit.
int GrupoDaClassificacao(const QString &classificacao)
{
    // For example, "3.01.002" is group 3, while "A12" and "" fall back to 1; a leading "0" gives
    // 0, which callers reject as outside 1 to 9.
    if (classificacao.isEmpty() || !classificacao.at(0).isDigit())
        return 1;
    return classificacao.at(0).digitValue();
}

// The nine masks of a chart's settings row of the company; nothing without a row.
std::optional<QVariantList> Mascaras(const QString &tabela, const QString &empresa)
{
    // The company text is parsed as an integer before it enters the filter, so non-numeric text
    // filters on company 0.
    return TnDMSQLDataSet::PegarValoresCampos(
        tabela, MASCARAS, QStringLiteral("CODIGOEMPRESA = ") + Nutil::ValorParaFiltro(ComoInteiro(empresa)));
}

// This library's entry in the utility registry.
QString ChaveUtilitario()
{
    // The address in hex makes the key differ for each loaded copy of this unit, so each copy gets
    // its own instance.
    return QStringLiteral("VexaFieldExpressions@%1").arg(quintptr(&TOKEN_BIBLIOTECA), 0, 16);
}

// Registration at load; at unload only the names still bound to this library's
// code are removed, so that no registry entry outlives the code it calls and a
// sibling library's registration is left as it is.
int ContadorUnidade = 0;

struct TRegistroUnidade {
    TRegistroUnidade() { RegistrarVexaFieldExpressions(); }
    // ContadorUnidade balances RegistrarVexaFieldExpressions, so only the last release removes
    // names.
    ~TRegistroUnidade()
    {
        if (--ContadorUnidade > 0)
            return;
        auto &registro = FieldExpressionFunctions();
        for (const TFuncao &f : FUNCOES) {
            const QString nome = QString::fromLatin1(f.Nome);
            // A name rebound to another callable since load keeps its entry.
            if (registro.Existe(nome) && registro.Funcao(nome).target<TChamada>())
                registro.UnRegisterFunction(nome);
        }
    }
};

const TRegistroUnidade RegistroUnidade;

} // namespace

// Resets the amounts and Seq but leaves TipoDaconCredito as it was; CarregarValorConfiguracao
// overwrites it only when a row is found.
void RecDadosPatCFG_Init(RecDadosPatCFG &r)
{
    r.ValorOperacaoAnterior = 0;
    r.ValorBaseCalculoAnterior = 0;
    r.ValorOperacaoAnteriorRateio = 0;
    r.ValorBaseCalculoAnteriorRateio = 0;
    r.Seq = 0;
}

TVexaFieldExpressions::TVexaFieldExpressions() = default;

TVexaFieldExpressions::~TVexaFieldExpressions()
{
    DesRegistrarUtilitarios(this);
}

TVexaFieldExpressions &VexaFieldExpressions()
{
    // The key is computed once. The lookup runs on every call, so the instance is created on first
    // use and then owned by the registry, which receives its deleter.
    static const std::string chave = ChaveUtilitario().toStdString();
    if (void *p = Utilitarios::Procurar(chave.c_str()))
        return *static_cast<TVexaFieldExpressions *>(p);
    auto *novo = new TVexaFieldExpressions();
    Utilitarios::Registrar(chave.c_str(), novo, [](void *p) { delete static_cast<TVexaFieldExpressions *>(p); });
    return *novo;
}

void RegistrarVexaFieldExpressions()
{
    // Only the first call does the work; later calls just count, to match the decrement in the
    // destructor.
    if (ContadorUnidade++ > 0)
        return;
    for (const TFuncao &f : FUNCOES) {
        // Makes sure the instance exists before any name becomes callable.
        VexaFieldExpressions();
        FieldExpressionFunctions().RegisterFunction(QString::fromLatin1(f.Nome), TChamada{f.M});
    }
}

const QStringList &TVexaFieldExpressions::NomesFuncoes()
{
    // Built once from the table, in table order.
    static const QStringList nomes = [] {
        QStringList r;
        for (const TFuncao &f : FUNCOES)
            r << QString::fromLatin1(f.Nome);
        return r;
    }();
    return nomes;
}

QVariant TVexaFieldExpressions::PATRIMONIOOBJCTBTEMREGISTRO(const QStringList &args)
{
    // Asks whether PATRIMONIOOBJCTB has a row for the company in the first argument.
    const qint64 n = ComoInteiro(Arg(args, 0));
    return TnDMSQLDataSet::PegarTemRegistro(
        QStringLiteral("PATRIMONIOOBJCTB"), QStringLiteral("CODIGOEMPRESA"),
        QStringLiteral("CODIGOEMPRESA = ") + Nutil::ValorParaSQL(n, TTipoValorSQL::Inteiro));
}

QVariant TVexaFieldExpressions::PEGARMASCARACFGGRUPO(const QStringList &args)
{
    // Arguments are company and classification. Returns empty text when the company has no
    // PATCFGGRUPO row or the group falls outside 1 to 9; for example, classification "4.2" returns
    // MASCGRUPO4.
    QVariant resultado = QString();
    const int g = GrupoDaClassificacao(Arg(args, 1));
    const auto m = Mascaras(QStringLiteral("PATCFGGRUPO"), Arg(args, 0));
    if (m && g >= 1 && g <= 9)
        resultado = m->at(g - 1);
    return resultado;
}

QVariant TVexaFieldExpressions::PEGARMASCARACFGLOCALFISICO(const QStringList &args)
{
    // Unlike the group mask, falls back to the classification itself, and reads masks only when
    // the company's UTILLOCALFISICO is "1".
    QVariant resultado = Arg(args, 1);
    const int g = GrupoDaClassificacao(Arg(args, 1));
    const QVariant u = TnDMSQLDataSet::PegarValorCampo(
        QStringLiteral("CFGEMPRESAPAT"), QStringLiteral("UTILLOCALFISICO"),
        QStringLiteral("CODIGOEMPRESA = ") + Nutil::ValorParaFiltro(ComoInteiro(Arg(args, 0))));
    std::optional<QVariantList> m;
    if (!u.isNull() && u.toString() == QLatin1String("1"))
        m = Mascaras(QStringLiteral("CFGLOCALFISICO"), Arg(args, 0));
    if (m && g >= 1 && g <= 9)
        resultado = m->at(g - 1);
    return resultado;
}

QVariant TVexaFieldExpressions::POSSUICFGTIPODEPRECIACAO(const QStringList &args)
{
    // Arguments are asset, depreciation type and configuration type; each is converted to a number
    // first, so the condition carries only numeric literals.
    const QString condicao =
        QStringLiteral("CODIGOBEM = ") + Nutil::ValorParaFiltro(ComoNumero(Arg(args, 0)))
        + QStringLiteral(" and TIPODEPRECIACAO = ") + Nutil::ValorParaFiltro(ComoInteiro(Arg(args, 1)))
        + QStringLiteral(" and TIPOCONFIGURACAO = ") + Nutil::ValorParaFiltro(ComoInteiro(Arg(args, 2)));
    return TnDMSQLDataSet::PegarTemRegistro(QStringLiteral("PATCFGBEM"), QStringLiteral("CODIGOCFGBEM"), condicao);
}

QVariant TVexaFieldExpressions::PEGAVALORPATBEM(const QStringList &args)
{
    // The column name comes from the rule's text: only a date column of the
    // table is read.
    const QString coluna = Arg(args, 0).trimmed().toUpper();
    bool conhecida = false;
    for (const char *c : COLUNAS_DATA_PATBEM)
        conhecida = conhecida || coluna == QLatin1String(c);
    if (!conhecida)
        throw EnErro(QStringLiteral("PEGAVALORPATBEM: coluna de data desconhecida: %1").arg(Arg(args, 0)));
    // The remaining arguments are the asset code and the date to compare. Returns true when that
    // date is after the stored one, or when the asset's column is empty or the asset is absent.
    const QDate d = ComoData(Arg(args, 2));
    const QDate v = DataDe(TnDMSQLDataSet::PegarValorCampo(
        QStringLiteral("PATBEM"), coluna,
        QStringLiteral("CODIGOBEM = ") + Nutil::ValorParaFiltro(Codigo(ComoNumero(Arg(args, 1))))));
    // The zero date is earlier than any date.
    if (!d.isValid())
        return false;
    return !v.isValid() || d > v;
}

// The asset's value at the start of a configuration: its allocations in force
// on the date (the third argument; without it, the current ones), summed.
QVariant TVexaFieldExpressions::PEGARVALORPATBEMCONTACONTABIL(const QStringList &args)
{
    // The second argument reaches the service as an int, and an empty third argument becomes the
    // zero date.
    return TVexaServicos::ValorAlocadoBem(Codigo(ComoNumero(Arg(args, 0))), int(ComoInteiro(Arg(args, 1))),
                                          ComoData(Arg(args, 2)));
}

void TVexaFieldExpressions::CarregarValorConfiguracao(double codigoBem)
{
    // Cleared first, so an asset with no PATCFGDACON row leaves Seq at 0, which ValorNovaRegra
    // reads as no rule yet.
    RecDadosPatCFG_Init(FRecDadosPatCFG);
    // Reads only the row with the asset's highest SEQ, which is its latest rule.
    SqlResult ds(QStringLiteral("SELECT P.SEQ, P.TIPODACONCREDITO, P.VALOROPERACAO, P.BASECALCULO FROM PATCFGDACON P "
                                "WHERE P.CODIGOBEM = :pCodigoBem and P.SEQ = (SELECT MAX(CF.SEQ) FROM PATCFGDACON CF "
                                "WHERE CF.CODIGOBEM = P.CODIGOBEM) "),
                 {Codigo(codigoBem)});
    if (ds->IsEmpty())
        return;
    FRecDadosPatCFG.TipoDaconCredito = int(ds->FieldByName(QStringLiteral("TIPODACONCREDITO"))->AsInteger());
    FRecDadosPatCFG.ValorOperacaoAnterior = ds->FieldByName(QStringLiteral("VALOROPERACAO"))->AsFloat();
    FRecDadosPatCFG.ValorBaseCalculoAnterior = ds->FieldByName(QStringLiteral("BASECALCULO"))->AsFloat();
    FRecDadosPatCFG.Seq = int(ds->FieldByName(QStringLiteral("SEQ"))->AsInteger());
}

double TVexaFieldExpressions::BuscarValorEncargoAcumulado(double codigoBem) const
{
    // Applies only when the latest rule is the asset's first (Seq 1) and its credit type is 6 or
    // 7; in every other case nothing is subtracted.
    if ((FRecDadosPatCFG.TipoDaconCredito != 6 && FRecDadosPatCFG.TipoDaconCredito != 7) || FRecDadosPatCFG.Seq != 1)
        return 0;
    const QString lit = Nutil::ValorParaSQL(Codigo(codigoBem), TTipoValorSQL::Inteiro);
    // Takes ENCARGOACUMULADO from the asset's lowest CODIGOCFGBEM, and a null result reads as 0.
    return NumeroDe(TnDMSQLDataSet::PegarValorCampo(
        QStringLiteral("PATCFGBEM P"), QStringLiteral("P.ENCARGOACUMULADO"),
        QStringLiteral(" P.CODIGOBEM =  ") + lit
            + QStringLiteral(" AND P.CODIGOCFGBEM = (select MIN(PA.CODIGOCFGBEM) FROM PATCFGBEM PA WHERE PA.CODIGOBEM = ")
            + lit + QStringLiteral(")")));
}

// Default of a new credit rule of the asset: with no rule yet, the asset's
// value; otherwise what the latest rule left unapportioned (operation value or
// base of calculation, each gated as the rule form expects), less the first
// configuration's accumulated charge for a first rule by depreciation or
// amortisation.
double TVexaFieldExpressions::ValorNovaRegra(double codigoBem, bool baseCalculo)
{
    double resultado = 0;
    CarregarValorConfiguracao(codigoBem);
    // With no rule, the asset's VALOR is returned directly, with no accumulated charge subtracted.
    if (FRecDadosPatCFG.Seq <= 0) {
        const QVariant v = TnDMSQLDataSet::PegarValorCampo(
            QStringLiteral("PATBEM"), QStringLiteral("VALOR"),
            QStringLiteral("CODIGOBEM = ") + Nutil::ValorParaSQL(codigoBem, TTipoValorSQL::Numero));
        return NumeroDe(v);
    }
    // Sums what the latest rule has already apportioned in PATCREDITODACON: QUOTAMENSAL for the
    // base and VALOROPERACAO for the operation value.
    const QVariant s = TnDMSQLDataSet::PegarValorCampo(
        QStringLiteral("PATCREDITODACON"), baseCalculo ? QStringLiteral("SUM(QUOTAMENSAL)") : QStringLiteral("SUM(VALOROPERACAO)"),
        QStringLiteral(" CODIGOBEM = ") + Nutil::ValorParaSQL(codigoBem) + QStringLiteral(" and SEQ = ")
            + Nutil::ValorParaSQL(FRecDadosPatCFG.Seq, TTipoValorSQL::Inteiro));
    if (baseCalculo) {
        // For example, a latest base of 1000 with instalments summing 400 gives 600. With no
        // instalments the field stays 0 from the reset, the gate fails and the result is 0.
        if (!s.isNull())
            FRecDadosPatCFG.ValorBaseCalculoAnteriorRateio = NumeroDe(s);
        if (FRecDadosPatCFG.ValorBaseCalculoAnteriorRateio > 0)
            resultado = FRecDadosPatCFG.ValorBaseCalculoAnterior - FRecDadosPatCFG.ValorBaseCalculoAnteriorRateio;
    } else {
        if (!s.isNull())
            FRecDadosPatCFG.ValorOperacaoAnteriorRateio = NumeroDe(s);
        // For example, an operation value of 1000 with 250 apportioned gives 750, provided the
        // latest rule's base is above 0.
        if (FRecDadosPatCFG.ValorBaseCalculoAnterior > 0)
            resultado = FRecDadosPatCFG.ValorOperacaoAnterior - FRecDadosPatCFG.ValorOperacaoAnteriorRateio;
    }
    // The accumulated charge is subtracted from either result, including a 0 left by a failed
    // gate.
    return resultado - BuscarValorEncargoAcumulado(codigoBem);
}

QVariant TVexaFieldExpressions::PEGARVALOROPERACAO(const QStringList &args)
{
    return ValorNovaRegra(ComoNumero(Arg(args, 0)), false);
}

QVariant TVexaFieldExpressions::PEGARVALORBASECALCULO(const QStringList &args)
{
    return ValorNovaRegra(ComoNumero(Arg(args, 0)), true);
}

QVariant TVexaFieldExpressions::PEGARDATAINICIALDACON(const QStringList &args)
{
    // Returns the day after the asset's latest DATAFINALAPROVEITAMENTO, so the new rule starts
    // where the last one ended; with none, it returns empty text.
    const double x = ComoNumero(Arg(args, 0));
    const QDate d = DataDe(TnDMSQLDataSet::PegarValorCampo(QStringLiteral("PATCFGDACON"),
                                                           QStringLiteral("max(DATAFINALAPROVEITAMENTO)"),
                                                           QStringLiteral(" CODIGOBEM = ") + Nutil::ValorParaSQL(x)));
    if (!d.isValid())
        return QString();
    return d.addDays(1);
}

QVariant TVexaFieldExpressions::VALIDARPARAMETROSINSERCAO(const QStringList &args)
{
    // The first and second arguments must both parse to a non-zero integer; empty or non-numeric
    // text gives false.
    if (ComoInteiro(Arg(args, 0)) == 0)
        return false;
    if (ComoInteiro(Arg(args, 1)) == 0)
        return false;
    return true;
}

bool TVexaFieldExpressions::CALCULARENCARGOACUMULADO_PegaValorBem(double codigoBem, const QDate &dataInicial,
                                                                   QDate &aquisicao) const
{
    // Also returns the acquisition date through the out parameter, for the configuration that the
    // caller builds.
    aquisicao = DataDe(TnDMSQLDataSet::PegarValorCampo(
        QStringLiteral("PATBEM"), QStringLiteral("DATAAQUISICAO"),
        QStringLiteral("CODIGOBEM = ") + Nutil::ValorParaFiltro(Codigo(codigoBem))));
    // No asset (zero date) or a start on or before the acquisition: nothing accumulated.
    return aquisicao.isValid() && dataInicial.isValid() && aquisicao < dataInicial;
}

QVariant TVexaFieldExpressions::CALCULARENCARGOACUMULADO(const QStringList &args)
{
    const int tipoDepreciacao = int(ComoInteiro(Arg(args, 0)));
    const double codigoBem = ComoNumero(Arg(args, 1));
    const double percentualEncargo = ComoNumero(Arg(args, 2));
    const QDate dataInicial = ComoData(Arg(args, 3));
    const double contaCtbEncargo = ComoNumero(Arg(args, 4));
    const double vidaUtil = ComoNumero(Arg(args, 5));
    const double valorSocietario = ComoNumero(Arg(args, 6));
    const double valorResidual = ComoNumero(Arg(args, 7));
    const QDate dataFinal = ComoData(Arg(args, 8));
    const double producaoTotal = ComoNumero(Arg(args, 9));
    const double producaoMensal = ComoNumero(Arg(args, 10));
    // Arguments in order: type, asset, rate, start, charge account, useful life, corporate value,
    // residual value, end, total production and monthly production. A non-positive asset or type,
    // or a start not after the acquisition, gives 0.
    if (codigoBem <= 0 || tipoDepreciacao <= 0)
        return 0.0;
    QDate aquisicao;
    if (!CALCULARENCARGOACUMULADO_PegaValorBem(codigoBem, dataInicial, aquisicao))
        return 0.0;
    // Builds a configuration object from the arguments alone, and rounds the useful life to whole
    // units.
    const IConfiguracao cfg = TVexaServicos::PegarObjetoConfiguracaoFake(
        tipoDepreciacao, Codigo(codigoBem), percentualEncargo, Codigo(contaCtbEncargo), int(std::lround(vidaUtil)),
        valorSocietario, valorResidual, producaoTotal, producaoMensal, aquisicao, dataInicial, dataFinal);
    const double v = TVexaServicos::PegarEncargoAcumuladoParaConfiguracao(cfg, dataInicial);
    // A negative or zero result is returned as 0.
    return v > 0 ? v : 0.0;
}

QVariant TVexaFieldExpressions::PEGADESCRICAODOCODIGOBEM(const QStringList &args)
{
    // Both codes are read as whole numbers and enter the condition as literals;
    // anything else matches no asset.
    bool okEmpresa = false;
    bool okBem = false;
    // A strict parse: "12.5" or "12a" fails and returns null, unlike the defaulting converters
    // used elsewhere in this unit.
    const qint64 empresa = Arg(args, 0).trimmed().toLongLong(&okEmpresa);
    const qint64 bem = Arg(args, 1).trimmed().toLongLong(&okBem);
    if (!okEmpresa || !okBem)
        return QVariant();
    return TnDMSQLDataSet::PegarValorCampo(
        QStringLiteral("PATBEM"), QStringLiteral("DESCRISAO"),
        QStringLiteral("CODIGOEMPRESA = ") + Nutil::ValorParaSQL(empresa, TTipoValorSQL::Inteiro)
            + QStringLiteral(" AND CODIGOBEM = ") + Nutil::ValorParaSQL(bem, TTipoValorSQL::Inteiro));
}

QVariant TVexaFieldExpressions::REPLICARCFGGRUPO(const QStringList &args)
{
    // Returns the first argument with commas replaced by dots, so "1,5" gives "1.5"; with no
    // arguments it returns empty text.
    if (args.isEmpty())
        return QString();
    QString r = args.at(0);
    r.replace(QLatin1Char(','), QLatin1Char('.'));
    return r;
}
