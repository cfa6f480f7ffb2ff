#pragma once
// The module's resource strings, kept in one place. Texts with %s are filled by
// Formatar with the arguments in order.

#include <QString>
#include <QStringList>

namespace Kxconsts {

QString VexaSCancelamentoSelecaoEmpresa();
QString VexaSValidarData();
QString VexaSEmpresaNaoUsaLocalFisico();
QString VexaSFaltaConfigLocalFisico();
QString VexaSValidarPrimDigClassificacao();      // %s: group
QString LanzaSValidarPrimDigClassificacao();     // %s: group
QString VexaSFormatoMascGrupoInvalido();         // %s: group
QString LanzaSFormatoMascGrupoInvalido();        // %s: group
QString LanzaSDefLimitesEmpNaoConfigurada();     // %s: company code, %s: company name
QString LanzaSDefLimitesDatasForaintervalo();    // %s: company code, %s: company name

// Replaces each %s of the text by the next argument; "%%" gives "%". A missing
// argument leaves an empty text; extra arguments are ignored.
QString Formatar(const QString &modelo, const QStringList &argumentos);

} // namespace Kxconsts
