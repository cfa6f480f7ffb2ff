#pragma once
// Forms of table modules: the form model of a TnDMClientDataSet (its rules,
// value lists, lookups and form actions bound in), the window of each form
// kind, and the builder of modal windows the desktop's responder uses.

#include <memory>

class QWidget;
class TnDMClientDataSet;
class TnFormModelo;
struct TnPedidoModal;

namespace Nutilformqt {

// The module's form model: the module is opened when closed, AntesConfigurar
// runs before the editors are built and DepoisConfigurar after (both receive
// the model). Lookup fields search their lookup module through the responder's
// row chooser.
std::unique_ptr<TnFormModelo> CriarFormModulo(TnDMClientDataSet *dm);

// The window of the module's form kind: the grid form for ntfConGrid, the
// scroll-box form otherwise. The model is owned by the window.
QWidget *CriarJanelaModulo(TnDMClientDataSet *dm, QWidget *pai = nullptr);

// Builds and runs a modal request: a row chooser over a dataset, or the form of
// a table module with "Ok"/"Cancelar". Gives mrOk or mrCancel.
int ExibirModalQt(const TnPedidoModal &pedido, QWidget *pai);

// Installs ExibirModalQt as the responder's builder of modal windows, and the
// module window as the viewer of Nutilform::ExibirDM.
void InstalarFormsModais();

} // namespace Nutilformqt
