#pragma once
// The item ledger by ledger account: one section per branch and account; a
// summary account chosen alone stands for its analytic accounts; charge
// transfers between accounts and branches are shown. The grid lays the lines out
// under a header row per account and, when several branches are shown, a row
// per branch.

#include "VexaDPGerarRazao_U.h"

#include <QHash>

class TVexaDPGerarRazaoContaCtb : public TVexaDPGerarRazao {
    Q_OBJECT
public:
    explicit TVexaDPGerarRazaoContaCtb(QObject *parent = nullptr);


protected:
    QString GetCampoChave() const override { return QStringLiteral("CONTACTB"); }
    QString GetTabelaEnc() const override { return QStringLiteral("PATRIMONIOENCCTB"); }
    TPlano GetPlano() const override
    {
        return {QStringLiteral("PLANOESPEC"), QStringLiteral("DESCRCONTA"), QStringLiteral("CLASSIFCONTA"),
                QStringLiteral("TIPOCONTA")};
    }
    QString GetSqlTotal() const override;
    QString GetSqlTotalBaixas() const override;
    QString GetSqlMovimento(int tipo) const override;
    QString GetSqlEncAcum() const override;
    void OrganizarFiltros() override;
    bool TransfereEncargo() const override { return true; }
    void DepoisGerar() override;

private:
    QString TextoLinha(TnField *campo) const;

    // Several branches shown: branch rows under the headers.
    bool FMultSelecaoEstab = false;
    // (company, branch) -> nickname.
    QHash<std::pair<int, int>, QString> FApelidos;
};
