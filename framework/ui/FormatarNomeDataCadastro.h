#pragma once
// Who wrote the form's row and when: "Cadastrado por <user> em dd/mm/yyyy
// hh:mm", from the row's user code and date-time fields (the user's login
// name; the code when the user no longer exists). Shown at the foot of the form
// (a TnFormModelo) and given back; empty when either field is empty.

#include <QString>

class QObject;
class TnField;

QString FormatarNomeDataCadastro(TnField *usuario, TnField *dataHora, QObject *form);
