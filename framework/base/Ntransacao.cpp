/*
 * Tracks, per thread, how many write brackets are open, a running number for things said, and the
 * participants that numbered something while a bracket was open; participants are told about
 * rollbacks and about the final close.
 */
#include "Ntransacao.h"

#include <algorithm>
#include <vector>

namespace {

struct TEstado {
    int Abertos = 0;
    quint64 Numero = 0;
    std::vector<Ntransacao::TParticipante *> Participantes;
};

thread_local TEstado GEstado;

} // namespace

namespace Ntransacao {

quint64 Abrir()
{
    ++GEstado.Abertos;
    return GEstado.Numero;
}

void Fechar(quint64 marca, bool desfeita)
{
    // Told on a copy: a participant may leave while it is told.
    const std::vector<TParticipante *> participantes = GEstado.Participantes;
    if (desfeita)
        for (TParticipante *p : participantes)
            p->Desfazer(marca);
    // Inner closes only undo; the last close, or one with nothing open, clears the list and ends
    // every participant copied above.
    if (GEstado.Abertos > 0 && --GEstado.Abertos > 0)
        return;
    GEstado.Participantes.clear();
    for (TParticipante *p : participantes)
        p->Encerrar();
}

quint64 Numerar(TParticipante &participante)
{
    if (GEstado.Abertos == 0)
        return 0;
    auto &ps = GEstado.Participantes;
    if (std::find(ps.begin(), ps.end(), &participante) == ps.end())
        ps.push_back(&participante);
    return ++GEstado.Numero;
}

void Sair(TParticipante &participante)
{
    auto &ps = GEstado.Participantes;
    ps.erase(std::remove(ps.begin(), ps.end(), &participante), ps.end());
}

} // namespace Ntransacao
