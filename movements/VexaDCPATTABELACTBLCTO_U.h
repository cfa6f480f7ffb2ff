#pragma once
// Lookup of the accounting tables' entry templates.

#include "VexaTabelaCtb.h"

class TVexaDCPATTABELACTBLCTO : public TVexaDCTabelaCtb
{
    Q_OBJECT
public:
    QString ChavePrimaria() const override;
    void DataModuleCreate() override;

protected:
    QString CaptionAcao() const override;
};
