#pragma once
// The declarations shared by the accounting table's maintenance modules and
// lookups: tables PATTABELACTB (one row per company and key account) and
// PATTABELACTBLCTO (its entry templates).

#include "TnDMTabela.h"
#include "TnParametro.h"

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

// The parameters of a copy of posting tables between companies: the origin
// company (required; `invalido` the error for a value that is no code), the
// destination companies and the key accounts, several at once.
TnParametro EmpresaOrigem(TnMembroParam membro, const QString &invalido = QString());
TnParametro EmpresasDestino(QString *membro);
TnParametro Contas(QString *membro);

} // namespace VexaTabelaCtb
