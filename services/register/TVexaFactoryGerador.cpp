/*
 * Builds revaluation generators. Gerar splits a cent-rounded amount over the allocations held on a
 * date in proportion to their VALOR and writes the shares into VALORSOCIETARIO on the asset
 * object. The overload with a change code first copies each held allocation's stored corporate
 * value into PATREAVALIACAOALOCACAO. Remover reads those copies back for the asset's change on
 * that date, or falls back to ValorAnterior computed from stored changes and configurations. Only
 * the copies are written to the database here; object changes wait for the caller's save.
 */
#include "TVexaFactoryGerador.h"

#include "Nutil.h"
#include "Nutildb.h"
#include "TVexaMotorEncargos.h"
#include "TVexaRepositorioBem.h"

#include <QHash>
#include <vector>

std::unique_ptr<TVexaGeradorReavaliacao> TVexaFactoryGerador::GerarorReavaliacao()
{
    // A new generator on each call, owned by the caller.
    return std::make_unique<TVexaGeradorReavaliacao>();
}

void TVexaGeradorReavaliacao::Gerar(IBem &bem, const QDate &data, double valor) const
{
    // The pointers point into the object's own list, so the writes below change the object itself.
    std::vector<IAlocacao *> mantidas = bem.AlocacoesMantidas(data);
    if (mantidas.empty())
        return;
    // One zeroed share per held allocation for Ratear to fill.
    std::vector<double> pesos, partes(mantidas.size(), 0.0);
    for (const IAlocacao *a : mantidas)
        pesos.push_back(a->Valor);
    // Example, by the rule in the header: 100.00 over VALOR 1000 and 2000 gives 33.33 and, for the
    // last by code, the remaining 66.67.
    VexaEncargos::Ratear(Nutil::RoundValor(valor, 2), pesos.data(), int(pesos.size()), partes.data());
    for (size_t i = 0; i < mantidas.size(); ++i)
        mantidas[i]->ValorSocietario = partes[i];
}

void TVexaGeradorReavaliacao::Gerar(IBem &bem, const QDate &data, double valor, qint64 codigoReavaliacao) const
{
    // The copy comes from the stored PATBEMCONTACONTABIL row, not from the object, so an unsaved
    // change on the object is not what gets kept.
    for (const IAlocacao *a : bem.AlocacoesMantidas(data))
        Nutildb::ExecutarSQLDireto(
            QStringLiteral("insert into PATREAVALIACAOALOCACAO (CODIGOREAVALIACAO, CODIGOBEMCONTACONTABIL, "
                           "VALORSOCIETARIO) select :R, CODIGOBEMCONTACONTABIL, VALORSOCIETARIO "
                           "from PATBEMCONTACONTABIL where CODIGOBEMCONTACONTABIL = :A"),
            QVariantList{codigoReavaliacao, a->Codigo});
    Gerar(bem, data, valor);
}

void TVexaGeradorReavaliacao::Remover(IBem &bem, const QDate &data) const
{
    // PATREAVALIACAO reaches the asset only through its configuration, hence the join via
    // PATCFGBEM.
    const TResultadoSQL guardados = Nutildb::ConsultarSQL(
        QStringLiteral("select G.CODIGOBEMCONTACONTABIL, G.VALORSOCIETARIO from PATREAVALIACAOALOCACAO G "
                       "join PATREAVALIACAO R on R.CODIGOREAVALIACAO = G.CODIGOREAVALIACAO "
                       "join PATCFGBEM C on C.CODIGOCFGBEM = R.CODIGOCFGBEM "
                       "where C.CODIGOBEM = :BEM and R.DATA = :DATA"),
        QVariantList{bem.Codigo, data});
    if (guardados.Linhas.isEmpty()) {
        // A change recorded before the replaced values were kept.
        Gerar(bem, data, ValorAnterior(bem.Codigo, data));
        return;
    }
    QHash<qint64, double> anterior;
    for (const QVariantList &l : guardados.Linhas)
        anterior.insert(l[0].toLongLong(), l[1].toDouble());
    // Every allocation of the object is matched, not only the held ones; an allocation with no
    // kept value is left as it is.
    for (IAlocacao &a : bem.Alocacoes())
        if (anterior.contains(a.Codigo))
            a.ValorSocietario = anterior.value(a.Codigo);
}

double TVexaGeradorReavaliacao::ValorAnterior(qint64 codigoBem, const QDate &data)
{
    // Ordered by date then code descending, so the first row is the latest change before the date.
    const TResultadoSQL anterior = Nutildb::ConsultarSQL(
        QStringLiteral("select R.VALORNOVO, R.VALORRESIDUALENCARGO, "
                       "(select max(N.VALORRESIDUAL) from PATCFGBEM N where N.CODIGOBEM = C.CODIGOBEM "
                       "and N.DATAINICIAL = R.DATA and N.TIPODEPRECIACAO <> 1 and N.TIPOCONFIGURACAO = 1) "
                       "from PATREAVALIACAO R join PATCFGBEM C on C.CODIGOCFGBEM = R.CODIGOCFGBEM "
                       "where C.CODIGOBEM = :BEM and R.DATA < :DATA order by R.DATA desc, R.CODIGOREAVALIACAO desc"),
        QVariantList{codigoBem, data});
    if (!anterior.Linhas.isEmpty()) {
        const QVariantList &l = anterior.Linhas.first();
        // VALORNOVO less the subquery's residual less VALORRESIDUALENCARGO; a null subquery
        // converts to 0. Example: 5000 − 500 − 1200 = 3300.00.
        return Nutil::RoundValor(l[0].toDouble() - l[2].toDouble() - l[1].toDouble(), 2);
    }
    const TResultadoSQL primeira = Nutildb::ConsultarSQL(
        QStringLiteral("select VALORSOCIETARIO, VALORRESIDUAL from PATCFGBEM where CODIGOBEM = :BEM "
                       "and TIPODEPRECIACAO <> 1 and TIPOCONFIGURACAO = 1 order by CODIGOCFGBEM"),
        QVariantList{codigoBem});
    // There is no matching configuration.
    if (primeira.Linhas.isEmpty())
        return 0;
    // Uses the first matching configuration by code.
    return Nutil::RoundValor(primeira.Linhas[0][0].toDouble() - primeira.Linhas[0][1].toDouble(), 2);
}
