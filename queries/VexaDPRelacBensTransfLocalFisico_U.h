/*
 * Gives the transferred-assets report its physical-location dimension: CODIGOLOCALFISICO is the
 * column reported as origin and destination, read from PATBEMCONTACONTABIL's allocations and
 * PATTRANSFBEMCONTACONTABIL's transfers, both keyed by CODIGOBEMCONTACONTABIL.
 */
#pragma once
// The transferred assets with their origin and destination physical location.

#include "VexaDPRelacBensTransf_U.h"

class TVexaDPRelacBensTransfLocalFisico : public TVexaDPRelacBensTransf {
    Q_OBJECT
public:
    explicit TVexaDPRelacBensTransfLocalFisico(QObject *parent = nullptr);

    QString GetCampoCodigoLocal() const override { return QStringLiteral("CODIGOLOCALFISICO"); }
    QString GetTabelaTransf() const override { return QStringLiteral("PATTRANSFBEMCONTACONTABIL"); }
    QString GetTabelaAlocacao() const override { return QStringLiteral("PATBEMCONTACONTABIL"); }
    QString GetCampoChave() const override { return QStringLiteral("CODIGOBEMCONTACONTABIL"); }
};
