#pragma once
// The asset ledger by physical location; pRelacionarConta "1" adds one line
// per ledger account under each group line (any other value: none).

#include "VexaDPRazao_U.h"

class TVexaDPRazaoLocalFisico : public TVexaDPRazao {
    Q_OBJECT
public:
    explicit TVexaDPRazaoLocalFisico(QObject *parent = nullptr);

    void ValidarDado() override;

    QString GetTabelaPlano() const override { return QStringLiteral("localfisico"); }
    QString GetCodigoLocal() const override { return QStringLiteral("CodigoLocalFisico"); }
    QString GetCampoDescricaoPlano() const override { return QStringLiteral("DESCRLOCALFISICO"); }
    QString GetCampoClassificacaoPlano() const override { return QStringLiteral("CLASSIFLOCALFISICO"); }
    QString GetCampoTipoPlano() const override { return QStringLiteral("TIPOLOCALFISICO"); }
};
