#pragma once
// The item model's posting run from the menu: for a company, a range of dates,
// the chosen kinds of movement (revaluations, charges, sales, losses) and the
// chosen branches it runs the item posting batch branch by branch and stores
// the entries in the suite's journal or writes them to a file for import into
// an accounting system. Before posting a branch again over entries already
// stored for the period, it asks; the earlier entries of the chosen kinds are
// replaced in the branch's transaction. Charges are posted from calculated
// months only.

#include "TnDPContabilizarBase.h"

class TVexaDPContabilizar : public TnDPContabilizarBase
{
    Q_OBJECT
public:
    explicit TVexaDPContabilizar(QObject *parent = nullptr);

    QString GetClassDMCtb() const override;
    QString GetClassDMGer() const override;
    QString GetClassDPContabilizacao() const override;
    bool ValidarPeriodoContabilizado() override;
    void CarregarData() override;
    void ConfigurarDMContabilizacao(TnDMPowerParam &dp) override;
    void LimparLctoContabilizacao() override;
    void VerificarPeriodoApurado() override;

private:
    // The origin letters of the kinds chosen.
    QStringList LetrasOrigem() const;
};
