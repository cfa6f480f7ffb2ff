#pragma once
// The charge engine's computing core: from an asset's allocations, depreciation
// configurations, movements and stored charges to its charge rows (table
// PATENCCONTACONTABIL), with no database access. The database layer
// (TVexaServicos::RegerarEncargos) loads the inputs and writes the rows.
// See docs/charges.md for the rules.

#include <QDate>
#include <QString>
#include <QtGlobal>
#include <vector>

// Charge kinds (PATENCCONTACONTABIL.TIPOENCARGO).
enum TTipoEncargo : int {
    teEncargoMes = 1,
    teBaixaPerda = 2,
    teBaixaVenda = 3,
    teBaixaTransferencia = 4,
    teSaldoTransferencia = 5,
    teSaldoAnterior = 6,
    teBaixaDevolucao = 7,
};

// Depreciation methods (PATCFGBEM.TIPODEPRECIACAO).
enum TTipoDepreciacao : int {
    tdFiscal = 1,
    tdLinhaReta = 2,
    tdSaldosDecrescentes = 3,
    tdUnidadesProduzidas = 4,
    tdSaldosCrescentes = 5,
};

// The three books of an asset.
enum TLivroEncargo : int { leFiscal = 0, leSocietario = 1, leValorJusto = 2 };
constexpr int QtdeLivrosEncargo = 3;

// The book of a configuration or a charge row.
TLivroEncargo LivroDe(int tipoDepreciacao, int tipoConfiguracao);

// An allocation (PATBEMCONTACONTABIL).
struct TAlocacaoEncargo {
    qint64 CodigoBemContaContabil = 0;
    qint64 CodigoOrigem = 0;          // allocation it continues (transfer); 0 for typed ones
    int CodigoEstab = 0;
    qint64 ContaCtb = 0;
    qint64 CodigoCentroCusto = 0;
    qint64 CodigoLocalFisico = 0;
    QDate DataInicial;
    QDate DataFinal;                  // null while current
    double Valor = 0;
    double ValorSocietario = 0;
};

// A depreciation configuration (PATCFGBEM).
struct TConfiguracaoEncargo {
    qint64 CodigoCfgBem = 0;
    int TipoDepreciacao = tdFiscal;
    int TipoConfiguracao = 1;
    QDate DataInicial;
    QDate DataFinal;                  // null for the latest of its book
    double ValorSocietario = 0;
    double ValorResidual = 0;
    double PercentualEncargo = 0;     // annual %
    int VidaUtil = 0;                 // months
    double ProducaoMensalUnidades = 0;
    double ProducaoTotalUnidades = 0;
    double EncargoAcumulado = 0;      // charged before DataInicial
};

// Units produced by a configuration in a month (PATCFGBEMUNIDADEPRODUZIDA).
struct TUnidadeProduzidaEncargo {
    qint64 CodigoCfgBem = 0;
    QDate DataCfg;                    // any day of the month
    double UnidadesProduzidas = 0;
};

// A write-off of an allocation (PATBAIXABEMCONTACONTABIL).
struct TBaixaEncargo {
    qint64 CodigoBaixa = 0;           // orders write-offs of one day
    qint64 CodigoBemContaContabil = 0;
    QDate DataBaixa;
    double Valor = 0;
    int TipoBaixa = teBaixaPerda;     // 2, 3 or 7
};

// A transfer of an allocation (PATTRANSFBEMCONTACONTABIL): the allocation ends
// on DataTransf and its successors (CodigoOrigem) start the next day.
struct TTransferenciaEncargo {
    qint64 CodigoBemContaContabil = 0;
    QDate DataTransf;
};

// A stored charge row, as the database holds it (no allocation code).
struct TEncargoGravado {
    int CodigoEstab = 0;
    qint64 ContaCtb = 0;
    qint64 CodigoCentroCusto = 0;
    qint64 CodigoLocalFisico = 0;
    QDate DataInicial;
    QDate DataFinal;
    double Valor = 0;
    int TipoEncargo = teEncargoMes;
    int TipoDepreciacao = tdFiscal;
    int TipoConfiguracao = 1;
};

// Everything the engine needs about one asset.
struct TEntradaEncargos {
    qint64 CodigoBem = 0;             // named in errors
    QDate DataAquisicao;
    int ControleEncargo = 1;          // CFGEMPRESAPAT.CONTROLEENCARGO: 1 useful life, 2 residual value
    QDate DataParada;                 // no charge after this day (merged source); null: none
    QDate DataRegeracao;              // regenerate from this day's month; null: everything
    std::vector<TAlocacaoEncargo> Alocacoes;
    std::vector<TConfiguracaoEncargo> Configuracoes;
    std::vector<TUnidadeProduzidaEncargo> UnidadesProduzidas;
    std::vector<TBaixaEncargo> Baixas;
    std::vector<TTransferenciaEncargo> Transferencias;
    std::vector<TEncargoGravado> EncargosGravados;   // the asset's stored rows
    void Limpar();                    // empties every list, keeps their capacity
};

// One charge row to store.
struct TLinhaEncargo {
    qint64 CodigoBemContaContabil = 0;   // gives branch, account, cost centre, location
    int IndiceAlocacao = -1;             // its position in TEntradaEncargos::Alocacoes
    QDate DataInicial;
    QDate DataFinal;
    int TipoDepreciacao = tdFiscal;
    int TipoConfiguracao = 1;
    int TipoEncargo = teEncargoMes;
    double Valor = 0;
};

// What a book comes to, over stored and new rows.
struct TResumoLivroEncargo {
    bool Existe = false;              // the book has a configuration
    double Base = 0;                  // amount to depreciate, net of write-offs
    double TotalApropriado = 0;       // signed sum: + kinds 1, 5, 6; - kinds 2, 3, 4, 7
    QDate DataFinalUltimoEncargo;     // DATAFINAL of the last month charge
};

struct TSaidaEncargos {
    QDate DataInicioRegeracao;        // first day of the regenerated month (null: all)
    std::vector<TLinhaEncargo> Linhas;   // rows to insert, in date order per book
    TResumoLivroEncargo Livros[QtdeLivrosEncargo];
    void Limpar();
};

// The engine. One object serves many assets in turn: its buffers are reused.
class TVexaMotorEncargos {
public:
    TVexaMotorEncargos();
    ~TVexaMotorEncargos();
    TVexaMotorEncargos(const TVexaMotorEncargos &) = delete;
    TVexaMotorEncargos &operator=(const TVexaMotorEncargos &) = delete;

    // Computes the rows from the month of entrada.DataRegeracao on (all rows when
    // it is null), plus every opening-balance row; stored rows dated before that
    // month stand as the history the new rows continue. Raises ErroServico,
    // naming the asset and the book, when a schedule reaches the horizon
    // (VexaEncargos::HorizonteMeses) short of its base.
    void Calcular(const TEntradaEncargos &entrada, TSaidaEncargos &saida);

    // The books' summaries over the stored rows alone (entrada.EncargosGravados,
    // all of them), with the bases the schedule aims at; no rows are produced.
    void Resumir(const TEntradaEncargos &entrada, TSaidaEncargos &saida);

    // The charge a single unsaved configuration would accumulate from the
    // acquisition date up to the day before `data` (fiscal base: the asset's value).
    double EncargoAcumuladoAte(const TConfiguracaoEncargo &cfg, const QDate &dataAquisicao,
                               double valorBem, int controleEncargo, const QDate &data);

    struct TEstado;
private:
    TEstado *FEstado;
};

// Helpers shared with the database layer.
namespace VexaEncargos {

// No schedule runs more than 100 years after the later of its life start and
// the asset's last movement.
constexpr int HorizonteMeses = 1200;

// The months a configuration's schedule needs from its start to reach its base
// (fiscal: `baseFiscal`, the allocations' value). 0 when it depreciates nothing
// (a rate or life of 0: land, the sources of a merge) or follows the monthly
// figures of units produced with no estimate; -1 when it would never get
// there (a fiscal quota that rounds to 0).
int MesesDoCronograma(const TConfiguracaoEncargo &cfg, double baseFiscal);
// "fiscal", "societário", "valor justo".
QString NomeLivro(int livro);
// The schedule would pass the horizon (or never end).
bool PassaDoHorizonte(const TConfiguracaoEncargo &cfg, double baseFiscal);

// Splits `valor` by `pesos` (cents; the last share takes the remainder); equal
// shares when every weight is 0. `partes` gets one entry per weight.
void Ratear(double valor, const double *pesos, int n, double *partes);
// The weights by which the corporate and fair-value books split their value
// over an asset's allocations: the allocations' VALORSOCIETARIO, or their VALOR
// when every VALORSOCIETARIO is 0; one per allocation, in the order given.
// With Ratear over the allocations in code order, the last takes the rounding.
std::vector<double> PesosSocietarios(const std::vector<TAlocacaoEncargo> &alocacoes);
// Splits `total` units by `pesos` in whole units: each share is the step of the
// rounded running share, so every share but the last is whole and the last takes
// the rest (the rest of a whole total is whole; all to the last when every weight
// is 0).
std::vector<double> RatearUnidades(double total, const std::vector<double> &pesos);
// Units of an asset over its allocations: RatearUnidades, then, when there are at
// least as many units as allocations, a share left without units takes one from
// the largest, so that every allocation holds at least one.
std::vector<double> RatearUnidadesAlocacoes(double total, const std::vector<double> &pesos);

// End dates of configurations: per book, ordered by (DataInicial, CodigoCfgBem),
// each ends the day before the next one starts; the last stays open.
void CalcularDatasFinais(std::vector<TConfiguracaoEncargo> &cfgs);

// Fully-depreciated state of an asset.
struct TSituacaoDepreciacao {
    QDate DataFinalDeprFiscal;
    QDate DataFinalDeprSocietaria;
    int Situacao = 0;                 // 0, 4 fiscal, 5 corporate, 6 both
    QDate DataSituacao;
};
// A book is done on its last month charge's DATAFINAL when its signed total
// reaches its base to the cent and that day is not after `data`.
TSituacaoDepreciacao CalcularSituacaoDepreciacao(const TResumoLivroEncargo &fiscal,
                                                 const TResumoLivroEncargo &societario,
                                                 const QDate &data);

} // namespace VexaEncargos
