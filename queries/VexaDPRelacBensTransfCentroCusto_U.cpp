#include "VexaDPRelacBensTransfCentroCusto_U.h"

#include "TnParametro.h"

VEXA_REGISTRAR_PROCESSO(TVexaDPRelacBensTransfCentroCusto, TVexaDPRelacBensTransf::TParams);

const QList<TnParametro> &TVexaDPRelacBensTransfCentroCusto::Parametros()
{
    static const QList<TnParametro> parametros = ParametrosPainel(QStringLiteral("CODIGOCENTROCUSTO"));
    return parametros;
}

TVexaDPRelacBensTransfCentroCusto::TVexaDPRelacBensTransfCentroCusto(QObject *parent)
    : TVexaDPRelacBensTransf(QStringLiteral("Relação de Bens Transferidos - Centro de Custo"), QStringLiteral("CODIGOCENTROCUSTO"), parent)
{
}
