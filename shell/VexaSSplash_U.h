#pragma once
// The program's splash: the suite's other modules listed over the background.

#include "TnFrmSplashOstrane.h"

class TVexaSSplash : public TnFrmSplashOstrane {
    Q_OBJECT
public:
    explicit TVexaSSplash(QWidget *pai = nullptr);
    ~TVexaSSplash() override;

    QStringList GetListaSplashItens() override;
};
