/*
 * Declares the factory class that creates the fill and layout workers from a parameter record, and
 * the free function Factory() that returns a new factory.
 */
#pragma once
// The factory of the depreciation comparison's workers.

#include "VexaComparativoDepreciacaoInterfaces_U.h"

class TVexaComparativoDepreciacaoFactory : public IComparativoDepreciacaoFactory
{
public:
    static std::shared_ptr<IComparativoDepreciacaoFactory> New();
    std::shared_ptr<IGerarComparativoDepreciacao> GerarComparativoDepreciacao(const TnParametroConf &AParam) override;
    std::shared_ptr<IDataSetDados> DataSetDados(const TnParametroConf &AParam) override;
};

// A new factory.
std::shared_ptr<IComparativoDepreciacaoFactory> Factory();
