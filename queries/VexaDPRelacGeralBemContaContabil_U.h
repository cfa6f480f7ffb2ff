#pragma once
// The general asset list by ledger account ("Relação Geral de Bens Conta Contábil").
// The ledger-account list never relates allocations to their ledger account
// (pRelacionarContaCtb hidden, "0"), so pContaContabil has no effect here.

#include "VexaDPRelacGeralBem_U.h"

class TVexaDPRelacGeralBemContaContabil : public TVexaDPRelacGeralBem {
    Q_OBJECT
public:
    explicit TVexaDPRelacGeralBemContaContabil(QObject *parent = nullptr);

    QString GetCampoCodigoLocal() const override { return QStringLiteral("CONTACTB"); }
    QString GetTabelaConta() const override { return QStringLiteral("PLANOESPEC"); }
    QString GetClassifConta() const override { return QStringLiteral("CLASSIFCONTA"); }
    QString GetDescrConta() const override { return QStringLiteral("DESCRCONTA"); }
    QString GetDescAlocacao() const override { return QStringLiteral("Conta Contábil"); }
};
