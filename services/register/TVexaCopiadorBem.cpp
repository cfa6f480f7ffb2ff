#include "TVexaCopiadorBem.h"

#include "NutilSQL.h"
#include "Nutildb.h"
#include "SqlExecucao.h"
#include "TnDMConexao.h"

#include <QStringList>
#include <array>
#include <optional>

namespace {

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

QString SqlCopia(const TCopiaTabela &c)
{
    const QString colunas = QString::fromLatin1(c.Colunas);
    const QString tabela = QString::fromLatin1(c.Tabela);
    const QString chave = c.Chave ? QString::fromLatin1(c.Chave) + QStringLiteral(", ") : QString();
    const QString novaChave =
        c.Gerador ? Nutildb::GetGenCommand(QString::fromLatin1(c.Gerador)) + QStringLiteral(", ") : QString();
    return QStringLiteral("insert into %1 (%2CODIGOBEM, %3) select %4:DESTINO, %3 from %1 "
                          "where CODIGOBEM = :ORIGEM%5")
        .arg(tabela, chave, colunas, novaChave, QString::fromLatin1(c.Condicao));
}

} // namespace

struct TVexaCopiadorBem::TDados {
    TnDMConexao &Conexao;
    std::optional<SqlExecucao::TComando> Bem;
    std::array<std::optional<SqlExecucao::TComando>, COPIAS_BEM.size()> Tabelas;
};

TVexaCopiadorBem::TVexaCopiadorBem(TnDMConexao &conexao) : d(new TDados{conexao, {}, {}}) {}

TVexaCopiadorBem::~TVexaCopiadorBem() = default;

qint64 TVexaCopiadorBem::CopiarBem(qint64 origem, qint64 destino, const TValoresNovoBem &v)
{
    if (!d->Bem) {
        d->Bem.emplace(d->Conexao,
                       QStringLiteral("insert into PATBEM (CODIGOBEM, NUMEROBEM, ADICAO, VALOR, DESCRISAO, "
                                      "NUMEROCHAPEIRA, %1) select :DESTINO, :NUMERO, :ADICAO, :VALOR, :DESCRICAO, "
                                      ":CHAPEIRA, %1 from PATBEM where CODIGOBEM = :ORIGEM")
                           .arg(QString::fromLatin1(COLUNAS_COPIADAS_BEM)));
        d->Bem->DeclararTipos({TTipoValorSQL::Inteiro, TTipoValorSQL::Inteiro, TTipoValorSQL::Inteiro,
                               TTipoValorSQL::Numero, TTipoValorSQL::Texto, TTipoValorSQL::Texto,
                               TTipoValorSQL::Inteiro});
    }
    const QString chapeira = v.NumeroChapeira.trimmed();
    return d->Bem->Executar({destino, v.NumeroBem, v.Adicao, v.Valor, v.Descricao,
                             chapeira.isEmpty() ? QVariant() : QVariant(chapeira),
                             origem});
}

qint64 TVexaCopiadorBem::Copiar(TTabelaCopiaBem tabela, qint64 origem, qint64 destino)
{
    const auto i = size_t(tabela);
    if (!d->Tabelas[i]) {
        d->Tabelas[i].emplace(d->Conexao, SqlCopia(COPIAS_BEM[i]));
        d->Tabelas[i]->DeclararTipos({TTipoValorSQL::Inteiro, TTipoValorSQL::Inteiro});
    }
    return d->Tabelas[i]->Executar({destino, origem});
}
