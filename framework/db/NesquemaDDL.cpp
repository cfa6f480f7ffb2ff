/*
 * Renders the schema description as SQL for one engine and runs it. OrdemCriacao orders tables so
 * that each referenced table comes first. ScriptCriacao emits every CREATE TABLE before any CREATE
 * INDEX, then views, then PostgreSQL sequences. Criar executes that script on the connection and,
 * on SQLite, where generators are rows rather than sequences, then inserts one GERADOR row per
 * generator starting at 0. Type names, defaults and reference clauses come from small helpers
 * shared by these steps.
 */
#include "NesquemaDDL.h"

#include "EnErro.h"
#include "SqlExecucao.h"
#include "TnDMConexao.h"

#include <QSet>

using namespace Nesquema;

namespace NesquemaDDL {

namespace {

QString Lista(const QStringList &colunas)
{
    return colunas.join(QStringLiteral(", "));
}

// Every reference is deferrable and initially deferred, so rows may be written in any order inside
// a transaction and are checked at commit; a Cascata reference ends ON DELETE CASCADE DEFERRABLE
// INITIALLY DEFERRED.
QString ClausulaReferencia(const TReferencia &r)
{
    QString texto = QStringLiteral("CONSTRAINT %1 FOREIGN KEY (%2) REFERENCES %3 (%4)")
                        .arg(r.Nome, Lista(r.Colunas), r.TabelaPai, Lista(r.ColunasPai));
    if (r.AlterarEmCascata)
        texto += QStringLiteral(" ON UPDATE CASCADE");
    if (r.ExcluirEmCascata)
        texto += QStringLiteral(" ON DELETE CASCADE");
    texto += QStringLiteral(" DEFERRABLE INITIALLY DEFERRED");
    return texto;
}

} // namespace

QString TipoSQL(const TTipo &tipo, TMotor motor)
{
    const bool pg = motor == TMotor::PostgreSQL;
    switch (tipo.Logico) {
    case TTipoLogico::SmallInt: return QStringLiteral("SMALLINT");
    case TTipoLogico::Integer: return QStringLiteral("INTEGER");
    case TTipoLogico::BigInt: return QStringLiteral("BIGINT");
    case TTipoLogico::Float: return pg ? QStringLiteral("DOUBLE PRECISION") : QStringLiteral("REAL");
    // SQLite would store 2.00 in a NUMERIC column as the integer 2 and round nothing:
    // decimals are REAL there and writers round to the scale.
    case TTipoLogico::Decimal:
        return pg ? QStringLiteral("NUMERIC(%1,%2)").arg(tipo.Tamanho).arg(tipo.Escala) : QStringLiteral("REAL");
    case TTipoLogico::Char: return QStringLiteral("CHAR(%1)").arg(tipo.Tamanho);
    case TTipoLogico::Varchar: return QStringLiteral("VARCHAR(%1)").arg(tipo.Tamanho);
    case TTipoLogico::Date: return QStringLiteral("DATE");
    case TTipoLogico::Timestamp: return QStringLiteral("TIMESTAMP");
    case TTipoLogico::Memo: return QStringLiteral("TEXT");
    }
    // Reached only for a value outside the enumerators.
    throw EnErro(QStringLiteral("Tipo lógico desconhecido."));
}

QString PadraoSQL(const TColuna &coluna)
{
    // No default gives empty text; CriarTabela then writes no DEFAULT clause at all.
    if (!coluna.Padrao.isValid())
        return QString();
    switch (coluna.Tipo.Logico) {
    case TTipoLogico::Char:
    case TTipoLogico::Varchar:
    case TTipoLogico::Memo: {
        QString texto = coluna.Padrao.toString();
        // Single quotes are doubled, so a default O'NEIL becomes 'O''NEIL'.
        texto.replace(QLatin1Char('\''), QStringLiteral("''"));
        return QLatin1Char('\'') + texto + QLatin1Char('\'');
    }
    case TTipoLogico::SmallInt:
    case TTipoLogico::Integer:
    case TTipoLogico::BigInt:
        return QString::number(coluna.Padrao.toLongLong());
    case TTipoLogico::Float:
    case TTipoLogico::Decimal:
        // Decimals keep their scale: 1.5 on decimal(15,2) gives 1.50; a Float default is written
        // with no decimals, 2.7 giving 3.
        return QString::number(coluna.Padrao.toDouble(), 'f', coluna.Tipo.Logico == TTipoLogico::Decimal ? coluna.Tipo.Escala : 0);
    case TTipoLogico::Date:
    // Date and timestamp defaults fall through to the error below.
    case TTipoLogico::Timestamp:
        break;
    }
    throw EnErro(QStringLiteral("A coluna %1 não admite valor padrão.").arg(coluna.Nome));
}

QString CriarTabela(const TTabela &tabela, TMotor motor)
{
    QStringList partes;
    for (const TColuna &c : tabela.Colunas) {
        QString linha = c.Nome + QLatin1Char(' ') + TipoSQL(c.Tipo, motor);
        if (c.Padrao.isValid())
            linha += QStringLiteral(" DEFAULT ") + PadraoSQL(c);
        if (c.Obrigatoria)
            linha += QStringLiteral(" NOT NULL");
        partes << linha;
    }
    if (!tabela.ChavePrimaria.isEmpty())
        partes << QStringLiteral("CONSTRAINT %1 PRIMARY KEY (%2)").arg(tabela.NomeChave, Lista(tabela.ChavePrimaria));
    for (const TIndice &u : tabela.Unicos)
        partes << QStringLiteral("CONSTRAINT %1 UNIQUE (%2)").arg(u.Nome, Lista(u.Colunas));
    for (const TVerificacao &v : tabela.Verificacoes)
        partes << QStringLiteral("CONSTRAINT %1 CHECK (%2)").arg(v.Nome, v.Expressao);
    for (const TReferencia &r : tabela.Referencias)
        partes << ClausulaReferencia(r);
    return QStringLiteral("CREATE TABLE %1 (\n  %2\n)").arg(tabela.Nome, partes.join(QStringLiteral(",\n  ")));
}

QStringList CriarIndices(const TTabela &tabela)
{
    QStringList lista;
    for (const TIndice &i : tabela.Indices)
        lista << QStringLiteral("CREATE INDEX %1 ON %2 (%3)").arg(i.Nome, tabela.Nome, Lista(i.Colunas));
    return lista;
}

QString CriarVisao(const TVisao &visao)
{
    return QStringLiteral("CREATE VIEW %1 AS\n%2").arg(visao.Nome, visao.Select);
}

QString CriarGerador(const TGerador &gerador, TMotor motor)
{
    // SQLite has no sequences; ScriptCriacao calls this only for PostgreSQL.
    if (motor != TMotor::PostgreSQL)
        return QString();
    QString texto = QStringLiteral("CREATE SEQUENCE ") + gerador.Nome;
    // ValorMaximo 0 writes no MAXVALUE, leaving the sequence's own limit.
    if (gerador.ValorMaximo > 0)
        texto += QStringLiteral(" MAXVALUE ") + QString::number(gerador.ValorMaximo);
    return texto;
}

QList<const TTabela *> OrdemCriacao(const TCatalogo &catalogo, TMotor motor)
{
    const QList<const TTabela *> pendentes = catalogo.TabelasDoMotor(motor);
    QList<const TTabela *> ordem;
    QSet<QString> criadas;
    // Repeated passes in catalogue order; a reference cycle would stop the progress.
    while (ordem.size() < pendentes.size()) {
        const qsizetype antes = ordem.size();
        for (const TTabela *t : pendentes) {
            const QString nome = t->Nome.toUpper();
            if (criadas.contains(nome))
                continue;
            // A table is ready when each parent is already placed or is the table itself, so a
            // reference to itself never blocks it. With B referencing A and listed first, pass one
            // places A only and pass two places B.
            bool pronta = true;
            for (const TReferencia &r : t->Referencias) {
                const QString pai = r.TabelaPai.toUpper();
                if (pai != nome && !criadas.contains(pai))
                    pronta = false;
            }
            if (pronta) {
                ordem << t;
                criadas.insert(nome);
            }
        }
        // A whole pass placed nothing: the remaining tables wait on each other or on a parent
        // missing from this engine's list, so another pass would loop forever.
        if (ordem.size() == antes)
            throw EnErro(QStringLiteral("As referências entre as tabelas formam um ciclo ou apontam para uma tabela inexistente."));
    }
    return ordem;
}

QStringList ScriptCriacao(const TCatalogo &catalogo, TMotor motor)
{
    const QList<const TTabela *> tabelas = OrdemCriacao(catalogo, motor);
    QStringList script;
    for (const TTabela *t : tabelas)
        script << CriarTabela(*t, motor);
    // Indexes follow all tables and keep the same table order.
    for (const TTabela *t : tabelas)
        script << CriarIndices(*t);
    for (const TVisao &v : catalogo.Visoes)
        script << CriarVisao(v);
    // On SQLite the generators become GERADOR rows in Criar instead.
    if (motor == TMotor::PostgreSQL)
        for (const TGerador &g : catalogo.Geradores)
            script << CriarGerador(g, motor);
    return script;
}

void Criar(TnDMConexao &conexao, const TCatalogo &catalogo)
{
    // Any engine other than PostgreSQL is treated as SQLite.
    const TMotor motor = conexao.TipoBanco() == TTipoBanco::PostgreSQL ? TMotor::PostgreSQL : TMotor::SQLite;
    for (const QString &comando : ScriptCriacao(catalogo, motor))
        conexao.Executar(comando);
    if (motor == TMotor::SQLite) {
        // One command is reused for every generator; a positive maximum is stored, otherwise a
        // typed NULL leaves VALORMAXIMO empty, which the GERADOR check reads as no limit.
        SqlExecucao::TComando gerador(conexao, QStringLiteral("INSERT INTO GERADOR (NOME, VALOR, VALORMAXIMO) "
                                                              "VALUES (:NOME, 0, :VALORMAXIMO)"));
        for (const TGerador &g : catalogo.Geradores)
            gerador.Executar({g.Nome, g.ValorMaximo > 0 ? QVariant(g.ValorMaximo) : QVariant(QMetaType::fromType<qint64>())});
    }
}

} // namespace NesquemaDDL
