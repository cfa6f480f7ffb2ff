#pragma once
// The general asset list by cost centre ("Relação Geral de Bens Centro Custo").
// Only allocations that carry a cost centre are listed; with pRelacionarContaCtb
// the lines are grouped first by the allocation's ledger account.

#include "VexaDPRelacGeralBem_U.h"

class TVexaDPRelacGeralBemCentroCusto : public TVexaDPRelacGeralBem {
    Q_OBJECT
public:
    explicit TVexaDPRelacGeralBemCentroCusto(QObject *parent = nullptr);

    QString GetCampoCodigoLocal() const override { return QStringLiteral("CODIGOCENTROCUSTO"); }
    QString GetTabelaConta() const override { return QStringLiteral("CENTROCUSTO"); }
    QString GetClassifConta() const override { return QStringLiteral("CLASSIFCENTROCUSTO"); }
    QString GetDescrConta() const override { return QStringLiteral("DESCRCENTROCUSTO"); }
    QString GetDescAlocacao() const override { return QStringLiteral("Centro de Custo"); }
};
