#pragma once
// The follow-up regeneration of many movements at once. While an object of this
// class lives, the write-off and transfer services (and their cancellations)
// leave the regeneration of the moved asset's charges and credits to it; Concluir
// regenerates them all with the many-asset services, grouped by date, charges
// first, then credits. Each asset's rows come out as if it had been regenerated
// right after its movement, provided that no asset moves twice while pending
// (its rows are then regenerated once, from the earlier date): a batch makes sure
// of it, or runs the second movement after Concluir.
//
//   TnTransacao t;
//   TVexaRegeracaoAdiada adiada;
//   ... movements ...
//   adiada.Concluir();   // raises like the services do; the caller rolls back
//   t.Commit();

#include <QDate>
#include <QtGlobal>
#include <map>

class TVexaRegeracaoAdiada {
public:
    TVexaRegeracaoAdiada();
    ~TVexaRegeracaoAdiada();
    TVexaRegeracaoAdiada(const TVexaRegeracaoAdiada &) = delete;
    TVexaRegeracaoAdiada &operator=(const TVexaRegeracaoAdiada &) = delete;

    // Regenerates what is pending; nothing more is deferred to this object.
    void Concluir();

    // Defers the asset's regeneration from `data` to the innermost object alive;
    // false when there is none (the caller regenerates at once).
    static bool Adiar(qint64 codigoBem, const QDate &data);

private:
    std::map<qint64, QDate> FPendentes;
    TVexaRegeracaoAdiada *FAnterior;
    bool FAtiva = true;
};
