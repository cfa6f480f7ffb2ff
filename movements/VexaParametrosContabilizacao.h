#pragma once
// Parameters shared by the posting run and the postings query.

#include "TnParametro.h"
#include "TnPowerParam.h"

namespace VexaParametrosContabilizacao {

// The entry kinds posted: Normal, Fiscal, Societário ("LN;LF;LS"), required.
inline TnParametro TiposLancamento(QString *membro)
{
    return {.Alias = QStringLiteral("pTipoLancamento"),
            .Caption = QStringLiteral("Tipo Lançamento"),
            .Tipo = TnTipoParam::CheckList,
            .Requerido = true,
            .Lista = QStringLiteral("Normal=LN;Fiscal=LF;Societário=LS"),
            .Membro = membro};
}

} // namespace VexaParametrosContabilizacao
