/*
 * Loads a fixed set of demonstration rows into an empty database at the current schema version,
 * and reports how many rows each table holds. TInsercao prepares one INSERT per table from
 * catalogue columns and checks each row against them, turning nulls into typed nulls, rejecting
 * overlong text and rounding decimals to the column's scale. Each demo step is a function
 * registered with an order number through TRegistroPasso into one shared list; Passos sorts that
 * list, and Carregar runs every step in a single transaction, then adjusts the generators and
 * commits. Later steps change rows that earlier ones inserted.
 */
#include "NesquemaDemo.h"
#include "NesquemaDemoKit.h"

#include "EnErro.h"
#include "Nesquema.h"
#include "NesquemaAtualizacao.h"
#include "Ncatalogo.h"
#include "Nutil.h"
#include "SqlExecucao.h"
#include "TnDMConexao.h"
#include "TnTransacao.h"

#include <QDate>
#include <QDateTime>
#include <algorithm>
#include <memory>

using namespace Nesquema;

namespace NesquemaDemo {

namespace {

// A null of the column's type, so that it binds typed on every engine.
QVariant NuloDoTipo(const TTipo &tipo)
{
    // All integer widths map to qint64 and both fractional types to double; any other logical
    // type, text included, gets a null QString.
    switch (tipo.Logico) {
    case TTipoLogico::SmallInt:
    case TTipoLogico::Integer:
    case TTipoLogico::BigInt: return QVariant(QMetaType::fromType<qint64>());
    case TTipoLogico::Float:
    case TTipoLogico::Decimal: return QVariant(QMetaType::fromType<double>());
    case TTipoLogico::Date: return QVariant(QMetaType::fromType<QDate>());
    case TTipoLogico::Timestamp: return QVariant(QMetaType::fromType<QDateTime>());
    default: return QVariant(QMetaType::fromType<QString>());
    }
}

} // namespace

// Resolves the table and each listed column in the catalogue, then prepares one parameterised
// INSERT that every call of L reuses. The SQL names the columns as the caller wrote them, while
// each parameter is ':' plus the catalogue's column name; FColunas keeps the resolved columns in
// the caller's order for L's checks.
TInsercao::TInsercao(TnDMConexao &conexao, const char *tabela, const QStringList &colunas)
{
    FTabela = Ncatalogo::Catalogo().Tabela(QString::fromLatin1(tabela));
    // An unknown table or column throws here, before any row of the step is written.
    if (!FTabela)
        throw EnErro(QStringLiteral("Tabela desconhecida: %1").arg(QString::fromLatin1(tabela)));
    QStringList parametros;
    for (const QString &c : colunas) {
        const TColuna *coluna = FTabela->Coluna(c);
        if (!coluna)
            throw EnErro(QStringLiteral("Coluna desconhecida: %1.%2").arg(FTabela->Nome, c));
        FColunas << coluna;
        parametros << QLatin1Char(':') + coluna->Nome;
    }
    // Owned by this object and executed once per row in L.
    FComando = std::make_unique<SqlExecucao::TComando>(
        conexao, QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                     .arg(FTabela->Nome, colunas.join(QStringLiteral(", ")), parametros.join(QStringLiteral(", "))));
}


// Checks one row against the prepared columns, executes it and returns *this so rows can be
// chained. A size mismatch throws with both counts. For each value, an invalid or null QVariant
// becomes NuloDoTipo of the column, text longer than Tamanho in a Varchar or Char column throws, a
// Decimal goes through Nutil::RoundValor at the column's Escala, and anything else passes
// unchanged. The null test comes first, so a null is never measured or rounded.
TInsercao &TInsercao::L(const QVariantList &valores)
{
    if (valores.size() != FColunas.size())
        throw EnErro(QStringLiteral("Linha de %1 com %2 valores para %3 colunas.")
                         .arg(FTabela->Nome)
                         .arg(valores.size())
                         .arg(FColunas.size()));
    QVariantList prontos;
    for (int i = 0; i < valores.size(); ++i) {
        const TColuna &c = *FColunas.at(i);
        const QVariant &v = valores.at(i);
        if (!v.isValid() || v.isNull())
            prontos << NuloDoTipo(c.Tipo);
        else if ((c.Tipo.Logico == TTipoLogico::Varchar || c.Tipo.Logico == TTipoLogico::Char) &&
                 v.toString().size() > c.Tipo.Tamanho)
            // SQLite would keep it; PostgreSQL refuses it.
            throw EnErro(QStringLiteral("Texto maior que %1.%2 (%3): %4")
                             .arg(FTabela->Nome, c.Nome)
                             .arg(c.Tipo.Tamanho)
                             .arg(v.toString()));
        else if (c.Tipo.Logico == TTipoLogico::Decimal)
            prontos << Nutil::RoundValor(v.toDouble(), c.Tipo.Escala);
        else
            prontos << v;
    }
    // The values go in the order of the columns given to the constructor, which is the order of
    // its parameter list.
    FComando->Executar(prontos);
    return *this;
}

TInsercao::~TInsercao() = default;

// Counts rows with one query and reads the first column of the first result row. Carregar calls it
// on EMPRESA to refuse a non-empty database, and Contagens calls it for each catalogue table.
qint64 Contar(TnDMConexao &conexao, const QString &tabela)
{
    // The table name comes from the schema description.
    return SqlExecucao::TComando(conexao, QStringLiteral("SELECT COUNT(*) FROM ") + tabela)
        .Consultar({})
        .Linhas.at(0)
        .at(0)
        .toLongLong();
}

namespace {

// Company E with two establishments, its accounting configuration and its asset configuration for
// the 2026 exercise. The user posting window DATAINICIALLCTOUSU and DATAFINALLCTOUSU is passed as
// N in both configurations; JanelaLancamentoUsuario later sets it on CFGEMPRESAPAT.
void Empresa(TnDMConexao &c)
{
    TInsercao(c, "EMPRESA", {"CODIGOEMPRESA", "NOMEEMPRESA"})
        .L({E, T("Metalúrgica Vale do Itajaí Ltda.")});
    // Establishments 1 and 2 are the only CODIGOESTAB values the later rows of company E use.
    TInsercao(c, "ESTAB", {"CODIGOEMPRESA", "CODIGOESTAB", "NOMEESTAB", "APELIDOESTAB", "INSCRFEDERAL",
                           "USACONTABILIDADE", "ATIVO"})
        .L({E, 1, T("Metalúrgica Vale do Itajaí Ltda. - Matriz Blumenau"), T("MATRIZ BLUMENAU"), T("12.345.678/0001-95"), T("1"), T("1")})
        .L({E, 2, T("Metalúrgica Vale do Itajaí Ltda. - Filial Joinville"), T("FILIAL JOINVILLE"), T("12.345.678/0002-76"), T("1"), T("1")});
    TInsercao(c, "CFGEMPRESACTB", {"CODIGOEMPRESA", "CODIGOPADRAO", "DATAINICIALLCTOUSU", "DATAFINALLCTOUSU"})
        .L({E, 1, N, N});
    TInsercao(c, "CFGEMPRESAPAT",
              {"CODIGOEMPRESA", "DATAINICIALEXERC", "DATAFINALEXERC", "USANUMERACAOAUTO", "USACONTROLECHAPEIRA",
               "USACONTROLEGARANTIA", "USACONTROLEGRUPO", "DEPRECIACAORETROATIVA", "UTILCENTROCUSTO",
               "INICIOUTILCENTROCUSTO", "UTILIZARATEIOGERENCIAL", "UTILLOCALFISICO", "INICIOUTILLOCALFISICO",
               "DATAINICIALLCTOUSU", "DATAFINALLCTOUSU", "TIPOCONTABILIZACAO", "TIPOCONTABILIZACAODACON",
               "CONTROLEENCARGO", "ALTERARBSCALCULOVLOPERACAO"})
        .L({E, AMD(2026, 1, 1), AMD(2026, 12, 31), T("1"), T("1"), T("1"), T("1"), T("0"), T("1"), AMD(2026, 1, 1), T("1"),
            T("1"), AMD(2026, 1, 1), N, N, 1, 2, T("1"), T("0")});
}

// Chart of accounts: synthetic levels (TIPOCONTA 1) and analytic accounts (2).
void PlanoDeContas(TnDMConexao &c)
{
    // The same masks company 3 receives in TabelasContabeis.
    TInsercao(c, "CFGPLANOESPEC", {"CODIGOEMPRESA", "MASCGRUPO1", "MASCGRUPO3", "MASCGRUPO4"})
        .L({E, T("9.9.9.99"), T("9.9.99"), T("9.9.99")});
    // Each analytic accumulated depreciation account is its asset account plus 100 (201 and 301 up
    // to 205 and 305), which TabelasContabeis relies on when it resolves -1 to conta + 100.
    // Accounts 201 to 205 carry limit 100 with rates 10, 10, 20, 20 and 4; 206 has TIPOENCARGO 1
    // and rate 0.
    TInsercao p(c, "PLANOESPEC", {"CODIGOEMPRESA", "CONTACTB", "CLASSIFCONTA", "DESCRCONTA", "TIPOCONTA", "CONTAIMOB",
                                  "TIPOENCARGO", "LIMITEENCARGO", "TAXAENCARGO", "CONTAGERENCIAL"});
    p.L({E, 1, T("1"), T("ATIVO"), 1, T("0"), N, N, N, T("0")})
        .L({E, 2, T("1.1"), T("ATIVO CIRCULANTE"), 1, T("0"), N, N, N, T("0")})
        .L({E, 3, T("1.1.5"), T("TRIBUTOS A RECUPERAR"), 1, T("0"), N, N, N, T("0")})
        .L({E, 101, T("1.1.5.01"), T("PIS a Recuperar"), 2, T("0"), N, N, N, T("0")})
        .L({E, 102, T("1.1.5.02"), T("COFINS a Recuperar"), 2, T("0"), N, N, N, T("0")})
        .L({E, 4, T("1.2"), T("ATIVO NÃO CIRCULANTE"), 1, T("0"), N, N, N, T("0")})
        .L({E, 5, T("1.2.3"), T("IMOBILIZADO"), 1, T("0"), N, N, N, T("0")})
        .L({E, 201, T("1.2.3.01"), T("Máquinas e Equipamentos"), 2, T("1"), N, 100, 10, T("0")})
        .L({E, 202, T("1.2.3.02"), T("Móveis e Utensílios"), 2, T("1"), N, 100, 10, T("0")})
        .L({E, 203, T("1.2.3.03"), T("Veículos"), 2, T("1"), N, 100, 20, T("0")})
        .L({E, 204, T("1.2.3.04"), T("Equipamentos de Informática"), 2, T("1"), N, 100, 20, T("0")})
        .L({E, 205, T("1.2.3.05"), T("Edificações"), 2, T("1"), N, 100, 4, T("0")})
        .L({E, 206, T("1.2.3.06"), T("Terrenos"), 2, T("1"), 1, N, 0, T("0")})
        .L({E, 6, T("1.2.4"), T("(-) DEPRECIAÇÃO ACUMULADA"), 1, T("0"), N, N, N, T("0")})
        .L({E, 301, T("1.2.4.01"), T("(-) Depreciação Acumulada de Máquinas e Equip."), 2, T("0"), N, N, N, T("0")})
        .L({E, 302, T("1.2.4.02"), T("(-) Depreciação Acumulada de Móveis e Utensílios"), 2, T("0"), N, N, N, T("0")})
        .L({E, 303, T("1.2.4.03"), T("(-) Depreciação Acumulada de Veículos"), 2, T("0"), N, N, N, T("0")})
        .L({E, 304, T("1.2.4.04"), T("(-) Depreciação Acumulada de Equip. de Informática"), 2, T("0"), N, N, N, T("0")})
        .L({E, 305, T("1.2.4.05"), T("(-) Depreciação Acumulada de Edificações"), 2, T("0"), N, N, N, T("0")})
        .L({E, 7, T("3"), T("RECEITAS"), 1, T("0"), N, N, N, T("0")})
        .L({E, 8, T("3.1"), T("OUTRAS RECEITAS OPERACIONAIS"), 1, T("0"), N, N, N, T("0")})
        .L({E, 401, T("3.1.01"), T("Ganho na Alienação de Bens do Imobilizado"), 2, T("0"), N, N, N, T("0")})
        .L({E, 9, T("4"), T("DESPESAS"), 1, T("0"), N, N, N, T("0")})
        .L({E, 10, T("4.1"), T("DESPESAS OPERACIONAIS"), 1, T("0"), N, N, N, T("0")})
        .L({E, 501, T("4.1.01"), T("Despesa com Depreciação"), 2, T("0"), N, N, N, T("1")})
        .L({E, 502, T("4.1.02"), T("Perda na Baixa de Bens do Imobilizado"), 2, T("0"), N, N, N, T("1")})
        .L({E, 503, T("4.1.03"), T("Custo dos Bens do Imobilizado Baixados"), 2, T("0"), N, N, N, T("1")});

    // Codes 1 to 7 are the Historico values of TabelasContabeis's templates; 8 is inserted with
    // ATIVO '0'.
    TInsercao(c, "HISTORICOCTB", {"CODIGOHISTCTB", "DESCRHISTCTB", "ATIVO"})
        .L({1, T("Depreciação referente ao mês"), T("1")})
        .L({2, T("Baixa de bem do imobilizado por venda"), T("1")})
        .L({3, T("Baixa de bem do imobilizado por perda"), T("1")})
        .L({4, T("Transferência de bem entre estabelecimentos"), T("1")})
        .L({5, T("Aquisição de bem do ativo imobilizado"), T("1")})
        .L({6, T("Crédito de PIS sobre bens do ativo imobilizado"), T("1")})
        .L({7, T("Crédito de COFINS sobre bens do ativo imobilizado"), T("1")})
        .L({8, T("Depreciação (histórico antigo, fora de uso)"), T("0")});
}

void CentrosDeCusto(TnDMConexao &c)
{
    // Codes 1, 2 and 3 are TIPOCENTROCUSTO 1 groups; the allocations elsewhere use only the type 2
    // codes 11 to 32.
    TInsercao(c, "CFGCENTROCUSTO", {"CODIGOEMPRESA", "MASCGRUPO1", "MASCGRUPO2", "MASCGRUPO3"})
        .L({E, T("9.99"), T("9.99"), T("9.99")});
    TInsercao(c, "CENTROCUSTO", {"CODIGOEMPRESA", "CODIGOCENTROCUSTO", "CLASSIFCENTROCUSTO", "DESCRCENTROCUSTO",
                                 "TIPOCENTROCUSTO"})
        .L({E, 1, T("1"), T("ADMINISTRAÇÃO"), 1})
        .L({E, 11, T("1.01"), T("Diretoria"), 2})
        .L({E, 12, T("1.02"), T("Financeiro"), 2})
        .L({E, 13, T("1.03"), T("Tecnologia da Informação"), 2})
        .L({E, 2, T("2"), T("PRODUÇÃO"), 1})
        .L({E, 21, T("2.01"), T("Usinagem"), 2})
        .L({E, 22, T("2.02"), T("Montagem e Caldeiraria"), 2})
        .L({E, 23, T("2.03"), T("Manutenção Industrial"), 2})
        .L({E, 3, T("3"), T("COMERCIAL"), 1})
        .L({E, 31, T("3.01"), T("Vendas"), 2})
        .L({E, 32, T("3.02"), T("Logística e Expedição"), 2});
}

void LocaisEGrupos(TnDMConexao &c)
{
    // Both configuration rows take the same nine mask columns; locais and grupos start with E and
    // add one mask per column, giving the ten values their ten columns require, or L would throw.
    const QStringList mascaras{"MASCGRUPO1", "MASCGRUPO2", "MASCGRUPO3", "MASCGRUPO4", "MASCGRUPO5",
                               "MASCGRUPO6", "MASCGRUPO7", "MASCGRUPO8", "MASCGRUPO9"};
    QVariantList locais{E}, grupos{E};
    for (int i = 0; i < mascaras.size(); ++i) {
        locais << T("9.99.999");
        grupos << T("9.99");
    }
    TInsercao(c, "CFGLOCALFISICO", QStringList{"CODIGOEMPRESA"} + mascaras).L(locais);
    TInsercao(c, "PATCFGGRUPO", QStringList{"CODIGOEMPRESA"} + mascaras).L(grupos);

    // TIPOLOCALFISICO 1 marks the grouping levels 1, 2, 6, 10, 13 and 14. The eleven type 2
    // locations are the ones ContasAreaVandra lists and the only ones asset allocations use, until
    // AuditoriaPatrimonial moves asset 9 to location 2.
    TInsercao(c, "LOCALFISICO", {"CODIGOEMPRESA", "CODIGOLOCALFISICO", "TIPOLOCALFISICO", "CLASSIFLOCALFISICO",
                                 "DESCRLOCALFISICO"})
        .L({E, 1, 1, T("1"), T("MATRIZ - BLUMENAU")})
        .L({E, 2, 1, T("1.01"), T("Prédio Administrativo")})
        .L({E, 3, 2, T("1.01.001"), T("Sala da Diretoria")})
        .L({E, 4, 2, T("1.01.002"), T("Setor Financeiro")})
        .L({E, 5, 2, T("1.01.003"), T("Sala de Servidores")})
        .L({E, 6, 1, T("1.02"), T("Galpão Industrial")})
        .L({E, 7, 2, T("1.02.001"), T("Linha de Usinagem")})
        .L({E, 8, 2, T("1.02.002"), T("Linha de Montagem")})
        .L({E, 9, 2, T("1.02.003"), T("Casa de Máquinas")})
        .L({E, 10, 1, T("1.03"), T("Parque Fabril")})
        .L({E, 11, 2, T("1.03.001"), T("Área Construída")})
        .L({E, 12, 2, T("1.03.002"), T("Terreno")})
        .L({E, 13, 1, T("2"), T("FILIAL - JOINVILLE")})
        .L({E, 14, 1, T("2.01"), T("Loja e Depósito")})
        .L({E, 15, 2, T("2.01.001"), T("Showroom")})
        .L({E, 16, 2, T("2.01.002"), T("Depósito de Expedição")})
        .L({E, 17, 2, T("2.01.003"), T("Pátio de Veículos")});

    // TIPO 1 rows head the tree; the assets use only the type 2 groups 2, 3, 5, 6, 8, 9 and 11.
    TInsercao(c, "PATGRUPO", {"CODIGOEMPRESA", "CODIGOGRUPO", "TIPO", "CLASSIFICACAO", "DESCRICAO"})
        .L({E, 1, 1, T("1"), T("BENS PRODUTIVOS")})
        .L({E, 2, 2, T("1.01"), T("Máquinas e Equipamentos Industriais")})
        .L({E, 3, 2, T("1.02"), T("Equipamentos de Movimentação")})
        .L({E, 4, 1, T("2"), T("BENS ADMINISTRATIVOS")})
        .L({E, 5, 2, T("2.01"), T("Mobiliário")})
        .L({E, 6, 2, T("2.02"), T("Informática")})
        .L({E, 7, 1, T("3"), T("FROTA")})
        .L({E, 8, 2, T("3.01"), T("Veículos Leves")})
        .L({E, 9, 2, T("3.02"), T("Veículos Pesados")})
        .L({E, 10, 1, T("4"), T("IMÓVEIS")})
        .L({E, 11, 2, T("4.01"), T("Edificações e Terrenos")});
    // Details hang on groups 2, 6, 8 and 9; a LISTA detail keeps its choices in VALORES separated
    // by semicolons, while DICTEXTO rows pass N there.
    TInsercao(c, "PATGRUPODETALHE", {"CODIGODETALHE", "CODIGOGRUPO", "DESCRICAO", "TIPODETALHE", "VALORES"})
        .L({1, 2, T("Número de Série"), T("DICTEXTO"), N})
        .L({2, 2, T("Fabricante"), T("DICTEXTO"), N})
        .L({3, 6, T("Número de Série"), T("DICTEXTO"), N})
        .L({4, 8, T("Placa"), T("DICTEXTO"), N})
        .L({5, 8, T("Combustível"), T("LISTA"), T("Gasolina;Etanol;Diesel;Flex")})
        .L({6, 9, T("Placa"), T("DICTEXTO"), N})
        .L({7, 9, T("Combustível"), T("LISTA"), T("Gasolina;Etanol;Diesel;Flex")});
}

// Three incoming documents, each with one fiscal entry (5001 to 5003) holding one product.
// Document 1's VALORCONTABIL, 46050.00, is its product's 45200.00 plus the 850.00 freight inserted
// below, and 45200.00 is also asset 2's value. Documents 2 and 3 equal their single products,
// 64300.00 and 87400.00, the values of assets 12 and 22. Bens links those three assets to the
// documents and to entries 5001 to 5003.
void PessoasEDocumentos(TnDMConexao &c)
{
    TInsercao(c, "PESSOA", {"CODIGOPESSOA", "NOMEPESSOA", "INSCRFEDERAL"})
        .L({101, T("Máquinas Vale Industrial Ltda."), T("45.987.321/0001-60")})
        .L({102, T("InfoSul Tecnologia e Sistemas S.A."), T("08.765.432/0001-19")});
    TInsercao(c, "MODELOSPED", {"CDMODELO", "DESCRMODELO"})
        .L({T("01"), T("Nota Fiscal")})
        .L({T("55"), T("Nota Fiscal Eletrônica")})
        .L({T("65"), T("Nota Fiscal de Consumidor Eletrônica")});
    TInsercao(c, "LCTODOCUMENTOFISCAL", {"CODIGODOCUMENTOFISCAL", "CODIGOPESSOA", "NUMERONF", "ESPECIENF", "SERIENF",
                                         "SUBSERIENF", "DATALCTO", "VALORCONTABIL", "EMITENTENF", "CDMODELO", "CHAVENFE"})
        .L({1, 101, 4512, T("NFE"), T("1"), N, AMD(2025, 3, 10), 46050.00, T("T"), T("55"),
            T("42250345987321000160550010000045121000045120")})
        .L({2, 102, 88213, T("NFE"), T("1"), N, AMD(2025, 1, 20), 64300.00, T("T"), T("55"),
            T("42250108765432000119550010000882131000882137")})
        .L({3, 101, 4780, T("NFE"), T("1"), N, AMD(2026, 1, 12), 87400.00, T("T"), T("55"),
            T("42260145987321000160550010000047801000047803")});
    TInsercao(c, "VALORADICIONAL", {"CODIGOVALORADICIONAL", "DESCRICAO"})
        .L({1, T("Frete")})
        .L({2, T("Seguro")})
        .L({3, T("Outras despesas acessórias")});
    TInsercao(c, "DOCUMENTOVALORADICIONAL", {"CODIGODOCUMENTOFISCAL", "CODIGOVALORADICIONAL", "VALOR"})
        .L({1, 1, 850.00});

    TInsercao(c, "PRODUTO", {"CODIGOEMPRESA", "CODIGOPRODUTO", "DESCRPRODUTO"})
        .L({E, 7001, T("Alimentador automático de barras para torno CNC")})
        .L({E, 7002, T("Servidor de rede para rack 2U")})
        .L({E, 7003, T("Grupo gerador a diesel 150 kVA")});
    // Each fiscal entry carries its document's date and points at it by code.
    TInsercao(c, "LCTOFISENT", {"CODIGOEMPRESA", "CHAVELCTOFISENT", "DATALCTOFIS", "CODIGODOCUMENTOFISCAL"})
        .L({E, 5001, AMD(2025, 3, 10), 1})
        .L({E, 5002, AMD(2025, 1, 20), 2})
        .L({E, 5003, AMD(2026, 1, 12), 3});
    TInsercao(c, "LCTOFISENTPRODUTO", {"CODIGOEMPRESA", "CHAVELCTOFISENT", "SEQ", "CODIGOPRODUTO", "VALORUNITARIO"})
        .L({E, 5001, 1, 7001, 45200.00})
        .L({E, 5002, 1, 7002, 64300.00})
        .L({E, 5003, 1, 7003, 87400.00});
}

// The second additional value of the first document, beside its freight.
void ValoresAdicionaisDocumentos(TnDMConexao &c)
{
    // A second row for document 1 under additional-value code 2; the document's VALORCONTABIL is
    // not changed.
    TInsercao(c, "DOCUMENTOVALORADICIONAL", {"CODIGODOCUMENTOFISCAL", "CODIGOVALORADICIONAL", "VALOR"}).L({1, 2, 320.00});
}

// One asset (number and addition) with its fiscal and corporate configurations and
// its allocation; a second allocation takes part of the quantity when given.
struct TBem {
    qint64 Codigo;
    qint64 Numero;
    int Adicao;
    QDate Aquisicao;
    // Held as double so it can divide Valor when Bens splits an allocation.
    double Quantidade;
    double Valor;
    int Grupo;
    const char *Chapeira;
    // An invalid date here makes Bens write the acquisition date plus one year as DATAGARANTIA.
    QDate Garantia;
    const char *Descricao;
    qint64 ChaveLctoFisEnt;   // 0 = none
    // Establishment and chart account of every allocation row of the asset.
    int Estab;
    qint64 Conta;
    double TaxaFiscal;        // annual %
    int VidaFiscal;           // months; 0 = not depreciated
    int VidaSocietaria;       // months; 0 = no corporate book
    double ResidualPerc;      // residual value of the corporate book, % of the value
    // Cost centre and location of the first allocation, which holds Quantidade minus Quantidade2.
    qint64 Centro;
    qint64 Local;
    // The three trailing fields default to 0, so most initialisers stop at Local; only assets 10
    // and 14 split their quantity, and Centro2 and Local2 are read only when Quantidade2 is above
    // 0.
    double Quantidade2 = 0;
    qint64 Centro2 = 0;
    qint64 Local2 = 0;
};

// A function-local static list, built on the first call and shared by every later one. An addition
// repeats its asset's Numero with Adicao 1: asset 2 adds to asset 1, 7 to 6 and 13 to 12.
const QList<TBem> &ListaBens()
{
    static const QList<TBem> bens{
        {1, 1, 0, AMD(2024, 2, 15), 1, 385000.00, 2, "000001", AMD(2027, 2, 15), "Torno CNC Romi GL 240 com comando Fanuc", 0, 1, 201, 10, 120, 180, 10, 21, 7},
        {2, 1, 1, AMD(2025, 3, 10), 1, 45200.00, 2, "000001-1", QDate(), "Kit de automação com alimentador de barras para o torno CNC Romi GL 240", 5001, 1, 201, 10, 120, 120, 0, 21, 7},
        {3, 2, 0, AMD(2023, 6, 20), 1, 298500.00, 2, "000002", AMD(2025, 6, 20), "Centro de usinagem vertical Haas VF-2", 0, 1, 201, 10, 120, 180, 10, 21, 7},
        {4, 3, 0, AMD(2022, 9, 5), 1, 142000.00, 2, "000003", QDate(), "Prensa hidráulica de 100 toneladas", 0, 1, 201, 10, 120, 240, 5, 22, 8},
        {5, 4, 0, AMD(2024, 11, 12), 1, 68900.00, 2, "000004", AMD(2026, 11, 12), "Compressor de ar parafuso de 40 HP com secador", 0, 1, 201, 10, 120, 120, 5, 23, 9},
        {6, 5, 0, AMD(2021, 4, 1), 1, 210000.00, 3, "000005", QDate(), "Ponte rolante de 10 toneladas do galpão industrial", 0, 1, 201, 10, 120, 240, 10, 22, 8},
        {7, 5, 1, AMD(2025, 8, 20), 1, 36500.00, 3, "000005-1", QDate(), "Reforma da ponte rolante com troca do trole e do painel elétrico", 0, 1, 201, 10, 120, 120, 0, 22, 8},
        {8, 6, 0, AMD(2025, 2, 3), 1, 134700.00, 3, "000006", AMD(2027, 2, 3), "Empilhadeira elétrica de 2,5 toneladas", 0, 2, 201, 10, 120, 120, 10, 32, 16},
        {9, 7, 0, AMD(2023, 1, 10), 1, 8700.00, 5, "000007", QDate(), "Mesa de reunião em madeira maciça para 12 lugares", 0, 1, 202, 10, 120, 120, 0, 11, 3},
        {10, 8, 0, AMD(2024, 5, 2), 20, 23800.00, 5, "000008", AMD(2029, 5, 2), "Cadeiras ergonômicas com apoio de braço", 0, 1, 202, 10, 120, 120, 0, 11, 3, 8, 12, 4},
        {11, 9, 0, AMD(2022, 3, 18), 6, 7440.00, 5, "000009", QDate(), "Armários de aço para arquivo com quatro gavetas", 0, 1, 202, 10, 120, 120, 0, 12, 4},
        {12, 10, 0, AMD(2025, 1, 20), 1, 64300.00, 6, "000010", AMD(2028, 1, 20), "Servidor Dell PowerEdge R750 com dois processadores", 5002, 1, 204, 20, 60, 60, 0, 13, 5},
        {13, 10, 1, AMD(2026, 2, 5), 1, 12900.00, 6, "000010-1", QDate(), "Ampliação de memória do servidor para 256 GB", 0, 1, 204, 20, 60, 48, 0, 13, 5},
        {14, 11, 0, AMD(2025, 7, 14), 15, 97500.00, 6, "000011", AMD(2028, 7, 14), "Notebooks Dell Latitude 5440", 0, 1, 204, 20, 60, 48, 0, 12, 4, 5, 11, 3},
        {15, 12, 0, AMD(2024, 10, 3), 1, 9870.00, 6, "000012", QDate(), "Switch gerenciável de 48 portas", 0, 1, 204, 20, 60, 60, 0, 13, 5},
        {16, 13, 0, AMD(2024, 3, 28), 1, 389000.00, 9, "000013", AMD(2025, 3, 28), "Caminhão Volkswagen Delivery 11.180 com baú", 0, 2, 203, 20, 60, 96, 20, 32, 17},
        {17, 14, 0, AMD(2025, 9, 9), 1, 98990.00, 8, "000014", AMD(2028, 9, 9), "Automóvel Fiat Cronos 1.3 Drive", 0, 2, 203, 20, 60, 60, 30, 31, 17},
        {18, 15, 0, AMD(2023, 12, 18), 1, 112500.00, 8, "000015", QDate(), "Utilitário Fiat Strada Freedom cabine dupla", 0, 2, 203, 20, 60, 60, 30, 31, 17},
        {19, 16, 0, AMD(2020, 1, 15), 1, 2450000.00, 11, "000016", QDate(), "Galpão industrial de 2.400 m² em estrutura metálica", 0, 1, 205, 4, 300, 300, 0, 22, 11},
        {20, 17, 0, AMD(2020, 1, 15), 1, 1200000.00, 11, "000017", QDate(), "Terreno do parque fabril com 12.000 m²", 0, 1, 206, 0, 0, 0, 0, 23, 12},
        {21, 18, 0, AMD(2025, 5, 20), 2, 15800.00, 5, "000018", AMD(2026, 5, 20), "Balcões refrigerados expositores", 0, 2, 202, 10, 120, 120, 0, 31, 15},
        {22, 19, 0, AMD(2026, 1, 12), 1, 87400.00, 2, "000019", AMD(2028, 1, 12), "Grupo gerador a diesel de 150 kVA", 5003, 1, 201, 10, 120, 180, 5, 23, 9},
    };
    return bens;
}

void Bens(TnDMConexao &c)
{
    // Writes every asset of ListaBens with one or two configurations and one or two allocations,
    // then the document links and group details. TIPOLANCAMENTOCONTABIL is 4 for assets with a
    // corporate book and 1 for the others, and a ChaveLctoFisEnt of 0 becomes N.
    TInsercao bem(c, "PATBEM", {"CODIGOBEM", "CODIGOEMPRESA", "NUMEROBEM", "ADICAO", "DATAAQUISICAO", "TIPOPATRIMONIO",
                                "DATAINCORPORACAO", "QUANTIDADE", "VALOR", "CODIGOGRUPO", "CHAVELCTOFISENT",
                                "NUMEROCHAPEIRA", "DATAGARANTIA", "TIPOLANCAMENTOCONTABIL", "DESCRISAO", "SITUACAO",
                                "DATASITUACAO", "BEMAGLUTINADO"});
    TInsercao cfg(c, "PATCFGBEM", {"CODIGOCFGBEM", "CODIGOEMPRESA", "CODIGOBEM", "TIPODEPRECIACAO", "TIPOCONFIGURACAO",
                                   "DATAINICIAL", "DATAFINAL", "VALORSOCIETARIO", "VALORRESIDUAL", "PERCENTUALENCARGO",
                                   "VIDAUTIL", "UNIDADEMEDIDA", "ENCARGOACUMULADO", "CONTACTBENCARGO"});
    TInsercao alocacao(c, "PATBEMCONTACONTABIL",
                       {"CODIGOBEMCONTACONTABIL", "CODIGOORIGEM", "CODIGOEMPRESA", "CODIGOBEM", "CODIGOESTAB", "CONTACTB",
                        "CODIGOCENTROCUSTO", "CODIGOLOCALFISICO", "DATAINICIAL", "DATAFINAL", "QUANTIDADE", "VALOR",
                        "VALORSOCIETARIO"});
    // Configuration and allocation codes count from 1 across all assets, so they do not follow the
    // asset codes: asset 1 takes configurations 1 and 2, and asset 20, with no corporate book,
    // takes only one; the totals come to 43 configurations and 24 allocations.
    qint64 codigoCfg = 0;
    qint64 codigoAlocacao = 0;
    for (const TBem &b : ListaBens()) {
        bem.L({b.Codigo, E, b.Numero, b.Adicao, b.Aquisicao, 1, b.Aquisicao, b.Quantidade, b.Valor, b.Grupo,
               b.ChaveLctoFisEnt ? QVariant(b.ChaveLctoFisEnt) : N, T(b.Chapeira), b.Garantia.isValid() ? b.Garantia : b.Aquisicao.addYears(1),
               b.VidaSocietaria > 0 ? 4 : 1, T(b.Descricao), 0, N, T("0")});

        // Fiscal book: the tax rate; corporate book: straight line over the useful life.
        cfg.L({++codigoCfg, E, b.Codigo, 1, 1, b.Aquisicao, N, N, 0, b.TaxaFiscal, b.VidaFiscal ? QVariant(b.VidaFiscal) : N,
               T("UN"), 0, 501});
        // The corporate configuration stores the value, a residual of Valor × ResidualPerc / 100
        // and a charge percentage of 1200 / VidaSocietaria. For asset 1 that is 385000.00 × 10 /
        // 100 = 38500.00 and 1200 / 180 = 6.666..., which Nutil::RoundValor takes to two places.
        if (b.VidaSocietaria > 0)
            cfg.L({++codigoCfg, E, b.Codigo, 2, 1, b.Aquisicao, N, b.Valor, Nutil::RoundValor(b.Valor * b.ResidualPerc / 100, 2),
                   Nutil::RoundValor(1200.0 / b.VidaSocietaria, 2), b.VidaSocietaria, T("UN"), 0, 501});

        // The first allocation gets the units not sent to the second and their proportional value;
        // the second takes Valor minus that rounded share, so the two add up to Valor. Asset 14:
        // 15 − 5 = 10 units and 97500.00 × 10 / 15 = 65000.00, leaving 32500.00 for centre 11 and
        // location 3. VALOR and VALORSOCIETARIO get the same amount.
        const double quantidade1 = b.Quantidade - b.Quantidade2;
        const double valor1 = Nutil::RoundValor(b.Valor * quantidade1 / b.Quantidade, 2);
        alocacao.L({++codigoAlocacao, N, E, b.Codigo, b.Estab, b.Conta, b.Centro, b.Local, b.Aquisicao, N, quantidade1,
                    valor1, valor1});
        if (b.Quantidade2 > 0) {
            const double valor2 = Nutil::RoundValor(b.Valor - valor1, 2);
            alocacao.L({++codigoAlocacao, N, E, b.Codigo, b.Estab, b.Conta, b.Centro2, b.Local2, b.Aquisicao, N,
                        b.Quantidade2, valor2, valor2});
        }
    }

    // Asset 2 to document 1, 12 to 2 and 22 to 3, the same pairs their ChaveLctoFisEnt values
    // reach through LCTOFISENT.
    TInsercao(c, "PATBEMDOCUMENTOFISCAL", {"CODIGOBEM", "CODIGODOCUMENTOFISCAL", "TIPODOCUMENTO", "CODIGOCONTROLEOPERACAO"})
        .L({2, 1, 0, N})
        .L({12, 2, 0, N})
        .L({22, 3, 0, N});
    // Each detail code belongs to the asset's group: asset 1 (group 2) takes details 1 and 2, 12
    // (group 6) detail 3, 16 (group 9) details 6 and 7, and 17 (group 8) details 4 and 5.
    TInsercao(c, "PATBEMGRUPODETALHE", {"CODIGOBEM", "CODIGODETALHE", "VALOR"})
        .L({1, 1, T("GL240-2023-0457")})
        .L({1, 2, T("Indústrias Romi S.A.")})
        .L({12, 3, T("CN7R750X21")})
        .L({16, 6, T("QJK-4B21")})
        .L({16, 7, T("Diesel")})
        .L({17, 4, T("RLP-7C34")})
        .L({17, 5, T("Flex")});
}

// Assets that show every depreciation method and movement the charge engine
// follows: decreasing and increasing balances, units produced with monthly
// figures, a fair-value book, an opening balance, a partial sale and a transfer
// between branches (entered directly in their tables).
void BensMetodosDepreciacao(TnDMConexao &c)
{
    // Assets 23 to 29, all with TIPOLANCAMENTOCONTABIL 4, whose configurations, allocations and
    // movements use fixed codes from 101, above the 43 configurations and 24 allocations Bens
    // numbers.
    TInsercao bem(c, "PATBEM", {"CODIGOBEM", "CODIGOEMPRESA", "NUMEROBEM", "ADICAO", "DATAAQUISICAO", "TIPOPATRIMONIO",
                                "DATAINCORPORACAO", "QUANTIDADE", "VALOR", "CODIGOGRUPO", "NUMEROCHAPEIRA",
                                "DATAGARANTIA", "TIPOLANCAMENTOCONTABIL", "DESCRISAO", "SITUACAO", "BEMAGLUTINADO"});
    bem.L({23, E, 20, 0, AMD(2025, 4, 11), 1, AMD(2025, 4, 11), 1, 60000.00, 2, T("000020"), AMD(2026, 4, 11), 4,
           T("Fresadora CNC de bancada (saldos decrescentes)"), 0, T("0")})
        .L({24, E, 21, 0, AMD(2025, 6, 1), 1, AMD(2025, 6, 1), 1, 36000.00, 3, T("000021"), AMD(2026, 6, 1), 4,
            T("Esteira transportadora de roletes (saldos crescentes)"), 0, T("0")})
        .L({25, E, 22, 0, AMD(2025, 7, 1), 1, AMD(2025, 7, 1), 1, 250000.00, 2, T("000022"), AMD(2026, 7, 1), 4,
            T("Injetora de plástico de 250 toneladas (unidades produzidas)"), 0, T("0")})
        .L({26, E, 23, 0, AMD(2024, 8, 1), 1, AMD(2024, 8, 1), 1, 480000.00, 11, T("000023"), AMD(2025, 8, 1), 4,
            T("Centro de distribuição em Joinville (valor justo)"), 0, T("0")})
        .L({27, E, 24, 0, AMD(2019, 3, 15), 1, AMD(2019, 3, 15), 1, 320000.00, 3, T("000024"), AMD(2020, 3, 15), 4,
            T("Retroescavadeira com saldo de depreciação anterior ao sistema"), 0, T("0")})
        .L({28, E, 25, 0, AMD(2024, 2, 1), 1, AMD(2024, 2, 1), 2, 180000.00, 8, T("000025"), AMD(2025, 2, 1), 4,
            T("Furgões Fiat Fiorino, um deles vendido"), 0, T("0")})
        .L({29, E, 26, 0, AMD(2024, 9, 10), 1, AMD(2024, 9, 10), 1, 98000.00, 3, T("000026"), AMD(2025, 9, 10), 4,
            T("Empilhadeira a combustão transferida para Joinville"), 0, T("0")});

    // Fiscal book 1: rate; corporate 2 to 5 (3 decreasing, 5 increasing, 4 units
    // produced); fair value: TIPOCONFIGURACAO 2.
    TInsercao cfg(c, "PATCFGBEM", {"CODIGOCFGBEM", "CODIGOEMPRESA", "CODIGOBEM", "TIPODEPRECIACAO", "TIPOCONFIGURACAO",
                                   "DATAINICIAL", "VALORSOCIETARIO", "VALORRESIDUAL", "PERCENTUALENCARGO", "VIDAUTIL",
                                   "PRODUCAOMENSALUNIDADES", "PRODUCAOTOTALUNIDADES", "ENCARGOACUMULADO",
                                   "CONTACTBENCARGO"});
    // Each asset has a fiscal row (TIPODEPRECIACAO 1) and corporate rows. Asset 26 has two type 2
    // rows, TIPOCONFIGURACAO 1 and 2, and ReavaliacaoEUnidadesProduzidas closes row 109 on
    // 30/06/2025. Row 106 sets a monthly production of 8000 and a total of 480000 units, with a
    // residual of 10000.00 out of 250000.00.
    cfg.L({101, E, 23, 1, 1, AMD(2025, 4, 11), N, 0, 10, N, N, N, 0, 501})
        .L({102, E, 23, 3, 1, AMD(2025, 4, 11), 60000.00, 0, N, 60, N, N, 0, 501})
        .L({103, E, 24, 1, 1, AMD(2025, 6, 1), N, 0, 10, N, N, N, 0, 501})
        .L({104, E, 24, 5, 1, AMD(2025, 6, 1), 36000.00, 0, N, 36, N, N, 0, 501})
        .L({105, E, 25, 1, 1, AMD(2025, 7, 1), N, 0, 10, N, N, N, 0, 501})
        .L({106, E, 25, 4, 1, AMD(2025, 7, 1), 250000.00, 10000.00, N, N, 8000, 480000, 0, 501})
        .L({107, E, 26, 1, 1, AMD(2024, 8, 1), N, 0, 4, N, N, N, 0, 501})
        .L({108, E, 26, 2, 1, AMD(2024, 8, 1), 480000.00, 48000.00, 0.4, 300, N, N, 0, 501})
        .L({109, E, 26, 2, 2, AMD(2024, 8, 1), 520000.00, 0, 0.5, 240, N, N, 0, 501})
        // Depreciated since March 2019, charged here from 2024 on.
        .L({110, E, 27, 1, 1, AMD(2024, 1, 1), N, 0, 10, N, N, N, 153376.54, 501})
        .L({111, E, 27, 2, 1, AMD(2024, 1, 1), 320000.00, 0, 0.83, 120, N, N, 153376.54, 501})
        .L({112, E, 28, 1, 1, AMD(2024, 2, 1), N, 0, 20, N, N, N, 0, 501})
        .L({113, E, 28, 2, 1, AMD(2024, 2, 1), 180000.00, 0, 1.67, 60, N, N, 0, 501})
        .L({114, E, 29, 1, 1, AMD(2024, 9, 10), N, 0, 10, N, N, N, 0, 501})
        .L({115, E, 29, 2, 1, AMD(2024, 9, 10), 98000.00, 9800.00, 1, 100, N, N, 0, 501});
    // The injection moulder's production: a stop in October.
    TInsercao(c, "PATCFGBEMUNIDADEPRODUZIDA", {"CODIGOCFGBEMUNIDADEPRODUZIDA", "CODIGOCFGBEM", "DATACFG",
                                               "UNIDADESPRODUZIDAS"})
        .L({101, 106, AMD(2025, 7, 1), 6500})
        .L({102, 106, AMD(2025, 8, 1), 8200})
        .L({103, 106, AMD(2025, 9, 1), 7900})
        .L({104, 106, AMD(2025, 10, 1), 0})
        .L({105, 106, AMD(2025, 11, 1), 9100});

    // Allocation 106 holds both vans, and the forklift's rows 107 and 108 meet on consecutive
    // days, 108 naming 107 as CODIGOORIGEM.
    TInsercao alocacao(c, "PATBEMCONTACONTABIL",
                       {"CODIGOBEMCONTACONTABIL", "CODIGOORIGEM", "CODIGOEMPRESA", "CODIGOBEM", "CODIGOESTAB", "CONTACTB",
                        "CODIGOCENTROCUSTO", "CODIGOLOCALFISICO", "DATAINICIAL", "DATAFINAL", "QUANTIDADE", "VALOR",
                        "VALORSOCIETARIO"});
    // Asset 27's allocation starts at its 2019 acquisition while its configurations start on
    // 01/01/2024.
    alocacao.L({101, N, E, 23, 1, 201, 21, 7, AMD(2025, 4, 11), N, 1, 60000.00, 60000.00})
        .L({102, N, E, 24, 1, 201, 22, 8, AMD(2025, 6, 1), N, 1, 36000.00, 36000.00})
        .L({103, N, E, 25, 1, 201, 21, 7, AMD(2025, 7, 1), N, 1, 250000.00, 250000.00})
        .L({104, N, E, 26, 2, 205, 32, 16, AMD(2024, 8, 1), N, 1, 480000.00, 480000.00})
        .L({105, N, E, 27, 1, 203, 23, 11, AMD(2019, 3, 15), N, 1, 320000.00, 320000.00})
        .L({106, N, E, 28, 2, 203, 32, 17, AMD(2024, 2, 1), N, 2, 180000.00, 180000.00})
        // The forklift leaves the head office on 20/11/2025 for the Joinville branch.
        .L({107, N, E, 29, 1, 201, 23, 9, AMD(2024, 9, 10), AMD(2025, 11, 20), 1, 98000.00, 98000.00})
        .L({108, 107, E, 29, 2, 201, 32, 16, AMD(2025, 11, 21), N, 1, 98000.00, 98000.00});

    // Control codes 101 and 102 are the CODIGOCONTROLEBAIXA of the van sale and the
    // CODIGOCONTROLETRANSF of the forklift transfer below, each dated like its movement.
    TInsercao(c, "PATCONTROLEOPERACAO", {"CODIGOCONTROLEOPERACAO", "DATAOPERACAO"})
        .L({101, AMD(2025, 10, 20)})
        .L({102, AMD(2025, 11, 20)});
    // Takes 1 of allocation 106's 2 vans and 90000.00 of its 180000.00.
    TInsercao(c, "PATBAIXABEMCONTACONTABIL", {"CODIGOBAIXABEMCONTACONTABIL", "CODIGOBEMCONTACONTABIL", "DATABAIXA",
                                              "QUANTIDADE", "VALOR", "TIPOBAIXA", "SUMARIABAIXA", "CODIGOCONTROLEBAIXA"})
        .L({101, 106, AMD(2025, 10, 20), 1, 90000.00, 3, T("Venda de um dos furgões"), 101});
    // Moves allocation 107 whole (1 unit, 98000.00) to account 201, centre 32 and location 16 on
    // 20/11/2025, the last day of 107 and the eve of 108, whose values match.
    TInsercao(c, "PATTRANSFBEMCONTACONTABIL", {"CODIGOTRANSFBEMCONTACONTABIL", "CODIGOEMPRESA", "CODIGOCONTROLETRANSF",
                                               "CODIGOBEMCONTACONTABIL", "DATATRANSF", "QUANTIDADE", "VALOR", "CONTACTB",
                                               "CODIGOCENTROCUSTO", "CODIGOLOCALFISICO"})
        .L({101, E, 102, 107, AMD(2025, 11, 20), 1, 98000.00, 201, 32, 16});
}

// Write-offs and transfers: the sale invoice of two of the filing cabinets
// (asset 11) as an outgoing fiscal entry a write-off can link, and the partner
// queue's requests: a loss of the meeting table (asset 9), a transfer of the
// server's memory upgrade (asset 13) to the Joinville branch, and an older
// request whose status was never set, which is never selected.
void BaixasETransferencias(TnDMConexao &c)
{
    // Person 103 is the buyer; document 4, of 1900.00, and its outgoing entry 6001 are what a
    // write-off can point at.
    TInsercao(c, "PESSOA", {"CODIGOPESSOA", "NOMEPESSOA", "INSCRFEDERAL"})
        .L({103, T("Comércio de Móveis Usados Blumenau Ltda."), T("31.654.987/0001-22")});
    TInsercao(c, "LCTODOCUMENTOFISCAL", {"CODIGODOCUMENTOFISCAL", "CODIGOPESSOA", "NUMERONF", "ESPECIENF", "SERIENF",
                                         "SUBSERIENF", "DATALCTO", "VALORCONTABIL", "EMITENTENF", "CDMODELO", "CHAVENFE"})
        .L({4, 103, 1187, T("NFE"), T("1"), N, AMD(2026, 2, 20), 1900.00, T("P"), T("55"),
            T("42260212345678000190550010000011871000011874")});
    TInsercao(c, "LCTOFISSAI", {"CODIGOEMPRESA", "CHAVELCTOFISSAI", "DATALCTOFIS", "CODIGODOCUMENTOFISCAL"})
        .L({E, 6001, AMD(2026, 2, 20), 4});
    // Requests name the asset by number and addition: row 1 is asset 9 (number 7, addition 0), row
    // 2 asset 13 (number 10, addition 1) and row 3 asset 12 (number 10, addition 0), with SIT
    // passed as N. Only the TP_REQ 1 rows fill the destination columns, the centre and area as
    // text.
    TInsercao(c, "MOVTO_IMOB_OSTRANE", {"MOVIMOBOST_ID", "TP_REQ", "DT", "CD_UNID_DEST", "CD_TPCENTATIV_DEST",
                                        "CD_AREA_DEST", "DESCR", "NRO_IMOB", "ADICAO_IMOB", "NRO_CONTACTB", "SIT"})
        .L({1, 2, AMD(2026, 3, 17), N, N, N, T("Mesa de reunião danificada na mudança da sala de reuniões"), 7, 0, 202, 0})
        .L({2, 1, AMD(2026, 3, 17), 2, T("31"), T("15"), T("Memória do servidor levada para a filial de Joinville"), 10, 1,
            204, 0})
        .L({3, 1, AMD(2025, 8, 4), 2, T("31"), T("15"), T("Pedido antigo sem situação"), 12, 0, 204, N});
}

// The distribution centre's fair value revalued from July 2025 (as the
// revaluation leaves it), and the injection moulder's production of December.
void ReavaliacaoEUnidadesProduzidas(TnDMConexao &c)
{
    // Closes configuration 109 on 30/06/2025 with a literal date, one day before row 116 starts,
    // so asset 26's two TIPOCONFIGURACAO 2 rows do not overlap.
    c.Executar(QStringLiteral("update PATCFGBEM set DATAFINAL = '2025-06-30' where CODIGOCFGBEM = 109"));
    // Row 116 restarts asset 26's TIPOCONFIGURACAO 2 book at 560000.00 over 229 months, with no
    // accumulated charge.
    TInsercao(c, "PATCFGBEM", {"CODIGOCFGBEM", "CODIGOEMPRESA", "CODIGOBEM", "TIPODEPRECIACAO", "TIPOCONFIGURACAO",
                               "DATAINICIAL", "VALORSOCIETARIO", "VALORRESIDUAL", "VIDAUTIL", "ENCARGOACUMULADO",
                               "CONTACTBENCARGO"})
        .L({116, E, 26, 2, 2, AMD(2025, 7, 1), 560000.00, 0, 229, 0, 501});
    // December's figure joins the July to November rows of configuration 106.
    TInsercao(c, "PATCFGBEMUNIDADEPRODUZIDA", {"CODIGOCFGBEMUNIDADEPRODUZIDA", "CODIGOCFGBEM", "DATACFG",
                                               "UNIDADESPRODUZIDAS"})
        .L({106, 106, AMD(2025, 12, 1), 8700});
}

// Items of the older model, with the charge accumulated up to the end of 2025.
void ItensAntigos(TnDMConexao &c)
{
    struct TItem {
        qint64 Codigo;
        int Estab;
        qint64 Conta;
        qint64 NumeroItem;
        QDate Data;
        int Quantidade;
        double Valor;
        double Percentual;
        double EncargoAcumulado;
        qint64 Centro;
        qint64 Local;
        const char *Chapa;
        const char *Descricao;
        // QVariant so that item 3, with no supplier or invoice, can pass N.
        QVariant Pessoa;
        QVariant NumeroNF;
    };
    // VALORENCARGOACUM here includes January 2026; ItensApuracaoAntiga later subtracts each
    // January charge, taking item 1 from 56733.33 to 56733.33 − 616.67 = 56116.66.
    const QList<TItem> itens{
        {1, 1, 201, 1, AMD(2018, 5, 10), 1, 74000.00, 10, 56733.33, 21, 7, "P-0001", "Fresadora ferramenteira universal", 101, 2231},
        {2, 1, 201, 2, AMD(2019, 8, 22), 2, 18600.00, 10, 11780.00, 22, 8, "P-0002", "Furadeiras de coluna industriais", 101, 2398},
        {3, 2, 202, 1, AMD(2017, 3, 15), 10, 42500.00, 10, 37187.50, 32, 16, "P-0003", "Estantes metálicas porta-paletes", N, N},
        {4, 1, 204, 1, AMD(2021, 2, 1), 8, 28800.00, 20, 28320.00, 12, 4, "P-0004", "Microcomputadores de mesa Intel Core i5", 102, 51877},
        {5, 1, 204, 2, AMD(2022, 6, 30), 1, 6900.00, 20, 4830.00, 12, 4, "P-0005", "Impressora multifuncional a laser", 102, 60412},
    };
    // One timestamp for every row this step writes.
    const QDateTime gravacao(AMD(2026, 1, 2), QTime(8, 30));

    TInsercao cabecalho(c, "PATRIMONIOOBJ", {"CODIGOEMPRESA", "CODIGOPATRIMONIOOBJ", "TIPOPATRIMONIO", "DATALCTOPAT",
                                             "QUANTIDADE", "VALORPATRIMONIO", "DACONCREDITO", "DACONBASECALCULO",
                                             "NUMEROCHAP", "DATAGARANTIA", "DESCRPATRIMONIO", "DATAINICIALCRED",
                                             "DATAFINALCRED"});
    TInsercao item(c, "PATRIMONIOOBJCTB",
                   {"CODIGOEMPRESA", "CODIGOPATRIMONIOOBJCTB", "CODIGOPATRIMONIOOBJ", "CODIGOESTAB", "CONTACTB",
                    "NUMEROITEM", "NUMEROADICAO", "DATALCTOPAT", "CODIGOPESSOA", "NUMERONF", "QUANTIDADE",
                    "VALORPATRIMONIO", "PERCENTENCARGO", "VALORENCARGOACUM", "CONTACTBENCARGO", "BAIXADO",
                    "CODIGOUSUARIO", "DATAHORAUSUARIO", "ORIGEMDADO", "CODIGOPATRIMONIOOBJCTBORI", "TIPOENTRADA",
                    "DATAINICIALCRED", "DATAFINALCRED", "DACONBASECALCULO"});
    TInsercao centro(c, "PATRIMONIOOBJCCUSTO", {"CODIGOEMPRESA", "CODIGOPATRIMONIOOBJCTB", "CODIGOCENTROCUSTO",
                                                "DATALCTOPAT", "CODIGOPESSOA", "NUMERONF", "QUANTIDADE",
                                                "VALORPATRIMONIO", "CODIGOUSUARIO", "DATAHORAUSUARIO",
                                                "CODIGOCENTROCUSTOORIG"});
    TInsercao local(c, "PATRIMONIOOBJLFISICO", {"CODIGOEMPRESA", "CODIGOPATRIMONIOOBJCTB", "CODIGOLOCALFISICO",
                                                "DATALCTOPAT", "CODIGOPESSOA", "NUMERONF", "QUANTIDADE",
                                                "VALORPATRIMONIO", "CODIGOUSUARIO", "DATAHORAUSUARIO",
                                                "CODIGOLOCALFISICOORIG"});
    // Header and item share the code, so item n belongs to header n; each item has one cost-centre
    // and one location row with its whole quantity and value.
    for (const TItem &i : itens) {
        cabecalho.L({E, i.Codigo, 1, i.Data, i.Quantidade, i.Valor, 1, N, T(i.Chapa), N, T(i.Descricao), N, N});
        // NUMEROADICAO 0, BAIXADO '0' and ORIGEMDADO 2 on every item, while the origin, entry
        // type, credit dates and credit base pass N.
        item.L({E, i.Codigo, i.Codigo, i.Estab, i.Conta, i.NumeroItem, 0, i.Data, i.Pessoa, i.NumeroNF, i.Quantidade,
                i.Valor, i.Percentual, i.EncargoAcumulado, N, T("0"), CodigoUsuario, gravacao, 2, N, N, N, N, N});
        centro.L({E, i.Codigo, i.Centro, i.Data, i.Pessoa, i.NumeroNF, i.Quantidade, i.Valor, CodigoUsuario, gravacao, N});
        local.L({E, i.Codigo, i.Local, i.Data, i.Pessoa, i.NumeroNF, i.Quantidade, i.Valor, CodigoUsuario, gravacao, N});
    }
}

// The company's users post only from 2019, when its assets came in, to the end
// of 2026, unless they hold the right to post outside that window
// (administrators hold every right).
void JanelaLancamentoUsuario(TnDMConexao &c)
{
    // Fills the window Empresa left as N, only for company E; companies 2 and 3 have their own
    // CFGEMPRESAPAT rows, which this WHERE skips.
    SqlExecucao::TComando(c, QStringLiteral("UPDATE CFGEMPRESAPAT SET DATAINICIALLCTOUSU = :INICIO, "
                                            "DATAFINALLCTOUSU = :FIM WHERE CODIGOEMPRESA = :EMPRESA"))
        .Executar({AMD(2019, 1, 1), AMD(2026, 12, 31), E});
}

// The head office closed and posted its books of December 2018, before the assets
// of this demo came in: every month from 2019 on stays open, so that their
// charges can be calculated from their acquisition.
void PeriodoContabilizado(TnDMConexao &c)
{
    // Only establishment 1 gets a posted period; establishment 2 has none.
    TInsercao(c, "PATPERIODOCONTABILIZADO",
              {"CODIGOEMPRESA", "CODIGOESTAB", "DATAINICIAL", "DATAFINAL", "CODIGOUSUARIO", "DATAHORAUSUARIO"})
        .L({E, 1, AMD(2018, 12, 1), AMD(2018, 12, 31), CodigoUsuario, QDateTime(AMD(2019, 1, 10), QTime(17, 0))});
}

// The item model's charges are calculated up to January 2026: the items'
// accumulated charges include that month.
void PeriodoApurado(TnDMConexao &c)
{
    // Marks January 2026 as computed for company E, the month the items' accumulated charges
    // reach.
    TInsercao(c, "PERIODOAPURADOPAT", {"CODIGOEMPRESA", "DATAINICIAL", "DATAFINAL", "CODIGOUSUARIO", "DATAHORAUSUARIO"})
        .L({E, AMD(2026, 1, 1), AMD(2026, 1, 31), CodigoUsuario, QDateTime(AMD(2026, 2, 2), QTime(9, 0))});
}

// PIS/COFINS credit rules: a 12-month rule, one that follows the depreciation,
// a 24-month rule closed after 19 quotas and continued by a 12-month rule for the
// rest, and a rule that takes no credit. Their instalments come from the credit
// regeneration (scripts/run).
void CreditosDacon(TnDMConexao &c)
{
    // Rows are keyed by asset and SEQ. Asset 3's 24-month rule on 298500.00 gives 12437.50 a
    // quota; 19 quotas make 236312.50, and the 62187.50 left is the base of its SEQ 2 rule from
    // 01/01/2025. Asset 20's row passes N for dates, values and tax situations.
    TInsercao(c, "PATCFGDACON",
              {"CODIGOBEM", "SEQ", "TIPODACONCREDITO", "DATAINICIAL", "DATAFINAL", "VALOROPERACAO", "BASECALCULO",
               "TIPOAPURACAO", "IDENTIFICACAOBEM", "ORIGEMBEM", "UTILIZACAOBEM", "CDSITUATRIBUTPIS",
               "CDSITUATRIBUTCOFINS", "DATAFINALAPROVEITAMENTO"})
        .L({12, 1, 2, AMD(2025, 1, 20), AMD(2025, 12, 31), 64300.00, 64300.00, 0, 5, 0, 1, 50, 50, N})
        .L({1, 1, 6, AMD(2024, 2, 15), AMD(2034, 2, 28), N, N, 0, 4, 0, 1, 50, 50, N})
        .L({3, 1, 3, AMD(2023, 6, 20), AMD(2025, 5, 31), 298500.00, 298500.00, 0, 4, 0, 1, 50, 50, AMD(2024, 12, 31)})
        .L({3, 2, 2, AMD(2025, 1, 1), AMD(2025, 12, 31), 62187.50, 62187.50, 0, 4, 0, 1, 50, 50, N})
        .L({20, 1, 1, N, N, N, N, 0, 1, 0, 1, N, N, N});
}

// Office fittings that do not depreciate (fiscal rate 0), ready to be merged
// into one asset; the partitions take a 12-month credit.
void BensParaAglutinacao(TnDMConexao &c)
{
    // Assets 321 and 322 reuse their own code for their configuration and allocation codes; both
    // have rate 0 and TIPOLANCAMENTOCONTABIL 1, and only 321 gets a credit rule, from 06/10/2025
    // to 30/09/2026.
    TInsercao(c, "PATBEM", {"CODIGOBEM", "CODIGOEMPRESA", "NUMEROBEM", "ADICAO", "DATAAQUISICAO", "TIPOPATRIMONIO",
                            "DATAINCORPORACAO", "QUANTIDADE", "VALOR", "CODIGOGRUPO", "NUMEROCHAPEIRA", "DATAGARANTIA",
                            "TIPOLANCAMENTOCONTABIL", "DESCRISAO", "SITUACAO", "BEMAGLUTINADO"})
        .L({321, E, 321, 0, AMD(2025, 10, 6), 1, AMD(2025, 10, 6), 1, 18000.00, 5, T("000321"), AMD(2026, 10, 6), 1,
            T("Divisórias do escritório"), 0, T("0")})
        .L({322, E, 322, 0, AMD(2025, 11, 18), 1, AMD(2025, 11, 18), 1, 6500.00, 5, T("000322"), AMD(2026, 11, 18), 1,
            T("Persianas do escritório"), 0, T("0")});
    TInsercao(c, "PATCFGBEM", {"CODIGOCFGBEM", "CODIGOEMPRESA", "CODIGOBEM", "TIPODEPRECIACAO", "TIPOCONFIGURACAO",
                               "DATAINICIAL", "VALORRESIDUAL", "PERCENTUALENCARGO", "UNIDADEMEDIDA", "ENCARGOACUMULADO",
                               "CONTACTBENCARGO"})
        .L({321, E, 321, 1, 1, AMD(2025, 10, 6), 0, 0, T("UN"), 0, 501})
        .L({322, E, 322, 1, 1, AMD(2025, 11, 18), 0, 0, T("UN"), 0, 501});
    TInsercao(c, "PATBEMCONTACONTABIL",
              {"CODIGOBEMCONTACONTABIL", "CODIGOEMPRESA", "CODIGOBEM", "CODIGOESTAB", "CONTACTB", "CODIGOCENTROCUSTO",
               "CODIGOLOCALFISICO", "DATAINICIAL", "QUANTIDADE", "VALOR", "VALORSOCIETARIO"})
        .L({321, E, 321, 1, 202, 11, 3, AMD(2025, 10, 6), 1, 18000.00, 18000.00})
        .L({322, E, 322, 1, 202, 11, 3, AMD(2025, 11, 18), 1, 6500.00, 6500.00});
    TInsercao(c, "PATCFGDACON",
              {"CODIGOBEM", "SEQ", "TIPODACONCREDITO", "DATAINICIAL", "DATAFINAL", "VALOROPERACAO", "BASECALCULO",
               "TIPOAPURACAO", "IDENTIFICACAOBEM", "ORIGEMBEM", "UTILIZACAOBEM", "CDSITUATRIBUTPIS", "CDSITUATRIBUTCOFINS"})
        .L({321, 1, 2, AMD(2025, 10, 6), AMD(2026, 9, 30), 18000.00, 18000.00, 0, 1, 0, 1, 50, 50});
}


// Accounting tables: one per fixed-asset account of the chart (201 to 206), 206
// without templates. Each template has its counter-template (the same rule on
// the other side), so that a posted month balances. A third company with asset
// settings whose chart lacks 205 and 206 receives copies of the tables.
void TabelasContabeis(TnDMConexao &c)
{
    // The accounts the templates post to besides the chart's: 103 for transfers between
    // establishments and 601 for suppliers, with their synthetic levels.
    TInsercao(c, "PLANOESPEC", {"CODIGOEMPRESA", "CONTACTB", "CLASSIFCONTA", "DESCRCONTA", "TIPOCONTA", "CONTAIMOB",
                                "TIPOENCARGO", "LIMITEENCARGO", "TAXAENCARGO", "CONTAGERENCIAL"})
        .L({E, 13, T("1.1.9"), T("OUTROS CRÉDITOS"), 1, T("0"), N, N, N, T("0")})
        .L({E, 103, T("1.1.9.01"), T("Transferências entre Estabelecimentos"), 2, T("0"), N, N, N, T("0")})
        .L({E, 11, T("2"), T("PASSIVO"), 1, T("0"), N, N, N, T("0")})
        .L({E, 12, T("2.1"), T("PASSIVO CIRCULANTE"), 1, T("0"), N, N, N, T("0")})
        .L({E, 601, T("2.1.01"), T("Fornecedores"), 2, T("0"), N, N, N, T("0")});

    TInsercao tabela(c, "PATTABELACTB", {"CODIGOEMPRESA", "CONTACTB", "DESCRISAO"});
    // CODIGOESTAB and LOTE pass N here; LotesVandra later sets LOTE from TIPOLANCAMENTO.
    TInsercao modelo(c, "PATTABELACTBLCTO", {"CODIGOEMPRESA", "CONTACTB", "SEQ", "CODIGOESTAB", "TIPOLANCAMENTO",
                                             "NATUREZA", "CONTACTBLCTO", "CODIGOHISTCTB", "COMPLHISTCTB", "LOTE",
                                             "REGRAVALORLCTOCTB"});
    struct TModelo {
        const char *Tipo;
        const char *Regra;
        qint64 Debito;   // 0: the table's account
        qint64 Credito;  // 0: the table's account; -1: its accumulated depreciation
        // Code of a HISTORICOCTB row; 1 selects the complement ending in [COMPET], the others the
        // one ending in [DATA].
        int Historico;
    };
    // Sixteen templates, each written as two rows, give 32 rows per account: SEQ 1 to 32 for each
    // of 201 to 205, 160 in all.
    const TModelo modelos[] = {
        {"LF", "VlrEnc", 501, -1, 1},        {"LS", "VlrEncSoc", 501, -1, 1},   {"LS", "VlrEncJus", 501, -1, 1},
        {"LF", "VlrBem", 0, 601, 5},         {"LF", "VlrVenda", 503, 0, 2},     {"LF", "VlrEncVenda", -1, 503, 2},
        {"LF", "VlrPerda", 502, 0, 3},       {"LF", "VlrEncPerda", -1, 502, 3}, {"LF", "VlrSaiTransf", 103, 0, 4},
        {"LF", "VlrEntTransf", 0, 103, 4},   {"LF", "VlrCredPIS", 101, 0, 6},   {"LF", "VlrCredCOFINS", 102, 0, 7},
        // The write-offs in the corporate book.
        {"LS", "VlrVendaSoc", 503, 0, 2},    {"LS", "VlrEncVendaSoc", -1, 503, 2},
        {"LS", "VlrPerdaSoc", 502, 0, 3},    {"LS", "VlrEncPerdaSoc", -1, 502, 3},
    };
    const char *descricoes[] = {"Máquinas e Equipamentos", "Móveis e Utensílios", "Veículos",
                                "Equipamentos de Informática", "Edificações", "Terrenos"};
    // Six tables, one per account 201 to 206, each named after the matching chart account.
    for (int i = 0; i < 6; ++i) {
        const qint64 conta = 201 + i;
        tabela.L({E, conta, T(descricoes[i])});
        if (conta == 206)
            continue;   // land is not depreciated: its table waits for a copy
        // Maps the template's markers to this table: 0 to conta, -1 to conta + 100, anything else
        // unchanged. For 203, VlrEncVenda's -1 and 503 give debit 303 and credit 503.
        const auto resolver = [&](qint64 c) { return c == 0 ? conta : c == -1 ? conta + 100 : c; };
        int seq = 0;
        for (const TModelo &m : modelos) {
            // Per account the asset's description renders empty: the account's names the line.
            const QVariant complemento =
                T(m.Historico == 1 ? "[DESCRCONTACTB] [DESCRBEM] [COMPET]" : "[DESCRCONTACTB] [DESCRBEM] [DATA]");
            // The debit row (NATUREZA 1) and the credit row (NATUREZA -1) take consecutive SEQ
            // values and share type, rule, history and complement.
            modelo.L({E, conta, ++seq, N, T(m.Tipo), 1, resolver(m.Debito), m.Historico, complemento, N, T(m.Regra)});
            modelo.L({E, conta, ++seq, N, T(m.Tipo), -1, resolver(m.Credito), m.Historico, complemento, N, T(m.Regra)});
        }
    }

    // Third company, with one establishment and asset settings limited to the exercise dates.
    constexpr int E3 = 3;
    TInsercao(c, "EMPRESA", {"CODIGOEMPRESA", "NOMEEMPRESA"}).L({E3, T("Vale do Itajaí Logística Ltda.")});
    TInsercao(c, "ESTAB", {"CODIGOEMPRESA", "CODIGOESTAB", "NOMEESTAB", "APELIDOESTAB", "INSCRFEDERAL",
                           "USACONTABILIDADE", "ATIVO"})
        .L({E3, 1, T("Vale do Itajaí Logística Ltda. - Matriz Itajaí"), T("MATRIZ ITAJAÍ"), T("23.456.789/0001-04"),
            T("1"), T("1")});
    TInsercao(c, "CFGEMPRESAPAT", {"CODIGOEMPRESA", "DATAINICIALEXERC", "DATAFINALEXERC"})
        .L({E3, AMD(2026, 1, 1), AMD(2026, 12, 31)});
    TInsercao(c, "CFGPLANOESPEC", {"CODIGOEMPRESA", "MASCGRUPO1", "MASCGRUPO3", "MASCGRUPO4"})
        .L({E3, T("9.9.9.99"), T("9.9.99"), T("9.9.99")});
    // The same chart as the first company's, without buildings and land.
    SqlExecucao::TComando(c, QStringLiteral("INSERT INTO PLANOESPEC (CODIGOEMPRESA, CONTACTB, CLASSIFCONTA, DESCRCONTA, "
                                            "TIPOCONTA, CONTAIMOB, TIPOENCARGO, LIMITEENCARGO, TAXAENCARGO, "
                                            "CONTAGERENCIAL) SELECT :E3, CONTACTB, CLASSIFCONTA, DESCRCONTA, TIPOCONTA, "
                                            "CONTAIMOB, TIPOENCARGO, LIMITEENCARGO, TAXAENCARGO, CONTAGERENCIAL FROM "
                                            "PLANOESPEC WHERE CODIGOEMPRESA = :E AND CONTACTB NOT IN (205, 206)"))
        .Executar({E3, E});
}

// The data audit: the meeting table stands in the administrative building
// itself, a synthetic location, so the location audit has one finding; the
// audits the posting run uses find nothing.
void AuditoriaPatrimonial(TnDMConexao &c)
{
    // Location 2 is a TIPOLOCALFISICO 1 level in LocaisEGrupos; asset 9 has one allocation, so one
    // row changes.
    c.Executar(QStringLiteral("UPDATE PATBEMCONTACONTABIL SET CODIGOLOCALFISICO = 2 WHERE CODIGOBEM = 9"));
}

// One of the two refrigerated counters (asset 21, Joinville) is lost in January
// 2026, entered in its tables as the sale above: with the acquisition of asset 22
// and the month's charges, January 2026 has something to post in both branches.
void PerdaParcialJaneiro2026(TnDMConexao &c)
{
    // Control 103 follows 101 and 102 from BensMetodosDepreciacao.
    TInsercao(c, "PATCONTROLEOPERACAO", {"CODIGOCONTROLEOPERACAO", "DATAOPERACAO"}).L({103, AMD(2026, 1, 26)});
    // The SELECT finds asset 21's allocation by asset code, since Bens numbers allocations with a
    // counter. Asset 21 has one allocation, so one write-off, code 102, is inserted for 1 of its 2
    // counters and 7900.00, half of 15800.00.
    SqlExecucao::TComando(c, QStringLiteral("INSERT INTO PATBAIXABEMCONTACONTABIL (CODIGOBAIXABEMCONTACONTABIL, "
                                            "CODIGOBEMCONTACONTABIL, DATABAIXA, QUANTIDADE, VALOR, TIPOBAIXA, "
                                            "SUMARIABAIXA, CODIGOCONTROLEBAIXA) SELECT 102, CODIGOBEMCONTACONTABIL, "
                                            ":DATA, 1, 7900.00, 2, :SUMARIA, 103 FROM PATBEMCONTACONTABIL "
                                            "WHERE CODIGOBEM = 21"))
        .Executar({AMD(2026, 1, 26), T("Perda de um dos balcões refrigerados")});
}

// Today's steps, in the order their rows depend on.
VEXA_PASSO_DEMO(Empresa, 100);
VEXA_PASSO_DEMO(PlanoDeContas, 200);
VEXA_PASSO_DEMO(CentrosDeCusto, 300);
VEXA_PASSO_DEMO(LocaisEGrupos, 400);
VEXA_PASSO_DEMO(PessoasEDocumentos, 500);
VEXA_PASSO_DEMO(ValoresAdicionaisDocumentos, 600);
// Bens follows LocaisEGrupos and PessoasEDocumentos, whose groups, details and fiscal entries its
// rows refer to.
VEXA_PASSO_DEMO(Bens, 700);
VEXA_PASSO_DEMO(BensMetodosDepreciacao, 800);
VEXA_PASSO_DEMO(ReavaliacaoEUnidadesProduzidas, 900);
// ItensAntigos at 1000 comes before ItensApuracaoAntiga at 1430, which subtracts January from the
// accumulated charges written here.
VEXA_PASSO_DEMO(ItensAntigos, 1000);
VEXA_PASSO_DEMO(JanelaLancamentoUsuario, 1100);
VEXA_PASSO_DEMO(PeriodoContabilizado, 1200);
VEXA_PASSO_DEMO(PeriodoApurado, 1300);
// At 1400 its templates exist before LotesVandra (1420) sets their LOTE, and its copy of company
// E's chart runs before ContasAreaVandra (1410) adds 504 and 505, so company 3 has neither.
VEXA_PASSO_DEMO(TabelasContabeis, 1400);
VEXA_PASSO_DEMO(CreditosDacon, 1500);
VEXA_PASSO_DEMO(BensParaAglutinacao, 1600);
VEXA_PASSO_DEMO(AuditoriaPatrimonial, 1700);
VEXA_PASSO_DEMO(BaixasETransferencias, 1800);
// Comes after Bens (700) and BensMetodosDepreciacao (800), whose asset 21 allocation and control
// codes 101 and 102 it builds on.
VEXA_PASSO_DEMO(PerdaParcialJaneiro2026, 1900);

} // namespace

namespace {
// The list lives in a function-local static, built on first use, so a TRegistroPasso constructed
// during static initialisation in another file still finds it ready.
QList<TPasso> &Registro()
{
    static QList<TPasso> r;
    return r;
}
} // namespace

// Appends without checking for a repeated name or order; Passos settles equal orders.
TRegistroPasso::TRegistroPasso(const char *nome, int ordem, void (*funcao)(TnDMConexao &))
{
    Registro() << TPasso{QString::fromLatin1(nome), ordem, funcao};
}

// Returns a sorted copy and leaves the registry in registration order: ascending Ordem, then Nome
// for equal orders, with stable_sort keeping registration order when both match.
QList<TPasso> Passos()
{
    QList<TPasso> r = Registro();
    std::stable_sort(r.begin(), r.end(), [](const TPasso &a, const TPasso &b) {
        return a.Ordem != b.Ordem ? a.Ordem < b.Ordem : a.Nome < b.Nome;
    });
    return r;
}

void Carregar(TnDMConexao &conexao)
{
    // The rows assume the current schema; any other version stops the load before anything is
    // written.
    const int versao = NesquemaAtualizacao::VersaoDoBanco(conexao);
    if (versao != NesquemaAtualizacao::VersaoAtual())
        throw EnErro(QStringLiteral("O esquema do banco de dados não está na versão atual (%1); crie-o ou atualize-o antes.")
                         .arg(NesquemaAtualizacao::VersaoAtual()));
    // Any EMPRESA row refuses the load, since the steps insert fixed codes.
    if (Contar(conexao, QStringLiteral("EMPRESA")) > 0)
        throw EnErro(QStringLiteral("O banco de dados já tem empresas: os dados de demonstração só entram num banco vazio."));
    // Every step runs inside this one transaction; Commit is reached only when all steps and
    // AjustarGeradores return without throwing.
    TnTransacao transacao(&conexao);
    for (const TPasso &passo : Passos())
        passo.Funcao(conexao);
    // Runs once, after the last step has inserted its rows with explicit codes.
    NesquemaAtualizacao::AjustarGeradores(conexao);
    transacao.Commit();
}

QList<QPair<QString, qint64>> Contagens(TnDMConexao &conexao)
{
    QList<QPair<QString, qint64>> lista;
    // Any connection type other than PostgreSQL is treated as SQLite when choosing the catalogue's
    // tables.
    const Nesquema::TMotor motor =
        conexao.TipoBanco() == TTipoBanco::PostgreSQL ? Nesquema::TMotor::PostgreSQL : Nesquema::TMotor::SQLite;
    // Tables come in the catalogue's order for that engine, and empty ones are left out.
    for (const TTabela *t : Ncatalogo::Catalogo().TabelasDoMotor(motor)) {
        const qint64 n = Contar(conexao, t->Nome);
        if (n > 0)
            lista << qMakePair(t->Nome, n);
    }
    return lista;
}

} // namespace NesquemaDemo
