#pragma once
// The PIS/COFINS credit instalments of an asset (PATCREDITODACON): the grid
// "Detalhamento dos Créditos" below a credit rule of the asset register, which
// recalculates the asset's credits from a month; and its lookup.

#include "TnDMTabela.h"

#include <QDate>
#include <functional>

class TVexaDMPATCREDITODACON : public TnDMTabela {
    Q_OBJECT
public:
    explicit TVexaDMPATCREDITODACON(QObject *parent = nullptr);

    // The "Recalcular Créditos" button: asks for the month, then recalculates.
    void RecalcularCreditos();
    // Recalculates the instalments of the current row's asset from the first day
    // of the month of `data`, in one transaction; refused when the company has a
    // posted period after it.
    void RecalcularCreditosDesde(const QDate &data);
    // The month dialog; false when closed without confirming.
    bool nInputQueryData(QDate &data);
};

class TVexaDCPATCREDITODACON : public TnDMTabela {
    Q_OBJECT
public:
    explicit TVexaDCPATCREDITODACON(QObject *parent = nullptr);
};
