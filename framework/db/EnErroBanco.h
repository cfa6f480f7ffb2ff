#pragma once
// An error reported by the database engine: the engine's text, its native code
// (SQLite extended result code, PostgreSQL SQLSTATE) and the statement.

#include "EnErro.h"

class EnErroBanco : public EnErro {
public:
    EnErroBanco(const QString &mensagem, const QString &codigoNativo, const QString &sql);
    ~EnErroBanco() override;

    const QString &CodigoNativo() const { return FCodigoNativo; }
    const QString &SQL() const { return FSQL; }

private:
    QString FCodigoNativo;
    QString FSQL;
};
