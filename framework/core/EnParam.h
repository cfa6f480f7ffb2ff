#pragma once
// An error bound to an item of a parameter panel: the form focuses the item.
// The item object lives in the process layer, so it is carried opaquely beside
// its alias.

#include "EnErro.h"

class EnParam : public EnErro {
public:
    EnParam(QString alias, QString mensagem, void *item = nullptr);
    ~EnParam() override;

    const QString &Alias() const { return FAlias; }
    void *Item() const { return FItem; }

private:
    QString FAlias;
    void *FItem;
};
