#include "VexaDPRelacBensTransfLocalFisico_U.h"

#include "TnParametro.h"

VEXA_REGISTRAR_PROCESSO(TVexaDPRelacBensTransfLocalFisico, TVexaDPRelacBensTransf::TParams);

const QList<TnParametro> &TVexaDPRelacBensTransfLocalFisico::Parametros()
{
    static const QList<TnParametro> parametros = ParametrosPainel(QStringLiteral("CODIGOLOCALFISICO"));
    return parametros;
}

TVexaDPRelacBensTransfLocalFisico::TVexaDPRelacBensTransfLocalFisico(QObject *parent)
    : TVexaDPRelacBensTransf(QStringLiteral("Relação de Bens Transferidos - Local Físico"), QStringLiteral("CODIGOLOCALFISICO"), parent)
{
}
