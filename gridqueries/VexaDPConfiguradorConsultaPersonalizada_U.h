#pragma once
// The custom query designer of the module: its menu entry (after the saved
// queries), the module's table catalogue in two groups and its builder.

#include "TnDPConsultaPersonalizada.h"

class TVexaDPConfiguradorConsultaPersonalizada : public TnDPConfiguradorConsultaPersonalizada {
    Q_OBJECT
public:
    explicit TVexaDPConfiguradorConsultaPersonalizada(QObject *parent = nullptr);

    // The module's table catalogue, in the designer's order.
    static QList<TnEntradaCatalogoConsulta> Catalogo();

    void AntesConfigurar(QObject *form) override;
    void DepoisConfigurar(QObject *form) override;

private:
    // The designer form's table change: nothing to do.
    void AoAlterarTabelas() {}
};
