#pragma once
// Database fixture: every test gets a clean database of its own on the engine of
// the environment (VexaTestAmbiente.h), cheaply.
//
//   class MeuTeste : public VexaTest::TesteBanco {
//   protected:
//       VexaTest::TModeloBanco Modelo() const override { return {"esquema-1", &CriarEsquema}; }
//   };
//   TEST_F(MeuTeste, Algo) { Nutildb::ExecutarSQLDireto(...); }   // nDMConexao() is this test's database
//
// - Modelo(): the content every database starts with (schema, demo data). Criar
//   runs once per run into a template, with nDMConexao() on the template; Chave
//   names the template (the identity of the test program and of its Vexa
//   libraries is added, so a rebuild gives a new template). Default: empty.
// - SQLite: the template is a file in the temporary folder, built under a file
//   lock by the first test process that needs it; each test copies it.
// - PostgreSQL (VEXA_TEST_DB="postgres:..."): the template is a database built
//   under an advisory lock. A test takes a clone of it from a pool (renaming it;
//   a clone of its own when the pool is empty) and has the server clone one more
//   for the pool while it runs; at the end the server drops its database while
//   the next test starts (statements sent without waiting). The run's cleanup
//   (LimparBancosDaExecucao) drops what the pool holds.
// - TesteCatalogo / ModeloCatalogo(): the tables of the catalogue the test
//   program has loaded (the framework's own, and those a test declares with
//   VEXA_CATALOGO, see Ncatalogo.h), created from their description; the rows a
//   model needs are its own function's.
// - The database is the test's own: transaction tests open, commit and roll back
//   freely; NovaConexao() gives a second session on the same database (e.g. for
//   concurrency tests, used from another thread with TornarAtualNestaThread).

#include "TnDMConexao.h"

#include <QString>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

namespace VexaTest {

struct TModeloBanco {
    QString Chave;
    std::function<void(TnDMConexao &)> Criar;
};

class TesteBanco : public ::testing::Test {
protected:
    virtual TModeloBanco Modelo() const { return {QStringLiteral("vazio"), nullptr}; }

    void SetUp() override;
    void TearDown() override;

    // This test's connection (also nDMConexao()).
    TnDMConexao &Conexao() { return *FConexao; }
    bool EhPostgreSQL() const;
    // Setting text of this test's database.
    const QString &Configuracao() const { return FConfiguracao; }
    std::unique_ptr<TnDMConexao> NovaConexao() const;

private:
    QString FConfiguracao;
    QString FBancoClone;      // PostgreSQL database to drop
    std::unique_ptr<TnDMConexao> FConexao;
};

// The tables of the catalogue loaded in this program, then `linhas`. The
// contributions loaded are part of the template's name.
TModeloBanco ModeloCatalogo(const QString &chave = QStringLiteral("catalogo"),
                            std::function<void(TnDMConexao &)> linhas = nullptr);

class TesteCatalogo : public TesteBanco {
protected:
    TModeloBanco Modelo() const override { return ModeloCatalogo(); }
};

// Runs the statements on the SQLite file in another process (the sqlite3
// program), which opens the database and closes it as any other program would;
// gives what it printed, trimmed. Raises EnErro when it cannot run or fails.
QString SqliteEmOutroProcesso(const QString &arquivo, const QString &sql);

// PostgreSQL: once the tests have run (the run's cleanup, vexa-test-limpeza),
// waits for the statements they sent without waiting and drops the pool's
// databases left. Nothing on SQLite.
void LimparBancosDaExecucao();

} // namespace VexaTest
