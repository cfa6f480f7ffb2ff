#pragma once
// The lines of the general asset list, apart from the database: given the rows
// of one pass (one per asset, allocation and purchase document) and the charges
// of its assets, it writes the title, asset and total lines into the result
// dataset. TVexaDPRelacGeralBem reads the rows and the charges.
//
// Line kinds (TIPOREGISTRO): 0 branch title, 1 related-account title, 2
// allocation title, 3 asset line (EhTotalBem: the asset's total), 4 allocation
// total, 5 related-account total, 6 branch total, 7 period total. Total lines
// carry ADICAO 9999.

#include <QDate>
#include <QHash>
#include <QList>
#include <QPair>
#include <QString>
#include <QVariant>
#include <functional>
#include <optional>
#include <vector>

class TnClientDataSet;
class TnField;
class TnProgresso;

// One running total.
struct TRecTotal {
    double NUMEROBEM = 0;
    double ValAquisicao = 0;
    double ValResidual = 0;
    double EncAcumulado = 0;
    double EncPeriodo = 0;
};

// A row of the main statement: it stays unchanged while a pass is made, but
// for the texts made once below.
struct TRelacGeralLinha {
    qint64 CodigoBem = 0;
    double Quantidade = 0;
    QDate DataAquisicao;
    // Its start as written in the lines, made once per date for the whole run
    // (none without a date).
    const QVariant *InicioDiaAquisicao = nullptr;
    double ValAquisicao = 0;
    qint64 NumeroBem = 0;
    int Adicao = 0;
    QString Descricao;
    QString NumeroChapeira;
    QDate DataGarantia;
    int Situacao = 0;
    QDate DataSituacao;
    // Empty when the source is (no group, no document, no supplier): a number
    // without a value, an empty text, an invalid date.
    std::optional<qint64> CodigoFamilia;
    QString DescricaoFamilia;
    std::optional<double> NumeroNF;
    QString EspecieNF, SerieNF;
    QDate DataLcto;
    std::optional<double> ValorContabil;
    qint64 CodigoConta = 0;
    int CodigoEstab = 0;
    QString ClassifConta, DescrConta;
    qint64 ContaCtbRel = 0;
    QString ClassifContaRel, DescrContaRel;
    double PercentualEncargo = 0;
    int TipoDepreciacao = 0;
    int VidaUtil = 0;
    double ProducaoTotalUnidades = 0;
    QString UnidadeMedida;
    std::optional<qint64> CodigoPessoa;
    QString NomePessoa, InscrFederal;
    // The allocation's cost centre and location (none when it has none): they
    // tell apart the rows of an asset split over several allocations.
    std::optional<qint64> CodigoCentroCusto, CodigoLocalFisico;
    // The allocation's code (PATBEMCONTACONTABIL), which keeps an allocation's
    // rows together, and the purchase document's, which keeps its documents in
    // one order.
    qint64 CodigoAlocacao = 0;
    qint64 Documento = 0;
    // The place of the row's allocation among the run's, from 0: rows of the same
    // allocation (one per purchase document) share it, and the totals take it once.
    int Alocacao = 0;
    // Where the charges of the allocation in the book stand (TRelacGeralEncargos);
    // -1 when it has none, which counts as 0.
    int Encargo = -1;
    // Texts every pass writes, made once: the tag number as the line shows it,
    // the depreciation parameter's value and the caption of the asset's total.
    mutable QString ChapeiraPreenchida, TextoValTipo, TextoTotalBem;
};

// Charges of the rows' allocations in the book, by TRelacGeralLinha::Encargo.
using TRelacGeralEncargos = std::vector<double>;

struct TRelacGeralOpcoes {
    bool Analitico = true;
    bool RelacionarContaCtb = false;
    bool MultiEstab = true;
    // Display name of the allocation dimension ("Conta Contábil", ...).
    QString DescAlocacao;
    // The whole run (the period total's text) and the end of the pass.
    QDate DataInicial, DataFinal;
    QDate FimPasso;
    // The branch's nickname (ESTAB.APELIDOESTAB; empty when there is none).
    std::function<QString(int codigoEstab)> ApelidoEstab;
};

namespace VexaRelacGeralBem {

// Adds the result dataset's fields (labels and formats included) and creates it.
void CriarCampos(TnClientDataSet *cds);

// Monthly quota and the depreciation parameter's label and value of a row.
double CotaMensal(const TRelacGeralLinha &r, double encargoPeriodo);
QString DescTipoDepreciacao(int tipoDepreciacao);
QString ValTipoDepreciacao(const TRelacGeralLinha &r);

// The order of the lines: branch, related account (when relating), allocation
// code of the dimension, asset number, asset code, allocation and purchase
// document.
bool Antes(const TRelacGeralLinha &a, const TRelacGeralLinha &b, bool relacionarContaCtb);
// Loads the lines of one pass into `destino` (a dataset of CriarCampos's
// fields, between IniciarCarga and FinalizarCarga), as they are made:
// `linhas` are the pass's rows of positive acquisition value (or of none left
// with charges of the pass, VexaEncargosAlocacao::Listada), in the order of
// Antes, their Alocacao numbered. Each allocation's row shows its own value and
// charges, and every total adds its allocations once (not the rows repeated
// for its purchase documents).
// Nothing is added for a pass without rows. The progress, when given, advances
// once per row (analytic).
void GerarPasso(TnClientDataSet *destino, const std::vector<const TRelacGeralLinha *> &linhas,
                const TRelacGeralEncargos &acumulado, const TRelacGeralEncargos &periodo,
                const TRelacGeralOpcoes &opcoes, TnProgresso *progresso = nullptr);

} // namespace VexaRelacGeralBem
