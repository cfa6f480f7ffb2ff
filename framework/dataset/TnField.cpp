/*
 * Converts QVariant values to and from the stored form of each field type, and gives TnField typed
 * getters and setters over the owning TnClientDataSet. Value and SetValue go through the dataset;
 * every As* getter reads Value and runs it through ConverterValor for the wanted type, while
 * setters pass a typed QVariant to SetValue. ConverterValor first returns values already in stored
 * form untouched (NaFormaArmazenada). Otherwise it parses text (database "." numbers before
 * regional ones), reads numbers as day counts from a fixed base date, and throws EnErro when
 * nothing fits. A date equal to that base date converts to null. TnFieldDefs keeps an ordered list
 * of definitions with case-insensitive lookup.
 */
#include "TnField.h"

#include "EnErro.h"
#include "Nutil.h"
#include "TnClientDataSet.h"
#include "TnClientDataSetPrivado.h"

#include <QDate>
#include <QDateTime>
#include <QLocale>
#include <QTime>
#include <cmath>
#include <limits>

namespace {

// Accepts every built-in integer metatype, the char types included.
bool EhInteiro(int id)
{
    switch (id) {
    case QMetaType::Int: case QMetaType::UInt: case QMetaType::LongLong: case QMetaType::ULongLong:
    case QMetaType::Short: case QMetaType::UShort: case QMetaType::Long: case QMetaType::ULong:
    case QMetaType::Char: case QMetaType::SChar: case QMetaType::UChar:
        return true;
    default:
        return false;
    }
}

bool EhReal(int id)
{
    return id == QMetaType::Double || id == QMetaType::Float;
}

bool EhTexto(int id)
{
    return id == QMetaType::QString || id == QMetaType::QByteArray;
}

[[noreturn]] void ErroConversao(const QVariant &v, TnFieldType tipo)
{
    throw EnErro(QStringLiteral("'%1' não é um valor válido para um campo %2")
                     .arg(v.toString(), NomeTipoCampo(tipo)));
}

// Numbers written by the database ("." decimals), then by the user (regional).
bool TextoParaReal(const QString &s, double &x, bool regionalPrimeiro)
{
    // With regionalPrimeiro, the regional parse runs first and the C-locale parse second.
    // Otherwise the regional parse runs only after the C-locale one fails. For example, "1.5"
    // always parses through the C locale as 1.5.
    bool ok = false;
    if (regionalPrimeiro && Nutil::TryStrToFloat(s, x))
        return true;
    x = QLocale::c().toDouble(s.trimmed(), &ok);
    if (ok)
        return true;
    return !regionalPrimeiro && Nutil::TryStrToFloat(s, x);
}

QDate TextoParaData(const QString &texto)
{
    const QString s = texto.trimmed();
    // Only the first 10 characters are read as ISO, so a time after the date is ignored. The
    // regional form is tried on the text before the first space.
    QDate d = QDate::fromString(s.left(10), Qt::ISODate);
    if (!d.isValid())
        d = Nutil::StrToDateDef(s.section(QLatin1Char(' '), 0, 0), QDate());
    return d;
}

QDateTime TextoParaDataHora(const QString &texto)
{
    // Tried in order: ISO with milliseconds, then ISO with the space turned into 'T', then a date
    // part with an "HH:mm:ss" or "HH:mm" time part. A missing time means midnight, and an
    // unreadable time gives an invalid result.
    QString s = texto.trimmed();
    QDateTime dt = QDateTime::fromString(s, Qt::ISODateWithMs);
    if (!dt.isValid()) {
        s.replace(QLatin1Char(' '), QLatin1Char('T'));
        dt = QDateTime::fromString(s, Qt::ISODateWithMs);
    }
    if (dt.isValid())
        return dt;
    const QString parteData = texto.trimmed().section(QLatin1Char(' '), 0, 0);
    const QString parteHora = texto.trimmed().section(QLatin1Char(' '), 1, 1);
    const QDate d = TextoParaData(parteData);
    if (!d.isValid())
        return QDateTime();
    QTime t(0, 0);
    if (!parteHora.isEmpty()) {
        t = QTime::fromString(parteHora, QStringLiteral("HH:mm:ss"));
        if (!t.isValid())
            t = QTime::fromString(parteHora, QStringLiteral("HH:mm"));
        if (!t.isValid())
            return QDateTime();
    }
    return QDateTime(d, t);
}

QDate DiasParaData(double dias)
{
    // The day count is floored, so fractions go to the earlier day: -0.5 gives the day before the
    // base date.
    return QDate(1899, 12, 30).addDays(qint64(std::floor(dias)));
}

QString TextoDoValor(const QVariant &v)
{
    // Reals use Nutil::FloatToStr, and a date-time at midnight is shown as a date only. Booleans
    // become "True" or "False", and everything else uses QVariant::toString.
    const int id = v.typeId();
    if (EhReal(id))
        return Nutil::FloatToStr(v.toDouble());
    if (id == QMetaType::QDate)
        return Nutil::FormatarData(v.toDate());
    if (id == QMetaType::QDateTime) {
        const QDateTime dt = v.toDateTime();
        return dt.time() == QTime(0, 0) ? Nutil::FormatarData(dt.date()) : Nutil::FormatarDataHora(dt);
    }
    if (id == QMetaType::Bool)
        return v.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    return v.toString();
}

bool TextoParaBooleano(const QString &texto, bool &b)
{
    // The text is trimmed and lowercased before matching. On no match, false is returned and b is
    // left unchanged.
    const QString s = texto.trimmed().toLower();
    if (s == QLatin1String("true") || s == QLatin1String("t") || s == QLatin1String("1")
        || s == QLatin1String("s") || s == QLatin1String("sim") || s == QLatin1String("y")) {
        b = true;
        return true;
    }
    if (s == QLatin1String("false") || s == QLatin1String("f") || s == QLatin1String("0")
        || s == QLatin1String("n") || s == QLatin1String("não") || s == QLatin1String("nao")) {
        b = false;
        return true;
    }
    return false;
}

} // namespace

// These names are used in the conversion and range error messages.
QString NomeTipoCampo(TnFieldType tipo)
{
    switch (tipo) {
    case ftSmallint: return QStringLiteral("inteiro de 16 bits");
    case ftInteger: return QStringLiteral("inteiro");
    case ftLargeint: return QStringLiteral("inteiro de 64 bits");
    case ftFloat: return QStringLiteral("numérico");
    case ftBCD: return QStringLiteral("decimal");
    case ftString: return QStringLiteral("texto");
    case ftDate: return QStringLiteral("data");
    case ftDateTime: return QStringLiteral("data e hora");
    case ftBoolean: return QStringLiteral("lógico");
    case ftMemo: return QStringLiteral("memo");
    case ftDataSet: return QStringLiteral("conjunto de dados");
    case ftUnknown: break;
    }
    return QStringLiteral("desconhecido");
}

TnField::TnField(TnClientDataSet *dataSet, const QString &fieldName, TnFieldType dataType, int size,
                 TnFieldKind fieldKind)
    : FDataSet(dataSet), FFieldName(fieldName), FDataType(dataType), FFieldKind(fieldKind), FSize(size)
{
}

TnField::~TnField()
{
    // The nested dataset keeps the rows it shows, without a master.
    if (FNested)
        FNested->SetDataSetField(nullptr);
}

int TnField::Index() const
{
    // A field with no dataset reports -1.
    return FDataSet ? FDataSet->IndiceDoCampo(this) : -1;
}

QVariant TnField::Value() const
{
    return FDataSet->ValorDoCampo(this);
}

void TnField::SetValue(const QVariant &v)
{
    FDataSet->DefinirValorDoCampo(this, v);
}

QVariant TnField::OldValue() const
{
    return FDataSet->ValorAntigoDoCampo(this);
}

bool TnField::IsNull() const
{
    return Value().isNull();
}

bool NaFormaArmazenada(TnFieldType tipo, int size, const QVariant &v)
{
    // True only when v is already exactly what ConverterValor would return, so it can be passed
    // through as it is. Integers must be LongLong within the type's range, texts must be non-empty
    // and within size, and dates must be valid and not the base date. ftBCD is not listed, so BCD
    // values always go through rounding. For example, ftSmallint with 40000 gives false, and
    // ConverterValor then throws the range error.
    const int id = v.typeId();
    switch (tipo) {
    case ftSmallint:
    case ftInteger:
    case ftLargeint: {
        if (id != QMetaType::LongLong)
            return false;
        const qint64 r = *static_cast<const qlonglong *>(v.constData());
        return tipo == ftLargeint || (tipo == ftSmallint ? r >= -32768 && r <= 32767
                                                           : r >= std::numeric_limits<qint32>::min()
                                                                 && r <= std::numeric_limits<qint32>::max());
    }
    case ftFloat:
        return id == QMetaType::Double;
    case ftString:
    case ftMemo: {
        if (id != QMetaType::QString)
            return false;
        const qsizetype n = static_cast<const QString *>(v.constData())->size();
        return n > 0 && (tipo == ftMemo || size <= 0 || n <= size);
    }
    case ftDate: {
        if (id != QMetaType::QDate)
            return false;
        const QDate &d = *static_cast<const QDate *>(v.constData());
        return d.isValid() && d != QDate(1899, 12, 30);
    }
    case ftDateTime: {
        if (id != QMetaType::QDateTime)
            return false;
        const QDateTime &d = *static_cast<const QDateTime *>(v.constData());
        return d.isValid() && d.date() != QDate(1899, 12, 30);
    }
    case ftBoolean:
        return id == QMetaType::Bool;
    default:
        return false;
    }
}

QVariant TnField::ConverterValor(TnFieldType tipo, int size, const QVariant &v)
{
    // Invalid and null inputs both give an invalid QVariant.
    if (!v.isValid() || v.isNull())
        return QVariant();
    // Values already of the stored kind (the usual case when loading).
    if (NaFormaArmazenada(tipo, size, v))
        return v;
    const int id = v.typeId();
    switch (tipo) {
    case ftSmallint:
    case ftInteger:
    case ftLargeint: {
        qint64 r = 0;
        if (id == QMetaType::LongLong && tipo == ftLargeint)
            return v;
        if (EhInteiro(id)) {
            r = v.toLongLong();
        } else if (id == QMetaType::Bool) {
            r = v.toBool() ? 1 : 0;
        } else if (EhReal(id)) {
            const double x = v.toDouble();
            // The 9.2e18 limit keeps llround inside qint64: 1e19 throws, and 2.5 rounds to 3.
            if (!std::isfinite(x) || std::fabs(x) > 9.2e18)
                ErroConversao(v, tipo);
            r = std::llround(x);
        } else if (EhTexto(id)) {
            const QString s = v.toString().trimmed();
            // Blank text gives null and not an error.
            if (s.isEmpty())
                return QVariant();
            bool ok = false;
            // Integer text is tried first, and real text is rounded after that: "7" gives 7 and
            // "2.5" gives 3.
            r = s.toLongLong(&ok);
            if (!ok) {
                double x = 0;
                if (!TextoParaReal(s, x, false) || std::fabs(x) > 9.2e18)
                    ErroConversao(v, tipo);
                r = std::llround(x);
            }
        } else {
            ErroConversao(v, tipo);
        }
        // After conversion, the value is checked against the 16- or 32-bit range, and an EnErro
        // names the value and the type when it is outside.
        if ((tipo == ftSmallint && (r < -32768 || r > 32767))
            || (tipo == ftInteger
                && (r < std::numeric_limits<qint32>::min() || r > std::numeric_limits<qint32>::max())))
            throw EnErro(QStringLiteral("%1 está fora da faixa de um campo %2").arg(r).arg(NomeTipoCampo(tipo)));
        return QVariant(qlonglong(r));
    }
    case ftFloat:
    case ftBCD: {
        double x = 0;
        if (EhReal(id) || EhInteiro(id)) {
            x = v.toDouble();
        } else if (id == QMetaType::Bool) {
            x = v.toBool() ? 1 : 0;
        } else if (EhTexto(id)) {
            const QString s = v.toString().trimmed();
            if (s.isEmpty())
                return QVariant();
            if (!TextoParaReal(s, x, false))
                ErroConversao(v, tipo);
        } else {
            ErroConversao(v, tipo);
        }
        // BCD values are rounded through Nutil::RoundValor, with size passed as given.
        if (tipo == ftBCD && size > 0)
            x = Nutil::RoundValor(x, size);
        return QVariant(x);
    }
    case ftString:
    case ftMemo: {
        // Any value becomes text and empty text gives null. Only ftString is cut to size
        // characters: with size 3, "abcd" becomes "abc", while memo text is never cut.
        QString s = TextoDoValor(v);
        if (s.isEmpty())
            return QVariant();
        if (tipo == ftString && size > 0 && s.size() > size)
            s.truncate(size);
        return QVariant(s);
    }
    // Numbers count days from the base date, floored. Other types leave d invalid and throw, and
    // the base date itself gives null.
    case ftDate: {
        QDate d;
        if (id == QMetaType::QDate)
            d = v.toDate();
        else if (id == QMetaType::QDateTime)
            d = v.toDateTime().date();
        else if (EhTexto(id)) {
            if (v.toString().trimmed().isEmpty())
                return QVariant();
            d = TextoParaData(v.toString());
        } else if (EhReal(id) || EhInteiro(id))
            d = DiasParaData(v.toDouble());
        if (!d.isValid())
            ErroConversao(v, tipo);
        if (d == QDate(1899, 12, 30))
            return QVariant();
        return QVariant(d);
    }
    // The fractional part of a number becomes milliseconds of the day: 1.25 gives one day after
    // the base date at 06:00. Any number from 0 up to below 1 lands on the base date and so gives
    // null.
    case ftDateTime: {
        QDateTime dt;
        if (id == QMetaType::QDateTime)
            dt = v.toDateTime();
        else if (id == QMetaType::QDate)
            dt = QDateTime(v.toDate(), QTime(0, 0));
        else if (EhTexto(id)) {
            if (v.toString().trimmed().isEmpty())
                return QVariant();
            dt = TextoParaDataHora(v.toString());
        } else if (EhReal(id) || EhInteiro(id)) {
            const double x = v.toDouble();
            dt = QDateTime(DiasParaData(x), QTime(0, 0))
                     .addMSecs(qint64(std::llround((x - std::floor(x)) * 86400000.0)));
        }
        if (!dt.isValid())
            ErroConversao(v, tipo);
        if (dt.date() == QDate(1899, 12, 30))
            return QVariant();
        return QVariant(dt);
    }
    case ftBoolean: {
        // Any nonzero number is true, and text is read by TextoParaBooleano. Every other input
        // reaches ErroConversao, which never returns.
        if (id == QMetaType::Bool)
            return v;
        if (EhInteiro(id) || EhReal(id))
            return QVariant(v.toDouble() != 0);
        bool b = false;
        if (EhTexto(id)) {
            if (v.toString().trimmed().isEmpty())
                return QVariant();
            if (TextoParaBooleano(v.toString(), b))
                return QVariant(b);
        }
        ErroConversao(v, tipo);
    }
    // Nested datasets and unknown types are returned unchanged.
    case ftDataSet:
    case ftUnknown:
        break;
    }
    return v;
}

QString TnField::AsString() const
{
    // Null gives a null QString. Integer types are written plainly with QString::number, and every
    // other type goes through TextoDoValor.
    const QVariant v = Value();
    if (v.isNull())
        return QString();
    switch (FDataType) {
    case ftSmallint: case ftInteger: case ftLargeint:
        return QString::number(v.toLongLong());
    default:
        return TextoDoValor(v);
    }
}

void TnField::SetAsString(const QString &s)
{
    // Blank text clears every field that is not text. Reals are parsed regional first, because
    // this text comes from the user. Dates try Nutil::StrToDateDef before TextoParaData. All other
    // types hand the text to SetValue as it is.
    if (s.trimmed().isEmpty() && FDataType != ftString && FDataType != ftMemo) {
        SetValue(QVariant());
        return;
    }
    switch (FDataType) {
    case ftFloat:
    case ftBCD: {
        double x = 0;
        if (!TextoParaReal(s, x, true))
            ErroConversao(s, FDataType);
        SetValue(x);
        return;
    }
    case ftDate: {
        QDate d = Nutil::StrToDateDef(s, QDate());
        if (!d.isValid())
            d = TextoParaData(s);
        if (!d.isValid())
            ErroConversao(s, FDataType);
        SetValue(d);
        return;
    }
    default:
        SetValue(s);
    }
}

int TnField::AsInteger() const
{
    // Reads through AsLargeInt and then throws EnErro when the value does not fit 32 bits.
    const qint64 r = AsLargeInt();
    if (r < std::numeric_limits<qint32>::min() || r > std::numeric_limits<qint32>::max())
        throw EnErro(QStringLiteral("%1 está fora da faixa de um inteiro").arg(r));
    return int(r);
}

void TnField::SetAsInteger(int v)
{
    SetValue(QVariant(qlonglong(v)));
}

qint64 TnField::AsLargeInt() const
{
    // Null reads as 0. Reals are rounded and text is parsed by ConverterValor with size 0, while
    // dates are refused.
    const QVariant v = Value();
    if (v.isNull())
        return 0;
    if (v.typeId() == QMetaType::QDate || v.typeId() == QMetaType::QDateTime)
        ErroConversao(v, ftLargeint);
    return ConverterValor(ftLargeint, 0, v).toLongLong();
}

void TnField::SetAsLargeInt(qint64 v)
{
    SetValue(QVariant(qlonglong(v)));
}

double TnField::AsFloat() const
{
    // Null reads as 0. Integers, booleans and numeric text are converted, while dates are refused.
    const QVariant v = Value();
    if (v.isNull())
        return 0;
    if (v.typeId() == QMetaType::QDate || v.typeId() == QMetaType::QDateTime)
        ErroConversao(v, ftFloat);
    return ConverterValor(ftFloat, 0, v).toDouble();
}

void TnField::SetAsFloat(double v)
{
    SetValue(QVariant(v));
}

QDate TnField::AsDate() const
{
    // Null and the base date both give an invalid QDate.
    const QVariant v = Value();
    if (v.isNull())
        return QDate();
    return ConverterValor(ftDate, 0, v).toDate();
}

void TnField::SetAsDate(const QDate &d)
{
    // An invalid date is stored as null.
    SetValue(d.isValid() ? QVariant(d) : QVariant());
}

QDateTime TnField::AsDateTime() const
{
    const QVariant v = Value();
    if (v.isNull())
        return QDateTime();
    return ConverterValor(ftDateTime, 0, v).toDateTime();
}

void TnField::SetAsDateTime(const QDateTime &d)
{
    SetValue(d.isValid() ? QVariant(d) : QVariant());
}

bool TnField::AsBoolean() const
{
    const QVariant v = Value();
    if (v.isNull())
        return false;
    return ConverterValor(ftBoolean, 0, v).toBool();
}

void TnField::SetAsBoolean(bool b)
{
    SetValue(QVariant(b));
}

QString TnField::Text() const
{
    // OnGetText receives false here and true from DisplayText, and it may rewrite s in place.
    if (OnGetText) {
        QString s = AsString();
        OnGetText(const_cast<TnField *>(this), s, false);
        return s;
    }
    return AsString();
}

void TnField::SetText(const QString &s)
{
    // When OnSetText is set, it gets the raw text and SetAsString is not called.
    if (OnSetText)
        OnSetText(this, s);
    else
        SetAsString(s);
}

QString TnField::DisplayText() const
{
    QString s;
    const QVariant v = Value();
    // Number fields with a DisplayFormat are formatted through AsFloat, and dates with "mm/yyyy"
    // in any case are shown as month and year. All other values use AsString, and OnGetText can
    // still rewrite the result.
    if (!v.isNull() && !DisplayFormat.isEmpty()
        && (FDataType == ftFloat || FDataType == ftBCD || FDataType == ftSmallint
            || FDataType == ftInteger || FDataType == ftLargeint))
        s = Nutil::FormatFloat(DisplayFormat, AsFloat());
    else if (!v.isNull() && FDataType == ftDate && DisplayFormat.compare(QLatin1String("mm/yyyy"), Qt::CaseInsensitive) == 0)
        s = Nutil::FormatarMesAno(AsDate());
    else
        s = AsString();
    if (OnGetText)
        OnGetText(const_cast<TnField *>(this), s, true);
    return s;
}

void TnFieldDefs::Add(const QString &name, TnFieldType dataType, int size, bool required)
{
    // Duplicate names are not checked.
    TnFieldDef d;
    d.Name = name;
    d.DataType = dataType;
    d.Size = size;
    d.Required = required;
    FItens.push_back(d);
}

TnFieldDef &TnFieldDefs::AddFieldDef()
{
    // Appends a default definition and returns it for the caller to fill in.
    FItens.emplace_back();
    return FItens.back();
}

int TnFieldDefs::IndexOf(const QString &name) const
{
    // Case-insensitive search that returns the first match, or -1.
    for (size_t i = 0; i < FItens.size(); ++i)
        if (FItens[i].Name.compare(name, Qt::CaseInsensitive) == 0)
            return int(i);
    return -1;
}
