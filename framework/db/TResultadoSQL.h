#pragma once
// The rows of a query, read in full: one kind per column, names in upper case.

#include "SqlDialeto.h"

#include <QList>
#include <QString>
#include <QVariant>

enum class TTipoValorSQL { Indefinido, Texto, Inteiro, Numero, Data, DataHora, Logico, Binario };

struct TColunaSQL {
    QString Nome;
    TTipoValorSQL Tipo = TTipoValorSQL::Indefinido;
};

// Values: Inteiro qint64, Numero double, Data QDate, DataHora QDateTime, Texto
// QString, Binario QByteArray; NULL is an invalid QVariant.
struct TResultadoSQL {
    QList<TColunaSQL> Colunas;
    QList<QVariantList> Linhas;

    // Position of a column, case ignored; -1 when absent.
    int IndiceColuna(const QString &nome) const;
};
