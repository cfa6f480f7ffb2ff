#pragma once
// The desktop's responder: every question is a modal box over the active
// window. The answer is the 0-based index of the button pressed; Esc and the
// close button answer the box's "Não", else its "Cancelar", else -1.
// The box ("frmPergunta") names its buttons "btn0", "btn1", ... and its text
// "lblTexto".
// Modal forms are built by the installed form builder (see SetConstrutorModal).

#include "Ndialogs.h"

#include <functional>

class QWidget;

class TnResponderQt : public TnResponder {
public:
    // Builds and runs the window of a modal request; gives mrOk or mrCancel.
    using ConstrutorModal = std::function<int(const TnPedidoModal &, QWidget *pai)>;

    TnResponderQt();
    ~TnResponderQt() override;

    int Perguntar(const TnPergunta &pergunta) override;
    std::optional<QString> PedirTexto(const TnPedidoTexto &pedido) override;
    int ExibirModal(const TnPedidoModal &pedido) override;

    // The caption of the box of each kind of question.
    static QString TituloCaixa(TnTipoDialogo tipo);

    // The builder of modal forms (the desktop installs the framework's form
    // windows); without one a modal request is cancelled.
    static ConstrutorModal SetConstrutorModal(ConstrutorModal construtor);

    // The window questions are shown over: the active modal or active window.
    static QWidget *JanelaAtiva();
};
