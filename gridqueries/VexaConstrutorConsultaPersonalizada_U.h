#pragma once
// The module's builder of custom queries: the links between the fiscal
// documents and the persons (CODIGOPESSOA) and the asset register (CODIGOBEM),
// and the company of the documents' links (their assets').

#include "TnConstrutorConsultaPersonalizada.h"

class TVexaConstrutorConsultaPersonalizada : public TnConstrutorConsultaPersonalizada {
public:
    using TnConstrutorConsultaPersonalizada::TnConstrutorConsultaPersonalizada;

    void OnIncluirJoinLigacao(QList<TnJuncaoConsulta> &juncoes, const QString &tipo) override;
    // A document link is of its asset's company.
    QString CondicaoEmpresa(const TnTabelaConsulta &tabela, const QString &apelido, const QStringList &colunas,
                            qint64 empresa) override;
};
