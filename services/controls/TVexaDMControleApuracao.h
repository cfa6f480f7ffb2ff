#pragma once
// The calculated periods of the item model (PERIODOAPURADOPAT, key company and
// first day). Every test of the item model whether a date lies in a calculated
// period goes through this control. Questions read the stored rows, so that they
// see the caller's open transaction.

#include <QDate>
#include <QString>

class TnClientDataSet;

class TVexaDMControleApuracao {
public:
    // flag true: a period holds the date; false: a period ends after it.
    bool ProcurarApuracao(int codigoEmpresa, const QDate &data, bool flag);
    // The first period ending after the date (on or after it when flag is true).
    bool CarregarPosterior(int codigoEmpresa, const QDate &data, bool flag);
    // A period meets the half-open range [data1, data2): first day before data2 and
    // last day on or after data1. A null date leaves that side open.
    bool TemAlgumaApuracao(int codigoEmpresa, const QDate &data1, const QDate &data2);
    // False when the date of the current row's field lies in a calculated period of
    // the row's company (CODIGOEMPRESA); true when flag is false or the date is empty.
    bool ValidarDataApuracao(const TnClientDataSet &dataSet, const QString &nomeCampo, bool flag);

    // Mode 3: deletes the periods with first day >= primeiro and last day <= ultimo;
    // mode 1: from primeiro on; mode 2: up to ultimo.
    void LimparApuracaoBD(int codigoEmpresa, const QDate &primeiro, const QDate &ultimo, int modo = 3);
    // Records [primeiro, ultimo], replacing the period with the same first day.
    void InserirPeriodoApuradoBD(int codigoEmpresa, const QDate &primeiro, const QDate &ultimo);

    // The period found by the last successful search.
    const QDate &DataInicial() const { return FDataInicial; }
    const QDate &DataFinal() const { return FDataFinal; }

    // Nothing is kept between questions: kept for the callers that ask for a reload.
    void Refresh() {}

private:
    bool Procurar(const QString &condicao, const QVariantMap &valores);

    QDate FDataInicial;
    QDate FDataFinal;
};

// The instance of the session's connection.
TVexaDMControleApuracao &ControleApuracao();
