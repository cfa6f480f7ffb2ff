#pragma once
// The declarations shared by the accounting table's maintenance modules and
// lookups: tables PATTABELACTB (one row per company and key account) and
// PATTABELACTBLCTO (its entry templates).

#include "TnDMTabela.h"

#include <QString>

class TnDMPowerParam;

namespace VexaTabelaCtb
{

// PATTABELACTB as the register (tipoObjeto 1) or its lookup (2): caption,
// selection, order, partner and fields; the lookup's action in "01 Cadastros\02
// Contabilização" (order 10, no menu entry, no rights control), the register's
// added by its class.
TnDeclaracaoTabela Declaracao(int tipoObjeto);

// PATTABELACTBLCTO likewise; the lookup reads neither the standard history nor
// the batch.
TnDeclaracaoTabela DeclaracaoLancamento(int tipoObjeto);

// A question with "Sim"/"Não", true on "Sim". Where no dialog may be shown
// (web modes, job executor) its text becomes a warning of the process's
// messages and the run goes on as confirmed.
bool Confirmar(TnDMPowerParam &processo, const QString &texto);

} // namespace VexaTabelaCtb
