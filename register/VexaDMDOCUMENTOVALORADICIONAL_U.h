#pragma once
// The additional values of a fiscal document by kind (DOCUMENTOVALORADICIONAL),
// shown under the asset's documents.

#include "TnDMTabela.h"

#include <functional>

class TVexaDMDOCUMENTOVALORADICIONAL : public TnDMTabela {
    Q_OBJECT
public:
    explicit TVexaDMDOCUMENTOVALORADICIONAL(QObject *parent = nullptr);
    void DepoisConfigurar(QObject *form) override;

    // What the desktop adds to the form (the group separator over the values);
    // set by the desktop's unit.
    using TExtensaoForm = std::function<void(QObject *form)>;
    static void SetExtensaoForm(TExtensaoForm extensao) { FExtensaoForm = std::move(extensao); }

private:
    static inline TExtensaoForm FExtensaoForm;
};
