#include "TLeitorSQL.h"

#include "NmapaLinha.h"
#include "Nutildb.h"
#include "SqlExecucao.h"
#include "TnDMConexao.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

struct TLeitorSQL::TDados {
    SqlExecucao::TComando Comando;
    QSqlQuery *Query = nullptr;
    int Colunas = 0;
    bool Fim = false;

    TDados(TnDMConexao &conexao, const QString &sql) : Comando(conexao, sql) {}
};

TLeitorSQL::TLeitorSQL(const QString &sql, const QVariantList &valores, TnDMConexao *conexao)
    : d(std::make_unique<TDados>(conexao ? *conexao : nDMConexao(), sql))
{
    d->Query = &d->Comando.Abrir(valores);
    d->Colunas = d->Query->record().count();
}

TLeitorSQL::TLeitorSQL(const QString &sql, const QVariantMap &valores, TnDMConexao *conexao)
    : TLeitorSQL(sql, Nutildb::ValoresDoMapa(sql, valores), conexao)
{
}

TLeitorSQL::~TLeitorSQL()
{
    if (d->Query)
        d->Query->finish();
}

bool TLeitorSQL::Proxima()
{
    if (d->Fim)
        return false;
    if (d->Query->next())
        return true;
    d->Fim = true;
    if (d->Query->lastError().isValid())
        SqlExecucao::LancarErro(d->Comando.Conexao(), d->Query->lastError(), d->Comando.SQL());
    d->Query->finish();
    return false;
}

int TLeitorSQL::Colunas() const
{
    return d->Colunas;
}

bool TLeitorSQL::Nulo(int coluna) const
{
    return d->Query->isNull(coluna);
}

qint64 TLeitorSQL::Inteiro(int coluna) const
{
    const QVariant v = d->Query->value(coluna);
    // A whole number kept as a real (SQLite) is truncated, as full results give it.
    if (v.metaType().id() == QMetaType::Double)
        return qint64(v.toDouble());
    qint64 valor = 0;
    NmapaLinha::Atribuir(valor, v);
    return valor;
}

double TLeitorSQL::Real(int coluna) const
{
    double valor = 0;
    NmapaLinha::Atribuir(valor, d->Query->value(coluna));
    return valor;
}

QString TLeitorSQL::Texto(int coluna) const
{
    QString valor;
    NmapaLinha::Atribuir(valor, d->Query->value(coluna));
    return valor;
}

QDate TLeitorSQL::Data(int coluna) const
{
    QDate valor;
    NmapaLinha::Atribuir(valor, d->Query->value(coluna));
    return valor;
}
