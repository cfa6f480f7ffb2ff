/*
 * Supplies the field mapper's out-of-line parts: the missing-member error, binding of each map
 * member to the dataset's field found by name, and one function-static mapper.
 */
#include "Nfieldmapper_u.h"

#include "EnErro.h"
#include "TnClientDataSet.h"

TnMapaCampos::~TnMapaCampos() = default;

namespace Nfieldmapper_u {

void LancarMembroAusente(const QString &nome, const QString &onde)
{
    throw EnErro(QStringLiteral("Mapeamento de campos: o campo '%1' não existe em %2").arg(nome, onde));
}

void TnFieldMapper::MapearFields(TnClientDataSet *ds, TnMapaCampos &mapa) const
{
    mapa.Ligar([ds](const QString &nome) { return ds->FindField(nome); }, ds->objectName());
}

TnFieldMapper &FieldMapper()
{
    static TnFieldMapper mapper;
    return mapper;
}

} // namespace Nfieldmapper_u
