#pragma once
// A statement prepared once and run many times: named parameters with declared
// types (a typed parameter binds null with its type), rows affected.
//
//   TnSQLDataSet q;
//   q.SetCommandText("insert into T (A, B) values (:pA, :pB)");
//   q.ParamByName("pB").DataType = ftFloat;    // may be bound null
//   q.Prepare();
//   q.Params(0).SetAsInteger(1); q.ParamByName("pB").Clear(); q.ExecSQL();

#include "TnField.h"

#include <QString>
#include <QVariant>
#include <memory>
#include <vector>

class TnClientDataSet;
class TnDMConexao;

class TnParametroSQL {
public:
    QString Name;                  // upper case
    TnFieldType DataType = ftUnknown;
    QVariant Value;

    void Clear() { Value = QVariant(); }
    bool IsNull() const { return Value.isNull(); }
    void SetValue(const QVariant &v) { Value = v; }
    void SetAsSmallInt(int v) { Tipar(ftSmallint); Value = qint64(v); }
    void SetAsInteger(int v) { Tipar(ftInteger); Value = qint64(v); }
    void SetAsLargeInt(qint64 v) { Tipar(ftLargeint); Value = v; }
    void SetAsFloat(double v) { Tipar(ftFloat); Value = v; }
    void SetAsCurrency(double v) { SetAsFloat(v); }
    void SetAsBCD(double v) { Tipar(ftBCD); Value = v; }
    void SetAsString(const QString &v) { Tipar(ftString); Value = v; }
    void SetAsDate(const QDate &v);
    void SetAsDateTime(const QDateTime &v);

private:
    void Tipar(TnFieldType t) { if (DataType == ftUnknown) DataType = t; }
};

class TnSQLDataSet {
public:
    // The connection of the session when none is given (read at Prepare).
    explicit TnSQLDataSet(TnDMConexao *conexao = nullptr);
    TnSQLDataSet(const TnSQLDataSet &) = delete;
    TnSQLDataSet &operator=(const TnSQLDataSet &) = delete;
    ~TnSQLDataSet();

    void SetConexao(TnDMConexao *conexao);
    // A new text unprepares and lists its parameters (without values or types).
    void SetCommandText(const QString &sql);
    const QString &CommandText() const { return FSQL; }

    void Prepare();
    void UnPrepare();
    bool Prepared() const;

    int ParamCount() const { return int(FParams.size()); }
    TnParametroSQL &Params(int i);
    const TnParametroSQL &Params(int i) const;
    // Case ignored; raises EnErro when absent.
    TnParametroSQL &ParamByName(const QString &nome);

    // Runs with the current values (preparing first when needed).
    qint64 ExecSQL();
    qint64 RowsAffected() const { return FLinhas; }
    // Runs a select: a new dataset that the caller owns (DestruirSQL).
    TnClientDataSet *Abrir();

private:
    struct TDados;
    TnDMConexao *FConexao;
    QString FSQL;
    std::vector<TnParametroSQL> FParams;
    std::unique_ptr<TDados> d;
    qint64 FLinhas = -1;
    QVariantList Valores() const;
};
