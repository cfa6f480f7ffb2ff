#pragma once
// Reading of the stored depreciation configurations (PATCFGBEM) as objects.

#include "TVexaServicos.h"

#include <vector>

class TVexaRepositorioConfiguracao {
public:
    // The asset's fiscal configurations (TIPODEPRECIACAO 1), earliest first:
    // ordered by DATAINICIAL, then CODIGOCFGBEM. Empty for an unknown asset.
    static std::vector<IConfiguracao> ConfiguracoesFiscaisBem(qint64 codigoBem);
    // Every configuration of the asset, ordered by CODIGOCFGBEM.
    static std::vector<IConfiguracao> ConfiguracoesBem(qint64 codigoBem);
};
