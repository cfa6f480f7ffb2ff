#pragma once
// The allocations' row writer (PATBEMCONTACONTABIL); ExecSQL gives the new
// CODIGOBEMCONTACONTABIL. A cost centre or location of 0 is NULL.

#include "TnInsertPat.h"

#include <QString>

class InsertPatBemContaContabil : public TnInsertPat
{
public:
    explicit InsertPatBemContaContabil(TnDMConexao *conexao = nullptr)
        : TnInsertPat(QStringLiteral("PATBEMCONTACONTABIL"), QStringLiteral("CODIGOBEMCONTACONTABIL"),
                      QStringLiteral("GEN_CODIGOBEMCONTACONTABIL"), conexao)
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
    void SetQuantidade(double v) { Valor("QUANTIDADE", v); }
    void SetValor(double v) { Dinheiro("VALOR", v); }
    void SetValorSocietario(double v) { Dinheiro("VALORSOCIETARIO", v); }
    void SetCodigoOrigem(qint64 v) { Valor("CODIGOORIGEM", v); }

    qint64 GetCODIGOBEMCONTACONTABIL() const { return Gravado(QStringLiteral("CODIGOBEMCONTACONTABIL")).toLongLong(); }
};
