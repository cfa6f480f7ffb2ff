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

// The name of a row kind in a report's CSV: "Detalhe", "Titulo", "SubTitulo",
// "Mestre" or "Total".
QString NomeTipoLinha(TnTipoLinhaRelatorio tipo);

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

// A column's label in print and export: the captions of the grid bands above
// the field that name their columns (TnGridBandsItem::NomeiaColunas), then its
// own label, joined by " - " ("Fiscal - Residual"); its own label when no such
// band holds it.
QString Rotulo(const TnField *f);

// The visible fields of the dataset, in field order.
QStringList CamposVisiveis(TnClientDataSet *cds);

// CSV of the dataset's visible fields: their labels, then one line per row (in
// the dataset's order) with the texts shown; ";" between values; a value holding
// ';', '"' or a line break is quoted, its quotes doubled. A text field's value
// beginning with '=', '+', '-' or '@' gets a leading apostrophe, so that a
// spreadsheet shows it instead of running it; a text field's value made of
// digits only that begins with a zero or has more than 15 digits goes as ="..."
// (an asset tag "000001"), so that a spreadsheet keeps it as it is. Labels as
// Rotulo gives them. The cursor is kept.
QStringList LinhasCSV(TnClientDataSet *cds);
// The same of a report: its columns, then its dataset's rows in order (the
// report's texts). A report with row kinds (TipoLinha) or groups gets a first
// column "TipoRegistro" naming each row's kind (NomeTipoLinha) and, with groups,
// a second one, labelled as the group field, with each row's group; a filter on
// "Detalhe" gives the data rows. Such a report with total fields has its total
// lines among the rows, as printed ("Total" rows, a group's total with its
// group). Text values lose their leading and trailing blanks (indents and
// padding of the printed page).
QStringList LinhasCSV(const TnRelatorio &relatorio);

// Writes LinhasCSV in Windows-1252 with CR LF (".csv" appended when missing; the
// user's download folder in the web-executable mode) under a temporary name
// beside the file, then renames it, and gives the path written. Raises EnErro
// when the file cannot be written.
QString ExportarCSV(TnClientDataSet *cds, const QString &nomeArquivo);
QString ExportarCSV(const TnRelatorio &relatorio, const QString &nomeArquivo);

// The report's lines in print order: the dataset's rows with their kinds, a
// heading line opening each group, the group totals and the general total of
// the total fields. Columns without a total are empty on total lines.
QList<TnLinhaRelatorio> MontarLinhas(const TnRelatorio &relatorio);

// Prints the report to a PDF file, A4 (".pdf" appended when missing; the user's
// download folder in the web-executable mode), drawn in memory, written under a
// temporary name beside the file and renamed; gives the path written and, in
// `paginas`, the number of pages. Every page carries the title, "Página n de N",
// the company, the period and the column labels; the first one the parameters,
// the issue instant and the user; the summary follows the last line. Columns
// without a text on any line are left out. No figure, date or total is ever
// cut: each column is as wide as its widest text (measured with the font) and
// figures are aligned right; when the page is too narrow the text columns wrap,
// then the font steps down, then the page turns to landscape, then the text
// columns wrap further; when the columns still need more than the page's width
// they go on in bands, as a spreadsheet prints: each run of rows is printed on
// one page per band, the key columns (TnRelatorio::ColunasChave) repeated at the
// left of each. Raises EnErro when the file cannot be written. Needs a Qt GUI
// application object.
QString ImprimirPDF(const TnRelatorio &relatorio, const QString &arquivo, int *paginas = nullptr);
// Several reports in one file, one after the other, each from a new page in its
// own orientation; the pages numbered through the file. Raises EnErro without
// a report.
QString ImprimirPDF(const QList<TnRelatorio> &relatorios, const QString &arquivo, int *paginas = nullptr);

} // namespace Nrelatorio
