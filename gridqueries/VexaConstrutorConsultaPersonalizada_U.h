#pragma once
// The module's builder of custom queries: the links between the fiscal
// documents and the persons (CODIGOPESSOA) and the asset register (CODIGOBEM).

#include "TnConstrutorConsultaPersonalizada.h"

class TVexaConstrutorConsultaPersonalizada : public TnConstrutorConsultaPersonalizada {
public:
    using TnConstrutorConsultaPersonalizada::TnConstrutorConsultaPersonalizada;

    void OnIncluirJoinLigacao(QList<TnJuncaoConsulta> &juncoes, const QString &tipo) override;
};
