#pragma once
// The merges' row writer (PATAGLUTINACAO): one row per source asset;
// ExecSQL gives the new CODIGOAGLUTINACAO.

#include "TnInsertPat.h"

#include <QString>

class InsertPatAglutinacao : public TnInsertPat
{
public:
    explicit InsertPatAglutinacao(TnDMConexao *conexao = nullptr)
        : TnInsertPat(QStringLiteral("PATAGLUTINACAO"), QStringLiteral("CODIGOAGLUTINACAO"),
                      QStringLiteral("GEN_CODIGOAGLUTINACAO"), conexao)
    {
    }

    void SetCodigoBem(qint64 v) { Valor("CODIGOBEM", v); }
    void SetCodigoBemAglutinado(qint64 v) { Valor("CODIGOBEMAGLUTINADO", v); }
    void SetDataAglutinacao(const QDate &v) { Data("DATAAGLUTINACAO", v); }

    qint64 GetCODIGOAGLUTINACAO() const { return Gravado(QStringLiteral("CODIGOAGLUTINACAO")).toLongLong(); }
};
