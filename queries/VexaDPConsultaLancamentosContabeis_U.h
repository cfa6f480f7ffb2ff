#pragma once
// The postings query: for a company, its branches and a range of months it lists,
// month by month and branch by branch, the journal entries the posting run stored,
// with the assets and templates behind each entry and its cost-centre lines; for
// a month with nothing stored, the entries the posting service would generate now
// (optionally only those whose templates use the chosen value rules). Totals of
// debits, credits and differences go to the widgets, or to the web client. The
// desktop shows the entries, their assets and their cost-centre lines in three
// read-only tabs, the last two following the current entry.

#include "Nfieldmapper_u.h"
#include "TnDMPowerParamTab.h"
#include "TnWidgetContainer.h"

#include <QDate>
#include <QHash>
#include <QJsonObject>
#include <QSet>
#include <memory>

class TnClientDataSet;
class TnProgresso;
class TVexaLancamento;

struct TMapperEstab : TnMapaCampos {
    TnField *CodigoEmpresa = nullptr, *CodigoEstab = nullptr;
    TMapperEstab();
};

struct TMapperPeriodo : TnMapaCampos {
    TnField *DataInicial = nullptr, *DataFinal = nullptr;
    TMapperPeriodo();
};

// A stored journal entry (LCTOCTB).
struct TMapperLancamento : TnMapaCampos {
    TnField *CodigoEmpresa = nullptr, *ChaveLctoCtb = nullptr, *TipoLancamento = nullptr, *CodigoEstab = nullptr,
            *DataLctoCtb = nullptr, *ContaCtbDeb = nullptr, *ContaCtbCred = nullptr, *ValorLctoCtb = nullptr,
            *CodigoHistCtb = nullptr, *ComplHist = nullptr;
    TMapperLancamento();
};

// An asset behind a stored entry, with its template's rule and nature.
struct TMapperRel : TnMapaCampos {
    TnField *CodigoEmpresa = nullptr, *Chavelctoctb = nullptr, *CodigoBem = nullptr, *ContaCtb = nullptr,
            *Seq = nullptr, *Valor = nullptr, *REGRAVALORLCTOCTB = nullptr, *NATUREZA = nullptr;
    TMapperRel();
};

class TVexaDPConsultaLancamentosContabeis : public TnDMPowerParamTab {
    Q_OBJECT
public:
    explicit TVexaDPConsultaLancamentosContabeis(QObject *parent = nullptr);
    ~TVexaDPConsultaLancamentosContabeis() override;

    struct TParams {
        // The first day of the first month and of the last month.
        QDate pPeriodoInicial, pPeriodoFinal;
        qint64 pCodigoEmpresa = 0;
        QString pCodigoEstab, pTipoLancamento, pFiltroRegras;
    };

    void AntesConfigurar(QObject *form) override;
    void DepoisConfigurar(QObject *form) override;
    void Executar() override;

    // The web client's totals of an entry (amounts in hundredths). The key is a
    // journal entry's code, or the running number of a generated entry of the
    // last execution; any other text is refused.
    QJsonObject GetValoresTotalizadoresCloudAjax(int qtdRegistros, int codigoEmpresa, int codigoEstab,
                                                 const QString &chave, double totalDeb, double totalCred,
                                                 double totalLcto);
    // The managerial total of a stored entry, "#,##0.00".
    static QString GetTotalGerencialLcto(int codigoEmpresa, qint64 chave);
    static double TotalGerencialLcto(int codigoEmpresa, qint64 chave);

    // The value-rule groups (1 Bem ... 8 Documento) a template rule belongs to.
    static bool RegraDoGrupo(int grupo, const QString &regra);
    // The template's rule and nature text ("Débito"/"Crédito"; empty when the
    // template was never read), cached for the execution.
    QString PegarRegraContabil(int codigoEmpresa, qint64 conta, int seq);
    QString PegarNaturezaRegra(int codigoEmpresa, qint64 conta, int seq);
    // The generated entry passes the rule filter.
    bool PodeIncluirLancamento(const TVexaLancamento &l);

    void AtualizaTotais();
    // Reads the chart of the company asked for into cdsContas.
    void CarregarContas();

    TnClientDataSet *cdsDados;
    TnClientDataSet *cdsLancamento;
    TnClientDataSet *cdsDadoBem;
    TnClientDataSet *cdsDadoGer;
    // The company's accounts, whose names the entries show.
    TnClientDataSet *cdsContas;
    TnWidgetContainer nWidgetContainerLayout1;

    // How often the posting service generated a month in the last execution.
    int GeracoesServico() const { return FGeracoesServico; }

private:
    TParams FParams;
    struct TRegra {
        QString Regra;
        int Natureza = 1;
    };
    void ProcessarEstabelecimento(int codigoEmpresa, int codigoEstab, TnClientDataSet &periodos);
    void CarregarPeloDataSet(TnClientDataSet &lctos, int codigoEmpresa, int codigoEstab, const QDate &inicio,
                             const QDate &fim);
    void CarregarPeloServico(int codigoEmpresa, int codigoEstab, const QDate &inicio);
    const TRegra &Regra(int codigoEmpresa, qint64 conta, int seq);
    void AtualizaTotal();
    void InformarTotalDiferenca();
    bool GetContabilizaItem(int codigoEmpresa);

    QHash<QString, TRegra> FDicRegras;
    bool FVerificarRegra = false;
    bool FIncluir[9] = {};
    int FInternalSeq = 1;
    int FQtdDeb = 0, FQtdCred = 0;
    double FTotalDeb = 0, FTotalCred = 0;
    double FTotalGeralDeb = 0, FTotalGeralCred = 0;
    // Running numbers of the generated entries of the last execution.
    QSet<qint64> FChavesGeradas;
    int FGeracoesServico = 0;
    // While an execution fills the datasets their scrolling updates nothing.
    bool FCarregando = false;
    bool FContabilizaItem = false;
    int FOldEmpresa = 0;
    std::unique_ptr<TnProgresso> FProgresso;
};
