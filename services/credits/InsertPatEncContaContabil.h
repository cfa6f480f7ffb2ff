#pragma once
// The charges' row writer (PATENCCONTACONTABIL); ExecSQL gives the new
// CODIGOENCCONTACONTABIL. A cost centre or location of 0 is NULL.

#include "TnInsertPat.h"

#include <QString>

class InsertPatEncContaContabil : public TnInsertPat
{
public:
    explicit InsertPatEncContaContabil(TnDMConexao *conexao = nullptr)
        : TnInsertPat(QStringLiteral("PATENCCONTACONTABIL"), QStringLiteral("CODIGOENCCONTACONTABIL"),
                      QStringLiteral("GEN_CODIGOENCCONTACONTABIL"), conexao)
    {
    }

    void SetCodigoEmpresa(int v) { Valor("CODIGOEMPRESA", v); }
    void SetCodigoBem(qint64 v) { Valor("CODIGOBEM", v); }
    void SetCodigoEstab(int v) { Valor("CODIGOESTAB", v); }
    void SetContaCtb(qint64 v) { Valor("CONTACTB", v); }
    void SetCodigoCentroCusto(qint64 v)
    {
        Valor("CODIGOCENTROCUSTO", v != 0 ? QVariant(v) : QVariant(QMetaType::fromType<qint64>()));
    }
    void SetCodigoLocalFisico(qint64 v)
    {
        Valor("CODIGOLOCALFISICO", v != 0 ? QVariant(v) : QVariant(QMetaType::fromType<qint64>()));
    }
    void SetDataInicial(const QDate &v) { Data("DATAINICIAL", v); }
    void SetDataFinal(const QDate &v) { Data("DATAFINAL", v); }
    void SetValor(double v) { Dinheiro("VALOR", v); }
    void SetTipoEncargo(int v) { Valor("TIPOENCARGO", v); }
    void SetTipoDepreciacao(int v) { Valor("TIPODEPRECIACAO", v); }
    void SetTipoConfiguracao(int v) { Valor("TIPOCONFIGURACAO", v); }

    qint64 GetCODIGOENCCONTACONTABIL() const { return Gravado(QStringLiteral("CODIGOENCCONTACONTABIL")).toLongLong(); }
};
