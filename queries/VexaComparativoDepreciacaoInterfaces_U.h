#pragma once
// The depreciation comparison's workers, behind interfaces held by shared
// pointers: the result's layout, the fill, and the factory that makes both.

#include "VexaComparativoDepreciacaoConfig_U.h"

#include <memory>

class TnClientDataSet;

class IDataSetDados
{
public:
    virtual ~IDataSetDados() = default;
    virtual std::shared_ptr<IDataSetDados> Inicializar(const TnParametroConf &AParam) = 0;
    // Defines the fields on the first call; labels, visibility by the form and
    // formats on every call.
    virtual void ConfigurarDataSet(TnClientDataSet *ADataSet) = 0;
};

class IGerarComparativoDepreciacao
{
public:
    virtual ~IGerarComparativoDepreciacao() = default;
    virtual std::shared_ptr<IGerarComparativoDepreciacao> Inicializar(const TnParametroConf &AParam) = 0;
    virtual std::shared_ptr<IGerarComparativoDepreciacao> AtualizaProgresso(TAtualizaProgresso AAtualizaProgresso) = 0;
    // Configures the dataset and fills it.
    virtual void Executar(TnClientDataSet *ACds) = 0;
};

class IComparativoDepreciacaoFactory
{
public:
    virtual ~IComparativoDepreciacaoFactory() = default;
    virtual std::shared_ptr<IGerarComparativoDepreciacao> GerarComparativoDepreciacao(const TnParametroConf &AParam) = 0;
    virtual std::shared_ptr<IDataSetDados> DataSetDados(const TnParametroConf &AParam) = 0;
};
