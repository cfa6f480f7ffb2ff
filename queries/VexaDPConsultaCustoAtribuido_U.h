#pragma once
// The residual value changes of a period: one row per change and later
// configuration of its method, with that configuration's useful life and
// residual value, and the branch and account of the asset's latest allocation.
// A row opens the asset register (double-click, "Abrir Cadastro").

#include "TnDMPowerParamGrid.h"

#include <QDate>

struct TnParametro;

class TVexaDPConsultaCustoAtribuido : public TnDMPowerParamGrid
{
    Q_OBJECT
public:
    explicit TVexaDPConsultaCustoAtribuido(QObject *parent = nullptr);

    static const QList<TnParametro> &Parametros();

    void GerarPrincAction(TnActionList &lista, const TnNotifyAction &onExecute,
                          const TnConjuntoModulos &modulos) const override;
    void ValidarDado() override;
    void Executar() override;
    void DepoisConfigurar(QObject *form) override;

    // The period's dates; a null date when not a date.
    QDate DataInicial() const;
    QDate DataFinal() const;

private:
    void CarregarDados();
    void actAbrirCadastro();
};
