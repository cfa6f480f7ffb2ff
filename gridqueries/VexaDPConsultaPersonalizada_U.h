#pragma once
// The runner of the module's saved custom queries (action type 10), with the
// module's builder. No menu entry of its own: saved queries reach it through
// their actions, and vexa-job by its name with pConsulta.

#include "TnDPConsultaPersonalizada.h"

class TVexaDPConsultaPersonalizada : public TnDPConsultaPersonalizada {
    Q_OBJECT
public:
    using TnDPConsultaPersonalizada::TnDPConsultaPersonalizada;

    void CreateContructor() override;

protected:
    // The designer's: a saved query reads nothing the designer does not offer.
    QList<TnEntradaCatalogoConsulta> Catalogo() const override;
};
