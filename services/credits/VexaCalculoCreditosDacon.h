#pragma once
// The PIS/COFINS (DACON) credits' computing core: from an asset's credit rules
// (PATCFGDACON), its allocations, its fiscal charges and the company's rates to
// the monthly instalments of table PATCREDITODACON, with no database access.
// The database layer (TVexaServicosDACON) loads the inputs and writes the rows.

#include <QDate>
#include <QtGlobal>
#include <vector>

// Credit types (PATCFGDACON.TIPODACONCREDITO).
enum TTipoCreditoDacon : int {
    tcdNaoUtiliza = 1,
    tcdDozeMeses = 2,
    tcdVinteQuatroMeses = 3,
    tcdQuarentaOitoMeses = 4,
    tcdIntegral = 5,
    tcdDepreciacao = 6,
    tcdAmortizacao = 7,
    tcdSeisMeses = 8,
    tcdOutraPeriodicidade = 9,
};

// Default rates of the non-cumulative regime, when the company has none stored.
constexpr double AliquotaPisPadrao = 1.65;
constexpr double AliquotaCofinsPadrao = 7.6;

// A credit rule (PATCFGDACON).
struct TRegraDacon {
    qint64 CodigoBem = 0;
    int Seq = 0;
    int TipoDaconCredito = tcdNaoUtiliza;
    QDate DataInicial;
    QDate DataFinal;
    QDate DataFinalAproveitamento;
    double BaseCalculo = 0;
    double ValorOperacao = 0;
    int CdSituacaoTributPis = 0;
    int CdSituacaoTributCofins = 0;
};

// An allocation of the asset (PATBEMCONTACONTABIL).
struct TAlocacaoDacon {
    int CodigoEstab = 0;
    QDate DataInicial;
    QDate DataFinal;                 // null while current
    double Valor = 0;
};

// The asset's fiscal-book charges of the month (kind 1) on one branch.
struct TEncargoMesDacon {
    QDate Mes;                       // first day of the month
    int CodigoEstab = 0;
    double Valor = 0;
};

// The company's rates from a date on (PATALIQUOTADACON).
struct TAliquotaDacon {
    QDate DataInicial;
    double AliquotaPis = AliquotaPisPadrao;
    double AliquotaCofins = AliquotaCofinsPadrao;
};

// One instalment (PATCREDITODACON).
struct TCreditoDacon {
    qint64 CodigoBem = 0;
    int Seq = 0;
    int CodigoEstab = 0;
    int Parcela = 0;
    QDate Periodo;                   // first day of the month
    double ValorOperacao = 0;
    double QuotaMensal = 0;
    double ValorPis = 0;
    double ValorCofins = 0;
    int CdSituacaoTributPis = 0;
    int CdSituacaoTributCofins = 0;
};

// What the instalments of one asset depend on.
struct TEntradaCreditosDacon {
    qint64 CodigoBem = 0;
    qint64 NumeroBem = 0;            // number and addition, to name the asset
    int Adicao = 0;
    double ValorBem = 0;             // PATBEM.VALOR
    QDate DataBaixaTotal;            // a total write-off (SITUACAO 1, 2, 7): no month after its month
    bool PossuiConfiguracaoFiscal = false;
    double EncargoAcumulado = 0;     // ENCARGOACUMULADO of the asset's first configuration
    std::vector<TAlocacaoDacon> Alocacoes;
    std::vector<TEncargoMesDacon> Encargos;   // any order
    std::vector<TAliquotaDacon> Aliquotas;    // any order; empty: the defaults

    void Limpar();
};

namespace VexaCalculoCreditosDacon {

// Monthly instalments of the fixed types: 2 → 12, 3 → 24, 4 → 48, 8 → 6, 5 → 1,
// 9 → the months from the start to the end; 0 for the others.
int QuantidadeParcelas(const TRegraDacon &regra);

// The credit period's suggested end (the end-date rule): the months of the type
// (1 and 5: 0, 2: 11, 3: 23, 4: 47, 8: 5, 6 and 7: 12 x the whole years of
// 100 / rate, halves to even; 0 without a rate) added to the start, one day back
// for types 6 and 7, then the last day of that month. Type 9: null (no date).
QDate DataFinalCredito(int tipoDaconCredito, const QDate &dataInicial, double percentualEncargoFiscal);

// The instalments of `regra` for the months from the month of `desde` on (null:
// all of them), appended to `saida` ordered by month, then branch. Type 1 gives
// none.
void CalcularRegra(const TEntradaCreditosDacon &entrada, const TRegraDacon &regra, const QDate &desde,
                   std::vector<TCreditoDacon> &saida);

} // namespace VexaCalculoCreditosDacon
