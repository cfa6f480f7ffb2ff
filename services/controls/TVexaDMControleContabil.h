#pragma once
// The item model's posting table (TABELACTBPAT, one row per company, account and
// branch): ProcurarTabelaCtb positions on a row, whose columns are then read by
// name. Rows are read once per key; Refresh reads again.

#include <QHash>
#include <QString>
#include <QVariant>
#include <QVariantMap>
#include <tuple>

class TVexaDMControleContabil {
public:
    // Positions on the branch's row; with fallback true, on the company's row of
    // branch 0 when the branch has none. False (and no row) when none is found.
    bool ProcurarTabelaCtb(int codigoEmpresa, qint64 contaCtb, int codigoEstab, bool fallback = true);

    // Columns of the current row by name (case ignored); NULL gives 0 or an empty
    // text. A name that is not a column raises ErroServico.
    QVariant Valor(const QString &coluna) const;
    double AsFloat(const QString &coluna) const;
    qint64 AsInteger(const QString &coluna) const;
    QString AsString(const QString &coluna) const;

    void Refresh();

private:
    const QVariantMap *Linha(int codigoEmpresa, qint64 contaCtb, int codigoEstab);

    QHash<QString, QVariantMap> FLinhas;   // "empresa/conta/estab" -> row (empty: none)
    QVariantMap FAtual;
    bool FPosicionado = false;
};

// The instance of the session's connection ("VexaDMControleContabil").
TVexaDMControleContabil &ControleContabil();
