#pragma once
// Lookups of the assets (PATBEM): every asset of the selected company, with a
// complete description and the inactive assets hidden on request; and only the
// assets that came out of a merge, for the web client's choice of a merge to
// cancel.

#include "TnDMClientDataSet.h"

#include <QDate>

class TVexaDCPATBEM : public TnDMClientDataSet {
    Q_OBJECT
public:
    TVexaDCPATBEM();
    ~TVexaDCPATBEM() override;

    void GerarPrincAction(TnActionList &lista, const TnNotifyAction &onExecute,
                          const TnConjuntoModulos &modulos) const override;
    QString PegarVerificaSelecao() const override;
    int PegarTipoObjeto() const override;
    void AntesConfigurar(QObject *form) override;
    void DepoisConfigurar(QObject *form) override;
    QString ChavePrimaria() const override;
    QString GetFormClass() const override;

    void DataModuleCreate() override;
    void nClientDataSetCalcFields(TnClientDataSet *ds);
    void nClientDataSetBeforeDelete(TnClientDataSet *ds) override;

    QDate DataParaVerificacaoDaContabilizacao() const;
    int PegarCodigoEstabBem() const;
    QString PegarCamposBaixa() const;
    QString PegarFiltroBaixados() const;

protected:
    void AdicionarAcoes(TnActionList &lista, const TnNotifyAction &onExecute, const TnConjuntoModulos &modulos,
                        bool flagExtra) const;
};

class TVexaDCPATBEMCloud : public TVexaDCPATBEM {
    Q_OBJECT
public:
    void GerarPrincAction(TnActionList &lista, const TnNotifyAction &onExecute,
                          const TnConjuntoModulos &modulos) const override;
    void PrepararSQL() override;
};
