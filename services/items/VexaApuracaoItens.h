#pragma once
// The charge run of one company and month over all its items at once: each
// level's inputs are read in one statement per table, keyed by item, the rows
// computed by VexaEncargoItem exactly as the calculators compute them one item
// at a time, the items' rows from the period start on deleted and the new ones
// written set-wise. Runs inside the caller's transaction.

#include "VexaEncargoItemBD.h"

#include <QDate>
#include <QList>
#include <functional>

namespace VexaApuracaoItens {

struct TExecucao {
    int Empresa = 0;
    QDate Inicio;
    QDate Fim;
    // 0: every item of the company.
    qint64 Item = 0;
    bool Individual = false;
    bool Gravar = true;
    // Called once the level's items are selected (their number), then once per item.
    std::function<void(VexaEncargoItemBD::TNivel, int)> AoSelecionar;
    std::function<void()> AoProcessarItem;
};

// The levels asked, in order, over one selection of the company's items.
void Apurar(const TExecucao &e, const QList<VexaEncargoItemBD::TNivel> &niveis);

} // namespace VexaApuracaoItens
