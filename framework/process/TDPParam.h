#pragma once
// Parameter records of processes: members that take the values of the panel's
// items of the same alias (case ignored), copied by the parameter mapper, as a
// process does in its ValidarDado.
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

#include <QDate>
#include <QString>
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
