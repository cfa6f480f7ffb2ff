#pragma once
// Functions of the item model's postings: the texts of the history placeholders
// and the clearing step of the posting run.

#include <QString>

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

} // namespace Vexasfuncoes_u
