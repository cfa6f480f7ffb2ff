#pragma once
// The layout of the depreciation comparison's result: its fields (defined once),
// labels, the value columns shown by the depreciation form, formats and bands.

#include "VexaComparativoDepreciacaoInterfaces_U.h"

class TVexaComparativoDepreciacaoDataSetDados : public IDataSetDados,
                                                public std::enable_shared_from_this<TVexaComparativoDepreciacaoDataSetDados>
{
public:
    static std::shared_ptr<IDataSetDados> New();
    std::shared_ptr<IDataSetDados> Inicializar(const TnParametroConf &AParam) override;
    void ConfigurarDataSet(TnClientDataSet *ADataSet) override;

    // Whether the value field is shown for the form (false for a field that is not a value field).
    static bool ValorVisivel(const QString &campo, int forma);

private:
    TnClientDataSet *cdsDados = nullptr;
    TnParametroConf FParam;
};
