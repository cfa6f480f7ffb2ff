#pragma once
// The lookup of the write-off operations: one line per allocation written off,
// limited to the selected company.
#include "TnDMTabela.h"

namespace VexaControleOperacao {
// The declaration of an operation lookup over its statement: the company's
// rows (the statement gives CODIGOEMPRESA), the asset and the operation first.
TnDeclaracaoTabela Consulta(const QString &comando, const QList<TnCampoTabela> &campos);
} // namespace VexaControleOperacao

class TVexaDCPATCONTROLEBAIXA : public TnDMTabela {
    Q_OBJECT
public:
    explicit TVexaDCPATCONTROLEBAIXA(QObject *parent = nullptr);
};
