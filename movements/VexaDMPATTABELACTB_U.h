#pragma once
// The accounting table: one row per company and key account (PATTABELACTB), its
// entry templates as the detail, the check of every template's rule, and the
// offer to copy templates from another table once a new table is saved.

#include "TnAction.h"
#include "TnDMTabela.h"

class TVexaDMPATTABELACTB : public TnDMTabela
{
    Q_OBJECT
public:
    explicit TVexaDMPATTABELACTB(QObject *parent = nullptr);
    ~TVexaDMPATTABELACTB() override;

    void DepoisConfigurar(QObject *form) override;
    void DataModuleCreate() override;
    void nClientDataSetAfterPost(TnClientDataSet *ds) override;

    // "Validar Regras Contábeis": every template rule of the current table
    // through the rule validator, the problems shown in one box.
    void ValidarRegrasContabeis();
    // The box's text.
    QString TextoRegrasContabeis() const;

    // Opens the template copy for the current table.
    TnActionList nActionList1;
    TnActAbrirProcesso *nActDuplicarConfiguracoes;
};
