#pragma once
// Creation and upgrade of a database. VERSAOESQUEMA keeps one row per version
// applied. A new database gets the current description at once; an existing one
// takes the numbered steps above its version, each in its own transaction, so
// that an upgrade keeps every row it finds.

#include <QList>
#include <functional>

class TnDMConexao;

namespace NesquemaAtualizacao {

// A numbered step: brings a database of the previous version to this one.
struct TPasso {
    int Versao;
    std::function<void(TnDMConexao &)> Aplicar;
};
// The steps of this program, in ascending order (version 1 is the creation).
const QList<TPasso> &Passos();

// The version this program creates and upgrades to.
int VersaoAtual();
// The version of the database: 0 when it holds none of the schema's tables.
// Raises EnErro when it holds tables of the schema but no version.
int VersaoDoBanco(TnDMConexao &conexao);

// The check of every program but vexa-db create when it opens a database: raises
// EnErro for a database without the schema (naming vexa-db create), of a later
// version than this program's (naming both), or of an earlier one (naming
// vexa-db upgrade).
void VerificarVersao(TnDMConexao &conexao);
// The desktop's conversion at start: an earlier version is upgraded (as
// Atualizar); a database without the schema or of a later version is refused as
// by VerificarVersao. Gives the number of versions applied.
int Converter(TnDMConexao &conexao);

// Creates every table, index, view and generator in one transaction. Raises EnErro
// when the database already holds any table of the schema.
void Criar(TnDMConexao &conexao);
// Creates an empty database, or applies the steps above its version. Gives the
// number of versions applied (0: already current). Raises EnErro for a database of
// a later version than this program's.
int Atualizar(TnDMConexao &conexao);
// The same with the given steps (in ascending order). A step that fails rolls back
// alone: the versions before it stay applied.
int Atualizar(TnDMConexao &conexao, const QList<TPasso> &passos);

// Sets every generator to the greatest key of its column, after rows were written
// with explicit keys.
void AjustarGeradores(TnDMConexao &conexao);

} // namespace NesquemaAtualizacao
