#pragma once
// The asset ledger by cost centre; pRelacionarConta "1" adds one line per
// ledger account under each group line (any other value: none).

#include "VexaDPRazao_U.h"

class TVexaDPRazaoCentroCusto : public TVexaDPRazao {
    Q_OBJECT
public:
    explicit TVexaDPRazaoCentroCusto(QObject *parent = nullptr);

    void ValidarDado() override;

    QString GetTabelaPlano() const override { return QStringLiteral("CENTROCUSTO"); }
    QString GetCodigoLocal() const override { return QStringLiteral("CodigoCentroCusto"); }
    QString GetCampoDescricaoPlano() const override { return QStringLiteral("DESCRCENTROCUSTO"); }
    QString GetCampoClassificacaoPlano() const override { return QStringLiteral("CLASSIFCENTROCUSTO"); }
    QString GetCampoTipoPlano() const override { return QStringLiteral("TIPOCENTROCUSTO"); }
};
