/*
 * Checks an asset's loaded movements for anything after a date or an operation;
 * EhUltimaOperacaoDoDia finds the operation's day, then asks PossuiMovimentoAposData about that
 * day.
 */
#include "VexaRegrasMovimento.h"

namespace VexaRegrasMovimento {

namespace {

// Merges are never compared by operation number, only by date.
bool Operacao(const TMovimentoBem &m) { return m.Tipo != TMovimentoBem::Aglutinacao; }

} // namespace

bool PossuiMovimentoAposData(const std::vector<TMovimentoBem> &movimentos, const QDate &data, qint64 operacao)
{
    if (!data.isValid())
        return !movimentos.empty();
    for (const auto &m : movimentos)
        if (m.Data > data || (operacao != 0 && m.Data == data && Operacao(m) && m.CodigoOperacao > operacao))
            return true;
    return false;
}

bool EhUltimaOperacaoDoDia(const std::vector<TMovimentoBem> &movimentos, qint64 operacao)
{
    QDate dia;
    for (const auto &m : movimentos)
        if (Operacao(m) && m.CodigoOperacao == operacao)
            dia = m.Data;
    // An operation that is not found leaves dia invalid, so the result is false.
    return dia.isValid() && !PossuiMovimentoAposData(movimentos, dia, operacao);
}

} // namespace VexaRegrasMovimento
