#pragma once
// The lines of the three posting files: the journal text file, the Vandra
// journal file and the Siare journal file. Shared by the asset model's
// destinations and the item model's postings, which write the same journal
// layout.

#include "VexaLancamento.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

namespace NarquivoLancamento {

// ---- Journal text file ------------------------------------------------------------
// "1234.50": two decimals, "." whatever the regional settings, no thousands.
QString ValorPonto(double valor);
// The entry line: branch, ddmmyyyy, debit, credit, value, history, "complement"
// joined by ", " (a '"' of the complement doubled).
QString LinhaDiario(int codigoEstab, const QDate &data, double contaDeb, double contaCred, double valor,
                    double codigoHist, const QString &complemento);
// A cost-centre line: "XX; D, 12, 100.00" ("C" credit, "D" debit, nothing else).
QString LinhaRateioDiario(int natureza, double centroCusto, double valor);
// The entry line followed by its cost-centre lines.
QStringList LinhasDiario(const TVexaLancamento &l);
// Under the job executor the file name gets "_" + company + "_" + branch + "_" +
// ddmmyyyyhhmmss before every ".txt" (any case) of its last component.
QString NomeArquivoExecutorJobs(const QString &nome, int codigoEmpresa, int codigoEstab, const QDateTime &agora);

// ---- Vandra journal file ----------------------------------------------------------
// Twenty fields, each followed by ";".
QString LinhaVandra(const TVexaLancamento &l);

// ---- Siare journal file -----------------------------------------------------------
struct TDadosSiare {
    QString CodigoEmpresaSiare;
    QString TipoDocumento;
    QString NumeroDocumento;   // digits; empty when not given
};
// One record of 372 characters between double quotes. Texts are cut to their
// width; a number that does not fit raises EnErro naming the field.
//   lado 'C' or 'D'; classificacao: the account's classification (digits are
//   kept); centroCusto: the cost-centre text (empty for "000"); contador: the
//   record's number in the file.
QString RegistroSiare(const TDadosSiare &dados, const TVexaLancamento &l, QChar lado, const QString &classificacao,
                      const QString &centroCusto, int contador);

} // namespace NarquivoLancamento
