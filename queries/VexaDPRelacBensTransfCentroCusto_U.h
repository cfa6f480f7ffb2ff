/*
 * Gives the transferred-assets report its cost-centre dimension: CODIGOCENTROCUSTO is the column
 * reported as origin and destination, read from PATBEMCONTACONTABIL's allocations and
 * PATTRANSFBEMCONTACONTABIL's transfers, both keyed by CODIGOBEMCONTACONTABIL.
 */
#pragma once
// The transferred assets with their origin and destination cost centre.

#include "VexaDPRelacBensTransf_U.h"

class TVexaDPRelacBensTransfCentroCusto : public TVexaDPRelacBensTransf {
    Q_OBJECT
public:
    explicit TVexaDPRelacBensTransfCentroCusto(QObject *parent = nullptr);

    QString GetCampoCodigoLocal() const override { return QStringLiteral("CODIGOCENTROCUSTO"); }
    QString GetTabelaTransf() const override { return QStringLiteral("PATTRANSFBEMCONTACONTABIL"); }
    QString GetTabelaAlocacao() const override { return QStringLiteral("PATBEMCONTACONTABIL"); }
    QString GetCampoChave() const override { return QStringLiteral("CODIGOBEMCONTACONTABIL"); }
};
