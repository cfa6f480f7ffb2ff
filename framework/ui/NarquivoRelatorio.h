#pragma once
// The files a process form writes from its results: the name proposed for
// them (the report's title and its period) and the save dialog's filter from
// the "Descrição|*.ext|..." form a parameter declares. Nrelatorio writes them.

#include <QString>
#include <QStringList>

class TnDMPowerParam;

namespace NarquivoRelatorio {

// The title, then the period of its pDataInicial and pDataFinal (or
// pPeriodoInicial and pPeriodoFinal) parameters, wherever the panel places
// them ("01-02-2026 a 28-02-2026", "01-2026 a 03-2026"; a single date alone);
// a panel without them gives its first and last visible dates. With the
// extension; characters a file name cannot hold become "-".
QString NomeSugerido(const TnDMPowerParam &dm, const QString &extensao);
// "Filter=Arquivo Texto(*.txt)|*.txt|Todos|*.*" as a Qt dialog filter:
// "Arquivo Texto(*.txt);;Todos (*.*)". A text without "|" is taken as it is.
QString FiltroDialogo(const QString &filtro);

} // namespace NarquivoRelatorio
