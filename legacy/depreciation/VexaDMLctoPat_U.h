#pragma once
// The item model's variants of the posting modules: the journal lines and the
// managerial lines the builder collects, and the error list, which names each
// row's origin and item from its origin key ("PAT" + 8 characters + the origin
// letter + the item code in ten digits).

#include "TnDMLctoCtb.h"
#include "TnDMListaErro.h"

class TVexaDMLctoPatCtb : public TnDMLctoCtb
{
    Q_OBJECT
public:
    using TnDMLctoCtb::TnDMLctoCtb;
    void GerarPrincAction(TnActionList &lista, const TnNotifyAction &onExecute,
                          const TnConjuntoModulos &modulos) const override;
    QString GetCadastroGerencial() const override;
};

class TVexaDMLctoPatGer : public TnDMLctoGer
{
    Q_OBJECT
public:
    using TnDMLctoGer::TnDMLctoGer;
    void GerarPrincAction(TnActionList &lista, const TnNotifyAction &onExecute,
                          const TnConjuntoModulos &modulos) const override;
};

class TVexaDMListaErro : public TnDMListaErro
{
    Q_OBJECT
public:
    using TnDMListaErro::TnDMListaErro;
    void GerarPrincAction(TnActionList &lista, const TnNotifyAction &onExecute,
                          const TnConjuntoModulos &modulos) const override;

protected:
    void nClientDataSetCalcFields(TnClientDataSet *dataSet) override;
};
