#pragma once
// The parameters the item charge balances share (the providers by account, cost
// centre and location, and the crossed balance), each bound to the caller's member.

#include "TnParametro.h"

#include <QDate>
#include <QString>

namespace VexaParametrosSaldo {

// One company, not required: without it the balance is empty.
TnParametro Empresa(qint64 *membro);
// Inclusion texts of items and of branches.
TnParametro Itens(QString *membro);
TnParametro Filiais(QString *membro);
// Inclusion text of ledger accounts (a synthetic one brings the accounts below it).
TnParametro Contas(QString *membro);
// The period, not required.
TnParametro DataInicial(QDate *membro);
TnParametro DataFinal(QDate *membro);
// The branch mode, "0" to "3".
TnParametro RelacionarEstab(int *membro);
// Totals of the synthetic codes ("1"), and the rows with all amounts zero ("0").
TnParametro TotalizarSintetica(bool *membro);
TnParametro ListarMovimentoZero(bool *membro, const QString &alias);

} // namespace VexaParametrosSaldo
