#include "NmapaLinha.h"

namespace NmapaLinha {

void Atribuir(qint64 &membro, const QVariant &v)
{
    if (v.isNull())
        return;
    membro = v.metaType().id() == QMetaType::QString ? v.toString().trimmed().toLongLong() : v.toLongLong();
}

void Atribuir(int &membro, const QVariant &v)
{
    qint64 valor = membro;
    Atribuir(valor, v);
    membro = int(valor);
}

void Atribuir(double &membro, const QVariant &v)
{
    if (!v.isNull())
        membro = v.toDouble();
}

void Atribuir(QDate &membro, const QVariant &v)
{
    if (v.isNull())
        return;
    switch (v.metaType().id()) {
    case QMetaType::QDate: membro = v.toDate(); break;
    case QMetaType::QDateTime: membro = v.toDateTime().date(); break;
    default: membro = QDate::fromString(v.toString().left(10), Qt::ISODate);
    }
}

void Atribuir(QString &membro, const QVariant &v)
{
    if (!v.isNull())
        membro = v.toString();
}

} // namespace NmapaLinha
