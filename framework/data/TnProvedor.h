#pragma once
// The provider: writes the change log of a dataset to one table, keyed by the
// table's primary key, inside one transaction bracket, with statements prepared
// once per apply. Handlers see each change as a one-row delta. By default each
// row is written under a savepoint of its own; with GravarEmGrupos rows go in
// groups (see there).

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <exception>
#include <functional>
#include <map>

class EnErro;
class TnClientDataSet;

enum TnUpdateKind { ukModify, ukInsert, ukDelete };
// What to do with a row that failed: fail (the default: counts as an error), skip
// (counts as an error, the row stays in the change log), ignore (as if written),
// abort (stops and undoes the whole apply).
enum TnResolverResponse { rrFail, rrSkip, rrIgnore, rrAbort };

class TnProvedor {
public:
    TnProvedor();
    ~TnProvedor();

    QString Tabela;
    // ";"-separated key columns; empty: the table's primary key.
    QString ChavePrimaria;
    // Generator giving the key column's value of inserted rows that have none.
    QString Gerador;
    QString CampoGerador;
    // The handlers of a row neither read the rows this apply writes before it
    // nor keep anything that calling them twice would spoil. The rows are then
    // written in groups under one savepoint each, consecutive inserts by the
    // bulk insert (TnBulkInsert: COPY on PostgreSQL) at once (a group's
    // AfterUpdateRecord calls come once its inserts are written). A group that
    // fails is undone and written again row by row, each row under its own
    // savepoint and with its handlers called again, so that the failing row is
    // found and handled as without groups.
    bool GravarEmGrupos = false;
    // Called as a group starts and before a failed group is written again row by
    // row, so that a module puts back what its handlers counted for the rows
    // undone (a code counted in memory, say).
    std::function<void()> AoIniciarGrupo;
    std::function<void()> AntesDeRefazer;

    // Setting applied skips the provider's own statement for the row.
    std::function<void(TnClientDataSet *delta, TnUpdateKind kind, bool &applied)> BeforeUpdateRecord;
    std::function<void(TnClientDataSet *delta, TnUpdateKind kind)> AfterUpdateRecord;
    std::function<void(const EnErro &erro, TnClientDataSet *delta, TnUpdateKind kind, TnResolverResponse &resposta)>
        UpdateError;

    // Installs this provider as the dataset's way to apply its changes.
    void Ligar(TnClientDataSet *ds);
    // Writes the changes; gives the error count. Errors beyond maxErros (-1: no
    // limit) undo every write of the apply and leave the change log as it was;
    // otherwise the written rows leave the change log.
    int Aplicar(TnClientDataSet *ds, int maxErros);

    // For a handler that inserts a row of another table along with its own (an
    // item's header, say): while a group is written, the row is held and goes
    // with the group's inserts, by the bulk insert, before them; true then.
    // Outside a group nothing is done and false tells the handler to write the
    // row itself. A row refused there (a key taken meanwhile) undoes the group,
    // which is then written row by row.
    bool InserirComOGrupo(const QString &tabela, const QStringList &colunas, const QVariantList &valores);

    // Texts of the errors of the last apply, and the first error itself.
    const QStringList &Erros() const { return FErros; }
    std::exception_ptr PrimeiroErro() const { return FPrimeiroErro; }

private:
    QStringList ColunasDaTabela();
    // The rows handlers gave InserirComOGrupo, written (GravarDoGrupo) or dropped.
    void GravarDoGrupo();
    struct TLinhasDoGrupo {
        QStringList Colunas;
        QList<QVariantList> Linhas;
    };
    bool FEmGrupo = false;
    std::map<QString, TLinhasDoGrupo> FDoGrupo;
    QStringList FColunasTabela;
    QStringList FErros;
    std::exception_ptr FPrimeiroErro;
};

// The new value of a delta's column, or its stored value when there is no new one.
QVariant PegarValorDelta(TnClientDataSet *delta, const QString &coluna);
