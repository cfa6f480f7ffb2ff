#pragma once
// A report: a named layout over a result dataset. The rows are printed in their
// order; the columns are the fields named in Colunas, or else the dataset's
// visible fields, with their labels and display formats; the row kind decides
// the style of each line. A process names its report with
// TnDMPowerParam::Relatorio; the report layer (Nrelatorio) prints and exports it.

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <functional>

class TnClientDataSet;

enum TnTipoLinhaRelatorio {
    tlrDetalhe,   // an ordinary row
    tlrTitulo,    // a heading row carried by the dataset (bold, text across the columns)
    tlrTotal      // a total row carried by the dataset (bold, shaded)
};

struct TnRelatorio {
    QString Nome;
    QString Titulo;
    // Label and value of each parameter, shown under the title.
    QList<QPair<QString, QString>> Parametros;
    TnClientDataSet *DataSet = nullptr;
    // The fields printed, in this order (empty: the dataset's visible fields).
    QStringList Colunas;
    // The kind of the current row; every row is a detail row when unset.
    std::function<TnTipoLinhaRelatorio(TnClientDataSet *)> TipoLinha;
    // Field whose value groups the detail rows: a heading line opens each group
    // (rows are taken in the dataset's order). Empty: no grouping.
    QString CampoGrupo;
    // Fields summed over the detail rows into a total line per group (with
    // grouping) and a general total line at the end. Empty: no total lines.
    QStringList CamposTotal;
};
