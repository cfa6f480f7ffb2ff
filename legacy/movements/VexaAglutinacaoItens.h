#pragma once
// The writes of the item merge, of its cancellation and of the cancellation of
// an item write-off, set-wise over the items involved, apart from the panels
// and grids of their processes (VexaDPAglutinarPatObjCtb_U and the two
// cancellations). Each runs in one bracket of its own, which joins a caller's
// open transaction; a refusal raises EnParam (on the parameter it concerns) or
// EnErro and rolls the bracket back.
//
// A merge writes off every source item totally at the merge date - 1 with the
// rows the item write-off (TVexaDPBaixarPatObjCtb, kind 6) writes, after the
// same refusals in the same order, source by source in list order; a
// cancellation gives back exactly the rows the movement changed.

#include "TnParametro.h"

#include <QDate>
#include <QString>
#include <QVariant>
#include <functional>
#include <vector>

namespace VexaAglutinacaoItens {

// The new item of a merge.
struct TNovoItem {
    int Empresa = 0;
    int Estab = 0;
    QDate Data;
    qint64 ContaCtb = 0;
    // Null when the company does not use cost centres (locations).
    QVariant CentroCusto, LocalFisico;
    // Null when empty.
    QVariant Pessoa, NumeroNF, NumeroChap;
    int DaconCredito = 1;
    QDate DataGarantia;
    QString Descricao;
    // The sum of the values listed.
    double Valor = 0;
};

// Joins the sources into a new header and item; gives the new item's code
// (0 and nothing written for an empty list).
qint64 Aglutinar(const TNovoItem &novo, const std::vector<qint64> &fontes);

// What a source may not have to be merged: charge rows. Empty when it may be
// merged, else the refusal.
QString RecusaEncargo(int empresa, qint64 item);

// The refusals of a merged item's cancellation beyond the merge and the
// charges: what happened to the merged item after the merge.
void VerificarItemAglutinado(int empresa, qint64 item);

// The question of a cancellation, ending with the description of the item's
// header: raises EnParam on the item when the item does not exist or the
// answer is not "Sim".
void Confirmar(int empresa, qint64 item, const QString &pergunta);
// An item code the company does not have: "Código do item inexistente!" on
// the item, raised by the validation before the lookup's own refusal.
void VerificarItemExiste(int empresa, qint64 item);

// A message of a run (kind of TnTipoMensagem, text).
using TMensagem = std::function<void(int tipo, const QString &texto)>;

// Cancels the merge that created `item`.
void CancelarAglutinacao(int empresa, qint64 item, const TMensagem &mensagem);

// Cancels the write-off of `item` dated `data`: a total one, or a partial one
// with the remainder it created.
void CancelarBaixa(int empresa, qint64 item, const QDate &data, const TMensagem &mensagem);

} // namespace VexaAglutinacaoItens
