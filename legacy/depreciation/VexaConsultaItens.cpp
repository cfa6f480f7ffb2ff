/*
 * Builds and fills the rows of an item query grid. Colunas declares eight columns in a fixed
 * order. AdicionarCampos adds precisions to two of them and defines the columns on a dataset.
 * Adicionar appends one row by writing fields 0 to 7 by position. The order in Colunas, the
 * indices in AdicionarCampos and the order of the writes must all stay in step.
 */
#include "VexaConsultaItens.h"

#include "TnClientDataSet.h"
#include "TnDMControleEstab.h"
#include "TnField.h"

namespace VexaConsultaItens
{

QList<TnColunaResultado> Colunas()
{
    const QString formato = QStringLiteral("#,##0.00");
    return {{.Nome = QStringLiteral("CodigoPatrimonioObjCtb"), .Tipo = ftFloat, .Visivel = false},
            {.Nome = QStringLiteral("ApelidoEstab"), .Tamanho = 10, .Rotulo = QStringLiteral("Filial")},
            {.Nome = QStringLiteral("ContaCtb"), .Tamanho = 20, .Rotulo = QStringLiteral("Conta Contábil")},
            {.Nome = QStringLiteral("ItemAdicDescr"), .Tamanho = TamanhoItemAdicDescr,
             .Rotulo = QStringLiteral("Nro Lcto - Ítem - Adição - Descrição")},
            {.Nome = QStringLiteral("DataLctoPat"), .Tipo = ftDate, .Rotulo = QStringLiteral("Data")},
            {.Nome = QStringLiteral("TaxaEncargo"), .Tipo = ftBCD, .Tamanho = 2,
             .Rotulo = QStringLiteral("Taxa Encargo"),
             .Formato = formato},
            {.Nome = QStringLiteral("ValorPatrimonio"), .Tipo = ftBCD, .Tamanho = 2,
             .Rotulo = QStringLiteral("Valor Patrimônio"), .Formato = formato},
            {.Nome = QStringLiteral("Quantidade"), .Tipo = ftInteger}};
}

void AdicionarCampos(TnClientDataSet *ds)
{
    QList<TnColunaResultado> colunas = Colunas();
    // Indices 5 and 6 are TaxaEncargo and ValorPatrimonio; their precisions are set only here, not
    // in Colunas.
    colunas[5].Precisao = 5;
    colunas[6].Precisao = 14;
    ds->DefinirColunas(colunas);
}

QString ItemAdicDescr(const TLinhaItem &l, const QString &separador)
{
    // With code 12, item 3, addition 0, separator " - " and description "Torno", the text is "12 -
    // 3 - 0 - Torno". Anything past 60 characters is cut.
    const QString texto = QString::number(l.Codigo) + separador + QString::number(l.NumeroItem) + separador
                        + QString::number(l.NumeroAdicao) + separador + l.DescrPatrimonio;
    return texto.left(TamanhoItemAdicDescr);
}

void Adicionar(TnClientDataSet *ds, qint64 empresa, const TLinhaItem &l, const QString &separador,
               QHash<int, QString> &apelidos)
{
    // The caller keeps the hash across calls, so ControleEstab is read only on a branch's first
    // row.
    auto apelido = apelidos.find(l.CodigoEstab);
    if (apelido == apelidos.end())
        apelido = apelidos.insert(l.CodigoEstab, ControleEstab().AsString(int(empresa), l.CodigoEstab,
                                                                         QStringLiteral("ApelidoEstab")));
    ds->Append();
    ds->Fields(0)->SetValue(double(l.Codigo));
    ds->Fields(1)->SetValue(*apelido);
    // The "Conta Contábil" column holds the dimension and its description joined by '-', e.g.
    // "201-Máquinas".
    ds->Fields(2)->SetValue(QString(l.Dimensao + QLatin1Char('-') + l.DescrDimensao));
    ds->Fields(3)->SetValue(ItemAdicDescr(l, separador));
    ds->Fields(4)->SetValue(l.DataLctoPat);
    ds->Fields(5)->SetValue(l.PercentEncargo);
    ds->Fields(6)->SetValue(l.ValorPatrimonio);
    ds->Fields(7)->SetValue(l.Quantidade);
    ds->Post();
}

} // namespace VexaConsultaItens
