#pragma once
// The item posting table (TABELACTBPAT): per company, item account and branch,
// the accounts, standard histories and complements of the twelve posting
// roles. The charge roles are enabled and required exactly when the item
// account bears a charge; the form shows the roles on three tabs below the
// account and branch (the desktop's part: VexaFMTabelaCtbPat_U.cpp).

#include "TnDMTabela.h"

#include <QStringList>

class TVexaDMTabelaCtbPat : public TnDMTabela {
    Q_OBJECT
public:
    // A posting role: its three columns, the tab it stands on and the
    // placeholders its complement offers.
    struct TPapel {
        const char *Conta, *Historico, *Complemento;
        const char *Aba;
        // Enabled and required only when the item account bears a charge.
        bool Encargo;
        QStringList Marcadores;
    };
    // The twelve roles in column order.
    static const QList<TPapel> &Papeis();
    // The tabs in order: caption, group name, group title.
    struct TAba {
        const char *Caption, *Grupo, *Titulo;
    };
    static const QList<TAba> &Abas();
    // The charge-role fields (11: the three columns of the charge debit, charge
    // credit and charge of sale or loss, and the charge transfer's history and
    // complement).
    static const QStringList &CamposEncargo();
    // The account fields tested as analytic, in the order tested.
    static const QStringList &ContasAnaliticas();

    explicit TVexaDMTabelaCtbPat(QObject *parent = nullptr);

    void DataModuleCreate() override;
    void ConfigurarCampo(TnField *campo) override;
    void ValidarDado() override;
    void nClientDataSetAfterScroll(TnClientDataSet *ds) override;

    // The text of the row's history in that field: empty for an empty code,
    // else its description (the history lookup's, else HISTORICOCTB's) with
    // the dictionary's placeholders replaced.
    QString GetHistorico(const QString &campoHistorico) const;
    // Posts the row when it is being edited or inserted.
    void PostarSeEditando();
    // Whether the charge roles are enabled now.
    bool EncargoHabilitado() const { return FEncargoHabilitado; }

private:
    // An account not found in the company's chart counts as synthetic.
    bool ContaSintetica(int empresa, qint64 conta) const;

    QString FChaveConfig;
    bool FEncargoHabilitado = true;
};
