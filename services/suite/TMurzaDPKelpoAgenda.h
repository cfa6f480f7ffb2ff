#pragma once
// The tax calendar of the suite's obligations module, opened from the main tool
// bar. That module is not part of this installation: opening or running the
// calendar only tells the user so.

#include "TnDMPowerParam.h"

class TMurzaDPKelpoAgenda : public TnDMPowerParam
{
    Q_OBJECT
public:
    explicit TMurzaDPKelpoAgenda(QObject *parent = nullptr);

    static QString MensagemIndisponivel();

    // Opening the calendar shows the notice and ends silently: there is no panel
    // to show.
    void CriarForm() override;
    // Run by name: the notice as a closing message.
    void Executar() override;
};
