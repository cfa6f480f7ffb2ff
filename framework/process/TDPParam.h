#pragma once
// Parameter records of processes: members that take the values of the panel's
// items of the same alias (case ignored), copied by the parameter mapper, as a
// process does in its ValidarDado. A process declares its parameters as a table
// (TnParametro) and reads them through its record; VEXA_REGISTRAR_PROCESSO
// checks, when the library loads, that every member names a declared parameter.
//
//   struct TParams : TDPParam {
//       QDate pDataInicial;
//       qint64 pCodigoEmpresa = 0;
//       QString pCodigoEstab;
//       TParams() { Membro("pDataInicial", pDataInicial); Membro("pCodigoEmpresa", pCodigoEmpresa);
//                   Membro("pCodigoEstab", pCodigoEstab); }
//   };
//   FParams.MapearParams(npqPowerParam);
//
// Dates are the item's date (the zero date when empty; a month/year item its first
// day), whole numbers and numbers read as the item reads them (0 when empty),
// texts as the item holds them (a multiple selection's inclusion text), yes/no
// true for "1".

#include "EnErro.h"
#include "Nutilform.h"
#include "TnDeclaracaoProcesso.h"
#include "TnParametro.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QtGlobal>
#include <variant>
#include <vector>

class TnPowerParam;

class TDPParam {
public:
    TDPParam();
    virtual ~TDPParam();
    TDPParam(const TDPParam &) = delete;
    TDPParam &operator=(const TDPParam &) = delete;

    // Copies every member's item; an alias missing from the panel raises EnErro
    // naming it, unless the member is optional (it is then left as it is).
    void MapearParams(const TnPowerParam *painel);
    // Raises EnErro naming the first member (optional ones included) whose alias
    // no declared parameter has, case ignored.
    void VerificarAliases(const QList<TnParametro> &parametros, const QString &classe) const;

    // The check of VEXA_REGISTRAR_PROCESSO: a record that reads an undeclared
    // alias stops the program as the library loads.
    template <typename TParams>
    static bool VerificarRegistro(const char *classe, const QList<TnParametro> &parametros)
    {
        try {
            TParams().VerificarAliases(parametros, QLatin1String(classe));
        } catch (const EnErro &e) {
            qFatal("%s", qPrintable(e.Mensagem()));
        }
        return true;
    }

protected:
    using TAlvo = std::variant<QDate *, qint64 *, double *, QString *, bool *>;
    template <typename T>
    void Membro(const QString &alias, T &valor) { FMembros.push_back({alias, &valor, false}); }
    template <typename T>
    void Opcional(const QString &alias, T &valor) { FMembros.push_back({alias, &valor, true}); }

private:
    struct TMembro {
        QString Alias;
        TAlvo Alvo;
        bool Opcional;
    };
    std::vector<TMembro> FMembros;
};
