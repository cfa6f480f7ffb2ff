#pragma once
// The monthly charge of an item of the older item model, apart from storage:
// the rows of one item's month (account level or allocation level), their
// merging and the charge of every row, and the calculator's typed entry over
// them (CalcularMes). The calculators, the charge run and the item movements
// load the inputs (VexaEncargoItemBD) and store or sum the rows; nothing here
// touches the database.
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

// One row of an item's month.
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
    double Encargo = 0;
};

// The special monthly percentage in force on a day, T6(P / 12), taken from the
// first period that holds the day.
std::optional<double> PercentualDoDia(const std::vector<TPercentual> &percentuais, const QDate &dia);

// Account level: the whole month as one row when nothing changes in it, else one
// row per day from the acquisition (or the 1st), merged. limiteConta is the
// account's charge limit in percent. Write-offs in date order.
std::vector<TLinha> LinhasConta(const TItem &item, double limiteConta, const std::vector<TBaixa> &baixas,
                                const std::vector<TPercentual> &percentuais);

// Shares a total over weights in cents: each share R2(total x weight / sum of
// the weights), the largest share (the first of equals) taking what rounding
// left over, so that the shares add up to the total. Weights adding up to 0
// give 0 shares.
std::vector<double> Ratear(double total, const std::vector<double> &pesos);

// Merges day rows: in (company, item, code, first day) order, a row joins the
// open group when its value, code, quantity and special percentage equal the
// group's; the group ends on the first day of the last row it took.
void Agrupar(std::vector<TLinha> &linhas);

// The charge of every row under the company's charge control mode (2: residual
// value; any other: useful life). Rows after the end of life go under mode 1.
void Calcular(std::vector<TLinha> &linhas, const TItem &item, int modo);

// ---- The calculator: one item's month, its inputs in, its rows out ------------

// Account level: the item's figures and month, the account's charge limit in
// percent, the company's charge control mode, the write-offs dated in the month
// (in date order) and the special percentages that touch it.
struct TEntradaConta {
    TItem Item;
    double LimiteConta = 0;
    int Modo = 0;
    std::vector<TBaixa> Baixas;
    std::vector<TPercentual> Percentuais;
};

// Allocation level: the item's figures and month, the first day the company
// counts allocations of the level, the allocation rows dated in the month and
// those of the latest date before it, the item's account-level rows that start
// in the month (with their charge) and the special percentages that touch it.
struct TEntradaAlocacao {
    TItem Item;
    QDate InicioUso;
    std::vector<TAlocacao> NoPeriodo;
    std::vector<TAlocacao> Anteriores;
    std::vector<TEncargoCtb> EncargosCtb;
    std::vector<TPercentual> Percentuais;
};

// The account level's rows of the month, merged, each with its charge.
std::vector<TLinha> CalcularMes(const TEntradaConta &e);
// The allocation level's rows of the month: each account-level row's charge
// shared out over the allocations in force on its days, so that the allocations
// add up to the account level. An account-level row is cut where the allocation
// in force changes; each piece of an allocation weighs its value times its days
// (the month's days as the charge counts them: the last day closes the month at
// 30 or 31), and the shares go in cents, the largest taking the remainder
// (Ratear). When one allocation holds over the whole row, each of its codes
// takes the difference between its shares (by value) of what the item was
// charged after the row and before it (its accumulated charge, its earlier
// charges): what a code carries stays its share of the item's total, as the
// ledgers share the accumulated charge, month after month and across the
// year's closing. Days before the first day counted (the latest of the period
// start, the acquisition and the start of the allocations' use) or with no
// allocation in force keep their part of the charge, by days, at account level
// only. Each piece is one row, dated as the account-level row's days it covers;
// an account-level row with no charge gives none.
std::vector<TLinha> CalcularMes(const TEntradaAlocacao &e);

// Useful life in months and its end: Trunc(100 / (p / 12)) on the exact rate, or
// on the first row's special percentage when the rate gives 0.
int VidaUtilMeses(const Currency &percentAnual, std::optional<double> percentualMensal);

} // namespace VexaEncargoItem
