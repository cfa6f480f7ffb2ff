#pragma once
// The module's named user rights that are not commands: "DireitoLctoPat" and
// "DireitoLctoCtb", held by the users who may keep entries outside the posting
// window of their company (the user controls of the services read them).

#include "TnDM.h"

class TVexaDMDireitoUsuario : public TnDM
{
    Q_OBJECT
public:
    explicit TVexaDMDireitoUsuario(QObject *parent = nullptr);

    void GerarPrincAction(TnActionList &lista, const TnNotifyAction &onExecute,
                          const TnConjuntoModulos &modulos) const override;
};
