#pragma once
// Restructure of the location chart of the active company: new masks for some
// groups, and every classification of those groups laid out again in its new
// mask, on condition that it keeps its levels and the value of each level. The
// location codes do not change. Rows and masks are written in one transaction.

#include "TnDMPowerParam.h"

#include <QString>

struct TnParametro;

class TVexaDPAlterarClassifPlanoLocalFisico : public TnDMPowerParam
{
    Q_OBJECT
public:
    explicit TVexaDPAlterarClassifPlanoLocalFisico(QObject *parent = nullptr);

    static const QList<TnParametro> &Parametros();

    void GerarPrincAction(TnActionList &lista, const TnNotifyAction &onExecute,
                          const TnConjuntoModulos &modulos) const override;
    QString PegarVerificaSelecao() const override;
    void Executar() override;
    void DataModuleCreate() override;
};
