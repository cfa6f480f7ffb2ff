#pragma once
// The movements whose journal lines failed a check of a posting generator: one
// row per failure, under the movement's origin key, with the check's message.
// An in-memory list created by class name (the generator and the run share the
// global instance); a posting model derives it to name each row's origin and
// item from the key: DescrOrigem and NumeroItem are computed once, as the row
// is added, and kept in the row (every view of the list, a copy of its cursor
// included, shows them).

#include "Ndialogs.h"
#include "TnDM.h"

#include <QString>

class TnClientDataSet;

class TnDMListaErro : public TnDM {
    Q_OBJECT
public:
    explicit TnDMListaErro(QObject *parent = nullptr);
    ~TnDMListaErro() override;

    // Fields ChaveOrigem, DescrOrigem and NumeroItem (computed), Mensagem.
    TnClientDataSet *nClientDataSet;

    void RegistrarErro(const QString &chaveOrigem, const QString &mensagem);
    void Limpar();
    int Quantidade() const;
    // The list in a modal window (nothing happens without a desktop), and the
    // request that shows it.
    void Exibir();
    TnPedidoModal Pedido();

protected:
    // Fills the computed fields of the row being added; the base leaves them empty.
    virtual void nClientDataSetCalcFields(TnClientDataSet *dataSet);
};
