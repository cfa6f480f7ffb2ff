#pragma once
// The entry templates of an accounting table (PATTABELACTBLCTO), the detail of
// the table's form: each template's value rule is checked before it is saved.

#include "TnDMTabela.h"

#include <memory>

class IValidadorRegraCTB;
class TnDMRegraBaseCalculo;

class TVexaDMPATTABELACTBLCTO : public TnDMTabela
{
    Q_OBJECT
public:
    explicit TVexaDMPATTABELACTBLCTO(QObject *parent = nullptr);
    ~TVexaDMPATTABELACTBLCTO() override;

    void DepoisConfigurar(QObject *form) override;
    // The rule must parse over the asset variables, then suit the template's book.
    void ValidarDado() override;
    void DataModuleCreate() override;
    void DataModuleDestroy() override;

    // The text of the template's standard history, empty without one.
    QString GetHistorico() const;
    // Whether the rule module of the checks is alive (kept between rows only
    // while importing).
    bool TemRegra() const { return FDMRegra != nullptr; }

private:
    void ConfigurarLote();

    std::unique_ptr<TnDMRegraBaseCalculo> FDMRegra;
    std::unique_ptr<IValidadorRegraCTB> FValidador;
};
