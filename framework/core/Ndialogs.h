#pragma once
// Questions and modal interactions. Every one goes through the installed
// responder: the desktop shows boxes and forms, tests answer from a script.
// In the web and job-executor modes no dialog is shown; what a question gets
// there depends on the call that asks it (each process states which it uses):
//   nMessageDlgAviso  the question becomes a notice (a warning of the bound
//                     messages) and the run goes on as confirmed;
//   nMessageDlg       nobody says "Sim": the escape answer ("Não", else
//                     "Cancelar", else -1), so the run ends as it does for a
//                     refusal; a question (a box of more than one button) is
//                     kept as unanswered, and the job executor exits non-zero,
//                     printing it when the run itself reported no error;
//                     unless the operator asked for "Sim" beforehand
//                     (ResponderSimSemDialogo): the confirming button then,
//                     the question and its answer an information message.
// A modal form is cancelled and a text request gets nothing.

#include <QList>
#include <QString>
#include <QStringList>
#include <exception>
#include <optional>

class QObject;
class TnDM;

enum class TnTipoDialogo { Confirmacao, Aviso, Informacao, Erro };

struct TnPergunta {
    QString Texto;
    TnTipoDialogo Tipo = TnTipoDialogo::Confirmacao;
    QStringList Botoes;
    // The button Enter presses (0-based).
    int Padrao = 0;
};

struct TnPedidoTexto {
    QString Dicionario;
    QString Titulo;
    QString Rotulo;
    QString Texto;
    // The hint of the field (empty: none).
    QString Dica;
};

struct TnColunaEscolha {
    QString Campo;
    QString Titulo;
    int Largura = 0;   // in characters
};

// A modal form or chooser. Modelo is the form's model (a data module, or the
// dataset to choose a row from); the responder may change it (move the
// dataset's cursor, edit values) before answering.
struct TnPedidoModal {
    TnPedidoModal() = default;
    TnPedidoModal(const QString &titulo, QObject *modelo) : Titulo(titulo), Modelo(modelo) {}

    QString Titulo;
    QObject *Modelo = nullptr;
    // Choosers only: the confirm button's caption, the columns shown and the
    // index fields ("CLASSIFCONTA;CONTACTB"). Choosers and module forms: the
    // window's size in pixels (0: its natural size).
    QString Confirmar;
    QList<TnColunaEscolha> Colunas;
    QString Indice;
    int Largura = 0;
    int Altura = 0;
    // Choosers of a link (a field or column naming a row of a lookup): the
    // lookup's key field. A search text equal to a row's key highlights that
    // row, and Enter or Confirmar takes it. When Digitado is set, Enter or
    // Confirmar on a code that no row offered holds (for a numeric key, any
    // number, whatever other column shows those digits; for a text key, a
    // text that finds no row) gives mrOk with the code there and the cursor
    // left where it was: the caller takes it as typed in the link, whose rules
    // accept or refuse it. A row the user moved to or clicked in the list after
    // typing is the one taken. The chooser opens on the row whose key is
    // Atual (the code the link holds).
    QString Chave;
    QString *Digitado = nullptr;
    QString Atual;
};

// Modal results of forms.
enum { mrOk = 1, mrCancel = 2 };

class TnResponder {
public:
    virtual ~TnResponder();
    // The 0-based index of the button pressed, -1 when closed.
    virtual int Perguntar(const TnPergunta &pergunta) = 0;
    // The text confirmed, or nothing when cancelled.
    virtual std::optional<QString> PedirTexto(const TnPedidoTexto &pedido) = 0;
    // mrOk or mrCancel.
    virtual int ExibirModal(const TnPedidoModal &pedido) = 0;
};

namespace Ndialogs {

// Installs a responder (not owned) and returns the previous one. Outside the
// headless modes, a question asked with no responder installed raises EnErro.
TnResponder *InstalarResponder(TnResponder *responder);
TnResponder *Responder();

// The trailing integers of the classic call are accepted and ignored.
int nMessageDlg(const QString &texto, TnTipoDialogo tipo, const QStringList &botoes, int = 0, int = 0, int = 0);
// The question as given, its default button included; answered as
// nMessageDlg is.
int nPerguntar(const TnPergunta &pergunta);
// In the headless modes: a notice, answered with the confirming button
// ("Sim", else "Ok", else the first).
int nMessageDlgAviso(const QString &texto, TnTipoDialogo tipo, const QStringList &botoes);
// Questions that nMessageDlg left unanswered in the headless modes, oldest
// first, until cleared.
QStringList PerguntasSemResposta();
void LimparPerguntasSemResposta();
// In the headless modes, questions asked with nMessageDlg get the confirming
// button ("Sim", else "Ok") instead of the escape one (the job executor's --yes).
void ResponderSimSemDialogo(bool sim);
// An information box with one "Ok".
void nShowMessage(const QString &texto);
// A closing notice: a box on the desktop; in headless modes an information
// message of the message sink.
void nShowMessageConclusion(const QString &texto);
std::optional<QString> nInputQueryBox(const QString &dicionario, const QString &titulo, const QString &rotulo,
                                      const QString &texto, const QString &dica = QString());
int ExibirModal(const TnPedidoModal &pedido);

// A module's form shown modally: the form is built when the module has none,
// and the module is the model the responder receives (titled with its class
// name). Gives mrOk or mrCancel.
int ExibirFormModal(TnDM *dm);
// A new instance of the class shown modally and freed afterwards; true on OK.
bool ShowFormModal(QObject *sender, const QString &nomeClasse);

// A modal chooser over a dataset: true when confirmed, the dataset's current
// row being the choice.
bool nEscolherRegistro(QObject *dataset, const QString &titulo, const QString &confirmar,
                       const QList<TnColunaEscolha> &colunas, const QString &indice = QString(), int largura = 0,
                       int altura = 0);

// The button that closing the box stands for: "Não", else "Cancelar", else -1.
int BotaoEscape(const QStringList &botoes);
// The button that confirms: "Sim", else "Ok", else 0 (-1 without buttons).
int BotaoConfirmacao(const QStringList &botoes);

// The top-level handler: EnErro and other errors are shown in an error box
// (or written to the message sink in headless modes); Abort shows nothing.
// Returns the text shown, empty for Abort.
QString TratarExcecao(std::exception_ptr excecao);

} // namespace Ndialogs

// Installs a responder for a scope and restores the previous one.
class TnResponderInstalado {
public:
    explicit TnResponderInstalado(TnResponder *responder);
    ~TnResponderInstalado();
    TnResponderInstalado(const TnResponderInstalado &) = delete;
    TnResponderInstalado &operator=(const TnResponderInstalado &) = delete;

private:
    TnResponder *FAnterior;
};
