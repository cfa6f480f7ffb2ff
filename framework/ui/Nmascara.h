#pragma once
// Date and month/year editors: the masks "dd/mm/aaaa" and "mm/aaaa", the text
// they give read back as the fields and parameters take it (digits typed
// without separators included), and the calendar pop-up beside a date editor.

#include <QString>
#include <functional>

class QDate;
class QLineEdit;
class QWidget;

namespace Nmascara {

// "05092025" and "05/09/2025" give "05/09/2025"; "5/9/2025" is kept; the
// empty mask ("  /  /    ") gives "". Anything else is returned trimmed, for
// the field to refuse.
QString TextoData(const QString &digitado);
// "012019" and "01/2019" give "01/2019"; the empty mask gives "".
QString TextoMesAno(const QString &digitado);

// The mask of each kind on a line editor.
void AplicarMascaraData(QLineEdit *editor);
void AplicarMascaraMesAno(QLineEdit *editor);

// The editor with a calendar button to its right (no Tab stop, named
// "btnCalendario" + nome); the date picked is given to `escolhido` as
// "dd/mm/yyyy". Gives the row holding both; the editor is re-parented into it.
QWidget *ComCalendario(QLineEdit *editor, const QString &nome, std::function<void(const QString &)> escolhido);

} // namespace Nmascara
