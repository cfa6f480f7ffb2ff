#pragma once
// The error a service raises: its message is Brazilian Portuguese, shown as it is
// by the desktop and printed by the job executor. A service never swallows an
// error and then reports success.

#include "EnErro.h"

class ErroServico : public EnErro {
public:
    explicit ErroServico(QString mensagem);
    ~ErroServico() override;
};
