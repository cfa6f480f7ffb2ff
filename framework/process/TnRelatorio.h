#pragma once
// A report: a named layout over a result dataset. The rows are printed in their
// order; the columns are the fields named in Colunas, or else the dataset's
// visible fields, with their labels and display formats; the row kind decides
// the style of each line. A process names its report with
// TnDMPowerParam::Relatorio; the report layer (Nrelatorio) prints and exports it.

#include <QDateTime>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

class TnClientDataSet;
class TnField;

// Row kinds, named in the CSV's first column as the ledgers name them
// (Nrelatorio::NomeTipoLinha): "Detalhe", "Titulo", "Total", "SubTitulo", "Mestre".
enum TnTipoLinhaRelatorio {
    tlrDetalhe,    // a data row
    tlrTitulo,     // a heading row (bold, text across the columns)
    tlrTotal,      // a total row (bold, shaded)
    tlrSubTitulo,  // a heading under a heading (bold, text across the columns)
    tlrMestre      // a row that heads the detail rows after it (bold)
};

struct TnRelatorio {
    QString Nome;
    QString Titulo;
    // Code and name of the company, and the period ("01/01/2026 a 31/01/2026"),
    // on every page; empty ones are left out.
    QString Empresa;
    QString Periodo;
    // Label and value of each parameter, as the panel shows them (first page).
    QList<QPair<QString, QString>> Parametros;
    // Issue instant and user, on the first page.
    QDateTime Emissao;
    QString Usuario;
    // Results the report computes besides its rows ("Total de baixas no período
    // R$ 2.500,00"), printed after the last line.
    QStringList Resumo;
    TnClientDataSet *DataSet = nullptr;
    // A dataset the report holds itself (a cursor over all the rows of a grid of
    // detail rows); DataSet points to it.
    std::shared_ptr<TnClientDataSet> DataSetProprio;
    // Of a process with several result datasets, the one this report shows (a
    // tab's caption); it names the report's CSV file. Empty: the only one.
    QString Parte;
    // The fields printed, in this order (empty: the dataset's visible fields).
    QStringList Colunas;
    // The fields that name a row, repeated at the left of every band when the
    // columns are printed in bands (empty: the first column printed).
    QStringList ColunasChave;
    // The kind of the current row; every row is a detail row when unset.
    std::function<TnTipoLinhaRelatorio(TnClientDataSet *)> TipoLinha;
    // The text printed and exported of a field on the current row (unset: the
    // field's display text).
    std::function<QString(TnClientDataSet *, TnField *)> Texto;
    // Field whose value groups the detail rows: a heading line opens each group
    // (rows are taken in the dataset's order), and the CSV names each row's
    // group in its second column. Empty: no grouping.
    QString CampoGrupo;
    // Fields summed over the detail rows into a total line per group (with
    // grouping) and a general total line at the end. Empty: no total lines.
    QStringList CamposTotal;
    // What the current detail row adds to the total of a total field (unset:
    // the field's value).
    std::function<double(TnClientDataSet *, TnField *)> ValorTotal;
};
