#pragma once
// Process forms on the desktop: the window of a process, the modal forms the
// responder shows for processes and stand-alone parameter panels, the grid
// export, and the dialogs that ask for a few parameters.

#include <QString>

#include <functional>

class QDate;
class QWidget;
class TnDMPowerParam;
class TnFrmPowerParam;
class TnPowerParam;
struct TnPedidoModal;

namespace Nutilformprocesso {

// Form classes of processes, by name (case ignored). A builder gives nullptr
// for a process it cannot show. "TnFrmPowerParam", "TnFrmPowerParamCxGrid" and
// "TnFrmPowerParamcxGridCloseTab" are always there.
using TnFabricaFormProcesso = std::function<TnFrmPowerParam *(TnDMPowerParam *, QWidget *)>;
void RegistrarClasseFormProcesso(const QString &nome, TnFabricaFormProcesso fabrica);
void RemoverClasseFormProcesso(const QString &nome);
bool ClasseFormProcessoRegistrada(const QString &nome);
// The builder of form class T over processes of class P: Configurar runs once built.
template <class T, class P> TnFabricaFormProcesso FabricaFormProcesso()
{
    return [](TnDMPowerParam *dm, QWidget *pai) -> TnFrmPowerParam * {
        auto *processo = qobject_cast<P *>(dm);
        if (!processo)
            return nullptr;
        auto *f = new T(processo, pai);
        f->Configurar();
        return f;
    };
}
template <class T, class P> void RegistrarClasseFormProcesso(const QString &nome)
{
    RegistrarClasseFormProcesso(nome, FabricaFormProcesso<T, P>());
}

// The form of the process: the class it names (GetFormClass) when that class
// is registered and can show it, else TnFrmPowerParamCxGrid for a banded-grid
// process, else TnFrmPowerParam.
TnFrmPowerParam *CriarFormProcesso(TnDMPowerParam *dm, QWidget *pai = nullptr);

// The form of the process (CriarFormProcesso), a window of its own.
QWidget *CriarJanelaProcesso(TnDMPowerParam *dm, QWidget *pai = nullptr);

// Builds and runs a modal request whose model is a process (its form, until
// closed: mrOk) or a parameter panel (a TnFrmDlgScrollBox of the request's
// title and size: mrOk when confirmed). Other models: mrCancel.
int ExibirModalProcesso(const TnPedidoModal &pedido, QWidget *pai);

// Installs the above in front of the responder's builder of modal windows, and
// the grid export (a file chosen by the user, the CSV written through the
// report layer). Call after Nutilformqt::InstalarFormsModais.
void InstalarFormsProcesso();

// Shows the panel in a modal dialog through the responder; true when
// confirmed (the items then hold the values typed). No dialog in the web and
// job-executor modes: false.
bool ExibirParametros(TnPowerParam &painel, const QString &titulo, int largura = 0, int altura = 0);

// Asks for a month in a dialog with one month/year parameter "pData" (its
// caption, hint and dictionary); true when confirmed, `data` being then the
// first day of the chosen month. The value typed is required.
bool nInputQueryData(QDate &data, const QString &titulo, const QString &caption, const QString &hint,
                     const QString &dicionario = QStringLiteral("DICDATAMESANO"), int largura = 350,
                     int altura = 100);

} // namespace Nutilformprocesso
