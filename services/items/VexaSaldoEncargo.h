#pragma once
// The item charge balance per plan code (ledger account, cost centre or
// location) and branch, computed from rows already read: the chart structure of
// the run, the movement rows of the items, the branches and the period's charge
// rows of the detail. No database here (VexaSaldoEncargoBD reads the rows).
//
// Per key (code, branch): T = the items' accumulated charge plus their charges
// starting on or before the final date, P = their charges starting within the
// period, A = their acquisition values. A row shows TotalAnterior = T - P,
// TotalPeriodo = P and TotalEncargo = T.

#include "Nutil.h"

#include <QString>
#include <map>
#include <utility>
#include <vector>

namespace VexaSaldoEncargo {

using Nutil::Currency;

// A chart row: 1 synthetic, 2 analytic.
struct TPlano {
    qint64 Codigo = 0;
    int Tipo = 0;
    QString Classif;
    QString Descr;
    // Accounts only: the fixed-asset flag ("0" for other accounts).
    QString ContaImob;
};

// The fixed-asset accounts and the synthetic accounts above them, from chart
// rows in "CLASSIF;TIPO;CODIGO" order: walking from the last row, a synthetic
// row stays when the classification of the last fixed-asset account kept
// begins with its own and lies no higher in levels.
std::vector<TPlano> PegarContasImob(const std::vector<TPlano> &plano);

// The structure of a run from the chart rows chosen: analytic rows, synthetic
// ones when totalling, and, when the run is filtered by code or
// classification, the codes of `plano` (the whole chart) whose classification
// begins with a chosen synthetic row's (synthetic ones only when totalling).
std::vector<TPlano> MontarEstrutura(const std::vector<TPlano> &escolhidos, const std::vector<TPlano> &plano,
                                    bool totalizar, bool filtrado);

// A movement row: one item under one code, in item then code order.
struct TMovimento {
    qint64 Codigo = 0;
    qint64 Item = 0;
    int Estab = 0;
    Currency Encargo;         // charges starting on or before the final date
    Currency EncargoPeriodo;  // charges starting within the period
    Currency EncargoAcum;     // the item's accumulated charge (VALORENCARGOACUM)
    Currency Valor;           // acquisition value (of the allocation)
};

using TChave = std::pair<qint64, int>;  // code, branch
struct TSoma {
    Currency Total;
    Currency Periodo;
    Currency Aquisicao;
};

// The sums per key. Rows without a positive value are left out; an item's
// accumulated charge counts once, under its first key.
std::map<TChave, TSoma> Somar(const std::vector<TMovimento> &movimentos);

struct TFilial {
    int Codigo = 0;
    QString Apelido;
};

// Branch modes.
enum TModo { Nao = 0, SemSintetica = 1, ComSintetica = 2, SinteticaMaisUmaFilial = 3 };

struct TOpcoes {
    int Modo = Nao;
    bool Totalizar = true;
    bool ListarZero = false;
};

// A result row; Estab 0 on all-branch and synthetic rows.
struct TLinha {
    qint64 Codigo = 0;
    int Tipo = 0;
    QString Classif;
    QString Descr;
    int Estab = 0;
    QString Apelido;
    Currency Anterior;
    Currency Periodo;
    Currency Encargo;
    Currency Aquisicao;
};

// The balance rows, in "CLASSIF;CODIGO;DESCR;CODIGOESTAB;TIPO" order.
std::vector<TLinha> Saldo(const std::vector<TPlano> &estrutura, const std::vector<TFilial> &filiais,
                          const std::map<TChave, TSoma> &somas, const TOpcoes &opcoes);

// A charge of the period under an allocation, with the item's account.
struct TEncargoDetalhe {
    int Estab = 0;
    qint64 Codigo = 0;
    qint64 Conta = 0;
    QString DescrConta;
    qint64 Item = 0;
    Currency Encargo;
    // The item's charges in that allocation up to the final date, and its
    // accumulated charge.
    Currency Anterior;
    Currency EncargoAcum;
};

struct TDetalhe {
    int Estab = 0;
    qint64 Codigo = 0;
    qint64 Conta = 0;
    QString DescrConta;
    Currency Total;
    Currency TotalAcum;
};

// The detail per (branch, allocation, account), branch 0 when not per branch:
// the period's positive charges summed, and each item's charges to date plus
// accumulated charge once. In key order.
std::vector<TDetalhe> Detalhar(const std::vector<TEncargoDetalhe> &encargos, bool porFilial);

} // namespace VexaSaldoEncargo
