#include "TLeitorSQL.h"

#include "EnErro.h"
#include "EnErroBanco.h"
#include "NmapaLinha.h"
#include "Nutildb.h"
#include "SqlExecucao.h"
#include "TnDMConexao.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

#include <memory>
#include <utility>
#include <vector>
#include <sqlite3.h>

// On SQLite the statement is stepped through the engine's own interface, so that
// no row is turned into variants; on PostgreSQL through the driver's forward-only
// query.
struct TLeitorSQL::TDados {
    TnDMConexao &Conexao;
    QString SQL;
    std::shared_ptr<SqlExecucao::TComando> Comando;
    QSqlQuery *Query = nullptr;
    sqlite3_stmt *Instrucao = nullptr;   // the command's, on SQLite
    int Colunas = 0;
    bool Fim = false;
    // The last date read from each column, by its digits (yyyyMMdd + 1; 0 none).
    std::vector<std::pair<int, QDate>> Datas;

    TDados(TnDMConexao &conexao, const QString &sql) : Conexao(conexao), SQL(sql) {}
    ~TDados()
    {
        if (Instrucao)
            sqlite3_reset(Instrucao);
        else if (Query)
            Query->finish();
    }

    [[noreturn]] void ErroSQLite() const
    {
        auto *banco = static_cast<sqlite3 *>(Conexao.HandleNativo());
        throw EnErroBanco(QString::fromUtf8(sqlite3_errmsg(banco)), QString::number(sqlite3_extended_errcode(banco)),
                          SQL);
    }

    // The value as the driver would give it, for the shared conversions.
    QVariant Valor(int coluna) const
    {
        if (!Instrucao)
            return Query->value(coluna);
        return SqlExecucao::ValorSQLite(Instrucao, coluna);
    }
};

TLeitorSQL::TLeitorSQL(const QString &sql, const QVariantList &valores, TnDMConexao *conexao)
    : d(std::make_unique<TDados>(conexao ? *conexao : nDMConexao(), sql))
{
    // The statement kept on the connection, unless another open reader is stepping through it.
    d->Comando = SqlExecucao::ComandoGuardado(d->Conexao, sql);
    if (d->Comando.use_count() > 2)
        d->Comando = std::make_shared<SqlExecucao::TComando>(d->Conexao, sql);
    if (d->Conexao.TipoBanco() == TTipoBanco::SQLite && d->Conexao.HandleNativo()) {
        d->Instrucao = d->Comando->VincularSQLite(valores);
        d->Colunas = sqlite3_column_count(d->Instrucao);
        return;
    }
    d->Query = &d->Comando->Abrir(valores);
    d->Colunas = d->Query->record().count();
}

TLeitorSQL::TLeitorSQL(const QString &sql, const QVariantMap &valores, TnDMConexao *conexao)
    : TLeitorSQL(sql, Nutildb::ValoresDoMapa(sql, valores), conexao)
{
}

TLeitorSQL::~TLeitorSQL() = default;

bool TLeitorSQL::Proxima()
{
    if (d->Fim)
        return false;
    if (d->Instrucao) {
        const int rc = sqlite3_step(d->Instrucao);
        if (rc == SQLITE_ROW)
            return true;
        d->Fim = true;
        if (rc != SQLITE_DONE)
            d->ErroSQLite();
        sqlite3_reset(d->Instrucao);
        return false;
    }
    if (d->Query->next())
        return true;
    d->Fim = true;
    if (d->Query->lastError().isValid())
        SqlExecucao::LancarErro(d->Conexao, d->Query->lastError(), d->SQL);
    d->Query->finish();
    return false;
}

int TLeitorSQL::Colunas() const
{
    return d->Colunas;
}

QString TLeitorSQL::Nome(int coluna) const
{
    return d->Instrucao ? QString::fromUtf8(sqlite3_column_name(d->Instrucao, coluna))
                        : d->Query->record().fieldName(coluna);
}

bool TLeitorSQL::Nulo(int coluna) const
{
    return d->Instrucao ? sqlite3_column_type(d->Instrucao, coluna) == SQLITE_NULL : d->Query->isNull(coluna);
}

qint64 TLeitorSQL::Inteiro(int coluna) const
{
    if (d->Instrucao && sqlite3_column_type(d->Instrucao, coluna) == SQLITE_INTEGER)
        return sqlite3_column_int64(d->Instrucao, coluna);
    const QVariant v = d->Valor(coluna);
    // A whole number kept as a real (SQLite) is truncated, as full results give it.
    if (v.metaType().id() == QMetaType::Double)
        return qint64(v.toDouble());
    qint64 valor = 0;
    NmapaLinha::Atribuir(valor, v);
    return valor;
}

double TLeitorSQL::Real(int coluna) const
{
    if (d->Instrucao) {
        const int tipo = sqlite3_column_type(d->Instrucao, coluna);
        if (tipo == SQLITE_FLOAT || tipo == SQLITE_INTEGER)
            return sqlite3_column_double(d->Instrucao, coluna);
    }
    double valor = 0;
    NmapaLinha::Atribuir(valor, d->Valor(coluna));
    return valor;
}

QString TLeitorSQL::Texto(int coluna) const
{
    // SQLite's text straight from its bytes, with no variant made for it.
    if (d->Instrucao && sqlite3_column_type(d->Instrucao, coluna) == SQLITE_TEXT)
        return SqlExecucao::TextoSQLite(d->Instrucao, coluna);
    QString valor;
    NmapaLinha::Atribuir(valor, d->Valor(coluna));
    return valor;
}

QDate TLeitorSQL::Data(int coluna) const
{
    // SQLite keeps a date as "yyyy-MM-dd" text: read from its bytes, with no
    // string made for it; any other form goes the general way.
    if (d->Instrucao && sqlite3_column_type(d->Instrucao, coluna) == SQLITE_TEXT
        && sqlite3_column_bytes(d->Instrucao, coluna) >= 10) {
        const auto *t = reinterpret_cast<const unsigned char *>(sqlite3_column_text(d->Instrucao, coluna));
        const auto numero = [t](int i, int k) {
            int x = 0;
            for (int j = i; j < i + k; ++j) {
                if (t[j] < '0' || t[j] > '9')
                    return -1;
                x = x * 10 + (t[j] - '0');
            }
            return x;
        };
        const int ano = numero(0, 4), mes = numero(5, 2), dia = numero(8, 2);
        if (t[4] == '-' && t[7] == '-' && ano >= 0 && mes >= 0 && dia >= 0) {
            // A column's dates often repeat from row to row (charges by month).
            if (d->Datas.empty())
                d->Datas.resize(size_t(d->Colunas));
            auto &[digitos, data] = d->Datas[size_t(coluna)];
            const int lidos = (ano * 100 + mes) * 100 + dia + 1;
            if (digitos != lidos) {
                digitos = lidos;
                data = QDate(ano, mes, dia);
            }
            return data;
        }
    }
    QDate valor;
    NmapaLinha::Atribuir(valor, d->Valor(coluna));
    return valor;
}
