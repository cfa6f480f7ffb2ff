/*
 * Runs SQL on the session's connection (nDMConexao) and builds the helpers on top of it. A dataset
 * from ExecutarSQL keeps its statement and values in a named child object, which RefreshSQL and
 * GetParamNomesValues later find again. Map overloads turn named values into positional ones
 * through ValoresDoMapa. Two scope classes share one pattern: the outermost live object publishes
 * its data through a file-level pointer (GRespostasGuardadas, GChavesEmBloco) that records the
 * connection it was opened on. ConsultarSQL and PegarProximaSequence use that data only while the
 * current connection is that same one.
 */
#include "Nutildb.h"
#include "EnErro.h"
#include "EnErroBanco.h"
#include "SqlExecucao.h"
#include "SqlTexto.h"
#include "TnBulkInsert.h"
#include "TnClientDataSet.h"
#include "TnDMConexao.h"

#include <QHash>
#include <QMutex>
#include <QMutexLocker>
#include <QRegularExpression>
#include <QSet>
#include <algorithm>
#include <QObject>

namespace {

// The statement of a dataset of ExecutarSQL, kept as its child for RefreshSQL.
class TConsultaDataSet : public QObject {
public:
    // The object name is how De finds this object again, and being a child of the dataset means it
    // is destroyed together with the dataset.
    TConsultaDataSet(TnDMConexao &conexao, const QString &sql, const QVariantList &valores, QObject *dono)
        : QObject(dono), Comando(conexao, sql), Valores(valores)
    {
        setObjectName(Nome());
    }
    static QString Nome() { return QStringLiteral("vexa-consulta-sql"); }
    // Searches direct children only, by the fixed name; it gives nullptr for a null dataset or for
    // one not made by ExecutarSQL.
    static TConsultaDataSet *De(const TnClientDataSet *ds)
    {
        return ds ? static_cast<TConsultaDataSet *>(ds->findChild<QObject *>(Nome(), Qt::FindDirectChildrenOnly))
                  : nullptr;
    }

    SqlExecucao::TComando Comando;
    QVariantList Valores;
};

} // namespace

namespace Nutildb {

TnClientDataSet *ExecutarSQL(const QString &sql, const QVariantList &valores)
{
#ifndef NDEBUG
    if (SqlTexto::TemComparacaoComNull(sql))
        throw EnErro(QStringLiteral("Comparação com NULL por = ou <> em: %1").arg(sql));
#endif
    auto ds = std::make_unique<TnClientDataSet>();
    auto *consulta = new TConsultaDataSet(nDMConexao(), sql, valores, ds.get());
    ds->CommandText = sql;
    // The loader reads Valores at every load, so values set by RefreshSQL reach the next Refresh
    // or Open. The raw pointer stays valid because the statement is a child of the dataset that
    // holds the loader.
    ds->Carregador = [consulta](TnClientDataSet *alvo) {
        SqlExecucao::Preencher(alvo, consulta->Comando.Consultar(consulta->Valores));
    };
    // If Open throws, the unique_ptr frees the dataset and its child statement; ownership passes
    // to the caller only after a successful open.
    ds->Open();
    return ds.release();
}

TnClientDataSet *ExecutarSQL(const QString &sql, const QVariantMap &valores)
{
    return ExecutarSQL(sql, ValoresDoMapa(sql, valores));
}

void DestruirSQL(TnClientDataSet *&ds)
{
    delete ds;
    ds = nullptr;
}

// A temporary pointer has nothing to clear afterwards, so it is only deleted.
void DestruirSQL(TnClientDataSet *&&ds)
{
    delete ds;
}

void RefreshSQL(TnClientDataSet *ds, const QVariantList &valores)
{
    TConsultaDataSet *consulta = TConsultaDataSet::De(ds);
    if (!consulta)
        throw EnErro(QStringLiteral("RefreshSQL: o conjunto de dados não veio de ExecutarSQL"));
    // The count is checked before Valores is replaced, so a rejected call leaves the previous
    // values in place.
    if (valores.size() != consulta->Comando.Nomes().size())
        throw EnErro(QStringLiteral("Número de valores (%1) diferente do número de parâmetros (%2) em: %3")
                         .arg(valores.size()).arg(consulta->Comando.Nomes().size()).arg(consulta->Comando.SQL()));
    consulta->Valores = valores;
    // An open dataset is reloaded and put back on its first row; a closed one is opened, which
    // runs the loader with the new values.
    if (ds->Active()) {
        ds->Refresh();
        ds->First();
    } else {
        ds->Open();
    }
}

QString GetParamNomesValues(const TnClientDataSet *ds)
{
    const TConsultaDataSet *consulta = TConsultaDataSet::De(ds);
    if (!consulta)
        return QString();
    QStringList partes;
    for (int i = 0; i < consulta->Comando.Nomes().size(); ++i) {
        // value() gives a null QVariant past the end, so with names ID and NOME and values {5} the
        // text is "ID=5, NOME=NULL".
        const QVariant &v = consulta->Valores.value(i);
        partes.append(consulta->Comando.Nomes()[i] + QLatin1Char('=')
                      + (v.isNull() ? QStringLiteral("NULL") : v.toString()));
    }
    return partes.join(QStringLiteral(", "));
}

namespace {

// The outermost object of a kind holds the data of the session's connection;
// the ones made while it lives leave everything to it.
template <class TDadosDoEscopo>
void AbrirEscopoConexao(std::unique_ptr<TDadosDoEscopo> &d, TDadosDoEscopo *&ativo)
{
    // A nested object leaves its d null, so its destructor cannot clear the outer object's
    // pointer. The connection is fixed here, at opening.
    if (ativo)
        return;
    d = std::make_unique<TDadosDoEscopo>();
    d->Conexao = &nDMConexao();
    ativo = d.get();
}

template <class TDadosDoEscopo>
void FecharEscopoConexao(const std::unique_ptr<TDadosDoEscopo> &d, TDadosDoEscopo *&ativo)
{
    // Only the object that published the pointer clears it; its own unique_ptr then frees the
    // data.
    if (d && ativo == d.get())
        ativo = nullptr;
}

} // namespace

qint64 ExecutarSQLDireto(const QString &sql, const QVariantList &valores)
{
    return SqlExecucao::ComandoGuardado(nDMConexao(), sql)->Executar(valores);
}

qint64 ExecutarSQLDireto(const QString &sql, const QVariantMap &valores)
{
    return ExecutarSQLDireto(sql, ValoresDoMapa(sql, valores));
}

// Tabelas holds upper-case names; Guardavel holds, per SQL text, whether its answers may be kept;
// Respostas holds the answers keyed by ChaveDaResposta.
struct TnRespostasGuardadas::TDados {
    TnDMConexao *Conexao = nullptr;
    QSet<QString> Tabelas;
    QHash<QString, bool> Guardavel;
    QHash<QString, TResultadoSQL> Respostas;
};

namespace {

TnRespostasGuardadas::TDados *GRespostasGuardadas = nullptr;

// A plain select that reads the kept tables alone: every table after FROM or
// JOIN is one of them, and no comma outside parentheses follows the first FROM
// (it could list another table).
bool LeSoTabelasGuardadas(const QString &sql, const QSet<QString> &tabelas)
{
    static const QRegularExpression inicio(QStringLiteral("^\\s*select\\s"),
                                           QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression tabela(QStringLiteral("\\b(?:from|join)\\s+(\\w+)"),
                                           QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression bloqueio(QStringLiteral("\\bfor\\s+update\\b"),
                                             QRegularExpression::CaseInsensitiveOption);
    // Texts that do not start with select, or that lock rows with FOR UPDATE, are never kept.
    if (!inicio.match(sql).hasMatch() || bloqueio.match(sql).hasMatch())
        return false;
    const QRegularExpressionMatch primeira = tabela.match(sql);
    int nivel = 0;
    // Scanning starts at the first FROM/JOIN, so commas in the select list do not count. Commas
    // inside parentheses, as in "where ID in (1, 2)", are skipped by the depth counter.
    for (qsizetype k = primeira.hasMatch() ? primeira.capturedStart() : sql.size(); k < sql.size(); ++k) {
        const QChar c = sql.at(k);
        nivel += c == QLatin1Char('(') ? 1 : c == QLatin1Char(')') ? -1 : 0;
        if (nivel == 0 && c == QLatin1Char(','))
            return false;
    }
    bool alguma = false;
    // Each word after FROM or JOIN, upper-cased, must be kept. With tables {EMPRESA}, "select NOME
    // from empresa where ID = :ID" qualifies, while adding "join filial" does not unless FILIAL is
    // kept too. A text with no FROM gives false.
    for (auto it = tabela.globalMatch(sql); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        if (!tabelas.contains(m.captured(1).toUpper()))
            return false;
        alguma = true;
    }
    return alguma;
}

QString ChaveDaResposta(const QString &sql, const QVariantList &valores)
{
    QString chave = sql;
    for (const QVariant &v : valores)
        chave += QChar(0x1f) + QString::number(v.metaType().id()) + (v.isNull() ? QStringLiteral("~") : v.toString());
    return chave;
}

} // namespace

TnRespostasGuardadas::TnRespostasGuardadas(const QStringList &tabelas)
{
    // Only the outermost object records tables; the table list of a nested object is ignored.
    AbrirEscopoConexao(d, GRespostasGuardadas);
    if (d)
        for (const QString &t : tabelas)
            d->Tabelas.insert(t.toUpper());
}

TnRespostasGuardadas::~TnRespostasGuardadas()
{
    FecharEscopoConexao(d, GRespostasGuardadas);
}

TResultadoSQL ConsultarSQL(const QString &sql, const QVariantList &valores)
{
    TnRespostasGuardadas::TDados *guardadas = GRespostasGuardadas;
    // With no scope, or with a scope opened on another connection, the query always runs.
    if (!guardadas || guardadas->Conexao != &nDMConexao())
        return SqlExecucao::ComandoGuardado(nDMConexao(), sql)->Consultar(valores);
    auto guardavel = guardadas->Guardavel.constFind(sql);
    // Whether a text qualifies is decided once per text and then remembered for the rest of the
    // scope.
    if (guardavel == guardadas->Guardavel.constEnd())
        guardavel = guardadas->Guardavel.insert(sql, LeSoTabelasGuardadas(sql, guardadas->Tabelas));
    if (!*guardavel)
        return SqlExecucao::ComandoGuardado(nDMConexao(), sql)->Consultar(valores);
    const QString chave = ChaveDaResposta(sql, valores);
    auto resposta = guardadas->Respostas.constFind(chave);
    // The first run of a text and values is stored, and later identical calls get a copy of it.
    // Stored answers are never dropped while the scope lives, so the kept tables must not change
    // meanwhile.
    if (resposta == guardadas->Respostas.constEnd())
        resposta =
            guardadas->Respostas.insert(chave, SqlExecucao::ComandoGuardado(nDMConexao(), sql)->Consultar(valores));
    return *resposta;
}

TResultadoSQL ConsultarSQL(const QString &sql, const QVariantMap &valores)
{
    return ConsultarSQL(sql, ValoresDoMapa(sql, valores));
}

namespace {

// The parameter names of a text, read once: a text bound by name again and
// again (a reader run for every item) is not parsed again. Up to a few hundred
// texts; when full, the kept ones are dropped and keeping starts again.
QStringList NomesDoTexto(const QString &sql)
{
    // Shared by every caller, so access is serialised; at 256 entries the whole cache is cleared
    // before the new text is added.
    static QMutex trava;
    static QHash<QString, QStringList> nomes;
    QMutexLocker bloqueio(&trava);
    auto it = nomes.constFind(sql);
    if (it != nomes.constEnd())
        return *it;
    if (nomes.size() >= 256)
        nomes.clear();
    return *nomes.insert(sql, SqlTexto::SepararParametros(sql).Nomes);
}

} // namespace

QVariantList ValoresDoMapa(const QString &sql, const QVariantMap &valores)
{
    // Keys are upper-cased for the match. A QMap iterates sorted, so with both "ID" and "id"
    // present, "id" comes later and its value wins. Keys with no parameter are ignored.
    QHash<QString, QVariant> porNome;
    for (auto it = valores.cbegin(); it != valores.cend(); ++it)
        porNome.insert(it.key().toUpper(), it.value());
    QVariantList lista;
    for (const QString &nome : NomesDoTexto(sql)) {
        auto it = porNome.constFind(nome);
        if (it == porNome.cend())
            throw EnErro(QStringLiteral("Parâmetro sem valor: %1").arg(nome));
        lista.append(it.value());
    }
    return lista;
}

QStringList ChavePrimaria(const QString &tabela)
{
    // On PostgreSQL the name is lower-cased for the regclass cast, and columns are ordered by
    // their position in the index key. On SQLite, pk is the 1-based key position and 0 for columns
    // outside the key.
    const bool pg = nDMConexao().Dialeto().EhPostgreSQL();
    const TResultadoSQL r = ConsultarSQL(
        pg ? QStringLiteral("SELECT a.attname FROM pg_index i JOIN pg_attribute a ON a.attrelid = i.indrelid "
                            "AND a.attnum = ANY(i.indkey) WHERE i.indrelid = CAST(:TABELA AS regclass) "
                            "AND i.indisprimary ORDER BY array_position(CAST(i.indkey AS int2[]), a.attnum)")
           : QStringLiteral("SELECT name FROM pragma_table_info(:TABELA) WHERE pk > 0 ORDER BY pk"),
        {pg ? tabela.trimmed().toLower() : tabela.trimmed()});
    QStringList colunas;
    for (const QVariantList &l : r.Linhas)
        colunas.append(l[0].toString().toUpper());
    return colunas;
}

// Chaves holds the reserved values, Proxima is the index of the next unused one, and Tamanho is
// the size of the next reservation. Blocks are keyed by the upper-case generator name.
struct TnChavesEmBloco::TDados {
    struct TBloco {
        std::vector<qint64> Chaves;
        size_t Proxima = 0;
        int Tamanho = 1;
    };
    TnDMConexao *Conexao = nullptr;
    QHash<QString, TBloco> Blocos;
};

namespace {

TnChavesEmBloco::TDados *GChavesEmBloco = nullptr;
constexpr int MaximoChavesPorBloco = 512;

} // namespace

TnChavesEmBloco::TnChavesEmBloco()
{
    AbrirEscopoConexao(d, GChavesEmBloco);
}

TnChavesEmBloco::~TnChavesEmBloco()
{
    FecharEscopoConexao(d, GChavesEmBloco);
}

qint64 PegarProximaSequence(const QString &gerador)
{
    TnDMConexao &c = nDMConexao();
    const QString expr = c.Dialeto().GetGenCommand(gerador);
    if (c.Dialeto().EhPostgreSQL() && GChavesEmBloco && GChavesEmBloco->Conexao == &c) {
        TnChavesEmBloco::TDados::TBloco &bloco = GChavesEmBloco->Blocos[gerador.toUpper()];
        // The first call reserves 1 value and the next 2, then 4, 8 and so on; each exhausted
        // block doubles the next reservation up to MaximoChavesPorBloco.
        if (bloco.Proxima == bloco.Chaves.size()) {
            bloco.Chaves = ReservarSequence(gerador, bloco.Tamanho);
            bloco.Proxima = 0;
            bloco.Tamanho = std::min(bloco.Tamanho * 2, MaximoChavesPorBloco);
        }
        return bloco.Chaves[bloco.Proxima++];
    }
    if (c.Dialeto().EhPostgreSQL())
        return ConsultarSQL(QStringLiteral("SELECT ") + expr).Linhas.at(0).at(0).toLongLong();
    // On SQLite the increment and the read are one statement. No returned row means the generator
    // does not exist. Since the text does not start with select, ConsultarSQL never keeps its
    // answer.
    const TResultadoSQL r = ConsultarSQL(
        QStringLiteral("UPDATE GERADOR SET VALOR = VALOR + 1 WHERE NOME = :NOME RETURNING VALOR"),
        {gerador.toUpper()});
    if (r.Linhas.isEmpty())
        throw EnErro(QStringLiteral("Gerador inexistente: %1").arg(gerador.toUpper()));
    return r.Linhas[0][0].toLongLong();
}

QString GetGenCommand(const QString &gerador)
{
    return nDMConexao().Dialeto().GetGenCommand(gerador);
}

void CriarGerador(const QString &gerador, qint64 valorAtual)
{
    TnDMConexao &c = nDMConexao();
    c.Dialeto().GetGenCommand(gerador);   // refuses a name that is not plain
    if (c.Dialeto().EhPostgreSQL()) {
        // START WITH valorAtual + 1 makes the next value valorAtual + 1 (0 gives 1). MINVALUE 0
        // still allows valorAtual = -1.
        c.Executar(QStringLiteral("CREATE SEQUENCE %1 MINVALUE 0 START WITH %2").arg(gerador.toUpper()).arg(valorAtual + 1));
        return;
    }
    // The table is created on first use; inserting a name that already exists fails on the primary
    // key.
    c.Executar(QStringLiteral("CREATE TABLE IF NOT EXISTS GERADOR (NOME VARCHAR(60) NOT NULL PRIMARY KEY, "
                              "VALOR BIGINT NOT NULL)"));
    ExecutarSQLDireto(QStringLiteral("INSERT INTO GERADOR (NOME, VALOR) VALUES (:NOME, :VALOR)"),
                      {gerador.toUpper(), valorAtual});
}

void DefinirValorGerador(const QString &gerador, qint64 valorAtual)
{
    TnDMConexao &c = nDMConexao();
    c.Dialeto().GetGenCommand(gerador);
    if (c.Dialeto().EhPostgreSQL()) {
        // setval with false makes the next nextval return exactly the given value, so valorAtual +
        // 1. The lower-case name matches how unquoted identifiers are folded.
        ConsultarSQL(QStringLiteral("SELECT setval(:GERADOR, :VALOR, false)"), {gerador.toLower(), valorAtual + 1});
        return;
    }
    // Zero affected rows means no row has that name.
    if (ExecutarSQLDireto(QStringLiteral("UPDATE GERADOR SET VALOR = :VALOR WHERE NOME = :NOME"),
                          {valorAtual, gerador.toUpper()}) == 0)
        throw EnErro(QStringLiteral("Gerador inexistente: %1").arg(gerador.toUpper()));
}

int ErroBanco(const std::exception &erro)
{
    // Anything other than a database error counts as 0; native codes are compared as text.
    const auto *e = dynamic_cast<const EnErroBanco *>(&erro);
    if (!e)
        return 0;
    const QString &codigo = e->CodigoNativo();
    // SQLITE_CONSTRAINT_PRIMARYKEY, SQLITE_CONSTRAINT_UNIQUE; SQLSTATE unique_violation.
    if (codigo == QLatin1String("1555") || codigo == QLatin1String("2067") || codigo == QLatin1String("23505"))
        return 1;
    return 0;
}

QString ConcatenarSQL(const QStringList &partes)
{
    // An empty list gives an empty text, and parts are joined exactly as given.
    return partes.join(QLatin1String(" || "));
}

} // namespace Nutildb
