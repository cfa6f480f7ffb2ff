#include "VexaJobCadastro_U.h"

#include "Nutilprojeto.h"
#include "TnInserirOuAtualizarJobCadastroPadrao.h"

void TVexaJobCadastro::DepoisConverter(QObject *sender)
{
    TnInserirOuAtualizarJobCadastroPadrao::Executar(sender);
}

namespace {

// Installed when the program starts; it stays until the end.
[[maybe_unused]] const bool gGanchoInstalado = [] {
    Nutilprojeto::FDepoisConverter = &TVexaJobCadastro::DepoisConverter;
    return true;
}();

} // namespace
