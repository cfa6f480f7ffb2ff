#pragma once
// The grid row of an item shown by the item queries (transfers, merges): its
// branch's nickname, its dimension with the description, a text of code, item
// number, addition and description, date, rate, value and quantity.

#include "TnDeclaracaoProcesso.h"

#include <QDate>
#include <QHash>
#include <QString>

class TnClientDataSet;

namespace VexaConsultaItens
{

// The columns, in order (the code hidden).
QList<TnColunaResultado> Colunas();
// Adds the columns to a dataset not yet opened.
void AdicionarCampos(TnClientDataSet *ds);

struct TLinhaItem {
    qint64 Codigo = 0;
    int CodigoEstab = 0;
    // The dimension's code and description ("201", "Máquinas").
    QString Dimensao;
    QString DescrDimensao;
    qint64 NumeroItem = 0;
    qint64 NumeroAdicao = 0;
    QString DescrPatrimonio;
    QDate DataLctoPat;
    double PercentEncargo = 0;
    double ValorPatrimonio = 0;
    qint64 Quantidade = 0;
};

// The text of code, item, addition and description joined by the separator,
// cut to its field's size.
constexpr int TamanhoItemAdicDescr = 60;
QString ItemAdicDescr(const TLinhaItem &l, const QString &separador);

// Appends a row (the branch's nickname read once per branch into apelidos).
void Adicionar(TnClientDataSet *ds, qint64 empresa, const TLinhaItem &l, const QString &separador,
               QHash<int, QString> &apelidos);

} // namespace VexaConsultaItens
