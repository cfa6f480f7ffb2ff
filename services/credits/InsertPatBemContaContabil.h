/*
 * Writes one allocation row of an asset. The TnInsertPatAlocacao base handles every column not set
 * here. This class adds quantity, corporate value and origin code, and reads back the generated
 * key once the row is written.
 */
#pragma once
// The allocations' row writer (PATBEMCONTACONTABIL); ExecSQL gives the new
// CODIGOBEMCONTACONTABIL.

#include "TnInsertPat.h"

#include <QString>

class InsertPatBemContaContabil : public TnInsertPatAlocacao
{
public:
    explicit InsertPatBemContaContabil(TnDMConexao *conexao = nullptr)
        : TnInsertPatAlocacao(QStringLiteral("PATBEMCONTACONTABIL"), QStringLiteral("CODIGOBEMCONTACONTABIL"),
                              QStringLiteral("GEN_CODIGOBEMCONTACONTABIL"), conexao)
    {
    }

    void SetQuantidade(double v) { Valor("QUANTIDADE", v); }
    void SetValorSocietario(double v) { Dinheiro("VALORSOCIETARIO", v); }
    void SetCodigoOrigem(qint64 v) { Valor("CODIGOORIGEM", v); }

    // This reads the stored key, so it has a meaning only after ExecSQL.
    qint64 GetCODIGOBEMCONTACONTABIL() const { return Gravado(QStringLiteral("CODIGOBEMCONTACONTABIL")).toLongLong(); }
};
