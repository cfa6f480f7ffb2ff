#pragma once
// The base of the item model's detail modules (allocations per cost centre and
// location, the item's charge percentages): the item whose rows they keep, its
// quantity and value shown as a header above the rows, and the two ways they
// are opened: from the menu, over every row of the company, or by the item's
// register for that one item (SetAcessoMenu(false)), the grid then showing only
// the item's rows. The item register hands the item over by name:
//
//   invokeMethod(dm, "SetCodigoEmpresa", Q_ARG(int, 1));
//   invokeMethod(dm, "SetCodigoPatrimonioObjCtb", Q_ARG(qint64, 3));
//   invokeMethod(dm, "SetDataLctoPat", Q_ARG(QDate, data));
//   invokeMethod(dm, "FiltrarDados");
//
// A detail is declared like any table module (TnDMTabela).

#include "TnDMTabela.h"

#include <QDate>

class TVexaDMObjetoCabecalho : public TnDMTabela {
    Q_OBJECT
public:
    using TnDMTabela::TnDMTabela;

    // The item; a new item reads its header (AtualizarCabecalho).
    Q_INVOKABLE void SetCodigoEmpresa(int codigo);
    Q_INVOKABLE void SetCodigoPatrimonioObjCtb(qint64 codigo);
    Q_INVOKABLE void SetDataLctoPat(const QDate &data);
    // On (the default): opened from the menu; off: opened for one item.
    Q_INVOKABLE void SetAcessoMenu(bool acessoMenu);
    // Reads the item's quantity, value and description again.
    Q_INVOKABLE void AtualizarCabecalho();
    // Opened for one item, the rows are the item's; from the menu, every row of
    // the selection. The rows are read again.
    Q_INVOKABLE virtual void FiltrarDados();

    int CodigoEmpresaItem() const { return FCodigoEmpresaItem; }
    qint64 CodigoPatrimonioObjCtb() const { return FCodigoPatrimonioObjCtb; }
    const QDate &DataLctoPat() const { return FDataLctoPat; }
    bool AcessoMenu() const { return FAcessoMenu; }
    // The header: the item's quantity, value and description.
    int QuantidadeItem() const { return FQuantidadeItem; }
    double ValorItem() const { return FValorItem; }
    const QString &DescricaoItem() const { return FDescricaoItem; }
    // "Item 3 - Estantes ... | Quantidade: 10 | Valor: 42.500,00"; empty from the menu.
    Q_INVOKABLE QString TextoCabecalho() const;

    // A new row belongs to the item shown.
    void nClientDataSetNewRecord(TnClientDataSet *ds) override;

private:
    int FCodigoEmpresaItem = 0;
    qint64 FCodigoPatrimonioObjCtb = 0;
    QDate FDataLctoPat;
    bool FAcessoMenu = true;
    int FQuantidadeItem = 0;
    double FValorItem = 0;
    QString FDescricaoItem;
};
