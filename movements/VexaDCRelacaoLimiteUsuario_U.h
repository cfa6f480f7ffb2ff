#pragma once
// The user posting window of every company (the dates kept by
// TVexaDPDefLctoUsu), empty for the companies without one.

#include "TnDMTabela.h"

class TVexaDCRelacaoLimiteUsuario : public TnDMTabela
{
    Q_OBJECT
public:
    explicit TVexaDCRelacaoLimiteUsuario(QObject *parent = nullptr);

    // Shows the two dates, which the declaration hides (as every other view of the
    // company's settings does), and the help text of the form.
    void AntesConfigurar(QObject *form) override;
};
