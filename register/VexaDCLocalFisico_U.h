#pragma once
// Lookup of the physical locations chart (LOCALFISICO): each row shown as its
// classification, a marker for analytic rows and its description. Its
// maintenance module (VexaDMLocalFisico) lives in the process package.

#include "TnDMClientDataSet.h"

class TVexaDCLocalFisico : public TnDMClientDataSet {
    Q_OBJECT
public:
    TVexaDCLocalFisico();

    void GerarPrincAction(TnActionList &lista, const TnNotifyAction &onExecute,
                          const TnConjuntoModulos &modulos) const override;
    QString PegarVerificaSelecao() const override;
    int PegarTipoObjeto() const override;
    void AntesConfigurar(QObject *form) override;
    QString ChavePrimaria() const override;
    void SincroCopiarDados(TnClientDataSet *origem) override;
    void SincroDeletar(const QString &camposChave, const QVariantList &valores) override;
    QString GetFormClass() const override;

    void DataModuleCreate() override;
    void ConfigurarCampo(TnField *campo) override;
    void nClientDataSetDESCRLOCALFISICOGetText(TnField *campo, QString &texto, bool displayText);
};
