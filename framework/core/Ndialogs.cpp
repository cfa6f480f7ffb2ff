/*
 * Routes messages, questions, text requests and modal forms through one globally installed
 * TnResponder. In the headless modes reported by Nmodos::SemDialogos, answers are picked without
 * any UI. Questions with several buttons get the escape answer and have their text recorded, or
 * get the confirmation answer when ResponderSimSemDialogo is on. Warnings, conclusions and errors
 * go to ControleMensagem. TnResponderInstalado installs a responder for a scope and puts the
 * previous one back.
 */
#include "Ndialogs.h"

#include "Abort.h"
#include "EnErro.h"
#include "Nmodos.h"
#include "Nutilform.h"
#include "TnDM.h"
#include "TnControleMensagem.h"

#include <QDebug>

TnResponder::~TnResponder() = default;

namespace {
TnResponder *gResponder = nullptr;
QStringList gSemResposta;
bool gSimSemDialogo = false;

// Names are tried in order, so the first name wins regardless of button position: with buttons
// {"Ok", "Sim"}, the names {"Sim", "Ok"} give 1. Comparison trims blanks and ignores case.
int IndiceBotao(const QStringList &botoes, std::initializer_list<const char *> nomes)
{
    for (const char *nome : nomes)
        for (qsizetype i = 0; i < botoes.size(); ++i)
            if (botoes[i].trimmed().compare(QString::fromUtf8(nome), Qt::CaseInsensitive) == 0)
                return int(i);
    return -1;
}

// Outside the headless modes a question needs a responder: asking without one
// is a fault of the program (or an unscripted question in a test).
bool SemResponder(const QString &texto)
{
    // Headless mode wins even when a responder is installed.
    if (Nmodos::SemDialogos())
        return true;
    if (!gResponder)
        throw EnErro(QStringLiteral("Nenhum responder instalado para a pergunta: %1").arg(texto));
    return false;
}
} // namespace

namespace Ndialogs {

TnResponder *InstalarResponder(TnResponder *responder)
{
    TnResponder *anterior = gResponder;
    gResponder = responder;
    return anterior;
}

TnResponder *Responder() { return gResponder; }

// Returns -1 when neither button exists.
int BotaoEscape(const QStringList &botoes) { return IndiceBotao(botoes, {"Não", "Cancelar"}); }

int BotaoConfirmacao(const QStringList &botoes)
{
    const int r = IndiceBotao(botoes, {"Sim", "Ok"});
    // Falls back to the first button when no Sim or Ok is present, so {"Abrir", "Fechar"} gives 0.
    // Only an empty list yields -1.
    return r >= 0 || botoes.isEmpty() ? r : 0;
}

// The three trailing integers are ignored.
int nMessageDlg(const QString &texto, TnTipoDialogo tipo, const QStringList &botoes, int, int, int)
{
    return nPerguntar({texto, tipo, botoes});
}

int nPerguntar(const TnPergunta &pergunta)
{
    if (SemResponder(pergunta.Texto)) {
        // With more than one button, BotaoConfirmacao returns at least 0, so at(r) is in range.
        if (pergunta.Botoes.size() > 1 && gSimSemDialogo) {
            const int r = BotaoConfirmacao(pergunta.Botoes);
            ControleMensagem().AddInformacao(
                QStringLiteral("Pergunta: %1 Resposta: %2").arg(pergunta.Texto, pergunta.Botoes.at(r)));
            return r;
        }
        // Each distinct question text is recorded once. A single-button notice is not recorded,
        // and the escape index may be -1.
        if (pergunta.Botoes.size() > 1 && !gSemResposta.contains(pergunta.Texto))
            gSemResposta << pergunta.Texto;
        return BotaoEscape(pergunta.Botoes);
    }
    return gResponder->Perguntar(pergunta);
}

int nMessageDlgAviso(const QString &texto, TnTipoDialogo tipo, const QStringList &botoes)
{
    if (SemResponder(texto)) {
        ControleMensagem().AddAviso(texto);
        return BotaoConfirmacao(botoes);
    }
    return gResponder->Perguntar({texto, tipo, botoes});
}

QStringList PerguntasSemResposta() { return gSemResposta; }

void ResponderSimSemDialogo(bool sim) { gSimSemDialogo = sim; }

void LimparPerguntasSemResposta() { gSemResposta.clear(); }

void nShowMessage(const QString &texto)
{
    if (SemResponder(texto)) {
        // The text is only logged here, unlike the conclusion message, which is kept in
        // ControleMensagem.
        qWarning().noquote() << "Mensagem sem diálogo:" << texto;
        return;
    }
    gResponder->Perguntar({texto, TnTipoDialogo::Informacao, {QStringLiteral("Ok")}});
}

void nShowMessageConclusion(const QString &texto)
{
    if (SemResponder(texto)) {
        ControleMensagem().AddInformacao(texto);
        return;
    }
    gResponder->Perguntar({texto, TnTipoDialogo::Informacao, {QStringLiteral("Ok")}});
}

std::optional<QString> nInputQueryBox(const QString &dicionario, const QString &titulo, const QString &rotulo,
                                      const QString &texto, const QString &dica)
{
    // The responder check uses the title and label as the text shown in its error.
    if (SemResponder(titulo + QLatin1Char(' ') + rotulo)) {
        qWarning().noquote() << "Pedido de texto sem diálogo:" << titulo << rotulo;
        return std::nullopt;
    }
    return gResponder->PedirTexto({dicionario, titulo, rotulo, texto, dica});
}

int ExibirModal(const TnPedidoModal &pedido)
{
    if (SemResponder(pedido.Titulo)) {
        qWarning().noquote() << "Formulário modal sem diálogo:" << pedido.Titulo;
        return mrCancel;
    }
    return gResponder->ExibirModal(pedido);
}

int ExibirFormModal(TnDM *dm)
{
    // The form is created lazily before the modal is shown.
    if (!dm->TemForm())
        dm->CriarForm();
    return ExibirModal({dm->NomeClasse(), dm});
}

bool ShowFormModal(QObject *, const QString &nomeClasse)
{
    TnDMPtr dm = Nutilform::CriarDMNovo(nomeClasse);
    return ExibirFormModal(dm.get()) == mrOk;
}

bool nEscolherRegistro(QObject *dataset, const QString &titulo, const QString &confirmar,
                       const QList<TnColunaEscolha> &colunas, const QString &indice, int largura, int altura)
{
    TnPedidoModal p;
    p.Titulo = titulo;
    p.Modelo = dataset;
    p.Confirmar = confirmar;
    p.Colunas = colunas;
    p.Indice = indice;
    p.Largura = largura;
    p.Altura = altura;
    return ExibirModal(p) == mrOk;
}

// EAbort yields empty text and shows nothing. Unknown exceptions get a generic text. Unlike the
// other calls, a missing responder does not raise here: the error is recorded in ControleMensagem
// instead.
QString TratarExcecao(std::exception_ptr excecao)
{
    QString texto;
    try {
        std::rethrow_exception(excecao);
    } catch (const EAbort &) {
        return QString();
    } catch (const EnErro &e) {
        texto = e.Mensagem();
    } catch (const std::exception &e) {
        texto = QString::fromUtf8(e.what());
    } catch (...) {
        texto = QStringLiteral("Erro desconhecido.");
    }
    if (Nmodos::SemDialogos() || !gResponder)
        ControleMensagem().AddErro(texto);
    else
        gResponder->Perguntar({texto, TnTipoDialogo::Erro, {QStringLiteral("Ok")}});
    return texto;
}

} // namespace Ndialogs

// Keeps the previous responder so that the destructor can restore it, letting nested installations
// unwind in reverse order.
TnResponderInstalado::TnResponderInstalado(TnResponder *responder)
    : FAnterior(Ndialogs::InstalarResponder(responder))
{
}

TnResponderInstalado::~TnResponderInstalado()
{
    Ndialogs::InstalarResponder(FAnterior);
}
