#pragma once
// A database error on demand, for tests of what a run undoes when a statement
// fails halfway:
//
//   VexaTest::FalharEscrita("TABELACTBPAT", "insert", "new.CODIGOESTAB = 2");
//
// makes every insert into TABELACTBPAT of a row of branch 2 fail with
// "falha simulada", on either engine.

#include <QString>

namespace VexaTest {

// `evento`: "insert", "update" or "delete"; `condicao` reads the row as new.X
// (insert, update) or old.X (delete).
void FalharEscrita(const QString &tabela, const QString &evento, const QString &condicao);

} // namespace VexaTest
