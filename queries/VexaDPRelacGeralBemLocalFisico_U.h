#pragma once
// The general asset list by physical location ("Relação Geral de Bens Local Físico").
// Only allocations that carry a physical location are listed; the locations
// are required; with pRelacionarContaCtb the lines are grouped first by the
// allocation's ledger account.

#include "VexaDPRelacGeralBem_U.h"

class TVexaDPRelacGeralBemLocalFisico : public TVexaDPRelacGeralBem {
    Q_OBJECT
public:
    explicit TVexaDPRelacGeralBemLocalFisico(QObject *parent = nullptr);

    QString GetCampoCodigoLocal() const override { return QStringLiteral("CODIGOLOCALFISICO"); }
    QString GetTabelaConta() const override { return QStringLiteral("LOCALFISICO"); }
    QString GetClassifConta() const override { return QStringLiteral("CLASSIFLOCALFISICO"); }
    QString GetDescrConta() const override { return QStringLiteral("DESCRLOCALFISICO"); }
    QString GetDescAlocacao() const override { return QStringLiteral("Local Físico"); }
};
