#pragma once
// Rules on an asset's movements (write-offs, transfers, merges) that decide
// whether an operation can still be changed or undone. The database layer loads
// the asset's movements and asks these rules.

#include <QDate>
#include <QtGlobal>
#include <vector>

struct TMovimentoBem {
    enum TTipo { Baixa, Transferencia, Aglutinacao };
    TTipo Tipo = Baixa;
    qint64 CodigoOperacao = 0;        // CODIGOCONTROLEOPERACAO; 0 for a merge
    QDate Data;                       // DATABAIXA, DATATRANSF or DATAAGLUTINACAO
};

namespace VexaRegrasMovimento {

// True when a movement is dated after `data`, or, for a null date, when any
// exists. The operations of `data` itself come before a new write of that day,
// however many they are. Given `operacao`, a write-off or transfer of `data`
// that a cancellation undoes, also when another operation of that day was
// stored after it: the operations of a day are undone from the last.
bool PossuiMovimentoAposData(const std::vector<TMovimentoBem> &movimentos, const QDate &data, qint64 operacao = 0);

// True when `operacao`, a write-off or transfer of the asset, was stored last
// and nothing follows it: no other write-off or transfer operation of its day
// has a higher number (operations are numbered in the order they are stored,
// under the company's charge lock) and no movement is dated after its day.
bool EhUltimaOperacaoDoDia(const std::vector<TMovimentoBem> &movimentos, qint64 operacao);

} // namespace VexaRegrasMovimento
