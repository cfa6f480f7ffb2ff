#pragma once
// The posting run as a procedure of the suite's editions: the same run and
// panel, reached by class name only, with the entry kinds and the destination
// always enabled and the origin asked for file destinations.

#include "VexaDPContabilizarBem_U.h"

class TVexaDPContabilizarBemTamu : public TVexaDPContabilizarBem
{
    Q_OBJECT
public:
    explicit TVexaDPContabilizarBemTamu(QObject *parent = nullptr);

    void DataModuleCreate() override;
    void ConfigurarTamuProcedimento(bool configurar) override;
};
