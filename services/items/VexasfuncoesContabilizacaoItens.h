#pragma once
// Functions of the item model's postings: the texts of the history placeholders
// and the clearing step of the posting run.

#include <QDate>
#include <QString>
#include <QStringList>

namespace Vexasfuncoes_u {

// The item's description (its header's DESCRPATRIMONIO); empty for an unknown item.
QString PegarDescrObj(int codigoEmpresa, qint64 codigoPatrimonioObjCtb);
// The account's description in the company's chart (PLANOESPEC.DESCRCONTA); the
// chart is the company's whatever the branch; empty for an unknown account.
QString PegarDescrConta(int codigoEmpresa, int codigoEstab, qint64 contaCtb);
// The posting run's clearing of temporary lines: the lines of a run are held in
// memory (the line modules, which the run empties itself), so nothing stored is
// emptied here.
void LimparLctoTemporario();
// Deletes the item model's journal entries (origin code "IM") of the company's
// branch dated in the period whose origin letter (the key's twelfth character)
// is one of the letters given (R, E, V, P; others raise EnErro); the charge
// write-off entries ("B") go with the sale or loss deleted whose transaction
// they share. Their cost-centre lines go with them. Gives the entries deleted.
qint64 ExcluirLancamentosItens(int codigoEmpresa, int codigoEstab, const QDate &dataInicial, const QDate &dataFinal,
                               const QStringList &letras);

} // namespace Vexasfuncoes_u
