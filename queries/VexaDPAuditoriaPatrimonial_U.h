#pragma once
// The asset data audit: for one company it runs the audit kinds ticked, each
// through its auditor, and lists every auditor's findings in a result dataset of
// its own (a title row, then one row per finding with the register to open and
// the key of the offending record). It writes nothing. Its view form shows the
// six datasets as grid levels; the posting run drives it by class name
// (IGeradorAuditoria) without its panel.

#include "TVexaFactoryAuditoria.h"
#include "TnAction.h"
#include "TnDMPowerParamcxGrid.h"

#include <QStringList>

class TVexaDPAuditoriaPatrimonial : public TnDMPowerParamcxGrid, public IGeradorAuditoria {
    Q_OBJECT
public:
    explicit TVexaDPAuditoriaPatrimonial(QObject *parent = nullptr);
    ~TVexaDPAuditoriaPatrimonial() override;

    struct TParams {
        qint64 pCodigoEmpresa = 0;
        // The audits' codes.
        QStringList pAuditoria;
    };

    void DataModuleCreate() override;
    void Executar() override;

    // The company of the last run.
    int GetCodigoEmpresa() const;
    // Appends the auditor's title row and findings to the dataset when it has
    // findings; never empties the dataset. The dataset ends on its first row
    // with its controls enabled, also when a finding's key names a field the
    // dataset lacks (the error goes on to the caller).
    void GerarAuditoria(const TAuditorPtr &AAuditor, TnClientDataSet *ACdsAuditoria) override;
    // Publishes the datasets and the panel to the view form and runs its
    // "actConfigurarCxGrid" (nothing without a form).
    void ExecutarActionConfigurarGrid();

    // Result datasets, one per audit kind.
    TnClientDataSet *cdsCentroCusto;
    TnClientDataSet *cdsLocalFisico;
    TnClientDataSet *cdsSaldoAnterior;
    TnClientDataSet *cdsContasBem;
    TnClientDataSet *cdsDocFiscalCompra;
    TnClientDataSet *cdsContasCtbEncargo;
    // The opening actions the datasets name for the web client.
    TnActionList nActionList;

protected:
    // The auditor of an audit kind (2, 3, 5, 6, 7, 8) for the company.
    virtual TAuditorPtr CriarAuditor(int codigoAuditoria, int codigoEmpresa) const;

private:
    void LimparAuditoria();
    void VerificaExibirActGrid();

    TParams FParams;
    // The audit codes chosen in the last run.
    QStringList FAuditoria;
};
