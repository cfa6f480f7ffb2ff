/*
 * Reads an asset's PATCFGBEM rows, joined with PATBEM, into IConfiguracao objects through one
 * shared query. The two public methods differ only in the extra condition and the order they pass.
 */
#include "TVexaRepositorioConfiguracao.h"

#include "Nutildb.h"

namespace {

// The asset's configurations chosen by the condition, in the order given.
std::vector<IConfiguracao> Ler(qint64 codigoBem, const QString &condicao, const QString &ordem)
{
    // condicao is appended as SQL text right after the asset filter, so it is either empty or
    // starts with " and".
    const TResultadoSQL r = Nutildb::ConsultarSQL(
        QStringLiteral("select C.CODIGOCFGBEM, C.TIPODEPRECIACAO, C.TIPOCONFIGURACAO, C.DATAINICIAL, C.DATAFINAL, "
                       "C.VALORSOCIETARIO, C.VALORRESIDUAL, C.PERCENTUALENCARGO, C.VIDAUTIL, "
                       "C.PRODUCAOMENSALUNIDADES, C.PRODUCAOTOTALUNIDADES, C.ENCARGOACUMULADO, C.CONTACTBENCARGO, "
                       "B.DATAAQUISICAO from PATCFGBEM C join PATBEM B on B.CODIGOBEM = C.CODIGOBEM "
                       "where C.CODIGOBEM = :pCodigoBem")
            + condicao + QStringLiteral(" order by ") + ordem,
        {codigoBem});
    std::vector<IConfiguracao> lista;
    // Space for one object per row, reserved up front.
    lista.reserve(r.Linhas.size());
    for (const QVariantList &l : r.Linhas) {
        IConfiguracao c;
        c.CodigoBem = codigoBem;
        c.ContaCtbEncargo = l[12].toLongLong();
        // The acquisition date comes from the joined asset row, so it is the same on every
        // configuration.
        c.DataAquisicao = l[13].toDate();
        TConfiguracaoEncargo &g = c.Configuracao;
        g.CodigoCfgBem = l[0].toLongLong();
        g.TipoDepreciacao = l[1].toInt();
        // A null TIPOCONFIGURACAO reads as 1; other nulls become 0 or an invalid date through the
        // QVariant conversions.
        g.TipoConfiguracao = l[2].isNull() ? 1 : l[2].toInt();
        g.DataInicial = l[3].toDate();
        g.DataFinal = l[4].toDate();
        g.ValorSocietario = l[5].toDouble();
        g.ValorResidual = l[6].toDouble();
        g.PercentualEncargo = l[7].toDouble();
        g.VidaUtil = l[8].toInt();
        g.ProducaoMensalUnidades = l[9].toDouble();
        g.ProducaoTotalUnidades = l[10].toDouble();
        g.EncargoAcumulado = l[11].toDouble();
        lista.push_back(c);
    }
    return lista;
}

} // namespace

std::vector<IConfiguracao> TVexaRepositorioConfiguracao::ConfiguracoesFiscaisBem(qint64 codigoBem)
{
    // Only TIPODEPRECIACAO 1 rows; the date order puts the earliest first, with the code breaking
    // ties.
    return Ler(codigoBem, QStringLiteral(" and C.TIPODEPRECIACAO = 1"), QStringLiteral("C.DATAINICIAL, C.CODIGOCFGBEM"));
}

std::vector<IConfiguracao> TVexaRepositorioConfiguracao::ConfiguracoesBem(qint64 codigoBem)
{
    // An empty condition adds no filter beyond the asset.
    return Ler(codigoBem, QString(), QStringLiteral("C.CODIGOCFGBEM"));
}
