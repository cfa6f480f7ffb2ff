#pragma once
// The item ledger ("razão") of the older item model: for every branch and every
// code of one dimension (ledger account, cost centre or physical location), the
// balance before the period, the movements of the period and the balance at its
// end, once for the items' values (origin 1) and once for their accumulated
// charges (origin 2), as lines of nClientDataSet; on request a breakdown of each
// code by ledger account (cdsRelacConta).
//
// Abstract: the ledgers by account, cost centre and location give the dimension
// (key column, tables, statements, code descriptions, their own filter). Nothing
// here writes to the database.
//
// Every amount is gathered by the ledger account of the item behind it: a line
// is the sum of its accounts' amounts and the breakdown lists those amounts, so
// each section's breakdown adds up to its lines. A charge row counts on the end
// of the days it charges, or on its item's write-off when that comes first;
// what a change of allocation, a transfer or a write-off takes along is what
// counted before it, so a period may end on any day and its closing is the next
// period's opening.

#include "TnAcaoMenu.h"
#include "Nutil.h"
#include "TnDMPowerParamGrid.h"

#include <QDate>
#include <QHash>
#include <QMap>
#include <QSet>

#include <optional>
#include <tuple>
#include <vector>

class TnField;

class TVexaDPGerarRazao : public TnDMPowerParamGrid {
    Q_OBJECT
public:
    ~TVexaDPGerarRazao() override;

    // Line types.
    enum TTipoLinha {
        tlCabecalho = -1,
        tlFilial = 0,
        tlSaldoAnterior = 1,
        tlAcrescimo = 2,
        tlEntradaTransf = 3,
        tlBaixa = 4,
        tlSaidaTransf = 5,
        tlEncargo = 7,
        tlBaixaEncargo = 8,
        tlSaldoAtual = 10
    };
    enum TOrigem { toValores = 1, toEncargos = 2 };

    // The panel's values every ledger reads.
    struct TParams {
        qint64 pCodigoEmpresa = 0;
        QDate pDataInicial, pDataFinal;
        QString pCodigoEstab;
        // The dimension's selection (pContaCtb, pCentroCusto, pLocalFisico).
        QString pDimensao;
        QString pRelacConta = QStringLiteral("0");
    };

    void ValidarDado() override;
    void Executar() override;

    int CodigoEmpresa() const { return FCodigoEmpresa; }
    const QDate &DataInicial() const { return FDataInicial; }
    const QDate &DataFinal() const { return FDataFinal; }

    // Monthly groups of the charges of a period: consecutive rows (in date order)
    // add up while the month number stays the same, the year not compared; each
    // group dated at its last date. Sums in 4-decimal fixed point.
    struct TLinhaData {
        QDate Data;
        double Valor = 0;
    };
    static std::vector<TLinhaData> AgruparPorMes(const std::vector<TLinhaData> &linhas);

protected:
    // What the three ledgers differ in.
    struct TDimensao {
        // The panel's and menu action's caption.
        QString Caption;
        // The dimension parameter: alias without its "p" ("ContaCtb") and
        // dictionary entry, which is also its lookup's column.
        QString Parametro, Dicionario;
        // The breakdown switch pRelacConta is offered.
        bool RelacConta = false;
        // The texts of the line types ("Saldo Anterior=1;...").
        QString ListaTipos;
        // The menu action (no right of its own).
        TnAcaoMenu Acao;
    };
    // The line types' texts of the cost-centre and location ledgers.
    static const QString ListaTiposBase;
    TVexaDPGerarRazao(const TDimensao &dimensao, QObject *parent);

    // ---- Hooks --------------------------------------------------------------------
    // The key column ("CONTACTB", "CODIGOCENTROCUSTO", "CODIGOLOCALFISICO").
    virtual QString GetCampoChave() const = 0;
    // The dimension's charge table.
    virtual QString GetTabelaEnc() const = 0;
    // The allocation table that carries the key column (empty: the item table).
    virtual QString GetTabelaAlocacao() const { return QString(); }
    // The chart of the dimension: table, description, classification and type columns.
    struct TPlano {
        QString Tabela, Descricao, Classificacao, Tipo;
    };
    virtual TPlano GetPlano() const = 0;
    // Item values per (branch, code, the item's ledger account) up to
    // :pDataInicial (the reference date); write-offs likewise with the
    // written-off value and a ceiling (empty: none).
    virtual QString GetSqlTotal() const = 0;
    virtual QString GetSqlTotalBaixas() const = 0;
    // The value movements of a section of the given type (2, 3, 4, 5) per day and
    // ledger account of the items: date, the day's sum, account and optionally
    // the ceiling "VALORTOTPAT". Values :pCodigoEmpresa, :pCodigoEstab,
    // :pDataInicial, :pDataFinal, :pCodigo.
    virtual QString GetSqlMovimento(int tipo) const = 0;
    // The allocation history of a branch whose changes are transfers (empty:
    // none): item, code, date, value, the item's accumulated charge and account,
    // for the items with rows in the period also the rows in force the day
    // before it, in item and date order.
    virtual QString GetSqlHistorico() const { return QString(); }
    // The code a charge row (alias C) dated before the period counts under in
    // the opening (an SQL term that may read :pDataInicial; null: none).
    virtual QString GetCodigoEncAnterior() const { return QStringLiteral("C.") + GetCampoChave(); }
    // The accumulated charges of the items of a code (:pCodigoEmpresa,
    // :pCodigoEstab, :pCodigo; the engine keeps the code's share of each, see
    // ParteDoAcumulado), one row per item, write-off and successor: item,
    // its accumulated charge, write-off date, successor, its accumulated charge
    // and date, the date of the item's row (the engine keeps those up to the
    // date), the item's account.
    virtual QString GetSqlEncAcum() const = 0;
    // The codes of the allocation in force on the write-off date of each item
    // written off in the period (:pCodigoEmpresa, :pDataInicial, :pDataFinal):
    // item, code. Empty: the dimension has no allocation (the account ledger).
    virtual QString GetSqlAlocacaoBaixa() const { return QString(); }
    // The dimension's condition (the engine's branch condition already set).
    virtual void OrganizarFiltros();
    // Charge transfers between accounts and branches are shown (account ledger).
    virtual bool TransfereEncargo() const { return false; }
    // The charge that items moved to successors in the period carried (empty:
    // none): branch, code, date, charges, line type, the item's account, the
    // item and its accumulated charge (the engine adds the code's share of it at
    // the date), an exit (5) from each code of each item written off by
    // transfer, an entry (3) into each code of its successors' first
    // allocation. Values :pCodigoEmpresa, :pDataInicial, :pDataFinal.
    virtual QString GetSqlTransfEncargoSucessores() const { return QString(); }
    // After the run (the account ledger lays its grid out).
    virtual void DepoisGerar() {}

    // The branch condition on P.CODIGOESTAB, the dimension's condition.
    QString FCodigoEstab;
    QString FFiltroChave;
    bool FRelacConta = false;
    TParams FParams;

private:
    static TnDeclaracaoProcesso Declaracao(TParams &p, const TDimensao &dimensao);

    // Amounts by the ledger account of the items behind them (the breakdown's
    // accounts); a line's amount is their sum.
    using TPorConta = QMap<qint64, Nutil::Currency>;
    // A line of a section: date, type, amount per account.
    struct TLinha {
        QDate Data;
        int Tipo = 0;
        TPorConta Valores;
    };
    struct TSecao {
        TPorConta Anterior, Atual;
    };
    struct TTransfEncargo {
        qint64 Estab = 0, Conta = 0, EstabDestino = 0, ContaDestino = 0, Item = 0;
        QDate Data;
        double Valor = 0;
    };
    // Totals of the allocation history of a branch: (code, date) -> amount per account.
    using TTotaisHistorico = QMap<std::pair<qint64, QDate>, TPorConta>;
    // (branch, code) -> date -> amount per account.
    using TPorData = QHash<std::pair<int, qint64>, QMap<QDate, TPorConta>>;

    void LimparClients();
    void GerarTotais(int tipo);
    void LerDadosDaExecucao();
    void LerBaixasEncargo(const QVariantMap &valores);
    QVariantMap ValoresSecao() const;
    std::vector<TLinha> Movimentos(int tipo);
    void CarregarHistorico();
    void GravarRegistros(const QDate &data, int tipo, double valor);
    void GravarLinhas(const std::vector<TLinha> &linhas);
    QString Descricao(int campo);
    std::vector<TLinha> Encargos();
    TPorConta GetTotalEncAcum(const QDate &data) const;
    Nutil::Currency ParteDoAcumulado(qint64 item, qint64 codigo, const QDate &data, const Nutil::Currency &valor) const;
    void GravarRegistrosRelacConta(qint64 conta, double valor, const QDate &data, int origem, int tipo);
    static QString DataEncargo(const QString &a);
    QString PegarDescrConta(qint64 conta);

    const bool FTemRelacConta;
    const QString FListaTipos;
    int FCodigoEmpresa = 0;
    QDate FDataInicial, FDataFinal;
    // The section being built.
    int FCodigoEstabAtual = 0;
    qint64 FCodigoAtual = 0;
    int FOrigem = toValores;
    // (branch, code) -> opening and closing values, in branch and code order.
    QMap<std::pair<int, qint64>, TSecao> FSecoes;
    // Read once per run: the transfers carrying charge to another account or branch.
    std::vector<TTransfEncargo> FTransf;
    // The charge moved to successors: exits and entries by branch and code.
    struct TTransfSucessor {
        qint64 Estab = 0, Codigo = 0;
        QDate Data;
        int Tipo = tlSaidaTransf;
        TPorConta Valores;
    };
    std::vector<TTransfSucessor> FTransfSucessores;
    // (branch, code) -> charges before the period; the period's charges and the
    // charges written off, by date.
    QHash<std::pair<int, qint64>, TPorConta> FEncAnterior;
    TPorData FEncPeriodo, FEncBaixas;
    // The allocation history's transfer totals of one branch, values and charges.
    int FEstabHistorico = -1;
    TTotaisHistorico FSaidasHistorico, FEntradasHistorico, FSaidasEncHistorico, FEntradasEncHistorico;
    // The breakdown lines of the section being built: account, origin, line.
    std::vector<std::tuple<qint64, int, QDate, int, Nutil::Currency>> FRelac;
    // Code -> description, classification (empty when the code has none).
    QHash<qint64, std::optional<std::pair<QString, QString>>> FInformacoes;
    // Allocation level, read on first need in a run: the allocation rows of the
    // items that carry an accumulated charge, item -> date -> (code, value).
    mutable std::optional<QHash<qint64, QMap<QDate, std::vector<std::pair<qint64, double>>>>> FAlocacoesAcum;
    // Account -> description, kept between runs.
    QHash<qint64, QString> FInformacoesContaRelac;

    TnClientDataSet *cdsRelacConta = nullptr;
    TnField *fEstab, *fCodigo, *fDescricao, *fClassificacao, *fData, *fOrigem, *fTipo, *fValor;
};
