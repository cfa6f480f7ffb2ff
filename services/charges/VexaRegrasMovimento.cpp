#include "VexaRegrasMovimento.h"

namespace VexaRegrasMovimento {

namespace {

bool Operacao(const TMovimentoBem &m) { return m.Tipo != TMovimentoBem::Aglutinacao; }

} // namespace

bool PossuiMovimentoAposData(const std::vector<TMovimentoBem> &movimentos, const QDate &data)
{
    if (!data.isValid())
        return !movimentos.empty();
    for (const auto &m : movimentos)
        if (m.Data > data)
            return true;
    return false;
}

bool EhUltimaOperacaoDoDia(const std::vector<TMovimentoBem> &movimentos, qint64 operacao)
{
    QDate dia;
    for (const auto &m : movimentos)
        if (Operacao(m) && m.CodigoOperacao == operacao)
            dia = m.Data;
    if (!dia.isValid())
        return false;
    for (const auto &m : movimentos) {
        if (m.Data > dia)
            return false;
        if (m.Data == dia && Operacao(m) && m.CodigoOperacao > operacao)
            return false;
    }
    return true;
}

} // namespace VexaRegrasMovimento
