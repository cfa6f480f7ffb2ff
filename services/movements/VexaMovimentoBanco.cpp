/*
 * Holds the database steps the asset movements share. These load and lock the asset, read its
 * current allocations with what earlier write-offs took, number and delete operations, and check
 * that an operation's rows belong to the asset. They also test for a later revaluation, regenerate
 * charges and credits, and read integer parameters. Callers run these steps inside their own
 * transaction bracket.
 */
#include "VexaMovimentoBanco.h"

#include "ErroServico.h"
#include "NbloqueioBem.h"
#include "Nutildb.h"
#include "TVexaRegeracaoAdiada.h"
#include "TVexaServicos.h"
#include "TVexaServicosDACON.h"
#include "TnDMConexao.h"
#include "VexaLeituraEncargos.h"

using namespace VexaLeituraEncargos;

namespace VexaMovimentoBanco {

TBemMovimento CarregarBem(qint64 codigoBem, int codigoEmpresa)
{
    // Ownership is checked and the asset locked before its row is read.
    TVexaServicos::VerificaSeBemPertenceEmpresa(codigoBem, codigoEmpresa);
    NbloqueioBem::BloquearBens(nDMConexao(), std::vector<qint64>{codigoBem});
    const TResultadoSQL r = Nutildb::ConsultarSQL(
        QStringLiteral("select CODIGOEMPRESA, SITUACAO, DATAAQUISICAO from PATBEM where CODIGOBEM = :BEM"),
        QVariantList{codigoBem});
    TBemMovimento b;
    b.CodigoEmpresa = int(Inteiro(r.Linhas.at(0).at(0)));
    b.Situacao = int(Inteiro(r.Linhas.at(0).at(1)));
    b.DataAquisicao = Data(r.Linhas.at(0).at(2));
    return b;
}

bool SituacaoBaixada(int situacao)
{
    // Situations 1, 2, 3 and 7 count as written off; any other counts as active.
    return situacao == 1 || situacao == 2 || situacao == 3 || situacao == 7;
}

std::vector<TAlocacaoMovimento> AlocacoesAtuais(qint64 codigoBem)
{
    // Only current allocations (DATAFINAL null), in code order, which is the order a partial
    // write-off takes from. Each carries the sums of its write-off rows, or 0 when it has none.
    const TResultadoSQL r = Nutildb::ConsultarSQL(
        QStringLiteral("select A.CODIGOBEMCONTACONTABIL, A.DATAINICIAL, A.QUANTIDADE, A.VALOR, A.VALORSOCIETARIO, "
                       "(select coalesce(sum(B.QUANTIDADE), 0) from PATBAIXABEMCONTACONTABIL B "
                       "where B.CODIGOBEMCONTACONTABIL = A.CODIGOBEMCONTACONTABIL), "
                       "(select coalesce(sum(B.VALOR), 0) from PATBAIXABEMCONTACONTABIL B "
                       "where B.CODIGOBEMCONTACONTABIL = A.CODIGOBEMCONTACONTABIL), A.CONTACTB "
                       "from PATBEMCONTACONTABIL A where A.CODIGOBEM = :BEM and A.DATAFINAL is null "
                       "order by A.CODIGOBEMCONTACONTABIL"),
        QVariantList{codigoBem});
    std::vector<TAlocacaoMovimento> alocacoes;
    for (const QVariantList &l : r.Linhas) {
        TAlocacaoMovimento a;
        a.Codigo = Inteiro(l[0]);
        a.DataInicial = Data(l[1]);
        a.Quantidade = Numero(l[2]);
        a.Valor = Numero(l[3]);
        a.ValorSocietario = Numero(l[4]);
        a.QuantidadeBaixada = Numero(l[5]);
        a.ValorBaixado = Numero(l[6]);
        a.ContaCtb = Inteiro(l[7]);
        alocacoes.push_back(a);
    }
    return alocacoes;
}

qint64 NovaOperacao(const QDate &data)
{
    // The operation row carries only the date; the movement rows carry its number.
    const qint64 operacao = Nutildb::PegarProximaSequence(QStringLiteral("GEN_CODIGOCONTROLEOPERACAO"));
    Nutildb::ExecutarSQLDireto(QStringLiteral("insert into PATCONTROLEOPERACAO (CODIGOCONTROLEOPERACAO, DATAOPERACAO) "
                                              "values (:OPERACAO, :DATA)"),
                               {operacao, data});
    return operacao;
}

QDate VerificarOperacaoDoBem(const TResultadoSQL &linhas, qint64 codigoBem, const QString &recusa)
{
    // No rows refuses, and so does any row of another asset. The date returned comes from the last
    // row.
    bool doBem = !linhas.Linhas.isEmpty();
    QDate data;
    for (const QVariantList &l : linhas.Linhas) {
        doBem = doBem && Inteiro(l[0]) == codigoBem;
        data = Data(l[1]);
    }
    if (!doBem)
        throw ErroServico(recusa);
    // The company is read from the asset itself, so CarregarBem passes the ownership check and
    // locks the asset.
    const TResultadoSQL empresa =
        Nutildb::ConsultarSQL(QStringLiteral("select CODIGOEMPRESA from PATBEM where CODIGOBEM = :BEM"), {codigoBem});
    CarregarBem(codigoBem, int(Inteiro(empresa.Linhas.at(0).at(0))));
    return data;
}

bool PossuiCustoAtribuidoApos(qint64 codigoBem, const QDate &data)
{
    // The first part finds a residual value change dated after the date. The second finds a type-2
    // configuration starting after the date that follows an earlier type-2 configuration of the
    // same depreciation type. A row from either part gives true.
    return !Nutildb::ConsultarSQL(
                QStringLiteral("select 1 from PATREAVALIACAO R join PATCFGBEM C on R.CODIGOCFGBEM = C.CODIGOCFGBEM "
                               "where C.CODIGOBEM = :BEM and R.DATA > :DATA "
                               "union all "
                               "select 1 from PATCFGBEM C where C.CODIGOBEM = :BEM and C.TIPOCONFIGURACAO = 2 "
                               "and C.DATAINICIAL > :DATA and exists (select 1 from PATCFGBEM A "
                               "where A.CODIGOBEM = C.CODIGOBEM and A.TIPODEPRECIACAO = C.TIPODEPRECIACAO "
                               "and A.TIPOCONFIGURACAO = 2 and A.DATAINICIAL < C.DATAINICIAL)"),
                QVariantList{codigoBem, data})
                .Linhas.isEmpty();
}

void ExcluirOperacao(qint64 codigoBem, qint64 codigoControleOperacao)
{
    // Document links go before the operation row, and only the links of this asset are deleted.
    Nutildb::ExecutarSQLDireto(QStringLiteral("delete from PATBEMDOCUMENTOFISCAL where CODIGOBEM = :BEM "
                                              "and CODIGOCONTROLEOPERACAO = :OPERACAO"),
                               {codigoBem, codigoControleOperacao});
    Nutildb::ExecutarSQLDireto(
        QStringLiteral("delete from PATCONTROLEOPERACAO where CODIGOCONTROLEOPERACAO = :OPERACAO"),
        {codigoControleOperacao});
}

void Regerar(qint64 codigoBem, const QDate &data)
{
    // When Adiar accepts the asset and date, neither regeneration runs here.
    if (TVexaRegeracaoAdiada::Adiar(codigoBem, data))
        return;
    // Charges first, then DACON credits, both from the date.
    TVexaServicos::RegerarEncargos(codigoBem, data);
    TVexaServicosDACON::RegerarCreditosDaconBem(codigoBem, data);
}

// Trimmed first, so " 42 " gives 42. Empty text gives *vazio when a default is given. Otherwise
// empty text, "4.2" or "abc" raises with the alias.
qint64 InteiroDoTexto(const QString &texto, const QString &alias, const qint64 *vazio)
{
    const QString t = texto.trimmed();
    if (t.isEmpty() && vazio)
        return *vazio;
    bool ok = false;
    const qint64 v = t.toLongLong(&ok);
    if (!ok)
        throw ErroServico(QStringLiteral("Valor inválido para o parâmetro ") + alias);
    return v;
}

} // namespace VexaMovimentoBanco
