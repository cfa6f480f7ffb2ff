/*
 * Builds one depreciation configuration row of an asset through the TnInsertPat setters and writes
 * it on ExecSQL. The three getters read from Gravado, so they return what was written, not what
 * was set, and they have a meaning only after ExecSQL.
 */
#pragma once
// The depreciation configurations' row writer (PATCFGBEM); ExecSQL gives the
// new CODIGOCFGBEM (growing, so a later configuration has a higher code) and
// the getters read back the row just written.

#include "TnInsertPat.h"

#include <QString>

class InsertPatCFGBem : public TnInsertPat
{
public:
    explicit InsertPatCFGBem(TnDMConexao *conexao = nullptr)
        : TnInsertPat(QStringLiteral("PATCFGBEM"), QStringLiteral("CODIGOCFGBEM"), QStringLiteral("GEN_CODIGOCFGBEM"),
                      conexao)
    {
    }

    void SetCodigoEmpresa(int v) { Valor("CODIGOEMPRESA", v); }
    void SetCodigoBem(qint64 v) { Valor("CODIGOBEM", v); }
    void SetTipoDepreciacao(int v) { Valor("TIPODEPRECIACAO", v); }
    void SetTipoConfiguracao(int v) { Valor("TIPOCONFIGURACAO", v); }
    void SetDataInicial(const QDate &v) { Data("DATAINICIAL", v); }
    void SetDataFinal(const QDate &v) { Data("DATAFINAL", v); }
    // Money columns (corporate, residual and accumulated values) go through Dinheiro. The
    // percentage, useful life and production units go through Valor.
    void SetValorSocietario(double v) { Dinheiro("VALORSOCIETARIO", v); }
    void SetValorResidual(double v) { Dinheiro("VALORRESIDUAL", v); }
    void SetPercentualEncargo(double v) { Valor("PERCENTUALENCARGO", v); }
    void SetVidaUtil(int v) { Valor("VIDAUTIL", v); }
    void SetProducaoMensalUnidades(double v) { Valor("PRODUCAOMENSALUNIDADES", v); }
    void SetProducaoTotalUnidades(double v) { Valor("PRODUCAOTOTALUNIDADES", v); }
    void SetEncargoAcumulado(double v) { Dinheiro("ENCARGOACUMULADO", v); }
    // This takes a QVariant so that a caller can pass a null and leave the charge account empty,
    // as an asset without charges needs.
    void SetContaCtbEncargo(const QVariant &v) { Valor("CONTACTBENCARGO", v); }

    qint64 GetCODIGOCFGBEM() const { return Gravado(QStringLiteral("CODIGOCFGBEM")).toLongLong(); }
    // Returns the percentage as stored by the base, read back after the write rather than kept
    // from the setter.
    double GetPercentualEncargo() const { return Gravado(QStringLiteral("PERCENTUALENCARGO")).toDouble(); }
    QDate GetDataInicial() const { return Gravado(QStringLiteral("DATAINICIAL")).toDate(); }
};
