#pragma once
// Lookups of the assets (PATBEM): every asset of the selected company, with a
// complete description and the inactive assets hidden on request; and only the
// assets that came out of a merge, for the web client's choice of a merge to
// cancel.

#include "TnDMTabela.h"

#include <QDate>

class TVexaDCPATBEM : public TnDMTabela {
    Q_OBJECT
public:
    explicit TVexaDCPATBEM(QObject *parent = nullptr);
    ~TVexaDCPATBEM() override;

    void AntesConfigurar(QObject *form) override;
    void DepoisConfigurar(QObject *form) override;

    void DataModuleCreate() override;
    void nClientDataSetCalcFields(TnClientDataSet *ds);
    void nClientDataSetBeforeDelete(TnClientDataSet *ds) override;
    void BeforeUpdateRecord(TnClientDataSet *delta, TnUpdateKind kind, bool &applied) override;

    QDate DataParaVerificacaoDaContabilizacao() const;
    int PegarCodigoEstabBem() const;
    QString PegarCamposBaixa() const;
    QString PegarFiltroBaixados() const;

protected:
    // With aglutinados, only the assets that came out of a merge, their actions
    // offered to the web client.
    TVexaDCPATBEM(bool aglutinados, QObject *parent);
};

class TVexaDCPATBEMCloud : public TVexaDCPATBEM {
    Q_OBJECT
public:
    explicit TVexaDCPATBEMCloud(QObject *parent = nullptr);
};
