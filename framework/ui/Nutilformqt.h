#pragma once
// Forms of table modules: the form model of a TnDMClientDataSet (its rules,
// value lists, lookups and form actions bound in), the window of each form
// kind, and the builder of modal windows the desktop's responder uses.

#include <memory>

#include <functional>

#include <QList>
#include <QVariant>

class QObject;
class QString;
class QWidget;
class TnClientDataSet;
class TnDM;
class TnDMClientDataSet;
class TnFormModelo;
class TnFrmVisual;
struct TnColunaEscolha;
struct TnPaginaModelo;
struct TnPedidoModal;

namespace Nutilformqt {

// The module's form model: the module is opened when closed, AntesConfigurar
// runs before the editors are built and DepoisConfigurar after (both receive
// the model). Lookup fields search their lookup module through the responder's
// row chooser.
std::unique_ptr<TnFormModelo> CriarFormModulo(TnDMClientDataSet *dm);

// A form class a module names (GetFormClass): built over the module's form
// model. FormCreate-style set-up belongs in the builder.
using TnFabricaForm = std::function<TnFrmVisual *(TnFormModelo *, QWidget *)>;
void RegistrarClasseForm(const QString &nome, TnFabricaForm fabrica);
// The form class T (a TnFrmVisual built over a model and a parent), its
// FormCreate run once built.
template <class T> void RegistrarClasseForm(const QString &nome)
{
    RegistrarClasseForm(nome, [](TnFormModelo *modelo, QWidget *pai) -> TnFrmVisual * {
        auto *f = new T(modelo, pai);
        f->FormCreate();
        return f;
    });
}
void RemoverClasseForm(const QString &nome);
bool ClasseFormRegistrada(const QString &nome);
// The window of a registered form class; nullptr when the name is not registered.
TnFrmVisual *CriarFormClasse(const QString &nome, TnFormModelo *modelo, QWidget *pai);

// The window of the module's form kind: the form class the module names when
// registered, else the grid form for ntfConGrid and the scroll-box form
// otherwise. The model is owned by the window.
QWidget *CriarJanelaModulo(TnDMClientDataSet *dm, QWidget *pai = nullptr);
// The window of any module: a table module's (CriarJanelaModulo) or a
// process's form; nullptr for a module that has no window of its own.
QWidget *CriarJanelaDM(TnDM *dm, QWidget *pai = nullptr);

// Applies the module's presentation flags to its window: placed over the main
// window (ConfigurarPosicaoMainForm), maximised, modal. Gives whether the
// window is to be shown (a hidden form is not, unless shown modally).
bool AplicarApresentacao(QWidget *janela, const TnDM *dm);
// The program's main window (the menu form), nullptr when there is none.
QWidget *MainForm();
// Gives the editor the focus, every scroll area around it scrolled so that
// `linha` (the editor's row, or the editor itself) is in view: a refused field
// or parameter below the visible part of its panel is shown.
void Focar(QWidget *editor, QWidget *linha = nullptr);

// The row chooser over the rows of a lookup's dataset that the filter keeps
// (within the dataset's own filter; an empty filter keeps them all).
// `lerEscolhido` reads the row chosen before the dataset's own filter is back
// in place. False when no row was chosen. With the lookup's key field, a code
// typed in the search picks its row; with `digitado` too, a code no row
// offered holds comes back there (true, `lerEscolhido` not called): for a
// numeric key any number, never a row that merely shows those digits in
// another column. A row the user moves to or clicks after typing is the one
// chosen. It opens
// on the row whose key is `atual` (the code the link holds), else on the
// dataset's current row. Nothing of the rows is edited.
bool EscolherLinhaFiltrada(TnClientDataSet *ds, const QString &filtro, const QString &titulo,
                           const QList<TnColunaEscolha> &colunas, const std::function<void()> &lerEscolhido,
                           const QString &chave = QString(), QString *digitado = nullptr,
                           const QString &atual = QString());

// Builds and runs a modal request: a row chooser over a dataset (its rows
// listed, never a form of the module owning it), or the form of a table module
// with "Ok"/"Cancelar". Gives mrOk or mrCancel.
int ExibirModalQt(const TnPedidoModal &pedido, QWidget *pai);

// Installs ExibirModalQt as the responder's builder of modal windows, and the
// window of the module (CriarJanelaDM, in the main window's document area as
// the menu opens it) as the viewer of Nutilform::ExibirDM.
void InstalarFormsModais();

} // namespace Nutilformqt

namespace Nutilform {
// A new page of that caption on the form (a TnFormModelo); fields are moved
// into it with TnFormModelo::MoverCampo. Raises EnErro for another object.
TnPaginaModelo *CriarTabSheet(QObject *form, const QString &caption);
} // namespace Nutilform
