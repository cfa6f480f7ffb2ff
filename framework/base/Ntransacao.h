#pragma once
// What a rolled-back transaction undoes besides its rows: what was said while
// it was open. A connection reports each write bracket as it opens and closes
// (TnDMConexao); a keeper of things said (a message tree) asks for a number
// for each one it keeps while a bracket is open, and is told when a bracket is
// rolled back (what it numbered after the bracket's mark is undone) and when
// the last bracket closes (nothing it keeps is pending any more). A released
// savepoint leaves its things pending: only the outermost commit makes them
// durable. Per thread: a session's connection and its runs live on one.

#include <QtGlobal>

namespace Ntransacao {

class TParticipante {
public:
    // The bracket opened at `marca` was rolled back.
    virtual void Desfazer(quint64 marca) = 0;
    // No bracket is open any more.
    virtual void Encerrar() = 0;

protected:
    ~TParticipante() = default;
};

// A bracket opens; its mark.
quint64 Abrir();
// The bracket opened at `marca` closes, rolled back when `desfeita`.
void Fechar(quint64 marca, bool desfeita);
// The number of a thing said now, joining the participant to the open
// brackets; 0 when none is open (the thing is durable as said).
quint64 Numerar(TParticipante &participante);
// The participant leaves (it is destroyed or forgets what it kept).
void Sair(TParticipante &participante);

} // namespace Ntransacao
