/*
 * Answers dialogs from a script kept as a queue: each Esperar* call appends one expectation. Every
 * incoming question, text request or modal form is checked only against the head of the queue. A
 * match removes the head and returns its scripted answer. Anything else goes to Inesperado, which
 * records a failure naming what was expected and throws EnErro. Questions are also kept in
 * FRecebidas whether they match or not.
 */
#include "TnResponderRoteiro.h"

#include "EnErro.h"

TnResponderRoteiro::TnResponderRoteiro() = default;
TnResponderRoteiro::~TnResponderRoteiro() = default;

QString TnResponderRoteiro::Esperado::Descricao() const
{
    switch (TipoPedido) {
    case Pergunta: return (Exato ? QStringLiteral("pergunta \"") : QStringLiteral("pergunta contendo \"")) + Trecho + QLatin1Char('"');
    case Texto: return QStringLiteral("pedido de texto contendo \"") + Trecho + QLatin1Char('"');
    case Modal: return QStringLiteral("formulário modal contendo \"") + Trecho + QLatin1Char('"');
    }
    return QString();
}

TnResponderRoteiro &TnResponderRoteiro::Esperar(const QString &texto, int resposta)
{
    // An exact match on the whole text; the text answer and the action stay empty for questions.
    Esperado e{Esperado::Pergunta, texto, true, resposta, std::nullopt, {}};
    FFila.append(e);
    return *this;
}

TnResponderRoteiro &TnResponderRoteiro::EsperarContendo(const QString &trecho, int resposta)
{
    Esperado e{Esperado::Pergunta, trecho, false, resposta, std::nullopt, {}};
    FFila.append(e);
    return *this;
}

TnResponderRoteiro &TnResponderRoteiro::EsperarTexto(const QString &trecho, std::optional<QString> resposta)
{
    Esperado e{Esperado::Texto, trecho, false, -1, std::move(resposta), {}};
    FFila.append(e);
    return *this;
}

TnResponderRoteiro &TnResponderRoteiro::EsperarModal(const QString &trecho,
                                                     std::function<int(const TnPedidoModal &)> acao)
{
    Esperado e{Esperado::Modal, trecho, false, -1, std::nullopt, std::move(acao)};
    FFila.append(e);
    return *this;
}

void TnResponderRoteiro::Inesperado(const QString &descricao)
{
    // "nenhuma" when the script has no expectations left.
    const QString esperado = FFila.isEmpty() ? QStringLiteral("nenhuma") : FFila.first().Descricao();
    const QString falha = QStringLiteral("Interação inesperada: %1 (esperada: %2)").arg(descricao, esperado);
    FFalhas << falha;
    throw EnErro(falha);
}

int TnResponderRoteiro::Perguntar(const TnPergunta &pergunta)
{
    // Recorded before matching, so a question that then fails is still listed.
    FRecebidas.append(pergunta);
    if (!FFila.isEmpty()) {
        const Esperado &e = FFila.first();
        if (e.TipoPedido == Esperado::Pergunta
            && (e.Exato ? pergunta.Texto == e.Trecho : pergunta.Texto.contains(e.Trecho))) {
            const int r = e.Resposta;
            // Removed before the range check, so a bad answer index uses up the expectation too.
            // For a question with two buttons, -1, 0 and 1 are accepted and 2 fails.
            FFila.removeFirst();
            if (r < -1 || r >= pergunta.Botoes.size()) {
                FFalhas << QStringLiteral("Resposta %1 fora dos botões de \"%2\"").arg(r).arg(pergunta.Texto);
                throw EnErro(FFalhas.last());
            }
            return r;
        }
    }
    Inesperado(QStringLiteral("pergunta \"%1\"").arg(pergunta.Texto));
}

std::optional<QString> TnResponderRoteiro::PedirTexto(const TnPedidoTexto &pedido)
{
    if (!FFila.isEmpty()) {
        const Esperado &e = FFila.first();
        // Text requests always match by containment, in either the caption or the prompt.
        if (e.TipoPedido == Esperado::Texto && (pedido.Titulo.contains(e.Trecho) || pedido.Rotulo.contains(e.Trecho))) {
            const auto r = e.RespostaTexto;
            FFila.removeFirst();
            return r;
        }
    }
    Inesperado(QStringLiteral("pedido de texto \"%1\" \"%2\"").arg(pedido.Titulo, pedido.Rotulo));
}

int TnResponderRoteiro::ExibirModal(const TnPedidoModal &pedido)
{
    if (!FFila.isEmpty()) {
        const Esperado &e = FFila.first();
        if (e.TipoPedido == Esperado::Modal && pedido.Titulo.contains(e.Trecho)) {
            // The action is copied first, because removeFirst destroys the entry that e refers to.
            const auto acao = e.Acao;
            FFila.removeFirst();
            // With no action the form counts as confirmed with mrOk.
            return acao ? acao(pedido) : mrOk;
        }
    }
    Inesperado(QStringLiteral("formulário modal \"%1\"").arg(pedido.Titulo));
}

QStringList TnResponderRoteiro::Pendentes() const
{
    QStringList r;
    for (const Esperado &e : FFila)
        r << e.Descricao();
    return r;
}
