#pragma once
// The item charge at ledger-account level for one item and one month, stored in
// PATRIMONIOENCCTB on request. Driven by name: by the charge run (storing on)
// and by the item movements month by month (storing off, reading cdsEncargo).

#include "VexaDPApurarEncargoBase_U.h"
#include "VexaEncargoItemBD.h"

#include <QDate>

#include <memory>

class TnSQLDataSet;

class TVexaDPApurarEncObjPat : public TVexaDPApurarEncargoBase
{
    Q_OBJECT
public:
    explicit TVexaDPApurarEncObjPat(QObject *parent = nullptr);
    ~TVexaDPApurarEncObjPat() override;

    void GerarPrincAction(TnActionList &lista, const TnNotifyAction &onExecute,
                          const TnConjuntoModulos &modulos) const override;
    void Executar() override;

    // For a caller that runs one item month after month: the item's write-offs
    // and special percentages of the whole span read once, each month inside
    // it taking its own from them rather than reading again. An item of 0
    // forgets them (the caller clears what it set: the instance is shared).
    Q_INVOKABLE void PrecarregarItem(int empresa, qint64 item, QDate inicio, QDate fim);

protected:
    void PrepararSQLs() override;
    void InserirEncargos() override;
    void ExcluirEncargoBD() override;

private:
    // Single-item mode: an account that bears charges and a period inside the
    // fiscal year.
    bool ValidarObjeto();
    bool ValidarContaCtb();
    bool ValidarDataExerc();
    void EstruturarCalculo();

    std::unique_ptr<TnSQLDataSet> sdtEncInsert;
    struct TPrecarga {
        VexaEncargoItemBD::TSelecao Selecao;
        std::vector<VexaEncargoItem::TBaixa> Baixas;
        std::vector<VexaEncargoItem::TPercentual> Percentuais;
    } FPrecarga;
};
