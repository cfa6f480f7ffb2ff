#pragma once
// The entries the grid queries of a month share (the active assets and the
// charges), each bound to the query's member through the standard named beside it.

#include "TnParametro.h"

namespace VexaParametrosConsulta {

// Nparametros::MesAno: the month queried.
inline const TnParametro PERIODO{.Alias = QStringLiteral("pPeriodo"),
                                 .Caption = QStringLiteral("Período"),
                                 .Dica = QStringLiteral("Informe o Período Para filtro")};
// Nparametros::Empresa and Nparametros::Filiais.
inline const TnParametro EMPRESA{.Caption = QStringLiteral("Empresa"),
                                 .Dica = QStringLiteral("Informe o código das empresas a serem analisadas")};
inline const TnParametro FILIAIS{.Caption = QStringLiteral("Filial"),
                                 .Dica = QStringLiteral("Informe o código das filiais a serem analisadas")};

} // namespace VexaParametrosConsulta
