#pragma once
// The lookups of the accounting-table vocabularies: in-memory tables keyed by
// DICIONARIO, emptied and refilled by ProcessarLista whenever they are opened or
// refreshed; nothing is read from or written to the database.

#include "TnClientDataSet.h"
#include "TnDMTabela.h"

class TVexaDCDicionario : public TnDMTabela
{
    Q_OBJECT
public:
    // The caption of the list and of its action (category "Consultas" for the
    // suite modules 1, 2, 4, 6, 7 and 12, no menu entry, no rights control) and
    // its columns, each required with the hint "Descrição".
    TVexaDCDicionario(const QString &caption, const QString &captionAcao, const QList<TnColunaResultado> &colunas,
                      QObject *parent);

    void Refresh() override;
    void DataModuleCreate() override;
    void nClientDataSetAfterOpen(TnClientDataSet *ds) override;

    // Refills the table.
    virtual void ProcessarLista() = 0;
};
