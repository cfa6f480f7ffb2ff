#pragma once
// What the write-off and transfer services read and write in common: the
// asset's register row, its current allocations with what earlier write-offs
// took of them, the operation rows and the follow-up regeneration.

#include "VexaCalculoMovimento.h"

#include <QDate>
#include <QtGlobal>
#include <vector>

struct TResultadoSQL;

namespace VexaMovimentoBanco {

struct TBemMovimento {
    int CodigoEmpresa = 0;
    int Situacao = 0;
    QDate DataAquisicao;
};

// Locks the asset and reads its row; raises when the asset is not the company's.
TBemMovimento CarregarBem(qint64 codigoBem, int codigoEmpresa);
// Situations 1, 2, 3 and 7 end the asset's life.
bool SituacaoBaixada(int situacao);
// The current allocations (DATAFINAL null) in code order, with their write-offs.
std::vector<TAlocacaoMovimento> AlocacoesAtuais(qint64 codigoBem);
// A new operation row dated `data`; gives its number.
qint64 NovaOperacao(const QDate &data);
// The rows of an operation (asset code first, date second) all belong to the
// asset: gives the date and locks the asset; otherwise raises `recusa`.
QDate VerificarOperacaoDoBem(const TResultadoSQL &linhas, qint64 codigoBem, const QString &recusa);
// A residual value change, or a revaluation (a fair-value configuration that
// follows another of its book), dated after `data`: what a write-off or a
// transfer dated `data` may not pass.
bool PossuiCustoAtribuidoApos(qint64 codigoBem, const QDate &data);
// The operation's document links and its row, once its movement rows are gone.
void ExcluirOperacao(qint64 codigoBem, qint64 codigoControleOperacao);
// Charges, then credits, regenerated from the month of `data`, or left to the
// deferred regeneration alive (TVexaRegeracaoAdiada).
void Regerar(qint64 codigoBem, const QDate &data);
// A parameter's value as a whole number; raises "Valor inválido para o
// parâmetro " + alias when it is not one (empty gives `vazio`, or raises when
// `vazio` is null).
qint64 InteiroDoTexto(const QString &texto, const QString &alias, const qint64 *vazio = nullptr);

} // namespace VexaMovimentoBanco
