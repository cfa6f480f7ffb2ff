/*
 * Stores the selection as a list of name/value pairs in insertion order. Lookup is linear, by
 * trimmed name, ignoring case. Typed company and branch codes, the verify-selection check and the
 * external-variable lookup are built on that list. Values are read as text through TextoDaSelecao.
 */
#include "TnSelecao.h"

namespace {
const QString kEmpresa = QStringLiteral("CodigoEmpresa");
const QString kEstab = QStringLiteral("CodigoEstab");

// Invalid or null values give the empty text. A double holding a whole number is written through
// qint64, so 123.0 gives "123". Other values use QVariant's own conversion.
QString TextoDaSelecao(const QVariant &v)
{
    if (!v.isValid() || v.isNull())
        return QString();
    if (v.typeId() == QMetaType::Double) {
        const double d = v.toDouble();
        if (d == qint64(d))
            return QString::number(qint64(d));
    }
    return v.toString();
}
} // namespace

qsizetype TnParams::Indice(const QString &nome) const
{
    // Stored names are trimmed in Add, so " codigoempresa " finds "CodigoEmpresa".
    const QString n = nome.trimmed();
    for (qsizetype i = 0; i < FItens.size(); ++i)
        if (FItens[i].first.compare(n, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

void TnParams::Add(const QString &nome, const QVariant &valor)
{
    const qsizetype i = Indice(nome);
    // Replacing keeps the name's first spelling and its position in the list.
    if (i >= 0)
        FItens[i].second = valor;
    else
        FItens.append({nome.trimmed(), valor});
}

void TnParams::Remove(const QString &nome)
{
    const qsizetype i = Indice(nome);
    if (i >= 0)
        FItens.removeAt(i);
}

bool TnParams::Existe(const QString &nome) const { return Indice(nome) >= 0; }

QVariant TnParams::Valor(const QString &nome) const
{
    const qsizetype i = Indice(nome);
    return i >= 0 ? FItens[i].second : QVariant();
}

bool TnParams::TemValor(const QString &nome) const
{
    return !TextoDaSelecao(Valor(nome)).trimmed().isEmpty();
}

QStringList TnParams::Nomes() const
{
    QStringList r;
    for (const auto &p : FItens)
        r << p.first;
    return r;
}

qint64 TnSelecao::Codigo(const QString &nome) const
{
    bool ok = false;
    // Text that does not parse as an integer, including an absent name, gives 0, the same as "not
    // chosen".
    const qint64 c = TextoDaSelecao(FParams.Valor(nome)).trimmed().toLongLong(&ok);
    return ok ? c : 0;
}

void TnSelecao::SetCodigo(const QString &nome, qint64 codigo)
{
    // Storing 0 as a removal keeps one representation of "not chosen", so TemValor and Faltantes
    // report it as missing.
    if (codigo == 0)
        FParams.Remove(nome);
    else
        FParams.Add(nome, codigo);
}

qint64 TnSelecao::CodigoEmpresa() const { return Codigo(kEmpresa); }
void TnSelecao::SetCodigoEmpresa(qint64 codigo) { SetCodigo(kEmpresa, codigo); }
qint64 TnSelecao::CodigoEstab() const { return Codigo(kEstab); }
void TnSelecao::SetCodigoEstab(qint64 codigo) { SetCodigo(kEstab, codigo); }

void TnSelecao::LimparEmpresa()
{
    FParams.Remove(kEmpresa);
    FParams.Remove(kEstab);
}

QStringList TnSelecao::Faltantes(const QString &verificaSelecao) const
{
    QStringList r;
    // Empty parts from ";;" are skipped and names are trimmed. "CodigoEmpresa; CodigoEstab" with
    // only the company set gives ["CodigoEstab"].
    const auto nomes = verificaSelecao.split(QLatin1Char(';'), Qt::SkipEmptyParts);
    for (const QString &n : nomes) {
        const QString nome = n.trimmed();
        if (!nome.isEmpty() && !FParams.TemValor(nome))
            r << nome;
    }
    return r;
}

TnSelecao &Selecao()
{
    // One program-wide instance, created on first call.
    static TnSelecao s;
    return s;
}

QString ExternalVar(const QString &nome)
{
    const QString n = nome.trimmed();
    if (n.compare(QLatin1String("gCodigoEmpresa"), Qt::CaseInsensitive) == 0
        || n.compare(QLatin1String("gCodigoEmpresaAtiva"), Qt::CaseInsensitive) == 0) {
        const qint64 c = Selecao().CodigoEmpresa();
        return c == 0 ? QString() : QString::number(c);
    }
    if (n.compare(QLatin1String("gCodigoEstab"), Qt::CaseInsensitive) == 0)
        return QString::number(Selecao().CodigoEstab());
    return QString();
}
