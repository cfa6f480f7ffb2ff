/*
 * Answers two questions with plain SQL queries. One is which analytic accounts of the company fall
 * under a given account, found through that account's classification. The other is the next
 * transaction number, one past the highest recorded.
 */
#include "Lanzasfuncoes_u.h"

#include "Nutildb.h"
#include "TResultadoSQL.h"

namespace Lanzasfuncoes_u {

QList<qint64> PegarContasAnaliticas(int codigoEmpresa, qint64 contaCtb)
{
    const TResultadoSQL conta = Nutildb::ConsultarSQL(
        QStringLiteral("SELECT CLASSIFCONTA FROM PLANOESPEC WHERE CODIGOEMPRESA = :EMPRESA AND CONTACTB = :CONTA"),
        QVariantList{codigoEmpresa, contaCtb});
    QList<qint64> contas;
    if (conta.Linhas.isEmpty())
        return contas;
    // The classification is trimmed and a dot is added, so the match covers only accounts below
    // it. For example, "1.2" gives the four-character prefix "1.2.", which matches "1.2.01" but
    // neither "1.20" nor "1.2" itself.
    const QString prefixo = conta.Linhas.at(0).at(0).toString().trimmed() + QLatin1Char('.');
    const TResultadoSQL r = Nutildb::ConsultarSQL(
        QStringLiteral("SELECT CONTACTB FROM PLANOESPEC WHERE CODIGOEMPRESA = :EMPRESA AND TIPOCONTA = 2 "
                       "AND SUBSTR(CLASSIFCONTA, 1, :TAMANHO) = :PREFIXO ORDER BY CLASSIFCONTA, CONTACTB"),
        QVariantList{codigoEmpresa, int(prefixo.size()), prefixo});
    for (const QVariantList &linha : r.Linhas)
        contas << linha.at(0).toLongLong();
    return contas;
}

qint64 PegarProximaTransacao(int codigoEmpresa, int, int)
{
    const TResultadoSQL r =
        Nutildb::ConsultarSQL(QStringLiteral("SELECT MAX(TRANSCTB) FROM LCTOCTB WHERE CODIGOEMPRESA = :EMPRESA"),
                              QVariantList{codigoEmpresa});
    // MAX over a company with no entries returns one row holding null, which reads as 0. The
    // result is then 1, as it is when no row comes back at all.
    return (r.Linhas.isEmpty() ? 0 : r.Linhas.at(0).at(0).toLongLong()) + 1;
}

} // namespace Lanzasfuncoes_u
