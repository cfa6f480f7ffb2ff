/*
 * Fills one PATBEM row, one setter per column, through the TnInsertPat base's Valor, Data,
 * Dinheiro and Flag helpers, and writes it in ExecSQL. The class overrides ExecSQL only to fill
 * one default from the values already set. So the acquisition date has to be set before ExecSQL
 * runs, while the other setters can come in any order.
 */
#pragma once
// The asset register's row writer (PATBEM); ExecSQL gives the new CODIGOBEM.
// Without an incorporation date the acquisition date is taken; an empty
// number plate is NULL.

#include "TnInsertPat.h"

#include <QString>

class InsertPatBem : public TnInsertPat
{
public:
    explicit InsertPatBem(TnDMConexao *conexao = nullptr)
        : TnInsertPat(QStringLiteral("PATBEM"), QStringLiteral("CODIGOBEM"), QStringLiteral("GEN_CODIGOBEM"), conexao)
    {
    }

    void SetCodigoEmpresa(int v) { Valor("CODIGOEMPRESA", v); }
    void SetNumeroBem(qint64 v) { Valor("NUMEROBEM", v); }
    void SetAdicao(int v) { Valor("ADICAO", v); }
    void SetDataAquisicao(const QDate &v) { Data("DATAAQUISICAO", v); }
    void SetDataIncorporacao(const QDate &v) { Data("DATAINCORPORACAO", v); }
    void SetTipoPatrimonio(int v) { Valor("TIPOPATRIMONIO", v); }
    void SetQuantidade(double v) { Valor("QUANTIDADE", v); }
    void SetValor(double v) { Dinheiro("VALOR", v); }
    void SetCodigoGrupo(const QVariant &v) { Valor("CODIGOGRUPO", v); }
    void SetChaveLctoFisEnt(qint64 v) { Valor("CHAVELCTOFISENT", v); }
    void SetNumeroChapeira(const QString &v)
    {
        // The plate is trimmed before it is stored, so " A1 " is written as "A1". A blank or
        // whitespace-only plate becomes a null typed as a string rather than an empty string.
        Valor("NUMEROCHAPEIRA",
              v.trimmed().isEmpty() ? QVariant(QMetaType::fromType<QString>()) : QVariant(v.trimmed()));
    }
    void SetDataGarantia(const QDate &v) { Data("DATAGARANTIA", v); }
    void SetTipoLancamentoContabil(int v) { Valor("TIPOLANCAMENTOCONTABIL", v); }
    void SetDescrisao(const QString &v) { Valor("DESCRISAO", v); }
    void SetSituacao(int v) { Valor("SITUACAO", v); }
    void SetDataSituacao(const QDate &v) { Data("DATASITUACAO", v); }
    void SetBemAglutinado(int v) { Flag("BEMAGLUTINADO", v); }

    qint64 GetCODIGOBEM() const { return Gravado(QStringLiteral("CODIGOBEM")).toLongLong(); }
    qint64 ExecSQL();
};

inline qint64 InsertPatBem::ExecSQL()
{
    // This reads the value set so far, so SetDataAquisicao (or SetDataIncorporacao) must come
    // before ExecSQL. The acquisition date is copied as it stands, so if it was never set the
    // incorporation date stays null too.
    if (Atual(QStringLiteral("DATAINCORPORACAO")).isNull())
        Definir(QStringLiteral("DATAINCORPORACAO"), Atual(QStringLiteral("DATAAQUISICAO")));
    // The base write runs only after the default is in place, so the stored row already carries
    // it.
    return TnInsertPat::ExecSQL();
}
