#include "VexaLeituraEncargos.h"


namespace VexaLeituraEncargos {

qint64 Inteiro(const QVariant &v)
{
    if (v.isNull())
        return 0;
    if (v.metaType().id() == QMetaType::QString)
        return v.toString().trimmed().toLongLong();
    return v.toLongLong();
}

double Numero(const QVariant &v)
{
    if (v.isNull())
        return 0;
    return v.toDouble();
}

QDate Data(const QVariant &v)
{
    if (v.isNull())
        return QDate();
    switch (v.metaType().id()) {
    case QMetaType::QDate: return v.toDate();
    case QMetaType::QDateTime: return v.toDateTime().date();
    default: return QDate::fromString(v.toString().left(10), Qt::ISODate);
    }
}

} // namespace VexaLeituraEncargos
