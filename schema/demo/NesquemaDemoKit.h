#pragma once
// What a demo step uses: bound inserts checked against the catalogue, values
// written shortly, the registration of the step.
//
//   namespace NesquemaDemo {
//   namespace {
//   // Revaluations of asset 26 (reads the assets' configurations).
//   void Reavaliacoes(TnDMConexao &c)
//   {
//       TInsercao(c, "PATREAVALIACAO", {"CODIGOREAVALIACAO", "CODIGOCFGBEM", "DATA"}).L({1, 116, AMD(2024, 8, 1)});
//   }
//   VEXA_PASSO_DEMO(Reavaliacoes, 1950);
//   } // namespace
//   } // namespace NesquemaDemo
//
// Steps run in order of their keys (today's are spaced by 100: a new step takes
// a key after every step whose rows it reads or updates), in one transaction,
// then the generators move past the keys.

#include "NesquemaDemo.h"

#include <QDate>
#include <QList>
#include <QStringList>
#include <QVariant>
#include <memory>

namespace Nesquema
{
struct TColuna;
struct TTabela;
} // namespace Nesquema
namespace SqlExecucao
{
class TComando;
}

namespace NesquemaDemo
{

inline const QVariant N; // NULL

// A date written year first (the test kit's D is day first).
inline QDate AMD(int a, int m, int d)
{
    return QDate(a, m, d);
}

inline QVariant T(const char *texto)
{
    return QVariant(QString::fromUtf8(texto));
}

constexpr int E = CodigoEmpresa;

// Inserts rows of one table with bound values. Table and column names are checked
// against the schema description; decimals are rounded to their scale.
class TInsercao
{
public:
    TInsercao(TnDMConexao &conexao, const char *tabela, const QStringList &colunas);
    ~TInsercao();
    TInsercao &L(const QVariantList &valores);

private:
    const Nesquema::TTabela *FTabela = nullptr;
    QList<const Nesquema::TColuna *> FColunas;
    std::unique_ptr<SqlExecucao::TComando> FComando;
};

qint64 Contar(TnDMConexao &conexao, const QString &tabela);

class TRegistroPasso
{
public:
    TRegistroPasso(const char *nome, int ordem, void (*funcao)(TnDMConexao &));
};

} // namespace NesquemaDemo

#define VEXA_PASSO_DEMO(Nome, Ordem) static const NesquemaDemo::TRegistroPasso vexaPassoDemo_##Nome(#Nome, Ordem, &Nome)
