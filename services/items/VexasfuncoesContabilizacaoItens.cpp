#include "VexasfuncoesContabilizacaoItens.h"

#include "Nutildb.h"
#include "TResultadoSQL.h"

namespace Vexasfuncoes_u {

namespace {

QString PrimeiroTexto(const QString &sql, const QVariantList &valores)
{
    const TResultadoSQL r = Nutildb::ConsultarSQL(sql, valores);
    return r.Linhas.isEmpty() ? QString() : r.Linhas.first().value(0).toString();
}

} // namespace

QString PegarDescrObj(int codigoEmpresa, qint64 codigoPatrimonioObjCtb)
{
    return PrimeiroTexto(QStringLiteral("select O.DESCRPATRIMONIO from PATRIMONIOOBJCTB P join PATRIMONIOOBJ O on "
                                        "O.CODIGOEMPRESA = P.CODIGOEMPRESA and O.CODIGOPATRIMONIOOBJ = "
                                        "P.CODIGOPATRIMONIOOBJ where P.CODIGOEMPRESA = :E and "
                                        "P.CODIGOPATRIMONIOOBJCTB = :I"),
                         {codigoEmpresa, codigoPatrimonioObjCtb});
}

QString PegarDescrConta(int codigoEmpresa, int, qint64 contaCtb)
{
    return PrimeiroTexto(
        QStringLiteral("select DESCRCONTA from PLANOESPEC where CODIGOEMPRESA = :E and CONTACTB = :C"),
        {codigoEmpresa, contaCtb});
}

void LimparLctoTemporario() {}

} // namespace Vexasfuncoes_u
