#pragma once
// The auditors of a company's asset data. Each gives its title, then its
// findings: the register where a finding is corrected, what is wrong, and the
// key values of the offending record by field name ("CodigoBem"; "CodigoEmpresa"
// and "ContaCtb" for the accounting-table audit). Only assets in use are audited
// (not lost, sold, merged or returned).

#include <QList>
#include <QString>
#include <QVariantMap>
#include <memory>

class IItemAuditoria {
public:
    virtual ~IItemAuditoria() = default;
    virtual QString GetDataModule() const = 0;
    virtual QString GetDescricao() const = 0;
    virtual QVariantMap GetChavesValores() const = 0;
};
using TItemAuditoriaPtr = std::shared_ptr<IItemAuditoria>;
using TListaItensAuditoria = QList<TItemAuditoriaPtr>;

class IAuditor {
public:
    virtual ~IAuditor() = default;
    virtual QString GetTitulo() const = 0;
    // Reads the findings from the database (each call reads them again).
    virtual TListaItensAuditoria GetItensAuditoria() = 0;
};
using TAuditorPtr = std::shared_ptr<IAuditor>;

class TVexaFactoryAuditoria {
public:
    // Current allocations without an analytic cost centre; allocated values
    // that do not add up to the asset's value.
    static TAuditorPtr AuditorValoresAlocadosCentroCusto(int codigoEmpresa);
    // The same for physical locations.
    static TAuditorPtr AuditorValoresAlocadosLocalFisico(int codigoEmpresa);
    // Opening balances of each book's first configuration: missing when the book
    // starts after the acquisition month, beyond the amount to depreciate, or not
    // the one stored in the charges.
    static TAuditorPtr AuditorSaldoAnterior(int codigoEmpresa);
    // When charges are posted per item: configurations in force without an
    // analytic charge debit account.
    static TAuditorPtr AuditorContasPorBem(int codigoEmpresa);
    // Credit rules without a purchase document; links to documents that no longer exist.
    static TAuditorPtr AuditorDocumentosFiscaisCompra(int codigoEmpresa);
    // Accounts of current allocations without an accounting table; templates of
    // those tables whose account is missing or synthetic or whose rule does not
    // hold for its book. Keyed by company and account.
    static TAuditorPtr AuditorContasContabeisEncargo(int codigoEmpresa);
};

class TnClientDataSet;

// The asset data audit as a process that drives it by class name sees it: it
// runs one auditor and appends the auditor's title row and findings to one of
// the audit's result datasets (found by name), only when there are findings.
class IGeradorAuditoria {
public:
    virtual ~IGeradorAuditoria();
    virtual void GerarAuditoria(const TAuditorPtr &AAuditor, TnClientDataSet *ACdsAuditoria) = 0;
};
