#include "TLeitorSQL.h"

#include "EnErro.h"
#include "EnErroBanco.h"
#include "NmapaLinha.h"
#include "Nutildb.h"
#include "SqlExecucao.h"
#include "TnDMConexao.h"

#include <QHash>
#include <QMutex>
#include <QMutexLocker>

#include <atomic>
#include <charconv>
#include <deque>
#include <memory>
#include <utility>
#include <vector>
#include <libpq-fe.h>
#include <sqlite3.h>

namespace {

// The rows of a statement read through libpq on the connection's own session, in
// single-row mode (one row in memory at a time, as the driver reads). A
// connection sends one result at a time: the reading that has the connection is
// noted per connection, so that before another statement is sent on it (another
// reader's, or a command's: TLeitorSQL::LiberarConexao) the rest of the reading's
// rows are read into its memory, where it goes on reading them. A statement
// sent past that (the driver's own) takes the rest itself, which the reading
// sees as its results ending with no end.
struct TLeituraPG {
    PGconn *Conexao = nullptr;
    PGresult *Linha = nullptr;   // the current row's result; at the end, the closing one
    bool Primeira = false;       // Linha holds the first row, not yet stepped to
    bool Ativa = false;          // its results are still coming on the connection
    bool Retida = false;         // its results were read into Retidos
    std::deque<PGresult *> Retidos;

    struct TAtivas {
        QMutex Trava;
        QHash<PGconn *, TLeituraPG *> PorConexao;
        std::atomic<int> Quantas{0};
    };
    static TAtivas &Ativas()
    {
        static TAtivas a;
        return a;
    }

    // The reading that has the connection, taken off it (its results still
    // to be read); nullptr when none has.
    static TLeituraPG *Tirar(PGconn *pg)
    {
        TAtivas &a = Ativas();
        if (a.Quantas.load(std::memory_order_relaxed) == 0)
            return nullptr;
        QMutexLocker trava(&a.Trava);
        TLeituraPG *ativa = a.PorConexao.take(pg);
        a.Quantas.store(int(a.PorConexao.size()), std::memory_order_relaxed);
        if (ativa)
            ativa->Ativa = false;
        return ativa;
    }
    // Reads the rest of the reading that has the connection into its memory,
    // leaving the connection free for another statement.
    static void ReterAtiva(PGconn *pg)
    {
        if (TLeituraPG *ativa = Tirar(pg)) {
            while (PGresult *r = PQgetResult(pg))
                ativa->Retidos.push_back(r);
            ativa->Retida = true;
        }
    }

    // Takes the connection for a new statement, the rest of another reading
    // first read into that one.
    void Tomar(PGconn *pg)
    {
        Conexao = pg;
        ReterAtiva(pg);
        Descartar();
        TAtivas &a = Ativas();
        QMutexLocker trava(&a.Trava);
        a.PorConexao.insert(pg, this);
        a.Quantas.store(int(a.PorConexao.size()), std::memory_order_relaxed);
        Ativa = true;
    }
    void Soltar()
    {
        if (!Ativa)
            return;
        Ativa = false;
        TAtivas &a = Ativas();
        QMutexLocker trava(&a.Trava);
        auto it = a.PorConexao.find(Conexao);
        if (it != a.PorConexao.end() && *it == this)
            a.PorConexao.erase(it);
        a.Quantas.store(int(a.PorConexao.size()), std::memory_order_relaxed);
    }
    // The next result of the statement; nullptr after the last.
    PGresult *Proximo()
    {
        if (!Retida)
            return PQgetResult(Conexao);
        if (Retidos.empty())
            return nullptr;
        PGresult *r = Retidos.front();
        Retidos.pop_front();
        return r;
    }
    void Descartar()
    {
        while (PGresult *r = Proximo())
            PQclear(r);
    }
    // The results end (or fail): the rest read, the connection given back.
    void Terminar()
    {
        Descartar();
        Soltar();
    }
    ~TLeituraPG()
    {
        // A reader left half-way leaves the connection ready for the next statement.
        if (Ativa || Retida)
            Terminar();
        PQclear(Linha);
    }
};

} // namespace

// On SQLite the statement is stepped through the engine's own interface and on
// PostgreSQL its rows are read through libpq, so that no row is turned into
// variants; a value of a type not read here is converted as the driver
// converts it.
struct TLeitorSQL::TDados {
    TnDMConexao &Conexao;
    QString SQL;
    std::shared_ptr<SqlExecucao::TComando> Comando;
    sqlite3_stmt *Instrucao = nullptr;   // the command's, on SQLite
    TLeituraPG Pg;
    std::vector<int> Tipos;              // PostgreSQL: the types the driver gives the columns
    int Colunas = 0;
    bool Fim = false;
    // The last date read from each column, by its digits (yyyyMMdd + 1; 0 none).
    std::vector<std::pair<int, QDate>> Datas;
    // SQLite: the type of the current row's value last asked for, so that a
    // value read after its NULL test asks the engine once (-1: none).
    int ColunaTipo = -1;
    int Tipo = SQLITE_NULL;

    bool Retendo = false;                // holds Comando (TComando::MarcarLeitura)

    TDados(TnDMConexao &conexao, const QString &sql) : Conexao(conexao), SQL(sql) {}
    ~TDados() { Soltar(); }

    // The statement taken for the reading: the one kept on the connection,
    // unless another open reader is stepping through it.
    void Reter()
    {
        Comando = SqlExecucao::ComandoGuardado(Conexao, SQL);
        if (Comando->EmLeitura())
            Comando = std::make_shared<SqlExecucao::TComando>(Conexao, SQL);
        Comando->MarcarLeitura(true);
        Retendo = true;
    }
    // The statement given back once its rows are read (reset on SQLite), free
    // for the next run of its text.
    void Soltar()
    {
        if (!Retendo)
            return;
        Retendo = false;
        if (Instrucao)
            sqlite3_reset(Instrucao);
        Comando->MarcarLeitura(false);
    }

    [[noreturn]] void ErroSQLite() const
    {
        auto *banco = static_cast<sqlite3 *>(Conexao.HandleNativo());
        throw EnErroBanco(QString::fromUtf8(sqlite3_errmsg(banco)), QString::number(sqlite3_extended_errcode(banco)),
                          SQL);
    }
    // A failed result: the error as the driver reports it, once the connection is given back.
    [[noreturn]] void ErroPG(const char *motivo, PGresult *r)
    {
        Fim = true;
        try {
            SqlExecucao::LancarErroPostgreSQL(Conexao, motivo, r, SQL);
        } catch (...) {
            PQclear(r);
            Pg.Terminar();
            Soltar();
            throw;
        }
    }

    int TipoSQLite(int coluna)
    {
        if (coluna != ColunaTipo) {
            Tipo = sqlite3_column_type(Instrucao, coluna);
            ColunaTipo = coluna;
        }
        return Tipo;
    }

    // The value as the driver would give it, for the shared conversions.
    QVariant Valor(int coluna) const
    {
        if (Instrucao)
            return SqlExecucao::ValorSQLite(Instrucao, coluna);
        if (!Pg.Linha || coluna < 0 || coluna >= Colunas || PQntuples(Pg.Linha) == 0)
            return QVariant();
        return SqlExecucao::ValorPostgreSQL(Pg.Linha, coluna);
    }
    // PostgreSQL: the text of a value that is not NULL, else nullptr.
    const char *TextoPG(int coluna, int &tamanho) const
    {
        if (PQgetisnull(Pg.Linha, 0, coluna))
            return nullptr;
        tamanho = PQgetlength(Pg.Linha, 0, coluna);
        return PQgetvalue(Pg.Linha, 0, coluna);
    }
    int TipoPG(int coluna) const
    {
        return coluna >= 0 && coluna < Colunas ? Tipos[size_t(coluna)] : QMetaType::UnknownType;
    }
    // PostgreSQL: a number read from its text, an integer or a real as the
    // driver gives the column (a real it reads no number from is a NULL);
    // Outro for the other types, read the general way.
    enum class TNumero { Nulo, Inteiro, Real, Outro };
    TNumero NumeroPG(int coluna, qint64 &inteiro, double &real) const
    {
        int n = 0;
        const char *t = TextoPG(coluna, n);
        if (!t)
            return TNumero::Nulo;
        switch (TipoPG(coluna)) {
        case QMetaType::LongLong: case QMetaType::Int:
            if (std::from_chars(t, t + n, inteiro).ec == std::errc())
                return TNumero::Inteiro;
            break;
        case QMetaType::Double: return SqlExecucao::RealPostgreSQL(t, n, real) ? TNumero::Real : TNumero::Nulo;
        default: break;
        }
        return TNumero::Outro;
    }

    // A date written "yyyy-MM-dd" read from its digits, the column's last one
    // given again when the digits repeat (dates often repeat down a column:
    // charges by month). False when the text is not in that form.
    bool DataDeDigitos(const unsigned char *t, int tamanho, int coluna, QDate &data)
    {
        if (tamanho < 10)
            return false;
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
        if (t[4] != '-' || t[7] != '-' || ano < 0 || mes < 0 || dia < 0)
            return false;
        if (Datas.empty())
            Datas.resize(size_t(Colunas));
        auto &[digitos, ultima] = Datas[size_t(coluna)];
        const int lidos = (ano * 100 + mes) * 100 + dia + 1;
        if (digitos != lidos) {
            digitos = lidos;
            ultima = QDate(ano, mes, dia);
        }
        data = ultima;
        return true;
    }

    void AbrirPostgreSQL(const QVariantList &valores)
    {
        Comando->ConferirValores(valores);
        Pg.Tomar(static_cast<PGconn *>(Conexao.HandleNativo()));
        try {
            Comando->EnviarPostgreSQL(valores);
        } catch (...) {
            Pg.Soltar();
            throw;
        }
        PQsetSingleRowMode(Pg.Conexao);
        // The first result now, as the driver reads it when it runs the statement.
        PGresult *r = PQgetResult(Pg.Conexao);
        switch (PQresultStatus(r)) {
        case PGRES_SINGLE_TUPLE: Pg.Primeira = true; break;
        case PGRES_TUPLES_OK: case PGRES_COMMAND_OK:
            Fim = true;
            Pg.Terminar();
            Soltar();
            break;
        default: ErroPG("Unable to create query", r);
        }
        Pg.Linha = r;
        Colunas = PQnfields(r);
        Tipos.resize(size_t(Colunas));
        for (int i = 0; i < Colunas; ++i)
            Tipos[size_t(i)] = SqlExecucao::TipoQtPostgreSQL(PQftype(r, i));
    }

    bool ProximaPG()
    {
        if (Pg.Primeira) {
            Pg.Primeira = false;
            return true;
        }
        PGresult *r = Pg.Proximo();
        // No closing result: the driver ran another statement and took the rest.
        if (!r)
            ErroPG("Unable to get result", nullptr);
        switch (PQresultStatus(r)) {
        case PGRES_SINGLE_TUPLE:
            PQclear(Pg.Linha);
            Pg.Linha = r;
            return true;
        case PGRES_TUPLES_OK:
            PQclear(Pg.Linha);
            Pg.Linha = r;
            Fim = true;
            Pg.Terminar();
            Soltar();
            return false;
        default: ErroPG("Unable to get result", r);
        }
    }
};

TLeitorSQL::TLeitorSQL(const QString &sql, const QVariantList &valores, TnDMConexao *conexao)
    : d(std::make_unique<TDados>(conexao ? *conexao : nDMConexao(), sql))
{
    d->Reter();
    if (d->Conexao.TipoBanco() == TTipoBanco::PostgreSQL) {
        d->AbrirPostgreSQL(valores);
        return;
    }
    d->Instrucao = d->Comando->VincularSQLite(valores);
    d->Colunas = sqlite3_column_count(d->Instrucao);
}

TLeitorSQL::TLeitorSQL(const QString &sql, const QVariantMap &valores, TnDMConexao *conexao)
    : TLeitorSQL(sql, Nutildb::ValoresDoMapa(sql, valores), conexao)
{
}

TLeitorSQL::~TLeitorSQL() = default;

void TLeitorSQL::LiberarConexao(TnDMConexao &conexao)
{
    if (TLeituraPG::Ativas().Quantas.load(std::memory_order_relaxed) == 0
        || conexao.TipoBanco() != TTipoBanco::PostgreSQL)
        return;
    TLeituraPG::ReterAtiva(static_cast<PGconn *>(conexao.HandleNativo()));
}

bool TLeitorSQL::Proxima()
{
    if (d->Fim)
        return false;
    if (!d->Instrucao)
        return d->ProximaPG();
    d->ColunaTipo = -1;
    const int rc = sqlite3_step(d->Instrucao);
    if (rc == SQLITE_ROW)
        return true;
    d->Fim = true;
    if (rc != SQLITE_DONE)
        d->ErroSQLite();
    d->Soltar();
    return false;
}

int TLeitorSQL::Colunas() const
{
    return d->Colunas;
}

QString TLeitorSQL::Nome(int coluna) const
{
    return d->Instrucao ? QString::fromUtf8(sqlite3_column_name(d->Instrucao, coluna))
                        : QString::fromUtf8(PQfname(d->Pg.Linha, coluna));
}

bool TLeitorSQL::Nulo(int coluna) const
{
    return d->Instrucao ? d->TipoSQLite(coluna) == SQLITE_NULL
                        : bool(PQgetisnull(d->Pg.Linha, 0, coluna));
}

qint64 TLeitorSQL::Inteiro(int coluna) const
{
    if (d->Instrucao) {
        if (d->TipoSQLite(coluna) == SQLITE_INTEGER)
            return sqlite3_column_int64(d->Instrucao, coluna);
    } else {
        qint64 inteiro = 0;
        double real = 0;
        switch (d->NumeroPG(coluna, inteiro, real)) {
        case TDados::TNumero::Nulo: return 0;
        case TDados::TNumero::Inteiro: return inteiro;
        case TDados::TNumero::Real: return qint64(real);
        case TDados::TNumero::Outro: break;
        }
    }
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
        const int tipo = d->TipoSQLite(coluna);
        if (tipo == SQLITE_FLOAT || tipo == SQLITE_INTEGER)
            return sqlite3_column_double(d->Instrucao, coluna);
    } else {
        qint64 inteiro = 0;
        double real = 0;
        switch (d->NumeroPG(coluna, inteiro, real)) {
        case TDados::TNumero::Nulo: return 0;
        case TDados::TNumero::Inteiro: return double(inteiro);
        case TDados::TNumero::Real: return real;
        case TDados::TNumero::Outro: break;
        }
    }
    double valor = 0;
    NmapaLinha::Atribuir(valor, d->Valor(coluna));
    return valor;
}

QString TLeitorSQL::Texto(int coluna) const
{
    // A text straight from the engine's bytes, with no variant made for it.
    if (d->Instrucao) {
        if (d->TipoSQLite(coluna) == SQLITE_TEXT)
            return SqlExecucao::TextoSQLite(d->Instrucao, coluna);
    } else {
        int n = 0;
        const char *t = d->TextoPG(coluna, n);
        if (!t)
            return QString();
        if (d->TipoPG(coluna) == QMetaType::QString)
            return QString::fromUtf8(t, n);
    }
    QString valor;
    NmapaLinha::Atribuir(valor, d->Valor(coluna));
    return valor;
}

QDate TLeitorSQL::Data(int coluna) const
{
    // A date kept as "yyyy-MM-dd" text (SQLite) or sent so (PostgreSQL) read
    // from its bytes, with no string made for it; any other form goes the
    // general way.
    QDate data;
    if (d->Instrucao) {
        // The text ends at its NUL: its first ten bytes are all the date needs.
        const unsigned char *t =
            d->TipoSQLite(coluna) == SQLITE_TEXT ? sqlite3_column_text(d->Instrucao, coluna) : nullptr;
        if (t && d->DataDeDigitos(t, int(qstrnlen(reinterpret_cast<const char *>(t), 10)), coluna, data))
            return data;
    } else {
        int n = 0;
        const char *t = d->TextoPG(coluna, n);
        if (!t)
            return QDate();
        if (d->TipoPG(coluna) == QMetaType::QDate && n == 10
            && d->DataDeDigitos(reinterpret_cast<const unsigned char *>(t), n, coluna, data))
            return data;
    }
    NmapaLinha::Atribuir(data, d->Valor(coluna));
    return data;
}
