/*
 * Gives the transferred-assets report its ledger-account dimension: CONTACTB is the column
 * reported as origin and destination, read from PATBEMCONTACONTABIL's allocations and
 * PATTRANSFBEMCONTACONTABIL's transfers, both keyed by CODIGOBEMCONTACONTABIL.
 */
#pragma once
// The transferred assets with their origin and destination ledger account.

#include "VexaDPRelacBensTransf_U.h"

class TVexaDPRelacBensTransfContaContabil : public TVexaDPRelacBensTransf {
    Q_OBJECT
public:
    explicit TVexaDPRelacBensTransfContaContabil(QObject *parent = nullptr);

    QString GetCampoCodigoLocal() const override { return QStringLiteral("CONTACTB"); }
    QString GetTabelaTransf() const override { return QStringLiteral("PATTRANSFBEMCONTACONTABIL"); }
    QString GetTabelaAlocacao() const override { return QStringLiteral("PATBEMCONTACONTABIL"); }
    QString GetCampoChave() const override { return QStringLiteral("CODIGOBEMCONTACONTABIL"); }
};
