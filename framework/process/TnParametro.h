#pragma once
// The parameters of a process declared as data, added to its panel in order:
//
//   const QList<TnParametro> &TVexaDPRecalculoEncargo::Parametros()
//   {
//       static const QList<TnParametro> parametros = {
//           {.Alias = QStringLiteral("pPeriodoInicial"), .Caption = QStringLiteral("Período Inicial"),
//            .Tipo = TnTipoParam::MesAno, .Requerido = true, .Dicionario = QStringLiteral("DICDATAMESANO")},
//       };
//       return parametros;
//   }
//   ... Nparametros::Declarar(*npqPowerParam, Parametros());
//
// The process reads them through a TDPParam record (TDPParam.h).

#include <QList>
#include <QString>

class TnPowerParam;
enum class TnTipoParam;

// Declarations are designated initialisers that leave the members they do not
// need to their defaults.
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"

struct TnParametro {
    QString Alias;
    QString Caption;
    TnTipoParam Tipo{};
    bool Requerido = false;
    // Combo "Caption=value;..." or check list choices.
    QString Lista;
    // The item's value when the panel is created.
    QString Padrao;
    QString Dica;
    // Dictionary entry ("CODIGOBEM": its label, formats and lookup).
    QString Dicionario;
    // A lookup's key column, several codes at once, and the condition on its rows.
    QString CampoLookup;
    bool MultiplaSelecao = false;
    QString RestricaoLookup;
};

namespace Nparametros {
// Adds the declared parameters to the panel, in order, each holding its default.
void Declarar(TnPowerParam &painel, const QList<TnParametro> &parametros);
} // namespace Nparametros
