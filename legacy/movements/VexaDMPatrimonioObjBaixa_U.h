#pragma once
// The write-offs of the items (PATRIMONIOOBJBAIXA), written by the item
// write-off with origin 1; this module shows and maintains them, stamping the
// user, the time and the origin (2 typed, 3 imported) only on a row that
// changed. No menu entry; opened by class name.

#include "TnDMTabela.h"

class TVexaDMPatrimonioObjBaixa : public TnDMTabela {
    Q_OBJECT
public:
    explicit TVexaDMPatrimonioObjBaixa(QObject *parent = nullptr);

    void ConfigurarAutoValor() override;
};
