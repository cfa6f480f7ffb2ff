#pragma once
// The module's builder of custom queries: the links between the fiscal
// documents and the persons (CODIGOPESSOA) and the asset register (CODIGOBEM),
// and the company of the tables without a company column (their asset's,
// configuration's or allocation's).

#include "TnConstrutorConsultaPersonalizada.h"

class TVexaConstrutorConsultaPersonalizada : public TnConstrutorConsultaPersonalizada {
public:
    using TnConstrutorConsultaPersonalizada::TnConstrutorConsultaPersonalizada;

    void OnIncluirJoinLigacao(QList<TnJuncaoConsulta> &juncoes, const QString &tipo) override;
    // A row without a company column is of the company of the row it belongs to.
    QString CondicaoEmpresa(const TnTabelaConsulta &tabela, const QString &apelido, const QStringList &colunas,
                            qint64 empresa) override;
};
