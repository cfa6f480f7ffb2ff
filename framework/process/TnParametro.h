#pragma once
// The parameters of a process declared as data (TnDeclaracaoProcesso.h), added
// to its panel in order, each produced by a standard of Nparametros from what
// the process's entry has of its own and bound to the member of the process's
// record that takes its value:
//
//   Nparametros::MesAno(&FParams.pPeriodoInicial, {.Alias = QStringLiteral("pPeriodoInicial"),
//                                                  .Caption = QStringLiteral("Período Inicial")}),

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <variant>

class TnPowerParam;
enum class TnTipoParam;

// The member a parameter's value is copied into before the process validates
// its values; the member's type decides the conversion:
//   QString            the text as the item holds it (a multiple selection's inclusion text)
//   qint64, int        a whole number ("12"; a typed number as is)
//   double             a number as the item reads it
//   bool               yes/no: "1", "S", "Sim", "True" and "0", "N", "Não", "False"
//   QDate              a date; a month/year item its first day
//   QList<qint64>      codes joined by ";" ("1;3;7")
//   QStringList        texts joined by ";" (a check list's ticked codes)
// An empty value leaves the member at its default (its value when the process
// first read its parameters); a value that does not convert is an error on the
// parameter (EnParam).
using TnMembroParam =
    std::variant<std::monostate, QString *, qint64 *, int *, double *, bool *, QDate *, QList<qint64> *, QStringList *>;

// An item required while a condition holds (another parameter's choice, the
// company's settings, the asset's depreciation method): the condition as the
// user reads it (vexa-job's --describe prints "obrigatório quando " and the
// text) and the rule the panel asks whenever it checks the item. The one way a
// process makes an item required after its declaration.
struct TnRequeridoQuando {
    QString Texto;
    std::function<bool()> Regra;
};

namespace Nparametros
{
struct TnMarcador;
} // namespace Nparametros

// Whether a standard of Nparametros (TnDeclaracaoProcesso.h) produced the
// entry: only the standards set it, and the panel's item carries it
// (TnPowerParamItem::DoPadrao). An entry built by hand is left unmarked.
class TnMarcaPadrao
{
public:
    explicit operator bool() const { return FMarcada; }

private:
    friend struct Nparametros::TnMarcador;
    bool FMarcada = false;
};

// Declarations are designated initialisers that leave the members they do not
// need to their defaults.
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"

struct TnParametro {
    QString Alias;
    QString Caption;
    TnTipoParam Tipo{};
    // Not given: not required (a standard parameter's own rule, see
    // TnDeclaracaoProcesso.h).
    std::optional<bool> Requerido;
    // Required only while the rule holds (see TnRequeridoQuando).
    TnRequeridoQuando RequeridoQuando;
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
    // The error for a value that does not convert ("%1": the value as given);
    // empty: "Valor inválido no parâmetro "Caption": value".
    QString Invalido;
    // The one company the run works on (Nparametros::Empresa): a run for a
    // company (vexa-job's --company) fills it or checks it.
    bool EmpresaDaExecucao = false;
    // The record member that takes the value (see TnMembroParam).
    TnMembroParam Membro;
    // Set by the standard that produced the entry (see TnMarcaPadrao).
    TnMarcaPadrao DoPadrao;
};

namespace Nparametros {
// Adds the declared parameters to the panel, in order, each holding its default.
void Declarar(TnPowerParam &painel, const QList<TnParametro> &parametros);
} // namespace Nparametros
