#include "TVexaRegeracaoAdiada.h"

#include "TVexaRegeradorEncargos.h"
#include "TVexaServicos.h"
#include "TVexaServicosDACON.h"

#include <vector>

namespace {

TVexaRegeracaoAdiada *GRegeracaoAdiada = nullptr;

} // namespace

TVexaRegeracaoAdiada::TVexaRegeracaoAdiada() : FAnterior(GRegeracaoAdiada)
{
    GRegeracaoAdiada = this;
}

TVexaRegeracaoAdiada::~TVexaRegeracaoAdiada()
{
    if (GRegeracaoAdiada == this)
        GRegeracaoAdiada = FAnterior;
}

bool TVexaRegeracaoAdiada::Adiar(qint64 codigoBem, const QDate &data)
{
    TVexaRegeracaoAdiada *adiada = GRegeracaoAdiada;
    if (!adiada || !adiada->FAtiva)
        return false;
    auto [it, novo] = adiada->FPendentes.emplace(codigoBem, data);
    // A null date regenerates everything: it comes before any other.
    if (!novo && it->second.isValid() && (!data.isValid() || data < it->second))
        it->second = data;
    return true;
}

void TVexaRegeracaoAdiada::Concluir()
{
    FAtiva = false;
    if (GRegeracaoAdiada == this)
        GRegeracaoAdiada = FAnterior;
    // The regeneration starts at the month of the date: assets of one month go together.
    std::map<QDate, std::vector<qint64>> porMes;
    for (const auto &[bem, data] : FPendentes)
        porMes[data.isValid() ? QDate(data.year(), data.month(), 1) : QDate()].push_back(bem);
    FPendentes.clear();
    {
        // Every credit rule is regenerated below, from the same months: the
        // charge engine need not regenerate those that follow the charges asset
        // by asset on the way.
        struct TSemCreditosPorEncargo {
            TVexaRegeradorEncargos::TRegeradorCreditos Instalado = TVexaRegeradorEncargos::RegeradorCreditos();
            TVexaRegeradorEncargos::TFiltroCreditos Filtro = TVexaRegeradorEncargos::FiltroCreditos();
            TSemCreditosPorEncargo() { TVexaRegeradorEncargos::DefinirRegeradorCreditos(nullptr); }
            ~TSemCreditosPorEncargo() { TVexaRegeradorEncargos::DefinirRegeradorCreditos(Instalado, Filtro); }
        } semCreditos;
        for (const auto &[mes, bens] : porMes)
            TVexaServicos::RegerarEncargos(bens, mes);
    }
    for (const auto &[mes, bens] : porMes)
        TVexaServicosDACON::RegerarCreditosDaconBens(bens, mes);
}
