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

namespace Nfieldmapper_u {
// Raises EnErro "Mapeamento de campos: o campo '<nome>' não existe em <onde>".
[[noreturn]] void LancarMembroAusente(const QString &nome, const QString &onde);
} // namespace Nfieldmapper_u

// Members bound by name to objects of type T (fields, record fields): a map class
// declares each member as a {name, reference} pair.
template <typename T>
class TnMapaMembros {
public:
    virtual ~TnMapaMembros() = default;
    TnMapaMembros(const TnMapaMembros &) = delete;
    TnMapaMembros &operator=(const TnMapaMembros &) = delete;

    struct TnMembro {
        QString Nome;
        T **Alvo;
        bool Opcional;
    };
    const std::vector<TnMembro> &Membros() const { return FMembros; }

    // Points every member at what achar(name) gives; a member left without one
    // raises EnErro naming it and onde, unless it is optional (it is then null).
    template <typename F>
    void Ligar(F achar, const QString &onde)
    {
        for (const TnMembro &m : FMembros) {
            T *alvo = achar(m.Nome);
            if (!alvo && !m.Opcional)
                Nfieldmapper_u::LancarMembroAusente(m.Nome, onde);
            *m.Alvo = alvo;
        }
    }

protected:
    TnMapaMembros() = default;
    void Membro(const QString &nome, T *&alvo) { FMembros.push_back({nome, &alvo, false}); }
    void Opcional(const QString &nome, T *&alvo) { FMembros.push_back({nome, &alvo, true}); }

private:
    std::vector<TnMembro> FMembros;
};

class TnMapaCampos : public TnMapaMembros<TnField> {
public:
    ~TnMapaCampos() override;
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
