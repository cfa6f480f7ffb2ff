#pragma once
// Filter texts of the in-memory dataset: comparisons (= <> < <= > >=, IS [NOT] NULL)
// of field names and literals (numbers with ".", quoted texts and ISO dates,
// True/False), joined by AND, OR, NOT and parentheses.

#include "TnField.h"

#include <QString>
#include <QVariant>
#include <functional>
#include <memory>

// Orders two values: null first, numbers by value, dates by time, texts by code.
int TnCompararValores(const QVariant &a, const QVariant &b, bool semCaixa = false);

class TnFiltroCDS {
public:
    // colunaDoNome gives the row column of a field name (-1 when unknown) and its type.
    using TResolver = std::function<int(const QString &nome, TnFieldType &tipo)>;
    TnFiltroCDS(const QString &texto, const TResolver &resolver);
    ~TnFiltroCDS();
    // linha gives the value of a row's column.
    using TLinha = std::function<QVariant(int coluna)>;
    bool Avaliar(const TLinha &linha) const;

    struct No;

private:
    std::unique_ptr<No> FRaiz;
};
