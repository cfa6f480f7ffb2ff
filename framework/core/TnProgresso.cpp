/*
 * Base progress reporter: it keeps totals, positions, text and visibility and hands every change
 * to the virtual Mudou, which does nothing here, while subclasses made by an installed factory
 * display or record it. Criar asks the current factory first and falls back to this silent base.
 * Cancellation also sets a per-thread flag that ParadaPedida reads until EsquecerCancelamento
 * clears it. TnGravacaoProgresso installs a factory of recorders that append each change as a line
 * to a shared list and remember the latest recorder, and puts the previous factory back when
 * destroyed.
 */
#include "TnProgresso.h"

#include "TnProgressoConsole.h"

#include <typeinfo>

namespace {
// A progress of this thread's run was cancelled.
thread_local bool GCancelado = false;

// False for the default, which shows nothing: the texts of the steps, made once
// per row of a long run, are then not built.
bool TemVista(const TnProgresso &p)
{
    // Compares the dynamic type, so any subclass counts as a view even when its Mudou is empty.
    return typeid(p) != typeid(TnProgresso);
}

TnProgresso::Fabrica &FabricaAtual()
{
    // Empty until a factory is installed, which Criar tests before calling it.
    static TnProgresso::Fabrica f;
    return f;
}

class TnProgressoGravador : public TnProgresso {
public:
    TnProgressoGravador(std::shared_ptr<QStringList> eventos, std::shared_ptr<TnProgresso *> ultimo)
        : FEventos(std::move(eventos)), FUltimo(std::move(ultimo))
    {
        *FUltimo = this;
    }
    ~TnProgressoGravador() override
    {
        // Clears the slot only while it still points here, so destroying an older recorder after a
        // newer one was made keeps Ultimo on the newer.
        if (*FUltimo == this)
            *FUltimo = nullptr;
    }

protected:
    void Mudou(const QString &operacao, const QString &texto) override
    {
        *FEventos << (texto.isEmpty() ? operacao : operacao + QLatin1String(": ") + texto);
    }

private:
    std::shared_ptr<QStringList> FEventos;
    std::shared_ptr<TnProgresso *> FUltimo;
};
} // namespace

TnProgresso::TnProgresso() = default;
TnProgresso::~TnProgresso() = default;

std::unique_ptr<TnProgresso> TnProgresso::Criar(QObject *dono)
{
    if (FabricaAtual())
        if (auto p = FabricaAtual()(dono))
            return p;
    return std::make_unique<TnProgresso>();
}

TnProgresso::Fabrica TnProgresso::InstalarFabrica(Fabrica fabrica)
{
    // The old factory is moved out and returned so the caller can put it back later.
    Fabrica anterior = std::move(FabricaAtual());
    FabricaAtual() = std::move(fabrica);
    return anterior;
}

void TnProgresso::MostrarSimples(const QString &texto)
{
    FTexto = texto;
    FVisivel = true;
    Mudou(QStringLiteral("MostrarSimples"), texto);
}

void TnProgresso::MostrarTexto(const QString &texto)
{
    FTexto = texto;
    Mudou(QStringLiteral("MostrarTexto"), texto);
}

void TnProgresso::MostrarMultiplo()
{
    FVisivel = true;
    Mudou(QStringLiteral("MostrarMultiplo"), QString());
}

void TnProgresso::ConfigurarProgressoTotal(int total, const QString &texto)
{
    // A negative total reads 0, and the increments never move the position past the total.
    FTotal = total < 0 ? 0 : total;
    FPosicao = 0;
    if (!texto.isEmpty())
        FTexto = texto;
    Mudou(QStringLiteral("ConfigurarProgressoTotal"), QString::number(FTotal) + (texto.isEmpty() ? QString() : QLatin1Char(' ') + texto));
}

void TnProgresso::IncProgressoTotal(const QString &texto)
{
    // At the total the position stays: total 3 after four increments reads 3/3.
    if (FPosicao < FTotal)
        ++FPosicao;
    FTexto = texto;
    if (TemVista(*this))
        Mudou(QStringLiteral("IncProgressoTotal"), QStringLiteral("%1/%2 %3").arg(FPosicao).arg(FTotal).arg(texto));
}

void TnProgresso::IncProgressoTotal(int passo)
{
    // A step that overshoots is clamped: total 10, position 8, step 5 gives 10.
    FPosicao = qMin(FTotal, FPosicao + passo);
    if (TemVista(*this))
        Mudou(QStringLiteral("IncProgressoTotal"), QStringLiteral("%1/%2").arg(FPosicao).arg(FTotal));
}

void TnProgresso::ConfigurarProgressoParcial(int total, const QString &texto)
{
    FTotalParcial = total < 0 ? 0 : total;
    FPosicaoParcial = 0;
    Mudou(QStringLiteral("ConfigurarProgressoParcial"),
          QString::number(FTotalParcial) + (texto.isEmpty() ? QString() : QLatin1Char(' ') + texto));
}

void TnProgresso::IncProgressoParcial(const QString &texto)
{
    if (FPosicaoParcial < FTotalParcial)
        ++FPosicaoParcial;
    if (TemVista(*this))
        Mudou(QStringLiteral("IncProgressoParcial"), QStringLiteral("%1/%2 %3").arg(FPosicaoParcial).arg(FTotalParcial).arg(texto));
}

void TnProgresso::IncProgressoParcial(int passo)
{
    FPosicaoParcial = qMin(FTotalParcial, FPosicaoParcial + passo);
    if (TemVista(*this))
        Mudou(QStringLiteral("IncProgressoParcial"), QStringLiteral("%1/%2").arg(FPosicaoParcial).arg(FTotalParcial));
}

void TnProgresso::SetEhCircular(bool circular)
{
    FCircular = circular;
    Mudou(QStringLiteral("SetEhCircular"), circular ? QStringLiteral("1") : QStringLiteral("0"));
}

void TnProgresso::SetProgressoVisivel(bool visivel)
{
    FVisivel = visivel;
    Mudou(QStringLiteral("SetProgressoVisivel"), visivel ? QStringLiteral("1") : QStringLiteral("0"));
}

void TnProgresso::SetbtnCancelarVisible(bool visivel)
{
    FCancelarVisivel = visivel;
    Mudou(QStringLiteral("SetbtnCancelarVisible"), visivel ? QStringLiteral("1") : QStringLiteral("0"));
}

void TnProgresso::SetCursorEspera(bool espera)
{
    Mudou(QStringLiteral("SetCursorEspera"), espera ? QStringLiteral("1") : QStringLiteral("0"));
}

void TnProgresso::Cancelar()
{
    FCancelado = true;
    // GCancelado belongs to this thread and outlives this object, staying set until
    // EsquecerCancelamento.
    GCancelado = true;
    Mudou(QStringLiteral("Cancelar"), QString());
    if (FAoCancelar)
        FAoCancelar();
}

bool TnProgresso::ParadaPedida()
{
    // Also true when the console has asked for cancellation.
    return GCancelado || TnProgressoConsole::CancelamentoPedido();
}

void TnProgresso::EsquecerCancelamento()
{
    GCancelado = false;
}

void TnProgresso::ProgressoDestruir()
{
    FVisivel = false;
    Mudou(QStringLiteral("ProgressoDestruir"), QString());
}

void TnProgresso::Mudou(const QString &, const QString &) {}



TnGravacaoProgresso::TnGravacaoProgresso()
    : FEventos(std::make_shared<QStringList>()), FUltimo(std::make_shared<TnProgresso *>(nullptr))
{
    // The recorders and this object share the event list and the latest-recorder slot, so Ultimo
    // and the events read what every recorder wrote.
    auto eventos = FEventos;
    auto ultimo = FUltimo;
    FAnterior = TnProgresso::InstalarFabrica([eventos, ultimo](QObject *) -> std::unique_ptr<TnProgresso> {
        return std::make_unique<TnProgressoGravador>(eventos, ultimo);
    });
}

TnGravacaoProgresso::~TnGravacaoProgresso()
{
    // Puts back the factory current when this object was made, so nested recordings unwind in
    // reverse order.
    TnProgresso::InstalarFabrica(std::move(FAnterior));
}

TnProgresso *TnGravacaoProgresso::Ultimo() const
{
    return *FUltimo;
}
