#pragma once
// The general movement report ("Movimentação Geral"): for a period and one book,
// per asset allocation, how it entered or left the period (purchase, write-off,
// transfer out or in), its opening balance, acquisitions, write-offs, the
// period's depreciation and the closing balance; allocations with charges in the
// period but no movement are listed too. Two sections: fixed-asset accounts
// (TIPOMOV 1) and intangible accounts (TIPOMOV 2). It only reads. Every row
// foots: opening + acquisitions - write-offs - depreciation + the charges that
// left (ENCARGOSBAIXADOS) = closing; the rows of one allocation follow each
// other in date order (CalcularMovimento).
//
// Books: fiscal = TIPODEPRECIACAO 1 with TIPOCONFIGURACAO 1, corporate = other
// methods with TIPOCONFIGURACAO 1, fair value = other methods with 2. The assets
// of a book and their values are the ledgers' (VexaValorLivroAlocacao): those
// with a configuration of the book, and outside the fiscal book those posted
// the normal way that hold their fiscal figures there; each movement valued at
// the configuration in force on its day. A change of configuration in the
// period (a revaluation), which the ledgers list apart, goes into the opening
// of the allocation's first row after it (an allocation without movement: into
// its opening), so that each row foots with the movements and the closing the
// ledgers hold. Balances and charges are an allocation's (its rows, its value
// less what partial write-offs took of it), each listed whatever its twins at
// the same place do; the charges are stored by place (branch, account, cost
// centre and location), and where several allocations of an asset hold one
// place in the period they share its charges (RepartirEncargos).

#include "TnClientDataSet.h"
#include "TnDMPowerParam.h"

#include <QDate>
#include <QString>
#include <QVarLengthArray>
#include <algorithm>
#include <array>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <unordered_map>
#include <vector>

class TnClientDataSet;
namespace VexaEncargosAlocacao {
class TRepartidor;
}

namespace VexaMovimentacaoGeral
{

// A movement row as read.
struct TMapDados {
    int TIPOMOV = 1;
    qint64 CODIGOEMPRESA = 0, CODIGOBEM = 0, NUMEROBEM = 0, CODIGOESTAB = 0, CONTACTB = 0;
    QString DESCRICAOBEM, NUMEROCHAPEIRA, TIPO, DESCRCONTA;
    QDate DATAGARANTIA, DATA;
    QVariant TAXAENCARGO;
    // What the movement moved in the book: the allocation's value, on a
    // write-off the value written off.
    double VALOR = 0;
    // The allocation's cost centre and location (0: none).
    qint64 CODIGOCENTROCUSTO = 0, CODIGOLOCALFISICO = 0;
    // What the row's allocation held before the movement's day (its value less
    // what write-offs took of it before), and its whole value, in the book at
    // the configuration in force on that day.
    double VALORALOCACAO = 0;
    // The row's own allocation (CODIGOBEMCONTACONTABIL): a row's figures are
    // its allocation's.
    qint64 ALOCACAO = 0;
    double VALORCHEIO = 0;
};

// An allocation with charges in the period (VALOR: the value of its
// allocations in force, the fiscal book's value).
struct TMapDadosEncargos {
    int TIPOMOV = 1;
    qint64 CODIGOEMPRESA = 0, CODIGOESTAB = 0, CODIGOBEM = 0, CONTACTB = 0, NUMEROBEM = 0;
    QString DESCRICAOBEM, NUMEROCHAPEIRA, DESCRCONTA;
    QDate DATAGARANTIA;
    QVariant TAXAENCARGO;
    double VALOR = 0;
};

// An allocation's charges by the day they start (a month's, or a write-off's), in date order: a dozen a
// year, kept in one sorted block rather than a node each.
class TMesesEncargo
{
public:
    using TMes = std::pair<QDate, double>;
    // The month's sum, made 0 when the month is new.
    double &operator[](const QDate &data)
    {
        if (FMeses.empty())
            FMeses.reserve(12);
        auto it = lower_bound(data);
        if (it == FMeses.end() || it->first != data)
            it = FMeses.insert(it, {data, 0.0});
        return it->second;
    }
    std::vector<TMes>::const_iterator begin() const { return FMeses.begin(); }
    std::vector<TMes>::const_iterator end() const { return FMeses.end(); }
    // The first month on or after `data`.
    std::vector<TMes>::iterator lower_bound(const QDate &data)
    {
        return std::lower_bound(FMeses.begin(), FMeses.end(), data,
                                [](const TMes &m, const QDate &d) { return m.first < d; });
    }
    std::vector<TMes>::const_iterator lower_bound(const QDate &data) const
    {
        return std::lower_bound(FMeses.begin(), FMeses.end(), data,
                                [](const TMes &m, const QDate &d) { return m.first < d; });
    }
    // The sum of the days before `data`.
    double AntesDe(const QDate &data) const
    {
        double soma = 0;
        for (auto it = FMeses.begin(); it != FMeses.end() && it->first < data; ++it)
            soma += it->second;
        return soma;
    }
    // The sum of the day (0: none).
    double Do(const QDate &data) const
    {
        const auto it = lower_bound(data);
        return it != FMeses.end() && it->first == data ? it->second : 0.0;
    }
    // The sum of the days between the two dates, both included.
    double Entre(const QDate &inicio, const QDate &fim) const
    {
        double soma = 0;
        for (auto it = lower_bound(inicio); it != FMeses.end() && it->first <= fim; ++it)
            soma += it->second;
        return soma;
    }

private:
    std::vector<TMes> FMeses;
};

// The charges of an allocation in one book: what it had accumulated before the
// period (its charges and the balances brought in, less what left with
// write-offs and transfers), and within the period each month's charges, the
// balances brought in by day (transfer balances, opening balances) and those
// that left by day (written off with a loss, sale or return, or with a
// transfer).
struct TEncargosBem {
    double Anteriores = 0;
    TMesesEncargo Periodo;
    TMesesEncargo Entradas;
    TMesesEncargo Baixados;
    // Accumulated before `data` (data within or at the end of the period), what
    // left in the period aside.
    double AntesDe(const QDate &data) const;
    // Charges starting between the two dates, both included.
    double Entre(const QDate &inicio, const QDate &fim) const;
};

// The figures of a report row: opening + acquisitions - write-offs - depreciation
// + the charges that left = closing. EncargosBaixados: the charges that left the
// allocation with its write-offs and transfers, less those a transfer or an
// opening balance brought in.
struct TValores {
    double SaldoInicial = 0, Aquisicoes = 0, Baixas = 0, Depreciacao = 0, SaldoFinal = 0, EncargosBaixados = 0;
};

// The figures of a movement row (its values in the book) over its stretch of the
// period, `de` to `ate`: the rows of one allocation follow each other, each from
// the day after the one before (the period's start for the first) to its own
// date (the period's end for the last), so that each one's opening (the book
// value less the charges, `saldoInicial`) is the closing of the one before and
// each charge is on one row.
TValores CalcularMovimento(const TMapDados &linha, double saldoInicial, const TEncargosBem &encargos,
                           const QDate &de, const QDate &ate);
// The figures of an allocation without movement, given its book value.
TValores CalcularSemMovimento(double valorLivro, const TEncargosBem &encargos, const QDate &inicio, const QDate &fim);
// Whether the row's kind brings value in (a purchase, a transfer in).
bool EhAquisicao(const QString &tipo);

} // namespace VexaMovimentacaoGeral

class TVexaDPMovimentacaoGeral : public TnDMPowerParam
{
    Q_OBJECT
public:
    explicit TVexaDPMovimentacaoGeral(QObject *parent = nullptr);

    struct TParams {
        int pModelo = 1;
        // 0 fiscal, 1 corporate, 2 fair value.
        int pFormaDeprec = 0;
        QDate pDataInicial, pDataFinal;
        QString pCodigoEmpresa, pCodigoEstab, pContaCtbImo, pContaCtbInt;
        bool pListarTaxaEncargo = false;
        int pOrdem = 1;
    };

    void ValidarDado() override;
    void Executar() override;
    std::optional<TnRelatorio> Relatorio() override;

    // The book's condition on a table of configurations ("C.").
    QString CondicaoLivro(const QString &prefixo) const;
    // The movement select of both sections (the accounts of either) of the
    // company :E, each movement with its value in the book.
    QString GetSQLDados() const;

private:
    // An account of the chart (Existe false: not in it).
    struct TConta {
        bool Existe = false;
        QString DESCRCONTA;
        QVariant TAXAENCARGO;
    };
    // An allocation's branch, account, cost centre and location.
    using TDimensoes = std::array<qint64, 4>;
    // An allocation in force in the period: its code, dimensions (Dimensoes),
    // dates, value in the book (less what was written off before the period,
    // at the configuration in force at its end) and place (branch, account,
    // cost centre and location, as the charges are kept).
    struct TAlocacao {
        qint64 Codigo = 0;
        // Its origin, and the first allocation of its line at the place: an
        // allocation whose origin held the same place and was not left by a
        // transfer continues it (a part of it), and takes its movements and
        // charges with it. A transfer's allocations are lines of their own,
        // each with its row, so that a move onto a place the asset holds
        // neither opens with the other nor closes without it.
        qint64 Origem = 0, Linha = 0;
        TDimensoes Dimensoes{};
        QDate Inicio, Fim;
        double Valor = 0;
        TDimensoes Lugar{};
    };
    // A charge of the period at a place that several lines share: its kind,
    // the day it counts on for whose it is (VexaEncargosAlocacao), its value
    // as kept and the day the report counts it on.
    struct TEncargoGemeo {
        int Tipo = 0;
        QDate DiaDono;
        double Valor = 0;
        QDate Dia;
    };
    // An asset of the book: its configuration shown (the latest started by the
    // period's end, else the first), its description, its charges by place
    // and the places (company and dimensions) they were charged to.
    struct TBem {
        std::pair<QDate, qint64> Configuracao;   // start and code
        double Percentual = 0;
        bool TemPercentual = false;
        bool Cadastrado = false;   // in PATBEM
        qint64 NUMEROBEM = 0;
        QString DESCRICAOBEM, NUMEROCHAPEIRA;
        QDate DATAGARANTIA;
        std::map<TDimensoes, VexaMovimentacaoGeral::TEncargosBem> Encargos;
        // Company and dimensions charged in the period.
        QVarLengthArray<std::pair<qint64, TDimensoes>, 2> Alocacoes;
        // The allocations in force in the period.
        QVarLengthArray<TAlocacao, 2> Valores;
        // The places (Dimensoes) several lines of its allocations hold in the
        // period, with their charges of the period one by one.
        std::map<TDimensoes, std::vector<TEncargoGemeo>> Gemeos;
        // The charges of each line of allocations that shares its place with
        // another in the period (RepartirEncargos); the others take their place's.
        std::unordered_map<qint64, VexaMovimentacaoGeral::TEncargosBem> EncargosAlocacao;
        // The branches and accounts that several of its allocations in force
        // share with another cost centre or location.
        QVarLengthArray<std::pair<qint64, qint64>, 1> Partidos;
    };
    // An allocation's key: its branch and account, with its cost centre and
    // location only where the asset's allocations split that branch and account
    // (elsewhere 0).
    static TDimensoes Dimensoes(const TBem &bem, qint64 estab, qint64 conta, qint64 centro, qint64 local);
    // The charges of an allocation's line (its first allocation's code) at its place.
    static const VexaMovimentacaoGeral::TEncargosBem &EncargosDe(const TBem &bem, qint64 linha,
                                                                 const TDimensoes &lugar);
    // The line (TAlocacao::Linha) of an allocation, itself when not in force.
    static qint64 LinhaDe(const TBem &bem, qint64 alocacao);
    // Where several lines of allocations of an asset hold one place in the
    // period (two allocations moved onto it, one that left and one that came
    // back), whose its charges are is the lists' rule, day by day
    // (VexaEncargosAlocacao::TRepartidor::DoTrecho): each allocation holds at a
    // day's end its part of the place's balance, what leaves with a write-off
    // or a transfer goes with the allocation written off or left, so that each
    // closes with what the lists leave of it; a line takes the sum of its
    // allocations'.
    void RepartirEncargos(qint64 codigo, TBem &bem, const VexaEncargosAlocacao::TRepartidor &repartidor) const;
    // The same for the company's assets with such places.
    void RepartirEncargos();
    // The run's rows into cdsDados, being loaded.
    void Gerar();
    // The company's assets of the book and their charges (company FEmpresa).
    void LerConfiguracoes();
    void LerEncargos();
    // The company's assets of the book: a select of CODIGOBEM.
    QString SqlBensDoLivro() const;
    // A select given, outside the fiscal book, the company's book values as RAT
    // (VexaValorLivroAlocacao::SqlValores; of the assets `bens` selects).
    QString ComValoresLivro(const QString &select, const QString &bens = QString()) const;
    // The join and the value of what an allocation (alias) held in the book on
    // `data` (SQL text) before that day's movements: its value less what
    // write-offs took of it before, valued at the configuration in force on that
    // day (the join brings its values as RA + alias).
    QString JoinAbertura(const QString &alocacao, const QString &data) const;
    QString ValorAbertura(const QString &alocacao, const QString &data) const;
    // The allocation's whole value in the book on that day.
    QString ValorCheio(const QString &alocacao) const;
    // What write-offs took of each allocation (alias) before the period, as
    // WB + alias (ValorAbertura with no day).
    QString JoinBaixadoAntes(const QString &alocacao) const;
    // Whether a value is in a filter: 0 and 1 the sections' accounts
    // (pContaCtbImo, pContaCtbInt or "0"), 2 the branches.
    bool Incluido(int filtro, qint64 valor);
    // An account of the chart, looked up the first time.
    const TConta &Conta(qint64 empresa, qint64 conta);
    void Gravar(int tipomov, qint64 empresa, qint64 estab, qint64 bem, qint64 numero, const QString &chapeira,
                const QDate &garantia, const QString &descricao, qint64 conta, const QString &descrConta,
                const QVariant &taxa, const QDate &data, const VexaMovimentacaoGeral::TValores &v,
                const QVariant &totalizar, const TBem &cfg, bool primeira = false);
    TParams FParams;
    // The company being read.
    qint64 FEmpresa = 0;
    QString FContaCtbInt;
    TnClientDataSet *cdsDados = nullptr;
    TnClientDataSet *cdsSintetico = nullptr;
    std::unordered_map<qint64, TBem> FBens;
    // The chart's accounts by company and account, as they are met.
    std::map<std::pair<qint64, qint64>, TConta> FContas;
    // Whether a value is in a filter (the sections' accounts, the branches), as asked.
    std::unordered_map<qint64, bool> FIncluidos[3];
    // The row of cdsDados being written (each goes in as it is made) and the
    // position of each of its columns (enum TColunaDados of the unit).
    std::unique_ptr<TnLinhaCarga> FLinha;
    std::vector<int> FColunas;
};
