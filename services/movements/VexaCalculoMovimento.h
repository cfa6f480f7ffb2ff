#pragma once
// The arithmetic of write-offs and transfers over an asset's current
// allocations, apart from the database: what remains of each allocation, the
// write-off rows of a total or partial write-off and the destination rows of a
// transfer. Refusals raise ErroServico with the user's message.

#include <QDate>
#include <QtGlobal>
#include <vector>

// A current allocation (DATAFINAL null) with what earlier write-offs took of it.
struct TAlocacaoMovimento {
    qint64 Codigo = 0;
    QDate DataInicial;
    double Quantidade = 0;
    double Valor = 0;
    double ValorSocietario = 0;
    double QuantidadeBaixada = 0;
    double ValorBaixado = 0;
    qint64 ContaCtb = 0;

    double QuantidadeRestante() const;
    double ValorRestante() const;
    bool Esgotada() const;
};

// One write-off row: the allocation and what it gives up.
struct TLinhaBaixaMovimento {
    qint64 CodigoAlocacao = 0;
    double Quantidade = 0;
    double Valor = 0;
};

// One allocation moved by a transfer and what continues it at the destination.
struct TLinhaTransferenciaMovimento {
    qint64 CodigoAlocacao = 0;
    double Quantidade = 0;
    double Valor = 0;
    double ValorSocietario = 0;
    qint64 ContaCtb = 0;
};

namespace VexaCalculoMovimento {

// What a write-off takes, unchecked. Total (`total`): every allocation that
// still holds something gives up all of it. Partial: `quantidade` is taken from
// the allocations in code order (no more than they hold), each row at its own
// allocation's remaining value per unit, the whole remainder with its last unit.
std::vector<TLinhaBaixaMovimento> LinhasDaBaixa(const std::vector<TAlocacaoMovimento> &alocacoes, bool total,
                                                double quantidade);

// The rows of a write-off (LinhasDaBaixa); a total one does not use the
// request's figures. A partial one takes the value `valor` when given (>= 0),
// shared over the rows in proportion to their own values (by quantity when
// those are nothing), so that the value they come to leaves each row as it is.
// Refuses a quantity of zero or above what remains and a value above what
// remains.
std::vector<TLinhaBaixaMovimento> CalcularBaixa(const std::vector<TAlocacaoMovimento> &alocacoes, bool total,
                                                double quantidade, double valor);

// Nothing remains of the allocations once `linhas` are written off.
bool BaixaEsgotaBem(const std::vector<TAlocacaoMovimento> &alocacoes, const std::vector<TLinhaBaixaMovimento> &linhas);

// Every allocation that still holds something moves with what remains; its
// corporate value goes in proportion to the remaining value.
std::vector<TLinhaTransferenciaMovimento> CalcularTransferencia(const std::vector<TAlocacaoMovimento> &alocacoes);

} // namespace VexaCalculoMovimento
