#pragma once
// DDL of the schema description for each engine. Pure functions, which only build
// statement texts from the description, but for Criar, which runs them.

#include "Nesquema.h"

class TnDMConexao;

namespace NesquemaDDL {

// The engine's declared type of a logical type.
QString TipoSQL(const Nesquema::TTipo &tipo, Nesquema::TMotor motor);
// A column default as a SQL constant of the column's type.
QString PadraoSQL(const Nesquema::TColuna &coluna);

// CREATE TABLE with its primary key, unique constraints and declared references.
QString CriarTabela(const Nesquema::TTabela &tabela, Nesquema::TMotor motor);
// CREATE INDEX of each secondary index of the table.
QStringList CriarIndices(const Nesquema::TTabela &tabela);
QString CriarVisao(const Nesquema::TVisao &visao);
// PostgreSQL: the CREATE SEQUENCE. SQLite keeps generators as rows of GERADOR, which are
// data, not DDL: empty text.
QString CriarGerador(const Nesquema::TGerador &gerador, Nesquema::TMotor motor);

// Tables in an order in which every referenced table comes before the tables that
// reference it (catalogue order otherwise).
QList<const Nesquema::TTabela *> OrdemCriacao(const Nesquema::TCatalogo &catalogo, Nesquema::TMotor motor);

// Every statement that creates the catalogue on an empty database: tables, indexes,
// views, sequences.
QStringList ScriptCriacao(const Nesquema::TCatalogo &catalogo, Nesquema::TMotor motor);

// Creates the catalogue on an empty database (inside the caller's transaction,
// if any): the script of the connection's engine and, on SQLite, the
// generators' rows of GERADOR.
void Criar(TnDMConexao &conexao, const Nesquema::TCatalogo &catalogo);

} // namespace NesquemaDDL
