#pragma once
// Lookup of the asset groups chart (PATGRUPO): each row shown as its
// classification, a marker for analytic rows and its description. Its
// maintenance module (VexaDMPatGrupo) lives in the process package.

#include "TnDMClientDataSet.h"

class TVexaDCPatGrupo : public TnDMClientDataSet {
    Q_OBJECT
public:
    TVexaDCPatGrupo();

    void GerarPrincAction(TnActionList &lista, const TnNotifyAction &onExecute,
                          const TnConjuntoModulos &modulos) const override;
    QString PegarVerificaSelecao() const override;
    int PegarTipoObjeto() const override;
    void AntesConfigurar(QObject *form) override;
    QString ChavePrimaria() const override;
    void SincroCopiarDados(TnClientDataSet *origem) override;
    void SincroDeletar(const QString &camposChave, const QVariantList &valores) override;

    void DataModuleCreate() override;
};
