#pragma once
// Lookup of the placeholders of a posting template's history complement, each
// with what it stands for.

#include "VexaDCDicionario.h"

#include <memory>

class TVexaDCDicComplementoHistCtb : public TVexaDCDicionario
{
    Q_OBJECT
public:
    explicit TVexaDCDicComplementoHistCtb(QObject *parent = nullptr);
    ~TVexaDCDicComplementoHistCtb() override;

    void ProcessarLista() override;

    // The placeholders as fields: name without brackets, display label the
    // description.
    TnClientDataSet *cdsVarComplemento() const { return FVarComplemento.get(); }

private:
    std::unique_ptr<TnClientDataSet> FVarComplemento;
};
