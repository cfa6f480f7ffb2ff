#include "VexaLeituraEncargos.h"

#include "SqlExecucao.h"
#include "TnDMConexao.h"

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

int ControleEncargoEmpresa(TnDMConexao &conexao, int codigoEmpresa)
{
    SqlExecucao::TComando c(conexao,
                            QStringLiteral("select CONTROLEENCARGO from CFGEMPRESAPAT where CODIGOEMPRESA = :EMPRESA"));
    const TResultadoSQL r = c.Consultar({qint64(codigoEmpresa)});
    if (r.Linhas.isEmpty())
        return 1;
    return r.Linhas.first()[0].toString().trimmed() == QLatin1String("2") ? 2 : 1;
}

QDate DataUltimaContabilizacaoEmpresa(TnDMConexao &conexao, int codigoEmpresa)
{
    SqlExecucao::TComando c(conexao, QStringLiteral("select max(DATAFINAL) from PATPERIODOCONTABILIZADO "
                                                    "where CODIGOEMPRESA = :EMPRESA"));
    const TResultadoSQL r = c.Consultar({qint64(codigoEmpresa)});
    return r.Linhas.isEmpty() ? QDate() : Data(r.Linhas.first()[0]);
}

} // namespace VexaLeituraEncargos
