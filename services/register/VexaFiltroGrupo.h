#pragma once
// The group detail filter of the queries: "code=value" pairs separated by ";"
// (the asset's group details, PATBEMGRUPODETALHE) as a having clause on the
// asset-code column of a grouped statement.

#include <QString>

namespace Vexasfuncoes_u {

// " having (select count(*) from PATBEMGRUPODETALHE D where D.CODIGOBEM = <coluna>
// and ((D.CODIGODETALHE = n and D.VALOR = 'v') or ...)) = <pairs>": the assets
// holding every pair. Codes are whole numbers, values literals; an empty text, or
// one with an item that is not "code=value", gives "".
QString MontarHavingGrupo(const QString &filtro, const QString &colunaBem);

} // namespace Vexasfuncoes_u
