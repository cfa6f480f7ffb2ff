#pragma once
// The monthly charge of an item of the older item model, apart from storage:
// the rows of one item's month (account level or allocation level), their
// merging and the charge of every row. The calculators and the charge run load
// the inputs and store the rows; nothing here touches the database.
//
// Amounts follow the item model's rules: 4-decimal fixed point (Nutil::Currency,
// ties to even) for intermediate amounts, monthly rates truncated to 6
// decimals, money rounded with Nutil::RoundValor(x, 2).

#include "Nutil.h"

#include <QDate>
#include <optional>
#include <vector>

namespace VexaEncargoItem {

using Nutil::Currency;

// One row of a calculator's cdsEncargo.
struct TLinha {
    int Dia = 0;
    int CodigoEmpresa = 0;
    qint64 CodigoPatrimonioObjCtb = 0;
    // The ledger account at account level, the cost centre or location otherwise.
    qint64 Codigo = 0;
    // Allocation level: the account of the account-level row covering the day.
    qint64 ContaCtb = 0;
    QDate DataInicial;
    QDate DataFinal;
    double ValorPatrimonio = 0;
    int Quantidade = 0;
    // Exactly one of the two: the monthly rate of a normal row, the monthly
    // special percentage of a special row.
    std::optional<double> TaxaMensal;
    std::optional<double> Percentual;
    double Encargo = 0;
};

// The item's figures for one period.
struct TItem {
    int CodigoEmpresa = 0;
    qint64 CodigoPatrimonioObjCtb = 0;
    qint64 ContaCtb = 0;
    QDate DataInicial;   // the period
    QDate DataFinal;
    QDate DataAquisicao;
    int Quantidade = 0;
    int QuantidadeBaixas = 0;
    Currency PercentEncargo;     // annual rate
    Currency ValorPatrimonio;
    Currency ValorBaixaTotal;    // written off before the period
    Currency LimiteEncargo;      // percent of the value; exactly 100: none
    Currency ValorEncargoAcum;   // accumulated outside the charge tables
    Currency ValorEncTotal;      // charged before the period
};

struct TBaixa {
    QDate Data;
    double Valor = 0;
    int Quantidade = 0;
    int Baixa = 0;   // 1 total, 2 partial
};

struct TPercentual {
    QDate DataInicial;
    QDate DataFinal;
    double Percentual = 0;   // annual
};

struct TAlocacao {
    QDate Data;
    qint64 Codigo = 0;
    double Valor = 0;
    int Quantidade = 0;
};

// An account-level row stored for the item.
struct TEncargoCtb {
    QDate DataInicial;
    QDate DataFinal;
    qint64 ContaCtb = 0;
};

// The special monthly percentage in force on a day, T6(P / 12), taken from the
// first period that holds the day.
std::optional<double> PercentualDoDia(const std::vector<TPercentual> &percentuais, const QDate &dia);

// Account level: the whole month as one row when nothing changes in it, else one
// row per day from the acquisition (or the 1st), merged. limiteConta is the
// account's charge limit in percent. Write-offs in date order.
std::vector<TLinha> LinhasConta(const TItem &item, double limiteConta, const std::vector<TBaixa> &baixas,
                                const std::vector<TPercentual> &percentuais);

// Allocation level: one row per allocation and day on the days an account-level
// row covers, from the latest of the period start, the acquisition and the start
// of the allocations' use, merged. noPeriodo: the allocation rows dated inside the
// period; anteriores: those of the latest date before it.
std::vector<TLinha> LinhasAlocacao(const TItem &item, const QDate &inicioUso, std::vector<TAlocacao> noPeriodo,
                                   std::vector<TAlocacao> anteriores, const std::vector<TEncargoCtb> &encargosCtb,
                                   const std::vector<TPercentual> &percentuais);

// Merges day rows: in (company, item, code, first day) order, a row joins the
// open group when its value, code, quantity and special percentage equal the
// group's; the group ends on the first day of the last row it took.
void Agrupar(std::vector<TLinha> &linhas);

// The charge of every row under the company's charge control mode (2: residual
// value; any other: useful life). Rows after the end of life go under mode 1.
void Calcular(std::vector<TLinha> &linhas, const TItem &item, int modo);

// Useful life in months and its end: Trunc(100 / (p / 12)) on the exact rate, or
// on the first row's special percentage when the rate gives 0.
int VidaUtilMeses(const Currency &percentAnual, std::optional<double> percentualMensal);

} // namespace VexaEncargoItem
