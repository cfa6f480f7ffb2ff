#pragma once
// Description of the database: tables with their columns in logical types, keys,
// unique constraints, indexes, declared references, views and generators. One
// description serves both engines; NesquemaDDL renders it per engine.

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace Nesquema {

enum class TMotor { SQLite, PostgreSQL };

enum class TTipoLogico { SmallInt, Integer, BigInt, Float, Decimal, Char, Varchar, Date, Timestamp, Memo };

struct TTipo {
    TTipoLogico Logico = TTipoLogico::Integer;
    int Tamanho = 0;   // n of char(n) and varchar(n), p of decimal(p,s)
    int Escala = 0;    // s of decimal(p,s)
};

struct TColuna {
    QString Nome;
    TTipo Tipo;
    bool Obrigatoria = false;   // NOT NULL
    QVariant Padrao;            // constant default; invalid when the column has none
};

// A unique constraint or a secondary index.
struct TIndice {
    QString Nome;
    QStringList Colunas;
};

// A declared reference, always deferred to the commit.
struct TReferencia {
    QString Nome;
    QStringList Colunas;
    QString TabelaPai;
    QStringList ColunasPai;
    bool ExcluirEmCascata = false;
    bool AlterarEmCascata = false;
};

// A check constraint; the expression is a constant of the description.
struct TVerificacao {
    QString Nome;
    QString Expressao;
};

struct TTabela {
    QString Nome;
    QList<TColuna> Colunas;
    QString NomeChave;          // PK<TABLE> unless a name is imposed
    QStringList ChavePrimaria;
    QList<TIndice> Unicos;
    QList<TIndice> Indices;
    QList<TReferencia> Referencias;
    QList<TVerificacao> Verificacoes;
    bool SomenteSQLite = false; // the generator table

    // Lookups ignore letter case; nullptr when absent.
    const TColuna *Coluna(const QString &nome) const;
    int IndiceColuna(const QString &nome) const;
    QStringList NomesColunas() const;
};

struct TGerador {
    QString Nome;
    QString Tabela;
    QString Coluna;
    qint64 ValorMaximo = 0;     // 0 = the 64-bit limit
};

struct TVisao {
    QString Nome;
    QString Select;             // the same text on both engines
};

struct TCatalogo {
    QList<TTabela> Tabelas;
    QList<TGerador> Geradores;
    QList<TVisao> Visoes;

    // Lookups ignore letter case; nullptr when absent.
    const TTabela *Tabela(const QString &nome) const;
    const TGerador *Gerador(const QString &nome) const;
    const TVisao *Visao(const QString &nome) const;
    // The tables that exist on the engine.
    QList<const TTabela *> TabelasDoMotor(TMotor motor) const;
};

// Text of a logical type as written in the description: "decimal(15,2)", "varchar(300)".
QString NomeTipo(const TTipo &tipo);

} // namespace Nesquema
