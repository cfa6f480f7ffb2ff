#include "VexaDPRelacBensTransfContaContabil_U.h"

#include "TnParametro.h"

VEXA_REGISTRAR_PROCESSO(TVexaDPRelacBensTransfContaContabil, TVexaDPRelacBensTransf::TParams);

const QList<TnParametro> &TVexaDPRelacBensTransfContaContabil::Parametros()
{
    static const QList<TnParametro> parametros = ParametrosPainel(QStringLiteral("CONTACTB"));
    return parametros;
}

TVexaDPRelacBensTransfContaContabil::TVexaDPRelacBensTransfContaContabil(QObject *parent)
    : TVexaDPRelacBensTransf(QStringLiteral("Relação de Bens Transferidos - Conta Contábil"), QStringLiteral("CONTACTB"), parent)
{
}
