#pragma once
// The database engine that tests run on, chosen by the environment:
// VEXA_TEST_DB unset or "sqlite" for SQLite, a PostgreSQL connection otherwise.

#include <QString>

namespace VexaTest {

enum class Motor { SQLite, PostgreSQL };

Motor MotorDoAmbiente();
// The PostgreSQL connection text of the environment (empty on SQLite).
QString ConexaoPostgreSQL();
// A folder private to this test process, removed at exit.
QString PastaTemporaria();

} // namespace VexaTest
