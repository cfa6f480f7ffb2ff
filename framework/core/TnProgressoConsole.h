#pragma once
// Progress as lines of text for an operator's terminal or log: the step's
// caption and its count ("Recalculando encargos... 1.200/4.833"), written when
// the run reports progress, at most one line per interval of the clock (a new
// step's caption is written at once). It has no timer or thread: the run's own
// progress calls drive it.
//
// Stopping from outside: PedirCancelamento (safe inside a signal handler: it
// only sets a flag) is seen at the run's next progress step, which sets the
// cancel flag, as the desktop's "Cancelar" does, and raises the silent abort,
// so the run unwinds and its transaction rolls back. A view made with no
// writer shows nothing and still stops the run.

#include "TnProgresso.h"

#include <QtGlobal>
#include <functional>

class TnProgressoConsole : public TnProgresso {
public:
    using Escritor = std::function<void(const QString &linha)>;
    // Milliseconds of a steady clock.
    using Relogio = std::function<qint64()>;

    explicit TnProgressoConsole(Escritor escritor, Relogio relogio = {}, qint64 intervaloMs = 1000);

    static void PedirCancelamento() noexcept;
    static bool CancelamentoPedido() noexcept;
    // Withdraws the request (a new run, tests).
    static void LimparCancelamento() noexcept;

protected:
    void Mudou(const QString &operacao, const QString &texto) override;

private:
    void Escrever(bool novaEtapa);

    Escritor FEscritor;
    Relogio FRelogio;
    qint64 FIntervalo;
    qint64 FUltimaLinha = 0;
    bool FEscreveu = false;
    QString FLegenda;
};
