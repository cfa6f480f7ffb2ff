/*
 * Answers the framework's requests on the desktop with modal dialogs parented to the active modal
 * or active window. A question becomes a TnCaixaPergunta whose exec result is turned back into a
 * button index. A text request uses the platform's input dialog. A modal form is handed to a
 * builder kept in a function-local static that SetConstrutorModal swaps.
 */
#include "TnResponderQt.h"

#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

namespace {

// Function-local static built on first use; it is empty until a builder is set.
TnResponderQt::ConstrutorModal &Construtor()
{
    static TnResponderQt::ConstrutorModal c;
    return c;
}

// Maps each dialog kind to the style's standard icon; Informacao and any unlisted value fall
// through to the information icon.
QStyle::StandardPixmap Icone(TnTipoDialogo tipo)
{
    switch (tipo) {
    case TnTipoDialogo::Confirmacao:
        return QStyle::SP_MessageBoxQuestion;
    case TnTipoDialogo::Aviso:
        return QStyle::SP_MessageBoxWarning;
    case TnTipoDialogo::Erro:
        return QStyle::SP_MessageBoxCritical;
    case TnTipoDialogo::Informacao:
        break;
    }
    return QStyle::SP_MessageBoxInformation;
}

// The answer travels in the dialog's result: button i closes with i + 1, so
// that a rejection (0) stands for Esc and the close button.
class TnCaixaPergunta : public QDialog {
public:
    TnCaixaPergunta(const TnPergunta &p, QWidget *pai) : QDialog(pai), FEscape(Ndialogs::BotaoEscape(p.Botoes))
    {
        setObjectName(QStringLiteral("frmPergunta"));
        setWindowTitle(TnResponderQt::TituloCaixa(p.Tipo));
        setModal(true);
        auto *icone = new QLabel(this);
        const int tam = style()->pixelMetric(QStyle::PM_MessageBoxIconSize, nullptr, this);
        icone->setPixmap(style()->standardIcon(Icone(p.Tipo), nullptr, this).pixmap(tam, tam));
        icone->setAlignment(Qt::AlignTop);
        auto *texto = new QLabel(p.Texto, this);
        texto->setObjectName(QStringLiteral("lblTexto"));
        texto->setWordWrap(true);
        texto->setTextInteractionFlags(Qt::TextSelectableByMouse);
        texto->setMinimumWidth(280);
        auto *linha = new QHBoxLayout;
        linha->addWidget(icone);
        linha->addWidget(texto, 1);
        auto *botoes = new QDialogButtonBox(Qt::Horizontal, this);
        botoes->setCenterButtons(true);
        for (qsizetype i = 0; i < p.Botoes.size(); ++i) {
            auto *b = new QPushButton(p.Botoes[i], this);
            b->setObjectName(QStringLiteral("btn%1").arg(i));
            b->setAutoDefault(true);
            // A default index out of range falls back to the first button: Padrao 5 with three
            // buttons, or -1, makes btn0 the default.
            if (i == (p.Padrao >= 0 && p.Padrao < p.Botoes.size() ? p.Padrao : 0)) {
                b->setDefault(true);
                FPadrao = b;
            }
            // ActionRole keeps the button box from treating any button as accept or reject; each
            // button closes the box with its own result through the connection below.
            botoes->addButton(b, QDialogButtonBox::ActionRole);
            const int resultado = int(i) + 1;
            connect(b, &QPushButton::clicked, this, [this, resultado] { done(resultado); });
        }
        auto *layout = new QVBoxLayout(this);
        layout->addLayout(linha);
        layout->addWidget(botoes);
    }

    // For example, clicking btn2 gives exec 3 and answer 2. Esc gives 0, which is answered with
    // the escape button Ndialogs::BotaoEscape chose from the buttons.
    int Resposta(int resultado) const { return resultado > 0 ? resultado - 1 : FEscape; }

protected:
    void showEvent(QShowEvent *ev) override
    {
        QDialog::showEvent(ev);
        // The default button holds the focus, so that Enter and Space press it.
        if (FPadrao)
            FPadrao->setFocus(Qt::OtherFocusReason);
    }

private:
    int FEscape;
    QPushButton *FPadrao = nullptr;
};

} // namespace

TnResponderQt::TnResponderQt() = default;
TnResponderQt::~TnResponderQt() = default;

QString TnResponderQt::TituloCaixa(TnTipoDialogo tipo)
{
    switch (tipo) {
    case TnTipoDialogo::Confirmacao:
        return QStringLiteral("Confirmação");
    case TnTipoDialogo::Aviso:
        return QStringLiteral("Aviso");
    case TnTipoDialogo::Erro:
        return QStringLiteral("Erro");
    case TnTipoDialogo::Informacao:
        break;
    }
    return QStringLiteral("Informação");
}

QWidget *TnResponderQt::JanelaAtiva()
{
    if (QWidget *w = QApplication::activeModalWidget())
        return w;
    // With no modal and no active window this is null, and the dialogs open without a parent.
    return QApplication::activeWindow();
}

int TnResponderQt::Perguntar(const TnPergunta &pergunta)
{
    TnCaixaPergunta caixa(pergunta, JanelaAtiva());
    return caixa.Resposta(caixa.exec());
}

std::optional<QString> TnResponderQt::PedirTexto(const TnPedidoTexto &pedido)
{
    QInputDialog dialogo(JanelaAtiva());
    dialogo.setWindowTitle(pedido.Titulo);
    dialogo.setLabelText(pedido.Rotulo);
    dialogo.setTextValue(pedido.Texto);
    // The hint shows over the whole dialog, field included.
    dialogo.setToolTip(pedido.Dica);
    // A cancelled dialog gives no value at all, which stays distinct from an accepted empty text.
    if (dialogo.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialogo.textValue();
}

int TnResponderQt::ExibirModal(const TnPedidoModal &pedido)
{
    // Without a builder a modal request is answered with mrCancel and no window opens.
    if (!Construtor())
        return mrCancel;
    return Construtor()(pedido, JanelaAtiva());
}

TnResponderQt::ConstrutorModal TnResponderQt::SetConstrutorModal(ConstrutorModal construtor)
{
    // The previous builder is returned so that a caller can install its own and put the old one
    // back.
    ConstrutorModal anterior = std::move(Construtor());
    Construtor() = std::move(construtor);
    return anterior;
}
