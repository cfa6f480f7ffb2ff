#pragma once
// Record maps: objects that keep references to the record fields of a file
// generator by member name, as field maps do for a dataset's fields.
//
//   struct TMapRegistro : TRecMapper {
//       TCampoArquivo *Data = nullptr, *Valor = nullptr;
//       TMapRegistro() { Membro("Data", Data); Membro("Valor", Valor); }
//   };
//   mapa.MapearCampos(gerador);     // once the record layout is complete
//   mapa.Valor->Valor = 1234.56;

#include "Nfieldmapper_u.h"

struct TCampoArquivo;
class TGeneratorFile;

class TRecMapper : public TnMapaMembros<TCampoArquivo> {
public:
    ~TRecMapper() override;
    // Points every member at the generator's record field of its name (case
    // ignored); a missing field raises EnErro naming the member, unless the member
    // is optional. Fields added to the layout afterwards need a new mapping.
    void MapearCampos(TGeneratorFile &gerador);
};
