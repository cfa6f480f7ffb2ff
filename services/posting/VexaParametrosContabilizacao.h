#pragma once
// The entry kinds of the posting runs (of the assets and of the items) and of
// the postings query, declared through Nparametros::EscolhaMultipla.

#include "TnParametro.h"

namespace VexaParametrosContabilizacao {

// Normal, Fiscal, Societário ("LN;LF;LS"), required.
inline const TnParametro TiposLancamento{.Alias = QStringLiteral("pTipoLancamento"),
                                         .Caption = QStringLiteral("Tipo Lançamento"),
                                         .Requerido = true,
                                         .Lista = QStringLiteral("Normal=LN;Fiscal=LF;Societário=LS")};

} // namespace VexaParametrosContabilizacao
