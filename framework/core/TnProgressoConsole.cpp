/*
 * Turns the base progress's change notices into terminal lines, and turns an outside stop request
 * into a cancel of the run. The request is one process-wide flag. Each IncProgresso change checks
 * it, then writes a count line, throttled by the clock. A new caption from MostrarSimples or
 * ConfigurarProgressoTotal is written at once.
 */
#include "TnProgressoConsole.h"

#include "Abort.h"

#include <QElapsedTimer>
#include <QLocale>
#include <csignal>

namespace {
volatile std::sig_atomic_t gCancelamento = 0;

qint64 RelogioPadrao()
{
    // Started on the first reading, so the default clock counts from the first progress call, not
    // from program start.
    static QElapsedTimer relogio = [] {
        QElapsedTimer t;
        t.start();
        return t;
    }();
    return relogio.elapsed();
}
} // namespace

TnProgressoConsole::TnProgressoConsole(Escritor escritor, Relogio relogio, qint64 intervaloMs)
    : FEscritor(std::move(escritor)), FRelogio(relogio ? std::move(relogio) : Relogio(RelogioPadrao)),
      FIntervalo(intervaloMs)
{
}

void TnProgressoConsole::PedirCancelamento() noexcept { gCancelamento = 1; }
bool TnProgressoConsole::CancelamentoPedido() noexcept { return gCancelamento != 0; }
void TnProgressoConsole::LimparCancelamento() noexcept
{
    gCancelamento = 0;
    EsquecerCancelamento();
}

void TnProgressoConsole::Mudou(const QString &operacao, const QString &)
{
    if (operacao.startsWith(QLatin1String("IncProgresso"))) {
        // Cancelled only once: after Cancelar sets the flag, later steps skip this.
        if (CancelamentoPedido() && !Cancelado()) {
            Cancelar();
            Abort();
        }
        // The first line is written at once. Later ones wait FIntervalo ms since the last written
        // line. With 1000 and the last line at 3000, a step at 3999 writes nothing and one at 4000
        // writes.
        if (!FEscreveu || FRelogio() - FUltimaLinha >= FIntervalo)
            Escrever(false);
    } else if (operacao == QLatin1String("MostrarSimples") || operacao == QLatin1String("ConfigurarProgressoTotal")) {
        // Repeating the same caption writes nothing.
        if (!Texto().isEmpty() && Texto() != FLegenda) {
            FLegenda = Texto();
            Escrever(true);
        }
    }
}

void TnProgressoConsole::Escrever(bool novaEtapa)
{
    if (!FEscritor || FLegenda.isEmpty())
        return;
    static const QLocale local(QLocale::Portuguese, QLocale::Brazil);
    const auto contagem = [](int posicao, int total) -> QString {
        return QLatin1Char(' ') + local.toString(posicao) + QLatin1Char('/') + local.toString(total);
    };
    QString linha = FLegenda;
    if (Total() > 0)
        linha += contagem(Posicao(), Total());
    else if (TotalParcial() > 0)
        linha += contagem(PosicaoParcial(), TotalParcial());
    else if (!novaEtapa)
        return;
    FEscritor(linha);
    FUltimaLinha = FRelogio();
    FEscreveu = true;
}
