#pragma once
// What the item ledgers by cost centre and by physical location share: the
// sections come from the items' allocation rows, the transfers also from the
// changes of allocation in the period, and the breakdown by ledger account is
// offered (pRelacConta). The charge an item written off by transfer carried
// leaves its code and its successors' accumulated charge enters theirs.

#include "VexaDPGerarRazao_U.h"

class TVexaDPGerarRazaoAlocacao : public TVexaDPGerarRazao {
    Q_OBJECT
protected:
    TVexaDPGerarRazaoAlocacao(const TDimensao &dimensao, bool somenteAlocacaoInicial, QObject *parent);

    QString GetSqlTotal() const override;
    QString GetSqlTotalBaixas() const override;
    QString GetSqlMovimento(int tipo, bool porConta) const override;
    QString GetSqlHistorico() const override;
    QString GetSqlEncAcum() const override;
    QString GetSqlTransfEncargoSucessores() const override;
    void OrganizarFiltros() override;

private:
    // The join of the allocation table (alias C) with the item (alias P).
    QString AlocacaoItem() const;
    // The item's latest allocation row.
    QString UltimaAlocacao() const;

    // The opening and closing values count only an item's earliest allocation row.
    const bool FSomenteAlocacaoInicial;
};
