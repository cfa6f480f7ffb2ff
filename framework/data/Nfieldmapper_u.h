#pragma once
// Field mappers: objects that keep references to a dataset's fields by member
// name. A map class lists its members as {name, field reference} pairs.
//
//   struct TMapDados : TnMapaCampos {
//       TnField *CodigoBem = nullptr, *Valor = nullptr, *Obs = nullptr;
//       TMapDados() { Membro("CodigoBem", CodigoBem); Membro("Valor", Valor); Opcional("Obs", Obs); }
//   };
//   Nfieldmapper_u::FieldMapper().MapearFields(cds, mapa);

#include <QString>
#include <vector>

class TnClientDataSet;
class TnField;

class TnMapaCampos {
public:
    virtual ~TnMapaCampos();

    struct TnMembro {
        QString Nome;
        TnField **Campo;
        bool Opcional;
    };
    const std::vector<TnMembro> &Membros() const { return FMembros; }

protected:
    void Membro(const QString &nome, TnField *&campo) { FMembros.push_back({nome, &campo, false}); }
    void Opcional(const QString &nome, TnField *&campo) { FMembros.push_back({nome, &campo, true}); }

private:
    std::vector<TnMembro> FMembros;
};

namespace Nfieldmapper_u {

class TnFieldMapper {
public:
    // Points every member at the dataset's field of its name (case ignored). A
    // missing field raises EnErro naming the member, unless the member is optional
    // (it is then null).
    void MapearFields(TnClientDataSet *ds, TnMapaCampos &mapa) const;
};

TnFieldMapper &FieldMapper();

} // namespace Nfieldmapper_u
