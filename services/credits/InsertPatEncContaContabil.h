/*
 * Writes one charge row of an asset through the TnInsertPatAlocacao base. It adds only setters for
 * the charge kind, the depreciation type and the configuration type, and reads back the generated
 * key.
 */
#pragma once
// The charges' row writer (PATENCCONTACONTABIL); ExecSQL gives the new
// CODIGOENCCONTACONTABIL.

#include "TnInsertPat.h"

#include <QString>

class InsertPatEncContaContabil : public TnInsertPatAlocacao
{
public:
    explicit InsertPatEncContaContabil(TnDMConexao *conexao = nullptr)
        : TnInsertPatAlocacao(QStringLiteral("PATENCCONTACONTABIL"), QStringLiteral("CODIGOENCCONTACONTABIL"),
                              QStringLiteral("GEN_CODIGOENCCONTACONTABIL"), conexao)
    {
    }

    void SetTipoEncargo(int v) { Valor("TIPOENCARGO", v); }
    void SetTipoDepreciacao(int v) { Valor("TIPODEPRECIACAO", v); }
    void SetTipoConfiguracao(int v) { Valor("TIPOCONFIGURACAO", v); }

    // This reads the stored key, so it is valid only after ExecSQL.
    qint64 GetCODIGOENCCONTACONTABIL() const { return Gravado(QStringLiteral("CODIGOENCCONTACONTABIL")).toLongLong(); }
};
