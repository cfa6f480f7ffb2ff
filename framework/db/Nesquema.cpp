/*
 * Gives the schema description its lookups and type names: each search by name is a linear,
 * case-insensitive scan that returns the first match, and NomeTipo renders a logical type as the
 * description writes it.
 */
#include "Nesquema.h"

namespace Nesquema {

namespace {

// Returns a pointer into the list itself, valid only while that list is not changed.
template <typename T>
const T *PorNome(const QList<T> &lista, const QString &nome)
{
    for (const T &item : lista)
        if (item.Nome.compare(nome, Qt::CaseInsensitive) == 0)
            return &item;
    return nullptr;
}

} // namespace

const TColuna *TTabela::Coluna(const QString &nome) const
{
    return PorNome(Colunas, nome);
}

// Position in Colunas with the same matching as Coluna, or -1 when absent.
int TTabela::IndiceColuna(const QString &nome) const
{
    for (int i = 0; i < Colunas.size(); ++i)
        if (Colunas.at(i).Nome.compare(nome, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

QStringList TTabela::NomesColunas() const
{
    QStringList nomes;
    for (const TColuna &c : Colunas)
        nomes << c.Nome;
    return nomes;
}

const TTabela *TCatalogo::Tabela(const QString &nome) const
{
    return PorNome(Tabelas, nome);
}

const TGerador *TCatalogo::Gerador(const QString &nome) const
{
    return PorNome(Geradores, nome);
}

const TVisao *TCatalogo::Visao(const QString &nome) const
{
    return PorNome(Visoes, nome);
}

// On PostgreSQL tables marked SomenteSQLite are left out; the pointers keep catalogue order and
// point into Tabelas.
QList<const TTabela *> TCatalogo::TabelasDoMotor(TMotor motor) const
{
    QList<const TTabela *> lista;
    for (const TTabela &t : Tabelas)
        if (!t.SomenteSQLite || motor == TMotor::SQLite)
            lista << &t;
    return lista;
}

QString NomeTipo(const TTipo &tipo)
{
    switch (tipo.Logico) {
    case TTipoLogico::SmallInt: return QStringLiteral("smallint");
    case TTipoLogico::Integer: return QStringLiteral("integer");
    case TTipoLogico::BigInt: return QStringLiteral("bigint");
    case TTipoLogico::Float: return QStringLiteral("float");
    case TTipoLogico::Decimal: return QStringLiteral("decimal(%1,%2)").arg(tipo.Tamanho).arg(tipo.Escala);
    case TTipoLogico::Char: return QStringLiteral("char(%1)").arg(tipo.Tamanho);
    case TTipoLogico::Varchar: return QStringLiteral("varchar(%1)").arg(tipo.Tamanho);
    case TTipoLogico::Date: return QStringLiteral("date");
    case TTipoLogico::Timestamp: return QStringLiteral("timestamp");
    case TTipoLogico::Memo: return QStringLiteral("memo");
    }
    // Reached only for a value outside the enumerators; gives empty text.
    return QString();
}

} // namespace Nesquema
