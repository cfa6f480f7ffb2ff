#pragma once
// The work behind the bulk credit-rule utility: lists the candidate assets into
// the utility's working grid (inclusion: assets that may receive a new PIS/COFINS
// credit rule, with suggested dates and values; alteration: the stored rules),
// computes what each rule has already appropriated, simulates it for a typed end
// of use, checks the grid's rows and saves the selected ones, writing PATCFGDACON
// and regenerating the affected instalments in one transaction.
//
// The class knows no form: it gets the grid, the utility's parameters and the
// grid's field map. The arithmetic is VexaApropriacaoCredito's.

#include "Nfieldmapper_u.h"

#include <QDate>
#include <QHash>
#include <QList>
#include <QMap>
#include <QString>
#include <QVariant>
#include <memory>

class TnClientDataSet;
class TnField;

// What a rule has taken and has left to take.
struct TRecordValoresApropriado {
    double ValorBsApropriado = 0;
    double ValorBsApropriar = 0;
    double ValorOperacaoApropriado = 0;
    double ValorOperacaoApropriar = 0;
    double CodigoBem = 0;
    int Seq = 0;
    QDate Periodo;       // the end of use up to which instalments count
    void Init() { *this = TRecordValoresApropriado(); }
};

namespace VexaApropriacaoCredito {

// Remainders of 0.05 or less are not taken as left to appropriate.
constexpr double LimiteSaldo = 0.05;

// The appropriated values of a rule whose instalments summed `quotas` (base) and
// `valores` (operation value), e being the charge accumulated before the asset's
// first configuration (types 6 and 7 on rule 1).
TRecordValoresApropriado Calcular(double baseCalculo, double valorOperacao, double quotas, double valores, double e);

// The descriptions of the codes shown in the grid; an unknown code gives "".
QString DescricaoAproveitamento(int codigo);
QString DescricaoIdentificacao(int codigo);
QString DescricaoOrigem(int codigo);
QString DescricaoUtilizacao(int codigo);
QString DescricaoTipoApuracao(int codigo);

} // namespace VexaApropriacaoCredito

// The fields of the working grid.
struct TMapCdsVisual : TnMapaCampos {
    TnField *SELECIONADO = nullptr, *SELECAO = nullptr, *CODIGOEMPRESA = nullptr, *ADICAO = nullptr,
            *DescricaoBem = nullptr, *CODIGOBEM = nullptr, *SEQ = nullptr, *NumeroBem = nullptr,
            *Aproveitamento = nullptr, *DescricaoAproveitamento = nullptr, *DataInicialCredito = nullptr,
            *DataFinalCredito = nullptr, *ValorOperacao = nullptr, *ValorBsCalculo = nullptr, *TIPOAPURACAO = nullptr,
            *DescricaoTipoApuracao = nullptr, *IDENTIFICACAO = nullptr, *DescricaoIdentificacao = nullptr,
            *ORIGEM = nullptr, *DescricaoOrigem = nullptr, *UTILIZACAO = nullptr, *DescricaoUtilizacao = nullptr,
            *CSTPIS = nullptr, *DATAFINALAPROVEITAMENTO = nullptr, *DATAAPROVEITAMENTOBANCO = nullptr,
            *CSTCOFINS = nullptr, *TIPOALTERACAO = nullptr, *DataInicialBanco = nullptr, *DataFinalBanco = nullptr,
            *ValorOpBanco = nullptr, *ValorBsBanco = nullptr, *Contactb = nullptr,
            *DataFinalAProveitamentoAnterior = nullptr, *BaseCalculoApropriado = nullptr,
            *BaseCalculoAApropiar = nullptr, *ValorOperacaoApropriado = nullptr, *ValorOperacaoAApropriar = nullptr;
    TMapCdsVisual();
    // The current row's end of use, credit dates or values differ from their stored copies.
    bool Alterada() const;
};

class TVexaIncluirAlterarRegraApropriacaoCredito {
public:
    enum TTipoProcesso { tpInclusao = 0, tpAlteracao = 1 };
    static constexpr int Todos = 999;

    // The utility's parameters.
    struct TParams {
        QDate DataInicial;
        QDate DataFinal;
        QString CodigoBem;               // multiple-selection text; empty: all
        int CodigoEmpresa = 0;
        int CodigoEstab = 0;
        int TipoProcesso = tpInclusao;
        int Aproveitamento = 1;
        int TipoApuracao = 0;
        int Identificacao = 1;
        int Utilizacao = 1;
        int Origem = 0;
        QString CSTPIS;
        QString CSTCOFINS;
        int IncluirAproveitamento = 0;
        QDate DataFinalAProveitamento;
        int NovoAproveitamento = 1;
        QString ContaContabil;           // multiple-selection text; empty: none
        bool IgnorarDataFinalAProveitamento = false;
    };

    // The grid's fields are declared by the caller (the utility); the map is
    // bound to them here when not yet bound.
    TVexaIncluirAlterarRegraApropriacaoCredito(TnClientDataSet *cdsVisual, const TParams &params,
                                               TMapCdsVisual &mapVisual);
    ~TVexaIncluirAlterarRegraApropriacaoCredito();

    TnClientDataSet *CdsVisual() const { return FCdsVisual; }
    // The assets the last save changed (a rule written, an end of use or value
    // that differed from the stored one, a rule continued): code -> description.
    const QMap<qint64, QString> &ListaBensAlterados() const { return FLstBens; }

    // Fills the grid with the candidate rows.
    void ListarDadosCds();
    // The appropriated values of the selected rows, for the ends of use typed;
    // nothing in the database changes.
    void SimularCalculoSaldosApropriados(const TParams &params);
    // Saves the selected rows, all or nothing; raises "Erro ao gravar os bens: ..."
    void SalvarAlteracoes();
    // The checks of the grid's current row (raised on its column); the save
    // leaves out the one against the next rule's start.
    void ValidarData(bool comRegraPosterior = true);
    // The current row's value of the column copied into every row.
    void ReplicarFieldDateTime(TnField *campo);
    void ReplicarFieldDouble(TnField *campo);

private:
    struct TCursores;
    bool Inclusao() const { return FParans.TipoProcesso == tpInclusao; }
    bool Selecionada() const;
    void Replicar(TnField *campo);
    void CarregarEncargosAcumulados();
    void CarregarApropriadosAteFimUso();
    double BuscarValorEncargo(qint64 codigoBem, int seq, int tipo);
    QDate SugerirDataFinalCredito(qint64 codigoBem, const QDate &inicio, int tipo);
    void InserirConfiguracaoDACON(double valorEncargo, bool continuacao);
    void InserirDataFinalAProveitamento(const QVariant &valor);
    void SalvarLinha();
    void SimularLinha();

    TParams FParans;
    TnClientDataSet *FCdsVisual;
    TMapCdsVisual &FMapVisual;
    QString FFiltroBem;
    QMap<qint64, QString> FLstBens;
    QList<qint64> FLstBemSeqExcluido;
    std::unique_ptr<TCursores> FCursores;
    QHash<qint64, double> FTaxaFiscal;
};
