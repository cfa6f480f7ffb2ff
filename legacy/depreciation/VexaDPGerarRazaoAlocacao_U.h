#pragma once
// What the item ledgers by cost centre and by physical location share: the
// sections come from the items' allocation rows, the transfers also from the
// changes of allocation in the period, and the breakdown by ledger account is
// offered (pRelacConta). An item counts, value and accumulated charge, where its
// allocation in force on the day puts it: a change of allocation moves both out
// of the old code and into the new one; the charge an item written off by
// transfer carried leaves its code and its successors' accumulated charge
// enters theirs; an item written off otherwise leaves, with all it carried, only
// the allocation in force on its write-off date.

#include "VexaDPGerarRazao_U.h"

class TVexaDPGerarRazaoAlocacao : public TVexaDPGerarRazao {
    Q_OBJECT
protected:
    TVexaDPGerarRazaoAlocacao(const TDimensao &dimensao, QObject *parent);

    QString GetSqlTotal() const override;
    QString GetSqlTotalBaixas() const override;
    QString GetSqlMovimento(int tipo) const override;
    QString GetSqlHistorico() const override;
    QString GetSqlEncAcum() const override;
    QString GetSqlTransfEncargoSucessores() const override;
    QString GetSqlAlocacaoBaixa() const override;
    QString GetCodigoEncAnterior() const override;
    void OrganizarFiltros() override;

private:
    // The join of the allocation table (alias C) with the item (alias P).
    QString AlocacaoItem() const;
    // The item's allocation rows (alias C) in force at the date (an SQL term).
    QString AlocacaoEmVigor(const QString &data) const;
    // The lowest code of the item's allocation rows of C's date.
    QString MenorCodigo() const;
};
