#pragma once
// Report output: a result dataset exported to CSV and a report (TnRelatorio)
// laid out into lines and printed to PDF, or exported to CSV.

#include <QList>
#include <QString>
#include <QStringList>

#include "TnRelatorio.h"

class TnClientDataSet;
class TnField;

// A line of a laid-out report.
struct TnLinhaRelatorio {
    TnTipoLinhaRelatorio Tipo = tlrDetalhe;
    // One text per column; a heading of a group has one text spanning the columns.
    QStringList Textos;
};

namespace Nrelatorio {

// Numeric fields are summed and aligned right.
bool Numerico(const TnField *f);
// A sum as shown on a total line: the field's display format, else two
// decimals for fractional fields.
QString TextoTotal(const TnField *f, double valor);

// A text that a spreadsheet would take for a formula (it begins with '=', '+',
// '-' or '@') with a leading apostrophe, so that it is shown instead of run;
// other texts as they are. For text values only: numbers and dates keep their
// format, negatives included.
QString NeutralizarFormula(const QString &texto);

// The visible fields of the dataset, in field order.
QStringList CamposVisiveis(TnClientDataSet *cds);

// CSV of the dataset's visible fields: their labels, then one line per row (in
// the dataset's order) with the texts shown; ";" between values; a value holding
// ';', '"' or a line break is quoted, its quotes doubled. A text field's value
// beginning with '=', '+', '-' or '@' gets a leading apostrophe, so that a
// spreadsheet shows it instead of running it. The cursor is kept.
QStringList LinhasCSV(TnClientDataSet *cds);
// The same of a report: its columns, then its dataset's rows.
QStringList LinhasCSV(const TnRelatorio &relatorio);

// Writes LinhasCSV in Windows-1252 with CR LF (".csv" appended when missing; the
// user's download folder in the web-executable mode) and gives the path written.
// Raises EnErro when the file cannot be written.
QString ExportarCSV(TnClientDataSet *cds, const QString &nomeArquivo);
QString ExportarCSV(const TnRelatorio &relatorio, const QString &nomeArquivo);

// The report's lines in print order: the dataset's rows with their kinds, a
// heading line opening each group, the group totals and the general total of
// the total fields. Columns without a total are empty on total lines.
QList<TnLinhaRelatorio> MontarLinhas(const TnRelatorio &relatorio);

// Prints the report to a PDF file (A4, landscape when the columns need it):
// title, parameters, column labels repeated on every page, the lines and the
// page numbers. Gives the number of pages; raises EnErro when the file cannot be
// written. Needs a Qt GUI application object.
int ImprimirPDF(const TnRelatorio &relatorio, const QString &arquivo);

} // namespace Nrelatorio
