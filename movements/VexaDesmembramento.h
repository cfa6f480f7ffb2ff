#pragma once
// The split of an asset on the database, inside the caller's transaction (in a
// bracket of its own): each further row becomes a new addition of the asset's
// number with its share of the allocations, configurations, charges, credit
// rules and instalments; the split asset keeps what the additions did not
// take, so that every total stays exact to the cent.

#include <QDate>
#include <QString>
#include <vector>

struct TLinhaDesmembramento {
    QString Descricao;
    double Quantidade = 0;
    double Valor = 0;
};

namespace VexaDesmembramento
{

// The refusals of an asset that has moved, before anything is written: lost,
// sold or merged away (SITUACAO 1, 2, 3) or transferred; the result of a merge;
// written off in part (its write-offs counted); carrying a residual value
// change (each named by its code and month). Every one is undone first.
void VerificarMovimentos(qint64 codigoBem);

// linhas[0] is the split asset itself. Refuses what VerificarMovimentos
// refuses, an asset of value 0 and values that do not add up to the asset's
// value at 2 decimals. Gives the new
// additions' codes, in row order.
std::vector<qint64> Desmembrar(qint64 codigoBem, const std::vector<TLinhaDesmembramento> &linhas);

} // namespace VexaDesmembramento
