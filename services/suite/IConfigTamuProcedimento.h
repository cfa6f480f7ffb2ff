#pragma once
// Implemented by a process that the suite can set up as one of its procedures:
// with true it adapts its parameter panel to that use; with false it does
// nothing.

class IConfigTamuProcedimento
{
public:
    virtual ~IConfigTamuProcedimento();
    virtual void ConfigurarTamuProcedimento(bool configurar) = 0;
};
