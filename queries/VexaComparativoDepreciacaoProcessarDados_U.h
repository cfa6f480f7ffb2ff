#pragma once
// The fill of the depreciation comparison: the list service's rows, each with
// its books' residuals and the differences between them.

#include "VexaComparativoDepreciacaoInterfaces_U.h"

class TVexaComparativoDepreciacaoProcessarDados
    : public IGerarComparativoDepreciacao,
      public std::enable_shared_from_this<TVexaComparativoDepreciacaoProcessarDados>
{
public:
    static std::shared_ptr<IGerarComparativoDepreciacao> New();
    std::shared_ptr<IGerarComparativoDepreciacao> Inicializar(const TnParametroConf &AParam) override;
    std::shared_ptr<IGerarComparativoDepreciacao> AtualizaProgresso(TAtualizaProgresso AAtualizaProgresso) override;
    void Executar(TnClientDataSet *ACds) override;

private:
    void ProcessarDados(TnClientDataSet *ACds);

    TnParametroConf FParam;
    TAtualizaProgresso FAtualizaProgresso;
};
