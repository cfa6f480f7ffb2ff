#pragma once
// The actions a right may name: every action under rights control of the
// current module, with its menu path and caption, those without a menu entry
// (processes reached from forms, rights that are no command) included. The
// list lives in memory and is read again from the registry when opened.

#include "TnDMTabela.h"

class TCorvoDCAcao : public TnDMTabela
{
    Q_OBJECT
public:
    explicit TCorvoDCAcao(QObject *parent = nullptr);

    void Refresh() override;
    void DataModuleCreate() override;
    void nClientDataSetAfterOpen(TnClientDataSet *ds) override;

private:
    void Preencher();
};
