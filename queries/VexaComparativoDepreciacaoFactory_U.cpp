/*
 * Builds the comparison's two workers, each created through its own New() and handed the same
 * parameter record by Inicializar; Factory() is the free entry point that returns a new factory.
 */
#include "VexaComparativoDepreciacaoFactory_U.h"

#include "VexaComparativoDepreciacaoDataSetDados_U.h"
#include "VexaComparativoDepreciacaoProcessarDados_U.h"

std::shared_ptr<IComparativoDepreciacaoFactory> TVexaComparativoDepreciacaoFactory::New()
{
    return std::make_shared<TVexaComparativoDepreciacaoFactory>();
}

std::shared_ptr<IGerarComparativoDepreciacao>
TVexaComparativoDepreciacaoFactory::GerarComparativoDepreciacao(const TnParametroConf &AParam)
{
    // The fill worker; its progress callback is set afterwards through AtualizaProgresso.
    return TVexaComparativoDepreciacaoProcessarDados::New()->Inicializar(AParam);
}

std::shared_ptr<IDataSetDados> TVexaComparativoDepreciacaoFactory::DataSetDados(const TnParametroConf &AParam)
{
    return TVexaComparativoDepreciacaoDataSetDados::New()->Inicializar(AParam);
}

std::shared_ptr<IComparativoDepreciacaoFactory> Factory()
{
    return TVexaComparativoDepreciacaoFactory::New();
}
