#pragma once
// The files a process form writes from its results: the name proposed for
// them (the report's title and its period), the save dialog's filter from the
// "Descrição|*.ext|..." form a parameter declares, and the writing itself,
// through a new file beside the chosen one that takes the chosen name only
// once it is whole.

#include <QString>
#include <QStringList>

class TnDMPowerParam;
struct TnRelatorio;

namespace NarquivoRelatorio {

// The report's title as the process gives it.
QString TituloRelatorio(const TnDMPowerParam &dm);
// The title, then the period its first and last dates give ("01-2026 a
// 03-2026"; a single date alone), with the extension; characters a file name
// cannot hold become "-".
QString NomeSugerido(const TnDMPowerParam &dm, const QString &extensao);
// "Filter=Arquivo Texto(*.txt)|*.txt|Todos|*.*" as a Qt dialog filter:
// "Arquivo Texto(*.txt);;Todos (*.*)". A text without "|" is taken as it is.
QString FiltroDialogo(const QString &filtro);

// Writes the PDF of the report or the CSV lines to the chosen file; gives the
// file's name.
QString GravarPDF(const TnRelatorio &relatorio, const QString &arquivo);
QString GravarCSV(const QStringList &linhas, const QString &arquivo);

} // namespace NarquivoRelatorio
