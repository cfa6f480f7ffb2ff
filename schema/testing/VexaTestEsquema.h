#pragma once
// Databases with the schema for tests, built once per run into the fixture's
// template and copied (SQLite) or cloned (PostgreSQL) for each test:
//
//   class MeuTeste : public VexaTest::TesteEsquema {};          // schema, no rows
//   class OutroTeste : public VexaTest::TesteEsquemaDemo {};    // schema and demo data
//
// or, in a fixture of one's own, Modelo() { return VexaTest::ModeloEsquema(true); }.

#include "VexaTestBanco.h"

namespace VexaTest {

// The schema of the current version, with the demo data when asked.
TModeloBanco ModeloEsquema(bool comDemo = false);

class TesteEsquema : public TesteBanco {
protected:
    TModeloBanco Modelo() const override { return ModeloEsquema(false); }
};

class TesteEsquemaDemo : public TesteBanco {
protected:
    TModeloBanco Modelo() const override { return ModeloEsquema(true); }
};

} // namespace VexaTest
