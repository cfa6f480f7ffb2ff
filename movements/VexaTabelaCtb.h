#pragma once
// The declarations shared by the accounting table's maintenance modules and
// lookups: tables PATTABELACTB (one row per company and key account) and
// PATTABELACTBLCTO (its entry templates).

#include "TnDMClientDataSet.h"

#include <QString>

class TnDMPowerParam;

// The two lookups: company selection, their action in "01 Cadastros\02
// Contabilização" (module 12, order 10, no menu entry, no rights control).
class TVexaDCTabelaCtb : public TnDMClientDataSet
{
    Q_OBJECT
public:
    void GerarPrincAction(TnActionList &lista, const TnNotifyAction &onExecute,
                          const TnConjuntoModulos &modulos) const override;
    QString PegarVerificaSelecao() const override;
    int PegarTipoObjeto() const override;

protected:
    virtual QString CaptionAcao() const = 0;
};

namespace VexaTabelaCtb
{

// Table, statement, caption and fields of PATTABELACTB; the description's hint
// is given (the lookup spells it its own way).
void DeclararTabela(TnDMClientDataSet &dm, const QString &dicaDescricao);

// Table, statement, caption and fields of PATTABELACTBLCTO; the lookup reads
// neither the standard history nor the batch.
void DeclararLancamento(TnDMClientDataSet &dm, bool completo);

// A question with "Sim"/"Não", true on "Sim". Where no dialog may be shown
// (web modes, job executor) its text becomes a warning of the process's
// messages and the run goes on as confirmed.
bool Confirmar(TnDMPowerParam &processo, const QString &texto);

} // namespace VexaTabelaCtb
