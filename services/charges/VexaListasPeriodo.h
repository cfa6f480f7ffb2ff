#pragma once
// Rows of the period lists that the grid queries show: the assets active at a
// date with their three books, the purchase documents of those assets, and the
// charges of a month per ledger account, cost centre or physical location.
// Filled by TVexaServicos (VexaListasPeriodo.cpp), read only.

#include <QDate>
#include <QString>
#include <QtGlobal>

// One allocation that holds an asset active at the end of the date. Values are the
// allocation's: its quantity and fiscal value less the write-offs up to the
// date, its part of the corporate and fair-value books' values as the ledgers
// value it (VexaValorLivroAlocacao, the configurations in force) less what the
// write-offs took of it, the month's charges and the charges accumulated up
// to the date per book, the books' charges as the ledgers take them (signed:
// write-offs and transfers out subtract).
struct TBemAtivoPeriodo {
    qint64 CodigoBemContaContabil = 0;
    qint64 CodigoBem = 0;
    int CodigoEstab = 0;
    QString Descricao;
    qint64 NumeroBem = 0;
    int Adicao = 0;
    QDate DataAquisicao;
    double Quantidade = 0;
    double Valor = 0;
    double ValorSocietario = 0;
    double ValorJusto = 0;
    qint64 ContaCtb = 0;
    // 0: none.
    qint64 CodigoCentroCusto = 0;
    qint64 CodigoLocalFisico = 0;
    QString NumeroChapeira;
    double EncargoFiscalMes = 0;
    double EncargoSocietarioMes = 0;
    double EncargoJustoMes = 0;
    double EncargoFiscal = 0;
    double EncargoSocietario = 0;
    double EncargoJusto = 0;
    // The rate of the fiscal configuration in force (0 without one).
    double PercentualEncargo = 0;
    // The asset's situation (PATBEM.SITUACAO); of an allocation its write-offs
    // emptied by the date, the one its last write-off gives (SituacaoDaBaixa).
    int Situacao = 0;
};

// The situation a write-off kind (TIPOBAIXA) leaves its asset in: a loss 1, a
// sale 2, a return 7.
int SituacaoDaBaixa(int tipoBaixa);

// A purchase document of an asset.
struct TDocumentoBemAtivo {
    qint64 CodigoBem = 0;
    qint64 NumeroNF = 0;
    QString NomePessoa;
};

// The charges of a month of one cost centre, location or account; with the
// accounts related, one row per entry and ledger account.
struct TEncargoAlocacao {
    // Classification of the entry in its chart.
    QString Classif;
    qint64 CodigoAlocacao = 0;
    double Valor = 0;
    // Accounts related only.
    qint64 ContaCtb = 0;
    QString DescrisaoConta;
    // The entry's own description.
    QString Descrisao;
    // 2: analytic.
    int Tipo = 2;
};
