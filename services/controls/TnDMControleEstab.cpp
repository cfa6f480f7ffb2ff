/*
 * Answers company and branch settings by name, reading company rows through NcfgEmpresaPat::Ler
 * and branch rows with a query on ESTAB. Each result is cached in a hash, keyed by company or by
 * the (company, branch) pair, until Refresh clears both. Valor trims and upper-cases the name,
 * sends it to whichever fixed list holds it, and throws ErroServico for any other name. The As*
 * accessors convert that variant, turning an invalid or NULL value into 0, 0.0, an invalid date,
 * false or empty text. ContaExigeRateioGerencial queries PLANOESPEC on every call and uses neither
 * cache.
 */
#include "TnDMControleEstab.h"

#include "ErroServico.h"
#include "NcfgEmpresaPat.h"
#include "NinstanciaServico.h"
#include "Nutildb.h"

namespace {

// Setting name (upper case) -> column; the same name in both tables.
const QStringList &NomesEmpresa()
{
    // Valor uses the upper-cased name itself as the key into the cached company map, so each entry
    // here must match that map's key exactly.
    static const QStringList nomes{
        QStringLiteral("DATAINICIALEXERC"),      QStringLiteral("DATAFINALEXERC"),
        QStringLiteral("UTILCENTROCUSTO"),       QStringLiteral("UTILLOCALFISICO"),
        QStringLiteral("INICIOUTILCENTROCUSTO"), QStringLiteral("INICIOUTILLOCALFISICO"),
        QStringLiteral("CONTROLEENCARGO"),       QStringLiteral("USACONTROLEGARANTIA"),
        QStringLiteral("TIPOCONTABILIZACAO")};
    return nomes;
}

const QStringList &NomesEstab()
{
    // These must stay upper case: they are looked up in the map that Estab fills with upper-cased
    // column names.
    static const QStringList nomes{QStringLiteral("USACONTABILIDADE"), QStringLiteral("APELIDOESTAB"),
                                   QStringLiteral("NOMEESTAB")};
    return nomes;
}

// A key absent from the map gives an invalid variant, for example when the company has no row. A
// SQL NULL gives a null one, and both count as no value.
bool Nulo(const QVariant &v)
{
    return !v.isValid() || v.isNull();
}

} // namespace

const QVariantMap &TnDMControleEstab::Empresa(int codigoEmpresa)
{
    // A company without a CFGEMPRESAPAT row is cached as an empty map, so it is not read again
    // until Refresh.
    auto it = FEmpresas.find(codigoEmpresa);
    if (it == FEmpresas.end())
        it = FEmpresas.insert(codigoEmpresa, NcfgEmpresaPat::Ler(codigoEmpresa).value_or(QVariantMap()));
    return *it;
}

const QVariantMap &TnDMControleEstab::Estab(int codigoEmpresa, int codigoEstab)
{
    // The pair key keeps branch 2 of company 1 and branch 2 of company 2 apart.
    const QPair<int, int> chave(codigoEmpresa, codigoEstab);
    auto it = FEstabs.find(chave);
    if (it == FEstabs.end()) {
        const TResultadoSQL r = Nutildb::ConsultarSQL(
            QStringLiteral("SELECT USACONTABILIDADE, APELIDOESTAB, NOMEESTAB FROM ESTAB "
                           "WHERE CODIGOEMPRESA = :CODIGOEMPRESA AND CODIGOESTAB = :CODIGOESTAB"),
            QVariantList{codigoEmpresa, codigoEstab});
        QVariantMap linha;
        // Only the first row is used. No row leaves the map empty, and that empty map is cached
        // too, so every branch setting then reads as no value.
        if (!r.Linhas.isEmpty())
            for (int i = 0; i < r.Colunas.size(); ++i)
                linha.insert(r.Colunas.at(i).Nome.toUpper(), r.Linhas.at(0).at(i));
        it = FEstabs.insert(chave, linha);
    }
    return *it;
}

QVariant TnDMControleEstab::Valor(int codigoEmpresa, int codigoEstab, const QString &nome)
{
    // For example, " nomeEstab " becomes "NOMEESTAB" and goes to the branch lookup. The branch
    // argument plays no part for company names.
    const QString coluna = nome.trimmed().toUpper();
    if (NomesEmpresa().contains(coluna))
        return Empresa(codigoEmpresa).value(coluna);
    if (NomesEstab().contains(coluna))
        return Estab(codigoEmpresa, codigoEstab).value(coluna);
    // The message carries the name as passed, not the normalised one.
    throw ErroServico(QStringLiteral("Configuração desconhecida: ") + nome);
}

int TnDMControleEstab::AsInteger(int codigoEmpresa, int codigoEstab, const QString &nome)
{
    const QVariant v = Valor(codigoEmpresa, codigoEstab, nome);
    // Converting through trimmed text lets a padded value such as "2 " give 2. Text that is not
    // numeric gives 0 through toInt.
    return Nulo(v) ? 0 : v.toString().trimmed().toInt();
}

double TnDMControleEstab::AsFloat(int codigoEmpresa, int codigoEstab, const QString &nome)
{
    const QVariant v = Valor(codigoEmpresa, codigoEstab, nome);
    return Nulo(v) ? 0.0 : v.toDouble();
}

QDate TnDMControleEstab::AsDateTime(int codigoEmpresa, int codigoEstab, const QString &nome)
{
    const QVariant v = Valor(codigoEmpresa, codigoEstab, nome);
    return Nulo(v) ? QDate() : v.toDate();
}

bool TnDMControleEstab::AsBoolean(int codigoEmpresa, int codigoEstab, const QString &nome)
{
    const QVariant v = Valor(codigoEmpresa, codigoEstab, nome);
    // Only the text "1" after trimming is true, so "0", any other text and NULL are false.
    return !Nulo(v) && v.toString().trimmed() == QLatin1String("1");
}

QString TnDMControleEstab::AsString(int codigoEmpresa, int codigoEstab, const QString &nome)
{
    const QVariant v = Valor(codigoEmpresa, codigoEstab, nome);
    if (Nulo(v))
        return QString();
    if (v.typeId() == QMetaType::QDate)
        return v.toDate().toString(QStringLiteral("dd/MM/yyyy"));
    return v.toString();
}

bool TnDMControleEstab::ContaExigeRateioGerencial(int codigoEmpresa, qint64 contaCtb)
{
    const TResultadoSQL r = Nutildb::ConsultarSQL(
        QStringLiteral("SELECT CONTAGERENCIAL FROM PLANOESPEC WHERE CODIGOEMPRESA = :CODIGOEMPRESA AND CONTACTB = :CONTACTB"),
        QVariantList{codigoEmpresa, contaCtb});
    // An unknown account (no row) gives false. Only the first column of the first row is compared.
    return !r.Linhas.isEmpty() && r.Linhas.at(0).at(0).toString().trimmed() == QLatin1String("1");
}

void TnDMControleEstab::Refresh()
{
    // The next call for any company or branch reads the database again.
    FEmpresas.clear();
    FEstabs.clear();
}

TnDMControleEstab &ControleEstab()
{
    return NinstanciaServico::Instancia<TnDMControleEstab>();
}
