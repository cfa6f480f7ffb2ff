/*
 * Runs the module's saved custom queries, building each with TVexaConstrutorConsultaPersonalizada
 * and offering only the designer's catalogue.
 */
#include "VexaDPConsultaPersonalizada_U.h"

#include "Nmenu.h"
#include "VexaConstrutorConsultaPersonalizada_U.h"
#include "VexaDPConfiguradorConsultaPersonalizada_U.h"

VEXA_REGISTRAR_PROCESSO(TVexaDPConsultaPersonalizada);

namespace {
// Saved custom queries run with this class.
[[maybe_unused]] const bool vexaTipoAction10 = [] {
    // Runs during this file's static initialisation, mapping action type 10 to this class's name.
    Nutilform::SetActionPowerInfo(10, QStringLiteral("TVexaDPConsultaPersonalizada"));
    return true;
}();
} // namespace

void TVexaDPConsultaPersonalizada::CreateContructor()
{
    FConstrutor = std::make_unique<TVexaConstrutorConsultaPersonalizada>(FDefinicao, npqPowerParam);
}

QList<TnEntradaCatalogoConsulta> TVexaDPConsultaPersonalizada::Catalogo() const
{
    return TVexaDPConfiguradorConsultaPersonalizada::Catalogo();
}
