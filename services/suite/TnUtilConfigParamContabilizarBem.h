#pragma once
// The import module's settings of the posting run's parameters. The import
// module is not part of this installation: the instance exists so that the
// posting run can hand it its panel, and it changes nothing there.

#include <QString>

class TnPowerParam;
class TnPowerParamItem;

class TnUtilConfigParamContabilizarBem
{
public:
    virtual ~TnUtilConfigParamContabilizarBem();
    // The shared instance of the named configuration (the empty name: the
    // default one). Never null.
    static TnUtilConfigParamContabilizarBem *GetInstance(const QString &nome);

    // A parameter of the posting run's panel changed.
    virtual void ParametroAlterado(TnPowerParam *painel, TnPowerParamItem *item);
};
