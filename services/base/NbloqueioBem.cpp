#include "NbloqueioBem.h"

#include "EnErro.h"
#include "EnErroBanco.h"
#include "NutilSQL.h"
#include "SqlExecucao.h"
#include "TnDMConexao.h"

#include <algorithm>

namespace NbloqueioBem {

namespace {

TBensBloqueados *GBensBloqueados = nullptr;

} // namespace

TBensBloqueados::TBensBloqueados(TnDMConexao &conexao, const std::vector<qint64> &codigos)
    : FConexao(&conexao), FAnterior(GBensBloqueados)
{
    BloquearBens(conexao, codigos);
    FBens.insert(codigos.begin(), codigos.end());
    GBensBloqueados = this;
}

TBensBloqueados::~TBensBloqueados()
{
    GBensBloqueados = FAnterior;
}

bool TBensBloqueados::Contem(const TnDMConexao &conexao, qint64 codigo) const
{
    return (&conexao == FConexao && FBens.count(codigo) > 0) || (FAnterior && FAnterior->Contem(conexao, codigo));
}

void BloquearBens(TnDMConexao &conexao, const qint64 *codigos, int n)
{
    if (!conexao.EmTransacao())
        throw EnErro(QStringLiteral("Os bens só podem ser bloqueados dentro de uma transação."));
    if (n <= 0 || conexao.Dialeto().EhSQLite())
        return;
    std::vector<qint64> ordenados;
    for (const qint64 *c = codigos; c != codigos + n; ++c)
        if (!GBensBloqueados || !GBensBloqueados->Contem(conexao, *c))
            ordenados.push_back(*c);
    if (ordenados.empty())
        return;
    std::sort(ordenados.begin(), ordenados.end());
    ordenados.erase(std::unique(ordenados.begin(), ordenados.end()), ordenados.end());
    QString lista;
    for (const qint64 codigo : ordenados) {
        if (!lista.isEmpty())
            lista += QStringLiteral(", ");
        lista += Nutil::ValorParaSQL(QVariant(codigo), TTipoValorSQL::Inteiro);
    }
    // The rows are locked as the sorted result is produced: in code order.
    try {
        SqlExecucao::TComando(conexao, QStringLiteral("select CODIGOBEM from PATBEM where CODIGOBEM in (") + lista
                                           + QStringLiteral(") order by CODIGOBEM for update"))
            .Consultar({});
    } catch (const EnErroBanco &e) {
        if (e.CodigoNativo() != QLatin1String("55P03"))   // lock_not_available
            throw;
        const QString bens = ordenados.size() == 1 ? QStringLiteral("o bem %1").arg(ordenados.front())
                                                   : QStringLiteral("os bens de %1 a %2").arg(ordenados.front()).arg(ordenados.back());
        throw EnErro(QStringLiteral("Tempo de espera esgotado (%1 s): outra sessão está alterando %2.")
                         .arg(TnDMConexao::EsperaBloqueio())
                         .arg(bens));
    }
}

void BloquearBens(TnDMConexao &conexao, const std::vector<qint64> &codigos)
{
    BloquearBens(conexao, codigos.data(), int(codigos.size()));
}

void BloquearNumeracaoBens(TnDMConexao &conexao, int codigoEmpresa)
{
    if (!conexao.EmTransacao())
        throw EnErro(QStringLiteral("A numeração dos bens só pode ser bloqueada dentro de uma transação."));
    const QString sql = QStringLiteral("select CODIGOEMPRESA from CFGEMPRESAPAT where CODIGOEMPRESA = :E")
                        + (conexao.Dialeto().EhSQLite() ? QString() : QStringLiteral(" for update"));
    TResultadoSQL linhas;
    try {
        linhas = SqlExecucao::TComando(conexao, sql).Consultar({codigoEmpresa});
    } catch (const EnErroBanco &e) {
        if (e.CodigoNativo() != QLatin1String("55P03"))   // lock_not_available
            throw;
        throw EnErro(QStringLiteral("Tempo de espera esgotado (%1 s): outra sessão está numerando bens da empresa %2.")
                         .arg(TnDMConexao::EsperaBloqueio())
                         .arg(codigoEmpresa));
    }
    if (linhas.Linhas.isEmpty())
        throw EnErro(QStringLiteral("A empresa %1 não possui configuração do patrimônio.").arg(codigoEmpresa));
}

} // namespace NbloqueioBem
