#pragma once
// The asset ledger by ledger account: group lines per branch, account, origin,
// operation and date, never account detail lines; the hidden
// pListarSomenteSaldos "1" (set only by a caller driving it by name) lists the
// titles and balances alone.

#include "VexaDPRazao_U.h"

class TVexaDPRazaoContaCtb : public TVexaDPRazao {
    Q_OBJECT
public:
    explicit TVexaDPRazaoContaCtb(QObject *parent = nullptr);

    void Executar() override;

    QString GetTabelaPlano() const override { return QStringLiteral("PLANOESPEC"); }
    QString GetCodigoLocal() const override { return QStringLiteral("ContaCtb"); }
    QString GetCampoDescricaoPlano() const override { return QStringLiteral("DESCRCONTA"); }
    QString GetCampoClassificacaoPlano() const override { return QStringLiteral("CLASSIFCONTA"); }
    QString GetCampoTipoPlano() const override { return QStringLiteral("TIPOCONTA"); }
};
