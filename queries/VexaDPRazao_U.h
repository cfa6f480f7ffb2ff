#pragma once
// The asset ledger ("razão"): for one company, a period and one book (fiscal,
// corporate or fair value), per branch and per entry of one allocation
// dimension (ledger account, cost centre or physical location), the opening
// balance, the movements of the period and the closing balance of the assets'
// values ("Valores Normais") and of their charges ("Encargos"), as title, group
// and account detail lines of nClientDataSet (the lines: VexaRazaoLinhas.h).
// Its report is its grid. Outside the fiscal book each day is valued at the
// book's configuration in force on it, and a new configuration in the period is
// a line of its own ("Reavaliação no Período").
//
// Abstract: the dimension comes from the five template operations of the
// concrete ledgers. Nothing here writes to the database.

#include "TnDMPowerParamGrid.h"
#include "VexaRazaoConsts_U.h"

#include <QDate>
#include <QHash>

#include "VexaRazaoLinhas.h"

#include <vector>

class TVexaDPRazao : public TnDMPowerParamGrid {
    Q_OBJECT
public:
    ~TVexaDPRazao() override;

    // ---- Template operations ------------------------------------------------------
    // The dimension's table and its type, description and classification columns.
    virtual QString GetTabelaPlano() const = 0;
    virtual QString GetCampoTipoPlano() const = 0;
    virtual QString GetCampoDescricaoPlano() const = 0;
    virtual QString GetCampoClassificacaoPlano() const = 0;
    // The dimension's column, in the plan table and in the allocation, transfer
    // and charge tables.
    virtual QString GetCodigoLocal() const = 0;

    struct TParams {
        qint64 pCodigoEmpresa = 0;
        QDate pDataInicial, pDataFinal;
        QString pCodigoEstab, pParamTabela;
        int pTipoEncargo = 0;
        QString pListarSomenteSaldos = QStringLiteral("0");
        QString pRelacionarConta = QStringLiteral("0");
    };

    void ValidarDado() override;
    void Executar() override;
    // The ledger's title: its panel's caption without the menu's verb
    // ("Razão por Conta Contábil").
    QString TituloRelatorio() const override;
    // The grid's columns, each row of the kind its TipoRegistro names.
    std::optional<TnRelatorio> Relatorio() override;

    VexaRazaoConsts::TTipoDepreciacao TipoDepreciacao() const { return FTipoDepreciacao; }
    int TipoConfiguracao() const { return FTipoConfiguracao; }

    // The statements (exposed for the tests and the benchmark) and the values
    // they bind (Valores).
    QString GetSQLSaldos() const;
    QString GetSQLAcrescimos() const;
    QString GetSQLBaixas() const;
    QString GetSQLBaixasAglutinacao() const;
    QString GetSQLTransfSaidas() const;
    QString GetSQLEntradaTransf() const;
    QString GetSQLReavaliacoes() const;
    QString GetSQLEncargos() const;
    QVariantMap Valores() const;

protected:
    // What the concrete ledgers' panels differ in.
    struct TPainel {
        QString Caption;
        // pCodigoEmpresa's caption (empty: none).
        QString CaptionEmpresa;
        // Dictionary of pParamTabela.
        QString DicionarioTabela;
        QString DicaDataFinal;
        QString DicaTipoEncargo;
        // The account ledger's hidden pListarSomenteSaldos, else pRelacionarConta.
        bool SomenteSaldos = false;
        // The menu entry's order in "40 Consultas\30 Razão".
        int Ordem = 0;
    };
    TVexaDPRazao(const TPainel &painel, QObject *parent);

    TParams FParams;
    // Account detail lines under the group lines; balances only.
    bool FDetalharConta = false;
    bool FGerarSomenteSaldos = false;

private:
    static TnDeclaracaoProcesso Declaracao(TParams &p, const TPainel &painel);

    QString PegarJoinPlano(const QString &alias) const;
    QString PegarCamposPlano() const;
    QString PrimeiraCfg(const QString &alias) const;
    QString JoinLivro(const QStringList &datas, const QString &bens = QString()) const;
    QString LivroEmVigor(const QString &data) const;
    QString ValorLivro(const QString &r = QStringLiteral("RAT")) const;
    QString ValorLivroDe(const QString &v, const QString &q, const QString &r = QStringLiteral("RAT")) const;
    QString FiltroParamTabelaParaAlias(const QString &alias) const;
    QString FiltroEstab(const QString &alias) const;
    QString Livro() const;

    // A statement's rows, read before the descriptions they need are looked up
    // on the same connection.
    struct TLinhaLida;
    std::vector<TLinhaLida> Ler(const QString &sql) const;
    std::vector<TLinhaLida> LerEncargos() const;
    void GerarSaldos(VexaRazao::TMontadorRazao &m, const std::vector<TLinhaLida> &encargos) const;
    void GerarValoresNormais(VexaRazao::TMontadorRazao &m) const;
    void GerarEncargos(VexaRazao::TMontadorRazao &m, const std::vector<TLinhaLida> &encargos) const;

    QString GetApelidoEstab(qint64 estab);
    QString GetDescricaoConta(qint64 conta);
    QString BuscaDadosContaCTB(qint64 conta);

    struct TLinhaLida {
        VexaRazao::TMapValores Valores;
        int TipoEncargo = 0;
    };

    VexaRazaoConsts::TTipoDepreciacao FTipoDepreciacao = VexaRazaoConsts::tdFiscal;
    int FTipoConfiguracao = 1;
    QString FCodigoEstab, FParamTabela;
    // Read once per run.
    QHash<qint64, QString> FApelidos;
    QHash<qint64, QString> FContas;
    bool FContasLidas = false;
};
