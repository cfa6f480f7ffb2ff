/*
 * Reads the test database engine from VEXA_TEST_DB and keeps one temporary folder per process.
 */
#include "VexaTestAmbiente.h"

#include <QTemporaryDir>
#include <memory>

namespace VexaTest {

Motor MotorDoAmbiente()
{
    const QString v = qEnvironmentVariable("VEXA_TEST_DB").trimmed();
    // Case and surrounding spaces are ignored, so " SQLite " also selects SQLite; any other text
    // counts as PostgreSQL.
    if (v.isEmpty() || v.compare(QLatin1String("sqlite"), Qt::CaseInsensitive) == 0)
        return Motor::SQLite;
    return Motor::PostgreSQL;
}

QString ConexaoPostgreSQL()
{
    return MotorDoAmbiente() == Motor::PostgreSQL ? qEnvironmentVariable("VEXA_TEST_DB").trimmed() : QString();
}

QString PastaTemporaria()
{
    // Made on the first call and kept until exit, so every call returns the same folder.
    static std::unique_ptr<QTemporaryDir> dir(new QTemporaryDir());
    return dir->path();
}

} // namespace VexaTest
