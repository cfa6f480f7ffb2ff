#include "TVexaCopiadorBem.h"

#include "NutilSQL.h"
#include "Nutildb.h"
#include "SqlExecucao.h"
#include "TnBulkInsert.h"
#include "TnDMConexao.h"

#include <QHash>
#include <QStringList>
#include <algorithm>
#include <array>

namespace
{

struct TCopiaTabela {
    const char *Tabela;
    // The new key of each copied row and its generator; none: the key is the
    // asset's code with the copied columns.
    const char *Chave;
    const char *Gerador;
    const char *Colunas;
    const char *Condicao;
};

// In the order of TTabelaCopiaBem.
constexpr std::array<TCopiaTabela, 8> COPIAS_BEM = {{
    {"PATBEMCONTACONTABIL", "CODIGOBEMCONTACONTABIL", "GEN_CODIGOBEMCONTACONTABIL",
     "CODIGOORIGEM, CODIGOEMPRESA, CODIGOESTAB, CONTACTB, DATAINICIAL, DATAFINAL, QUANTIDADE, VALOR, VALORSOCIETARIO, "
     "CODIGOCENTROCUSTO, CODIGOLOCALFISICO",
     ""},
    {"PATCFGBEM", "CODIGOCFGBEM", "GEN_CODIGOCFGBEM",
     "CODIGOEMPRESA, TIPODEPRECIACAO, TIPOCONFIGURACAO, DATAINICIAL, DATAFINAL, VALORSOCIETARIO, VALORRESIDUAL, "
     "VIDAUTIL, PERCENTUALENCARGO, UNIDADEMEDIDA, PRODUCAOMENSALUNIDADES, PRODUCAOTOTALUNIDADES, ENCARGOACUMULADO, "
     "CONTACTBENCARGO",
     ""},
    {"PATCFGDACON", nullptr, nullptr,
     "SEQ, TIPODACONCREDITO, DATAINICIAL, DATAFINAL, BASECALCULO, IDENTIFICACAOBEM, ORIGEMBEM, UTILIZACAOBEM, "
     "CDSITUATRIBUTCOFINS, CDSITUATRIBUTPIS, TIPOAPURACAO, VALOROPERACAO, DATAFINALAPROVEITAMENTO",
     ""},
    {"PATCREDITODACON", nullptr, nullptr,
     "SEQ, CODIGOESTAB, PARCELA, PERIODO, QUOTAMENSAL, VALORPIS, VALORCOFINS, CDSITUATRIBUTPIS, CDSITUATRIBUTCOFINS, "
     "VALOROPERACAO",
     ""},
    {"PATBEMDOCUMENTOFISCAL", nullptr, nullptr, "CODIGODOCUMENTOFISCAL, TIPODOCUMENTO, CODIGOCONTROLEOPERACAO", ""},
    {"PATBEMDOCUMENTOFISCAL", nullptr, nullptr, "CODIGODOCUMENTOFISCAL, TIPODOCUMENTO, CODIGOCONTROLEOPERACAO",
     " and TIPODOCUMENTO = 0"},
    {"PATBEMGRUPODETALHE", nullptr, nullptr, "CODIGODETALHE, VALOR", ""},
    {"PATENCCONTACONTABIL", "CODIGOENCCONTACONTABIL", "GEN_CODIGOENCCONTACONTABIL",
     "CODIGOEMPRESA, CODIGOESTAB, TIPOCONFIGURACAO, CONTACTB, DATAINICIAL, DATAFINAL, VALOR, TIPOENCARGO, "
     "TIPODEPRECIACAO, CODIGOCENTROCUSTO, CODIGOLOCALFISICO",
     ""},
}};

const char *const COLUNAS_COPIADAS_BEM =
    "CODIGOEMPRESA, DATAAQUISICAO, TIPOPATRIMONIO, DATAINCORPORACAO, QUANTIDADE, CODIGOGRUPO, CHAVELCTOFISENT, "
    "DATAGARANTIA, TIPOLANCAMENTOCONTABIL, SITUACAO, DATASITUACAO, BEMAGLUTINADO, DATAFINALDEPRFISCAL, "
    "DATAFINALDEPRSOCIETARIA";

// The work table of a copy: one row per new asset, with its code and the values
// it does not take from the original; ORDEM is its place in the list.
const QString TABELA_NOVOS = QStringLiteral("COPIABEMNOVO");
const QStringList COLUNAS_NOVOS = {
    QStringLiteral("ORDEM"), QStringLiteral("CODIGOBEM"), QStringLiteral("NUMEROBEM"),     QStringLiteral("ADICAO"),
    QStringLiteral("VALOR"), QStringLiteral("DESCRISAO"), QStringLiteral("NUMEROCHAPEIRA")};

// "A, B" as "O.A, O.B".
QString ColunasDaOrigem(const char *colunas)
{
    QStringList l = QString::fromLatin1(colunas).split(QStringLiteral(", "));
    for (QString &c : l)
        c.prepend(QStringLiteral("O."));
    return l.join(QStringLiteral(", "));
}

// The table's rows of the original under every new asset, in the list's order
// and, for each, in the order of the original's keys. A new key is the
// generator's next value per row on PostgreSQL; on SQLite the generator is a
// row that the write transaction holds, so a block is taken at once (:PRIMEIRA
// on) and handed out by position (:LINHAS rows of the original per asset).
QString SqlCopia(TnDMConexao &conexao, const TCopiaTabela &c)
{
    const QString tabela = QString::fromLatin1(c.Tabela);
    const QString colunas = QString::fromLatin1(c.Colunas);
    const QString origem =
        QStringLiteral("from %1 where CODIGOBEM = :ORIGEM%2").arg(tabela, QString::fromLatin1(c.Condicao));
    if (!c.Chave)
        return QStringLiteral("insert into %1 (CODIGOBEM, %2) select N.CODIGOBEM, %3 from %4 N cross join (select %2 "
                              "%5) O order by N.ORDEM")
            .arg(tabela, colunas, ColunasDaOrigem(c.Colunas), TABELA_NOVOS, origem);
    const QString chave = QString::fromLatin1(c.Chave);
    const QString novaChave = conexao.Dialeto().EhPostgreSQL()
                                  ? conexao.Dialeto().GetGenCommand(QString::fromLatin1(c.Gerador))
                                  : QStringLiteral(":PRIMEIRA + N.ORDEM * :LINHAS + O.POSICAO");
    return QStringLiteral("insert into %1 (%2, CODIGOBEM, %3) select %4, N.CODIGOBEM, %5 from %6 N cross join (select "
                          "row_number() over (order by %2) - 1 as POSICAO, %3 %7) O order by N.ORDEM, O.POSICAO")
        .arg(tabela, chave, colunas, novaChave, ColunasDaOrigem(c.Colunas), TABELA_NOVOS, origem);
}

// Writes the table's copies; gives the rows written.
qint64 CopiarTabela(TnDMConexao &conexao, const TCopiaTabela &c, qint64 origem, int novos)
{
    SqlExecucao::TComando copia(conexao, SqlCopia(conexao, c));
    if (!c.Chave || conexao.Dialeto().EhPostgreSQL()) {
        copia.DeclararTipos({TTipoValorSQL::Inteiro});
        return copia.Executar({origem});
    }
    const int linhas = Nutildb::ConsultarSQL(QStringLiteral("select count(*) from %1 where CODIGOBEM = :ORIGEM%2")
                                                 .arg(QString::fromLatin1(c.Tabela), QString::fromLatin1(c.Condicao)),
                                             {origem})
                           .Linhas.value(0)
                           .value(0)
                           .toInt();
    if (linhas == 0)
        return 0;
    const qint64 primeira = Nutildb::ReservarSequence(QString::fromLatin1(c.Gerador), linhas * novos).front();
    copia.DeclararTipos({TTipoValorSQL::Inteiro, TTipoValorSQL::Inteiro, TTipoValorSQL::Inteiro});
    return copia.Executar({primeira, qint64(linhas), origem});
}

// A copied allocation that continued another of the original's (a transfer)
// continues the copy of that one in its own asset: the n-th allocation of a new
// asset by key is the copy of the original's n-th (the keys are handed out in
// the original's key order, on PostgreSQL too, where the generator's values are
// taken after the ORDER BY). An origin that names no allocation of the
// original is copied as it is.
void LigarOrigensCopiadas(TnDMConexao &conexao, qint64 origem)
{
    SqlExecucao::TComando ligar(
        conexao,
        QStringLiteral("update PATBEMCONTACONTABIL set CODIGOORIGEM = coalesce((select N.CODIGOBEMCONTACONTABIL "
                       "from (select CODIGOBEMCONTACONTABIL, row_number() over (order by CODIGOBEMCONTACONTABIL) as "
                       "POSICAO from PATBEMCONTACONTABIL where CODIGOBEM = :ORIGEM) O join (select "
                       "CODIGOBEMCONTACONTABIL, CODIGOBEM, row_number() over (partition by CODIGOBEM order by "
                       "CODIGOBEMCONTACONTABIL) as POSICAO from PATBEMCONTACONTABIL where CODIGOBEM in (select "
                       "CODIGOBEM from %1)) N on N.POSICAO = O.POSICAO where O.CODIGOBEMCONTACONTABIL = "
                       "PATBEMCONTACONTABIL.CODIGOORIGEM and N.CODIGOBEM = PATBEMCONTACONTABIL.CODIGOBEM), "
                       "CODIGOORIGEM) where CODIGOBEM in (select CODIGOBEM from %1) and CODIGOORIGEM <> 0")
            .arg(TABELA_NOVOS));
    ligar.DeclararTipos({TTipoValorSQL::Inteiro});
    ligar.Executar({origem});
}

// The original's transfers again on the copies of its allocations: a copy's
// allocation that continues another (LigarOrigensCopiadas) was left by a
// transfer of its own, which the charges, the ledgers, the transfer queries and
// the cancellation read as they read the original's. Each operation of the
// original is a new operation (PATCONTROLEOPERACAO, the same date) of each new
// asset, so that each can be cancelled on its own; its rows name the copies of
// the allocations the original's rows name (the n-th allocation by key).
void CopiarTransferencias(TnDMConexao &conexao, qint64 origem)
{
    const TResultadoSQL transferencias = Nutildb::ConsultarSQL(
        QStringLiteral("select T.CODIGOCONTROLETRANSF, O.DATAOPERACAO, T.CODIGOBEMCONTACONTABIL, T.CODIGOEMPRESA, "
                       "T.DATATRANSF, T.QUANTIDADE, T.VALOR, T.CONTACTB, T.CODIGOCENTROCUSTO, T.CODIGOLOCALFISICO from "
                       "PATTRANSFBEMCONTACONTABIL T join PATBEMCONTACONTABIL A on A.CODIGOBEMCONTACONTABIL = "
                       "T.CODIGOBEMCONTACONTABIL left join PATCONTROLEOPERACAO O on O.CODIGOCONTROLEOPERACAO = "
                       "T.CODIGOCONTROLETRANSF where A.CODIGOBEM = :ORIGEM order by T.CODIGOTRANSFBEMCONTACONTABIL"),
        {origem});
    if (transferencias.Linhas.isEmpty())
        return;
    // The original's allocations by key: their positions.
    QHash<qint64, int> posicoes;
    for (const QVariantList &l :
         Nutildb::ConsultarSQL(QStringLiteral("select CODIGOBEMCONTACONTABIL from PATBEMCONTACONTABIL where CODIGOBEM = "
                                              ":ORIGEM order by CODIGOBEMCONTACONTABIL"),
                               {origem})
             .Linhas)
        posicoes.insert(l[0].toLongLong(), int(posicoes.size()));
    // Each new asset's allocations by key, the new assets in the list's order.
    std::vector<std::vector<qint64>> copias;
    qint64 bemAtual = 0;
    for (const QVariantList &l :
         Nutildb::ConsultarSQL(QStringLiteral("select N.CODIGOBEM, A.CODIGOBEMCONTACONTABIL from %1 N join "
                                              "PATBEMCONTACONTABIL A on A.CODIGOBEM = N.CODIGOBEM order by N.ORDEM, "
                                              "A.CODIGOBEMCONTACONTABIL")
                                   .arg(TABELA_NOVOS))
             .Linhas) {
        if (copias.empty() || l[0].toLongLong() != bemAtual) {
            bemAtual = l[0].toLongLong();
            copias.emplace_back();
        }
        copias.back().push_back(l[1].toLongLong());
    }
    // The original's operations in the order met; a row without one stays without.
    std::vector<std::pair<qint64, QVariant>> operacoes;
    for (const QVariantList &l : transferencias.Linhas)
        if (!l[0].isNull() && std::none_of(operacoes.begin(), operacoes.end(),
                                           [&](const auto &o) { return o.first == l[0].toLongLong(); }))
            operacoes.push_back({l[0].toLongLong(), l[1].isNull() ? l[4] : l[1]});
    const int n = int(copias.size()), k = int(operacoes.size());
    const std::vector<qint64> numeros = Nutildb::ReservarSequence(QStringLiteral("GEN_CODIGOCONTROLEOPERACAO"), n * k);
    const std::vector<qint64> chaves = Nutildb::ReservarSequence(QStringLiteral("GEN_CODIGOTRANSFBEMCONTACONTABIL"),
                                                                 n * int(transferencias.Linhas.size()));
    {
        TnBulkInsert carga(QStringLiteral("PATCONTROLEOPERACAO"),
                           {QStringLiteral("CODIGOCONTROLEOPERACAO"), QStringLiteral("DATAOPERACAO")}, &conexao);
        for (int i = 0; i < n; ++i)
            for (int j = 0; j < k; ++j)
                carga.Adicionar({numeros[size_t(i * k + j)], operacoes[size_t(j)].second});
        carga.Finalizar();
    }
    TnBulkInsert carga(QStringLiteral("PATTRANSFBEMCONTACONTABIL"),
                       {QStringLiteral("CODIGOTRANSFBEMCONTACONTABIL"), QStringLiteral("CODIGOEMPRESA"),
                        QStringLiteral("CODIGOCONTROLETRANSF"), QStringLiteral("CODIGOBEMCONTACONTABIL"),
                        QStringLiteral("DATATRANSF"), QStringLiteral("QUANTIDADE"), QStringLiteral("VALOR"),
                        QStringLiteral("CONTACTB"), QStringLiteral("CODIGOCENTROCUSTO"),
                        QStringLiteral("CODIGOLOCALFISICO")},
                       &conexao);
    size_t chave = 0;
    for (int i = 0; i < n; ++i)
        for (const QVariantList &l : transferencias.Linhas) {
            const int posicao = posicoes.value(l[2].toLongLong(), -1);
            if (posicao < 0 || posicao >= int(copias[size_t(i)].size()))
                continue;
            QVariant operacao = l[0];
            if (!l[0].isNull())
                for (int j = 0; j < k; ++j)
                    if (operacoes[size_t(j)].first == l[0].toLongLong())
                        operacao = numeros[size_t(i * k + j)];
            carga.Adicionar(QVariantList{chaves[chave++], l[3], operacao, copias[size_t(i)][size_t(posicao)], l[4],
                                         l[5], l[6], l[7], l[8], l[9]});
        }
    carga.Finalizar();
}

} // namespace

std::vector<qint64> TVexaCopiadorBem::CopiarBens(qint64 origem, const QList<TValoresNovoBem> &novos,
                                                 std::initializer_list<TTabelaCopiaBem> tabelas)
{
    if (novos.isEmpty())
        return {};
    TnDMConexao &conexao = nDMConexao();
    const std::vector<qint64> codigos = Nutildb::ReservarSequence(QStringLiteral("GEN_CODIGOBEM"), int(novos.size()));
    conexao.Executar(QStringLiteral("drop table if exists ") + TABELA_NOVOS);
    conexao.Executar(QStringLiteral("create temporary table %1 (ORDEM integer primary key, CODIGOBEM bigint not "
                                    "null, NUMEROBEM bigint not null, ADICAO integer not null, VALOR double "
                                    "precision, DESCRISAO varchar(300), NUMEROCHAPEIRA varchar(15))")
                         .arg(TABELA_NOVOS));
    {
        TnBulkInsert carga(TABELA_NOVOS, COLUNAS_NOVOS, &conexao);
        for (int i = 0; i < novos.size(); ++i) {
            const TValoresNovoBem &v = novos[i];
            const QString chapeira = v.NumeroChapeira.trimmed();
            carga.Adicionar({qint64(i), codigos[size_t(i)], v.NumeroBem, qint64(v.Adicao), v.Valor, v.Descricao,
                             chapeira.isEmpty() ? QVariant() : QVariant(chapeira)});
        }
        carga.Finalizar();
    }
    SqlExecucao::TComando bem(
        conexao,
        QStringLiteral("insert into PATBEM (CODIGOBEM, NUMEROBEM, ADICAO, VALOR, DESCRISAO, "
                       "NUMEROCHAPEIRA, %1) select N.CODIGOBEM, N.NUMEROBEM, N.ADICAO, N.VALOR, "
                       "N.DESCRISAO, N.NUMEROCHAPEIRA, %2 from %3 N cross join PATBEM O where "
                       "O.CODIGOBEM = :ORIGEM order by N.ORDEM")
            .arg(QString::fromLatin1(COLUNAS_COPIADAS_BEM), ColunasDaOrigem(COLUNAS_COPIADAS_BEM), TABELA_NOVOS));
    bem.DeclararTipos({TTipoValorSQL::Inteiro});
    const qint64 bens = bem.Executar({origem});
    if (bens > 0)
        for (const TTabelaCopiaBem tabela : tabelas) {
            if (tabela == TTabelaCopiaBem::Transferencias) {
                CopiarTransferencias(conexao, origem);
                continue;
            }
            CopiarTabela(conexao, COPIAS_BEM[size_t(tabela)], origem, int(novos.size()));
            if (tabela == TTabelaCopiaBem::Alocacoes)
                LigarOrigensCopiadas(conexao, origem);
        }
    conexao.Executar(QStringLiteral("drop table ") + TABELA_NOVOS);
    return bens > 0 ? codigos : std::vector<qint64>();
}
