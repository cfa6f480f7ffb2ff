/*
 * Builds the database error, keeping native code and statement beside the message.
 */
#include "EnErroBanco.h"

EnErroBanco::EnErroBanco(const QString &mensagem, const QString &codigoNativo, const QString &sql)
    : EnErro(mensagem), FCodigoNativo(codigoNativo), FSQL(sql)
{
}

EnErroBanco::~EnErroBanco() = default;
