#pragma once
// The posted periods of the asset model (PATPERIODOCONTABILIZADO) of one company.
// Every question reads the stored rows (a handful per company), so that it sees
// the caller's open transaction and its roll-back.
//
// Branch 0 stands for the whole company: a question with branch 0 looks at every
// branch, and a change with branch 0 touches every branch. A period stored for
// branch 0 counts for every branch. A period may span several months.

#include <QDate>
#include <QList>
#include <functional>

class TnControleContabilizacaoPat {
public:
    struct TPeriodo {
        int CodigoEstab = 0;
        QDate DataInicial;
        QDate DataFinal;
    };

    void SetCodigoEmpresa(int codigoEmpresa);
    int CodigoEmpresa() const { return FCodigoEmpresa; }
    // Nothing is kept between questions: kept for the callers that ask for a reload.
    void Atualizar() {}

    // A period of the branch ends on or after the date (a period holding the date
    // counts). A null date asks for any period.
    bool PossuiContabilizacaoAposData(int codigoEstab, const QDate &data) const;
    // A period of the branch holds the date.
    bool PeriodoContabilizado(int codigoEstab, const QDate &data) const;
    // The latest last day of the branch's periods; a null date when none.
    QDate DataUltimaContabilizacao(int codigoEstab) const;

    // Records [dataInicial, dataFinal] as posted for the branch, replacing the
    // periods it overlaps, with the logged-in user and the current time.
    void InserirContabilizacaoPeriodo(int codigoEstab, const QDate &dataInicial, const QDate &dataFinal);
    // Clears [dataInicial, dataFinal] (a null date leaves that side open): periods
    // inside are deleted, periods overlapping a side are trimmed, a period holding
    // the whole range is split in two. User and time of the rows are kept.
    void ExcluirContabilizacoesPeriodo(int codigoEstab, const QDate &dataInicial, const QDate &dataFinal);

    // The company's periods, by first day and branch.
    QList<TPeriodo> Periodos() const;

    // Called inside the bracket of InserirContabilizacaoPeriodo with the company and
    // the period's last day (the charge services keep the fully-depreciated flags
    // following what is posted).
    using TAoInserir = std::function<void(int codigoEmpresa, const QDate &dataFinal)>;
    static void SetAoInserirContabilizacao(TAoInserir evento);

private:
    void ExigirEmpresa() const;
    bool DoEstab(const TPeriodo &p, int codigoEstab) const;

    int FCodigoEmpresa = -1;
};

// The instance of the session's connection.
TnControleContabilizacaoPat &ControleContabilizacaoPat();
