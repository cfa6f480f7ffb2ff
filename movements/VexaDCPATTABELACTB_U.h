#pragma once
// Lookup of the accounting tables.

#include "VexaTabelaCtb.h"

class TVexaDCPATTABELACTB : public TVexaDCTabelaCtb
{
    Q_OBJECT
public:
    QString ChavePrimaria() const override;
    void DataModuleCreate() override;

protected:
    QString CaptionAcao() const override;
};
