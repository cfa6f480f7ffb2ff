#pragma once
// The lookups of the accounting-table vocabularies: in-memory tables keyed by
// DICIONARIO, emptied and refilled by ProcessarLista whenever they are opened or
// refreshed; nothing is read from or written to the database.

#include "TnDMClientDataSet.h"

class TVexaDCDicionario : public TnDMClientDataSet
{
    Q_OBJECT
public:
    void Refresh() override;
    QString PegarVerificaSelecao() const override;
    int PegarTipoObjeto() const override;
    QString ChavePrimaria() const override;
    void DataModuleCreate() override;
    void nClientDataSetAfterOpen(TnClientDataSet *ds) override;

    // Refills the table.
    virtual void ProcessarLista() = 0;

protected:
    // The lookup's action (for the suite modules 1, 2, 4, 6, 7 and 12): category
    // "Consultas", no menu entry, no rights control.
    void GerarAcao(TnActionList &lista, const TnNotifyAction &onExecute, const TnConjuntoModulos &modulos,
                   const QString &caption) const;
    // A text column of the table: label, hint "Descrição", required.
    void AdicionarCampo(const QString &nome, int tamanho, const QString &rotulo);
};
