#pragma once
// Parameters the grid queries of a month share: the period, the company and its
// branches, with the hints users see.

#include "TnPowerParam.h"
#include "TnDeclaracaoProcesso.h"

#include <QDate>
#include <QString>

namespace VexaParametrosConsulta
{

inline TnParametro Periodo(QDate *membro)
{
    return {.Alias = QStringLiteral("pPeriodo"),
            .Caption = QStringLiteral("Período"),
            .Tipo = TnTipoParam::MesAno,
            .Requerido = true,
            .Dica = QStringLiteral("Informe o Período Para filtro"),
            .Dicionario = QStringLiteral("DICDATAMESANO"),
            .Membro = membro};
}

inline TnParametro Empresa(qint64 *membro)
{
    TnParametro p = Nparametros::Empresa(membro);
    p.Caption = QStringLiteral("Empresa");
    p.Dica = QStringLiteral("Informe o código das empresas a serem analisadas");
    return p;
}

inline TnParametro Filial(QString *membro)
{
    TnParametro p = Nparametros::Filiais(membro);
    p.Caption = QStringLiteral("Filial");
    p.Dica = QStringLiteral("Informe o código das filiais a serem analisadas");
    return p;
}

} // namespace VexaParametrosConsulta
