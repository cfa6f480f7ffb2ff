#pragma once
// The operation numbers of write-offs and transfers (PATCONTROLEOPERACAO).
#include "TnDMTabela.h"

class TVexaDMPatControleOperacao : public TnDMTabela {
    Q_OBJECT
public:
    explicit TVexaDMPatControleOperacao(QObject *parent = nullptr);
};
