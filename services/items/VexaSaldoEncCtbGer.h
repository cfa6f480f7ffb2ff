#pragma once
// The crossed charge balance of the items, computed from rows already read: a
// first-level plan (ledger accounts, cost centres or locations), under each of
// its analytic codes the codes of the other dimension that hold charges for it,
// and per row the charges before the period, those of the period and their sum,
// for all branches and per branch. No database here.

#include "Nutil.h"

#include <QString>
#include <QStringList>
#include <vector>

namespace VexaSaldoEncCtbGer {

using Nutil::Currency;

// Row types: 1 synthetic and 2 analytic first-level codes, 3 second-level rows.
enum TTipo { Sintetica = 1, Analitica = 2, Alocacao = 3 };

// A first-level plan row, in classification order.
struct TPlano {
    qint64 Codigo = 0;
    int Tipo = 0;
    QString Classif;
    QString Descr;
    QString ContaImob;  // account plans only
};

// Accounts: the synthetic rows without a fixed-asset account below them go.
std::vector<TPlano> PodarSinteticas(const std::vector<TPlano> &plano);
// The codes the inclusion text chooses and every code below a chosen synthetic one.
std::vector<TPlano> FiltrarPlano(const std::vector<TPlano> &plano, const QString &filtro);
// The classification of the second-level rows under a code: one level below its
// own, numbered 1 in the width the mask of its group gives ("1.1.01" under
// "9.9.99.999" gives "1.1.01.001"; three digits without a mask). `mascaras`
// holds the nine group masks, or nothing.
QString ArrumarClassif(const QString &classif, const QStringList &mascaras);

// A second-level code linked to a first-level one by its charges.
struct TAlocacao {
    qint64 Plano = 0;
    qint64 Codigo = 0;
    QString Descr;
};

// A sum of charges of one branch, first-level and second-level code.
struct TValor {
    qint64 Plano = 0;
    qint64 Alocacao = 0;
    int Estab = 0;
    Currency Valor;
};

struct TOpcoes {
    int Modo = 0;  // branch mode, as the charge balance providers have it
    bool Totalizar = true;
    bool ListarZero = false;
};

struct TLinha {
    qint64 ContaPlano = 0;
    int TipoConta = 0;
    QString Classificacao;
    QString DescrConta;
    QString ContaImob;
    int ID = 0;
    bool TemAlocacao = false;
    qint64 CodigoAlocacao = 0;
    int Estab = 0;
    Currency SaldoAnterior;
    Currency Movimento;
    Currency SaldoAtual;
};

// The rows in "ID;CLASSIFICACAO;CODIGOALOCACAO;CODIGOESTAB;TIPOCONTA" order.
std::vector<TLinha> Saldo(const std::vector<TPlano> &plano, const std::vector<TAlocacao> &alocacoes,
                          const QStringList &mascaras, const std::vector<int> &filiais,
                          const std::vector<TValor> &anteriores, const std::vector<TValor> &movimentos,
                          const TOpcoes &opcoes);

} // namespace VexaSaldoEncCtbGer
