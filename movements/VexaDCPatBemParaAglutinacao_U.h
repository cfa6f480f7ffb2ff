#pragma once
// The assets that may be merged: active, with a configuration of rate 0 and an
// open allocation, whose branch is published as CODIGOESTABAGLUTINACAO.

#include "TnDMTabela.h"

class TVexaDCPatBemParaAglutinacao : public TnDMTabela
{
    Q_OBJECT
public:
    explicit TVexaDCPatBemParaAglutinacao(QObject *parent = nullptr);
};
