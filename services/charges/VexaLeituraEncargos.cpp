/*
 * Turns values read from the database into integers, doubles and dates, builds parenthesised code
 * lists for SQL, and holds the column map of depreciation configurations; each helper stands
 * alone, so they can be called in any order.
 */
#include "VexaLeituraEncargos.h"

#include "NutilSQL.h"
#include "TVexaMotorEncargos.h"


namespace VexaLeituraEncargos {

QString ListaCodigos(const qint64 *codigos, int n)
{
    QString lista = QStringLiteral("(");
    // Each code goes through the SQL literal helper as an integer; an n of 0 gives "()".
    for (int i = 0; i < n; ++i) {
        if (i)
            lista += QStringLiteral(", ");
        lista += Nutil::ValorParaSQL(QVariant(codigos[i]), TTipoValorSQL::Inteiro);
    }
    return lista + QLatin1Char(')');
}

qint64 Inteiro(const QVariant &v)
{
    if (v.isNull())
        return 0;
    // Text is trimmed before parsing, so " 42 " gives 42; text that does not parse gives 0.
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
    // Only the first ten characters are parsed, so a time after the date is dropped; unparsable
    // text gives an invalid date.
    default: return QDate::fromString(v.toString().left(10), Qt::ISODate);
    }
}

const TnMapaLinha<TConfiguracaoEncargo> &MapaConfiguracao()
{
    using C = TConfiguracaoEncargo;
    // Built once, on the first call, and shared by every later one.
    static const TnMapaLinha<C> mapa{
        {"CODIGOCFGBEM", &C::CodigoCfgBem},
        {"TIPODEPRECIACAO", &C::TipoDepreciacao},
        {"TIPOCONFIGURACAO", &C::TipoConfiguracao},
        {"DATAINICIAL", &C::DataInicial},
        {"DATAFINAL", &C::DataFinal},
        {"VALORSOCIETARIO", &C::ValorSocietario},
        {"VALORRESIDUAL", &C::ValorResidual},
        {"PERCENTUALENCARGO", &C::PercentualEncargo},
        {"VIDAUTIL", &C::VidaUtil},
        {"PRODUCAOMENSALUNIDADES", &C::ProducaoMensalUnidades},
        {"PRODUCAOTOTALUNIDADES", &C::ProducaoTotalUnidades},
        {"ENCARGOACUMULADO", &C::EncargoAcumulado},
    };
    return mapa;
}

} // namespace VexaLeituraEncargos
