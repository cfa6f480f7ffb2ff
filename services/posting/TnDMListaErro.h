#pragma once
// The movements whose journal lines failed a check of a posting generator: one
// row per failure, under the movement's origin key, with the check's message.
// An in-memory list created by class name (the generator and the run share the
// global instance); a posting model derives it to name each row's origin and
// item from the key (calculated fields DescrOrigem and NumeroItem).

#include "Ndialogs.h"
#include "TnDM.h"

#include <QString>

class TnClientDataSet;

class TnDMListaErro : public TnDM {
    Q_OBJECT
public:
    explicit TnDMListaErro(QObject *parent = nullptr);
    ~TnDMListaErro() override;

    // Fields ChaveOrigem, DescrOrigem and NumeroItem (calculated), Mensagem.
    TnClientDataSet *nClientDataSet;

    void RegistrarErro(const QString &chaveOrigem, const QString &mensagem);
    void Limpar();
    int Quantidade() const;
    // The list in a modal window (nothing happens without a desktop), and the
    // request that shows it.
    void Exibir();
    TnPedidoModal Pedido();

protected:
    // Fills the calculated fields of the current row; the base leaves them empty.
    virtual void nClientDataSetCalcFields(TnClientDataSet *dataSet);
};
