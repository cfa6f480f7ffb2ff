/*
 * Binds the allocation ledger to the cost-centre tables: the CODIGOCENTROCUSTO key, the charges in
 * PATRIMONIOENCCCUSTO, the allocations in PATRIMONIOOBJCCUSTO and the CENTROCUSTO plan.
 */
#pragma once
// The item ledger by cost centre. Opened by class name (no menu entry).

#include "VexaDPGerarRazaoAlocacao_U.h"

class TVexaDPGerarRazaoCentroCusto : public TVexaDPGerarRazaoAlocacao {
    Q_OBJECT
public:
    explicit TVexaDPGerarRazaoCentroCusto(QObject *parent = nullptr);

protected:
    QString GetCampoChave() const override { return QStringLiteral("CODIGOCENTROCUSTO"); }
    QString GetTabelaEnc() const override { return QStringLiteral("PATRIMONIOENCCCUSTO"); }
    QString GetTabelaAlocacao() const override { return QStringLiteral("PATRIMONIOOBJCCUSTO"); }
    // The base's Descricao looks each section's code up in this plan by GetCampoChave and reads
    // its description and classification for every line it writes.
    TPlano GetPlano() const override
    {
        return {QStringLiteral("CENTROCUSTO"), QStringLiteral("DESCRCENTROCUSTO"), QStringLiteral("CLASSIFCENTROCUSTO"),
                QStringLiteral("TIPOCENTROCUSTO")};
    }
};
