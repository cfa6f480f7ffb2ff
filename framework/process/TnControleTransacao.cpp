/*
 * Numbers each company's accounting transactions in turn: the journal's largest number is read
 * once per company, then each call adds one in memory.
 */
#include "TnControleTransacao.h"

#include "EnErro.h"
#include "Nutildb.h"

void TnControleTransacao::SetCodigoEmpresa(qint64 codigoEmpresa)
{
    if (codigoEmpresa != FCodigoEmpresa)
        FLido = false;
    FCodigoEmpresa = codigoEmpresa;
}

qint64 TnControleTransacao::PegarProximo()
{
    if (FCodigoEmpresa <= 0)
        throw EnErro(QStringLiteral("Número de transação contábil: empresa não informada."));
    if (!FLido) {
        const TResultadoSQL r = Nutildb::ConsultarSQL(
            QStringLiteral("SELECT MAX(TRANSCTB) FROM LCTOCTB WHERE CODIGOEMPRESA = :EMPRESA"), {FCodigoEmpresa});
        // No row, or a null maximum from an empty journal, gives 0, so the first number is 1.
        FUltimo = r.Linhas.isEmpty() ? 0 : r.Linhas.at(0).at(0).toLongLong();
        FLido = true;
    }
    return ++FUltimo;
}
