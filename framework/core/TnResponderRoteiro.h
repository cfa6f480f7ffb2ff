#pragma once
// A responder that answers from a script, in order: each expected question
// with its answer. A question that does not match the next expectation (or
// comes when none is left) is recorded as a failure and raises EnErro, so the
// code under test stops there; tests check Falhas() and Pendentes() at the end.

#include "Ndialogs.h"

#include <QList>
#include <functional>

class TnResponderRoteiro : public TnResponder {
public:
    TnResponderRoteiro();
    ~TnResponderRoteiro() override;

    // A question whose text is exactly `texto`, answered with the button index
    // (-1: closed).
    TnResponderRoteiro &Esperar(const QString &texto, int resposta);
    // A question whose text contains `trecho`.
    TnResponderRoteiro &EsperarContendo(const QString &trecho, int resposta);
    // A text request whose caption or prompt contains `trecho`; nothing cancels.
    TnResponderRoteiro &EsperarTexto(const QString &trecho, std::optional<QString> resposta);
    // A modal form whose title contains `trecho` (empty: any); the action may
    // change the model and gives mrOk or mrCancel.
    TnResponderRoteiro &EsperarModal(const QString &trecho, std::function<int(const TnPedidoModal &)> acao);

    int Perguntar(const TnPergunta &pergunta) override;
    std::optional<QString> PedirTexto(const TnPedidoTexto &pedido) override;
    int ExibirModal(const TnPedidoModal &pedido) override;

    // Every question asked, in order.
    const QList<TnPergunta> &Recebidas() const { return FRecebidas; }
    // Unexpected interactions.
    const QStringList &Falhas() const { return FFalhas; }
    // Expectations not yet met.
    QStringList Pendentes() const;

private:
    struct Esperado {
        enum Tipo { Pergunta, Texto, Modal } TipoPedido;
        QString Trecho;
        bool Exato = false;
        int Resposta = -1;
        std::optional<QString> RespostaTexto;
        std::function<int(const TnPedidoModal &)> Acao;
        QString Descricao() const;
    };
    [[noreturn]] void Inesperado(const QString &descricao);
    QList<Esperado> FFila;
    QList<TnPergunta> FRecebidas;
    QStringList FFalhas;
};
