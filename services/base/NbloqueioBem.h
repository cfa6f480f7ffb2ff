#pragma once
// Serializes the writers of an asset's derived rows (charges, credits,
// movements): a service that deletes and rewrites rows regenerated from an asset
// first locks the asset's PATBEM row, so that two runs over the same asset (or a
// run beside an edit of the asset) follow one another instead of mixing their
// rows.
//
// The locks last until the connection's outermost transaction ends. Rows are
// locked in ascending code order, so two runs never wait on each other in a
// circle; a caller that locks in several calls (lot by lot) passes the lots in
// ascending order too.

#include "TResultadoSQL.h"

#include <QString>
#include <QtGlobal>
#include <unordered_set>
#include <vector>

class TnDMConexao;

namespace NbloqueioBem {

// Locks the PATBEM rows of `codigos` (any order, repeats allowed; codes with no
// asset are skipped). PostgreSQL: SELECT ... FOR UPDATE in code order, waiting
// at most the connection's lock wait time. SQLite: the write transaction already
// holds the database's single write lock (BEGIN IMMEDIATE), nothing more is
// needed. Raises EnErro without an open transaction, EnErroBanco when the wait
// ends in a timeout or a deadlock.
void BloquearBens(TnDMConexao &conexao, const qint64 *codigos, int n);
void BloquearBens(TnDMConexao &conexao, const std::vector<qint64> &codigos);

// The assets of a lot locked at once: the constructor locks `codigos` (as
// BloquearBens) and, while the object lives, BloquearBens on the same
// connection skips them, so that each row of the lot does not lock its asset
// again. Make it inside the bracket (transaction or savepoint) that holds the
// lot and let it end before that bracket does.
class TBensBloqueados {
public:
    TBensBloqueados(TnDMConexao &conexao, const std::vector<qint64> &codigos);
    ~TBensBloqueados();
    TBensBloqueados(const TBensBloqueados &) = delete;
    TBensBloqueados &operator=(const TBensBloqueados &) = delete;

    bool Contem(const TnDMConexao &conexao, qint64 codigo) const;

private:
    TnDMConexao *FConexao;
    std::unordered_set<qint64> FBens;
    TBensBloqueados *FAnterior;
};

// Locks the PATRIMONIOOBJCTB rows of the company's items `codigos` (any order,
// repeats allowed; codes with no item are skipped), after the company's charge
// lock: every item movement (write-off, transfer, merge and their
// cancellations) locks its items so, before the numbering lock. PostgreSQL:
// SELECT ... FOR UPDATE in code order, waiting at most the connection's lock
// wait time. SQLite: the write transaction already holds the database's single
// write lock. Raises EnErro without an open transaction or when the wait ends
// in a timeout, EnErroBanco when it ends in a deadlock.
void BloquearItens(TnDMConexao &conexao, int codigoEmpresa, const std::vector<qint64> &codigos);
// One item locked as BloquearItens locks it, its row read by the lock itself:
// `colunas` of PATRIMONIOOBJCTB (its select list); no row when it does not
// exist. SQLite: only the read.
TResultadoSQL LerItemBloqueado(TnDMConexao &conexao, int codigoEmpresa, qint64 codigo, const QString &colunas);

// Locks the numbering of a company's assets: whoever creates assets or
// additions with numbers of their own choosing (duplications, merges, splits)
// takes this lock before reading the next free numbers and holds it until the
// transaction ends, so that two such runs never hand out the same numbers. It
// takes the company's charge lock (BloquearEncargosEmpresa) first.
// PostgreSQL: SELECT ... FOR UPDATE of the company's CFGEMPRESAPAT row, waiting
// at most the connection's lock wait time. SQLite: the write transaction already
// holds the database's single write lock. Raises EnErro without an open
// transaction or when the company has no asset settings, EnErroBanco when the
// wait ends in a deadlock.
void BloquearNumeracaoBens(TnDMConexao &conexao, int codigoEmpresa);
// The same, then the item codes' own lock (that of TnDMSQLDataSet::ProximoCodigo
// on PATRIMONIOOBJCTB), in one statement: whoever then reads the next item code.
void BloquearNumeracaoItens(TnDMConexao &conexao, int codigoEmpresa);

// Locks the charges of a company: every run that writes charges (regenerations,
// configuration saves, movements and their cancellations, revaluations, credits
// that follow charges) and every run that posts them or clears their posting
// takes this lock first in its write transaction, before BloquearBens, the
// numbering lock and any lock of its own, and only then checks the posted
// periods; so a month is never posted from charges that change under the run,
// nor changed once it is posted. It lasts until the transaction ends; taking it
// again in the same transaction does not wait. PostgreSQL: a transaction
// advisory lock on the company, waiting at most the connection's lock wait time.
// SQLite: the write transaction already holds the database's single write lock.
// Raises EnErro without an open transaction or when the wait ends in a timeout,
// EnErroBanco when it ends in a deadlock.
void BloquearEncargosEmpresa(TnDMConexao &conexao, int codigoEmpresa);
// The same for the companies of the assets `codigos` (each company once, in
// code order), for a run that knows only its assets.
void BloquearEncargosDosBens(TnDMConexao &conexao, const std::vector<qint64> &codigos);

} // namespace NbloqueioBem
