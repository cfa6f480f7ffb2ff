#include "Nfieldmapper_u.h"

#include "EnErro.h"
#include "TnClientDataSet.h"

TnMapaCampos::~TnMapaCampos() = default;

namespace Nfieldmapper_u {

void TnFieldMapper::MapearFields(TnClientDataSet *ds, TnMapaCampos &mapa) const
{
    for (const auto &m : mapa.Membros()) {
        TnField *f = ds->FindField(m.Nome);
        if (!f && !m.Opcional)
            throw EnErro(QStringLiteral("Mapeamento de campos: o campo '%1' não existe em %2")
                             .arg(m.Nome, ds->objectName()));
        *m.Campo = f;
    }
}

TnFieldMapper &FieldMapper()
{
    static TnFieldMapper mapper;
    return mapper;
}

} // namespace Nfieldmapper_u
