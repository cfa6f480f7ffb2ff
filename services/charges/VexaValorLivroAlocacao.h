#pragma once
// Each allocation's part of an asset's value in the corporate and fair-value
// books, shared among the allocations as the charge engine shares the book, so
// that a query summing allocations counts an asset's book value once.

#include <QString>

namespace VexaValorLivroAlocacao {

// A derived table (to be given an alias) with one row per allocation of the
// company's assets that have a configuration of the book (TIPODEPRECIACAO other
// than 1, TIPOCONFIGURACAO `tipoConfiguracao`): CODIGOBEMCONTACONTABIL,
// CODIGOBEM and VALOR, the allocation's part of the VALORSOCIETARIO of the
// asset's first configuration of the book (the lowest code).
// The allocations typed for the asset (VexaAlocacaoTipada) share that value as
// VexaEncargos::Ratear does: weighted by their VALORSOCIETARIO, or by their
// VALOR when every one of those is 0; equal parts when the weights add up to 0;
// in cents, the last allocation by code taking the remainder. An allocation
// created by a transfer carries the part of the typed allocation it descends
// from in the proportion of its VALOR to that allocation's (of its QUANTIDADE
// when that VALOR is 0; the whole part when both are 0), which is what the
// transfer moved of it.
// `empresa` is SQL text: a named parameter (":E") or a literal. `bens`, when
// given, is an SQL condition on A.CODIGOBEM that limits the assets read (those
// a statement needs: the value of one asset's allocations depends only on the
// asset's own rows).
QString SqlValores(const QString &empresa, int tipoConfiguracao, const QString &bens = QString());

} // namespace VexaValorLivroAlocacao
