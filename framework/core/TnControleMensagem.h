#pragma once
// The program-wide message sink. While bound to a run's message tree it writes
// there; unbound, it keeps the messages in a tree of its own, so none is lost.

#include <QString>

class TnMsgTreeLista;
class TnMsgNode;

class TnControleMensagem {
public:
    TnControleMensagem();
    ~TnControleMensagem();

    // Binds to a tree (nullptr unbinds) and returns the previous binding, so
    // that a nested run can restore it.
    TnMsgTreeLista *Vincular(TnMsgTreeLista *arvore);
    void Desvincular() { Vincular(nullptr); }
    TnMsgTreeLista *Vinculada() const { return FVinculada; }
    // The tree written to now: the bound one or the sink's own.
    TnMsgTreeLista &Destino();

    void Limpar();
    TnMsgNode *AddConfirmacao(const QString &texto);
    TnMsgNode *AddInformacao(const QString &texto);
    TnMsgNode *AddAviso(const QString &texto);
    // An error; a detail and an SQL text, when given, become its children.
    TnMsgNode *AddErro(const QString &texto, const QString &detalhe = QString(), const QString &sql = QString());

private:
    TnMsgTreeLista *FVinculada = nullptr;
    TnMsgTreeLista *FPropria;
};

// The calling thread's sink: each thread is a session of its own (TnDM::SessaoAtual),
// whose runs bind and write only its own.
TnControleMensagem &ControleMensagem();

// Binds the sink for a scope and restores the previous binding when leaving it.
class TnVinculoMensagem {
public:
    explicit TnVinculoMensagem(TnMsgTreeLista *arvore);
    ~TnVinculoMensagem();
    TnVinculoMensagem(const TnVinculoMensagem &) = delete;
    TnVinculoMensagem &operator=(const TnVinculoMensagem &) = delete;

private:
    TnMsgTreeLista *FAnterior;
};
