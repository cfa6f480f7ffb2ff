#pragma once
// An ordered list of statements (text and values) run in order, inside the
// caller's transaction; empty texts are skipped.

#include "SqlDialeto.h"

#include <QList>
#include <QString>
#include <QVariant>

class TBlockCommand {
public:
    explicit TBlockCommand(TTipoBanco tipoBanco = TTipoBanco::SQLite) : FTipoBanco(tipoBanco) {}

    TTipoBanco TipoBanco() const { return FTipoBanco; }
    void Add(const QString &sql, const QVariantList &valores = {});
    int Count() const { return int(FComandos.size()); }
    void Clear() { FComandos.clear(); }
    // Runs every non-empty statement in order; gives the total rows affected.
    qint64 Executar();

private:
    struct TComando {
        QString SQL;
        QVariantList Valores;
    };
    TTipoBanco FTipoBanco;
    QList<TComando> FComandos;
};
